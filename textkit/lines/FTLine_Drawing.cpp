#include "framework/Variant.h"
#include "FTLine.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTStyleRun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <QGuiApplication>
#include <QPalette>
#include <QTextBoundaryFinder>

namespace {

constexpr double kPixelsPerInch = 72.0;
constexpr FTColor kUnfocusedSelection = 0xDADADA;
// Highlight used when there is no platform palette to ask (no GUI application).
constexpr FTColor kFallbackHighlight = 0x3875D7;
constexpr int32_t kMarkSize = 10;
const QString kPilcrow = QString(QChar(0x00B6));

int32_t Whole(double value)
{
    return Variant::DoubleToInt32(value);
}

FTColor SystemHighlight()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return kFallbackHighlight;
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb() & 0xFFFFFF;
}

} // namespace

double FTLine::drawingScale(bool printing, double scale) const
{
    return printing ? scale : requireControl().getDisplayScale();
}

int32_t FTLine::draw(FTGraphics& g, bool withBeforeSpace, int32_t firstIndent, int32_t page, double x,
                     double y, int32_t leftEdge, int32_t rightEdge, int32_t paragraphAlignment, bool printing,
                     double scale, bool lastParagraph, bool markSelected)
{
    drawBeforeSpace = withBeforeSpace;
    selectPilcrow = markSelected;
    endOfDoc = lastParagraph;
    const double s = drawingScale(printing, scale);
    x = firstItemX(firstIndent, x, paragraphAlignment);
    const double top = baselineDrop(withBeforeSpace, s);
    const int32_t drawnHeight =
        drawBackgrounds(g, x, y, leftEdge, rightEdge, withBeforeSpace, printing, scale);
    const double baseline = y + top;
    drawForegrounds(g, page, x, baseline, leftEdge, rightEdge, printing, scale);
    xPos = Whole(x);
    yPos = Whole(baseline);
    return drawnHeight;
}

double FTLine::firstItemX(int32_t firstIndent, double x, int32_t alignment) const
{
    // Centred and right-aligned lines come placed by the caller.
    return (lineType == 1 || lineType == 4) && alignment == 1 ? x + firstIndent : x;
}

bool FTLine::mayReach(double x, double left, double right, double scale)
{
    const double margin = 4.0 * getLineHeight(true, scale) + length * scale;
    return x - margin < right && x + getNearWidth(scale) + margin > left;
}

bool FTLine::holdsPicture() const
{
    return std::any_of(items.begin(), items.end(),
                       [](const FTObjectPtr& item) { return dynamic_cast<const FTPicture*>(item.get()); });
}

bool FTLine::startsAtAFractionWithin(int32_t firstIndent, double x, int32_t alignment, double from, double to)
{
    const double s = drawingScale(false, 1.0);
    x = firstItemX(firstIndent, x, alignment);
    const auto within = [from, to](double at) { return from < at && at < to && at != std::floor(at); };
    // Where the last item ends matters only where the paragraph mark shows.
    double itemX = x;
    for (size_t index = 0; index < items.size(); ++index) {
        if (within(itemX)) return true;
        if (index + 1 == items.size() && !showsPilcrow()) return false;
        itemX += items[index]->getWidth(s, itemX - x);
    }
    return within(itemX);
}

double FTLine::baselineDrop(bool withBeforeSpace, double scale)
{
    double drop = getAscent(scale);
    if (withBeforeSpace) drop += FTUtilities::getScaledLength(beforeSpace, scale, kPixelsPerInch);
    return drop;
}

int32_t FTLine::drawBackgrounds(FTGraphics& g, double x, double y, int32_t leftEdge, int32_t rightEdge,
                                bool withBeforeSpace, bool printing, double scale)
{
    const double s = drawingScale(printing, scale);
    const double lineHeight = getLineHeight(withBeforeSpace, s);
    // Where the last item ends is asked only where the paragraph mark shows.
    const bool pilcrow = !endOfDoc && !printing;
    const bool placed = pilcrow && showsPilcrow();
    double itemX = x;
    for (size_t index = 0; index < items.size(); ++index) {
        const FTObjectPtr& item = items[index];
        item->drawBackground(g, Whole(itemX), Whole(y), leftEdge, rightEdge, y, lineHeight, printing, scale);
        if (placed || index + 1 < items.size()) itemX += item->getWidth(s, itemX - x);
    }
    if (pilcrow) handlePilcrow(g, Whole(itemX), Whole(y), Whole(lineHeight), s);
    return Whole(lineHeight);
}

