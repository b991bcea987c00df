// What the rest of the kit asks of a composed paragraph: the line holding an
// offset, caret places, item positions, the lines that fit a page, heights
// and the page slices it has.

#include "framework/Variant.h"
#include "FTParagraph.h"
#include "textkit/base/FormattedText.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/lines/FTLine.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTObject.h"

#include <algorithm>
#include <cmath>

namespace {

// The resolution at which paragraph lengths are turned into pixels: at scale 1.0 there are 72
// pixels to the inch.
constexpr double kPixelsPerInch = 72.0;

int32_t Truncated(double value)
{
    return Variant::DoubleToInt32(value);
}

double Nearest(double value)
{
    // Halves go away from zero: 24.5 becomes 25 and -24.5 becomes -25. Lines wider than their
    // space give such negative values when they are centred.
    return static_cast<double>(std::lround(value));
}

} // namespace

// ---- Lines and caret places ------------------------------------------------------------

int32_t FTParagraph::getInsertionLine(FTParagraphOffset offset, bool bias, int32_t& offsetInLine) const
{
    int32_t line = 0;
    findLine(0, offset, bias, line, offsetInLine);
    return line;
}

int32_t FTParagraph::findOffsetInLine(int32_t line, int32_t x, double scale) const
{
    const std::shared_ptr<FTLine> found = getLine(line);
    // A line index that yields no line gives offset 0, so the caller cannot tell it from a hit at
    // the line's start.
    return found ? found->findOffset(x, scale) : 0;
}

int32_t FTParagraph::getCaretOffset(FTParagraphOffset offset, bool bias) const
{
    int32_t line = 0;
    int32_t offsetInLine = 0;
    findLine(0, offset, bias, line, offsetInLine);
    const std::shared_ptr<FTLine> found = getLine(line);
    // This is the width within the line at display scale. The shift from alignment or first indent
    // is not in it; getInsertionPoint adds that separately through getLineShift.
    return found ? Truncated(found->getOffsetWidth(offsetInLine, requireControl().getDisplayScale())) : 0;
}

void FTParagraph::getInsertionPoint(int32_t lineStart, const FTInsertionPoint& point, double& x, double& y,
                                    double& ascent)
{
    // Here, and below when no line is found, the method returns without writing x, y or ascent.
    // The caller must give them values beforehand.
    if (lines.empty()) return;
    const double scale = requireControl().getDisplayScale();
    const FTInsertionOffsetPtr position = point.getOffset();
    int32_t index = 0;
    int32_t offsetInLine = 0;
    findLine(lineStart, FTParagraphOffset(position->offset), position->bias, index, offsetInLine);
    const std::shared_ptr<FTLine> line = getLine(index);
    if (!line) return;
    // With the bias the caret stands at the front of the character after it:
    // at the start of the next line after a soft break (the right end of a
    // line that begins running right to left), and where the text turns
    // direction, at the other end of the turned stretch.
    x = line->getCaretPlace(offsetInLine, point.getBias(), scale);
    const std::shared_ptr<FTLine> first = getLine(lineStart);
    // The height is counted from the top of the line at lineStart, so a caret in a later slice is
    // placed relative to that slice. With the caret's line at 60, the first at 40 and a space
    // before of 6, y is 60 - 40 + 6 = 26.
    y = line->getYPos() - (first ? first->getYPos() : 0) + getBeforeParagraphSpaceLength();
    // The caret place is measured inside the line, so the line's own shift has to be added to put
    // it in the paragraph's coordinates.
    x += getLineShift(index, scale);
    ascent = line->getOffsetAscent(offsetInLine, scale);
}

// Gives how far a line is moved right by the paragraph's alignment, in pixels at the given scale.
// An alignment without a case of its own, or an index without a line, gives 0.
double FTParagraph::getLineShift(int32_t index, double scale) const
{
    const std::shared_ptr<FTLine> line = getLine(index);
    if (!line) return 0.0;
    switch (getAlignment()) {
    case 1:
        return index == 0 ? getFirstIndentWidth(scale) : 0.0;
    case 2:
        // The first line is centred in what the indent leaves over, then moved by the indent. With
        // an indent of 20, a first line width of 180 and text 100 wide, the shift is 20 + 40 = 60.
        if (index == 0)
            return getFirstIndentWidth(scale) +
                   Nearest((getFirstLineWidth(scale) - line->getWidth(scale)) / 2.0);
        // Other lines are centred in the whole wrap width. At scale 1 a width of 200 and text 151
        // wide give 24.5, rounded to 25.
        return Nearest((const_cast<FTParagraph*>(this)->getWrapWidth() * scale - line->getWidth(scale)) /
                       2.0);
    case 3:
        // The wrap width is rounded before the line's width is taken off, so the fraction of the
        // text width stays in the result: 200 - 150.4 gives 49.6. The cast is there because
        // getWrapWidth is not a const method.
        return Nearest(const_cast<FTParagraph*>(this)->getWrapWidth() * scale) - line->getWidth(scale);
    default:
        return 0.0;
    }
}

