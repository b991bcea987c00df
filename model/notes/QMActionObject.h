#pragma once

#include "framework/Object.h"

#include <memory>

class QMAssignment;
class QMActionObject;
using QMActionObjectPtr = std::shared_ptr<QMActionObject>;

// One undoable step of an assignment's page preview, as its undo stacks
// (QMActions) perform, undo and redo it.
class QMActionObject : public virtual Object
{
public:
    // Performs the step on the assignment; firstTime is true when it is done
    // for the first time, false when undone or redone. False: it took no
    // effect (a selection it changed on the way may stay changed).
    virtual bool DoAction(const std::shared_ptr<QMAssignment>& assignment, bool firstTime) = 0;
    // A new step that reverses this one as last performed; asked only after
    // DoAction answered true.
    virtual QMActionObjectPtr GetUndoAction() = 0;
    // Prepares the step before it is performed or stored.
    virtual void Setup(const std::shared_ptr<QMAssignment>& assignment) = 0;
};
