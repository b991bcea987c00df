// Shift and an arrow key: the selection grows or shrinks by whole characters
// at its moving end while the other end stays; the caret follows the moving
// end.

#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"

namespace {

// The position moved by count characters; the position itself when it names
// no paragraph.
FTInsertionOffsetPtr Moved(const FTInsertionOffsetPtr& position, int32_t count)
{
    FTInsertionOffsetPtr moved = *position + count;
    return moved ? moved : position;
}

// The position with one past its paragraph's text taken as the text's end,
// where a drag or a line move may leave a selection's end.
FTInsertionOffsetPtr WithinText(const FTInsertionOffsetPtr& position)
{
    const FTParagraphPtr paragraph = position->getParagraph();
    if (!paragraph || position->offset <= paragraph->getLength()) return position;
    FTInsertionOffsetPtr clamped = position->clone();
    clamped->offset = paragraph->getLength();
    return clamped;
}

} // namespace

void FTDocument::addToSelection(int32_t amount)
{
    if (amount == 0) return;
    const FTInsertionOffsetPtr caret = caretPosition();
    FTInsertionOffsetPtr start = caret;
    FTInsertionOffsetPtr end = caret->clone();
    const bool selected = isSelected(false);
    if (selected) {
        getSelectionRange(start, end);
        start = WithinText(start);
        end = WithinText(end);
    }
    // The anchor holds while the caret stands on the end it names (a
    // selection an undo or a command made has none).
    const bool anchored = selected && ((anchor == AnchorTag::Left && *caret == *start) ||
                                       (anchor == AnchorTag::Right && *caret == *end));
    const bool startMoves = anchored ? anchor == AnchorTag::Left : amount < 0;
    const FTInsertionOffsetPtr fixed = startMoves ? end : start;
    const FTInsertionOffsetPtr moved = Moved(startMoves ? start : end, amount);
    const bool movedFirst = *moved < *fixed;
    anchor = movedFirst ? AnchorTag::Left : AnchorTag::Right;
    const FTInsertionOffsetPtr& from = movedFirst ? moved : fixed;
    const FTInsertionOffsetPtr& to = movedFirst ? fixed : moved;
    updateSelectionAndAnchor(!isEmptyRange(*from, *to), from, to);
    if (!isSelected(false)) setInsertionPoint(moved.get(), false);
    // A following line-wise move starts from the caret's new column.
    insertionPoint->calculateCaretOffset();
}

void FTDocument::updateSelectionAndAnchor(bool select, const FTInsertionOffsetPtr& start,
                                          const FTInsertionOffsetPtr& end)
{
    deselectAll();
    if (!select) {
        anchor = AnchorTag::None;
        return;
    }
    selectSegment(start, end);
    // The caret on the moving end; its remembered x stays.
    setInsertionPoint(anchor == AnchorTag::Right ? end.get() : start.get(), false);
}

void FTDocument::setAnchor()
{
    if (!isSelected(false)) {
        anchor = AnchorTag::None;
        return;
    }
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    getSelectionRange(start, end);
    anchor = getInsertionOffset()->compare(start.get()) <= 0 ? AnchorTag::Left : AnchorTag::Right;
}
