// Caret navigation: the arrow keys by characters, words (Option), lines and
// paragraphs (Option), each with Shift to select; Home and End to the line's
// or the document's ends; Page Up and Page Down scroll by a screen. The
// document does the arithmetic; the keys decide what they mean. Also the
// control's selection and caret setters and the edges a drag selection grows to.

#include "FormattedTextWidget.h"
#include "textkit/base/FTException.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTScrollbar.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/undo/FTCUndoManager.h"

#include <algorithm>

namespace {

FTDocument& Document(const FTDocumentPtr& document)
{
    return FTRequire(document, QStringLiteral("FormattedText: the document"));
}

FTCUndoManager& Undo(const std::shared_ptr<FTCUndoManager>& manager)
{
    return FTRequire(manager, QStringLiteral("FormattedText: the undo manager"));
}

// The selection's ends, or two copies of the caret.
void SelectionOrCaret(const FTDocument& document, FTInsertionOffsetPtr& start, FTInsertionOffsetPtr& end)
{
    if (document.isSelected(false)) {
        document.getSelectionRange(start, end);
        return;
    }
    start = document.getInsertionOffset();
    end = document.getInsertionOffset();
}

// Selects between the ends. Ends that meet leave no selection, the caret
// where it stands: an empty selection would be recorded and typed over as if
// it held text.
void SelectRange(FTDocument& document, const FTInsertionOffsetPtr& from, const FTInsertionOffsetPtr& to)
{
    if (from && to && *from == *to) {
        document.deselectAll();
        return;
    }
    document.selectSegment(from, to);
}

// Shift+Option moves the caret's end of the selection to the place, the other
// end staying; without a selection it selects from the caret.
void MoveCaretEnd(FTDocument& document, const FTInsertionOffsetPtr& caret, const FTInsertionOffsetPtr& to)
{
    document.setInsertionPoint(to.get(), false);
    if (document.isSelected(false)) {
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document.getSelectionRange(start, end);
        if (*caret == *start)
            SelectRange(document, to, end);
        else
            SelectRange(document, start, to);
    } else {
        SelectRange(document, caret, to);
    }
    document.setAnchor();
}

// The word edge Shift+Option goes to from the caret. A step that would cross
// the selection's other end goes from the caret alone.
FTInsertionOffsetPtr WordEdge(FTDocument& document, const FTInsertionOffset& caret, bool forward)
{
    if (!document.isSelected(false)) return document.findWordBoundaryAtInsertion(forward, false);
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    document.getSelectionRange(start, end);
    const FTInsertionOffsetPtr edge =
        document.findWordBoundaryAtInsertion(forward, caret == (forward ? *start : *end));
    if (forward ? *edge > *end : *edge < *start) return document.findWordBoundaryAtInsertion(forward, false);
    return edge;
}

// The start of the caret's paragraph; the previous paragraph's when the caret
// stands at the start already.
FTInsertionOffsetPtr ParagraphStartAbove(const FTInsertionOffset& caret)
{
    FTInsertionOffsetPtr place = caret.clone();
    if (place->offset == 0) place->paragraph = std::max(place->paragraph - 1, 0);
    place->offset = 0;
    return place;
}

// The end of the caret's paragraph; the next paragraph's when the caret stands
// at the end already.
FTInsertionOffsetPtr ParagraphEndBelow(const FTDocument& document, const FTInsertionOffset& caret)
{
    FTInsertionOffsetPtr place = caret.clone();
    const FTParagraphPtr paragraph = document.getParagraph(place->paragraph);
    if (paragraph && place->offset == paragraph->getLength())
        place->paragraph = std::min(place->paragraph + 1, document.getParagraphCount() - 1);
    const FTParagraphPtr target = document.getParagraph(place->paragraph);
    place->offset = target ? target->getLength() : 0;
    return place;
}

} // namespace

// ---- Arrow keys ------------------------------------------------------------------------------

bool FormattedTextWidget::handleArrowKeys()
{
    if (m_keyboard.AsyncKeyDown(FTKeyboard::kLeft))
        handleLeftArrowKey();
    else if (m_keyboard.AsyncKeyDown(FTKeyboard::kRight))
        handleRightArrowKey();
    else if (m_keyboard.AsyncKeyDown(FTKeyboard::kDown))
        handleDownArrowKey();
    else if (m_keyboard.AsyncKeyDown(FTKeyboard::kUp))
        handleUpArrowKey();
    else
        return false;
    return true;
}

void FormattedTextWidget::finishArrowKey(bool shift)
{
    FTDocument& document = Document(getDoc());
    if (!shift) {
        // Text typed after a caret move is an undo step of its own.
        document.setAnchor();
        Undo(getUndoManager()).startNewInsertion(document.getInsertionOffset());
    }
    scrollToCaret();
    setStyleBinding(nullptr);
}

void FormattedTextWidget::handleLeftArrowKey()
{
    moveHorizontally(-1);
}

