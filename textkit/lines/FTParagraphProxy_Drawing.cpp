/*
 * Paints one slice and works out, without painting, where its parts would land. Both public draw
 * calls end in drawLines, which stores the slice's place, then paints the background band, the
 * lines and last the caret. The measuring methods walk the same lines with the same arithmetic,
 * sharing lineLeft and turning heights into whole pixels one line at a time. A change to how
 * drawLines steps down must therefore be made in drawnHeight and drawnBaseline too, or the caret
 * and the reported heights drift from the text.
 */
#include "framework/Variant.h"
#include "FTParagraphProxy.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/graphics/FTTextMeasurer.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/lines/FTLine.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <QRect>

namespace {

constexpr FTColor kNoBackground = 0xFFFFFF;

int32_t Whole(double value)
{
    return Variant::DoubleToInt32(value);
}

// The character that stands right before (or after) the gap in the run
// holding it, and where its ink reaches from the gap at the scale: the
// right edge of the ink before the gap, the left edge of the ink after it.
// None where a tab, a picture or no character stands there, where the run
// turns right to left, or where nothing is known of its glyphs.
std::optional<double> InkBeside(FTParagraph& paragraph, int32_t gap, bool before, double scale)
{
    // The paragraph decides where the neighbouring character begins or ends, since one character
    // may take several units: gap 5 with an edge at 3 gives a count of 2.
    const FTParagraphOffset edge = before ? paragraph.previousCharacterOffset(FTParagraphOffset(gap))
                                          : paragraph.nextCharacterOffset(FTParagraphOffset(gap));
    const int32_t count = std::abs(gap - edge.value);
    if (count == 0) return std::nullopt;
    int32_t index = 0;
    int32_t inItem = 0;
    // Asking for gap + 1 picks the item that holds the next character, not the one ending at the
    // gap. With a run starting at 10 and a gap at 12, a one-unit character before the gap starts
    // at 2 - 1 = 1 in the run, the one after it at 3 - 1 = 2.
    paragraph.getIndexOffsetFromPosition(FTParagraphOffset(before ? gap : gap + 1), index, inItem);
    const auto* run = dynamic_cast<const FTStyleRun*>(paragraph.itemAt(index));
    if (!run || FTTextMeasurer::runsRightToLeft(run->getText(false))) return std::nullopt;
    const qsizetype from = before ? inItem - count : inItem - 1;
    if (from < 0 || from + count > run->textView().size()) return std::nullopt;
    const std::optional<FTInkExtent> ink =
        FTUtilities::getInkExtent(*run, run->textView().mid(from, count).toString(), scale);
    if (!ink) return std::nullopt;
    // Ink is measured from the character's own start, and the gap after it lies one advance
    // further on: an advance of 10 with ink to 12 gives 2, past the gap, and ink to 9 gives -1,
    // short of it. The character after the gap starts at the gap and needs no shift.
    return before ? ink->right - ink->advance : ink->left;
}

} // namespace

int32_t FTParagraphProxy::drawNormalView(FTGraphics& g, bool withBeforeSpace, double y,
                                         FTInsertionPoint* caret)
{
    return drawLines(g, withBeforeSpace, y, false, 1.0, caret);
}

int32_t FTParagraphProxy::drawPageView(FTGraphics& g, bool withBeforeSpace, double y, FTInsertionPoint* caret,
                                       bool printing, double scale)
{
    return drawLines(g, withBeforeSpace, y, printing, scale, caret);
}

