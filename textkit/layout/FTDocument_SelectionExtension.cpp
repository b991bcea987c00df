// Shift and an arrow key: the selection grows or shrinks by characters at the
// end the anchor names while the other end stays; the caret follows the
// moving end.

#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"

#include <algorithm>

namespace {

bool InEmptyParagraph(const FTInsertionOffset& position)
{
    return FTRequire(position.getParagraph(), QStringLiteral("The position's paragraph")).getLength() == 0;
}

// The position moved by count characters; the position itself when it names
// no paragraph.
FTInsertionOffsetPtr Moved(const FTInsertionOffsetPtr& position, int32_t count)
{
    FTInsertionOffsetPtr moved = *position + count;
    return moved ? moved : position;
}

} // namespace

void FTDocument::addToSelection(int32_t amount)
{
    if (amount == 0) return;
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    int32_t length = 0;
    if (isSelected(false)) {
        getSelectionRange(start, end);
        length = getSelectionLength();
    } else {
        start = getInsertionOffset();
        end = start->clone();
    }
    bool select = false;
    switch (anchor) {
    case AnchorTag::None:
        select = addToSelectionAnchorNone(amount, length, start, end);
        break;
    case AnchorTag::Left:
        select = addToSelectionAnchorLeft(amount, length, start, end);
        break;
    case AnchorTag::Right:
        select = addToSelectionAnchorRight(amount, length, start, end);
        break;
    }
    updateSelectionAndAnchor(select, start, end);
    // A following line-wise move starts from the caret's new column.
    insertionPoint->calculateCaretOffset();
}

bool FTDocument::addToSelectionAnchorNone(int32_t amount, int32_t length, FTInsertionOffsetPtr& start,
                                          FTInsertionOffsetPtr& end)
{
    const FTInsertionOffsetPtr caret = getInsertionOffset();
    // A selection made without extension stays; the caret goes to its start.
    if (length != 0) return true;
    if (amount < 0) {
        if (caret->isBeginning()) return false;
        start = Moved(caret, amount);
        end = caret->clone();
        // From an empty paragraph's beginning the range ends with the
        // paragraph before.
        if (end->offset == 0 && InEmptyParagraph(*end)) {
            end->paragraph = std::max(end->paragraph - 1, 0);
            end->offset = FTRequire(end->getParagraph(), QStringLiteral("The paragraph before")).getLength();
            end->bias = false;
        }
        anchor = AnchorTag::Left;
        setInsertionPoint(start.get(), true);
        return true;
    }
    if (caret->isEnd()) return false;
    start = caret->clone();
    end = Moved(caret, amount);
    if (start->offset == 0 && InEmptyParagraph(*start)) {
        start->bias = true;
        // Just the empty paragraph's end mark.
        if (amount == 1) {
            end->paragraph = start->paragraph;
            end->offset = 0;
            end->bias = false;
        }
    }
    anchor = AnchorTag::Right;
    setInsertionPoint(end.get(), true);
    return true;
}

bool FTDocument::addToSelectionAnchorLeft(int32_t amount, int32_t length, FTInsertionOffsetPtr& start,
                                          FTInsertionOffsetPtr& end)
{
    if (amount < 0) {
        start = Moved(start, amount);
        // A paragraph break and the character before it go in one step.
        if (start->isEndOfParagraph() && !InEmptyParagraph(*start)) start = Moved(start, -1);
        if (start->isBetweenLines()) start->bias = true;
        return true;
    }
    if (length > 0 && amount == length) {
        // The start reached the end.
        anchor = AnchorTag::None;
        if (InEmptyParagraph(*end)) end = Moved(end, 1);
        setInsertionPoint(end.get(), true);
        return false;
    }
    const FTInsertionOffsetPtr moved = Moved(start, amount);
    if (moved->compare(end.get()) > 0) {
        // The start passed the fixed end, which becomes the start.
        start = end;
        end = moved;
        anchor = AnchorTag::Right;
    } else {
        start = moved;
    }
    return true;
}

bool FTDocument::addToSelectionAnchorRight(int32_t amount, int32_t length, FTInsertionOffsetPtr& start,
                                           FTInsertionOffsetPtr& end)
{
    if (amount >= 1) {
        end = Moved(end, amount);
        // The end does not stop at a paragraph's beginning but takes its
        // first character too.
        if (end->isBeginningOfParagraph() && !InEmptyParagraph(*end))
            end = Moved(end, 1);
        else
            end->bias = false;
        return true;
    }
    if (length >= 1 && -amount == length) {
        // The end reached the start.
        anchor = AnchorTag::None;
        setInsertionPoint(start.get(), true);
        return false;
    }
    const FTInsertionOffsetPtr moved = Moved(end, amount);
    if (moved->compare(start.get()) < 0) {
        end = start;
        start = moved;
        anchor = AnchorTag::Left;
    } else {
        end = moved;
        if (end->isBeginningOfParagraph() && !InEmptyParagraph(*end)) end = Moved(end, -1);
    }
    return true;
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
