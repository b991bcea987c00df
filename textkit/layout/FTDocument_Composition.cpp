// Composition and pagination: the dirty paragraphs' lines broken again, their
// lines cut into page slices and the slices gathered on pages (page view), or
// one full slice per paragraph on one endless page (other views). Lengths
// are pixels at scale 1, 72 per inch.

#include "framework/Variant.h"
#include "textkit/base/FormattedText.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/lines/FTLine.h"
#include "textkit/lines/FTPage.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTParagraph.h"

#include <algorithm>
#include <climits>

namespace {

constexpr double kPixelsPerInch = 72.0;

int32_t Whole(double value)
{
    return Variant::DoubleToInt32(value);
}

// Whether pagination counts the paragraph's before space above its first
// line: always, but after a page break.
bool PlacedWithBeforeSpace(const FTParagraph& paragraph)
{
    return !paragraph.getPageBreak();
}

// The distance from the top of the text area to the bottom of the
// paragraph's last slice. Worked out from the slice's lines rather than from
// the slice's kept height, so that a composition resuming below it finds the
// same place a whole composition did.
double SliceBottom(const FTParagraph& paragraph, const FTParagraphProxy& slice)
{
    const bool withBefore = slice.getLineStart() == 0 && PlacedWithBeforeSpace(paragraph);
    return std::max(slice.getComposePosition(), 0.0) +
           paragraph.getSliceHeight(withBefore, slice.getLineStart(), slice.getLineEnd());
}

// The control's zoom is set to 1 while composing and comes back however the
// composition ends.
class ScaleOne
{
public:
    explicit ScaleOne(FormattedText& control) : control(control), saved(control.getScale())
    {
        control.setScale(1.0, false);
    }
    ~ScaleOne() { restore(); }
    ScaleOne(const ScaleOne&) = delete;
    ScaleOne& operator=(const ScaleOne&) = delete;
    void restore()
    {
        if (restored) return;
        restored = true;
        control.setScale(saved, false);
    }

private:
    FormattedText& control;
    double saved;
    bool restored = false;
};

// The height a whole slice of the paragraph draws at the scale (lines of an
// alignment the drawing does not know draw nothing).
int32_t DrawnHeight(const FTParagraph& paragraph, bool withBeforeSpace, double scale)
{
    const int32_t alignment = paragraph.getAlignment();
    if (alignment < 1 || alignment > 3) return 0;
    int32_t total = 0;
    for (int32_t index = 0; index < paragraph.getLineCount(); ++index)
        if (const std::shared_ptr<FTLine> line = paragraph.getLine(index))
            total += Whole(line->getLineHeight(withBeforeSpace, scale));
    return total;
}

} // namespace

void FTDocument::noteMovedLines(int32_t index, int32_t heightBefore, int32_t heightAfter, int32_t pageBefore)
{
    if (redrawDamage.all) return;
    // Page view breaks the moved lines over the pages from the paragraph's on.
    if (requireControl().isPageViewMode()) {
        if (pageBefore < 0)
            redrawDamage.all = true;
        else
            redrawDamage.pagesFrom = std::min(redrawDamage.pagesFrom, pageBefore);
        return;
    }
    auto& moved = redrawDamage.moved;
    if (!moved) {
        moved = RedrawDamage::Moved{index, heightBefore, heightAfter};
        return;
    }
    if (moved->paragraph != index) {
        redrawDamage.all = true;
        return;
    }
    moved->heightAfter = heightAfter;
}

