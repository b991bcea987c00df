/*
 * The fixture builds a package on disk, runs the application object inside the test process and
 * replaces what would block or end that process: dialogs, alerts, the display of a folder and the
 * process's end. SetUp installs the global hooks and modules, Start places the files, sends the
 * launch event and waits for the load, and the window getters then work on the assignment that
 * Start stored. The hooks write into the fixture's own members, so TearDown has to take them out
 * before the fixture goes.
 */
#pragma once

// The recipient program as a user meets it: the program beside an unpacked
// assignment, its windows installed, started and loaded; dialogs answered by
// a script (or shown for real), the file dialog and the file manager answered
// by the test.

#include "app/application/QMApplication.h"
#include "app/application/QMMenuBar.h"
#include "app/session/QMSession.h"
#include "common/GuiTestHelpers.h"
#include "common/IdmlPackages.h"
#include "common/ManyPagesPackage.h"
#include "common/ProgramLanguages.h"
#include "common/TestHome.h"
#include "framework/FolderItem.h"
#include "framework/SaveDialog.h"
#include "library/core/VizuInterfaces.h"
#include "library/core/VizuModule_App.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMWindowIDs.h"
#include "model/stories/QMStories.h"
#include "recipient/QMConstUtil_Files.h"
#include "recipient/QMRecipientApplication.h"
#include "recipient/QMSendBack.h"
#include "tests/common/TestPaths.h"
#include "ui/QMModule_Windows.h"
#include "ui/QMPreviewWindow.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace recipienttest {

// A six-page document made from a sample, with its stories.
inline bool WriteSixPages(const QString& path)
{
    return qmtest::WriteManyPagesPackage(qmtest::paths::Samples(u"/idml/four-pages-layers.idml"), path, 6);
}

using windowtest::WhenShown;

// The process's end is recorded; the program lies where the test puts it.
class TestApplication : public QMRecipientApplication
{
public:
    std::vector<int32_t> exits;
    FolderItemPtr programFolder;

protected:
    // Nothing ends here, so control returns to the caller and the program's code after this call
    // still runs in a test.
    void EndProcess(int32_t code) override { exits.push_back(code); }
    FolderItemPtr ProgramFolder() override { return programFolder; }
};

class RecipientProgram : public ::testing::Test
{
public:
    using Answer = VizuConstUtil_Dialog::e_DialogResult;

    void SetUp() override
    {
        root = qmtest::MakeTempFolder(QStringLiteral("recipient"));
        QDir().mkpath(qmtest::paths::Screenshots());
        QMConstUtil_Files::Setup();
        // The found folder is a global that outlives a fixture; without the reset a test could
        // start with the folder of the one before it.
        QMConstUtil_Files::g_AssignmentFolder.reset();
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        ScriptDialogs();
        QMSendBack::Setup();
        QMSendBack::SetFolderShowerForTests(
            [this](const FolderItemPtr& folder) { shown << folder->NativePath(); });
        qmtest::SetupProgramLocalization();
        UseLanguage(QStringLiteral("en_US"));
        QMModule_Windows::Setup();
        app = std::make_unique<TestApplication>();
    }

    void TearDown() override
    {
        // The flag is raised before the program stops and its windows go, and lowered again below,
        // because it is global and the next test in this process would inherit it.
        VizuModule_App::SetAppQuitting(true);
        if (app->IsReady()) app->Stop();
        app.reset();
        QMConstUtil_Files::g_AssignmentFolder.reset();
        // The script's lambda holds a pointer to this fixture, so it must not stay installed after
        // the fixture is destroyed.
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        QMSendBack::SetFolderShowerForTests({});
        SaveDialog::SetTestScript({});
        QMModule_Windows::Takedown();
        qmtest::TakedownProgramLocalization();
        windowtest::FlushEvents();
        QMMenuBar::Release();
        VizuModule_App::SetAppQuitting(false);
        VizuModule_App::SetAppInitialised(false);
        VizuLocalizationAlert::SetPresenter({});
        if (HasFailure())
            for (const QString& line : log.Messages())
                std::fprintf(stderr, "log: %s\n", qPrintable(line));
    }

    // Library dialogs answered in order from answers (OK when none is left), their keys recorded.
    void ScriptDialogs()
    {
        VizuGUIConstUtil_UI::Testing::SetDialogScript(
            [this](const VizuGUIConstUtil_UI::DialogRequest& request) {
                dialogs << request.textKey;
                Answer answer = Answer::OK;
                // With answers = {Cancel}, the first dialog gets Cancel and a second one gets OK,
                // since the queue is empty by then.
                if (!answers.empty()) {
                    answer = answers.front();
                    answers.pop_front();
                }
                return VizuGUIConstUtil_UI::DialogAnswer{answer, false, true};
            });
    }

