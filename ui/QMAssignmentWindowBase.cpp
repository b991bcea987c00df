#include "ui/QMAssignmentWindowBase.h"

#include "app/session/QMSession.h"
#include "framework/Exceptions.h"
#include "model/assignment/QMAssignment.h"

std::shared_ptr<QMSession> QMAssignmentWindowBase::cp_Session() const
{
    if (!p_Assignment) return nullptr;
    return std::dynamic_pointer_cast<QMSession>(p_Assignment->cp_Session());
}

std::shared_ptr<QMActions> QMAssignmentWindowBase::cp_Actions() const
{
    return p_Assignment ? p_Assignment->cp_Actions() : nullptr;
}

std::shared_ptr<QMCombStyles> QMAssignmentWindowBase::cp_CombStyles() const
{
    return p_Assignment ? p_Assignment->cp_CombStyles() : nullptr;
}

std::shared_ptr<QMNotes> QMAssignmentWindowBase::cp_Notes() const
{
    return p_Assignment ? p_Assignment->cp_Notes() : nullptr;
}

std::shared_ptr<QMSpreads> QMAssignmentWindowBase::cp_Spreads() const
{
    return p_Assignment ? p_Assignment->cp_Spreads() : nullptr;
}

std::shared_ptr<QMStories> QMAssignmentWindowBase::cp_Stories() const
{
    return p_Assignment ? p_Assignment->cp_Stories() : nullptr;
}

void QMAssignmentWindowBase::SetupAssignment(VizuSubjectObj* subject, const QString& method)
{
    auto* assignment = dynamic_cast<QMAssignment*>(subject);
    if (!assignment) throw TypeMismatchException(method + QStringLiteral(" : Subject is no assignment."));
    p_Assignment = assignment->shared_from_this();
}

bool QMAssignmentWindowBase::CancelNotify()
{
    if (!p_Assignment || !p_Assignment->IsLoaded()) return true;
    return p_Assignment->IsExported();
}