void FTDocument::compose(int32_t hint)
{
    if (isDrawing()) return;
    FormattedText& control = requireControl();
    const int32_t lastPage = getNumberOfPages() - 1;
    composeDisplayScale = control.getDisplayScale();
    {
        ScaleOne atOne(control);
        if (control.isPageViewMode()) {
            composePageViewPages(hint);
            atOne.restore();
        } else {
            const bool stacked = composeNormalViewPages();
            atOne.restore();
            stackNormalPage(stacked);
        }
    }
    if (getNumberOfPages() - 1 != lastPage) {
        // Pages that came or went at the end: the pages from the last that
        // stayed on are drawn again, and the ground around them.
        if (redrawDamage.pagesFrom == INT32_MAX || lastPage < 0)
            redrawDamage.all = true;
        else
            redrawDamage.pagesFrom = std::min({redrawDamage.pagesFrom, lastPage, getNumberOfPages() - 1});
        control.invalidateBackground();
    }
    if (paragraphs.empty()) return;
    if (!insertionPoint->getCurrentParagraph()) insertionPoint->setInsertionPoint(0, 0, true, false);
    insertionPoint->findProxy();
}

void FTDocument::composeParagraphs(int32_t& first, int32_t& last, bool& changed, int32_t hint)
{
    changed = false;
    composeMovedLines = false;
    checkFirstParagraph();
    const std::vector<int32_t> keys = dirtyIndexes.sorted();
    const int32_t lastIndex = getParagraphCount() - 1;
    first = INT32_MAX;
    last = -1;
    for (const int32_t key : keys) {
        if (key > lastIndex) continue;
        FTParagraph& paragraph = *paragraphs.at(static_cast<size_t>(key));
        const int32_t lineCount = paragraph.getLineCount();
        const double height = paragraph.getHeight(true);
        const std::vector<double> heights = lineHeights(paragraph);
        const int32_t at = paragraph.getAbsoluteIndex();
        const int32_t drawnBefore = DrawnHeight(paragraph, at != 0, composeDisplayScale);
        // The earliest page the paragraph may start on: where the one before ends.
        const FTParagraphPtr previous = getParagraph(at - 1);
        const int32_t pageBefore = previous ? previous->getLastProxyPage() : 0;
        paragraph.composeLines(hint);
        if (paragraph.getLineCount() != lineCount || paragraph.getHeight(true) != height) changed = true;
        if (!linesStayed(paragraph, heights)) {
            composeMovedLines = true;
            noteMovedLines(at, drawnBefore, DrawnHeight(paragraph, at != 0, composeDisplayScale), pageBefore);
        } else if (!redrawDamage.all) {
            redrawDamage.paragraphs.push_back(at);
        }
        first = std::min(first, at);
        last = std::max(last, at);
    }
    dirtyIndexes.clear();
    if (first == INT32_MAX) first = 0;
    if (last == -1) last = first;
}

void FTDocument::composePageViewPages(int32_t hint)
{
    if (paragraphs.empty()) {
        dirtyIndexes.clear();
        allPagesDirty = false;
        clearPages();
        return;
    }
    int32_t first = 0;
    int32_t last = 0;
    bool changed = false;
    // Only where the paragraphs stayed the same ones can the later slices
    // be trusted to be where the earlier ones leave them.
    const bool sameParagraphs = !allPagesDirty;
    if (allPagesDirty) {
        allPagesDirty = false;
        if (hasDirtyParagraphs()) composeParagraphs(first, last, changed, hint);
        last = getParagraphCount() - 1;
        changed = true;
    } else if (hasDirtyParagraphs()) {
        composeParagraphs(first, last, changed, hint);
    } else {
        return;
    }
    PlacedSlices placedSlices;
    const int32_t placed = composePageProxies(first, last, changed, sameParagraphs, &placedSlices);
    const int32_t firstPage = std::max(paragraphs.at(static_cast<size_t>(first))->getFirstProxyPage() - 2, 0);
    if (changed && placed < getParagraphCount() - 1) {
        // The placing settled: the pages from the first paragraph it left
        // alone on hold what they held.
        const int32_t settledPage = paragraphs.at(static_cast<size_t>(placed) + 1)->getFirstProxyPage();
        const int32_t lastPage =
            std::max(paragraphs.at(static_cast<size_t>(last))->getLastProxyPage() + 2, settledPage);
        composePagePages(firstPage, lastPage, false);
        return;
    }
    const int32_t lastPage = paragraphs.at(static_cast<size_t>(last))->getLastProxyPage() + 2;
    // Every page from the first is built again: from the slices just placed,
    // while they are at hand, rather than by a second walk down the document.
    composePagePages(firstPage, lastPage, changed, changed ? &placedSlices : nullptr, first);
}

