#include "FTCUndoForwardDelete.h"

#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/undo/FTCUndoDeletionSteps.h"
#include "textkit/undo/FTCUndoDocumentSteps.h"

FTCUndoForwardDelete::FTCUndoForwardDelete(const std::shared_ptr<FTCUndoManager>& manager,
                                           const FTInsertionOffsetPtr& position)
    : FTCUndoBase(manager, QStringLiteral("Forward Delete"))
{
    paragraphPosition = copyOf(position, QStringLiteral("FTCUndoForwardDelete: the position"));
}

FTCUndoForwardDelete::~FTCUndoForwardDelete() = default;

void FTCUndoForwardDelete::undo()
{
    FTDocument& document = requireDoc();
    const FTInsertionOffset& position =
        FTRequire(paragraphPosition, QStringLiteral("FTCUndoForwardDelete: the caret"));
    FTCUndoDocumentSteps::deselectAll(document);
    // The last deletion first, each at the caret where it happened: a later
    // entry was taken from what the earlier deletions had left.
    for (auto entry = obj.rbegin(); entry != obj.rend(); ++entry) {
        document.setInsertionPoint(&position, false);
        FTCUndoDeletionSteps::restoreEntry(document, *entry);
    }
    // The caret ends where the deletions happened, before the restored text.
    document.setInsertionPoint(&position, false);
}

void FTCUndoForwardDelete::redo()
{
    FTCUndoDeletionSteps::deleteAgain(
        requireDoc(), FTRequire(paragraphPosition, QStringLiteral("FTCUndoForwardDelete: the caret")),
        obj.size(), true, false);
}
