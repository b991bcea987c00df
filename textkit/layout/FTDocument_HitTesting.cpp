// Where in the text a point of the control, a page or a paragraph lies, and
// the conversions between paragraph ids, indexes, heights and character counts.

#include "framework/Variant.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/lines/FTLine.h"
#include "textkit/lines/FTPage.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"

#include <algorithm>
#include <cstdlib>

// Turns a point of the control into a text position without moving the document's caret. The point
// goes to a page, then to the paragraph slice on it, then to an offset in that slice. The answer
// is null when the point is right of the page, or when no page or slice is found.
FTInsertionOffsetPtr FTDocument::findXYOffset(int32_t x, int32_t y)
{
    const FormattedText& control = requireControl();
    const double scale = control.getDisplayScale();
    int32_t pageIndex = 0;
    int32_t px = 0;
    int32_t py = 0;
    // Fills the page index and the point on that page. The point is in display units, which is why
    // the page width is multiplied by the scale before the comparison.
    control.convertControlToPageCoordinates(x, y, pageIndex, px, py);
    // On the right edge still counts as on the page.
    if (getPageWidthLength() * scale < px) return nullptr;
    const FTPagePtr page = getPage(pageIndex);
    if (!page) return nullptr;
    const std::shared_ptr<FTParagraphProxy> slice = page->findParagraph(px, py, scale, true);
    if (!slice) return nullptr;
    int32_t firstLine = 0;
    int32_t lastLine = 0;
    // A slice holds a range of the paragraph's lines, so the search is given that range rather
    // than the whole paragraph.
    slice->getStartAndEndLines(firstLine, lastLine);
    bool bias = false;
    const int32_t offset = slice->findOffset(px, py, firstLine, lastLine, bias);
    // The slice's offset becomes a paragraph position as the caret would
    // take it, limits included.
    FTInsertionPoint scratch(parentControl(), shared_from_this(), false);
    scratch.setInsertionPoint(slice.get(), offset, true, bias);
    // The scratch insertion point has turned the slice's offset into a paragraph and an offset;
    // the result adds the bias that findOffset reported.
    const FTInsertionOffsetPtr placed = scratch.getOffset();
    return std::make_shared<FTInsertionOffset>(shared_from_this(), placed->paragraph, placed->offset, bias);
}

// Follows the same path as findXYOffset, but moves the document's own caret and has places to go
// above and below the text. When it returns false, the caret has not been set here.
bool FTDocument::findInsertionPoint(int32_t x, int32_t y, bool& bias)
{
    const FormattedText& control = requireControl();
    const double scale = control.getDisplayScale();
    int32_t pageIndex = 0;
    int32_t px = 0;
    int32_t py = 0;
    control.convertControlToPageCoordinates(x, y, pageIndex, px, py);
    const FTPagePtr page = getPage(pageIndex);
    if (!page) return false;
    if (const std::shared_ptr<FTParagraphProxy> slice = page->findParagraph(px, py, scale, true)) {
        int32_t firstLine = 0;
        int32_t lastLine = 0;
        slice->getStartAndEndLines(firstLine, lastLine);
        // The one place where bias is handed on to be filled. On the paths above and below the
        // text it keeps the value the caller passed in.
        const int32_t offset = slice->findOffset(px, py, firstLine, lastLine, bias);
        insertionPoint->setInsertionPoint(slice.get(), offset, true, bias);
        return true;
    }
    // Above the page's text its first place, below it its last.
    if (page->isPointBeforeParagraphs(py)) {
        // The argument true asks for the first place on the page, in spite of the method's name;
        // false asks for the last.
        page->setInsertionPointToEnd(true);
        return true;
    }
    if (page->isPointAfterParagraphs(py)) {
        page->setInsertionPointToEnd(false);
        return true;
    }
    return false;
}

