/*
 * Keeps the items of one composed line and answers in pixels how high and wide it is, where carets
 * stand and what is selected. Items are added first, trim then settles both ends and numbers the
 * positions, and measuring comes last, because the cached ascent, height and width are not reset
 * when items change. The measuring methods walk the items in text order with a running x and a
 * running character count, so that each item learns where it starts. Runs with right-to-left
 * characters supply a place per character, which the caret methods use instead of widths. A run
 * still shared with the paragraph is copied before trimming alters it.
 */
#include "FTLine.h"

#include "textkit/base/FormattedText.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPixelsPerInch = 72.0;
// Pictures of a line without text reach this share of their height below the baseline.
constexpr double kPictureDescentShare = 0.05;

// Null for an item of another kind and for an empty pointer, so callers test the result instead of
// asking for the kind first.
FTStyleRun* AsRun(const FTObjectPtr& item)
{
    return dynamic_cast<FTStyleRun*>(item.get());
}

FTPicture* AsPicture(const FTObjectPtr& item)
{
    return dynamic_cast<FTPicture*>(item.get());
}

bool IsTab(const FTObjectPtr& item)
{
    return dynamic_cast<const FTTab*>(item.get()) != nullptr;
}

// Only the plain space counts as a blank when trimming; a no-break space stops the pass like a
// letter.
const QLatin1String kBlank(" ");

// The places of the run's characters when some of them run right to left.
const std::vector<FTCharacterPlace>* TurnedPlaces(const FTObjectPtr& item, double scale)
{
    // Null means that the caller can measure by widths: the item is no run, or the run has no
    // places to give.
    FTStyleRun* run = AsRun(item);
    return run ? run->rightToLeftPlaces(scale) : nullptr;
}

// Whether the line's characters from first to end are only joiners and
// marks, which the font sets in a letter beside them.
bool JoinerOnly(const QString& text, int32_t first, int32_t end)
{
    // A range past the text counts as ordinary characters. An empty range inside the text passes
    // the loop untouched and yields true.
    if (end > text.size()) return false;
    for (int32_t unit = first; unit < end; ++unit) {
        // BN covers the joiners and NSM the non-spacing marks; one unit of another direction class
        // settles the answer.
        const QChar::Direction direction = text.at(unit).direction();
        if (direction != QChar::DirBN && direction != QChar::DirNSM) return false;
    }
    return true;
}

// Where a character begins and ends as it runs.
double LeadingSide(const FTCharacterPlace& place)
{
    return place.rightToLeft ? place.right : place.left;
}

double TrailingSide(const FTCharacterPlace& place)
{
    return place.rightToLeft ? place.left : place.right;
}

// Where the caret stands behind the run's first characters: where the one
// before it ends as it runs, or where the first begins.
double CaretPlace(const std::vector<FTCharacterPlace>& places, int32_t count)
{
    if (places.empty()) return 0.0;
    // With three right-to-left letters drawn from 0 to 30, the first at 20 to 30, count 0 gives
    // 30, the right side of the first letter. Count 1 gives 20 and count 3 gives 0, so the caret
    // moves left as the count grows.
    if (count <= 0) return LeadingSide(places.front());
    // A count beyond the places is cut to their number and gives the end of the last character.
    return TrailingSide(places[std::min(static_cast<size_t>(count), places.size()) - 1]);
}

} // namespace

FTLine::FTLine(FormattedText* control, double lineSpacing) : FTBase(control), id(FTUtilities::getNewID())
{
    // The empty run keeps front() and back() valid on a line nothing was added to; length stays 0.
    items.push_back(std::make_shared<FTStyleRun>(control, true));
    setLineSpacing(lineSpacing);
}

// The list stays empty until addObject is called, and getOffsetAscent and the first and last
// position queries need at least one item.
FTLine::FTLine(FormattedText* control, double lineSpacing, size_t count)
    : FTBase(control), id(FTUtilities::getNewID())
{
    items.reserve(count);
    setLineSpacing(lineSpacing);
}

// ---- Items ---------------------------------------------------------------------------

void FTLine::addObject(const FTObjectPtr& item)
{
    // The lone item is dropped only when it is strictly empty, so a run holding just blanks stays
    // and the new item follows it.
    if (items.size() == 1 && items.front()->isEmpty(true)) {
        items.clear();
        length = 0;
    }
    items.push_back(item);
    // The length is counted here and not again when trimming splits a run, since a split leaves
    // the number of characters as it was.
    length += item->getLength();
}

