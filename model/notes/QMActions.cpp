/*
 * Performs note actions and keeps their reverses on two stacks, so that steps can be undone and
 * redone. Add runs an action and passes its reverse to AddUndo; Undo and Redo both go through
 * Step, which runs the top of one stack and pushes the reverse onto the other. The assignment is
 * held weakly and locked for each call, so the history does not keep it alive. UpdateMenuBar shows
 * the state of the stacks in the menu.
 */
#include "model/notes/QMActions.h"

#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "model/assignment/QMAssignment.h"

using VizuModule_Log::e_Guard;

QMActionsPtr QMActions::New(const std::shared_ptr<QMAssignment>& assignment)
{
    auto actions = std::make_shared<QMActions>();
    actions->Constructor(assignment);
    return actions;
}

void QMActions::Constructor(const std::shared_ptr<QMAssignment>& assignment)
{
    if (VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMActions.Constructor"), Variant(assignment),
                                             QStringLiteral("Assignment"), false))
        p_Assignment = assignment;
}

void QMActions::Add(const QMActionObjectPtr& action)
{
    const QString method = QStringLiteral("QMActions.Add");
    VizuModule_Log::Guard(method, e_Guard::Handler, [&] {
        if (!action) throw NilObjectException(method + QStringLiteral(" : Action Is nil."));
        const auto assignment = p_Assignment.lock();
        // Setup comes before DoAction so that the selection is recorded before the action changes
        // it. The reverse is requested after success, since it is built from what DoAction stored.
        action->Setup(assignment);
        if (action->DoAction(assignment, true)) AddUndo(action->GetUndoAction());
    });
}

void QMActions::AddUndo(const QMActionObjectPtr& action)
{
    if (!action) throw NilObjectException(QStringLiteral("QMActions.AddUndo : Action Is nil."));
    action->Setup(p_Assignment.lock());
    p_UndoActions.push_back(action);
    // Redo steps belong to the state before this change. After two undos and one new action, the
    // two redo steps are dropped.
    if (CanRedo()) p_RedoActions.clear();
}

bool QMActions::CanRedo()
{
    return !p_RedoActions.empty();
}

bool QMActions::CanUndo()
{
    return !p_UndoActions.empty();
}

void QMActions::Clear()
{
    p_UndoActions.clear();
    p_RedoActions.clear();
}

void QMActions::Undo()
{
    Step(p_UndoActions, p_RedoActions, QStringLiteral("QMActions.Undo"),
         QStringLiteral("QMActions.Undo : Blocked undo action."));
}

void QMActions::Redo()
{
    Step(p_RedoActions, p_UndoActions, QStringLiteral("QMActions.Redo"),
         QStringLiteral("QMActions.Redo : Blocked redo action."));
}

void QMActions::Step(std::vector<QMActionObjectPtr>& from, std::vector<QMActionObjectPtr>& to,
                     const QString& method, const QString& blocked)
{
    if (from.empty()) return;
    const QMActionObjectPtr action = from.back();
    // Taken off before it runs, so each way out has to put it somewhere: its reverse onto the
    // other stack, or the action itself back onto this one.
    from.pop_back();
    const bool stepped = VizuModule_Log::Guard(method, e_Guard::Handler, [&] {
        if (!action->DoAction(p_Assignment.lock(), false)) {
            // The blocked action is put back here and the work ends without an error, so the push
            // after the guard, meant for errors, does not add it a second time.
            from.push_back(action);
            VizuModule_Log::LogWarning(blocked);
            return;
        }
        // With three undo steps and no redo steps, one Undo leaves two and one. The reverse is
        // pushed directly because AddUndo would empty the redo stack and lose the steps still
        // waiting there.
        const QMActionObjectPtr reverse = action->GetUndoAction();
        if (!reverse) throw NilObjectException(method + QStringLiteral(" : Reverse action Is nil."));
        // Recorded as it is: it carries what the action recorded.
        to.push_back(reverse);
    });
    // Kept in the history, as a blocked one is.
    if (!stepped) from.push_back(action);
}

void QMActions::UpdateMenuBar(const MenuItemPtr& menuBar)
{
    if (!menuBar) throw NilObjectException(QStringLiteral("QMActions.UpdateMenuBar : Menu Bar Is nil."));
    const MenuItemPtr editMenu = menuBar->Child(QStringLiteral("EditMenu"));
    // Both entries are set from the stacks as they are now, so this has to run again after the
    // history changes.
    VizuGUIConstUtil_Menu::SetEnabled(editMenu, QStringLiteral("EditUndo"), CanUndo(), true);
    VizuGUIConstUtil_Menu::SetEnabled(editMenu, QStringLiteral("EditRedo"), CanRedo(), true);
}
