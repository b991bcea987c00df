#pragma once

#include "idml/IDML_Global.h"
#include "textkit/base/FTForward.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <QString>

class FTDocument;

// The document's range editing and selection operations as the undo records
// call them: the one place where the records meet the document's editing.
namespace FTCUndoDocumentSteps {

// Kit XML of the range.
QString getXML(FTDocument& document, const FTInsertionOffset& from, const FTInsertionOffset& to);
// The range as the selection; nothing when either end is missing.
void selectSegment(FTDocument& document, const FTInsertionOffset* start, const FTInsertionOffset* end);
// Removes the selection; the caret stands at its start.
void deleteSelected(FTDocument& document);
void deselectAll(FTDocument& document);
void deselectResizePictures(FTDocument& document);
// The object at the caret, the caret after it.
void insertObject(FTDocument& document, const FTObjectPtr& object);
// Splits the position's paragraph; the second half starts a page.
void insertPageBreak(FTDocument& document, const FTInsertionOffset& position);
// The picture that ends at the position; none.
FTPicturePtr getPictureAtOffset(FTDocument& document, const FTInsertionOffset& position);

// Removes the range.
void deleteSegment(FTDocument& document, const FTInsertionOffset& from, const FTInsertionOffset& to);
// Removes exactly the range, as a selection of it would be removed but
// without taking in whole characters: what an edit inserted may end before a
// combining mark that joined it. The caret stands at its start.
void deleteRange(FTDocument& document, const FTInsertionOffset& from, const FTInsertionOffset& to);
// Splits the caret's paragraph with the line ending, in no character style.
void insertLineEnding(FTDocument& document, IDML_Global::e_IDML_LineEndingType lineEnding);
// Deletes one character (or joins two paragraphs) at the caret.
void deleteCharacter(FTDocument& document, bool forward);
// Ends any picture's resize mode.
void setResizePicture(FTDocument& document);

} // namespace FTCUndoDocumentSteps