namespace {

// Whether the paragraph, composed before and not since, already lies as one
// slice where the placing would put it now. Placing depends on nothing but
// where a paragraph starts and the paragraph itself, so from here on every
// later paragraph lies where it lay.
bool AlreadyPlaced(FTParagraph& paragraph, int32_t page, double y, double textHeight)
{
    const auto& slices = paragraph.getProxyItems();
    if (paragraph.getPageBreak() || slices.size() != 1) return false;
    const FTParagraphProxy& slice = *slices.front();
    if (slice.getPage() != page || slice.getComposePosition() != y || slice.getLineStart() != 0 ||
        slice.getLineEnd() != paragraph.getLineCount() - 1)
        return false;
    return y + paragraph.getHeight(PlacedWithBeforeSpace(paragraph)) <= textHeight;
}

} // namespace

int32_t FTDocument::composePageProxies(int32_t firstParagraph, int32_t lastParagraph, bool toEnd,
                                       bool untilSettled, PlacedSlices* placed)
{
    const auto keep = [placed](const FTParagraph& paragraph) {
        if (placed)
            for (const std::shared_ptr<FTParagraphProxy>& slice : paragraph.getProxyItems())
                placed->push_back(slice);
    };
    const int32_t lastComposed = lastParagraph;
    const double textHeight = FTUtilities::getScaledLength(getMarginHeight(), 1.0, kPixelsPerInch);
    const int32_t wholePage = Whole(textHeight);
    if (toEnd) lastParagraph = getParagraphCount() - 1;
    firstParagraph = std::max(firstParagraph, 0);

    int32_t page = 0;
    double y = 0.0;
    if (const FTParagraphPtr previous = getParagraph(firstParagraph - 1)) {
        if (const auto slice = previous->getProxyItem(previous->getProxyItemCount() - 1)) {
            page = slice->getPage();
            y = SliceBottom(*previous, *slice);
        }
    }

    std::vector<FTParagraph::SlicePlace> pieces;
    pieces.reserve(8);
    int32_t i = firstParagraph;
    for (; i <= lastParagraph && i < getParagraphCount(); ++i) {
        prefetchAhead(i);
        FTParagraph& paragraph = *paragraphs.at(static_cast<size_t>(i));
        if (untilSettled && i > lastComposed && AlreadyPlaced(paragraph, page, y, textHeight)) return i - 1;
        if (paragraph.getPageBreak()) {
            ++page;
            y = 0.0;
        }
        const double height = paragraph.getHeight(PlacedWithBeforeSpace(paragraph));
        if (y + height <= textHeight) {
            // A paragraph that moved keeps its slices: lines that moved down
            // a long document cost no new slices.
            pieces.assign(1, {page, 0, paragraph.getLineCount() - 1, y});
            paragraph.placeSlices(pieces);
            y = SliceBottom(paragraph, *paragraph.getProxyItems().front());
            keep(paragraph);
            continue;
        }
        int32_t start = 0;
        int32_t end = 0;
        if (paragraph.getProxyLinesFrom(0, Whole(textHeight - y), end)) {
            pieces.clear();
            pieces.push_back({page, 0, end, y});
            // A page that starts empty always takes a line, however tall, so
            // every line ends up on some page.
            for (start = end + 1; paragraph.getProxyLinesFrom(start, wholePage, end); start = end + 1)
                pieces.push_back({++page, start, end, 0.0});
            paragraph.placeSlices(pieces);
            y = SliceBottom(paragraph, *paragraph.getProxyItems().back());
            keep(paragraph);
            continue;
        }
        // Nothing fits in what is left of the page: the paragraph starts
        // again at the top of the next one.
        ++page;
        y = 0.0;
        if (paragraph.getProxyLines(wholePage, start, end, true)) {
            --i;
            continue;
        }
        // A paragraph without lines still gets its place.
        paragraph.addFullProxy(page, 0.0);
        y = SliceBottom(paragraph, *paragraph.getProxyItem(0));
        keep(paragraph);
    }
    return std::min(i, getParagraphCount()) - 1;
}

