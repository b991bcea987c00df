/*
 * Swaps a formatted range between two stored kit XML versions, for character and for paragraph
 * formatting. Each record copies its positions and collects the range's kept objects up front;
 * undo and redo then share one changeContent that selects, deletes, inserts and selects again. The
 * character record is handed both versions. The paragraph record reads the old one while it is
 * built, so it must exist before the change, and setNewContent must run after the change and
 * before a redo.
 */
#include "FTCUndoContent.h"

#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/undo/FTCUndoDocumentSteps.h"

namespace Steps = FTCUndoDocumentSteps;

// ---- Character formatting ---------------------------------------------------------------

FTCUndoContent::FTCUndoContent(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                               const FTInsertionOffsetPtr& startPosition,
                               const FTInsertionOffsetPtr& endPosition, const QString& originalContent,
                               const QString& newContent)
    : FTCUndoBase(manager, name), newContent(newContent), originalContent(originalContent)
{
    this->startPosition = copyOf(startPosition, QStringLiteral("FTCUndoContent: the start"));
    this->endPosition = copyOf(endPosition, QStringLiteral("FTCUndoContent: the end"));
    // Collected from the document as it stands now, so both positions must fit its present text.
    // Undo and redo share this one set.
    kept = FTCUndoKeptObjects::collect(requireDoc(), *this->startPosition, *this->endPosition);
}

FTCUndoContent::~FTCUndoContent() = default;

void FTCUndoContent::redo()
{
    changeContent(newContent);
}

void FTCUndoContent::undo()
{
    changeContent(originalContent);
}

void FTCUndoContent::changeContent(const QString& xml)
{
    FTDocument& document = requireDoc();
    Steps::selectSegment(document, &*startPosition, &*endPosition);
    Steps::deleteSelected(document);
    // The deletion leaves the caret at the range's start, which is where the XML goes in.
    kept.insertXmlString(document, xml, false, false);
    Steps::selectSegment(document, &*startPosition, &*endPosition);
}

// ---- Paragraph formatting ---------------------------------------------------------------

FTCUndoParagraph::FTCUndoParagraph(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                                   const FTInsertionOffsetPtr& startPosition,
                                   const FTInsertionOffsetPtr& endPosition)
    : FTCUndoBase(manager, name)
{
    this->startPosition = copyOf(startPosition, QStringLiteral("FTCUndoParagraph: the start"));
    this->endPosition = copyOf(endPosition, QStringLiteral("FTCUndoParagraph: the end"));
    FTDocument& document = requireDoc();
    // Widens the range to whole paragraphs: paragraph 2 offset 5 to paragraph 3 offset 1 becomes
    // paragraph 2 offset 0 to the full length of paragraph 3. Only the record's own copies move.
    this->startPosition->offset = 0;
    this->endPosition->offset = FTRequire(document.getParagraph(this->endPosition->paragraph),
                                          QStringLiteral("FTCUndoParagraph: the end's paragraph"))
                                    .getLength();
    originalContent = Steps::getXML(document, *this->startPosition, *this->endPosition);
    keptOriginal = FTCUndoKeptObjects::collect(document, *this->startPosition, *this->endPosition);
}

FTCUndoParagraph::~FTCUndoParagraph() = default;

void FTCUndoParagraph::setNewContent()
{
    FTDocument& document = requireDoc();
    // Uses the positions the constructor widened, so the change must leave the paragraph count and
    // the text's length as they were.
    newContent = Steps::getXML(document, *startPosition, *endPosition);
    keptNew = FTCUndoKeptObjects::collect(document, *startPosition, *endPosition);
}

void FTCUndoParagraph::redo()
{
    changeContent(newContent, keptNew);
}

void FTCUndoParagraph::undo()
{
    changeContent(originalContent, keptOriginal);
}

void FTCUndoParagraph::changeContent(const QString& xml, const FTCUndoKeptObjects& objects)
{
    FTDocument& document = requireDoc();
    Steps::selectSegment(document, &*startPosition, &*endPosition);
    Steps::deleteSelected(document);
    // The first flag is true here, unlike in the character record: a range of a single paragraph
    // must also take the attributes stored in the XML, since they are what this step changes.
    objects.insertXmlString(document, xml, true, false);
    Steps::selectSegment(document, &*startPosition, &*endPosition);
}
