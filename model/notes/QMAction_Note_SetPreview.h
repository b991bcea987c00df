#pragma once

#include "model/notes/QMAction_Selection.h"

#include <memory>

class QMNotePreview;

// Puts a box on the current note (the box itself, which must carry the
// note's ID), keeping a copy of the box it replaces for its reverse. The
// preview window records one, holding the box from before, once it has
// dragged, resized or edited a note.
class QMAction_Note_SetPreview : public QMAction_Selection
{
public:
    using QMAction_Selection::QMAction_Selection;
    QMAction_Note_SetPreview(std::shared_ptr<QMNotePreview> notePreview, DictionaryPtr selections);

    // False when the selection cannot be brought back or no note is current;
    // true also when the notes refuse a box of another note. Errors are logged.
    bool DoAction(const std::shared_ptr<QMAssignment>& assignment, bool firstTime) override;
    // Putting the replaced box back, sharing the selection.
    QMActionObjectPtr GetUndoAction() override;

protected:
    std::shared_ptr<QMNotePreview> p_NotePreview;
    std::shared_ptr<QMNotePreview> p_OldNotePreview;
};
