/*
 * Passes the undo records' editing and selection calls on to the document and adapts the arguments
 * where the two differ. The functions keep no state, so the order of calls is up to the records.
 * deleteRange alone joins several steps: it deselects, deletes, places the caret and composes.
 */
#include "FTCUndoDocumentSteps.h"

#include "textkit/document/FTDocument.h"

namespace {

// The document's selection call takes pointers of its own, so it gets clones and not the record's
// stored positions. Null stays null, which stands for a missing end.
FTInsertionOffsetPtr Copy(const FTInsertionOffset* position)
{
    return position ? position->clone() : nullptr;
}

} // namespace

namespace FTCUndoDocumentSteps {

QString getXML(FTDocument& document, const FTInsertionOffset& from, const FTInsertionOffset& to)
{
    return document.getXML(&from, &to);
}

void selectSegment(FTDocument& document, const FTInsertionOffset* start, const FTInsertionOffset* end)
{
    document.selectSegment(Copy(start), Copy(end));
}

void deleteSelected(FTDocument& document)
{
    document.deleteSelected();
}

void deselectAll(FTDocument& document)
{
    document.deselectAll();
}

void deselectResizePictures(FTDocument& document)
{
    document.deselectResizePictures();
}

void insertObject(FTDocument& document, const FTObjectPtr& object)
{
    document.insertObject(object);
}

void insertPageBreak(FTDocument& document, const FTInsertionOffset& position)
{
    document.insertPageBreak(position);
}

FTPicturePtr getPictureAtOffset(FTDocument& document, const FTInsertionOffset& position)
{
    return document.getPictureAtOffset(position);
}

void deleteSegment(FTDocument& document, const FTInsertionOffset& from, const FTInsertionOffset& to)
{
    document.deleteSegment(&from, &to);
}

void deleteRange(FTDocument& document, const FTInsertionOffset& from, const FTInsertionOffset& to)
{
    document.deselectAll();
    // An empty range skips the deletion, but the caret is still placed and the document composed.
    if (from.compare(&to) != 0) document.deleteSegment(&from, &to);
    document.setInsertionPoint(&from, false);
    document.compose(0);
}

void insertLineEnding(FTDocument& document, IDML_Global::e_IDML_LineEndingType lineEnding)
{
    document.insertLineEnding(static_cast<int32_t>(lineEnding), nullptr);
}

void deleteCharacter(FTDocument& document, bool forward)
{
    // The document's call needs somewhere to put a removed paragraph. It is dropped here, as a
    // caller repeating a deletion already has its entries stored.
    FTParagraphPtr removed;
    document.deleteCharacter(forward, removed);
}

void setResizePicture(FTDocument& document)
{
    document.setResizePicture();
}

} // namespace FTCUndoDocumentSteps