void FTLine::ownSharedRuns()
{
    bool copied = false;
    for (int32_t index = 0; index < getItemCount(); ++index) {
        // A count of 1 means that the line is the only holder, so nothing outside can change the
        // item.
        if (items.at(static_cast<size_t>(index)).use_count() == 1) continue;
        // ownRun stands first in the condition so that it is still called once copied is true; the
        // other way round only the first shared run would be copied. It returns null for pictures
        // and tabs, which stay shared.
        copied = ownRun(index) != nullptr || copied;
    }
    // A copy does not take the place it stands at on the line.
    if (copied) updateLinePositions();
}

FTObjectPtr FTLine::getItem(int32_t index) const
{
    return index >= 0 && index < getItemCount() ? items.at(static_cast<size_t>(index)) : nullptr;
}

FTObjectPtr FTLine::getItemFromOffset(int32_t offset) const
{
    // Both positions are inclusive, so an offset equal to the next item's start no longer matches
    // the earlier one. The answer relies on the numbering of updateLinePositions and is stale
    // until that has run after a change to the items.
    for (const FTObjectPtr& item : items)
        if (item->getStartLinePosition() <= offset && offset <= item->getEndLinePosition()) return item;
    return nullptr;
}

bool FTLine::hasTabs() const
{
    return std::any_of(items.begin(), items.end(), IsTab);
}

bool FTLine::containsPicture(const FTPicture& picture) const
{
    // Compares ids and not addresses, so a different object carrying the same id counts as the
    // picture.
    return std::any_of(items.begin(), items.end(),
                       [&picture](const FTObjectPtr& item) { return item->getId() == picture.getId(); });
}

bool FTLine::isEmpty(bool strict) const
{
    if (length == 0) return true;
    return std::all_of(items.begin(), items.end(),
                       [strict](const FTObjectPtr& item) { return item->isEmpty(strict); });
}

QString FTLine::getText() const
{
    QString text;
    for (const FTObjectPtr& item : items)
        text += item->getText(false);
    return text;
}

QString FTLine::dump() const
{
    const double scale = requireControl().getDisplayScale();
    QString result;
    for (const FTObjectPtr& item : items) {
        // The tab is measured as if it began at x 0, so the number can differ from the width it
        // takes up on the line.
        if (IsTab(item))
            result += QStringLiteral("<tab-%1>").arg(item->getWidth(scale, 0.0));
        else if (AsPicture(item))
            result += QStringLiteral("<picture>");
        else
            result += item->getText(false);
    }
    return result;
}

// ---- Type, trimming, positions --------------------------------------------------------------

void FTLine::setLineType(int32_t type, double before, double after)
{
    lineType = type;
    beforeSpace = before;
    afterSpace = after;
}

void FTLine::trim(int32_t start)
{
    lineStart = start;
    // The count is taken once because a split inserts an item; the split also ends the pass, so
    // the shifted indexes are not used.
    const int32_t lastAtStart = getItemCount() - 1;
    for (int32_t index = 0; index <= lastAtStart; ++index)
        if (handleLeadingSpaces(index)) break;
    // The count is read afresh, since the leading pass may have added a run of blanks.
    for (int32_t index = getItemCount() - 1; index >= 0; --index)
        if (handleTrailingSpaces(index)) break;
    // Splits and copies leave items without a proper position, so the numbering comes after both
    // passes.
    updateLinePositions();
}

bool FTLine::handleLeadingSpaces(int32_t index)
{
    const FTObjectPtr& item = items.at(static_cast<size_t>(index));
    if (IsTab(item)) {
        item->clearLines();
        return false;
    }
    const FTStyleRun* found = AsRun(item);
    if (!found || !found->hasLines()) return false;
    const QString runText = found->getText(false);
    if (runText.isEmpty() || !runText.startsWith(kBlank)) return true;
    qsizetype firstText = 0;
    while (firstText < runText.size() && runText.at(firstText) == QLatin1Char(' '))
        ++firstText;
    // Copied only now that a change is certain; a run that needs no trimming stays shared with the
    // paragraph.
    FTStyleRun& run = *ownRun(index);
    // A run of nothing but blanks loses its lines whole, and false sends the pass on to the next
    // item, where the leading blanks may continue.
    if (firstText == runText.size()) {
        run.clearLines();
        return false;
    }
    // The blanks become a run of their own without lines, before the text.
    const auto blanks = run.cloneAs<FTStyleRun>();
    // Positions for deleting count from 1, and p is the first character of the text. For "  ab"
    // firstText is 2 and p is 3: the copy keeps characters up to 2, the blanks, and the run keeps
    // those from 3 on, "ab".
    const auto p = static_cast<int32_t>(firstText) + 1;
    blanks->deleteRight(p - 1);
    blanks->clearLines();
    // Inserting may move the list's slots, which makes the reference item stale; run refers to the
    // object itself and stays valid.
    items.insert(items.begin() + index, blanks);
    run.deleteLeft(p);
    return true;
}

