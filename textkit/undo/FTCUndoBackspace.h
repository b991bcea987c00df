#pragma once

#include "textkit/undo/FTCUndoBase.h"

// A run of successive Backspace deletions as one undo step named "Backspace". The manager
// adds each removed object to obj (a paragraph copy where two paragraphs
// were joined) and moves paragraphPosition to the caret after the deletion.
// The stored objects are only ever copied from, so the record can be undone
// and redone any number of times.
class FTCUndoBackspace : public FTCUndoBase
{
public:
    // At the position, with nothing removed yet. FTException for no position,
    // no manager or a manager without its control.
    FTCUndoBackspace(const std::shared_ptr<FTCUndoManager>& manager, const FTInsertionOffsetPtr& position);
    ~FTCUndoBackspace() override;

    // Undo puts copies of the removed entries back; redo deletes them
    // again forward from the caret position.
    void redo() override;
    void undo() override;
};