// A paragraph without lines returns 0 before any place is stored, so xPos and yPos keep their old
// values. The height returned is a sum of whole pixels, while lineY keeps the fraction of y: from
// 10.5, a line of 14 pixels puts the next one at 24.5.
int32_t FTParagraphProxy::drawLines(FTGraphics& g, bool withBeforeSpace, double y, bool printing,
                                    double scale, FTInsertionPoint* caret)
{
    FTParagraph& paragraph = FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph"));
    if (paragraph.getLineCount() == 0) return 0;
    FormattedText& control = requireControl();
    FTDocument& document = requireDoc();
    const bool endOfDocument = document.getParagraphCount() - 1 == paragraph.getAbsoluteIndex();
    const double s = printing ? scale : control.getDisplayScale();
    const double x = textLeft(paragraph, s);
    const double indent = paragraph.getFirstIndentWidth(s);
    const double right = textRight(s);
    const double column = paragraph.getWrapWidth() * s;
    // Stored before the band is painted, which starts at xPos. The hit tests measure from here as
    // well; outside page view yPos is left as it was.
    setXPosition(x);
    if (control.isPageViewMode()) setYPosition(y);
    if (lineStart <= lineEnd) drawBackground(g, Whole(xPos), Whole(y), withBeforeSpace, printing, scale);

    double lineY = y;
    int32_t total = 0;
    const int32_t alignment = paragraph.getAlignment();
    // A line held out of the columns drawn is stepped over, unless a picture
    // on it is to learn where it now stands.
    const std::optional<QRect> clip = g.Clip();
    for (int32_t index = lineStart; index <= lastLineHeld(paragraph); ++index) {
        const std::shared_ptr<FTLine> line = paragraph.getLine(index);
        if (!line) continue;
        const std::optional<double> lineX = lineLeft(index, *line, alignment, x, indent, column, s);
        if (!lineX) continue;
        if (clip && !line->holdsPicture() &&
            !line->mayReach(*lineX, clip->left(), clip->left() + clip->width(), s)) {
            const int32_t skipped = Whole(line->getLineHeight(withBeforeSpace, s));
            total += skipped;
            lineY += skipped;
            continue;
        }
        const int32_t drawn =
            line->draw(g, withBeforeSpace, Whole(indent), page, *lineX, lineY, Whole(x), Whole(right),
                       alignment, printing, scale, endOfDocument, paragraph.isPilcrowSelected());
        total += drawn;
        lineY += drawn;
    }
    // Painted last, over the lines, and given the slice's top rather than lineY, because
    // caretPlace steps down the lines itself.
    drawInsertionPoint(g, y, caret);
    return total;
}

std::optional<double> FTParagraphProxy::lineLeft(int32_t index, FTLine& line, int32_t alignment, double x,
                                                 double indent, double column, double scale) const
{
    // A line set from the left is placed without measuring it.
    switch (alignment) {
    case 1:
        return x;
    case 2: {
        const double width = line.getWidth(scale);
        return std::max(
            index == 0 ? x + indent + ((column - indent) - width) / 2.0 : x + (column - width) / 2.0, x);
    }
    case 3:
        return x + (column - line.getWidth(scale));
    default:
        return std::nullopt;
    }
}

bool FTParagraphProxy::startsAtAFractionWithin(double from, double to, FTInsertionPoint* caret)
{
    const FTParagraphPtr paragraph = getParent();
    if (!paragraph || paragraph->getLineCount() == 0) return false;
    const double s = requireControl().getDisplayScale();
    const double x = textLeft(*paragraph, s);
    const auto within = [from, to](double at) { return from < at && at < to && at != std::floor(at); };
    // The background band and the edge the items are given start at x.
    if (within(x)) return true;
    const double indent = paragraph->getFirstIndentWidth(s);
    const double column = paragraph->getWrapWidth() * s;
    const int32_t alignment = paragraph->getAlignment();
    for (int32_t index = lineStart; index <= lastLineHeld(*paragraph); ++index) {
        const std::shared_ptr<FTLine> line = paragraph->getLine(index);
        if (!line) continue;
        const std::optional<double> lineX = lineLeft(index, *line, alignment, x, indent, column, s);
        if (lineX && line->startsAtAFractionWithin(Whole(indent), *lineX, alignment, from, to)) return true;
    }
    if (!caret) return false;
    const std::shared_ptr<FTParagraphProxy> standing = caret->getCurrentProxyParagraph();
    if (!standing || standing->getProxyId() != id) return false;
    double dx = 0.0;
    double dy = 0.0;
    double ascent = 0.0;
    paragraph->getInsertionPoint(lineStart, *caret, dx, dy, ascent);
    return within(x + dx - 1.0);
}

