#pragma once

#include "textkit/undo/FTCUndoBase.h"
#include "textkit/undo/FTCUndoKeptObjects.h"

// A character formatting command as one undo step named after the command.
// The caller hands the range with its kit XML before and after the change;
// a formatting change keeps the text's length, so the positions hold for
// both. Undo and redo replace the range with the other version and select
// it; the receiving paragraph keeps its own attributes.
class FTCUndoContent : public FTCUndoBase
{
public:
    // FTException for a missing position.
    FTCUndoContent(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                   const FTInsertionOffsetPtr& startPosition, const FTInsertionOffsetPtr& endPosition,
                   const QString& originalContent, const QString& newContent);
    ~FTCUndoContent() override;

    void redo() override;
    void undo() override;

private:
    void changeContent(const QString& xml);

    QString newContent;
    QString originalContent;
    // The markers of the range, the same before and after the change.
    FTCUndoKeptObjects kept;
};

// A paragraph formatting command as one undo step named after the command.
// Pushed before the change, it widens the range to whole paragraphs and
// reads their kit XML; the manager has it read the new version after the
// change. Restoring applies the stored attributes to every paragraph.
class FTCUndoParagraph : public FTCUndoBase
{
public:
    // FTException for a missing position or an end in no paragraph.
    FTCUndoParagraph(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                     const FTInsertionOffsetPtr& startPosition, const FTInsertionOffsetPtr& endPosition);
    ~FTCUndoParagraph() override;

    void redo() override;
    void undo() override;
    // Reads the range's kit XML after the change.
    void setNewContent();

private:
    void changeContent(const QString& xml, const FTCUndoKeptObjects& objects);

    QString newContent;
    QString originalContent;
    FTCUndoKeptObjects keptNew;
    FTCUndoKeptObjects keptOriginal;
};
