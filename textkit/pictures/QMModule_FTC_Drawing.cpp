// The break glyphs at the ends of paragraphs and the style-run tags below lines.
#include "framework/Variant.h"
#include "idml/IDML_Global.h"
#include "library/files/VizuModule_Log.h"
#include "QMModule_FTC.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/runs/FTStyleRun.h"

#include <algorithm>
#include <QPolygon>

namespace QMModule_FTC {

namespace {

constexpr double kTagBandHeight = 15.0;
// The tag's top line lies this far into the band, 12 pixels above the line's bottom.
constexpr double kTagInset = 3.0;
constexpr FTColor kTagColour = 0xD400A7;
constexpr int kWideTagTextSize = 9;
constexpr int kNarrowTagTextSize = 7;

int32_t Truncated(double value)
{
    return Variant::DoubleToInt32(value);
}

// A V 5 pixels wide whose top edge lies on the baseline and whose point
// reaches 2.5 pixels below it; fractions dropped.
void DrawChevron(FTGraphics& g, double x, double y)
{
    // The outline goes down the inner edge to the notch at 1.75, up to the right arm and back
    // along a flat tip. From x 10 and y 20 the notch lands on (12, 21) and the tip spans (13, 22)
    // to (12, 22).
    const double points[][2] = {{0, 0}, {1, 0}, {2.5, 1.75}, {4, 0}, {5, 0}, {3, 2.5}, {2, 2.5}};
    QPolygon polygon;
    for (const auto& point : points)
        polygon << QPoint(Truncated(x + point[0]), Truncated(y + point[1]));
    g.FillPolygon(polygon);
}

// Keeps the graphics' colour and font for the drawing in between.
class TextStateScope
{
public:
    explicit TextStateScope(FTGraphics& g)
        : m_g(g), m_colour(g.ForeColor()), m_font(g.TextFont()), m_size(g.TextSize()), m_bold(g.Bold()),
          m_italic(g.Italic()), m_underline(g.Underline())
    {
    }
    // Runs on leaving the scope, so every path after its creation hands the caller's settings
    // back.
    ~TextStateScope()
    {
        m_g.SetForeColor(m_colour);
        m_g.SetTextFont(m_font);
        m_g.SetTextSize(m_size);
        m_g.SetBold(m_bold);
        m_g.SetItalic(m_italic);
        m_g.SetUnderline(m_underline);
    }
    // A copy would put the settings back a second time, at its own end.
    TextStateScope(const TextStateScope&) = delete;
    TextStateScope& operator=(const TextStateScope&) = delete;

private:
    // Held by reference: the graphics must outlive the scope.
    FTGraphics& m_g;
    FTColor m_colour;
    QString m_font;
    int m_size;
    bool m_bold;
    bool m_italic;
    bool m_underline;
};

// Clears bold, italic and underline too, since the graphics may still carry those of other text.
// It restores nothing itself and relies on the caller's TextStateScope.
void SetTagFont(FTGraphics& g, int size)
{
    g.SetTextFont(FTUtilities::getDefaultFontName());
    g.SetTextSize(size);
    g.SetBold(false);
    g.SetItalic(false);
    g.SetUnderline(false);
}

} // namespace

double GetStyleRunTagHeight()
{
    return g_EnableStyleRunTags ? kTagBandHeight : 0.0;
}

void DrawBreakChar(FTGraphics& g, int32_t lineEnding, int32_t x, int32_t y)
{
    using LE = IDML_Global::e_IDML_LineEndingType;
    // Codes without a glyph, 0 for no break among them, leave before the cast.
    if (lineEnding < IDML_Global::LineEndingCode(LE::LineBreak)) return;
    switch (static_cast<LE>(lineEnding)) {
    case LE::LineBreak:
        g.DrawString(QString(QChar(0x00AC)), x, y);
        return;
    case LE::ParagraphBreak:
        g.DrawString(QString(QChar(0x00B6)), x, y);
        return;
    case LE::ColumnBreak:
        DrawChevron(g, x, y);
        return;
    case LE::FrameBreak:
        DrawChevron(g, x, y);
        // With y at 20 the upper chevron covers 17 to 19, just above the lower one's top edge.
        DrawChevron(g, x, y - 3);
        return;
    case LE::PageBreak:
        DrawChevron(g, x, y);
        // Columns x + 1 to x + 3 centre the dot over the 5-pixel chevron, with one row left free
        // between them.
        g.FillOval(x + 1, y - 4, 3, 3);
        return;
    case LE::OddPageBreak:
        DrawChevron(g, x, y);
        g.FillRect(x + 2, y - 5, 1, 3);
        return;
    case LE::EvenPageBreak:
        DrawChevron(g, x, y);
        // The two bars stand either side of the middle column, which the odd page's single bar
        // takes.
        g.FillRect(x + 3, y - 5, 1, 3);
        g.FillRect(x + 1, y - 5, 1, 3);
        return;
    default:
        VizuModule_Log::LogWarning(
            QStringLiteral("QMModule_FTC.DrawBreakChar : Unprocessed Line Ending: %1").arg(lineEnding));
        g.DrawString(QString(QChar(0x02C6)), x, y);
        return;
    }
}

void DrawStyleInfo(FTStyleRun& run, FTGraphics& g, int32_t x, double top, double lineHeight, double width)
{
    if (!g_EnableStyleRunTags || run.isEmpty(true) || width <= 0.0) return;
    // A run without a combined style shows the first one; drawing leaves the
    // run as it is.
    const int32_t style = std::max(run.getCharacterStyle(), 1);
    // The local pointer keeps this registry alive through the drawing, even if Setup replaces it
    // on another thread meanwhile.
    const std::shared_ptr<const CombinedStyleRegistry> registry = p_CombStyles();
    if (!registry || !registry->HasData()) return;

    const TextStateScope state(g);
    g.SetForeColor(kTagColour);
    // For a top of 100 and a height of 40 the tag starts at 128 and its text baseline is 137,
    // inside the line's bottom at 140.
    const double tagTop = top + lineHeight - kTagBandHeight + kTagInset;
    const int32_t lineY = Truncated(tagTop);
    const int32_t baseline = Truncated(tagTop + 9);
    QString text = QString::number(style);
    if (width > 11) {
        g.DrawLine(x + 3, lineY, x, lineY + 8);
        // The line ends one pixel short of the run's right edge: for x 50 and width 30 it goes
        // from 53 to 79.
        g.DrawLine(x + 3, lineY, x + 3 + Truncated(width - 6) + 2, lineY);
        // Set before the measuring below, which depends on the font in force.
        SetTagFont(g, kWideTagTextSize);
        const double room = std::max(0.0, width - 4);
        const QString name = registry->GetStyleName(style);
        const QString suffix = QStringLiteral(" - ") + name;
        // The name is added whole or not at all; the number is drawn even where it does not fit.
        if (!name.isEmpty() && room >= g.StringWidth(text) + g.StringWidth(suffix)) text += suffix;
        g.DrawString(text, x + 4, baseline);
    } else if (width > 8) {
        g.DrawLine(x + 3, lineY, x, lineY + 8);
        SetTagFont(g, kNarrowTagTextSize);
        g.DrawString(text, x + 2, baseline);
    } else {
        SetTagFont(g, kNarrowTagTextSize);
        // Shifted left to make use of the little room, but not past the left edge: an x of 1 gives
        // 0.
        g.DrawString(text, std::max(0, x - 2), baseline);
    }
}

} // namespace QMModule_FTC