void FTLine::drawForegrounds(FTGraphics& g, int32_t page, double x, double baseline, int32_t leftEdge,
                             int32_t rightEdge, bool printing, double scale)
{
    const double s = drawingScale(printing, scale);
    double itemX = x;
    for (size_t index = 0; index < items.size(); ++index) {
        items[index]->drawForeground(g, page, Whole(itemX), Whole(baseline), leftEdge, rightEdge, beforeSpace,
                                     afterSpace, printing, scale);
        if (index + 1 < items.size()) itemX += items[index]->getWidth(s, itemX - x);
    }
}

bool FTLine::showsPilcrow() const
{
    if (lineType != 3 && lineType != 4) return false;
    const FormattedText& control = requireControl();
    return selectPilcrow || (control.ShowPilcrows && control.ShowInvisibles);
}

void FTLine::handlePilcrow(FTGraphics& g, int32_t x, int32_t y, int32_t lineHeight, double scale)
{
    if (lineType != 3 && lineType != 4) return;
    const FormattedText& control = requireControl();
    const FTColor savedColour = g.ForeColor();
    const QString savedFont = g.TextFont();
    const int savedSize = g.TextSize();
    g.SetTextFont(FTUtilities::getDefaultFontName());
    g.SetTextSize(Whole(kMarkSize * scale));
    g.SetBold(false);
    g.SetItalic(false);
    if (selectPilcrow) {
        g.SetForeColor(control.getFocusState() ? SystemHighlight() : kUnfocusedSelection);
        g.FillRect(x, y, Whole(g.StringWidth(kPilcrow) + 1), lineHeight);
    }
    if (control.ShowPilcrows && (control.ShowInvisibles || selectPilcrow)) {
        if (lineType == 4 && drawBeforeSpace)
            y = Whole(y + FTUtilities::getScaledLength(beforeSpace, scale, kPixelsPerInch));
        g.SetForeColor(control.InvisiblesColor);
        QMModule_FTC::DrawBreakChar(g, QMModule_FTC::g_CurrentLineEnding, x, Whole(y + getAscent(scale)));
    }
    g.SetForeColor(savedColour);
    g.SetTextFont(savedFont);
    g.SetTextSize(savedSize);
}

void FTLine::getDrawnPosition(int32_t& x, int32_t& y) const
{
    x = xPos;
    y = yPos;
}

std::vector<int32_t> FTLine::characterEdges()
{
    // Items' edges are characters' edges; inside a run the platform's
    // grapheme boundaries, so no place falls into a flag or an accented letter.
    std::vector<int32_t> edges{0};
    const QString characters = getText();
    const bool textFits = characters.size() == length;
    int32_t itemStart = 0;
    for (const FTObjectPtr& item : items) {
        const int32_t itemLength = item->getLength();
        if (textFits && itemLength > 1) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, characters.constData() + itemStart,
                                       itemLength);
            for (qsizetype at = finder.toNextBoundary(); at > 0 && at < itemLength;
                 at = finder.toNextBoundary())
                edges.push_back(itemStart + static_cast<int32_t>(at));
        } else {
            for (int32_t at = 1; at < itemLength; ++at)
                edges.push_back(itemStart + at);
        }
        itemStart += itemLength;
        if (itemLength > 0 && edges.back() != itemStart) edges.push_back(itemStart);
    }
    return edges;
}

int32_t FTLine::findOffset(double x, double scale, double limit)
{
    return findHit(x, scale, limit).offset;
}

FTLine::Hit FTLine::findHit(double x, double scale, double limit)
{
    const bool lastLine = lineType == 3 || lineType == 4;
    if (holdsTurnedText(scale)) {
        Hit hit = findTurnedHit(x, scale, limit);
        if (!hit.leading) hit.offset = passWidthlessStart(hit.offset, scale);
        if (hit.offset == length && lastLine) hit.offset = length + 1;
        return hit;
    }
    if (x < 0) return {-1};
    if (x >= std::min(getOffsetWidth(length, scale), limit)) return {lastLine ? length + 1 : length};
    const int32_t offset = passWidthlessStart(findLeftToRightOffset(x, scale, limit), scale);
    // At a soft break the line's start shows the caret here, not at the end
    // of the line before.
    return {offset, offset == 0 && lineStart > 0};
}

int32_t FTLine::passWidthlessStart(int32_t offset, double scale)
{
    // A soft break's place is the end of the line before: where this line
    // begins with characters of no width (a mark after a tab or a marker),
    // a press at its start lands behind them, on this line, where the caret
    // is drawn at the same x.
    if (offset != 0 || lineStart <= 0) return offset;
    const double start = getOffsetWidth(0, scale);
    int32_t passed = 0;
    for (const int32_t edge : characterEdges()) {
        if (edge == 0) continue;
        if (edge >= length || std::abs(getOffsetWidth(edge, scale) - start) >= 0.5) break;
        passed = edge;
    }
    return passed;
}

