#include "FTCUndoBackspace.h"

#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/undo/FTCUndoDeletionSteps.h"
#include "textkit/undo/FTCUndoDocumentSteps.h"

FTCUndoBackspace::FTCUndoBackspace(const std::shared_ptr<FTCUndoManager>& manager,
                                   const FTInsertionOffsetPtr& position)
    : FTCUndoBase(manager, QStringLiteral("Backspace"))
{
    paragraphPosition = copyOf(position, QStringLiteral("FTCUndoBackspace: the position"));
}

FTCUndoBackspace::~FTCUndoBackspace() = default;

void FTCUndoBackspace::undo()
{
    FTDocument& document = requireDoc();
    const FTInsertionOffset& position =
        FTRequire(paragraphPosition, QStringLiteral("FTCUndoBackspace: the caret"));
    FTCUndoDocumentSteps::deselectAll(document);
    document.setInsertionPoint(&position, false);
    // The last entry is the leftmost character removed.
    for (auto entry = obj.rbegin(); entry != obj.rend(); ++entry)
        FTCUndoDeletionSteps::restoreEntry(document, *entry);
}

void FTCUndoBackspace::redo()
{
    // The backspaces again, from where the first was pressed: deleting
    // forward from the left end would leave another look where a paragraph
    // empties.
    FTDocument& document = requireDoc();
    const FTInsertionOffset& left =
        FTRequire(paragraphPosition, QStringLiteral("FTCUndoBackspace: the caret"));
    FTCUndoDeletionSteps::deleteAgain(document, FTCUndoDeletionSteps::rightEnd(document, left, obj),
                                      obj.size(), false, true);
}
