#pragma once

#include "textkit/base/FTUtilities.h"
#include "textkit/undo/FTCUndoBase.h"
#include "textkit/undo/FTCUndoKeptObjects.h"
#include "textkit/undo/FTCUndoXml.h"

// The deletion of the selection as one undo step, named by the command
// ("Clear", "Cut", "Delete", "Forward Delete"). Made before the deletion
// with the range and its kit XML; it also keeps the attributes of the
// range's first and last paragraphs, which the join and the re-insertion
// would otherwise overwrite. Undo puts the range back selected.
class FTCUndoDelete : public FTCUndoBase
{
public:
    // FTException for a missing position or a paragraph that is not there.
    FTCUndoDelete(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                  const FTInsertionOffsetPtr& startPosition, const FTInsertionOffsetPtr& endPosition,
                  const QString& content);
    ~FTCUndoDelete() override;

    void redo() override;
    void undo() override;

private:
    FTUtilities::ParagraphAttributes firstPa;
    FTUtilities::ParagraphAttributes lastPa;
    FTCUndoKeptObjects kept;
};

// A paste, or the insertion of a custom object, as one undo step ("Paste"
// or the caller's name). Made after the insertion with the selection it
// replaced (both ends the caret when there was none) and that selection's
// kit XML, the caret after the insertion, the inserted range's kit XML and
// the start paragraph's attributes from before.
class FTCUndoPaste : public FTCUndoBase
{
public:
    // Either end may be missing (then undo removes nothing); FTException for
    // no new offset.
    FTCUndoPaste(const QString& name, const std::shared_ptr<FTCUndoManager>& manager,
                 const FTInsertionOffsetPtr& startPosition, const FTInsertionOffsetPtr& endPosition,
                 const FTInsertionOffsetPtr& newOffset, const FTCUndoXml& selectedContent,
                 const FTCUndoXml& newContent, const FTUtilities::ParagraphAttributes& firstPa);
    ~FTCUndoPaste() override;

    void redo() override;
    void undo() override;

private:
    FTUtilities::ParagraphAttributes firstPa;
    FTCUndoXml newContent;
    FTInsertionOffset newOffset;
    FTCUndoXml selectedContent;
    // The inserted range's markers.
    FTCUndoKeptObjects kept;
};
