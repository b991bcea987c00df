// Making a range, the whole document or nothing the selection: the two ends,
// the paragraphs' marks and the caret's blink state kept in step.

#include "textkit/base/FormattedText.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"

#include <algorithm>
#include <utility>

void FTDocument::selectSegment(FTInsertionOffsetPtr start, FTInsertionOffsetPtr end)
{
    if (requireControl().InhibitSelections) return;
    if (!start || !end || !start->isSet() || !end->isSet()) return;
    if (start->compare(end.get()) > 0) std::swap(start, end);
    // The ends take in whole characters. A start one past its paragraph's
    // text (a click right of its last line) is its end, where a deletion of
    // the range begins.
    if (const FTParagraphPtr paragraph = getParagraph(start->paragraph)) {
        start->offset = std::min(start->offset, paragraph->getLength());
        if (!exactPositions)
            start->offset = paragraph->wholeCharacterOffset(FTParagraphOffset(start->offset), -1).value;
    }
    if (const FTParagraphPtr paragraph = getParagraph(end->paragraph); paragraph && !exactPositions)
        end->offset = paragraph->wholeCharacterOffset(FTParagraphOffset(end->offset), 1).value;
    // A range of nothing is the caret there: a selection without text would
    // be typed over, copied and recorded as if it held some.
    if (isEmptyRange(*start, *end)) {
        deselectAll();
        setInsertionPoint(start.get(), true);
        return;
    }
    FTInsertionOffset::setRelativeEndBias(start.get(), end.get());
    // A standing selection is removed first, so the host hears of both
    // changes and finds no selection in the first.
    if (isSelected(false)) deselectAll();
    setSelectionRange(start.get(), end.get());
    insertionPoint->setCaretState(false);

    const FTParagraphOffset from(start->offset);
    const FTParagraphOffset to(end->offset);
    if (start->paragraph == end->paragraph) {
        if (const FTParagraphPtr paragraph = getParagraph(start->paragraph))
            paragraph->selectSegment(FTTextPositions::characterAfter(from),
                                     FTTextPositions::characterBefore(to));
        return;
    }
    // The start paragraph's rest with its end mark, whole paragraphs between,
    // the end paragraph up to the end.
    if (const FTParagraphPtr first = getParagraph(start->paragraph))
        first->selectSegment(FTTextPositions::characterAfter(from), FTItemPosition(first->getLength() + 1));
    for (int32_t index = start->paragraph + 1; index < end->paragraph; ++index)
        if (const FTParagraphPtr between = getParagraph(index)) between->selectAll();
    if (const FTParagraphPtr last = getParagraph(end->paragraph))
        last->selectSegment(FTItemPosition(0), FTTextPositions::characterBefore(to));
}

void FTDocument::selectSegment(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                               int32_t endOffset)
{
    selectSegment(newInsertionOffset(startParagraph, startOffset),
                  newInsertionOffset(endParagraph, endOffset));
}

FTDocument::ExactPositions::ExactPositions(FTDocument& document)
    : m_document(document), m_previous(document.exactPositions)
{
    document.exactPositions = true;
}

FTDocument::ExactPositions::~ExactPositions()
{
    m_document.exactPositions = m_previous;
}

void FTDocument::settleOnWholeCharacters()
{
    const auto whole = [this](const FTInsertionOffset& position, int32_t direction) {
        const FTParagraphPtr paragraph = getParagraph(position.paragraph);
        return paragraph
                   ? paragraph->wholeCharacterOffset(FTParagraphOffset(position.offset), direction).value
                   : position.offset;
    };
    if (isSelected(false)) {
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        getSelectionRange(start, end);
        if (whole(*start, -1) != start->offset || whole(*end, 1) != end->offset) {
            const bool caretAtStart = *getInsertionOffset() == *start;
            selectSegment(start, end);
            if (isSelected(false)) setInsertionPoint(caretAtStart ? start.get() : end.get(), false);
        }
    }
    const FTInsertionOffsetPtr caret = getInsertionOffset();
    const int32_t offset = whole(*caret, -1);
    if (offset == caret->offset) return;
    caret->offset = offset;
    setInsertionPoint(caret.get(), true);
}

bool FTDocument::isEmptyRange(const FTInsertionOffset& start, const FTInsertionOffset& end) const
{
    if (start.paragraph != end.paragraph) return start.compare(&end) == 0;
    const FTParagraphPtr paragraph = getParagraph(start.paragraph);
    const int32_t length = paragraph ? paragraph->getLength() : 0;
    // One past the text is the text's end: the paragraph's break is not in a
    // range that ends in its paragraph.
    return std::min(start.offset, length) == std::min(end.offset, length);
}

void FTDocument::selectAll()
{
    if (requireControl().InhibitSelections) return;
    // An empty document has nothing to select.
    if (getParagraphCount() == 1 && getParagraph(0)->getLength() == 0) return deselectAll();
    setResizePicture();
    for (const FTParagraphPtr& paragraph : paragraphs)
        paragraph->selectAll();
    const int32_t last = getParagraphCount() - 1;
    setSelectionRange(0, 0, last, last >= 0 ? getParagraph(last)->getLength() : 0);
    insertionPoint->setCaretState(false);
}

void FTDocument::deselectAll()
{
    if (!isSelected(false)) return;
    const FTInsertionOffsetPtr caret = getInsertionOffset();
    for (const FTParagraphPtr& paragraph : paragraphs)
        paragraph->deselectAll();
    setSelectionRange();
    setInsertionPoint(caret.get(), false);
}