int32_t FTLine::findLeftToRightOffset(double x, double scale, double limit)
{
    // The advance to a place inside a cluster means nothing (it is not even
    // monotonic), so only whole characters' edges are weighed.
    const std::vector<int32_t> edges = characterEdges();
    double left = 0.0;
    for (size_t index = 0; index + 1 < edges.size(); ++index) {
        const double right = std::min(getOffsetWidth(edges[index + 1], scale), limit);
        // From the middle of a character on, the place after it; a mark of no
        // width is passed only by a point beyond it.
        if (right <= left ? x <= left : x - left < (right - left) / 2.0) return edges[index];
        left = right;
    }
    return edges.back();
}

bool FTLine::holdsTurnedText(double scale)
{
    return std::any_of(items.begin(), items.end(), [scale](const FTObjectPtr& item) {
        auto* run = dynamic_cast<FTStyleRun*>(item.get());
        return run && run->rightToLeftPlaces(scale);
    });
}

FTLine::Hit FTLine::findTurnedHit(double x, double scale, double limit)
{
    // Where the text turns direction an offset has a caret where the
    // character before it ends and one where the character after it begins,
    // at the two ends of the turned stretch. The press takes the caret that
    // stands nearest, so a press on a caret lands where it stands; of carets
    // at one place the one at the side of the letter under the pointer, so
    // a letter's whole width is its own. Past the line's visual end (right
    // of the text and of every caret) the line's end, where what is typed
    // then goes, with its caret drawn at that end; left of the line the
    // caret drawn at its left (-1 where that is the line's start).
    const DrawnLetters drawn = drawnLetters(scale);
    const std::vector<CaretCandidate> candidates = caretCandidates(drawn.letters, scale, limit);
    double right = std::min(getWidth(scale), limit);
    for (const CaretCandidate& candidate : candidates)
        right = std::max(right, candidate.place);
    if (x >= right + 1.0) {
        const CaretCandidate& end = candidates.back();
        return {length, end.offset == length && end.leading};
    }
    const int32_t under = x >= 0 ? letterUnder(drawn, x) : -1;
    const CaretCandidate* nearest = &candidates.front();
    for (const CaretCandidate& candidate : candidates) {
        const double closer = std::abs(nearest->place - x) - std::abs(candidate.place - x);
        const bool samePlace = std::abs(candidate.place - nearest->place) < kCaretsApart;
        if (samePlace ? under >= 0 && candidate.letter == under && nearest->letter != under : closer > 0)
            nearest = &candidate;
    }
    if (x < 0 && nearest->offset == 0) return {-1};
    // The front of the line's first letter: this line's start, also after a
    // soft break (behind what begins it without width).
    if (nearest->offset == 0) {
        const int32_t passed = passWidthlessStart(0, scale);
        return {passed, passed == 0 && lineStart > 0};
    }
    return {nearest->offset, nearest->leading};
}

int32_t FTLine::letterUnder(const DrawnLetters& drawn, double x)
{
    int32_t under = -1;
    for (const LetterPiece& piece : drawn.pieces) {
        if (x < piece.left || x >= piece.right) continue;
        if (under < 0 || drawn.letters[static_cast<size_t>(under)].joinerOnly) under = piece.letter;
    }
    return under;
}

std::optional<std::pair<int32_t, int32_t>> FTLine::findDrawnBetween(double from, double to, double scale)
{
    if (!holdsTurnedText(scale)) return std::nullopt;
    if (to < from) std::swap(from, to);
    const std::vector<int32_t> edges = characterEdges();
    int32_t first = -1;
    int32_t end = -1;
    for (size_t index = 0; index + 1 < edges.size(); ++index) {
        const auto [left, right] = drawnSpan(edges[index], edges[index + 1], scale);
        const double middle = (left + right) / 2.0;
        if (middle <= from || middle >= to) continue;
        // A character drawn between that does not follow the last one.
        if (first >= 0 && end != edges[index]) return std::nullopt;
        if (first < 0) first = edges[index];
        end = edges[index + 1];
    }
    if (first < 0) return std::make_pair(0, 0);
    return std::make_pair(first, end);
}

bool FTLine::findPictureCoordinates(const FTPicture& picture, int32_t& x, int32_t& y) const
{
    for (const FTObjectPtr& item : items) {
        if (item->getId() != picture.getId()) continue;
        int32_t page = 0;
        item->getLastDrawnCoordinates(page, x, y);
        return true;
    }
    x = 0;
    y = 0;
    return false;
}
