#pragma once

#include <QImage>

// The program's own pictures in the resources folder, each loaded once on
// first use and kept for the run. A picture that cannot be read is a null
// image, with one error line.
namespace QMResourcePictures {

const QImage& img_screen_qm_normal();
const QImage& img_screen_pm_normal();
const QImage& img_icon_glint();
const QImage& img_saveassignment();

} // namespace QMResourcePictures
