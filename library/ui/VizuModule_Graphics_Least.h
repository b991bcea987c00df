#pragma once

// Interim: the least of the window manager's picture helpers that the story
// outlines need, on QPainter and QImage, until the window manager's graphics
// module takes them over. A picture's transparency lives in its alpha channel
// (a mask's white, transparent, is alpha 0).

#include <cstdint>
#include <QImage>

class QPainter;

namespace VizuModule_Graphics {

// Fills the rectangle with the colour (0xRRGGBB) at the opacity (0 to 100);
// a width or height below 0 stands for the whole width or height of g. Pen
// and brush of g are restored afterwards. Nothing, with the check's line
// logged, without a graphics or for an opacity outside 0 to 100.
void ApplyOverlay(QPainter* g, uint32_t colour, int32_t opacity, int32_t left, int32_t top, int32_t width,
                  int32_t height);
// The same on the picture's colours; its transparency stays as it is.
void ApplyOverlay(QImage* picture, uint32_t colour, int32_t opacity, int32_t left, int32_t top, int32_t width,
                  int32_t height);
// Every pixel in the rectangle (a width or height below 0: the whole
// picture) loses the percentage of its opacity. Nothing, logged, without a
// picture or for a percentage outside 0 to 100.
void ApplyTransparency(QImage* picture, int32_t percent, int32_t left, int32_t top, int32_t width,
                       int32_t height);
// Scales the picture to the largest size that fits the box with its
// proportions kept, multiplies that by the zoom and draws it centred in the
// box; a width or height below 0 stands for the size of g. Nothing, logged,
// without a graphics or a picture, or for a zoom below 0.01.
void DrawCenteredPicture(QPainter* g, const QImage& picture, double zoom, int32_t left, int32_t top,
                         int32_t width, int32_t height);

} // namespace VizuModule_Graphics
