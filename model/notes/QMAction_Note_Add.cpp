/*
 * Puts a note into the assignment's notes as one undoable step. DoAction first brings back the
 * recorded selection, then hands the note over and writes its ID into the dictionary shared with
 * the reverse. GetUndoAction relies on that entry.
 */
#include "model/notes/QMAction_Note_Add.h"

#include "library/core/VizuConstUtil_ValidObj.h"
#include "model/assignment/QMAssignment.h"
#include "model/notes/QMAction_Note_Remove.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotes.h"

QMAction_Note_Add::QMAction_Note_Add(std::shared_ptr<QMNote> note, DictionaryPtr selections)
    : QMAction_Selection(std::move(selections)), p_Note(std::move(note))
{
}

bool QMAction_Note_Add::DoAction(const std::shared_ptr<QMAssignment>& assignment, bool firstTime)
{
    static const QString method = QStringLiteral("QMAction_Note_Add.DoAction");
    return Guarded(method, [&] {
        if (!QMAction_Selection::DoAction(assignment, firstTime)) return false;
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_Note), QStringLiteral("Note"), true))
            return false;
        const auto notes = ValidNotes(method, assignment);
        if (!notes) return false;
        const bool fresh = p_Note->cp_ID() < 0;
        notes->AddData(p_Note, fresh);
        // A note the notes did not take is no step to undo.
        if (!notes->Was_Added()) return false;
        const int32_t id = fresh ? notes->GetCurrentID().ToInt32() : p_Note->cp_ID();
        // The reverse removes whichever note this entry selects. If note 3 was current and the new
        // one got ID 7, the entry goes from 3 to 7; left at 3, undo would remove note 3.
        p_Selections->SetValue(Variant(static_cast<int32_t>(Note)), Variant(id));
        return true;
    });
}

QMActionObjectPtr QMAction_Note_Add::GetUndoAction()
{
    return std::make_shared<QMAction_Note_Remove>(p_Selections);
}