void FormattedTextWidget::handleRightArrowKey()
{
    moveHorizontally(1);
}

void FormattedTextWidget::moveHorizontally(int32_t direction)
{
    FTDocument& document = Document(getDoc());
    const bool shift = m_keyboard.ShiftKey();
    const bool option = isOptionKeyPressed();
    const bool forward = direction > 0;
    if (shift && option) {
        forward ? handleShiftOptionRightArrowKey() : handleShiftOptionLeftArrowKey();
    } else if (shift) {
        document.addToSelection(direction);
    } else if (document.isSelected(false)) {
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document.getSelectionRange(start, end);
        deselectAll();
        // Left goes to the selection's start, Right to its end.
        document.setInsertionPoint(forward ? end.get() : start.get(), forward);
    } else if (option) {
        setInsertionPoint(document.findWordBoundaryAtInsertion(forward, false).get(), false);
    } else {
        document.moveInsertionPoint(direction, true);
    }
    finishArrowKey(shift);
}

void FormattedTextWidget::handleUpArrowKey()
{
    moveVertically(-1);
}

void FormattedTextWidget::handleDownArrowKey()
{
    moveVertically(1);
}

void FormattedTextWidget::moveVertically(int32_t direction)
{
    FTDocument& document = Document(getDoc());
    const bool shift = m_keyboard.ShiftKey();
    const bool option = isOptionKeyPressed();
    const bool down = direction > 0;
    composeForKeys();
    if (shift) {
        if (option)
            down ? handleShiftOptionDownArrowKey() : handleShiftOptionUpArrowKey();
        else
            document.addToSelectionByLine(direction);
        finishArrowKey(true);
        return;
    }
    if (document.isSelected(false)) {
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document.getSelectionRange(start, end);
        deselectAll();
        // Up goes on from the character before the selection, Down from its end.
        const FTInsertionOffsetPtr from = down ? end : *start - 1;
        document.setInsertionPoint(from ? from.get() : start.get(), true);
    }
    if (option) {
        const FTInsertionOffsetPtr caret = document.getInsertionOffset();
        if (down) {
            const FTInsertionOffsetPtr q = ParagraphEndBelow(document, *caret);
            q->bias = false;
            setInsertionPoint(q.get(), true);
        } else {
            setInsertionPoint(ParagraphStartAbove(*caret).get(), false);
        }
    } else {
        const int32_t x = document.getInsertionPoint()->getCaretOffset(false);
        document.moveInsertionPointByLine(direction, x, getDisplayScale());
    }
    finishArrowKey(false);
}

void FormattedTextWidget::composeForKeys()
{
    FTDocument& document = Document(getDoc());
    if (!document.hasDirtyParagraphs()) return;
    document.compose(0);
    // The moving end of a selection keeps the column it was given.
    if (!document.isSelected(false)) document.getInsertionPoint()->calculateCaretOffset();
    adjustScrollbarParameters();
    // Laid out afresh, the text is placed for presses only when drawn: at the
    // next tick.
    update();
}

void FormattedTextWidget::handleShiftOptionLeftArrowKey()
{
    FTDocument& document = Document(getDoc());
    const FTInsertionOffsetPtr c = document.getInsertionOffset()->clone();
    MoveCaretEnd(document, c, WordEdge(document, *c, false));
}

void FormattedTextWidget::handleShiftOptionRightArrowKey()
{
    FTDocument& document = Document(getDoc());
    const FTInsertionOffsetPtr c = document.getInsertionOffset()->clone();
    MoveCaretEnd(document, c, WordEdge(document, *c, true));
}

void FormattedTextWidget::handleShiftOptionUpArrowKey()
{
    FTDocument& document = Document(getDoc());
    const FTInsertionOffsetPtr c = document.getInsertionOffset()->clone();
    MoveCaretEnd(document, c, ParagraphStartAbove(*c));
}

void FormattedTextWidget::handleShiftOptionDownArrowKey()
{
    FTDocument& document = Document(getDoc());
    const FTInsertionOffsetPtr c = document.getInsertionOffset()->clone();
    MoveCaretEnd(document, c, ParagraphEndBelow(document, *c));
}

// ---- Home, End and the page keys -------------------------------------------------------------

bool FormattedTextWidget::handlePageKeys(bool inhibit)
{
    if (m_keyboard.AsyncKeyDown(FTKeyboard::kHome)) {
        setInhibitUpdates(inhibit);
        handleHomeKey();
    } else if (m_keyboard.AsyncKeyDown(FTKeyboard::kEnd)) {
        setInhibitUpdates(inhibit);
        handleEndKey();
    } else if (m_keyboard.AsyncKeyDown(FTKeyboard::kPageUp)) {
        setInhibitUpdates(inhibit);
        // Without a vertical bar there is nothing to page through.
        if (m_vScrollbar) m_vScrollbar->setValue(std::max(m_vScrollbar->value() - getDisplayHeight(), 0));
    } else if (m_keyboard.AsyncKeyDown(FTKeyboard::kPageDown)) {
        setInhibitUpdates(inhibit);
        if (m_vScrollbar)
            m_vScrollbar->setValue(
                std::min(m_vScrollbar->value() + getDisplayHeight(), m_vScrollbar->maximum()));
    } else {
        return false;
    }
    return true;
}