void FTDocument::composePagePages(int32_t firstPage, int32_t lastPage, bool all, PlacedSlices* placed,
                                  int32_t placedFrom)
{
    const int32_t lastIndex = getParagraphCount() - 1;
    const int32_t start = findStartParagraph(firstPage);
    int32_t current = firstPage;
    if (!getPage(current)) {
        const FTPagePtr created = std::make_shared<FTPage>(parentControl());
        pages.push_back(created);
        current = getNumberOfPages() - 1;
        created->setAbsolutePage(current);
    } else {
        getPage(current)->clear();
    }
    // False when the slice lies past the window: the rest of its paragraph is left alone.
    const auto take = [&](std::shared_ptr<FTParagraphProxy> slice) {
        int32_t number = slice->getAbsolutePage();
        if (number == current) {
            pages.at(static_cast<size_t>(current))->addParagraph(std::move(slice));
            return true;
        }
        if (number < current) return true;
        if (number >= getNumberOfPages()) {
            const FTPagePtr created = std::make_shared<FTPage>(parentControl());
            pages.push_back(created);
            number = getNumberOfPages() - 1;
            created->setAbsolutePage(number);
        } else if (number > lastPage && !all) {
            return false;
        } else {
            getPage(number)->clear();
        }
        getPage(number)->addParagraph(std::move(slice));
        current = number;
        return true;
    };
    const int32_t walkedTo = placed ? std::min(placedFrom, lastIndex + 1) : lastIndex + 1;
    for (int32_t index = start; index < walkedTo; ++index) {
        prefetchAhead(index);
        const FTParagraph& paragraph = *paragraphs.at(static_cast<size_t>(index));
        // Past the window nothing is rebuilt, and the pages of later
        // paragraphs only grow.
        const int32_t firstOn = paragraph.getFirstProxyPage();
        if (!all && firstOn > lastPage && firstOn > current && firstOn < getNumberOfPages()) break;
        for (const std::shared_ptr<FTParagraphProxy>& slice : paragraph.getProxyItems())
            if (!take(slice)) break;
    }
    if (placed) {
        for (std::shared_ptr<FTParagraphProxy>& slice : *placed)
            take(std::move(slice));
        placed->clear();
    }
    const FTParagraphPtr lastParagraph = getParagraph(lastIndex);
    if (!lastParagraph || lastParagraph->getProxyItemCount() == 0) return;
    const int32_t lastUsed = lastParagraph->getLastProxyPage();
    while (getNumberOfPages() - 1 > lastUsed) {
        pages.back()->clear();
        pages.pop_back();
    }
}

void FTDocument::prefetchAhead(int32_t index) const
{
    // A walk down a long document waits on memory at every paragraph: its
    // object, its lines' block and its slice lie apart and each is found
    // through the one before. Asked for a few paragraphs ahead, in stages,
    // they come while the paragraphs before are placed.
    constexpr size_t kStage = 6;
    const auto at = static_cast<size_t>(index);
    if (at + 3 * kStage < paragraphs.size()) __builtin_prefetch(paragraphs[at + 3 * kStage].get());
    if (at + 2 * kStage < paragraphs.size()) paragraphs[at + 2 * kStage]->prefetchLayout(false);
    if (at + kStage < paragraphs.size()) paragraphs[at + kStage]->prefetchLayout(true);
}