// ---- Item positions ----------------------------------------------------------------------

void FTParagraph::getIndexOffsetFromPosition(FTParagraphOffset offset, int32_t& index,
                                             int32_t& offsetInItem) const
{
    // Both results stay at -1 when the paragraph has no items or the offset lies past the last
    // item's end, so callers can test the index.
    index = -1;
    offsetInItem = -1;
    if (items.empty() || items.back()->getEndPosition() < offset.value) return;
    // The item holding the character before the gap; the first one at the start.
    const auto found = std::lower_bound(
        items.begin(), items.end(), offset.value,
        [](const FTObjectPtr& item, int32_t character) { return item->getEndPosition() < character; });
    index = static_cast<int32_t>(found - items.begin());
    // Positions count from 1. With items of 3 and 4 characters, offset 3 gives item 0, place 3,
    // and offset 4 gives item 1, place 1. Offset 0 gives item 0, place 0, the gap before the first
    // character.
    offsetInItem = offset.value - (*found)->getStartPosition() + 1;
}

int32_t FTParagraph::getPosition(int32_t index, int32_t offsetInItem) const
{
    const FTObjectPtr item = getItem(index);
    // The inverse of getIndexOffsetFromPosition: in the same example item 1, place 2 gives 4 + 2 -
    // 1 = 5. An index without an item gives -1.
    return item ? item->getStartPosition() + offsetInItem - 1 : -1;
}

// ---- Page slices --------------------------------------------------------------------------

bool FTParagraph::hasLineId(int32_t lineId) const
{
    // Only the line that opens each slice is compared. The id of a line further down in a slice
    // gives false.
    return std::any_of(slices().begin(), slices().end(), [this, lineId](const auto& slice) {
        const std::shared_ptr<FTLine> line = getLine(slice->getLineStart());
        return line && line->getId() == lineId;
    });
}

bool FTParagraph::hasPageProxy(int32_t page) const
{
    return std::any_of(slices().begin(), slices().end(),
                       [page](const auto& slice) { return slice->getPage() == page; });
}

int32_t FTParagraph::getFirstProxyPage() const
{
    return slices().empty() ? -1 : slices().front()->getPage();
}

int32_t FTParagraph::getLastProxyPage() const
{
    return slices().empty() ? -1 : slices().back()->getPage();
}

bool FTParagraph::getProxyLines(int32_t availableHeight, int32_t& firstLine, int32_t& lastLine, bool clear)
{
    if (clear) clearProxies(-1);
    firstLine = slices().empty() ? 0 : slices().back()->getLineEnd() + 1;
    return getProxyLinesFrom(firstLine, availableHeight, lastLine);
}

bool FTParagraph::getProxyLinesFrom(int32_t firstLine, int32_t availableHeight, int32_t& lastLine) const
{
    const int32_t last = getLineCount() - 1;
    // No line is left to place, which also covers a paragraph without lines. On this and the other
    // false return lastLine is not written.
    if (firstLine > last) return false;
    // A page with nothing on it takes the first line whatever its height, so
    // no line is ever left without a slice.
    const double pageHeight =
        FTUtilities::getScaledLength(controlDocument().getMarginHeight(), 1.0, kPixelsPerInch);
    // A page counts as empty when the height still available is at least the full height between
    // its margins.
    const bool emptyPage = availableHeight >= Truncated(pageHeight);
    double sum = 0.0;
    for (int32_t index = firstLine; index <= last; ++index) {
        sum += lines.at(static_cast<size_t>(index))->getLineHeight(true, 1.0);
        if (sum <= availableHeight) continue;
        if (index > firstLine) {
            lastLine = index - 1;
            return true;
        }
        // Even the first line is too high here. On a partly filled page the answer is false, so
        // that the caller can move on to another page; on an empty one the line is taken alone.
        if (!emptyPage) return false;
        lastLine = firstLine;
        return true;
    }
    lastLine = last;
    return true;
}

