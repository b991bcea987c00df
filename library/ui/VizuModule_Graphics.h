#pragma once

// Interim: the least of the window manager's drawing helpers that the text
// kit's markers need, until that module is built.

#include "framework/Variant.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/geometry/VizuBounds.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QString>
#include <QStringList>

// A tint laid over part of a graphics, and text wrapped at blanks into lines.
// The functions draw on any graphics that offers the framework's drawing
// model: ForeColor/SetForeColor (24-bit RGB), Transparency/SetTransparency
// (percent, 0 opaque), Width, Height, FillRect, StringWidth and DrawString
// at the baseline, in its current font.
namespace VizuModule_Graphics {

using StringMeasure = std::function<double(const QString&)>;

// The text's lines, filled word by word while they fit the width: words are
// split at blanks, a line end (CR, LF or both) ends a line, and a word wider
// than the width stands alone on its line.
QStringList SplitIntoLines(const QString& text, double width, const StringMeasure& measure);
// The text as it is drawn within the width: unchanged while its width, the
// fraction dropped, fits; otherwise cut from the end and closed with "…".
QString ShortenedText(const QString& text, double width, const StringMeasure& measure);
// The transparency (0 opaque to 255 invisible) of a tint of the opacity (0
// to 100): (100 - opacity) / 100 × 255, the fraction dropped.
int32_t OverlayTransparency(int32_t opacity);

// Fills the rectangle with the colour at the opacity (0 to 100); a width or
// height below 0 stands for the whole width or height of g. Nothing, with
// the check's line logged, without a graphics or for an opacity outside 0 to
// 100. The fore colour and the transparency of g are restored afterwards.
template <class Graphics>
void ApplyOverlay(Graphics* g, uint32_t colour, int32_t opacity, int32_t x, int32_t y, int32_t width,
                  int32_t height)
{
    static const QString method = QStringLiteral("VizuModule_Graphics.ApplyOverlay");
    if (g == nullptr) {
        VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), QStringLiteral("Graphics Object"), false);
        return;
    }
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, opacity, QStringLiteral("Opacity"), 0, 100))
        return;
    if (width < 0) width = g->Width();
    if (height < 0) height = g->Height();
    const auto savedColour = g->ForeColor();
    const double savedTransparency = g->Transparency();
    g->SetForeColor(colour);
    g->SetTransparency(OverlayTransparency(opacity) * 100.0 / 255.0);
    g->FillRect(x, y, width, height);
    g->SetTransparency(savedTransparency);
    g->SetForeColor(savedColour);
}

// The same over the bounds' left, top, width and height, each with its
// fraction dropped; nothing (logged) without bounds.
template <class Graphics>
void ApplyOverlay(Graphics* g, uint32_t colour, int32_t opacity, const std::shared_ptr<VizuBounds>& bounds)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuModule_Graphics.ApplyOverlay"),
                                              Variant(bounds), QStringLiteral("Bounds"), false))
        return;
    ApplyOverlay(g, colour, opacity, Variant::DoubleToInt32(bounds->GetLeft()),
                 Variant::DoubleToInt32(bounds->GetTop()), Variant::DoubleToInt32(bounds->GetWidth()),
                 Variant::DoubleToInt32(bounds->GetHeight()));
}

// Draws the text's lines (SplitIntoLines) at x, the first baseline one line
// height below y and each next one a line height lower, every line limited to
// the width (ShortenedText). With a maximum height above 0 only the lines
// whose baseline lies at most that far below y are drawn.
template <class Graphics>
void DrawMultiLineString(Graphics& g, const QString& text, double x, double y, double width,
                         double lineHeight, int32_t maximumHeight)
{
    const StringMeasure measure = [&g](const QString& piece) { return g.StringWidth(piece); };
    double offset = lineHeight;
    for (const QString& line : SplitIntoLines(text, width, measure)) {
        if (maximumHeight > 0 && offset > maximumHeight) break;
        g.DrawString(ShortenedText(line, width, measure), x, y + offset);
        offset += lineHeight;
    }
}

} // namespace VizuModule_Graphics
