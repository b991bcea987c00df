/*
 * Holds the state of one typing entry: setContent and setEndPosition each mark it as typed into,
 * and stretchEnd derives where the typed text stops.
 */
#include "FTCUndoContentItem.h"

#include "textkit/base/FTException.h"
#include "textkit/undo/FTCUndoBase.h"

FTCUndoContentItem::FTCUndoContentItem(const FTInsertionOffsetPtr& start, bool isReturn)
    : isReturn(isReturn),
      startOffset(FTCUndoBase::copyOf(start, QStringLiteral("FTCUndoContentItem: the start")))
{
}

void FTCUndoContentItem::setContent(const QString& text)
{
    content = text;
    hasTyping = true;
}

void FTCUndoContentItem::setEndPosition(const FTInsertionOffsetPtr& position, int32_t keyLength)
{
    endOffset = FTCUndoBase::copyOf(position, QStringLiteral("FTCUndoContentItem: the end"));
    lastKeyLength = keyLength;
    hasTyping = true;
}

FTInsertionOffset FTCUndoContentItem::stretchEnd() const
{
    // Works on a copy, so endOffset keeps pointing before the last key. With endOffset at 7 and a
    // key of 2 characters, the result is offset 9.
    FTInsertionOffset end = FTRequire(endOffset, QStringLiteral("FTCUndoContentItem: the stretch's end"));
    // A key holds no line ending, so it ends in the paragraph it was typed in.
    end.offset += lastKeyLength;
    end.bias = false;
    return end;
}
