#pragma once

#include "ui/QMSessionWindowBase.h"

#include <memory>
#include <QString>

class QMActions;
class QMAssignment;
class QMCombStyles;
class QMNotes;
class QMSession;
class QMSpreads;
class QMStories;

// Base of the windows of an assignment (windows kPreview to kFrettling): the assignment
// the window is set up with and what it reads through it. The assignment is
// the window's subject; each window takes it in its Setup event.
class QMAssignmentWindowBase : public QMSessionWindowBase
{
    Q_OBJECT

public:
    std::shared_ptr<QMAssignment> assignment() const { return p_Assignment; }

    // Read through the assignment at each use; nil before set-up. The session
    // is nil too when the assignment's session is not the program's.
    std::shared_ptr<QMSession> cp_Session() const;
    std::shared_ptr<QMActions> cp_Actions() const;
    std::shared_ptr<QMCombStyles> cp_CombStyles() const;
    std::shared_ptr<QMNotes> cp_Notes() const;
    std::shared_ptr<QMSpreads> cp_Spreads() const;
    std::shared_ptr<QMStories> cp_Stories() const;

protected:
    // Takes the subject as the window's assignment; a subject that is none
    // raises TypeMismatchException, named after method.
    void SetupAssignment(VizuSubjectObj* subject, const QString& method);
    // Nothing to show while the assignment is not loaded or once it is exported.
    bool CancelNotify() override;

    std::shared_ptr<QMAssignment> p_Assignment;
};
