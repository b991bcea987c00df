// The session's start by stored preferences version and kind, the first-run
// offer, and the start-up screen's calls with a recording pane.
#include "app/application/QMApplication.h"
#include "app/application/QMModule_WindowFactory.h"
#include "app/application/QMTimer_Quit.h"
#include "app/LayoutInstallationsSupport.h"
#include "library/core/VizuModule_App.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/base/QMWindowIDs.h"

#include <QWidget>

namespace {

using sessiontest::Level;
using VizuConstUtil_Dialog::e_DialogResult;

const QString kBeta = QStringLiteral("VizuGUI1.6.0_CheckForBetaUpdates");

class SessionStartTest : public sessiontest::InstallationsFixture
{
protected:
    // Without an installation the search is given up; the first-run offer is
    // declined unless the test answers.
    void SetUp() override
    {
        // The base set-up runs first, so the answers set here are the ones that stay in force.
        InstallationsFixture::SetUp();
        answerTo = {{QStringLiteral("NoInDesignFound"), e_DialogResult::Alternate},
                    {QStringLiteral("InDesignMenusFirstTime"), e_DialogResult::Cancel}};
    }
    void TearDown() override
    {
        // These are program-wide values that outlive the fixture, so a later test would otherwise
        // inherit the folder or the quitting flag from this one.
        VizuModule_FolderItem::g_AppParentFolder = m_savedParent;
        VizuModule_App::SetAppQuitting(false);
        InstallationsFixture::TearDown();
    }

    // Leaves a session that is made but not started: the caller clears or sets what it needs, then
    // calls Start. Earlier sessions are taken down first, so only one is alive, and the stored
    // version is written before the new session is made.
    std::shared_ptr<QMSession> SessionOfVersion(int version, bool foreground)
    {
        for (const auto& session : sessions)
            session->Destructor();
        sessions.clear();
        sessiontest::WriteText(Path(QStringLiteral("prefs/Quillmate.PrefsVersion")),
                               QString::number(version));
        // Removes the stored preferences, so that a value saved by one case is not in the file for
        // the next.
        QFile::remove(Path(QStringLiteral("prefs/Quillmate.Prefs")));
        auto session = QMSession::New(foreground);
        sessions.push_back(session);
        return session;
    }
    // Initialised when the fixture is constructed, before SetUp and the test body, so it holds the
    // value from before any change.
    FolderItemPtr m_savedParent = VizuModule_FolderItem::g_AppParentFolder;
};

TEST_F(SessionStartTest, TheStoredVersionDecidesTheFormatDialogAndTheBetaPreference)
{
    // Expected results on both sides of each limit. In the foreground the dialog comes for 190 and
    // 196 but not for 189 or 197. In the background it never comes, and the beta preference is on
    // for 102 and 199 but off for 101 and 200. Version 197 gives a different beta result in the
    // foreground than in the background.
    const struct
    {
        int version;
        bool foreground;
        bool dialog;
        bool beta;
    } cases[] = {
        {195, true, true, true},    {190, true, true, true},    {196, true, true, true},
        {189, true, false, true},   {197, true, false, false},  {101, true, false, false},
        {102, false, false, true},  {199, false, false, true},  {197, false, false, true},
        {101, false, false, false}, {200, false, false, false},
    };
    // The last row starts from 200, and the file is expected to read 197 after it, so the start
    // stores the program's own version even over a higher one.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "version " << c.version << (c.foreground ? " foreground" : " background"));
        const auto session = SessionOfVersion(c.version, c.foreground);
        // Emptied just before the start, so only the dialogs of this start are judged.
        dialogs.clear();
        session->Start();
        EXPECT_TRUE(session->Started());
        EXPECT_EQ(DialogKeys().contains(QStringLiteral("FrettleSetFormatChanged")), c.dialog);
        EXPECT_EQ(VizuModule_Preferences::GetUserPref(kBeta, false).ToBool(), c.beta);
    }
    // The start stored the program's version: the next start runs no adjustment.
    EXPECT_EQ(qmtest::ReadText(Path(QStringLiteral("prefs/Quillmate.PrefsVersion"))).trimmed(),
              QStringLiteral("197"));
}

