/*
 * Keeps the ordered list of paragraph slices that make up one page, stacks them from top to
 * bottom, and answers which slice lies at a point. Slices taken out by id leave a hole in the
 * list, and holes are closed later in one pass. computePositions gives each slice its y and fills
 * positions, a coarse index of height totals per block of slices, which restackPositions repairs
 * after a local change. findParagraphIndex and findParagraphPosition read that index, so it must
 * be computed after the list changes and before they are asked. Outside page view, hit tests and
 * marking keep to the range stored by setNormalModeRange.
 */
#include "FTPage.h"

#include "framework/Variant.h"
#include "textkit/base/FormattedText.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTLine.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTParagraph.h"

#include <algorithm>

namespace {

// Slices per entry of the block index.
constexpr int32_t kBlock = 25;
constexpr double kPixelsPerInch = 72.0;

int32_t Whole(double value)
{
    return Variant::DoubleToInt32(value);
}

// How far a slice pushes the next one down: the whole pixels its lines
// draw. Stacked by these, a slice stands where the drawing puts it however
// long the page, rather than drifting from it by the fractions of every
// line above.
double StackedHeight(const FTParagraphProxy& slice, bool withBeforeSpace, double scale)
{
    return slice.drawnHeight(withBeforeSpace, scale);
}

// The scaled top margin, whole pixels as the drawing places it.
double StackTop(const FTDocument& document, double scale)
{
    // The margin is in inches: 0.75 at scale 1.5 gives 0.75 * 72 * 1.5 = 81 pixels.
    return Whole(document.getTopMargin() * kPixelsPerInch * scale);
}

} // namespace

FTPage::FTPage(FormattedText* control) : FTBase(control) {}

void FTPage::clear()
{
    paragraphs.clear();
}

void FTPage::addParagraph(std::shared_ptr<FTParagraphProxy> slice)
{
    // The page is set first because the move on the next line leaves slice empty. The slice must
    // not be null.
    slice->setPage(*this);
    paragraphs.push_back(std::move(slice));
}

void FTPage::addParagraph(const FTParagraphPtr& paragraph, double composePosition)
{
    paragraphs.push_back(std::make_shared<FTParagraphProxy>(parentControl(), paragraph, absolutePage, 0,
                                                            paragraph->getLineCount() - 1, composePosition));
}

std::shared_ptr<FTParagraphProxy> FTPage::getParagraph(int32_t index) const
{
    return index >= 0 && index < getParagraphCount() ? paragraphs.at(static_cast<size_t>(index)) : nullptr;
}

void FTPage::insertParagraphs(int32_t index, const std::vector<std::shared_ptr<FTParagraphProxy>>& slices)
{
    // The index is clamped, so a negative one inserts at the front and one past the end appends.
    paragraphs.insert(static_cast<size_t>(std::clamp(index, 0, getParagraphCount())), slices);
    for (const auto& slice : slices)
        slice->setPage(*this);
}

void FTPage::removeProxy(int32_t id, int32_t likelyIndex)
{
    paragraphs.removeFirst(id, likelyIndex);
}

void FTPage::removeParagraph(int32_t index)
{
    // This copy of the pointer keeps the slice alive while clear() may take it out of the list.
    const std::shared_ptr<FTParagraphProxy> slice = getParagraph(index);
    if (!slice) return;
    slice->clear();
    // Clearing took it out only when the slice names this page.
    paragraphs.remove(slice);
}

void FTPage::audit()
{
    for (const auto& slice : paragraphs)
        if (slice) slice->audit();
}

// ---- The list of slices --------------------------------------------------------------------

void FTPage::SliceList::clear()
{
    m_slices.clear();
    m_holes = 0;
    m_lastTaken = 0;
}

void FTPage::SliceList::push_back(Slice slice)
{
    // Holes are closed before anything is added, so the new slice stands directly behind the last
    // live one.
    settled();
    m_slices.push_back(std::move(slice));
}

void FTPage::SliceList::insert(size_t index, const std::vector<Slice>& slices)
{
    // The index counts live slices only. With A, a hole and B in the list, inserting at 2 must
    // land behind B; without closing the hole first it would land before B.
    settled();
    m_slices.insert(m_slices.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_slices.size())),
                    slices.begin(), slices.end());
}

