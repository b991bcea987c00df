#include "FTCUndoDocumentSteps.h"

#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"

namespace {

[[noreturn]] void Missing(const char* operation)
{
    throw FTException(QStringLiteral("FTDocument.%1 is not available: nothing was undone or redone.")
                          .arg(QLatin1String(operation)));
}

// The document keeps the positions it is given: it gets copies.
FTInsertionOffsetPtr Copy(const FTInsertionOffset* position)
{
    return position ? position->clone() : nullptr;
}

} // namespace

namespace FTCUndoDocumentSteps {

QString getXML(FTDocument&, const FTInsertionOffset&, const FTInsertionOffset&)
{
    Missing("getXML");
}

void selectSegment(FTDocument& document, const FTInsertionOffset* start, const FTInsertionOffset* end)
{
    document.selectSegment(Copy(start), Copy(end));
}

void deleteSelected(FTDocument&)
{
    Missing("deleteSelected");
}

void deselectAll(FTDocument& document)
{
    document.deselectAll();
}

void deselectResizePictures(FTDocument& document)
{
    document.deselectResizePictures();
}

void insertObject(FTDocument&, const FTObjectPtr&)
{
    Missing("insertObject");
}

void insertPageBreak(FTDocument&, const FTInsertionOffset&)
{
    Missing("insertPageBreak");
}

FTPicturePtr getPictureAtOffset(FTDocument& document, const FTInsertionOffset& position)
{
    return document.getPictureAtOffset(position);
}

void deleteSegment(FTDocument&, const FTInsertionOffset&, const FTInsertionOffset&)
{
    Missing("deleteSegment");
}

void insertLineEnding(FTDocument&, IDML_Global::e_IDML_LineEndingType)
{
    Missing("insertLineEnding");
}

void deleteCharacter(FTDocument&, bool)
{
    Missing("deleteCharacter");
}

void setResizePicture(FTDocument& document)
{
    document.setResizePicture();
}

} // namespace FTCUndoDocumentSteps
