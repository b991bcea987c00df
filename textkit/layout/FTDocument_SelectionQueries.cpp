// What the selection holds: its range, length, paragraphs and lines, whether
// a position lies in it, and its ends rebuilt from the paragraphs' marks.

#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTLine.h"
#include "textkit/paragraph/FTParagraph.h"

// Counts the distance between the ends, plus 1 when the end lies in an empty paragraph, whose end
// mark has no text to be counted by.
int32_t FTDocument::getSelectionLength() const
{
    if (!isSelected(false)) return 0;
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    getSelectionRange(start, end);
    // Equal ends select something only as the end mark of an empty paragraph.
    if (start->compare(end.get()) == 0) return start->bias && !end->bias ? 1 : 0;
    int32_t length = *end - *start;
    if (end->isEndOfParagraph() &&
        FTRequire(end->getParagraph(), QStringLiteral("The selection's end")).getLength() == 0)
        ++length;
    return length;
}

// Without a selection both results are the caret's paragraph.
void FTDocument::getSelectedParagraphIndexes(int32_t& first, int32_t& last) const
{
    if (isSelected(false)) {
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        getSelectionRange(start, end);
        first = start->paragraph;
        last = end->paragraph;
        return;
    }
    first = last = getInsertionOffset()->paragraph;
}

// Lines are numbered from 0 within their own paragraph. They are found by the lines' selection
// marks rather than from offsets, except for a caret alone and for an end at a paragraph's
// beginning.
void FTDocument::findSelectionLines(int32_t& startParagraph, int32_t& startLine, int32_t& endParagraph,
                                    int32_t& endLine) const
{
    if (!isSelected(false)) {
        const FTInsertionOffsetPtr caret = getInsertionOffset();
        const FTParagraph& paragraph = FTRequire(
            caret->getParagraph(), QStringLiteral("FTDocument.findSelectionLines: the caret's paragraph"));
        int32_t line = 0;
        int32_t offsetInLine = 0;
        // An offset at a line wrap can belong to either of two lines, so the caret's bias goes
        // along to settle which.
        paragraph.findLine(0, FTParagraphOffset(caret->offset), caret->bias, line, offsetInLine);
        startParagraph = endParagraph = paragraph.getAbsoluteIndex();
        startLine = endLine = line;
        return;
    }
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    getSelectionRange(start, end);
    startParagraph = start->paragraph;
    endParagraph = end->paragraph;

    const FTParagraph& first = FTRequire(
        start->getParagraph(), QStringLiteral("FTDocument.findSelectionLines: the start's paragraph"));
    for (int32_t index = 0; index < first.getLineCount(); ++index) {
        if (first.getLine(index)->isLineSelected()) {
            startLine = index;
            break;
        }
    }
    // An end at a paragraph's beginning ends the selection with the paragraph before.
    if (end->isBeginningOfParagraph()) {
        // The first paragraph has none before it, so its first line is the answer.
        if (endParagraph == 0) {
            endLine = 0;
            return;
        }
        --endParagraph;
        endLine = FTRequire(getParagraph(endParagraph), QStringLiteral("The paragraph before the end"))
                      .getLineCount() -
                  1;
        return;
    }
    const FTParagraph& last =
        FTRequire(end->getParagraph(), QStringLiteral("FTDocument.findSelectionLines: the end's paragraph"));
    // Searched from the bottom, so the first marked line met is the last one selected.
    for (int32_t index = last.getLineCount() - 1; index >= 0; --index) {
        if (last.getLine(index)->isLineSelected()) {
            endLine = index;
            return;
        }
    }
}

// Both ends count as inside: for a selection from 3 to 8 in one paragraph, 3 and 8 are selected
// and 9 is not. The position is required even when nothing is selected.
bool FTDocument::isPositionSelected(const FTInsertionOffset* position) const
{
    const FTInsertionOffset& asked =
        FTRequire(position, QStringLiteral("FTDocument.isPositionSelected: the position"));
    if (!isSelected(false)) return false;
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    getSelectionRange(start, end);
    // An unset position compares below everything, so it is never inside.
    return asked.isSet() && asked.compare(start.get()) >= 0 && asked.compare(end.get()) <= 0;
}

// Works the opposite way to selectSegment: the marks are read and the ends made from them. With
// marks in paragraphs 1, 2 and 4 the range runs from the mark's start in 1 to its end in 2.
void FTDocument::findSelectionRange()
{
    const int32_t last = getParagraphCount() - 1;
    int32_t startParagraph = -1;
    int32_t endParagraph = -1;
    for (int32_t index = 0; index <= last; ++index) {
        if (!getParagraph(index)->hasSelection()) continue;
        startParagraph = index;
        endParagraph = index;
        // Only the unbroken run of marked paragraphs after the first counts.
        while (endParagraph < last && getParagraph(endParagraph + 1)->hasSelection())
            ++endParagraph;
        break;
    }
    if (endParagraph == -1) {
        deselectAll();
        return;
    }
    // Both offsets are read before the call is entered, since selectSegment may replace the marks
    // they come from.
    selectSegment(startParagraph, getParagraph(startParagraph)->getSelectionStartOffset(), endParagraph,
                  getParagraph(endParagraph)->getSelectionEndOffset());
}