// Empties the slot of the slice with this id but keeps the slot, so the indexes of the others hold
// while several are removed in a row. The vector is then compacted once, in settled(), instead of
// once per removal. Returns false when no slice has the id.
bool FTPage::SliceList::removeFirst(int32_t id, int32_t likelyIndex)
{
    const auto holds = [id](const Slice& slice) { return slice && slice->getProxyId() == id; };
    // A slice's id is its own, so where it is found first it stands alone:
    // at the index expected, else after the slice taken last (slices taken
    // in order), else anywhere.
    size_t at = m_slices.size();
    // likelyIndex is only a hint: it is checked against the bounds and the id, and a wrong or
    // negative one merely leads to the search below.
    if (likelyIndex >= 0 && static_cast<size_t>(likelyIndex) < m_slices.size() &&
        holds(m_slices[static_cast<size_t>(likelyIndex)])) {
        at = static_cast<size_t>(likelyIndex);
    } else {
        // m_lastTaken may lie past the end once settled() has shrunk the vector, hence the min.
        const auto after =
            m_slices.begin() + static_cast<std::ptrdiff_t>(std::min(m_lastTaken, m_slices.size()));
        auto found = std::find_if(after, m_slices.end(), holds);
        if (found == m_slices.end()) {
            // Wraps round to the part before the starting point. Reaching after here means that
            // both parts were searched in vain.
            found = std::find_if(m_slices.begin(), after, holds);
            if (found == after) return false;
        }
        at = static_cast<size_t>(found - m_slices.begin());
    }
    m_slices[at].reset();
    ++m_holes;
    m_lastTaken = at;
    return true;
}

void FTPage::SliceList::remove(const Slice& slice)
{
    settled();
    std::erase(m_slices, slice);
}

// Gives the list without holes. Although const, it may erase entries, so slot indexes and
// iterators taken before the call are no longer valid after it.
const std::vector<FTPage::SliceList::Slice>& FTPage::SliceList::settled() const
{
    if (m_holes > 0) {
        std::erase(m_slices, nullptr);
        m_holes = 0;
    }
    return m_slices;
}

// ---- Positions ---------------------------------------------------------------------------

double FTPage::computePositions()
{
    const int32_t count = getParagraphCount();
    const double scale = requireControl().getDisplayScale();
    // One entry per started block of 25: 60 slices give 59 / 25 + 1 = 3. An empty page still gets
    // one, since -1 / 25 is 0 in integer division.
    positions.assign(static_cast<size_t>((count - 1) / kBlock + 1), 0);
    const double top = StackTop(requireDoc(), scale);
    double sum = 0.0;
    double blockTotal = 0.0;
    size_t block = 0;
    for (int32_t index = 0; index < count; ++index) {
        if (index % kBlock == 0) {
            // Entry n holds the height of block n - 1, not a running sum, so entry 0 is 0 and
            // entry 1 covers slices 0 to 24. The last block's total is not stored.
            positions.at(block) = Whole(blockTotal);
            blockTotal = 0.0;
            ++block;
        }
        FTParagraphProxy& slice = *paragraphs.at(static_cast<size_t>(index));
        slice.setYPosition(top + sum);
        // The first slice on a page is measured without its before space; the others include
        // theirs.
        const double height = StackedHeight(slice, index != 0, scale);
        sum += height;
        blockTotal += height;
    }
    // The height of the stack alone, without the top margin that is part of each slice's y.
    return sum;
}

