/*
 * Swaps the box of the current note as one undoable step. DoAction brings back the recorded
 * selection, remembers the box in place and sets its own; GetUndoAction makes the same kind of
 * action with the remembered box, so undo and redo alternate between the two.
 */
#include "model/notes/QMAction_Note_SetPreview.h"

#include "model/assignment/QMAssignment.h"
#include "model/notes/QMNotePreview.h"
#include "model/notes/QMNotes.h"

QMAction_Note_SetPreview::QMAction_Note_SetPreview(std::shared_ptr<QMNotePreview> notePreview,
                                                   DictionaryPtr selections)
    : QMAction_Selection(std::move(selections)), p_NotePreview(std::move(notePreview))
{
}

bool QMAction_Note_SetPreview::DoAction(const std::shared_ptr<QMAssignment>& assignment, bool firstTime)
{
    static const QString method = QStringLiteral("QMAction_Note_SetPreview.DoAction");
    return Guarded(method, [&] {
        if (!QMAction_Selection::DoAction(assignment, firstTime)) return false;
        const auto notes = ValidNotes(method, assignment);
        if (!notes) return false;
        if (!notes->HasCurrent()) return false;
        // Must be read before the new box is set, or the reverse would put back the box just
        // placed.
        p_OldNotePreview = notes->GetCurrentPreview();
        notes->SetCurrentPreview(p_NotePreview);
        return true;
    });
}

QMActionObjectPtr QMAction_Note_SetPreview::GetUndoAction()
{
    return std::make_shared<QMAction_Note_SetPreview>(p_OldNotePreview, p_Selections);
}
