#pragma once

#include "idml/IDML_Global.h"
#include "textkit/undo/FTCUndoBase.h"
#include "textkit/undo/FTCUndoContentItem.h"

#include <cstddef>
#include <vector>

// A run of typing as one undo step named "Typing": the text stretches typed
// at one place and the line endings entered between them, in typing order.
// While typing goes on the record keeps positions only (a keystroke costs a
// position copy); a stretch is completed at the next line ending or when
// the record is finished.
//
// Items follow each other in the document in list order, a text stretch is
// followed only by a line ending, and only the last item can be a stretch
// without an end, which finishing removes.
class FTCUndoTyping : public FTCUndoBase
{
public:
    // With one empty text stretch at the position. FTException for no
    // position, no manager or a manager without its control.
    FTCUndoTyping(const std::shared_ptr<FTCUndoManager>& manager, const FTInsertionOffsetPtr& position);
    ~FTCUndoTyping() override;

    // A line ending of the type typed at the position (the caret before the
    // document inserts it): the last item is completed first.
    void addKey(const FTInsertionOffsetPtr& position, IDML_Global::e_IDML_LineEndingType lineEnding);
    // A character (or text without line ending) typed at the position. A lone
    // CR or LF is logged and adds no item; the last item's end still moves.
    void addKey(const FTInsertionOffsetPtr& position, const QString& text);
    // Completes the last item; repeated calls change nothing more.
    void finish() override;
    // Whether the record holds anything: a line ending, a stretch with an
    // end, or more than one item.
    bool isUndoable() const override;
    // Takes the typing back item by item from the last, each from the
    // document as its typing left it: a stretch deleted, a line ending's
    // paragraphs joined; the caret goes back to where typing began.
    void undo() override;
    // Types it again in the control's current document, from where typing
    // began: the stretches key by key, the line endings with their types.
    void redo() override;

private:
    // Lets the kit's checks read the items.
    friend struct FTCUndoTypingInternals;

    // A line ending stays as it is; a stretch without an end is removed.
    void completeLastItem();
    void redoItem(FTDocument& document, size_t index) const;

    std::vector<FTCUndoContentItem> contents;
};