// Restacks slices first to last from firstTop, which includes the top margin, and returns the same
// total as computePositions. It serves height changes inside that range: blocks beyond last keep
// their stored totals, so their slices must be the same as when the index was built.
double FTPage::restackPositions(int32_t first, int32_t last, double firstTop)
{
    const int32_t count = getParagraphCount();
    // A bad range or an index of the wrong size falls back to the full computation. Going from 25
    // to 26 slices, for example, needs a second entry. Past this check the page holds at least one
    // slice.
    if (first < 0 || last < first || last >= count ||
        positions.size() != static_cast<size_t>((count - 1) / kBlock + 1))
        return computePositions();
    const double scale = requireControl().getDisplayScale();
    const double top = StackTop(requireDoc(), scale);
    double next = firstTop;
    for (int32_t index = first; index <= last; ++index) {
        FTParagraphProxy& slice = *paragraphs.at(static_cast<size_t>(index));
        slice.setYPosition(next);
        next += StackedHeight(slice, index != 0, scale);
    }
    if (last + 1 < count) {
        // The slices below keep their heights, so one shift serves them all: if the range grew by
        // 15 pixels, each moves down by 15.
        const double by = next - paragraphs.at(static_cast<size_t>(last + 1))->getYPosition();
        if (by != 0.0)
            for (int32_t index = last + 1; index < count; ++index) {
                FTParagraphProxy& slice = *paragraphs.at(static_cast<size_t>(index));
                slice.setYPosition(slice.getYPosition() + by);
            }
    }
    // The index keeps each block's total at the start of the block after it.
    for (int32_t block = first / kBlock; block <= last / kBlock; ++block) {
        // The last block has no entry after it to hold its total.
        if (static_cast<size_t>(block) + 1 >= positions.size()) break;
        double total = 0.0;
        for (int32_t index = block * kBlock; index < std::min((block + 1) * kBlock, count); ++index)
            total += StackedHeight(*paragraphs.at(static_cast<size_t>(index)), index != 0, scale);
        positions.at(static_cast<size_t>(block) + 1) = Whole(total);
    }
    FTParagraphProxy& lastSlice = *paragraphs.at(static_cast<size_t>(count - 1));
    return lastSlice.getYPosition() + StackedHeight(lastSlice, count - 1 != 0, scale) - top;
}

// Finds the block that holds y, measured from the top of the stack without the margin, and sets
// position to where that block starts. With entries 0, 400, 380 and y = 500, the sums run 400,
// then 780; 780 is beyond y, so position goes back to 400 and block 1 is returned. A y below the
// stored totals gives the last block.
int32_t FTPage::findPositionSlot(int32_t y, double& position) const
{
    position = 0.0;
    const auto entries = static_cast<int32_t>(positions.size());
    for (int32_t block = 1; block < entries; ++block) {
        position += positions.at(static_cast<size_t>(block));
        if (y < position) {
            position -= positions.at(static_cast<size_t>(block));
            return std::max(block - 1, 0);
        }
    }
    return std::max(entries - 1, 0);
}

int32_t FTPage::findParagraphIndex(int32_t y) const
{
    double position = 0.0;
    const int32_t block = findPositionSlot(y, position);
    const int32_t last = getParagraphCount() - 1;
    const double scale = requireControl().getDisplayScale();
    // Walks on from the block's start until a slice begins at or below y; the one before it is the
    // answer. A y exactly on a boundary therefore belongs to the upper slice, even across blocks.
    // Past the end the last slice is returned, and 0 on an empty page.
    for (int32_t index = block * kBlock;; ++index) {
        if (index > last) return std::max(last, 0);
        if (position >= y) return std::max(index - 1, 0);
        position += StackedHeight(*paragraphs.at(static_cast<size_t>(index)), true, scale);
    }
}

int32_t FTPage::findParagraphPosition(int32_t index) const
{
    const int32_t block = index / kBlock;
    const double scale = requireControl().getDisplayScale();
    double sum = 0.0;
    for (int32_t entry = 1; entry <= block && entry < static_cast<int32_t>(positions.size()); ++entry)
        sum += positions.at(static_cast<size_t>(entry));
    // The index covers the full blocks before, and this loop adds the slices above within the
    // block: for index 27, entry 1 plus the heights of slices 25 and 26.
    for (int32_t at = block * kBlock + 1; at <= index && at <= getParagraphCount(); ++at)
        sum += StackedHeight(*paragraphs.at(static_cast<size_t>(at - 1)), at - 1 != 0, scale);
    return Whole(sum);
}

// Adds up the heights directly, without the block index or the stored y positions, and leaves the
// margin unrounded. For a slice that is not on this page the result is the bottom of the whole
// stack.
double FTPage::sheetSliceTop(const FTParagraphProxy& slice) const
{
    const double scale = requireControl().getDisplayScale();
    double top = requireDoc().getTopMargin() * kPixelsPerInch * scale;
    for (size_t index = 0; index < paragraphs.size() && paragraphs[index].get() != &slice; ++index)
        if (paragraphs[index]) top += paragraphs[index]->drawnHeight(index != 0, scale);
    return top;
}