bool FTLine::handleTrailingSpaces(int32_t index)
{
    const FTObjectPtr& item = items.at(static_cast<size_t>(index));
    if (const FTStyleRun* found = AsRun(item)) {
        // A run without lines ends the pass from the right, which is also what stops a second trim
        // at the blanks split off by the first.
        if (!found->hasLines()) return true;
        const QString runText = found->getText(false);
        if (runText.isEmpty() || !runText.endsWith(kBlank)) return true;
        qsizetype lastText = runText.size() - 1;
        while (lastText >= 0 && runText.at(lastText) == QLatin1Char(' '))
            --lastText;
        FTStyleRun& run = *ownRun(index);
        // Blanks throughout: the run loses its lines, and the pass goes on to the item before it.
        if (lastText < 0) {
            run.clearLines();
            return false;
        }
        // The blanks become a run of their own without lines, after the text.
        const auto p = static_cast<int32_t>(lastText) + 1;
        // Here p is the last character of the text, counted from 1. For "ab  " lastText is 1 and p
        // is 2: the copy keeps characters from 3 on, the blanks, and the run keeps those up to 2,
        // "ab".
        const auto blanks = run.cloneAs<FTStyleRun>();
        blanks->deleteLeft(p + 1);
        blanks->clearLines();
        items.insert(items.begin() + index + 1, blanks);
        run.deleteRight(p);
        return true;
    }
    // Tabs lose their lines and pictures are left alone, but neither ends the pass, so blanks
    // before them are trimmed too.
    if (!AsPicture(item)) item->clearLines();
    return false;
}

FTStyleRun* FTLine::ownRun(int32_t index)
{
    FTObjectPtr& item = items.at(static_cast<size_t>(index));
    if (!AsRun(item)) return nullptr;
    // The clone replaces the shared pointer in the line's own slot, leaving the other holders with
    // the old object. It has no valid line position, so callers must renumber afterwards.
    if (item.use_count() > 1) item = std::dynamic_pointer_cast<FTObject>(item->clone());
    return AsRun(item);
}

void FTLine::updateLinePositions()
{
    int32_t position = 0;
    for (const FTObjectPtr& item : items) {
        item->setLinePosition(position);
        // End positions are inclusive: an item of three characters at 0 ends at 2, and the next
        // starts at 3.
        position = item->getEndLinePosition() + 1;
    }
}

void FTLine::computeDecent()
{
    // Needs two passes, because a picture may stand before the run that turns out deepest.
    const double scale = requireControl().getDisplayScale();
    double runDescent = 0.0;
    int32_t pictureHeight = 0;
    for (const FTObjectPtr& item : items) {
        if (AsRun(item)) runDescent = std::max(runDescent, item->getDescent(scale));
        if (const FTPicture* picture = AsPicture(item))
            pictureHeight = std::max(pictureHeight, picture->getPictureHeight());
    }
    // Text depth wins whenever there is some. With no depth from the runs and a tallest picture of
    // 200, each picture gets a descent of 10.
    const double descent = runDescent != 0.0 ? runDescent : pictureHeight * kPictureDescentShare;
    for (const FTObjectPtr& item : items)
        if (FTPicture* picture = AsPicture(item)) picture->setDescent(descent);
}

// ---- Metrics ------------------------------------------------------------------------------

double FTLine::getAscent(double scale)
{
    // A negative value means not yet measured. Only the last scale is remembered, so alternating
    // between two scales measures the items anew each time.
    if (ascent < 0.0 || scale != ascentScale) {
        ascentScale = scale;
        ascent = 0.0;
        for (const FTObjectPtr& item : items)
            ascent = std::max(ascent, item->getAscent(scale));
    }
    return ascent;
}

double FTLine::getHeight(double scale)
{
    if (height < 0.0 || scale != heightScale) {
        heightScale = scale;
        height = 0.0;
        for (const FTObjectPtr& item : items)
            height = std::max(height, item->getHeight(scale));
    }
    // The tag band and the line spacing are applied outside the cache, so changing them takes
    // effect at once. An item height of 20 with a band of 4 and a spacing of 1.5 gives 36.
    return (height + QMModule_FTC::GetStyleRunTagHeight()) * lineSpacing;
}

