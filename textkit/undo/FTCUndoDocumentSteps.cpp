#include "FTCUndoDocumentSteps.h"

#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"

namespace {

[[noreturn]] void Missing(const char* operation)
{
    throw FTException(QStringLiteral("FTDocument.%1 is not available: nothing was undone or redone.")
                          .arg(QLatin1String(operation)));
}

} // namespace

namespace FTCUndoDocumentSteps {

QString getXML(FTDocument&, const FTInsertionOffset&, const FTInsertionOffset&)
{
    Missing("getXML");
}

void selectSegment(FTDocument&, const FTInsertionOffset*, const FTInsertionOffset*)
{
    Missing("selectSegment");
}

void deleteSelected(FTDocument&)
{
    Missing("deleteSelected");
}

void deselectAll(FTDocument&)
{
    Missing("deselectAll");
}

void deselectResizePictures(FTDocument&)
{
    Missing("deselectResizePictures");
}

void insertObject(FTDocument&, const FTObjectPtr&)
{
    Missing("insertObject");
}

void insertPageBreak(FTDocument&, const FTInsertionOffset&)
{
    Missing("insertPageBreak");
}

FTPicturePtr getPictureAtOffset(FTDocument&, const FTInsertionOffset&)
{
    Missing("getPictureAtOffset");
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

void setResizePicture(FTDocument&)
{
    Missing("setResizePicture");
}

} // namespace FTCUndoDocumentSteps
