/*
 * Takes the current note out of the assignment's notes as one undoable step. DoAction brings back
 * the recorded selection, so the current note is the recorded one, asks the user on the first run,
 * and keeps the removed note. GetUndoAction builds its reverse from that kept note.
 */
#include "model/notes/QMAction_Note_Remove.h"

#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/notes/QMAction_Note_Add.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotes.h"

QMAction_Note_Remove::QMAction_Note_Remove(DictionaryPtr selections)
    : QMAction_Selection(std::move(selections))
{
}

bool QMAction_Note_Remove::DoAction(const std::shared_ptr<QMAssignment>& assignment, bool firstTime)
{
    static const QString method = QStringLiteral("QMAction_Note_Remove.DoAction");
    return Guarded(method, [&] {
        if (!QMAction_Selection::DoAction(assignment, firstTime)) return false;
        const auto notes = ValidNotes(method, assignment);
        if (!notes) return false;
        const auto note = std::dynamic_pointer_cast<QMNote>(notes->GetCurrent());
        if (!note) return false;
        if (firstTime) {
            const auto answer = VizuGUIConstUtil_UI::ShowOptionalRemoveDialog(
                500, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("RemoveNote"), false, note,
                QMPrefs::kNeverShowRemoveNote.Key(), false);
            if (answer != VizuConstUtil_Dialog::e_DialogResult::OK) return false;
        }
        // Held before the removal, as the reverse needs the object itself. Its ID comes back with
        // it: removing note 4 turns the shared entry from 4 to -1, and the reverse sets it to 4
        // again.
        p_OldNote = note;
        notes->RemoveCurrent();
        p_Selections->SetValue(Variant(static_cast<int32_t>(Note)), Variant(-1));
        return true;
    });
}

QMActionObjectPtr QMAction_Note_Remove::GetUndoAction()
{
    return std::make_shared<QMAction_Note_Add>(p_OldNote, p_Selections);
}
