#pragma once

#include "library/tasks/VizuTask.h"

#include <memory>

class QMAssignment;

// The body of the load and save tasks (9 and 12) until the program's task
// class takes them over: each runs the callback of the assignment its data
// names (QMAssignment::kTaskAssignmentKey), on the task's own thread. A
// stopped load leaves that assignment with nothing loaded.
class QMAssignmentTask : public VizuTask
{
public:
    QMAssignmentTask(const Variant& key, const QString& name, const DictionaryPtr& data,
                     const QString& message);

protected:
    bool HandleEvent_RunTask(const Variant& key) override;
    void HandleEvent_EndTask(const Variant& key) override;

private:
    // Kept apart from the data, which a stop empties before the end handler runs.
    std::weak_ptr<QMAssignment> m_Assignment;
};
