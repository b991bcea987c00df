#include "FTCUndoBackspace.h"

#include "textkit/base/FTException.h"

FTCUndoBackspace::FTCUndoBackspace(const std::shared_ptr<FTCUndoManager>& manager,
                                   const FTInsertionOffsetPtr& position)
    : FTCUndoBase(manager, QStringLiteral("Backspace"))
{
    paragraphPosition = copyOf(position, QStringLiteral("FTCUndoBackspace: the position"));
}

FTCUndoBackspace::~FTCUndoBackspace() = default;

void FTCUndoBackspace::redo()
{
    throw FTException(QStringLiteral("FTCUndoBackspace.redo : the document cannot delete a character."));
}

void FTCUndoBackspace::undo()
{
    throw FTException(QStringLiteral("FTCUndoBackspace.undo : the document cannot insert an object."));
}
