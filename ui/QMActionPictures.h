#pragma once

#include "framework/Picture.h"

#include <QString>

// The toolbar's action icons, drawn by the program itself: each name gives
// one picture, made on first use and kept for the run. An unknown name gives
// a blank picture, so a button is never without one.
namespace QMActionPictures {

PicturePtr Get(const QString& name);
// The icon of notes that inform.
PicturePtr InformationIcon();

} // namespace QMActionPictures