// ---- Hit tests ------------------------------------------------------------------------------

std::shared_ptr<FTParagraphProxy> FTPage::findParagraph(int32_t x, int32_t y, double scale, bool yOnly) const
{
    int32_t first = 0;
    int32_t last = getParagraphCount() - 1;
    // Outside page view only the slices in the stored range are tested, both ends included.
    if (!requireControl().isPageViewMode()) {
        first = std::max(startParagraphNormalMode, 0);
        last = std::min(endParagraphNormalMode, last);
    }
    for (int32_t index = first; index <= last; ++index) {
        const std::shared_ptr<FTParagraphProxy>& slice = paragraphs.at(static_cast<size_t>(index));
        if (slice && slice->isPointInParagraph(index != 0, x, y, yOnly, scale)) return slice;
    }
    return nullptr;
}

bool FTPage::isPointBeforeParagraphs(int32_t y) const
{
    return !paragraphs.empty() && paragraphs.front()->isPointBeforeParagraph(y);
}

// The flag is false when the last slice is also the first, as that one is measured without its
// before space. An empty page answers false here and in isPointBeforeParagraphs.
bool FTPage::isPointAfterParagraphs(int32_t y) const
{
    return !paragraphs.empty() && paragraphs.back()->isPointAfterParagraph(getParagraphCount() - 1 != 0, y);
}

void FTPage::setInsertionPointToEnd(bool atStart) const
{
    if (paragraphs.empty()) return;
    const FTParagraphProxy& slice = atStart ? *paragraphs.front() : *paragraphs.back();
    const FTParagraphPtr paragraph = slice.getParent();
    if (!paragraph) return;
    int32_t offset = 0;
    if (atStart) {
        offset = paragraph->getLineLength(0, slice.getLineStart() - 1);
    } else {
        offset = paragraph->getLineLength(0, slice.getLineEnd());
        // The caret stays on this page, before the last character of a line
        // that the next page continues.
        if (slice.getLineEnd() < paragraph->getLineCount() - 1) --offset;
    }
    requireDoc().setInsertionPoint(paragraph.get(), offset, true);
}

// Gives -1 when the page is empty or its first slice has no paragraph or no such line.
int32_t FTPage::getFirstLineId() const
{
    if (paragraphs.empty() || !paragraphs.front()) return -1;
    const FTParagraphProxy& slice = *paragraphs.front();
    const FTParagraphPtr paragraph = slice.getParent();
    const std::shared_ptr<FTLine> line = paragraph ? paragraph->getLine(slice.getLineStart()) : nullptr;
    return line ? line->getId() : -1;
}

bool FTPage::containsPicture(const FTPicture& picture) const
{
    return std::any_of(paragraphs.begin(), paragraphs.end(),
                       [&picture](const auto& slice) { return slice && slice->containsPicture(picture); });
}

bool FTPage::findPictureCoordinates(const FTPicture& picture, int32_t& x, int32_t& y) const
{
    for (const auto& slice : paragraphs)
        if (slice && slice->containsPicture(picture)) return slice->findPictureCoordinates(picture, x, y);
    x = 0;
    y = 0;
    return false;
}

// ---- Marking ----------------------------------------------------------------------------------

void FTPage::markAllParagraphsDirty() const
{
    for (const auto& slice : paragraphs)
        if (const FTParagraphPtr paragraph = slice ? slice->getParent() : nullptr) paragraph->makeDirty();
}

void FTPage::markVisibleNormalModeParagraphsDirty() const
{
    // The stored range can reach beyond the list, so both ends are clamped; an empty page gives
    // last = -1 and the loop does not run.
    const int32_t last = std::min(endParagraphNormalMode, getParagraphCount() - 1);
    for (int32_t index = std::max(startParagraphNormalMode, 0); index <= last; ++index) {
        const auto& slice = paragraphs.at(static_cast<size_t>(index));
        if (const FTParagraphPtr paragraph = slice ? slice->getParent() : nullptr) paragraph->makeDirty();
    }
}

// Stores the range as given, both ends inclusive; the methods that read it clamp it to the slices
// present.
void FTPage::setNormalModeRange(int32_t start, int32_t end)
{
    startParagraphNormalMode = start;
    endParagraphNormalMode = end;
}
