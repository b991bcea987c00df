/*
 * Hands a task's run and end events to the assignment named in its data, held weakly, so a task
 * whose assignment has gone passes null on to the static handlers.
 */
#include "model/assignment/QMAssignmentTask.h"

#include "model/assignment/QMAssignment.h"

QMAssignmentTask::QMAssignmentTask(const Variant& key, const QString& name, const DictionaryPtr& data,
                                   const QString& message)
    : VizuTask(key, name, data, message, false),
      m_Assignment(data ? data->Value(QMAssignment::kTaskAssignmentKey).ToObjectAs<QMAssignment>() : nullptr)
{
    SetPriority(5);
}

bool QMAssignmentTask::HandleEvent_RunTask(const Variant& key)
{
    return QMAssignment::RunTask(key, m_Assignment.lock());
}

void QMAssignmentTask::HandleEvent_EndTask(const Variant& key)
{
    QMAssignment::EndTask(key, m_Assignment.lock());
}