TEST_F(SessionStartTest, AnUpdatedProgramInAQuillmateFolderRefreshesItsReadMe)
{
    const QString program = Path(QStringLiteral("Quillmate"));
    // The old read-me is a text file and the new one a PDF, so the refresh has to remove one name
    // and write another.
    sessiontest::WriteText(program + QStringLiteral("/ReadMe.txt"), QStringLiteral("old"));
    sessiontest::WriteText(Path(QStringLiteral("resources/Documentation/QuillmateReadMe.pdf")),
                           QStringLiteral("%PDF"));
    // The start looks for the program's folder through this global. TearDown puts the saved one
    // back.
    VizuModule_FolderItem::g_AppParentFolder = FolderItem::FromPath(program);
    // 195 is below the program's 197, which makes this start an update.
    SessionOfVersion(195, true)->Start();
    EXPECT_FALSE(QFile::exists(program + QStringLiteral("/ReadMe.txt")));
    // The copy drops the program's name: QuillmateReadMe.pdf from the resources becomes ReadMe.pdf
    // beside the program.
    EXPECT_EQ(qmtest::ReadText(program + QStringLiteral("/ReadMe.pdf")), QStringLiteral("%PDF"));
    EXPECT_EQ(
        LinesContaining(Level::Warning, QStringLiteral("Internal resources need to be updated.")).size(), 1);
}

TEST_F(SessionStartTest, ABackgroundSessionStartsWithoutWindowsOrUserInterface)
{
    const auto session = SessionOfVersion(197, false);
    session->Start();
    EXPECT_TRUE(session->Started());
    // No main window is registered for this session, not even a hidden one.
    EXPECT_EQ(VizuModule_WindowManager::GetRegisteredWindow(session.get(), QMWindowID::kMain), nullptr);
    EXPECT_TRUE(LinesContaining(Level::Info, QStringLiteral("QMSession.SetupUI")).isEmpty());
    // Without an update server the start goes on without an updater, and says so without an error.
    EXPECT_TRUE(LinesContaining(Level::Error, QStringLiteral("QMSession.SetupUpdater")).isEmpty());
    // Exactly one line is expected, at Info level, so a missing update server is reported once and
    // not treated as a failure.
    EXPECT_EQ(LinesContaining(Level::Info, QStringLiteral("QMSession.SetupUpdater : No update server is set"))
                  .size(),
              1);
    EXPECT_TRUE(LinesContaining(Level::Error, QStringLiteral("Failed to start session")).isEmpty());
}

TEST_F(SessionStartTest, AnAcceptedFirstRunOfferQuitsWithoutWindowOne)
{
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.0.4"));
    // Made before the session starts, because the quit request at the end of the offer goes
    // through the application and its timer. It has to live until the timer is stopped below.
    QMApplication application;
    const auto session = SessionOfVersion(197, true);
    dialogs.clear();
    // Accepts the offer that SetUp would have declined.
    answers = {e_DialogResult::OK};
    session->Start();
    EXPECT_TRUE(DialogKeys().contains(QStringLiteral("InDesignMenusFirstTime")));
    EXPECT_TRUE(QFile::exists(InstalledScript(bundle)));
    // The start breaks off once the menus are installed, so the session never counts as started
    // and its main window does not show.
    EXPECT_FALSE(session->Started());
    EXPECT_FALSE(VizuModule_WindowManager::IsWindowShowing(session.get(), QMWindowID::kMain));
    EXPECT_EQ(LinesContaining(Level::Info,
                              QStringLiteral("QMApplication.MenuInstallQuit : Session requesting quit after "
                                             "installing menus."))
                  .size(),
              1);
    // Ends the test on a missing timer, since the lines below dereference it. An active timer
    // means that the quit is requested but has not happened yet.
    ASSERT_NE(application.QuitTimer(), nullptr);
    EXPECT_TRUE(application.QuitTimer()->isActive());
    // The test's own program does not end here.
    application.QuitTimer()->stop();
}

// A pane that records what it is told.
class RecordingPane : public VizuStartupScreenObj
{
public:
    // One string for each recorded call, in the order they came, so a test can compare both what
    // was called and when. Texts follow the name of their call, as in "Text Shown".
    QStringList calls;
    // Changed by Show and Hide, and also set directly by the tests, which changes the state
    // without recording a call.
    bool showing = false;
    void Hide() override { showing = false, calls << QStringLiteral("Hide"); }
    bool IsClicked() override { return false; }
    // Queries are not recorded, so the session may ask as often as it likes without changing the
    // expected list.
    bool IsShowing() override { return showing; }
    void SetClicked(bool) override {}
    void SetText(const QString& text) override { calls << QStringLiteral("Text ") + text; }
    void SetTitle(const QString& text) override { calls << QStringLiteral("Title ") + text; }
    void SetVersion(const QString& text) override { calls << QStringLiteral("Version ") + text; }
    void Show() override { showing = true, calls << QStringLiteral("Show"); }
    void SetProgress(const std::shared_ptr<VizuProgressObj>&) override
    {
        // Records the call but not the object, so a null progress object is accepted as well.
        calls << QStringLiteral("Progress");
    }
    void Refresh() override { calls << QStringLiteral("Refresh"); }
    void ShowExtraDecorations(bool) override {}
};

