#pragma once

#include "model/notes/QMAction_Selection.h"

#include <memory>

class QMNote;

// Removes the current note, asking first when done for the first time (a
// remembered answer is taken); a redo does not ask again. Afterwards no note
// is selected in the shared selection. Its reverse adds the same note back.
class QMAction_Note_Remove : public QMAction_Selection
{
public:
    explicit QMAction_Note_Remove(DictionaryPtr selections);

    // False when the selection cannot be brought back, no note is current or
    // the user declines; errors are logged.
    bool DoAction(const std::shared_ptr<QMAssignment>& assignment, bool firstTime) override;
    // Adding the removed note, sharing the selection.
    QMActionObjectPtr GetUndoAction() override;

protected:
    std::shared_ptr<QMNote> p_OldNote;
};
