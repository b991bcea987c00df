// Making a range, the whole document or nothing the selection: the two ends,
// the paragraphs' marks and the caret's blink state kept in step.

#include "textkit/control/FormattedText.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"

#include <utility>

void FTDocument::selectSegment(FTInsertionOffsetPtr start, FTInsertionOffsetPtr end)
{
    if (requireControl().InhibitSelections) return;
    if (!start || !end || !start->isSet() || !end->isSet()) return;
    if (start->compare(end.get()) > 0) std::swap(start, end);
    // The ends take in whole characters.
    if (const FTParagraphPtr paragraph = getParagraph(start->paragraph))
        start->offset = paragraph->wholeCharacterOffset(FTParagraphOffset(start->offset), -1).value;
    if (const FTParagraphPtr paragraph = getParagraph(end->paragraph))
        end->offset = paragraph->wholeCharacterOffset(FTParagraphOffset(end->offset), 1).value;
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

void FTDocument::selectAll()
{
    if (requireControl().InhibitSelections) return;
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
