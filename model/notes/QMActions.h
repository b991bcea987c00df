#pragma once

#include "framework/MenuItem.h"
#include "model/notes/QMActionObject.h"

#include <memory>
#include <vector>

class QMAssignment;
class QMActions;
using QMActionsPtr = std::shared_ptr<QMActions>;

// An assignment's history of note actions as two stacks without a limit:
// Add performs a new action and records its reverse, AddUndo records the
// reverse of a change already made, Undo and Redo move one step between the
// stacks. A new record empties the redo stack. An action that does not take
// effect, or that fails with an error, stays where it was. Main thread only;
// never saved and cleared with the assignment's loaded content.
class QMActions
{
public:
    // Made for the assignment, a reference only (the assignment owns its
    // stacks); a nil one is logged and kept as nil.
    static QMActionsPtr New(const std::shared_ptr<QMAssignment>& assignment);

    QMActions() = default;
    virtual ~QMActions() = default;
    QMActions(const QMActions&) = delete;
    QMActions& operator=(const QMActions&) = delete;

    // Setup, DoAction for the first time, and on success the reverse
    // recorded. Errors are logged, the quit error ends the program.
    virtual void Add(const QMActionObjectPtr& action);
    // Setup, then pushed on the undo stack; empties the redo stack. A nil
    // action raises NilObjectException.
    virtual void AddUndo(const QMActionObjectPtr& action);
    virtual bool CanRedo();
    virtual bool CanUndo();
    virtual void Clear();
    virtual void Constructor(const std::shared_ptr<QMAssignment>& assignment);
    virtual void Redo();
    virtual void Undo();
    // Enables "EditUndo" and "EditRedo" of the menu bar's "EditMenu" as the
    // stacks say, keeping them auto-enabled. A nil menu bar, or one without
    // those entries, raises NilObjectException.
    virtual void UpdateMenuBar(const MenuItemPtr& menuBar);

    // The stacks, last element on top; for the windows' and tests' reading.
    const std::vector<QMActionObjectPtr>& cp_UndoActions() const { return p_UndoActions; }
    const std::vector<QMActionObjectPtr>& cp_RedoActions() const { return p_RedoActions; }

private:
    // Takes the top of from, performs it as undo or redo and pushes its
    // reverse onto to; a blocked or failed action goes back onto from.
    void Step(std::vector<QMActionObjectPtr>& from, std::vector<QMActionObjectPtr>& to, const QString& method,
              const QString& blocked);

    std::weak_ptr<QMAssignment> p_Assignment;
    std::vector<QMActionObjectPtr> p_RedoActions;
    std::vector<QMActionObjectPtr> p_UndoActions;
};
