#include "FTCUndoDeletionSteps.h"

#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/undo/FTCUndoDocumentSteps.h"

namespace Steps = FTCUndoDocumentSteps;

namespace FTCUndoDeletionSteps {

void restoreEntry(FTDocument& document, const FTBasePtr& entry)
{
    FTRequire(entry, QStringLiteral("the removed entry"));
    FTInsertionPoint& caret = FTRequire(document.getInsertionPoint(), QStringLiteral("the caret"));
    if (const auto removed = std::dynamic_pointer_cast<FTParagraph>(entry)) {
        const FTInsertionOffsetPtr at = caret.getOffset();
        const FTParagraphPtr second = document.insertNewParagraph(FTRequire(at, QStringLiteral("the caret")));
        FTRequire(second, QStringLiteral("the caret's paragraph")).copyParagraphStyle(*removed, false);
        caret.setInsertionPoint(second.get(), 0, false, false);
        return;
    }
    // The stored entries stay untouched for later cycles.
    const auto copy = std::dynamic_pointer_cast<FTObject>(entry->clone());
    if (const auto picture = std::dynamic_pointer_cast<FTPicture>(copy)) picture->setResizeMode(false);
    FTRequire(copy, QStringLiteral("the removed object"));
    Steps::insertObject(document, copy);
}

void deleteAgain(FTDocument& document, const FTInsertionOffset& position, size_t count, bool endResizing)
{
    Steps::deselectAll(document);
    document.setInsertionPoint(&position, false);
    if (endResizing) Steps::setResizePicture(document);
    for (size_t step = 0; step < count; ++step) {
        Steps::deleteCharacter(document, true);
        document.markDirtyParagraphsForSpellCheck();
        document.compose(0);
    }
}

} // namespace FTCUndoDeletionSteps
