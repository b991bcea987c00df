/*
 * Records which spread, story and note are current and makes them current again before a note
 * action works. Setup or the first DoAction fills p_Selections; later runs compare it with a fresh
 * snapshot and switch just the collections that differ. The derived actions call this DoAction
 * first, inside Guarded, and stop when it answers false.
 */
#include "model/notes/QMAction_Selection.h"

#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "model/assignment/QMAssignment.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"

using VizuModule_Log::e_Guard;

QMAction_Selection::QMAction_Selection(DictionaryPtr selections) : p_Selections(std::move(selections)) {}

DictionaryPtr QMAction_Selection::CurrentSelections(const std::shared_ptr<QMAssignment>& assignment)
{
    auto selections = std::make_shared<Dictionary>();
    if (!assignment) return selections;
    if (const auto spreads = assignment->cp_Spreads())
        selections->SetValue(Variant(static_cast<int32_t>(Spread)), spreads->GetCurrentID());
    if (const auto stories = assignment->cp_Stories())
        selections->SetValue(Variant(static_cast<int32_t>(Story)), stories->GetCurrentID());
    if (const auto notes = assignment->cp_Notes())
        selections->SetValue(Variant(static_cast<int32_t>(Note)), notes->GetCurrentID());
    return selections;
}

void QMAction_Selection::Setup(const std::shared_ptr<QMAssignment>& assignment)
{
    if (!p_Selections) p_Selections = CurrentSelections(assignment);
}

bool QMAction_Selection::DoAction(const std::shared_ptr<QMAssignment>& assignment, bool)
{
    p_CurSelections = CurrentSelections(assignment);
    if (!p_Selections) {
        // Both members now point to one dictionary, so an ID a derived action writes afterwards
        // shows in both. A nil assignment gets here too and records an empty dictionary.
        p_Selections = p_CurSelections;
        return true;
    }
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMAction_Selection.DoAction"),
                                              Variant(assignment), QStringLiteral("Assignment"), false))
        return false;
    if (const auto spreads = assignment->cp_Spreads(); spreads && !SetDataSelection(Spread, *spreads, false))
        return false;
    // Leaving the current story stores its pending edits (or refuses when they do not store).
    if (const auto stories = assignment->cp_Stories(); stories && !SetDataSelection(Story, *stories, false))
        return false;
    if (const auto notes = assignment->cp_Notes(); notes && !SetDataSelection(Note, *notes, false))
        return false;
    // The snapshot is out of date once the collections have switched, so it is replaced by the
    // recorded selection.
    p_CurSelections = p_Selections;
    return true;
}

bool QMAction_Selection::SetDataSelection(e_Type type, VizuDataSet& dataSet, bool byIndex)
{
    const Variant key(static_cast<int32_t>(type));
    // SetDataSelection compares two entries, so a type missing on either side counts as nothing to
    // do, not as a failure.
    if (!p_Selections->HasKey(key) || !p_CurSelections->HasKey(key)) return true;
    const Variant target = p_Selections->Value(key);
    // Skipping an equal entry avoids needless reselection, which for a story would mean leaving it
    // and storing its edits.
    if (target.Equals(p_CurSelections->Value(key))) return true;
    if (byIndex) {
        dataSet.SelectCurrentByIdx(target.ToInt32());
        return dataSet.GetCurrentIdx() == target.ToInt32();
    }
    dataSet.SelectCurrentByID(target);
    // The result is read back from the collection, as a selection can be refused. With 5 recorded
    // and 2 current, the answer is true once the current ID reads 5, and false if it still reads
    // 2.
    return dataSet.GetCurrentID().Equals(target);
}

QMActionObjectPtr QMAction_Selection::GetUndoAction()
{
    // QMActions raises an error on a nil reverse, so an action put on its stacks has to override
    // this.
    return nullptr;
}

std::shared_ptr<QMNotes> QMAction_Selection::ValidNotes(const QString& method,
                                                        const std::shared_ptr<QMAssignment>& assignment)
{
    auto notes = assignment ? assignment->cp_Notes() : nullptr;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(notes), QStringLiteral("Notes"), false))
        return nullptr;
    return notes;
}

bool QMAction_Selection::Guarded(const QString& method, const std::function<bool()>& work)
{
    return VizuModule_Log::Guarded(method, e_Guard::Handler, work);
}
