// Launches in process with the program's windows, dialogs answered by the
// hooks; each ends the process as the program does, checked as a death test.
#include "app/application/QMApplication.h"
#include "app/session/QMSession.h"
#include "common/TestHome.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/base/QMWindowIDs.h"
#include "ui/QMModule_Windows.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <QDir>
#include <QTest>

namespace {

// The real application but for the installation's resources folder.
class LaunchedApplication : public QMApplication
{
public:
    explicit LaunchedApplication(QString resources) : m_Resources(std::move(resources)) {}

protected:
    // Points the launch at the folder made by PrepareInstallation, so the test decides what the
    // installation holds.
    FolderItemPtr ResourcesFolder() override { return FolderItem::FromPath(m_Resources); }

private:
    QString m_Resources;
};

// Resources with or without "Documentation"; no layout application installed.
QString PrepareInstallation(bool withDocumentation)
{
    const QString root = qmtest::MakeTempFolder(QStringLiteral("installation"));
    QDir().mkpath(root + QStringLiteral("/Resources/Parcelmate"));
    // This folder is the only difference between the two kinds of installation; leaving it out is
    // what brings up the alert the last test waits for.
    if (withDocumentation) QDir().mkpath(root + QStringLiteral("/Resources/Documentation"));
    QDir().mkpath(root + QStringLiteral("/apps"));
    // The tests call this function before the application is constructed, or inside its
    // constructor argument, so the variable and both hooks below are in place before any launch
    // code runs.
    qputenv("QM_APPLICATIONS_DIR", (root + QStringLiteral("/apps")).toLocal8Bit());
    QMModule_Windows::Setup();
    // Each dialog gets the same answer at once, so no launch can hang waiting for a user. The text
    // key goes to stderr, where a failed death test shows it.
    VizuGUIConstUtil_UI::Testing::SetDialogScript([](const VizuGUIConstUtil_UI::DialogRequest& request) {
        std::fprintf(stderr, "dialog %s %s\n", qPrintable(request.textKey), qPrintable(request.message));
        // Without an installation the search is given up.
        return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::Alternate, false,
                                                 true};
    });
    // The alert's message must reach stderr, because that is the stream the last test's pattern is
    // matched against.
    VizuLocalizationAlert::SetPresenter([](const QString&, const QString& message) {
        std::fprintf(stderr, "alert %s\n", qPrintable(message));
    });
    return root + QStringLiteral("/Resources");
}

// Gives null when the application has no session or one of another class, so a caller that is not
// sure of the session has to check.
std::shared_ptr<QMSession> SessionOf(const QMApplication& application)
{
    return std::dynamic_pointer_cast<QMSession>(application.SessionInstance());
}

// Quits through the session and lets the quit timer end the process.
[[noreturn]] void QuitThroughTheSession(const QMApplication& application)
{
    // Quit returns here and the process ends later from a timer, so the event loop has to keep
    // running; qWait does that.
    SessionOf(application)->Quit();
    // The quit timer ends the process well before this, however busy the machine.
    QTest::qWait(60000);
    std::fprintf(stderr, "still running\n");
    // Code 9 can't be taken for the expected 0, so a quit that never happens fails the test. _Exit
    // leaves at once, without running static destructors or exit handlers.
    std::_Exit(9);
}

class ProgramLaunchDeathTest : public ::testing::Test
{
protected:
    // In this style the child starts the test program afresh and runs just this test, rather than
    // continuing from a fork of a process that may already have threads. It must be set before
    // EXPECT_EXIT is reached.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ProgramLaunchDeathTest, APlainLaunchShowsWindowOneAndTheSessionsQuitExitsWithZero)
{
    // The block runs in the child process, so its environment variable and hooks don't reach other
    // tests. Exit code and stderr text must both match: a launch without the window still quits
    // with 0 but lacks the line.
    EXPECT_EXIT(
        {
            LaunchedApplication application(PrepareInstallation(true));
            application.Event_NewDocument();
            const auto session = SessionOf(application);
            if (session && session->Started() &&
                VizuModule_WindowManager::IsWindowShowing(session.get(), QMWindowID::kMain))
                std::fprintf(stderr, "window 1 showing\n");
            QuitThroughTheSession(application);
        },
        ::testing::ExitedWithCode(0), "window 1 showing");
}

TEST_F(ProgramLaunchDeathTest, AFolderNamedLikeACommandFileStartsASessionWithWindows)
{
    // The path is made as a directory, so only its name ends like a command file. The session type
    // is printed before quitting, since the parent sees nothing of the child but its exit code and
    // stderr.
    EXPECT_EXIT(
        {
            const QString resources = PrepareInstallation(true);
            const QString folder =
                qmtest::MakeTempFolder(QStringLiteral("items")) + QStringLiteral("/x.qmcm");
            QDir().mkpath(folder);
            LaunchedApplication application(resources);
            application.Event_OpenDocument(FolderItem::FromPath(folder));
            if (application.SessionInstanceType() == QMApplication::e_SessionInstanceType::GUI)
                std::fprintf(stderr, "session with windows\n");
            QuitThroughTheSession(application);
        },
        ::testing::ExitedWithCode(0), "session with windows");
}

TEST_F(ProgramLaunchDeathTest, WithoutDocumentationTheBadInstallationAlertShowsAndTheProgramEnds)
{
    // Event_NewDocument has to end the process itself with code 0. If it returns, the block exits
    // with 9 and the test fails.
    EXPECT_EXIT(
        {
            LaunchedApplication application(PrepareInstallation(false));
            application.Event_NewDocument();
            std::fprintf(stderr, "still running\n");
            std::_Exit(9);
        },
        ::testing::ExitedWithCode(0), "There appear to be files missing in your installation");
}

} // namespace
