#pragma once

// What the road's Quillmate steps share: the program with the layout host that
// ./run.sh gives it (the build's own bundle, found where run.sh points the
// program) running, and its assignments window; its file dialogs answered with
// `opened` and `saved` as a user types them, and clicks on the window's
// buttons that wait for their task or its refusal.

#include "app/application/QMFileType.h"
#include "app/application/QMFolderType.h"
#include "app/LayoutInstallationsSupport.h"
#include "common/GuiTestHelpers.h"
#include "common/ProgramLanguages.h"
#include "framework/AppBundle.h"
#include "framework/OpenDialog.h"
#include "framework/ProcessInfo.h"
#include "framework/SaveDialog.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMWindowIDs.h"
#include "model/frettleset/QMFrettleSet.h"
#include "road/RoadFileDialogs.h"
#include "road/RoadFolder.h"
#include "tests/common/TestPaths.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMModule_Windows.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <optional>
#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <set>
#include <sys/resource.h>
#include <unistd.h>

namespace roadtest {

// The clock and the processor time of the program (this process) and of the
// build's layout host (its server and engine processes), for the log of each
// step: what the step waited beside what the processes worked.
struct StepTimes
{
    std::chrono::steady_clock::time_point clock;
    double program = 0;
    std::map<int64_t, double> host;

    static StepTimes Now()
    {
        StepTimes times;
        times.clock = std::chrono::steady_clock::now();
        rusage usage = {};
        ::getrusage(RUSAGE_SELF, &usage);
        times.program = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
        const QString folder = qmtest::paths::ShippedApplications(u"/");
        for (const ProcessInfo::Process& process : ProcessInfo::List())
            if (process.path && process.path->NativePath().startsWith(folder))
                times.host[process.id] = ProcessSeconds(process.id);
        return times;
    }
    void Print(const QString& step, const StepTimes& start) const
    {
        const double clockSeconds = std::chrono::duration<double>(clock - start.clock).count();
        double hostSeconds = 0;
        for (const auto& [id, seconds] : host) {
            const auto before = start.host.find(id);
            hostSeconds += seconds - (before != start.host.end() ? before->second : 0.0);
        }
        const double programSeconds = program - start.program;
        std::printf(
            "road: %s took %.2f s by the clock; processor %.2f s (program %.2f s, layout host %.2f s)\n",
            qPrintable(step), clockSeconds, programSeconds + hostSeconds, programSeconds, hostSeconds);
        std::fflush(stdout);
    }

private:
    static double Seconds(const timeval& value) { return value.tv_sec + value.tv_usec / 1e6; }
    // User and system time from /proc/<id>/stat (fields 14 and 15).
    static double ProcessSeconds(int64_t id)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly)) return 0;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13) return 0;
        return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
};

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
        QDir().mkpath(qmtest::paths::Screenshots());
        qputenv("QM_APPLICATIONS_DIR", qmtest::paths::ShippedApplications().toLocal8Bit());
        hostsBefore = ShippedHosts();
        const auto list = ScannedList();
        session = sessions.front();
        ASSERT_EQ(list->GetDataValues().size(), 1u) << "the build's one layout host";
        const auto entry = std::dynamic_pointer_cast<QMInDesignExecutable>(list->GetDataValues().front());
        ASSERT_TRUE(entry);
        bundle = entry->GetPath();
        ASSERT_TRUE(Run(entry));
        ASSERT_TRUE(windowtest::WaitFor([] { return Idle(); }));
        tasksBefore = log.Messages().filter(QStringLiteral("VizuTask.Run : Starting task: ")).size();
        session->AttachListener(&listener);
        fileDialogs.emplace(
            [this](QFileDialog& dialog) {
                return dialog.acceptMode() == QFileDialog::AcceptSave ? saved : opened;
            },
            [this](QFileDialog& dialog) {
                EXPECT_EQ(FileDialogProblems(dialog), QStringList()) << dialog.windowTitle().toStdString();
                if (onFileDialog) onFileDialog(dialog);
            });
        session->SetupUI();
        VizuModule_WindowManager::ShowWindowAndNotify(session.get(), QMWindowID::kMain, true, true);
        window = qobject_cast<QMAssignmentsWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(session.get(), QMWindowID::kMain));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
    }
    void TearDown() override
    {
        if (session) session->DetachListener(&listener);
        fileDialogs.reset();
        Quit();
        // The host this step launched ends with it; one that ran before stays.
        const auto launched = [this] {
            std::set<int64_t> ids;
            for (const int64_t id : ShippedHosts())
                if (!hostsBefore.count(id)) ids.insert(id);
            return ids;
        };
        for (const int64_t id : launched())
            ::kill(static_cast<pid_t>(id), SIGKILL);
        sessiontest::WaitFor([&] { return launched().empty(); });
        InstallationsFixture::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QMModule_Windows::Takedown();
        qmtest::TakedownProgramLocalization();
        QMFolderType::Takedown();
        QMFileType::Takedown();
    }

    // The processes of the build's layout host, by id.
    static std::set<int64_t> ShippedHosts()
    {
        std::set<int64_t> ids;
        const QString folder = qmtest::paths::ShippedApplications(u"/");
        for (const ProcessInfo::Process& process : ProcessInfo::List())
            if (process.path && process.path->NativePath().startsWith(folder)) ids.insert(process.id);
        return ids;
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
    // The listeners' notices so far that a command was refused ("Didn't ...").
    qsizetype Refusals() const
    {
        return listener.messages.filter(QRegularExpression(QStringLiteral("^Didn't "))).size();
    }
    // Clicks the button once earlier tasks are told finished (the window turns
    // it back on then) and waits for the task it starts, named, to end and be
    // told; the task's result. A command refused before its task starts ends
    // the wait at once: None.
    VizuModule_Tasks::e_TaskResult ClickToEnd(VizuButton* button, const QString& task)
    {
        EXPECT_TRUE(windowtest::WaitFor([&] { return AllTasksTold() && button->isEnabled(); }, 60000));
        const QString ended = QStringLiteral("VizuTask.Run : Finished task: ") + task;
        const qsizetype before = LogCount(ended);
        const qsizetype refused = Refusals();
        const StepTimes started = StepTimes::Now();
        Click(button);
        EXPECT_TRUE(windowtest::WaitFor(
            [&] { return (LogCount(ended) > before || Refusals() > refused) && AllTasksTold(); }, 240000))
            << log.Messages().join("\n").toStdString();
        StepTimes::Now().Print(task, started);
        if (LogCount(ended) == before) return VizuModule_Tasks::e_TaskResult::None;
        return VizuTask::GetLastTaskResult();
    }
    void Refresh()
    {
        session->SetChanged(Variant(QMSessionObj::kChangedFrettleSet), true);
        session->NotifyAllListeners(QStringLiteral("Test"));
    }
    void SelectOnly(const std::shared_ptr<QMAssignment>& member)
    {
        set()->SetSelected({member->GetID()});
        session->SetChanged(Variant(QMSessionObj::kChangedAssignment), true);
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
    // The build's hosts that ran before the step.
    std::set<int64_t> hostsBefore;
    std::optional<FileDialogAnswers> fileDialogs;
    // Looks at each file dialog before it is answered.
    std::function<void(QFileDialog&)> onFileDialog;
    std::shared_ptr<QMSession> session;
    QMAssignmentsWindow* window = nullptr;
    sessiontest::RecordingListener listener{QStringLiteral("road")};
    QString opened;
    QString saved;
    qsizetype tasksBefore = 0;
};

} // namespace roadtest