double FTLine::getDescent(double scale)
{
    // With a height of 36 and an ascent of 15 this is 21: what spacing and tags add falls below
    // the baseline.
    return std::max(getHeight(scale) - getAscent(scale), 0.0);
}

double FTLine::getLineHeight(bool withBeforeSpace, double scale)
{
    // The paragraph spaces are added after the line spacing was applied, so the spacing factor
    // does not stretch them.
    double result = getHeight(scale) + FTUtilities::getScaledLength(afterSpace, scale, kPixelsPerInch);
    if (withBeforeSpace) result += FTUtilities::getScaledLength(beforeSpace, scale, kPixelsPerInch);
    return result;
}

double FTLine::getWidth(double scale)
{
    if (scale == 1.0 && width >= 0.0) return width;
    double measured = 0.0;
    // The sum so far is passed as the item's starting x, which a tab needs to find the distance to
    // its stop.
    for (const FTObjectPtr& item : items)
        measured += item->getWidth(scale, measured);
    if (scale == 1.0) width = measured;
    return measured;
}

double FTLine::getNearWidth(double scale)
{
    // An exact width already cached is preferred. The near width is not stored itself, since
    // getWidth would then return it as exact.
    if (scale == 1.0 && width >= 0.0) return width;
    double measured = 0.0;
    for (const FTObjectPtr& item : items)
        measured += item->getNearWidth(scale, measured);
    return measured;
}

double FTLine::getOffsetWidth(int32_t offset, double scale)
{
    if (offset <= 0) {
        // A line that begins running right to left begins at the right of
        // that stretch (the items before its first character have no width).
        const auto first = std::find_if(items.begin(), items.end(),
                                        [](const FTObjectPtr& item) { return item->getLength() > 0; });
        const std::vector<FTCharacterPlace>* places =
            first == items.end() ? nullptr : TurnedPlaces(*first, scale);
        return places ? CaretPlace(*places, 0) : 0.0;
    }
    // Offsets past the end are treated as the end of the line.
    offset = std::min(offset, length);
    double measured = 0.0;
    int32_t before = 0;
    for (const FTObjectPtr& item : items) {
        // At a boundary the earlier item answers: with items of 3 and 4 characters, offset 3 is
        // the end of the first and offset 5 is two characters into the second. leadingEdge decides
        // the other way.
        if (before + item->getLength() >= offset) {
            // In turned text the caret may stand left of characters that precede it, so a sum of
            // widths would misplace it.
            if (const std::vector<FTCharacterPlace>* places = TurnedPlaces(item, scale))
                return measured + CaretPlace(*places, offset - before);
            return measured + item->getWidth(1, offset - before, scale, measured);
        }
        measured += item->getWidth(scale, measured);
        before += item->getLength();
    }
    return measured;
}

double FTLine::getCaretPlace(int32_t offset, bool leading, double scale)
{
    const double trailing = getOffsetWidth(offset, scale);
    // Both carets coincide where text does not turn, so the cheaper trailing place is enough.
    if (!leading || offset <= 0 || !holdsTurnedText(scale)) return trailing;
    // No character follows the end, so the only separate caret there is the one at the paragraph
    // mark.
    if (offset >= length) return endMarkPlace(scale).value_or(trailing);
    const std::optional<double> front = leadingEdge(offset, scale);
    return front && turnsAt(*front, trailing) ? *front : trailing;
}

bool FTLine::turnsAt(double front, double trailing)
{
    // Places 40.0 and 40.4 count as one caret, 40.0 and 41.0 as two.
    return std::abs(front - trailing) >= kCaretsApart;
}

std::optional<double> FTLine::leadingEdge(int32_t offset, double scale)
{
    double measured = 0.0;
    int32_t before = 0;
    for (const FTObjectPtr& item : items) {
        const int32_t itemLength = item->getLength();
        // The strict comparison gives a boundary to the later item, because the character after
        // the offset is wanted. With items of 3 and 4 characters, offset 3 is the front of the
        // second.
        if (offset < before + itemLength) {
            const std::vector<FTCharacterPlace>* places = TurnedPlaces(item, scale);
            const auto unit = static_cast<size_t>(offset - before);
            if (places && unit < places->size()) return measured + LeadingSide((*places)[unit]);
            const double inside =
                offset == before ? 0.0 : item->getWidth(1, offset - before, scale, measured);
            return measured + inside;
        }
        measured += item->getWidth(scale, measured);
        before += itemLength;
    }
    return std::nullopt;
}