double FTParagraphProxy::textRight(double scale) const
{
    const FTDocument& document = requireDoc();
    return (document.getPageWidthLength() - document.getRightMarginWidth()) * scale;
}

double FTParagraphProxy::textLeft(const FTParagraph& paragraph, double scale) const
{
    const FormattedText& control = requireControl();
    double x = (requireDoc().getLeftMarginWidth() + paragraph.getLeftMarginWidth()) * scale;
    // Added unscaled: margins of 50 and 10 at scale 2 with a position of 30 give 150. findOffset
    // adds the same amount to its point, so the two cancel.
    if (control.isNormalViewMode() || control.isSingleViewMode()) x += control.getXDisplayPosition();
    return x;
}

int32_t FTParagraphProxy::drawnHeight(bool withBeforeSpace, double scale) const
{
    const FTParagraphPtr paragraph = getParent();
    if (!paragraph || paragraph->getLineCount() == 0) return 0;
    // Lines of an alignment drawLines does not know are not drawn.
    const int32_t alignment = paragraph->getAlignment();
    if (alignment < 1 || alignment > 3) return 0;
    // Each line is converted before it is added, as in drawLines. Where 14.4 becomes 14, three
    // lines give 42, while converting their sum of 43.2 would give 43.
    int32_t total = 0;
    for (int32_t index = lineStart; index <= lastLineHeld(*paragraph); ++index)
        if (const std::shared_ptr<FTLine> line = paragraph->getLine(index))
            total += Whole(line->getLineHeight(withBeforeSpace, scale));
    return total;
}

void FTParagraphProxy::drawBackground(FTGraphics& g, int32_t x, int32_t y, bool withBeforeSpace,
                                      bool printing, double scale)
{
    FTParagraph& paragraph = FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph"));
    const FTColor colour = paragraph.getBackgroundColor();
    if (colour == kNoBackground) return;
    const FormattedText& control = requireControl();
    g.SetForeColor(colour);
    const double s = printing ? scale : control.getDisplayScale();
    double width = Whole(paragraph.getWrapWidth());
    if (control.isSingleViewMode()) {
        width = control.getDisplayWidth();
        x = 0;
    }
    g.FillRect(x, y, Whole(width * s), Whole(getHeight(withBeforeSpace, s)));
}

std::optional<int32_t> FTParagraphProxy::drawnBaseline(FTParagraph& paragraph, int32_t index, double top,
                                                       double scale)
{
    const int32_t alignment = paragraph.getAlignment();
    const bool beforeSpace = drawsBeforeSpace();
    double lineY = top;
    for (int32_t at = lineStart; at <= lastLineHeld(paragraph); ++at) {
        const std::shared_ptr<FTLine> line = paragraph.getLine(at);
        // The zeros do not matter: lineLeft is asked only whether the alignment is drawn at all,
        // so that a line drawLines passes over adds no height here.
        if (!line || !lineLeft(at, *line, alignment, 0.0, 0.0, 0.0, scale)) continue;
        if (at == index) return Whole(lineY + line->baselineDrop(beforeSpace, scale));
        lineY += Whole(line->getLineHeight(beforeSpace, scale));
    }
    return std::nullopt;
}

