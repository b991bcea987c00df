#include "FTGraphics.h"

#include "textkit/graphics/FTQtTextMeasurer.h"

namespace {

constexpr int kDefaultTextSize = 12;

const FTQtTextMeasurer& Measurer()
{
    static const FTQtTextMeasurer measurer;
    return measurer;
}

} // namespace

FTGraphics::FTGraphics(QPaintDevice& device) : Graphics(device)
{
    SetTextSize(kDefaultTextSize);
    // Lines run left to right, run after run, and so does each run's text
    // as a whole, as its characters' places are measured; a text's own first
    // letter does not turn it.
    SetTextDirection(Qt::LeftToRight);
}

FTFont FTGraphics::drawingFont() const
{
    return FTFont{TextFont(), DrawingSize(), Bold(), Italic()};
}

QFont FTGraphics::DrawingFont() const
{
    return FTQtTextMeasurer::makeFont(drawingFont());
}

double FTGraphics::StringWidth(const QString& text) const
{
    return Measurer().stringWidth(drawingFont(), text);
}

int FTGraphics::TextAscent() const
{
    return Measurer().textAscent(drawingFont());
}

int FTGraphics::TextHeight() const
{
    return Measurer().textHeight(drawingFont());
}