std::optional<double> FTLine::endMarkPlace(double scale)
{
    // Only last and only lines carry a paragraph mark.
    if (lineType != 3 && lineType != 4) return std::nullopt;
    // The paragraph mark follows what is drawn rightmost.
    double measured = 0.0;
    double right = 0.0;
    for (const FTObjectPtr& item : items) {
        if (const std::vector<FTCharacterPlace>* places = TurnedPlaces(item, scale))
            for (const FTCharacterPlace& place : *places)
                right = std::max(right, measured + place.right);
        measured += item->getWidth(scale, measured);
    }
    // The farther of the character places and the summed widths counts, so the mark falls behind
    // whichever reaches further right.
    right = std::max(right, measured);
    return turnsAt(right, getOffsetWidth(length, scale)) ? std::optional<double>(right) : std::nullopt;
}

std::pair<double, double> FTLine::drawnSpan(int32_t first, int32_t end, double scale)
{
    double measured = 0.0;
    int32_t before = 0;
    for (const FTObjectPtr& item : items) {
        const int32_t itemLength = item->getLength();
        if (first < before + itemLength) {
            // The end is cut to the item that holds first, so the span covers characters of that
            // one item.
            const int32_t last = std::min(end, before + itemLength) - before;
            if (const std::vector<FTCharacterPlace>* places = TurnedPlaces(item, scale)) {
                // The extremes start crossed over; if no place lies in the range they stay so, and
                // the span is taken from widths below.
                double left = std::numeric_limits<double>::max();
                double right = std::numeric_limits<double>::lowest();
                for (auto unit = static_cast<size_t>(first - before);
                     unit < std::min(static_cast<size_t>(last), places->size()); ++unit) {
                    left = std::min(left, (*places)[unit].left);
                    right = std::max(right, (*places)[unit].right);
                }
                if (left <= right) return {measured + left, measured + right};
            }
            const double left = first == before ? 0.0 : item->getWidth(1, first - before, scale, measured);
            const double right = last >= itemLength ? item->getWidth(scale, measured)
                                                    : item->getWidth(1, last, scale, measured);
            return {measured + left, measured + right};
        }
        measured += item->getWidth(scale, measured);
        before += itemLength;
    }
    // Past the items the span is empty and stands at the line's end.
    return {measured, measured};
}

FTLine::DrawnLetters FTLine::drawnLetters(double scale)
{
    const std::vector<int32_t> edges = characterEdges();
    const QString text = getText();
    DrawnLetters drawn;
    drawn.letters.reserve(edges.size());
    double measured = 0.0;
    int32_t before = 0;
    // The edge index runs on across the items, so each letter is handled once, by the item in
    // which it ends.
    size_t edge = 0;
    for (const FTObjectPtr& item : items) {
        const int32_t itemLength = item->getLength();
        const double width = item->getWidth(scale, measured);
        const std::vector<FTCharacterPlace>* places = TurnedPlaces(item, scale);
        for (; edge + 1 < edges.size() && edges[edge + 1] <= before + itemLength; ++edge) {
            const auto first = static_cast<size_t>(edges[edge] - before);
            const auto end = static_cast<size_t>(edges[edge + 1] - before);
            const auto index = static_cast<int32_t>(drawn.letters.size());
            Letter letter{edges[edge], edges[edge + 1]};
            letter.joinerOnly = JoinerOnly(text, edges[edge], edges[edge + 1]);
            if (places && end <= places->size()) {
                // In text running right to left front is greater than back, so the two must not be
                // taken for left and right; the pieces hold those.
                letter.front = measured + LeadingSide((*places)[first]);
                letter.back = measured + TrailingSide((*places)[end - 1]);
                // A letter's units may be set apart (a modifier the font
                // sets on its own): each where it is drawn.
                for (size_t unit = first; unit < end; ++unit) {
                    const FTCharacterPlace& place = (*places)[unit];
                    // Units sharing one glyph report the same place, and one piece is enough for
                    // them. Units placed at 10 to 20, 10 to 20 and 20 to 24 give two pieces, both
                    // pointing to the same letter.
                    if (unit > first && place.left == (*places)[unit - 1].left &&
                        place.right == (*places)[unit - 1].right)
                        continue;
                    drawn.pieces.push_back({measured + place.left, measured + place.right, index});
                }
            } else {
                // The line start of an item and its full width are known already, so the item is
                // asked only for places in between.
                const auto widthTo = [&](size_t unit) {
                    if (unit == 0) return 0.0;
                    return unit >= static_cast<size_t>(itemLength)
                               ? width
                               : item->getWidth(1, static_cast<int32_t>(unit), scale, measured);
                };
                letter.front = measured + widthTo(first);
                letter.back = measured + widthTo(end);
                drawn.pieces.push_back({letter.front, letter.back, index});
            }
            drawn.letters.push_back(letter);
        }
        measured += width;
        before += itemLength;
    }
    return drawn;
}