FTParagraphProxy::CaretPlace FTParagraphProxy::caretPlace(const FTInsertionPoint& caret, double top)
{
    FTParagraph& paragraph = FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph"));
    const double s = requireControl().getDisplayScale();
    double dx = 0.0;
    double dy = 0.0;
    double ascent = 0.0;
    paragraph.getInsertionPoint(lineStart, caret, dx, dy, ascent);
    const std::shared_ptr<FTLine> first = paragraph.getLine(lineStart);
    int32_t index = 0;
    int32_t offsetInLine = 0;
    paragraph.findLine(lineStart, FTParagraphOffset(caret.getOffset()->offset), caret.getBias(), index,
                       offsetInLine);
    // The lines' own drawn places are stale on a sheet not drawn since the
    // text moved: step down the lines as drawing them would, the space
    // before included only where it is drawn.
    if (first) {
        // Top and ascent are taken off here and put back in baseline below, so the result is the
        // drawn baseline itself: top 100, ascent 12 and a drawn baseline at 142 give dy 30. When
        // the line is not drawn, dy stays as getInsertionPoint gave it.
        if (const std::optional<int32_t> line = drawnBaseline(paragraph, index, top, s))
            dy = *line - top - first->getAscent(s);
    }
    const double baseline = top + (first ? first->getAscent(s) : 0.0) + dy;
    const double right = textRight(s);
    // A caret past the text's right edge stops there: left 50, dx 480 and right 500 give a gap at
    // 500 and a column at 499.
    const double gap = std::min(textLeft(paragraph, s) + dx, right);
    CaretPlace place;
    place.gap = Whole(gap);
    place.x = Whole(gap - 1.0);
    place.baseline = Whole(baseline);
    place.top = Whole(baseline - ascent);
    place.lineTop = place.top;
    place.lineBottom = place.baseline;
    if (const std::shared_ptr<FTLine> line = paragraph.getLine(index)) {
        const int32_t lineTop = Whole(baseline - line->getAscent(s));
        place.lineTop = std::min(place.lineTop, lineTop);
        // The last row is included, hence the - 1: a top of 100 and a height of 16 cover 100 to
        // 115. A caret taller than its line widens the rows.
        place.lineBottom = std::max(place.lineBottom, lineTop + Whole(s * line->getHeight(1.0)) - 1);
        // Moving clear of the ink can pass the right edge again, so the column is capped a second
        // time.
        place.x = std::min(columnClearOfInk(paragraph, caret, *line, offsetInLine, gap, place.x),
                           Whole(right - 1.0));
    }
    return place;
}

// At the start of a line the letter before the gap is not on this line, so its ink cannot be in
// the way and the column stays.
int32_t FTParagraphProxy::columnClearOfInk(FTParagraph& paragraph, const FTInsertionPoint& caret,
                                           const FTLine& line, int32_t offsetInLine, double gap,
                                           int32_t column)
{
    // A letter whose ink reaches the gap (an italic one's overhang, a
    // period set close) would disappear under the column left of it: the
    // caret moves right of that ink, unless the letter after the gap has ink
    // there too.
    if (offsetInLine <= 0) return column;
    const double s = requireControl().getDisplayScale();
    const int32_t offset = caret.getOffset()->offset;
    // Comes before InkBeside, which finds its characters by their positions in the paragraph.
    paragraph.updatePositions(false);
    const std::optional<double> before = InkBeside(paragraph, offset, true, s);
    if (!before) return column;
    // The first whole column right of the ink. With the gap at 50 and column 49, ink ending at
    // -0.5 gives 50 and the caret moves; ink ending at -1 gives 49 and it stays.
    const auto clear = static_cast<int32_t>(std::ceil(gap + *before));
    if (clear <= column) return column;
    if (offsetInLine < line.getLength()) {
        // With clear at 50, ink starting 0.3 after the gap already touches column 50, so the caret
        // stays; ink starting 1.5 after it begins in column 51 and leaves 50 free.
        const std::optional<double> after = InkBeside(paragraph, offset, false, s);
        if (after && clear >= static_cast<int32_t>(std::floor(gap + *after))) return column;
    }
    return clear;
}

void FTParagraphProxy::drawInsertionPoint(FTGraphics& g, double y, FTInsertionPoint* caret)
{
    const FormattedText& control = requireControl();
    if (control.ReadOnly || !caret) return;
    const FTDocument& document = requireDoc();
    if (document.isInResizeMode() || !control.getFocusState() || !caret->getCaretState()) return;
    const std::shared_ptr<FTParagraphProxy> standing = caret->getCurrentProxyParagraph();
    if (!standing || standing->getProxyId() != id) return;
    // A selection in the control's document hides the caret; without a document there is none to
    // ask.
    const FTDocumentPtr shown = control.getDoc();
    if (shown && shown->isSelected(false)) return;

    const CaretPlace place = caretPlace(*caret, y);
    g.SetForeColor(control.CaretColor);
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    g.DrawLine(place.x, place.baseline, place.x, place.top);
}
