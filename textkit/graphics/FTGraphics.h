#pragma once

#include "framework/Graphics.h"
#include "textkit/base/FTForward.h"
#include "textkit/graphics/FTTextMeasurer.h"

class QPaintDevice;

// The drawing surface the kit paints on: the framework's graphics with the
// kit's fonts, sized in pixels and measured as the kit lays text out (the
// kit's default typeface for an empty name, no hinting); text starts at 12.
// Colours are the kit's 24-bit RGB, always opaque.
class FTGraphics : public Graphics
{
public:
    // Paints on the device (an ARGB32 QImage for pictures and the display, a
    // printer later) until the graphics goes.
    explicit FTGraphics(QPaintDevice& device);

    double StringWidth(const QString& text) const override;
    int TextAscent() const override;
    int TextHeight() const override;

protected:
    QFont DrawingFont() const override;

private:
    FTFont drawingFont() const;
};
