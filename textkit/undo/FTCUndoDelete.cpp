/*
 * Undoes and redoes the removal of a range and the insertion of pasted content. Both records hold
 * positions by value, kit XML and the objects collected from the document at construction. The
 * deletion record must therefore be made while its range is still there, the paste record once the
 * new content is in. Undoing a deletion inserts and redoing it deletes; undoing a paste removes
 * the inserted range and brings back the replaced selection, and redoing it goes the other way.
 */
#include "FTCUndoDelete.h"

#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/undo/FTCUndoDocumentSteps.h"

namespace Steps = FTCUndoDocumentSteps;

namespace {

FTParagraph& ParagraphAt(const FTDocument& document, const FTInsertionOffset& position)
{
    return FTRequire(document.getParagraph(position.paragraph), QStringLiteral("the position's paragraph"));
}

// Turns an absent position into the null that the selection and caret calls take. The result
// points into the record's own member, so it must not outlive it.
const FTInsertionOffset* Pointer(const std::optional<FTInsertionOffset>& position)
{
    return position ? &*position : nullptr;
}

} // namespace

// ---- Deletion -----------------------------------------------------------------------------

FTCUndoDelete::FTCUndoDelete(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                             const FTInsertionOffsetPtr& startPosition,
                             const FTInsertionOffsetPtr& endPosition, const QString& content)
    : FTCUndoBase(manager, name)
{
    this->startPosition = copyOf(startPosition, QStringLiteral("FTCUndoDelete: the start"));
    this->endPosition = copyOf(endPosition, QStringLiteral("FTCUndoDelete: the end"));
    this->content = content;
    const FTDocument& document = requireDoc();
    // Read before the deletion joins the two paragraphs. For a range inside one paragraph both
    // copies hold the same attributes.
    firstPa = ParagraphAt(document, *this->startPosition).getParagraphAttributes();
    lastPa = ParagraphAt(document, *this->endPosition).getParagraphAttributes();
    kept = FTCUndoKeptObjects::collect(document, *this->startPosition, *this->endPosition);
}

FTCUndoDelete::~FTCUndoDelete() = default;

void FTCUndoDelete::redo()
{
    FTDocument& document = requireDoc();
    Steps::selectSegment(document, &*startPosition, &*endPosition);
    Steps::deleteSelected(document);
}

void FTCUndoDelete::undo()
{
    FTDocument& document = requireDoc();
    Steps::deselectAll(document);
    document.setInsertionPoint(&*startPosition, false);
    kept.insertXmlString(document, content, false, false);
    Steps::selectSegment(document, &*startPosition, &*endPosition);
    // Comes last because the end paragraph exists again only once the content is back in.
    ParagraphAt(document, *startPosition).setParagraphAttributes(firstPa);
    ParagraphAt(document, *endPosition).setParagraphAttributes(lastPa);
}

// ---- Paste --------------------------------------------------------------------------------

FTCUndoPaste::FTCUndoPaste(const QString& name, const std::shared_ptr<FTCUndoManager>& manager,
                           const FTInsertionOffsetPtr& startPosition, const FTInsertionOffsetPtr& endPosition,
                           const FTInsertionOffsetPtr& newOffset, const FTCUndoXml& selectedContent,
                           const FTCUndoXml& newContent, const FTUtilities::ParagraphAttributes& firstPa)
    : FTCUndoBase(manager, name), firstPa(firstPa), newContent(newContent),
      newOffset(copyOf(newOffset, QStringLiteral("FTCUndoPaste: the new offset"))),
      selectedContent(selectedContent)
{
    // Either end may be absent here, so copyOf runs only for one that is present and the empty
    // description is not needed.
    if (startPosition) this->startPosition = copyOf(startPosition, QString());
    if (endPosition) this->endPosition = copyOf(endPosition, QString());
    // Covers the inserted content, from the start to the caret after it, and not the selection it
    // replaced.
    if (this->startPosition)
        kept = FTCUndoKeptObjects::collect(requireDoc(), *this->startPosition, this->newOffset);
}

FTCUndoPaste::~FTCUndoPaste() = default;

void FTCUndoPaste::undo()
{
    FTDocument& document = requireDoc();
    if (startPosition && endPosition) {
        // The inserted content ends at newOffset; endPosition belongs to the replaced selection
        // and may lie elsewhere.
        Steps::deleteRange(document, *startPosition, newOffset);
        // deleteRange leaves the caret at the start, so this is the paragraph the paste began in,
        // and it gets back its attributes from before.
        const FTParagraphPtr current =
            FTRequire(document.getInsertionPoint(), QStringLiteral("the caret")).getCurrentParagraph();
        FTRequire(current, QStringLiteral("the caret's paragraph")).setParagraphAttributes(firstPa);
    }
    Steps::deselectAll(document);
    if (selectedContent.isEmpty()) return;
    // Without a selection the content is the start paragraph's look alone.
    document.insertXmlString(selectedContent.bytes(), true, true);
    // Equal ends mean the paste replaced no selection, so only the caret remains.
    if (startPosition && endPosition && *startPosition != *endPosition)
        Steps::selectSegment(document, Pointer(startPosition), Pointer(endPosition));
}

void FTCUndoPaste::redo()
{
    FTDocument& document = requireDoc();
    // What an earlier redo left selected is not pasted over.
    Steps::deselectAll(document);
    if (!selectedContent.isEmpty()) {
        Steps::selectSegment(document, Pointer(startPosition), Pointer(endPosition));
        Steps::deleteSelected(document);
    }
    // Set explicitly because the deletion above is skipped when there is no replaced content.
    document.setInsertionPoint(Pointer(startPosition), false);
    kept.insertXmlString(document, newContent.bytes(), true, false);
    Steps::selectSegment(document, Pointer(startPosition), &newOffset);
}
