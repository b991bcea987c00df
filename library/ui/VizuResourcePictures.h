#pragma once

// The picture resources of the program's resources folder, each loaded once
// on first use and kept for the life of the program. Safe to ask from any
// thread: pictures are QImage, never QPixmap.

#include <QImage>

namespace VizuResourcePictures {

// "img_locked.png": a dark padlock on a transparent ground. A null image,
// with one error line, when the resource cannot be read.
const QImage& img_locked();

} // namespace VizuResourcePictures