std::vector<FTLine::CaretCandidate> FTLine::caretCandidates(const std::vector<Letter>& letters, double scale,
                                                            double limit)
{
    std::vector<CaretCandidate> candidates;
    // Room for the most there can be: n letters give n + 1 trailing places, at most n - 1 leading
    // ones and one at the paragraph mark.
    candidates.reserve(2 * letters.size() + 2);
    for (size_t index = 0; index <= letters.size(); ++index) {
        const int32_t edge = index < letters.size() ? letters[index].first : length;
        // Places are cut to the limit before they are compared, so a front at 320 and a trailing
        // place at 310 both become 300 under a limit of 300 and leave one candidate.
        const double trailing = std::min(getOffsetWidth(edge, scale), limit);
        const auto letter = static_cast<int32_t>(index);
        // A trailing caret belongs to the letter before it. The line's start has none before it
        // and takes the first letter; an empty line takes -1.
        candidates.push_back({edge, false, trailing, index > 0 ? letter - 1 : letters.empty() ? -1 : 0});
        // At the start the trailing place already is the front of the first letter, and at the end
        // no letter follows.
        if (index == 0 || index == letters.size()) continue;
        const double front = std::min(letters[index].front, limit);
        if (turnsAt(front, trailing)) candidates.push_back({edge, true, front, letter});
    }
    if (const std::optional<double> mark = endMarkPlace(scale)) {
        const double place = std::min(*mark, limit);
        // The last candidate is the trailing one at the line's end, since the loop adds no leading
        // one there.
        if (turnsAt(place, candidates.back().place)) candidates.push_back({length, true, place, -1});
    }
    return candidates;
}

double FTLine::getOffsetAscent(int32_t offset, double scale)
{
    int32_t characters = 0;
    for (const FTObjectPtr& item : items) {
        characters += item->getLength();
        // An offset at a boundary takes the earlier item, as in getOffsetWidth, so caret place and
        // ascent come from the same side.
        if (characters >= offset) return item->getAscent(scale);
    }
    return items.front()->getAscent(scale);
}

// ---- Selection -----------------------------------------------------------------------------

bool FTLine::getSelectionDimensions(int32_t& x, int32_t& y, int32_t& selectedWidth,
                                    int32_t& selectedHeight) const
{
    // The largest number lets the first selected item win the minimum, and it is what the caller
    // finds in x and y when nothing is selected.
    x = std::numeric_limits<int32_t>::max();
    y = std::numeric_limits<int32_t>::max();
    selectedWidth = 0;
    selectedHeight = 0;
    bool found = false;
    for (const FTObjectPtr& item : items) {
        if (!item->isSelected()) continue;
        int32_t itemX = 0;
        int32_t itemY = 0;
        int32_t itemWidth = 0;
        int32_t itemHeight = 0;
        item->getSelectionDimensions(itemX, itemY, itemWidth, itemHeight);
        x = std::min(x, itemX);
        y = std::min(y, itemY);
        // Widths add up because the items stand side by side, while the height is that of the
        // tallest selected item.
        selectedWidth += itemWidth;
        selectedHeight = std::max(selectedHeight, itemHeight);
        found = true;
    }
    return found;
}

bool FTLine::isLineSelected() const
{
    if (lineType == 3 && selectPilcrow) return true;
    return std::any_of(items.begin(), items.end(),
                       [](const FTObjectPtr& item) { return item->isSelected(); });
}

bool FTLine::isFirstPositionSelected() const
{
    // Asks the first item in the list even if it has no characters; the line must hold at least
    // one item.
    return items.front()->isFirstPositionSelected();
}

bool FTLine::isLastPositionSelected() const
{
    return items.back()->isLastPositionSelected();
}

void FTLine::selectAll()
{
    for (const FTObjectPtr& item : items)
        item->selectAll();
}

void FTLine::deselectAll()
{
    for (const FTObjectPtr& item : items)
        item->deselectAll();
}
