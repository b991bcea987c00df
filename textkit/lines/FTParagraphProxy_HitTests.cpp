/*
 * Turns a point into a text offset or a picture, and an offset into a height. Points are measured
 * against the remembered places, the slice's xPos and yPos and each picture's last drawn
 * coordinates, so a slice that moveTo has just reset must be drawn or placed again first.
 * findOffset picks the line by height, then findOffsetOnLine takes off alignment and indent and
 * leaves the character to the line.
 */
#include "framework/Variant.h"
#include "FTParagraphProxy.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/lines/FTLine.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTPicture.h"

#include <cmath>

namespace {

int32_t Whole(double value)
{
    return Variant::DoubleToInt32(value);
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
double Nearest(double value)
{
    return static_cast<double>(std::lround(value));
}

} // namespace

int32_t FTParagraphProxy::findOffset(int32_t x, int32_t y, int32_t firstLine, int32_t lastLine, bool& bias)
{
    bias = false;
    const FormattedText& control = requireControl();
    FTParagraph& paragraph = FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph"));
    const double s = control.getDisplayScale();
    const int32_t pointX = control.isPageViewMode() ? x : x + control.getXDisplayPosition();
    // From where the drawing put the slice's text: on a whole pixel, also
    // where the margins leave a fraction (the edit view's 0.72).
    const int32_t px = pointX - Whole(xPos);
    const int32_t py = Whole(y - yPos);
    int32_t bottom = 0;
    // The space before counts only when the search starts at the paragraph's first line. In a
    // range starting later, a point above the slice falls through to the range's first line, since
    // a negative py is below any bottom reached.
    if (firstLine == 0) {
        // A page's first slice is drawn without the space before.
        if (drawsBeforeSpace()) bottom = Whole(paragraph.getBeforeParagraphSpaceLength() * s);
        if (py < 0) {
            bias = true;
            return 0;
        }
    }
    if (lastLine == -1) lastLine = paragraph.getLineCount() - 1;
    lastLine = std::min(lastLine, paragraph.getLineCount() - 1);

    // The line under the point: the first whose bottom reaches it. Below the
    // last line, in the paragraph's space after, it is still the last line;
    // only a point below the slice is past its text.
    int32_t hit = -1;
    int32_t before = 0;
    int32_t count = 0;
    for (int32_t index = firstLine; index <= lastLine; ++index) {
        const std::shared_ptr<FTLine> line = paragraph.getLine(index);
        if (!line) continue;
        hit = index;
        before = count;
        bottom += Whole(s * line->getHeight(1.0));
        if (py <= bottom) break;
        count += line->getLength();
    }
    if (hit < 0) return count;
    // Here py is beyond the last line. Within the slice's height that is the space after, and x is
    // still read on that line.
    if (py > bottom && !isPointInParagraph(drawsBeforeSpace(), x, y, true, s)) return count;
    const FTLine::Hit found = findOffsetOnLine(*paragraph.getLine(hit), hit, px, s);
    if (found.offset < 0) {
        bias = true;
        return before;
    }
    bias = found.leading;
    return before + found.offset;
}

FTLine::Hit FTParagraphProxy::findOffsetOnLine(FTLine& line, int32_t index, int32_t px, double s)
{
    FTParagraph& paragraph = FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph"));
    const double indent = paragraph.getFirstIndentWidth(s);
    const double wrap = paragraph.getWrapWidth();
    // The point's x from the line's start, as drawing placed the line.
    int32_t u = 0;
    switch (paragraph.getAlignment()) {
    case 1:
        u = index == 0 ? Whole(px - indent) : px;
        break;
    case 2:
        u = index == 0
                ? Whole(px - Nearest((paragraph.getFirstLineWidth(s) - line.getWidth(s)) / 2.0) - indent)
                : Whole(px - s * Nearest((wrap - line.getWidth(1.0)) / 2.0));
        break;
    case 3:
        u = Whole(px - s * (wrap - line.getWidth(1.0)));
        break;
    default:
        break;
    }
    // The caret stops at the text's right edge, and so do the places weighed.
    return line.findHit(u, s, textRight(s) - Whole(xPos) - (px - u));
}

// A line holds the offsets from its start up to but not including its end: with lines of 10 and 8
// characters, each 20 high, offset 10 is on the second and gives 20 when above, 40 otherwise.
// Offset 18 is on neither, so the walk runs out and above gives the last line's top, 20.
double FTParagraphProxy::findLineHeightToOffset(int32_t offset, bool above, double scale)
{
    FTParagraph& paragraph = FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph"));
    int32_t start = 0;
    double total = 0.0;
    double heightAbove = 0.0;
    for (int32_t index = lineStart; index <= lastLineHeld(paragraph); ++index) {
        const std::shared_ptr<FTLine> line = paragraph.getLine(index);
        if (!line) continue;
        const int32_t end = start + line->getLength();
        heightAbove = total;
        total += scale * line->getHeight(1.0);
        if (start <= offset && offset < end) break;
        start = end;
    }
    return above ? heightAbove : total;
}

bool FTParagraphProxy::isPointInParagraph(bool withBeforeSpace, int32_t x, int32_t y, bool yOnly,
                                          double scale)
{
    const FTParagraphPtr paragraph = getParent();
    if (!paragraph) return false;
    // Asked of the paragraph, not of the slice's getHeight, whose kept height at scale 1 ignores
    // withBeforeSpace.
    const double height = paragraph->getHeight(withBeforeSpace, lineStart, lineEnd, scale);
    const bool inHeight = yPos <= y && y <= yPos + height;
    if (yOnly) return inHeight;
    return inHeight && xPos <= x && x <= xPos + scale * paragraph->getWrapWidth();
}

bool FTParagraphProxy::isPointAfterParagraph(bool withBeforeSpace, int32_t y)
{
    const FTParagraphPtr paragraph = getParent();
    if (!paragraph) return false;
    const double scale = requireControl().getDisplayScale();
    // Strictly below: from 100 with a height of 40, y 140 is still in the slice and 141 is after
    // it.
    return yPos + Whole(paragraph->getHeight(withBeforeSpace, lineStart, lineEnd, scale)) < y;
}

FTPicturePtr FTParagraphProxy::isPointInPicture(int32_t x, int32_t y, double scale)
{
    const FormattedText& control = requireControl();
    FTParagraph& paragraph = FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph"));
    for (int32_t index = lineStart; index <= lastLineHeld(paragraph); ++index) {
        const std::shared_ptr<FTLine> line = paragraph.getLine(index);
        for (int32_t at = 0; line && at < line->getItemCount(); ++at) {
            const auto picture = std::dynamic_pointer_cast<FTPicture>(line->getItem(at));
            if (!picture) continue;
            int32_t drawnPage = 0;
            int32_t left = 0;
            int32_t baseline = 0;
            picture->getLastDrawnCoordinates(drawnPage, left, baseline);
            // The picture stands on its baseline, so its top lies its height above that: baseline
            // 200, height 50 and y 170 give py 20.
            const int32_t py = Whole(y - (baseline - picture->getHeight(scale)));
            bool hit = false;
            if (scale < 1.0) {
                hit = picture->isPointWithin(x - left, py);
            } else {
                const int32_t px =
                    control.isPageViewMode() ? x - left : x + control.getXDisplayPosition() - left;
                // The shown image is at the control's display scale, not at
                // scale 1: the point is brought to that scale, else a zoom
                // of 200 % would double the area that hits.
                const double toShown = control.getDisplayScale() / scale;
                hit = picture->isPointWithin(Whole(px * toShown), Whole(py * toShown));
            }
            if (hit) return picture;
        }
    }
    return nullptr;
}

bool FTParagraphProxy::findPictureCoordinates(const FTPicture& picture, int32_t& x, int32_t& y)
{
    FTParagraph& paragraph = FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph"));
    for (int32_t index = lineStart; index <= lastLineHeld(paragraph); ++index) {
        const std::shared_ptr<FTLine> line = paragraph.getLine(index);
        if (line && line->containsPicture(picture)) return line->findPictureCoordinates(picture, x, y);
    }
    // Zeros can also be a real place, so a caller must go by the returned value.
    x = 0;
    y = 0;
    return false;
}

bool FTParagraphProxy::containsPicture(const FTPicture& picture)
{
    FTParagraph& paragraph = FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph"));
    // Looks only at this slice's lines; a picture elsewhere in the paragraph gives false.
    for (int32_t index = lineStart; index <= lastLineHeld(paragraph); ++index) {
        const std::shared_ptr<FTLine> line = paragraph.getLine(index);
        if (line && line->containsPicture(picture)) return true;
    }
    return false;
}
