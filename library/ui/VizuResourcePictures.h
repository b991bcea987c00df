#pragma once

// The picture resources of the program's resources folder, each loaded once
// on first use and kept for the life of the program. Safe to ask from any
// thread: pictures are QImage, never QPixmap.

#include "framework/Picture.h"

#include <QImage>
#include <QString>

namespace VizuResourcePictures {

enum class e_AlertIcon { Error, Warning, Info };

// "img_locked.png": a dark padlock on a transparent ground. A null image,
// with one error line, when the resource cannot be read.
const QImage& img_locked();

// The alert picture the program ships ("img_icon_" + prefix + "_error.png", "_warning.png",
// "_info.png"), or the desktop's standard message icon of that kind where it ships none.
// Main thread only: the desktop's icons come from the widget style.
PicturePtr AlertIcon(e_AlertIcon kind, const QString& prefix);

} // namespace VizuResourcePictures