// Narrows a range to what is drawn between its two ends. Both ends must lie in the same paragraph
// and on the same line. On false, start and end are left as they were.
bool FTDocument::findDrawnRange(const FTInsertionOffset& from, const FTInsertionOffset& to,
                                FTInsertionOffsetPtr& start, FTInsertionOffsetPtr& end) const
{
    const FTParagraphPtr paragraph = from.paragraph == to.paragraph ? getParagraph(from.paragraph) : nullptr;
    if (!paragraph) return false;
    int32_t line = 0;
    int32_t fromInLine = 0;
    // Each end is looked up with its own bias, so the line found is the one that end belongs to.
    // If the two lines differ, the method gives up below.
    paragraph->findLine(0, FTParagraphOffset(from.offset), from.bias, line, fromInLine);
    int32_t toLine = 0;
    int32_t toInLine = 0;
    paragraph->findLine(0, FTParagraphOffset(to.offset), to.bias, toLine, toInLine);
    const std::shared_ptr<FTLine> found = toLine == line ? paragraph->getLine(line) : nullptr;
    if (!found) return false;
    const double scale = requireControl().getDisplayScale();
    // Both ends become caret places on the line first, and the search runs between those places.
    // The pair it answers holds offsets counted from the line's start.
    const std::optional<std::pair<int32_t, int32_t>> drawn =
        found->findDrawnBetween(found->getCaretPlace(fromInLine, from.bias, scale),
                                found->getCaretPlace(toInLine, to.bias, scale), scale);
    if (!drawn) return false;
    // An empty pair becomes an empty range at the second end. Two separate clones are made, so
    // that changing one end later does not move the other.
    if (drawn->first == drawn->second) {
        start = to.clone();
        end = to.clone();
        return true;
    }
    // Offsets in the line become offsets in the paragraph: a line start of 40 and a pair of 3 and
    // 7 give 43 and 47.
    const int32_t lineStart = found->getLineStart();
    start = std::make_shared<FTInsertionOffset>(from.getDocument(), from.paragraph, lineStart + drawn->first,
                                                false);
    end = std::make_shared<FTInsertionOffset>(from.getDocument(), from.paragraph, lineStart + drawn->second,
                                              false);
    return true;
}

// Answers the paragraph offset at x on a line. Lines outside the paragraph are allowed and serve
// the line selection: a negative line gives 0, and one past the last gives the length + 1, behind
// the end mark.
int32_t FTDocument::findLineOffset(const FTParagraph& paragraph, int32_t x, int32_t line, double scale,
                                   bool* leading) const
{
    // Cleared first, so that the early returns for lines out of range report false as well.
    if (leading) *leading = false;
    if (line < 0) return 0;
    if (line >= paragraph.getLineCount()) return paragraph.getLength() + 1;
    const std::shared_ptr<FTLine> found = paragraph.getLine(line);
    // The remembered x counts from the text area: the line's indent and
    // alignment are not part of it.
    const int32_t inLine = x - Variant::DoubleToInt32(paragraph.getLineShift(line, scale));
    // Right of the paragraph's last line the line answers its length + 1:
    // behind the end mark.
    const FTLine::Hit hit = found->findHit(inLine, scale);
    if (leading) *leading = hit.leading;
    // A negative hit counts as the line's start: with a line start of 40, a hit of 5 gives 45 and
    // a hit of -1 gives 40.
    return found->getLineStart() + std::max(hit.offset, 0);
}

// Finds the page showing the line that holds the offset. A hint of -1 means that the caller has no
// guess.
int32_t FTDocument::findParagraphPage(const FTParagraph& paragraph, int32_t offset, bool bias,
                                      int32_t hint) const
{
    int32_t line = 0;
    int32_t offsetInLine = 0;
    paragraph.findLine(0, FTParagraphOffset(offset), bias, line, offsetInLine);
    const auto shows = [&](int32_t pageIndex) {
        const FTPagePtr page = getPage(pageIndex);
        for (int32_t index = 0; page && index < page->getParagraphCount(); ++index) {
            const std::shared_ptr<FTParagraphProxy> slice = page->getParagraph(index);
            if (!slice || slice->getParentId() != paragraph.getId()) continue;
            if (slice->getLineStart() <= line && line <= slice->getLineEnd()) return true;
        }
        return false;
    };
    const int32_t lastPage = getNumberOfPages() - 1;
    if (hint != -1) {
        // Tries the hinted page and its neighbours, held inside the document, before searching
        // everything. A hint of 0 looks at pages 0 and 1.
        for (int32_t pageIndex = std::max(hint - 1, 0); pageIndex <= std::min(hint + 1, lastPage);
             ++pageIndex)
            if (shows(pageIndex)) return pageIndex;
    }
    // Also reached when the hint was out of date, so a wrong hint costs time but does not change
    // whether the page is found.
    for (int32_t pageIndex = 0; pageIndex <= lastPage; ++pageIndex)
        if (shows(pageIndex)) return pageIndex;
    // Page 0 stands in when no page shows the line; callers cannot tell this from a real hit on
    // page 0.
    return 0;
}

// Counts the pages at both edges of the view as visible. Like the drawing, it takes the scroll
// distance as the absolute value of top.
bool FTDocument::isPageVisible(int32_t page, int32_t top, int32_t height) const
{
    const int32_t scrolled = std::abs(top);
    return findVisiblePage(scrolled) <= page && page <= findVisiblePage(scrolled + height);
}