std::vector<double> FTDocument::lineHeights(FTParagraph& paragraph) const
{
    std::vector<double> heights;
    heights.reserve(static_cast<size_t>(paragraph.getLineCount()) * 2);
    for (int32_t index = 0; index < paragraph.getLineCount(); ++index) {
        const std::shared_ptr<FTLine> line = paragraph.getLine(index);
        heights.push_back(line ? line->getLineHeight(true, 1.0) : -1.0);
        if (composeDisplayScale != 1.0)
            heights.push_back(line ? line->getLineHeight(true, composeDisplayScale) : -1.0);
    }
    return heights;
}

bool FTDocument::linesStayed(FTParagraph& paragraph, const std::vector<double>& heightsBefore) const
{
    return lineHeights(paragraph) == heightsBefore;
}

namespace {

// Above this many paragraphs composed at once the page is built afresh.
constexpr int32_t kMostSlicesReplaced = 64;

} // namespace

bool FTDocument::composeNormalViewPages()
{
    if (!hasDirtyParagraphs()) return false;
    // Over an unchanged list each paragraph's slice stands at its index on
    // the one page, so a few new slices can take the places of the old.
    const FTPagePtr page = getPage(0);
    const bool inPlace = !paragraphListChanged && getNumberOfPages() == 1 && page &&
                         page->getParagraphCount() == getParagraphCount();
    std::vector<double> tops;
    const std::vector<int32_t> dirty = dirtyIndexes.sorted();
    const int32_t lowest = dirty.empty() ? 0 : dirty.front();
    const int32_t highest = dirty.empty() ? 0 : dirty.back();
    if (inPlace && highest - lowest < kMostSlicesReplaced)
        for (int32_t index = lowest; index <= highest && index < page->getParagraphCount(); ++index)
            tops.push_back(page->getParagraph(index)->getYPosition());
    int32_t first = 0;
    int32_t last = 0;
    bool changed = false;
    composeParagraphs(first, last, changed, 0);
    composeNormalProxies(first, last);
    const int32_t count = last - first + 1;
    if (inPlace && !paragraphListChanged && first == lowest && count == static_cast<int32_t>(tops.size()) &&
        page->getParagraphCount() == getParagraphCount() - count) {
        std::vector<std::shared_ptr<FTParagraphProxy>> slices;
        for (int32_t index = first; index <= last; ++index)
            slices.push_back(paragraphs.at(static_cast<size_t>(index))->getProxyItem(0));
        if (std::all_of(slices.begin(), slices.end(), [](const auto& slice) { return slice != nullptr; })) {
            page->insertParagraphs(first, slices);
            // Lines as tall as before leave every slice where it was; other
            // lines move only the slices after them.
            if (changed || composeMovedLines) return !restackNormalPage(first, last, tops.front());
            for (size_t i = 0; i < slices.size(); ++i)
                slices[i]->setYPosition(tops[i]);
            return false;
        }
    }
    composeNormalPages();
    paragraphListChanged = false;
    return true;
}

bool FTDocument::restackNormalPage(int32_t first, int32_t last, double firstTop)
{
    const FTPagePtr page = getPage(0);
    if (!page || page.get() != stackedPage || requireControl().getDisplayScale() != stackedScale ||
        getTopMargin() != stackedTop)
        return false;
    stackedLength = page->restackPositions(first, last, firstTop) / resolution;
    return true;
}

void FTDocument::stackNormalPage(bool changed)
{
    const FTPagePtr page = getPage(0);
    if (!page) return;
    const double scale = requireControl().getDisplayScale();
    const double top = getTopMargin();
    if (changed || page.get() != stackedPage || scale != stackedScale || top != stackedTop) {
        stackedPage = page.get();
        stackedScale = scale;
        stackedTop = top;
        stackedLength = page->computePositions() / resolution;
    }
    setNormalViewLength(stackedLength);
}

