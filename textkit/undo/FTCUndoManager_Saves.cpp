/*
 * Builds the records of whole edits and stacks them through push, so each one also ends the open
 * deletion and may get an empty typing record on top. Most are complete when pushed. Paragraph,
 * margin and page changes take two calls around the edit: the first pushes a record with the old
 * state, the second finds it again through recentRecord and gives it the new state. Nothing else
 * that pushes a record should come between the two calls.
 */
#include "FTCUndoManager.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/undo/FTCUndoContent.h"
#include "textkit/undo/FTCUndoDelete.h"
#include "textkit/undo/FTCUndoMargins.h"
#include "textkit/undo/FTCUndoMove.h"
#include "textkit/undo/FTCUndoObject.h"

// ---- Records of whole edits --------------------------------------------------------------

void FTCUndoManager::saveContent(const QString& name, const FTInsertionOffsetPtr& start,
                                 const FTInsertionOffsetPtr& end, const QString& originalContent,
                                 const QString& newContent)
{
    push(std::make_shared<FTCUndoContent>(shared_from_this(), name, start, end, originalContent, newContent));
}

void FTCUndoManager::saveDelete(const QString& name, const QString& content,
                                const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end)
{
    push(std::make_shared<FTCUndoDelete>(shared_from_this(), name, start, end, content));
}

void FTCUndoManager::savePaste(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end,
                               const FTInsertionOffsetPtr& newOffset, const FTCUndoXml& selectedContent,
                               const FTCUndoXml& newContent, const FTUtilities::ParagraphAttributes& firstPa)
{
    // Paste and custom insertion share one record type and differ here just in the name.
    saveCustomInsertion(QStringLiteral("Paste"), start, end, newOffset, selectedContent, newContent, firstPa);
}

void FTCUndoManager::saveCustomInsertion(const QString& name, const FTInsertionOffsetPtr& start,
                                         const FTInsertionOffsetPtr& end,
                                         const FTInsertionOffsetPtr& newOffset,
                                         const FTCUndoXml& selectedContent, const FTCUndoXml& newContent,
                                         const FTUtilities::ParagraphAttributes& firstPa)
{
    // This constructor takes the name before the manager, unlike the other named records here.
    push(std::make_shared<FTCUndoPaste>(name, shared_from_this(), start, end, newOffset, selectedContent,
                                        newContent, firstPa));
}

void FTCUndoManager::saveMove(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& selStart,
                              const FTInsertionOffsetPtr& selEnd, const QString& content,
                              const FTUtilities::ParagraphAttributes& firstPa,
                              const FTUtilities::ParagraphAttributes& lastPa)
{
    // FTCUndoMove reads paragraph attributes and collects kept objects between selStart and selEnd
    // while it is made, so the moved text must already stand there.
    push(
        std::make_shared<FTCUndoMove>(shared_from_this(), start, selStart, selEnd, content, firstPa, lastPa));
}

void FTCUndoManager::saveDrop(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end,
                              const QString& content, const FTInsertionOffsetPtr& selStart,
                              const FTInsertionOffsetPtr& selEnd)
{
    // The dropped text must already stand between start and end, where the record collects its
    // kept objects.
    push(std::make_shared<FTCUndoDrop>(shared_from_this(), start, end, content, selStart, selEnd));
}

void FTCUndoManager::saveObject(const QString& name, const FTObjectPtr& object,
                                const FTInsertionOffsetPtr& position)
{
    push(std::make_shared<FTCUndoObject>(shared_from_this(), name, position, object));
}

void FTCUndoManager::savePageBreak(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end,
                                   const QString& content)
{
    push(std::make_shared<FTCUndoPageBreak>(shared_from_this(), start, end, content));
}

void FTCUndoManager::saveImageChange(const FTInsertionOffsetPtr& position, int32_t oldWidth,
                                     int32_t oldHeight, int32_t newWidth, int32_t newHeight)
{
    if (oldWidth < 1 || oldHeight < 1 || newWidth < 1 || newHeight < 1) return;
    // A change from 100 by 50 to 200 by 50 is recorded; one from 100 by 50 to the same size is
    // not, and then the stack and the open deletion stay as they are.
    if (newWidth == oldWidth && newHeight == oldHeight) return;
    push(std::make_shared<FTCUndoImage>(shared_from_this(), QStringLiteral("Image Resize"), position,
                                        oldWidth, oldHeight, newWidth, newHeight));
}

// ---- Two-step records --------------------------------------------------------------------

template <typename Record> std::shared_ptr<Record> FTCUndoManager::recentRecord() const
{
    // With nothing selected, push has laid an empty typing record over the wanted one, which is
    // then at peek(1); with a selection it is on top itself. Deeper records are left alone, since
    // they belong to earlier edits.
    if (auto top = std::dynamic_pointer_cast<Record>(peek(0))) return top;
    return std::dynamic_pointer_cast<Record>(peek(1));
}

void FTCUndoManager::saveOriginalParagraph(const QString& name)
{
    FTDocument& document = this->document();
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    if (document.isSelected(false)) {
        document.getSelectionRange(start, end);
    } else {
        start = document.getInsertionOffset();
        // A separate copy, so that start and end do not share one position object.
        end = start->clone();
    }
    // Every paragraph a paragraph command changes: the selection's, and the
    // ones holding selected items or the caret (where a selection of a
    // paragraph break alone holds none, that is the caret's paragraph).
    for (const FTParagraphPtr& paragraph : document.getSelectedParagraphs()) {
        if (!paragraph) continue;
        const int32_t index = paragraph->getAbsoluteIndex();
        // The range can grow but not shrink. With a selection from paragraph 2 to paragraph 4 and
        // selected paragraphs 2 to 5, start keeps its offset and end becomes paragraph 5, offset
        // 0. That offset is the paragraph's first position, so here end names the last paragraph
        // rather than the end of its text.
        if (index < start->paragraph) start = document.newInsertionOffset(index, 0);
        if (index > end->paragraph) end = document.newInsertionOffset(index, 0);
    }
    push(std::make_shared<FTCUndoParagraph>(shared_from_this(), name, start, end));
}

void FTCUndoManager::saveNewParagraph()
{
    if (const auto record = recentRecord<FTCUndoParagraph>()) record->setNewContent();
}

void FTCUndoManager::saveOriginalMargins(const QString& name)
{
    push(std::make_shared<FTCUndoMargins>(shared_from_this(), name, document().getDisplayMargins()));
}

void FTCUndoManager::saveNewMargins()
{
    // The margins are read from the document now, so the change must already be in place. Without
    // this step the record keeps zeros, which a redo would apply.
    if (const auto record = recentRecord<FTCUndoMargins>())
        record->setNewContent(document().getDisplayMargins());
}

void FTCUndoManager::saveOriginalPage(const QString& name)
{
    push(std::make_shared<FTCUndoPage>(shared_from_this(), name, document().getDocumentMargins()));
}

void FTCUndoManager::saveNewPage()
{
    // This pair reads the document margins, where the margins record reads the display margins.
    if (const auto record = recentRecord<FTCUndoPage>())
        record->setNewContent(document().getDocumentMargins());
}
