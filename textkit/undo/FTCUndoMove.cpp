/*
 * Takes a move or a drop back, and repeats it, by deleting one range and inserting the stored
 * content with its kept objects. In a move, selectStart and selectEnd bound the text at its new
 * place, while startPosition and endPosition bound it at the old one. Each pair counts positions
 * in a document without the text at the other place, so both directions delete first and insert
 * second. A drop has a single place and needs just one half of this.
 */
#include "FTCUndoMove.h"

#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/undo/FTCUndoDocumentSteps.h"

namespace Steps = FTCUndoDocumentSteps;

namespace {

FTParagraph& ParagraphAt(const FTDocument& document, const FTInsertionOffset& position)
{
    return FTRequire(document.getParagraph(position.paragraph), QStringLiteral("the position's paragraph"));
}

} // namespace

// ---- Move ---------------------------------------------------------------------------------

FTCUndoMove::FTCUndoMove(const std::shared_ptr<FTCUndoManager>& manager,
                         const FTInsertionOffsetPtr& startPosition, const FTInsertionOffsetPtr& selectStart,
                         const FTInsertionOffsetPtr& selectEnd, const QString& content,
                         const FTUtilities::ParagraphAttributes& firstPa,
                         const FTUtilities::ParagraphAttributes& lastPa)
    : FTCUndoBase(manager, QStringLiteral("Move")), firstPa(firstPa), lastPa(lastPa),
      selectEnd(copyOf(selectEnd, QStringLiteral("FTCUndoMove: the new end"))),
      selectStart(copyOf(selectStart, QStringLiteral("FTCUndoMove: the new start")))
{
    this->startPosition = copyOf(startPosition, QStringLiteral("FTCUndoMove: the old start"));
    const FTDocument& document = requireDoc();
    // Read from the live document, so the record must be made after the text has reached its new
    // place.
    selectStartPa = ParagraphAt(document, this->selectStart).getParagraphAttributes();
    selectEndPa = ParagraphAt(document, this->selectEnd).getParagraphAttributes();
    this->content = content;
    kept = FTCUndoKeptObjects::collect(document, this->selectStart, this->selectEnd);
}

FTCUndoMove::~FTCUndoMove() = default;

void FTCUndoMove::undo()
{
    FTDocument& document = requireDoc();
    Steps::deselectAll(document);
    // The attributes are set while the moved text is still there, as the deletion below may join
    // paragraphs. An unset destinationPa falls back to the attributes read at construction.
    ParagraphAt(document, selectStart).setParagraphAttributes(destinationPa.value_or(selectStartPa));
    ParagraphAt(document, selectEnd).setParagraphAttributes(selectEndPa);
    Steps::selectSegment(document, &selectStart, &selectEnd);
    Steps::deleteSelected(document);
    if (!destinationLook.isEmpty()) {
        document.setInsertionPoint(&selectStart, false);
        document.insertXmlString(destinationLook, false, false);
    }
    // The deletion is composed before the caret goes to the old start.
    settle(document);
    document.setInsertionPoint(&*startPosition, false);
    kept.insertXmlString(document, content, true, false);
    // The end of the text at its old place is known once the insertion has left the caret there;
    // redo deletes up to it.
    endPosition = copyOf(document.getInsertionOffset(), QStringLiteral("the caret"));
    Steps::selectSegment(document, &*startPosition, &*endPosition);
    ParagraphAt(document, *startPosition).setParagraphAttributes(firstPa);
    // The end comes last, so it decides when both positions share a paragraph: for a word put back
    // inside paragraph 3, lastPa is applied over firstPa.
    ParagraphAt(document, *endPosition).setParagraphAttributes(lastPa);
}

void FTCUndoMove::redo()
{
    FTDocument& document = requireDoc();
    Steps::deselectAll(document);
    Steps::selectSegment(document, &*startPosition, endPosition ? &*endPosition : nullptr);
    // The old place must be emptied before selectStart is used, since that position was taken with
    // the text already gone from there.
    Steps::deleteSelected(document);
    settle(document);
    document.setInsertionPoint(&selectStart, false);
    kept.insertXmlString(document, content, false, false);
    const FTInsertionOffsetPtr caret = document.getInsertionOffset();
    Steps::selectSegment(document, &selectStart, caret.get());
    ParagraphAt(document, selectStart).setParagraphAttributes(selectStartPa);
    ParagraphAt(document, selectEnd).setParagraphAttributes(selectEndPa);
}

void FTCUndoMove::settle(FTDocument& document) const
{
    document.markDirtyParagraphsForSpellCheck();
    FormattedText& control = managerControl();
    FTRequire(control.getDoc(), QStringLiteral("the control's document")).compose(0);
}

// ---- Drop ---------------------------------------------------------------------------------

FTCUndoDrop::FTCUndoDrop(const std::shared_ptr<FTCUndoManager>& manager,
                         const FTInsertionOffsetPtr& startPosition, const FTInsertionOffsetPtr& endPosition,
                         const QString& content, const FTInsertionOffsetPtr& selectStart,
                         const FTInsertionOffsetPtr& selectEnd)
    : FTCUndoBase(manager, QStringLiteral("Drop")),
      selectEnd(copyOf(selectEnd, QStringLiteral("FTCUndoDrop: the selection end"))),
      selectStart(copyOf(selectStart, QStringLiteral("FTCUndoDrop: the selection start")))
{
    this->startPosition = copyOf(startPosition, QStringLiteral("FTCUndoDrop: the start"));
    this->endPosition = copyOf(endPosition, QStringLiteral("FTCUndoDrop: the end"));
    this->content = content;
    // Collected while the dropped text is in the document, so that redo can hand back the same
    // instances after an undo has deleted them.
    kept = FTCUndoKeptObjects::collect(requireDoc(), *this->startPosition, *this->endPosition);
}

FTCUndoDrop::~FTCUndoDrop() = default;

void FTCUndoDrop::undo()
{
    FTDocument& document = requireDoc();
    Steps::selectSegment(document, &*startPosition, &*endPosition);
    Steps::deleteSelected(document);
}

void FTCUndoDrop::redo()
{
    FTDocument& document = requireDoc();
    Steps::deselectAll(document);
    document.setInsertionPoint(&*startPosition, false);
    // endPosition is not taken again: the same content goes in at the same start, and the next
    // undo relies on it ending where it did before.
    kept.insertXmlString(document, content, false, false);
}
