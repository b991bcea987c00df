#include "FTCUndoContentItem.h"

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

void FTCUndoContentItem::setEndPosition(const FTInsertionOffsetPtr& position)
{
    endOffset = FTCUndoBase::copyOf(position, QStringLiteral("FTCUndoContentItem: the end"));
    hasTyping = true;
}
