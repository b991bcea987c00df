#pragma once

// What the road's Quillmate steps share: the program with the running layout
// host and its assignments window, file dialogs answered from `opened` and
// `saved`, and clicks on the window's buttons that wait for their task.

#include "app/LayoutInstallationsSupport.h"
#include "app/QMFileType.h"
#include "app/QMFolderType.h"
#include "common/GuiTestHelpers.h"
#include "common/ProgramLanguages.h"
#include "framework/AppBundle.h"
#include "framework/OpenDialog.h"
#include "framework/SaveDialog.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/QMAssignment.h"
#include "model/QMFrettleSet.h"
#include "road/RoadFolder.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMModule_Windows.h"

#include <QDir>
#include <QTest>

namespace roadtest {

class QuillmateRoad : public sessiontest::InstallationsFixture
{
protected:
    void SetUp() override
    {
        InstallationsFixture::SetUp();
        // The build's own resources, as the program finds them: the package
        // then carries the real read-me, help and Parcelmate.
        VizuModule_FolderItem::g_AppResourcesFolder = AppBundle::Resources();
        QMFileType::Setup();
        QMFolderType::Setup();
        qmtest::SetupProgramLocalization();
        qmtest::UseBothTextSystems(Locale());
        QMModule_Windows::Setup();
        VizuConstUtil_Busy::Setup();
        QDir().mkpath(QStringLiteral(QM_SCREENSHOT_DIR));
        bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("8.0.0"));
        const auto list = ScannedList();
        session = sessions.front();
        const auto entry = EntryOf(list, bundle);
        ASSERT_TRUE(entry);
        ASSERT_TRUE(Run(entry));
        ASSERT_TRUE(windowtest::WaitFor([] { return Idle(); }));
        tasksBefore = log.Messages().filter(QStringLiteral("VizuTask.Run : Starting task: ")).size();
        session->AttachListener(&listener);
        OpenDialog::SetTestScript(
            [this](const OpenDialog::Request&) { return FolderItem::FromPath(opened); });
        SaveDialog::SetTestScript([this](const SaveDialog::Request&) { return FolderItem::FromPath(saved); });
        session->SetupUI();
        VizuModule_WindowManager::ShowWindowAndNotify(session.get(), 1, true, true);
        window = qobject_cast<QMAssignmentsWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(session.get(), 1));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
    }
    void TearDown() override
    {
        if (session) session->DetachListener(&listener);
        OpenDialog::SetTestScript({});
        SaveDialog::SetTestScript({});
        Quit();
        InstallationsFixture::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QMModule_Windows::Takedown();
        qmtest::TakedownProgramLocalization();
        QMFolderType::Takedown();
        QMFileType::Takedown();
    }

    std::shared_ptr<QMFrettleSet> set() { return session->GetCurrentFrettleSet(); }
    static bool Idle() { return !VizuModule_Tasks::IsTaskRunning(); }
    static void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5)); }
    qsizetype LogCount(const QString& line) const { return log.Messages().count(line); }
    // Whether every task started since the listener came has been told finished
    // to the listeners, as its progress timer does once after the task's end.
    bool AllTasksTold() const
    {
        return Idle() && listener.messages.count(QStringLiteral("Finished Task")) >=
                             log.Messages().filter(QStringLiteral("VizuTask.Run : Starting task: ")).size() -
                                 tasksBefore;
    }
    // Clicks the button once earlier tasks are told finished (the window turns
    // it back on then) and waits for the task it starts, named, to end and be
    // told; the task's result.
    VizuModule_Tasks::e_TaskResult ClickToEnd(VizuButton* button, const QString& task)
    {
        EXPECT_TRUE(windowtest::WaitFor([&] { return AllTasksTold() && button->isEnabled(); }, 60000));
        const QString ended = QStringLiteral("VizuTask.Run : Finished task: ") + task;
        const qsizetype before = LogCount(ended);
        Click(button);
        EXPECT_TRUE(windowtest::WaitFor([&] { return LogCount(ended) > before && AllTasksTold(); }, 240000))
            << log.Messages().join("\n").toStdString();
        return VizuTask::GetLastTaskResult();
    }
    void Refresh()
    {
        session->SetChanged(Variant(0), true);
        session->NotifyAllListeners(QStringLiteral("Test"));
    }
    void SelectOnly(const std::shared_ptr<QMAssignment>& member)
    {
        set()->SetSelected({member->GetID()});
        session->SetChanged(Variant(1), true);
        session->NotifyAllListeners(QStringLiteral("Test"));
    }
    std::shared_ptr<QMAssignment> MemberNamed(const QString& name)
    {
        for (const Variant& id : set()->GetDataKeys())
            if (const auto member = set()->GetAssignmentByID(id);
                member->GetPref(QStringLiteral("Name")).ToText() == name)
                return member;
        return nullptr;
    }
    // Opens the Frettle Set with the window's button.
    void OpenSet(const QString& folder)
    {
        opened = folder;
        ClickToEnd(window->bbnOpenFrettleSet(), QStringLiteral("OpenFrettleSet"));
        ASSERT_TRUE(set()->IsOpen() && set()->HasData()) << log.Messages().join("\n").toStdString();
        Refresh();
    }

    QString bundle;
    std::shared_ptr<QMSession> session;
    QMAssignmentsWindow* window = nullptr;
    sessiontest::RecordingListener listener{QStringLiteral("road")};
    QString opened;
    QString saved;
    qsizetype tasksBefore = 0;
};

} // namespace roadtest
