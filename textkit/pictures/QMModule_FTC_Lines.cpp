/*
 * Answers the tag band's height from the shared switch g_EnableStyleRunTags and draws a text glyph
 * for break codes 100 and 101 alone; any other code draws nothing.
 */
#include "QMModule_FTC.h"
#include "textkit/graphics/FTGraphics.h"

namespace QMModule_FTC {

namespace {

constexpr double kStyleRunTagHeight = 15.0;
constexpr int32_t kForcedLineBreak = 100;
constexpr int32_t kParagraphBreak = 101;

} // namespace

double GetStyleRunTagHeight()
{
    return g_EnableStyleRunTags ? kStyleRunTagHeight : 0.0;
}

void DrawBreakChar(FTGraphics& g, int32_t type, int32_t x, int32_t y)
{
    if (type == kForcedLineBreak) g.DrawString(QString(QChar(0x00AC)), x, y);
    if (type == kParagraphBreak) g.DrawString(QString(QChar(0x00B6)), x, y);
}

} // namespace QMModule_FTC
