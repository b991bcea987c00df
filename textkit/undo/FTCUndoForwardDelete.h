#pragma once

#include "textkit/undo/FTCUndoBase.h"

// A run of successive forward deletions as one undo step named "Forward Delete". The manager
// adds each removed object to obj (a paragraph copy where two paragraphs
// were joined) and moves paragraphPosition to the caret after the deletion.
// The stored objects are only ever copied from, so the record can be undone
// and redone any number of times.
class FTCUndoForwardDelete : public FTCUndoBase
{
public:
    // At the position, with nothing removed yet. FTException for no position,
    // no manager or a manager without its control.
    FTCUndoForwardDelete(const std::shared_ptr<FTCUndoManager>& manager,
                         const FTInsertionOffsetPtr& position);
    ~FTCUndoForwardDelete() override;

    // Undo puts copies of the removed entries back, the caret before them;
    // redo deletes them again forward from there.
    void redo() override;
    void undo() override;
};
