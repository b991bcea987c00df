// The caret's moves for the arrow, Home and End keys: by characters, by lines
// at a remembered x, to line and document ends, and scrolling to a page.

#include "framework/Variant.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/layout/FTScrollBar.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/lines/FTLine.h"
#include "textkit/paragraph/FTParagraph.h"

#include <algorithm>

void FTDocument::moveInsertionPoint(int32_t count, bool recalculate)
{
    if (count == 0) return;
    const FTInsertionOffsetPtr caret = getInsertionOffset();
    const FTInsertionOffsetPtr moved = *caret + count;
    if (!moved) return;
    // Onto a line boundary from the right the caret shows at the later
    // line's start, from the left at the earlier line's end.
    if (isOffsetBetweenLines(*moved)) moved->bias = count < 0;
    setInsertionPoint(moved.get(), recalculate);
}

void FTDocument::moveInsertionPointByLine(int32_t lines, int32_t x, double scale)
{
    if (lines == 0) return;
    const FTInsertionOffsetPtr caret = getInsertionOffset();
    if ((lines < 0 && caret->isBeginning()) || (lines > 0 && caret->isEnd())) return;
    const FTParagraph& paragraph =
        FTRequire(caret->getParagraph(), QStringLiteral("FTDocument.moveInsertionPointByLine: paragraph"));
    int32_t offsetInLine = 0;
    const int32_t target =
        paragraph.getInsertionLine(FTParagraphOffset(caret->offset), caret->bias, offsetInLine) + lines;
    // Never further than into the neighbouring paragraph.
    if (target < 0) {
        if (const FTParagraphPtr previous = getPreviousParagraph(paragraph.getAbsoluteIndex()))
            moveToLine(*previous, previous->getLineCount() - 1, x, scale);
        else
            insertionPoint->setInsertionPoint(0, 0, false, true);
        return;
    }
    if (target > paragraph.getLineCount() - 1) {
        if (const FTParagraphPtr next = getNextParagraph(paragraph.getAbsoluteIndex()))
            moveToLine(*next, 0, x, scale);
        else
            moveInsertionPointToEnd(false);
        return;
    }
    moveToLine(paragraph, target, x, scale);
}

void FTDocument::moveToLine(const FTParagraph& paragraph, int32_t line, int32_t x, double scale)
{
    // x is the caret's remembered x, from the text area's edge.
    const int32_t inLine = x - Variant::DoubleToInt32(paragraph.getLineShift(line, scale));
    // The caret drawn nearest the column, as a press there finds it; right
    // of the line its end (not behind the end mark of a last line), where
    // its caret is drawn at the line's right end also when the text ends
    // turned.
    bool leading = false;
    const int32_t offset =
        std::min(findLineOffset(paragraph, x, line, scale, &leading), paragraph.getLineLength(0, line));
    insertionPoint->setInsertionPoint(&paragraph, offset, false, false);
    // At the line's start the caret shows there, also after a soft break;
    // where the text turns direction, the caret found may stand at the front
    // of the character after it (and a line that begins turned does not
    // begin at its left).
    const bool lineStart = offset == (line == 0 ? 0 : paragraph.getLineLength(0, line - 1));
    insertionPoint->setBias(leading || (inLine <= 0 && lineStart));
}

void FTDocument::moveInsertionPointInCurrentLine(int32_t x, double scale)
{
    const FTInsertionOffsetPtr caret = getInsertionOffset();
    const FTParagraph& paragraph = FTRequire(
        caret->getParagraph(), QStringLiteral("FTDocument.moveInsertionPointInCurrentLine: paragraph"));
    int32_t offsetInLine = 0;
    const int32_t line =
        paragraph.getInsertionLine(FTParagraphOffset(caret->offset), caret->bias, offsetInLine);
    moveToLine(paragraph, line, x, scale);
}

void FTDocument::moveInsertionPointToBeginning(bool recalculate)
{
    insertionPoint->setInsertionPoint(0, 0, recalculate, false);
}

void FTDocument::moveInsertionPointToEnd(bool recalculate)
{
    const int32_t last = getParagraphCount() - 1;
    if (last < 0) return;
    insertionPoint->setInsertionPoint(last, getParagraph(last)->getLength(), recalculate, false);
}

void FTDocument::moveInsertionPointToLineStart(bool recalculate)
{
    const FTInsertionOffsetPtr caret = getInsertionOffset();
    // The caret already shows at a line's start (where the text turns
    // direction the bias may stand anywhere on the line).
    bool atLineStart = false;
    if (caret->isBetweenLines(atLineStart) && atLineStart) return;
    const FTParagraph& paragraph = FTRequire(
        caret->getParagraph(), QStringLiteral("FTDocument.moveInsertionPointToLineStart: paragraph"));
    int32_t line = 0;
    int32_t offsetInLine = 0;
    paragraph.findLine(0, FTParagraphOffset(caret->offset), false, line, offsetInLine);
    const int32_t start = line == 0 ? 0 : paragraph.getLineLength(0, line - 1);
    // Placed with the bias it ends with, so that the remembered x is the
    // line's start and not the end of the line above.
    insertionPoint->setInsertionPoint(paragraph.getAbsoluteIndex(), start, false, true);
    if (recalculate) insertionPoint->calculateCaretOffset();
}

void FTDocument::moveInsertionPointToLineEnd(bool recalculate)
{
    const FTInsertionOffsetPtr caret = getInsertionOffset();
    const FTParagraph& paragraph =
        FTRequire(caret->getParagraph(), QStringLiteral("FTDocument.moveInsertionPointToLineEnd: paragraph"));
    int32_t line = 0;
    int32_t offsetInLine = 0;
    paragraph.findLine(0, FTParagraphOffset(caret->offset), caret->bias, line, offsetInLine);
    // A paragraph's last line ends before the end mark.
    const int32_t target =
        line >= paragraph.getLineCount() - 1 ? paragraph.getLength() : paragraph.getLineLength(0, line);
    insertionPoint->setInsertionPoint(paragraph.getAbsoluteIndex(), target, recalculate, false);
}

void FTDocument::moveToPage(int32_t page)
{
    FTScrollBar& scrollBar = requireControl().getVScrollbar();
    scrollBar.setValue(std::min(getStartOfPageDistance(page), scrollBar.getMaximum()));
}

void FTDocument::blinkCaret(bool state)
{
    insertionPoint->setCaretState(state);
}
