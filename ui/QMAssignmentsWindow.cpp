#include "ui/QMAssignmentsWindow.h"

#include "app/QMMenuBar.h"
#include "app/QMSession.h"
#include "library/core/VizuModule_App.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/QMAssignment.h"
#include "model/QMFrettleSet.h"

#include <QListWidget>
#include <QMetaObject>

QMAssignmentsWindow::QMAssignmentsWindow() = default;

std::shared_ptr<QMSession> QMAssignmentsWindow::Session() const
{
    return std::dynamic_pointer_cast<QMSession>(GetGUISubject());
}

void QMAssignmentsWindow::Setup(VizuSubjectObj*)
{
    setWindowTitle(QStringLiteral("Assignments"));
    m_List = new QListWidget(this);
    setCentralWidget(m_List);
    resize(420, 360);
    SetMenuBar(QMMenuBar::Instance());
}

void QMAssignmentsWindow::UpdateUI(const QString&)
{
    const auto session = Session();
    if (!session || !m_List) return;
    m_List->clear();
    const auto set = session->GetCurrentFrettleSet();
    if (!set || !set->IsOpen()) return;
    for (const VizuDataObjPtr& data : set->GetDataValues())
        if (const auto assignment = std::dynamic_pointer_cast<QMAssignment>(data))
            m_List->addItem(assignment->GetTitle());
}

void QMAssignmentsWindow::Quit()
{
    const auto session = Session();
    if (!session) return;
    session->Quit();
    // The user kept unsaved work: the program goes on, and so does its main window.
    if (!VizuModule_App::IsAppQuitting())
        VizuModule_WindowManager::ShowWindowAndNotify(session.get(), 1, true, true);
}

bool QMAssignmentsWindow::_FileOpenFrettleSet_Action()
{
    if (const auto session = Session()) session->OpenFrettleSet(nullptr);
    return true;
}

bool QMAssignmentsWindow::_FileCloseFrettleSet_Action()
{
    if (const auto session = Session())
        if (const auto set = session->GetCurrentFrettleSet(); set && set->IsOpen()) set->Close(false);
    return true;
}
