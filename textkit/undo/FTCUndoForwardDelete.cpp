#include "FTCUndoForwardDelete.h"

#include "textkit/base/FTException.h"

FTCUndoForwardDelete::FTCUndoForwardDelete(const std::shared_ptr<FTCUndoManager>& manager,
                                           const FTInsertionOffsetPtr& position)
    : FTCUndoBase(manager, QStringLiteral("Forward Delete"))
{
    paragraphPosition = copyOf(position, QStringLiteral("FTCUndoForwardDelete: the position"));
}

FTCUndoForwardDelete::~FTCUndoForwardDelete() = default;

void FTCUndoForwardDelete::redo()
{
    throw FTException(QStringLiteral("FTCUndoForwardDelete.redo : the document cannot delete a character."));
}

void FTCUndoForwardDelete::undo()
{
    throw FTException(QStringLiteral("FTCUndoForwardDelete.undo : the document cannot insert an object."));
}