    void UseLanguage(const QString& code)
    {
        language = code;
        qmtest::UseBothTextSystems(code);
    }
    // The suffix is the first two letters of the language code: "preview" under "de_DE" becomes
    // "preview_de".
    QString ShotName(const QString& name) const { return name + QLatin1Char('_') + language.left(2); }

    QString Path(const QString& relative) const { return root + QLatin1Char('/') + relative; }
    QString AssignmentPath(const QString& relative = {}) const
    {
        // An empty argument gives the assignment folder itself, without a slash at the end.
        return Path(QStringLiteral("pkg/Assignment")) +
               (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
    }

    // The program beside an assignment whose original package the writer makes; started and loaded.
    void Start(const std::function<bool(const QString& path)>& writeOriginal = qmtest::WriteSmallPackage)
    {
        // The program lies in pkg/bin and the assignment in pkg/Assignment, so the search finds it
        // from the parent folder. The ASSERT_ macros leave this method only, which is why it
        // returns void.
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("pkg/bin"))));
        ASSERT_TRUE(QDir().mkpath(AssignmentPath(QStringLiteral("Previews"))));
        ASSERT_TRUE(writeOriginal(AssignmentPath(QStringLiteral("Original.idml"))));
        // The folder must be set before the launch event, because the search for the assignment
        // starts from it.
        app->programFolder = FolderItem::FromPath(Path(QStringLiteral("pkg/bin")));
        app->Event_NewDocument();
        ASSERT_TRUE(Session());
        assignment = Session()->GetCurrentAssignment();
        ASSERT_TRUE(assignment);
        // The load goes on after the launch event has returned, so the wait keeps events running,
        // up to 30 seconds.
        ASSERT_TRUE(windowtest::WaitFor([&] { return assignment->IsLoaded(); }, 30000));
        ASSERT_TRUE(windowtest::WaitFor([&] { return Preview() && Preview()->isVisible(); }));
    }

    // The Frettling window with the first story open in it.
    QWidget* ShowFrettling()
    {
        // The result is null when the assignment has no stories, and also when the window is not
        // registered or does not become visible in time, so callers have to check it.
        const auto stories = assignment->cp_Stories();
        if (!stories || !stories->HasData()) return nullptr;
        stories->SelectCurrentByIdx(0);
        Session()->SetChanged(VizuSubjectObj::kChangedAll, true);
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMWindowID::kFrettling, true, true);
        QWidget* window =
            VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMWindowID::kFrettling);
        return window && windowtest::WaitFor([window] { return window->isVisible(); }) ? window : nullptr;
    }

    std::shared_ptr<QMSession> Session() const
    {
        return std::dynamic_pointer_cast<QMSession>(app->SessionInstance());
    }
    QMPreviewWindow* Preview() const
    {
        // Null until Start has stored the assignment, and null again when the window under this id
        // is not a QMPreviewWindow.
        return assignment ? qobject_cast<QMPreviewWindow*>(VizuModule_WindowManager::GetRegisteredWindow(
                                assignment.get(), QMPreviewWindow::kWindowID))
                          : nullptr;
    }
    template <class Window> Window* AssignmentWindow(int32_t id) const
    {
        return qobject_cast<Window*>(VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), id));
    }
    template <class Window> Window* SessionWindow(int32_t id) const
    {
        return qobject_cast<Window*>(VizuModule_WindowManager::GetRegisteredWindow(Session().get(), id));
    }
    // The filter matches parts of a line, so a fragment of a message is enough and a short
    // fragment can count several different messages.
    int Count(const QString& line) const { return int(log.Messages().filter(line).size()); }
    bool QuitRequested() const
    {
        // A quit shows either as the global flag or as the session's request in the log; one of
        // them is enough.
        return VizuModule_App::IsAppQuitting() ||
               Count(QStringLiteral("QMApplication.SessionQuit : Session requesting quit.")) > 0;
    }

    QString root;
    QString language;
    std::unique_ptr<TestApplication> app;
    std::shared_ptr<QMAssignment> assignment;
    QStringList dialogs;
    std::deque<Answer> answers;
    QStringList shown;
    // As a member, the capture runs from before SetUp until after TearDown, so a failed test can
    // still print what was logged.
    VizuModule_Log::TestCapture log;
};

} // namespace recipienttest
