/*
 * Takes back and repeats three edits of a control's document: an inserted object, a picture's new
 * size and a page break. Each record copies its positions when it is made, then fetches the
 * document anew through requireDoc for each undo or redo. The edits are replayed through the
 * document's selection and insertion point, so order matters: where content goes in, the old
 * selection is cleared first and the caret placed next.
 */
#include "FTCUndoObject.h"

#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/runs/FTObject.h"
#include "textkit/undo/FTCUndoDocumentSteps.h"

namespace Steps = FTCUndoDocumentSteps;

// ---- Inserted object ----------------------------------------------------------------------

FTCUndoObject::FTCUndoObject(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                             const FTInsertionOffsetPtr& position, const FTObjectPtr& object)
    : FTCUndoBase(manager, name), contentobj(object)
{
    startPosition = copyOf(position, QStringLiteral("FTCUndoObject: the position"));
    // Made after the insertion: the range covers the object.
    endPosition = copyOf(*startPosition + 1, QStringLiteral("FTCUndoObject: the end"));
    // The document keeps contentobj itself, which can be formatted later, so a clone holds the
    // state at insertion. Without an object the clone stays null and redo skips the restore.
    if (contentobj) inserted = std::dynamic_pointer_cast<FTObject>(contentobj->clone());
}

FTCUndoObject::~FTCUndoObject() = default;

void FTCUndoObject::undo()
{
    FTDocument& document = requireDoc();
    // The deletion goes by range; contentobj keeps the instance alive for redo after the document
    // has let go of it.
    Steps::selectSegment(document, &*startPosition, &*endPosition);
    Steps::deleteSelected(document);
}

void FTCUndoObject::redo()
{
    FTDocument& document = requireDoc();
    Steps::deselectAll(document);
    document.setInsertionPoint(&*startPosition, false);
    // Restored before it goes back in, so that later records meet the state they started from.
    if (inserted && contentobj) contentobj->restoreFrom(*inserted);
    Steps::insertObject(document, contentobj);
}

// ---- Picture size -------------------------------------------------------------------------

FTCUndoImage::FTCUndoImage(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                           const FTInsertionOffsetPtr& position, int32_t oldWidth, int32_t oldHeight,
                           int32_t newWidth, int32_t newHeight)
    : FTCUndoBase(manager, name), newHeight(newHeight), newWidth(newWidth), oldHeight(oldHeight),
      oldWidth(oldWidth)
{
    startPosition = copyOf(position, QStringLiteral("FTCUndoImage: the position"));
}

FTCUndoImage::~FTCUndoImage() = default;

void FTCUndoImage::changePictureSize(int32_t width, int32_t height)
{
    FTDocument& document = requireDoc();
    const FTPicturePtr picture = Steps::getPictureAtOffset(document, *startPosition);
    if (!picture) return;
    picture->setPictureSize(width, height);
    FTRequire(document.getParagraph(startPosition->paragraph), QStringLiteral("the picture's paragraph"))
        .makeDirty();
    Steps::deselectAll(document);
    Steps::deselectResizePictures(document);
    // The position lies behind the picture: at offset 5, the selection runs from 4 to 5.
    const FTInsertionOffsetPtr before = *startPosition - 1;
    Steps::selectSegment(document, before.get(), &*startPosition);
}

void FTCUndoImage::redo()
{
    // Both directions set absolute sizes, so the picture's current size plays no part.
    changePictureSize(newWidth, newHeight);
}

void FTCUndoImage::undo()
{
    changePictureSize(oldWidth, oldHeight);
}

// ---- Page break ---------------------------------------------------------------------------

FTCUndoPageBreak::FTCUndoPageBreak(const std::shared_ptr<FTCUndoManager>& manager,
                                   const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end,
                                   const QString& content)
    : FTCUndoBase(manager, QStringLiteral("Page Break"))
{
    startPosition = copyOf(start, QStringLiteral("FTCUndoPageBreak: the start"));
    if (end) endPosition = copyOf(end, QString());
    this->content = content;
}

FTCUndoPageBreak::~FTCUndoPageBreak() = default;

void FTCUndoPageBreak::undo()
{
    if (!startPosition->isSet()) return;
    FTDocument& document = requireDoc();
    Steps::deselectAll(document);
    // Joined before the content returns: endPosition was measured in the text without the break
    // and fits only there.
    document.combineParagraphs(startPosition->paragraph);
    document.setInsertionPoint(&*startPosition, false);
    if (!content.isEmpty()) {
        document.insertXmlString(content, true, false);
        Steps::selectSegment(document, &*startPosition, endPosition ? &*endPosition : nullptr);
    }
    document.markAllPagesDirty();
}

void FTCUndoPageBreak::redo()
{
    if (!startPosition->isSet()) return;
    FTDocument& document = requireDoc();
    Steps::deselectAll(document);
    // Undo put the replaced selection back, so it has to go again before the break is inserted at
    // its start.
    if (!content.isEmpty()) {
        Steps::selectSegment(document, &*startPosition, endPosition ? &*endPosition : nullptr);
        Steps::deleteSelected(document);
    }
    document.setInsertionPoint(&*startPosition, false);
    Steps::insertPageBreak(document, *startPosition);
    document.markAllPagesDirty();
}