int32_t FTDocument::findParagraphIndex(int32_t paragraphId) const
{
    for (int32_t index = 0; index < getParagraphCount(); ++index)
        if (paragraphs.at(static_cast<size_t>(index))->getId() == paragraphId) return index;
    return -1;
}

// Adds up the lengths of the paragraphs before the one with this id and counts nothing between
// them: after lengths 5 and 7 the third paragraph starts at 12. An unknown id gives -1.
int32_t FTDocument::findParagraphOffset(int32_t paragraphId) const
{
    int32_t characters = 0;
    for (const FTParagraphPtr& paragraph : paragraphs) {
        if (paragraph->getId() == paragraphId) return characters;
        characters += paragraph->getLength();
    }
    return -1;
}

// Adds up the heights of the paragraphs before this one. The first is measured with a different
// argument from the rest, so it is handled ahead of the loop. Both an empty document and an
// unknown id give -1.
int32_t FTDocument::findParagraphHeightOffset(int32_t paragraphId) const
{
    if (paragraphs.empty()) return -1;
    if (paragraphs.front()->getId() == paragraphId) return 0;
    int32_t height = Variant::DoubleToInt32(paragraphs.front()->getHeight(false));
    for (size_t index = 1; index < paragraphs.size(); ++index) {
        FTParagraph& paragraph = *paragraphs.at(index);
        if (paragraph.getId() == paragraphId) return height;
        // The total is made an integer after each paragraph, so it can differ from converting one
        // exact sum at the end.
        height = Variant::DoubleToInt32(height + paragraph.getHeight(true));
    }
    return -1;
}

// Counts the characters before a position and forces values out of range into range. With lengths
// 5 and 7, index 1 and offset 3 give 8, offset 20 gives 12, and index 9 also gives 12.
int32_t FTDocument::insertionPointToOffset(int32_t paragraphIndex, int32_t offset) const
{
    if (paragraphIndex < 0) return 0;
    // An index past the paragraphs counts them all and nothing more.
    const int32_t before = std::min(paragraphIndex, getParagraphCount());
    int32_t characters = 0;
    for (int32_t index = 0; index < before; ++index)
        characters += paragraphs.at(static_cast<size_t>(index))->getLength();
    if (const FTParagraphPtr paragraph = getParagraph(paragraphIndex))
        characters += std::clamp(offset, 0, paragraph->getLength());
    return characters;
}

// Tells whether the offset is the paragraph's beginning or the start of a later line.
bool FTDocument::isOffsetBetweenLines(const FTInsertionOffset& position) const
{
    if (position.offset == 0) return true;
    const FTParagraph& paragraph = FTRequire(getParagraph(position.paragraph),
                                             QStringLiteral("FTDocument.isOffsetBetweenLines: paragraph"));
    int32_t before = 0;
    for (int32_t index = 0; index < paragraph.getLineCount(); ++index) {
        // Here before is the start of the current line, and the first start to reach the offset
        // decides. With lines of 10 and 8 characters, offset 10 meets the second start and is a
        // boundary, 5 is passed by it and is not, and 18 runs out of lines.
        if (before >= position.offset) return before == position.offset;
        before += paragraph.getLine(index)->getLength();
    }
    // The end of the last line is no boundary.
    return false;
}

// Answers a copy, so the caller may change it without touching the paragraph. An unknown paragraph
// or an offset outside it gives null.
FTObjectPtr FTDocument::getObjectAtOffset(const FTInsertionOffset& position) const
{
    const FTParagraphPtr paragraph = getParagraph(position.paragraph);
    if (!paragraph || position.offset < 0 || position.offset > paragraph->getLength()) return nullptr;
    // Has to come before findItem and getStartPosition, which work with the items' positions.
    paragraph->updatePositions(false);
    // The item holding the character after the position (the later item at a
    // boundary); at the paragraph's end its last item.
    // (findItem reads a gap as the character before it.)
    const int32_t index = position.offset < paragraph->getLength()
                              ? paragraph->findItem(FTParagraphOffset(position.offset + 1), false)
                              : paragraph->getItemCount() - 1;
    const FTObjectPtr item = paragraph->getItem(index);
    if (!item) return nullptr;
    auto copy = std::dynamic_pointer_cast<FTObject>(item->clone());
    if (auto* run = dynamic_cast<FTStyleRun*>(copy.get())) {
        // Only the character after the position is left, with the run's style.
        const int32_t keep = position.offset - item->getStartPosition() + 2;
        // The kept character is counted from 1 within the run: for a run starting at position 11
        // and offset 14, it is the fifth. The right side goes first, because deleting on the left
        // would renumber the characters and make the count wrong.
        run->deleteRight(keep);
        run->deleteLeft(keep);
    }
    return copy;
}