std::shared_ptr<FTParagraphProxy> FTParagraph::getProxy(int32_t startLine, int32_t availableHeight,
                                                        bool withBeforeSpace, double composePosition)
{
    if (slices().empty() || availableHeight <= 0) return nullptr;
    const std::shared_ptr<FTLine> first = getLine(startLine);
    if (!first) return nullptr;
    const double scale = requireControl().getDisplayScale();
    double height = scale * first->getHeight(1.0);
    if (withBeforeSpace && startLine == 0) height += getBeforeParagraphSpaceLength();
    height = Truncated(height);
    // The first line may fill the available height exactly. If it needs more, no proxy is made.
    if (availableHeight < height) return nullptr;
    // The value -1 stays when no later line reaches the limit, and goes into the proxy as its last
    // line. It therefore means an open end, not an empty slice.
    int32_t lastLine = -1;
    for (int32_t index = startLine + 1; index < getLineCount(); ++index) {
        height = Truncated(height + scale * lines.at(static_cast<size_t>(index))->getHeight(1.0));
        // A later line that reaches the limit exactly is already left out. With whole line heights
        // of 20 and 60 available, the third line brings the height to 60 and the slice ends at
        // startLine + 1.
        if (height >= availableHeight) {
            lastLine = index - 1;
            break;
        }
    }
    return std::make_shared<FTParagraphProxy>(parentControl(), shared_from_this(), -1, startLine, lastLine,
                                              composePosition);
}

// ---- Heights ----------------------------------------------------------------------------------

double FTParagraph::getHeight(bool withBeforeSpace)
{
    // The stored height includes the space before the paragraph, so that is subtracted when the
    // caller does not want it.
    const double height = lines.readExtra().height;
    return withBeforeSpace ? height : height - getBeforeParagraphSpaceLength();
}

double FTParagraph::getHeight(bool withBeforeSpace, int32_t fromLine, int32_t toLine, double scale) const
{
    if (toLine < fromLine) return 0.0;
    double sum = withBeforeSpace ? FTUtilities::getScaledLength(pa->beforeSpace, scale, kPixelsPerInch) : 0.0;
    for (int32_t index = std::max(fromLine, 0); index <= toLine && index < getLineCount(); ++index)
        sum += scale * lines.at(static_cast<size_t>(index))->getHeight(1.0);
    // The space after belongs to the paragraph's last line, so a slice that stops earlier does not
    // carry it. The space before depends on the caller's flag alone, whatever fromLine is.
    if (toLine == getLineCount() - 1)
        sum += FTUtilities::getScaledLength(pa->afterSpace, scale, kPixelsPerInch);
    return sum;
}

double FTParagraph::getSliceHeight(bool withBeforeSpace, int32_t fromLine, int32_t toLine) const
{
    const Measures& known = lines.readExtra();
    // The stored heights serve only for the whole paragraph, and only while the line count and the
    // style run tag height match those they were measured with. Whatever changes line heights in
    // another way must renew them. Entry 1 includes the space before, entry 0 does not.
    const bool whole = fromLine == 0 && toLine == getLineCount() - 1 &&
                       known.wholeHeightsLines == getLineCount() &&
                       known.wholeHeightsTag == static_cast<float>(QMModule_FTC::GetStyleRunTagHeight());
    if (whole) return known.wholeHeights.at(withBeforeSpace ? 1 : 0);
    return getHeight(withBeforeSpace, fromLine, toLine, 1.0);
}

double FTParagraph::getBaseLineOffset(int32_t fromLine, int32_t toLine) const
{
    if (toLine < fromLine) return 0.0;
    double sum = 0.0;
    for (int32_t index = std::max(fromLine, 1); index <= toLine && index < getLineCount(); ++index)
        sum += lines.at(static_cast<size_t>(index - 1))->getDescent(1.0) +
               lines.at(static_cast<size_t>(index))->getAscent(1.0);
    return requireControl().getDisplayScale() * sum;
}

double FTParagraph::getBeforeParagraphSpaceLength()
{
    // Scale 1.0 is fixed here, so the result does not follow the display scale.
    return FTUtilities::getScaledLength(pa->beforeSpace, 1.0, kPixelsPerInch);
}

double FTParagraph::getAfterParagraphSpaceLength()
{
    return FTUtilities::getScaledLength(pa->afterSpace, 1.0, kPixelsPerInch);
}