void FTDocument::composeNormalProxies(int32_t firstParagraph, int32_t lastParagraph)
{
    for (int32_t index = std::max(firstParagraph, 0); index <= lastParagraph && index < getParagraphCount();
         ++index)
        paragraphs.at(static_cast<size_t>(index))->addFullProxy(0, -1.0);
}

void FTDocument::composeNormalPages()
{
    redrawDamage.all = true;
    pages.clear();
    const FTPagePtr page = std::make_shared<FTPage>(parentControl());
    pages.push_back(page);
    page->setAbsolutePage(0);
    page->reserveParagraphs(paragraphs.size());
    for (const FTParagraphPtr& paragraph : paragraphs)
        if (const auto slice = paragraph->getProxyItem(0)) page->addParagraph(slice);
}

void FTDocument::composePartial()
{
    if (paragraphs.empty()) return;
    int32_t first = 0;
    int32_t last = 0;
    bool changed = false;
    composeParagraphs(first, last, changed, 0);
    composePageProxies(0, getParagraphCount() - 1, changed, false);
    composePagePages(0, paragraphs.back()->getLastProxyPage(), changed);
}

int32_t FTDocument::findStartParagraph(int32_t page) const
{
    int32_t low = 0;
    int32_t high = getParagraphCount() - 1;
    int32_t middle = (high - low) / 2;
    while (low <= high) {
        const FTParagraph& paragraph = *paragraphs.at(static_cast<size_t>(middle));
        if (paragraph.hasPageProxy(page)) break;
        if (page < paragraph.getFirstProxyPage())
            high = middle - 1;
        else
            low = middle + 1;
        middle = (high - low) / 2 + low;
    }
    while (middle >= 0 && middle < getParagraphCount() &&
           paragraphs.at(static_cast<size_t>(middle))->hasPageProxy(page))
        --middle;
    return std::clamp(middle, 0, std::max(getParagraphCount() - 1, 0));
}

int32_t FTDocument::findVisiblePage(int32_t y) const
{
    const FormattedText& control = requireControl();
    if (!control.isPageViewMode()) return 0;
    const int32_t pitch = Whole(getPageHeightLength() * control.getScale() + getPageSpace());
    return pitch == 0 ? 0 : y / pitch;
}

FTPagePtr FTDocument::addNewPage(int32_t pageNumber, bool force)
{
    const FTPagePtr existing = getPage(pageNumber);
    if (!force && pageNumber >= 1 && existing) {
        // Not reused when the page after it already begins with the line
        // that follows this page's last slice.
        const int32_t count = existing->getParagraphCount();
        if (const auto slice = existing->getParagraph(count - 1)) {
            if (const FTParagraphPtr paragraph = slice->getParent()) {
                std::shared_ptr<FTLine> next = paragraph->getLine(slice->getLineEnd() + 1);
                if (!next)
                    if (const FTParagraphPtr following = getParagraph(paragraph->getAbsoluteIndex() + 1))
                        next = following->getLine(0);
                const FTPagePtr after = getPage(pageNumber + 1);
                if (next && after && after->getFirstLineId() == next->getId()) return nullptr;
            }
        }
        existing->clear();
        return existing;
    }
    if (existing) {
        existing->clear();
        return existing;
    }
    FormattedText& control = requireControl();
    FTPagePtr page = control.callNewPage();
    if (!page) page = std::make_shared<FTPage>(&control);
    pages.push_back(page);
    page->setAbsolutePage(getNumberOfPages() - 1);
    return page;
}

void FTDocument::clearPages()
{
    redrawDamage.all = true;
    for (const FTPagePtr& page : pages)
        page->clear();
    pages.clear();
}

void FTDocument::clearParagraphProxies()
{
    for (const FTParagraphPtr& paragraph : paragraphs)
        paragraph->clearProxies(-1);
}

void FTDocument::scale()
{
    markAllParagraphsDirty();
    notifyChangeScale();
}

void FTDocument::notifyChangeScale()
{
    for (const FTParagraphPtr& paragraph : paragraphs)
        paragraph->notifyChangeScale();
}