void FormattedTextWidget::handleHomeKey()
{
    FTDocument& document = Document(getDoc());
    composeForKeys();
    const bool shift = m_keyboard.ShiftKey();
    const bool option = isOptionKeyPressed();
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    SelectionOrCaret(document, start, end);
    if (shift && option) {
        SelectRange(document, document.newInsertionOffset(0, 0), end);
        update(true, true, 1);
    } else if (shift) {
        document.setInsertionPoint(start.get(), false);
        document.moveInsertionPointToLineStart(true);
        SelectRange(document, document.getInsertionOffset(), end);
        update(true, true, 1);
    } else {
        document.deselectAll();
        if (option) {
            document.moveInsertionPointToBeginning(true);
            document.moveToPage(0);
        } else {
            document.moveInsertionPointToLineStart(true);
        }
        Undo(getUndoManager()).startNewInsertion(document.getInsertionOffset());
    }
    document.setAnchor();
    // The caret went to a line's edge, which may lie outside the view.
    requestRedraw();
    m_scrollToCaretFlag = true;
}

void FormattedTextWidget::handleEndKey()
{
    FTDocument& document = Document(getDoc());
    composeForKeys();
    const bool shift = m_keyboard.ShiftKey();
    const bool option = isOptionKeyPressed();
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    SelectionOrCaret(document, start, end);
    if (shift && option) {
        const int32_t last = document.getParagraphCount() - 1;
        const FTParagraphPtr paragraph = document.getParagraph(last);
        SelectRange(document, start,
                    document.newInsertionOffset(last, paragraph ? paragraph->getLength() : 0));
        update(true, true, 1);
    } else if (shift) {
        end->bias = false;
        document.setInsertionPoint(end.get(), false);
        document.moveInsertionPointToLineEnd(true);
        SelectRange(document, start, document.getInsertionOffset());
        update(true, true, 1);
    } else {
        document.deselectAll();
        if (option) {
            document.moveInsertionPointToEnd(true);
            document.moveToPage(document.getNumberOfPages());
        } else {
            document.moveInsertionPointToLineEnd(true);
        }
        Undo(getUndoManager()).startNewInsertion(document.getInsertionOffset());
    }
    document.setAnchor();
    // The caret went to a line's edge, which may lie outside the view.
    requestRedraw();
    m_scrollToCaretFlag = true;
}

// ---- Drag anchors and the document's start ---------------------------------------------------

FTInsertionOffsetPtr FormattedTextWidget::findAnchorPosition(int32_t anchorType,
                                                             const FTInsertionOffsetPtr& position,
                                                             bool forward)
{
    FTDocument& document = Document(getDoc());
    if (!position) return nullptr;
    const FTParagraphPtr paragraph = document.getParagraph(position->paragraph);
    if (!paragraph) return nullptr;
    if (anchorType == 2) {
        int32_t n = FTUtilities::findEndOfWord(paragraph->getText(false), position->offset, forward);
        if (!forward) n = std::max(n - 1, 0);
        return document.newInsertionOffset(position->paragraph, n);
    }
    if (anchorType == 3)
        return document.newInsertionOffset(position->paragraph, forward ? paragraph->getLength() : 0);
    return document.newInsertionOffset(*position);
}

void FormattedTextWidget::moveCaretToBeginning()
{
    setInsertionPoint(0, 0, true);
}

// ---- Selection and caret setters -------------------------------------------------------------

void FormattedTextWidget::selectAll()
{
    Document(getDoc()).selectAll();
    update(true, true, 1);
}

void FormattedTextWidget::deselectAll()
{
    FTDocument& document = Document(getDoc());
    if (!document.isSelected(false)) return;
    document.deselectAll();
    update(true, true, 2);
}

void FormattedTextWidget::selectSegment(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end)
{
    Document(getDoc()).selectSegment(start, end);
    update(true, true, 1);
}

void FormattedTextWidget::selectSegment(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                                        int32_t endOffset)
{
    Document(getDoc()).selectSegment(startParagraph, startOffset, endParagraph, endOffset);
    update(true, true, 1);
}

void FormattedTextWidget::setInsertionPoint(const FTInsertionOffset* position, bool recalculate)
{
    Document(getDoc()).setInsertionPoint(position, recalculate);
}

void FormattedTextWidget::setInsertionPoint(const FTParagraph* paragraph, int32_t offset, bool recalculate)
{
    Document(getDoc()).setInsertionPoint(paragraph, offset, recalculate);
}

void FormattedTextWidget::setInsertionPoint(int32_t paragraphIndex, int32_t offset, bool recalculate)
{
    Document(getDoc()).setInsertionPoint(paragraphIndex, offset, recalculate);
}
