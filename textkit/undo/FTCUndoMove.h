#pragma once

#include "textkit/base/FTUtilities.h"
#include "textkit/undo/FTCUndoBase.h"
#include "textkit/undo/FTCUndoKeptObjects.h"

#include <optional>

// A selection dragged to another place in the same control, as one undo
// step named "Move". Made after the move with where the range began, the
// moved content at its new place, its kit XML from before the move and the
// attributes of the old range's first and last paragraphs. Undo deletes at
// the new place before inserting at the old one, redo the other way round;
// each undo sets endPosition to the end of what it put back.
class FTCUndoMove : public FTCUndoBase
{
public:
    // FTException for a missing position or a paragraph that is not there.
    FTCUndoMove(const std::shared_ptr<FTCUndoManager>& manager, const FTInsertionOffsetPtr& startPosition,
                const FTInsertionOffsetPtr& selectStart, const FTInsertionOffsetPtr& selectEnd,
                const QString& content, const FTUtilities::ParagraphAttributes& firstPa,
                const FTUtilities::ParagraphAttributes& lastPa);
    ~FTCUndoMove() override;

    void redo() override;
    void undo() override;

    // Attributes of the paragraphs at the new place's ends, after the move.
    FTUtilities::ParagraphAttributes selectEndPa;
    FTUtilities::ParagraphAttributes selectStartPa;
    // Those of the paragraph the content went into, from before it went in
    // (content of several paragraphs dropped at a paragraph's start gives it
    // its own): what undo leaves there. Without them undo leaves selectStartPa.
    std::optional<FTUtilities::ParagraphAttributes> destinationPa;
    // The kit XML of the empty range at the new place before the content went
    // in: the look typing took there, which undo leaves there again.
    QString destinationLook;

private:
    // The spelling marks and the composition of the control's document
    // between the deletion and the insertion.
    void settle(FTDocument& document) const;

    FTUtilities::ParagraphAttributes firstPa;
    FTUtilities::ParagraphAttributes lastPa;
    FTInsertionOffset selectEnd;
    FTInsertionOffset selectStart;
    FTCUndoKeptObjects kept;
};

// Content dropped into the control from elsewhere, as one undo step named
// "Drop": the drop position, the caret after the insertion, the inserted
// kit XML and the selection at the time of the drop (kept, never read).
class FTCUndoDrop : public FTCUndoBase
{
public:
    // FTException for a missing position.
    FTCUndoDrop(const std::shared_ptr<FTCUndoManager>& manager, const FTInsertionOffsetPtr& startPosition,
                const FTInsertionOffsetPtr& endPosition, const QString& content,
                const FTInsertionOffsetPtr& selectStart, const FTInsertionOffsetPtr& selectEnd);
    ~FTCUndoDrop() override;

    void redo() override;
    void undo() override;

private:
    FTInsertionOffset selectEnd;
    FTInsertionOffset selectStart;
    FTCUndoKeptObjects kept;
};