class StartupScreenTest : public sessiontest::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Shared by the test and the session, so the test can still read the calls after the
        // session is taken down.
        pane = std::make_shared<RecordingPane>();
        // The pane needs a window to live in; the session closes and deletes it.
        QMModule_WindowFactory::SetStartupScreenMaker([this](const std::shared_ptr<QMSession>&, bool) {
            // Every screen made in a test gets the same pane, so calls from all its sessions would
            // end up in one list.
            return QMModule_WindowFactory::StartupScreen{new QWidget, pane};
        });
    }
    void TearDown() override
    {
        // The maker holds a pointer to this fixture, so it has to go before the fixture does.
        QMModule_WindowFactory::Clear();
        VizuModule_App::SetAppQuitting(false);
        SessionFixture::TearDown();
    }
    std::shared_ptr<RecordingPane> pane;
};

TEST_F(StartupScreenTest, EachCallActsOnlyWhereTheScreenCanShowIt)
{
    // A background session has no screen and logs nothing.
    const auto background = NewSession(false);
    background->ShowStartupScreen(true);
    background->SetStartupScreenText(QStringLiteral("x"), true);
    EXPECT_TRUE(pane->calls.isEmpty());
    EXPECT_TRUE(LinesContaining(Level::Error, QStringLiteral("Startup Screen")).isEmpty());

    const auto session = NewSession(true);
    // A hidden screen drops its text.
    session->SetStartupScreenText(QStringLiteral("Dropped"), false);
    EXPECT_TRUE(pane->calls.isEmpty());
    // With true, a hidden screen is shown first and then given its text, hence "Show" ahead of
    // "Text Shown".
    session->SetStartupScreenText(QStringLiteral("Shown"), true);
    EXPECT_EQ(pane->calls, (QStringList{"Show", "Text Shown"}));

    pane->calls.clear();
    // Hides the pane by hand, so that no "Hide" appears among the calls.
    pane->showing = false;
    session->ShowStartupScreen(true);
    // The title, an empty text and the version are set before "Show", so the screen never appears
    // with the text of its last use.
    EXPECT_EQ(pane->calls,
              (QStringList{"Title Loading Quillmate...", "Text ", "Version Version 1.9.7b", "Show"}));

    // While quitting, showing does nothing, hiding still works.
    pane->calls.clear();
    pane->showing = false;
    VizuModule_App::SetAppQuitting(true);
    session->ShowStartupScreen(true);
    EXPECT_TRUE(pane->calls.isEmpty());
    // Set by hand because showing has just been refused, and hiding needs a visible pane to act
    // on.
    pane->showing = true;
    session->ShowStartupScreen(false);
    EXPECT_EQ(pane->calls, QStringList{"Hide"});
    VizuModule_App::SetAppQuitting(false);

    // After take-down each call logs the missing pane.
    session->Destructor();
    // Emptied after the take-down, which may itself have called the pane, so anything recorded
    // from here on comes from the calls below.
    pane->calls.clear();
    // Errors and warnings are added together, so the check does not depend on which of the two
    // levels a call uses.
    const auto before = LinesContaining(Level::Error, QStringLiteral("Startup Screen")).size() +
                        LinesContaining(Level::Warning, QStringLiteral("Startup Screen")).size();
    session->ShowStartupScreen(true);
    session->SetStartupScreenText(QStringLiteral("x"), true);
    session->SetStartupScreenTitle(QStringLiteral("x"), true);
    session->SetStartupScreenProgress(nullptr, true);
    session->RefreshStartupScreen();
    EXPECT_TRUE(pane->calls.isEmpty());
    const auto after = LinesContaining(Level::Error, QStringLiteral("Startup Screen")).size() +
                       LinesContaining(Level::Warning, QStringLiteral("Startup Screen")).size();
    // Five calls were made without a pane, and each must log exactly one line.
    EXPECT_EQ(after - before, 5);
}

} // namespace
