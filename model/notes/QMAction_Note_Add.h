#pragma once

#include "model/notes/QMAction_Selection.h"

#include <memory>

class QMNote;

// Adds a note: a new one (ID below 0) under the notes' next free ID, one
// coming back under its own; either becomes the current note, and its ID
// becomes the note of the shared selection. Its reverse removes it.
class QMAction_Note_Add : public QMAction_Selection
{
public:
    using QMAction_Selection::QMAction_Selection;
    QMAction_Note_Add(std::shared_ptr<QMNote> note, DictionaryPtr selections);

    // False when the selection cannot be brought back, the note is nil or
    // invalid, or the notes do not take it; errors are logged.
    bool DoAction(const std::shared_ptr<QMAssignment>& assignment, bool firstTime) override;
    // A removal sharing the selection.
    QMActionObjectPtr GetUndoAction() override;

protected:
    std::shared_ptr<QMNote> p_Note;
};
