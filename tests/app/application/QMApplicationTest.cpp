// The application object in process: the start and take-down chains, the quit
// timer, the launch kinds and the checks before the session, with the
// process's end recorded instead of taken.
#include "app/application/QMApplication.h"

#include "app/application/QMTimer_Quit.h"
#include "app/session/QMSession.h"
#include "common/TestHome.h"
#include "framework/FolderItem.h"
#include "library/core/VizuModule_App.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Setup.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "tests/common/FileContents.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeySequence>
#include <thread>

namespace {

using Level = VizuModule_Log::e_Level;

// Starts, launches and quits the application object inside the test process, where TestApplication
// records the process's end in exits and lets a test supply the session. ApplicationTest gives
// each test a new application over a temp folder of its own and puts the process-wide state back
// afterwards. The quit timer can fire only while events are processed, so the tests turn the event
// loop with WaitFor until exits fills or a log entry appears. WaitFor looks at its condition
// before the clock, so one that already holds succeeds under any limit. The captured log shows
// which steps ran and in what order.
bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The process's end is recorded; the resources folder is the test's own.
class TestApplication : public QMApplication
{
public:
    // A list and not a flag, so that a second end of the process would show as a second entry.
    std::vector<int32_t> exits;
    FolderItemPtr resources;
    // Runs while Start is still at work, which lets a test act from inside the set-up.
    std::function<void()> duringNewSession;
    std::function<std::shared_ptr<VizuSessionInstanceObj>(bool)> maker;

protected:
    // Returns to its caller, so the code after the process's end still runs here. A test can go on
    // using the application after a launch that failed.
    void EndProcess(int32_t code) override { exits.push_back(code); }
    FolderItemPtr ResourcesFolder() override { return resources; }
    std::shared_ptr<VizuSessionInstanceObj> NewSession(bool withUI) override
    {
        if (duringNewSession) duringNewSession();
        // An empty maker means the program's own session; the hook above runs in both cases.
        return maker ? maker(withUI) : QMApplication::NewSession(withUI);
    }
};

// A session whose take-down asks the application to stop again.
class ReentrantSession : public QMSession
{
public:
    std::function<void()> onDestructor;
    void Destructor() override
    {
        // The hook is emptied before it is called, so it runs once even if the take-down comes
        // back here. It runs ahead of the base take-down, while the session is still whole.
        if (auto call = std::exchange(onDestructor, nullptr)) call();
        QMSession::Destructor();
    }
};

// A task that runs until the test lets it end.
class HeldTask : public VizuTaskObj
{
public:
    // Clearing this is the one way to end the task: Stop and Cancel do nothing, so a quit cannot
    // get past it by asking it to stop.
    bool running = true;
    void Start() override {}
    void Stop() override {}
    bool IsRunning() override { return running; }
    VizuModule_Tasks::e_TaskResult GetResult() override { return {}; }
    bool IsCanceled() override { return false; }
    void Pause() override {}
    void Cancel() override {}
    bool HasStarted() override { return true; }
    void SetTimer(const std::shared_ptr<VizuTaskTimer>&) override {}
    std::shared_ptr<VizuProgressDialogProperties> GetProgressDialogProperties() override { return nullptr; }
    std::shared_ptr<VizuMessageDialogProperties> GetMessageDialogProperties() override { return nullptr; }
};

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = qmtest::MakeTempFolder(QStringLiteral("application"));
        // The two resource folders make the installation look complete. Tests of a bad
        // installation remove one of them after this and before the start.
        for (const char* sub : {"apps", "resources/Documentation", "resources/Parcelmate"})
            QDir().mkpath(root + QLatin1Char('/') + QString::fromLatin1(sub));
        qputenv("QM_APPLICATIONS_DIR", (root + QStringLiteral("/apps")).toLocal8Bit());
        // Alerts are swallowed here; a test that expects one looks for its text in the log.
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        // Dialog requests are answered with Cancel on the spot, so that a test does not hang on a
        // window nobody closes.
        VizuGUIConstUtil_UI::Testing::SetDialogScript([](const VizuGUIConstUtil_UI::DialogRequest&) {
            return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::Cancel, false,
                                                     true};
        });
        app = std::make_unique<TestApplication>();
        app->resources = FolderItem::FromPath(root + QStringLiteral("/resources"));
    }

    void TearDown() override
    {
        // A test that quit has already taken its session down; only one that still stands is
        // stopped here.
        if (app->IsReady()) app->Stop();
        app.reset();
        // A start that failed ends the real program's process and its set-up
        // with it. Here the set-up would stay, its crash marker among it, and
        // the next test's sessions would report the crash.
        if (VizuModule_FolderItem::g_PrefsFolder) VizuModule_Setup::TakedownVizu();
        // These flags belong to the modules and outlive the application object. Left set, the
        // quitting flag would make the next test's launch close down in place of opening its item.
        VizuModule_App::SetAppQuitting(false);
        VizuModule_App::SetAppInitialised(false);
        VizuModule_Tasks::SetCurrentTask(nullptr);
        // The next test starts in English again.
        QFile::remove(PrefsPath(QStringLiteral("Quillmate.Language")));
        // Removing the file does not undo the translations Qt has already loaded in this process,
        // so the English ones are loaded explicitly.
        VizuModule_Localization::LoadToolkitTranslations(QStringLiteral("en_US"));
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuLocalizationAlert::SetPresenter({});
        qunsetenv("QM_APPLICATIONS_DIR");
        // The captured log is printed only for a failed test, where it shows how far the
        // application came.
        if (HasFailure())
            for (const QString& line : log.Messages())
                std::fprintf(stderr, "log: %s\n", qPrintable(line));
    }

    // The user's preferences folder as the library's set-up makes it.
    static QString PrefsPath(const QString& name)
    {
        // This folder is shared by the tests of the process, unlike root, so files left in it
        // reach the next test. XDG_DATA_HOME must be set, or the path would start at the file
        // system's root. An empty name gives the folder itself.
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Kelderan/Quillmate/") + name;
    }
    // Counts the entries that contain the text, not its occurrences: an entry holding it twice
    // counts once.
    int Count(const QString& line) const { return int(log.Messages().filter(line).size()); }
    // The search includes the entry at from itself, and -1 means that no entry from there on
    // contains the text.
    int IndexOf(const QString& line, int from = 0) const
    {
        const QStringList lines = log.Messages();
        for (int i = from; i < lines.size(); ++i)
            if (lines.at(i).contains(line)) return i;
        return -1;
    }

    QString root;
    std::unique_ptr<TestApplication> app;
    // Spans the whole test, so counts add up over repeated starts; a test that repeats a step
    // compares with a count taken before it.
    VizuModule_Log::TestCapture log;
};

TEST_F(ApplicationTest, AStartOrStopInsideItselfAnswersFalseAndChangesNothing)
{
    // Both answers begin as true, so the test also fails if a hook is never reached. The inner
    // call asks for the other kind of session, Start(true), and the OneShot type found later shows
    // that it had no effect.
    bool inner = true;
    app->duringNewSession = [&] { inner = app->Start(true); };
    bool innerStop = true;
    app->maker = [&](bool) {
        auto session = std::make_shared<ReentrantSession>();
        session->Constructor(false);
        session->onDestructor = [&] { innerStop = app->Stop(); };
        return session;
    };
    ASSERT_TRUE(app->Start(false));
    EXPECT_FALSE(inner);
    EXPECT_TRUE(app->IsReady());
    EXPECT_EQ(app->SessionInstanceType(), QMApplication::e_SessionInstanceType::OneShot);

    // The session's take-down calls Stop again from within this one: the outer call answers true
    // and the inner one false.
    EXPECT_TRUE(app->Stop());
    EXPECT_FALSE(innerStop);
    EXPECT_FALSE(app->IsReady());
    EXPECT_EQ(app->SessionInstance(), nullptr);
    EXPECT_EQ(app->SessionInstanceType(), QMApplication::e_SessionInstanceType::None);
    // Stop takes the session down but leaves the process alone; ending it belongs to the quit.
    EXPECT_TRUE(app->exits.empty());
}

TEST_F(ApplicationTest, AQuitTakesDownInOrderWritesTheLanguageTwiceAndEndsTheLogWithDone)
{
    ASSERT_TRUE(app->Start(false));
    // Both paths are taken while the set-up stands, because the quit takes down the folders they
    // are read from.
    const QString logFile = VizuModule_Setup::GetLogFile()->NativePath();
    const QString temp = VizuModule_FolderItem::g_TempFolder->NativePath();

    app->SessionQuit();
    ASSERT_TRUE(WaitFor([&] { return !app->exits.empty(); }, 5000));
    EXPECT_EQ(app->exits, std::vector<int32_t>{0});

    // Each search starts at the entry found before it, so an earlier entry with the same text
    // cannot stand in for the one written during the quit.
    const int stopping = IndexOf(QStringLiteral("QMApplication.NiceQuit : Stopping Quillmate..."));
    const int preferred = IndexOf(QStringLiteral("Saved preferred lanuage preferences."), stopping);
    const int language =
        IndexOf(QStringLiteral("VizuModule_Setup.SaveLanguage : Saved lanuage preferences."), preferred);
    const int quitting = IndexOf(QStringLiteral("QMApplication.NiceQuit : Quitting now!"), language);
    // With the first index at 0 or more and each later one greater, all four were found: a missing
    // entry would give -1 and break the chain.
    EXPECT_GE(stopping, 0);
    EXPECT_LT(stopping, preferred);
    EXPECT_LT(preferred, language);
    EXPECT_LT(language, quitting);
    // The second write holds the text table's language code.
    EXPECT_EQ(qmtest::ReadText(PrefsPath(QStringLiteral("Quillmate.Language"))).trimmed(),
              QStringLiteral("en_US"));

    // Empty parts are skipped, so the line break that ends the file does not count as its last
    // line.
    const QStringList lines = qmtest::ReadText(logFile).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().trimmed(), QStringLiteral("-- DONE! --"));
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_FALSE(QFileInfo::exists(PrefsPath(QStringLiteral("State"))));
    EXPECT_FALSE(app->IsReady());
}

TEST_F(ApplicationTest, AStartGivesAlertsTheirIconsAndQtsOwnTextsTheProgramsLanguage)
{
    // The start has not run yet, so the folder may not exist and the file could not be created.
    QDir().mkpath(PrefsPath(QString()));
    {
        // The inner block closes the file, which writes its buffered text out before the start
        // reads it.
        QFile language(PrefsPath(QStringLiteral("Quillmate.Language")));
        ASSERT_TRUE(language.open(QIODevice::WriteOnly));
        language.write("de_DE");
    }
    ASSERT_TRUE(app->Start(false));
    // The program ships no alert pictures: the desktop's message icons stand in, one for each kind.
    const std::vector<PicturePtr> icons = {VizuGUIConstUtil_UI::g_Icon_Error,
                                           VizuGUIConstUtil_UI::g_Icon_Warning,
                                           VizuGUIConstUtil_UI::g_Icon_Info};
    // Compares each icon with those before it: 1 with 0, then 2 with 0 and 1, so each pair is
    // checked once.
    for (size_t i = 0; i < icons.size(); ++i) {
        ASSERT_TRUE(icons[i]) << i;
        EXPECT_FALSE(icons[i]->Image().isNull()) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(icons[i]->Image(), icons[j]->Image()) << i << " and " << j;
    }
    // Qt's dialogs and the names of keys in menus speak German.
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText),
              QStringLiteral("Strg+S"));
    // NativeText gives the translated key names; the portable form would stay English whatever the
    // language.
    EXPECT_EQ(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText), QStringLiteral("Entf"));
}

TEST_F(ApplicationTest, AnOldLanguageFileIsMovedToTheLanguageFile)
{
    QDir().mkpath(PrefsPath(QString()));
    // With no current language file at hand, the de_DE read at the end can only have come from the
    // old one.
    QFile::remove(PrefsPath(QStringLiteral("Quillmate.Language")));
    {
        QFile old(PrefsPath(QStringLiteral("language")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("de_DE");
    }
    ASSERT_TRUE(app->Start(false));
    EXPECT_FALSE(QFileInfo::exists(PrefsPath(QStringLiteral("language"))));
    EXPECT_EQ(qmtest::ReadText(PrefsPath(QStringLiteral("Quillmate.Language"))).trimmed(),
              QStringLiteral("de_DE"));
    EXPECT_EQ(Count(QStringLiteral("QMApplication.LoadLanguagePrefs : Loading from old language file.")), 1);
}

TEST_F(ApplicationTest, TwoQuitRequestsHalfASecondApartFireOnceASecondAfterTheSecond)
{
    ASSERT_TRUE(app->Start(false));
    QElapsedTimer clock;
    clock.start();
    app->RequestNiceQuit();
    // Here the wait is meant to run out: nothing may have ended half a second after the first
    // request.
    EXPECT_FALSE(WaitFor([&] { return !app->exits.empty(); }, 500));
    const qint64 second = clock.elapsed();
    app->RequestNiceQuit();
    ASSERT_TRUE(WaitFor([&] { return !app->exits.empty(); }, 3000));
    // Measured from the second request. Had that request not restarted the timer, it would fire
    // about 1000 ms after the first, which is only some 500 ms here and below the limit of 990.
    // The 10 ms below a full second allow for the timer's coarseness.
    const qint64 fired = clock.elapsed() - second;
    EXPECT_EQ(Count(QStringLiteral("QMApplication.TimerQuit : Timer requesting quit.")), 1);
    EXPECT_GE(fired, 990);
    EXPECT_LT(fired, 1600);
    EXPECT_TRUE(VizuModule_App::IsAppQuitting());
}

TEST_F(ApplicationTest, ARunningTaskDelaysTheQuitSecondBySecondUntilItEnds)
{
    ASSERT_TRUE(app->Start(false));
    const auto task = std::make_shared<HeldTask>();
    VizuModule_Tasks::SetCurrentTask(task);
    const QString delaying =
        QStringLiteral("QMApplication.NiceQuit : Task is still running - delaying quit.");
    app->RequestNiceQuit();
    // Two delays show that the timer is armed again after each refusal, not just once.
    ASSERT_TRUE(WaitFor([&] { return Count(delaying) >= 2; }, 5000));
    EXPECT_TRUE(app->exits.empty());
    EXPECT_TRUE(app->IsReady());
    task->running = false;
    ASSERT_TRUE(WaitFor([&] { return !app->exits.empty(); }, 3000));
    EXPECT_EQ(app->exits, std::vector<int32_t>{0});
    // Each firing either delays the quit or carries it out, and only the last one carries it out:
    // with 2 delays there are 3 firings.
    EXPECT_EQ(Count(QStringLiteral("Timer requesting quit.")), Count(delaying) + 1);
}

// A signal that asks the program to end ends it at once, whether a task
// runs or not; its end leaves no crash marker for the next start.
TEST_F(ApplicationTest, AnEndSignalQuitsAtOnceAndLeavesNoCrashMarker)
{
    for (const bool taskRuns : {false, true}) {
        SCOPED_TRACE(taskRuns ? "a task runs" : "no task runs");
        // The pass before has ended its application, so each pass begins with a new one and an
        // empty list of exits.
        app = std::make_unique<TestApplication>();
        app->resources = FolderItem::FromPath(root + QStringLiteral("/resources"));
        ASSERT_TRUE(app->Start(false));
        // The marker is written by the test, so its absence afterwards proves a removal and does
        // not depend on the start having made one.
        ASSERT_TRUE(qmtest::WriteBytes(PrefsPath(QStringLiteral("State")), "Running"));
        const auto task = std::make_shared<HeldTask>();
        if (taskRuns) VizuModule_Tasks::SetCurrentTask(task);

        const QString ended =
            QStringLiteral("QMApplication.QuitOnSignal : Ended by SIGHUP, quitting without saving.");
        // The log holds the entries of both passes, so the second pass would find the first one's
        // entry as well.
        const int before = Count(ended);
        app->QuitOnSignal(QStringLiteral("SIGHUP"));
        // Checked with no events processed in between: the end comes within the call and not from
        // the quit timer.
        EXPECT_EQ(app->exits, std::vector<int32_t>{0});
        EXPECT_FALSE(QFileInfo::exists(PrefsPath(QStringLiteral("State"))));
        EXPECT_EQ(Count(ended), before + 1);
        // What a running task works on is left to it.
        EXPECT_EQ(app->IsReady(), taskRuns);
        // The task and the quitting flag are process-wide and would carry over into the next pass.
        VizuModule_Tasks::SetCurrentTask(nullptr);
        VizuModule_App::SetAppQuitting(false);
    }
}

TEST_F(ApplicationTest, AQuitRequestDuringSetUpIsArmedAgainUntilSetUpHasEnded)
{
    const QString fired = QStringLiteral("QMApplication.TimerQuit : Timer requesting quit.");
    // The first firing falls inside the set-up and must not quit, so exits is still empty when
    // Start returns. The timer it armed again fires later, which makes the count 2, and that
    // firing ends the program.
    app->duringNewSession = [&] {
        app->RequestNiceQuit();
        // The timer fires while the set-up still runs.
        WaitFor([&] { return Count(fired) >= 1; }, 3000);
    };
    ASSERT_TRUE(app->Start(false));
    EXPECT_EQ(Count(fired), 1);
    EXPECT_TRUE(app->exits.empty());
    ASSERT_TRUE(WaitFor([&] { return !app->exits.empty(); }, 3000));
    EXPECT_EQ(Count(fired), 2);
    EXPECT_FALSE(app->IsReady());
}

TEST_F(ApplicationTest, AnInstallationWithoutDocumentationIsRefusedWithTheBadInstallationAlert)
{
    QDir(root + QStringLiteral("/resources/Documentation")).removeRecursively();
    // The refusal leaves three traces in the log: the missing folder, the failed session and the
    // text of the alert.
    EXPECT_FALSE(app->Start(true));
    EXPECT_FALSE(app->IsReady());
    EXPECT_EQ(Count(QStringLiteral("QMApplication.IsSane : Could not find the resources folder!")), 1);
    EXPECT_EQ(Count(QStringLiteral("QMApplication.SetupNewSession : Failed to setup New Session.")), 1);
    EXPECT_EQ(Count(QStringLiteral("There appear to be files missing in your installation, please re-install "
                                   "Quillmate.")),
              1);
    // Without a session the take-down stops at its first step.
    EXPECT_FALSE(app->Stop());
    EXPECT_EQ(Count(QStringLiteral("QMApplication.TakedownSession : Failed to take down Session.")), 1);
}

TEST_F(ApplicationTest, AFailedStartEndsTheLaunch)
{
    QDir(root + QStringLiteral("/resources/Parcelmate")).removeRecursively();
    app->Event_NewDocument();
    // A launch has no return value to report with, so its failure shows in the recorded end, whose
    // code is 0 here too.
    EXPECT_EQ(app->exits, std::vector<int32_t>{0});
    EXPECT_EQ(Count(QStringLiteral("Invalid Launch (NewDocument) -> Quitting.")), 1);
}

// A session the launch cannot finish with: not the program's own kind.
class ForeignSession : public VizuSessionInstanceObj, public VizuValidObj
{
public:
    // Refusing each item gives the test below an open that fails while the program is running.
    bool OpenFolderItem(const FolderItemPtr&) override { return false; }
    void Start() override {}
    void Quit() override {}
    bool CancelClose(bool) override { return false; }
    void Destructor() override {}
    bool Started() override { return true; }
    bool IsValid() override { return true; }
};

TEST_F(ApplicationTest, AFailedLaunchEndsTheProcessButAFailedOpenInARunningProgramDoesNot)
{
    app->maker = [](bool) { return std::make_shared<ForeignSession>(); };
    app->Event_NewDocument();
    EXPECT_EQ(app->exits, std::vector<int32_t>{0});
    EXPECT_EQ(Count(QStringLiteral("QMApplication.FinishLaunch : Session instance isn't of type QMSession.")),
              1);

    // The program runs on here (the end was only recorded): an item it cannot open is logged.
    ASSERT_TRUE(app->IsReady());
    app->Event_OpenDocument(FolderItem::FromPath(root));
    // The single entry is still the one from the failed launch; the failed open added none.
    EXPECT_EQ(app->exits.size(), 1u);
    EXPECT_EQ(
        Count(QStringLiteral("QMApplication.HandleEvent_OpenDocument : Could not open the item, going on.")),
        1);
    EXPECT_EQ(Count(QStringLiteral("Invalid Launch (OpenDocument)")), 0);
}

TEST_F(ApplicationTest, AnUnknownCommandGivesAOneShotSessionThatAsksToQuit)
{
    const QString command = root + QStringLiteral("/Job.QMCM");
    {
        QFile file(command);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("QM1.9.0_Task=TaskNobodyKnows\n");
    }
    // No Start comes before this: the event itself starts the application, and the kind of session
    // follows from the command file.
    app->Event_OpenDocument(FolderItem::FromPath(command));
    // The quit is already requested, as the flag below shows, but its timer has had no events to
    // fire in.
    EXPECT_TRUE(app->exits.empty());
    EXPECT_EQ(app->SessionInstanceType(), QMApplication::e_SessionInstanceType::OneShot);
    EXPECT_TRUE(VizuModule_App::IsAppQuitting());
    EXPECT_TRUE(QFileInfo::exists(command));
    EXPECT_EQ(Count(QStringLiteral("QMApplication.ExecuteCommand : Running command task: TaskNobodyKnows")),
              1);

    // An item opened while the quit waits is not opened.
    app->Event_OpenDocument(FolderItem::FromPath(root));
    EXPECT_EQ(
        Count(QStringLiteral("QMApplication.FinishLaunch : App is quitting, closing down this session.")), 1);
    EXPECT_TRUE(app->exits.empty());
    ASSERT_TRUE(WaitFor([&] { return !app->exits.empty(); }, 3000));
}

TEST(ApplicationLaunchKind, TheKindComesFromTheNameInAnyCaseAndFoldersAreNeverCommands)
{
    const QString root = qmtest::MakeTempFolder(QStringLiteral("kinds"));
    using Kind = QMApplication::e_LaunchKind;
    // The last suffix decides, so i.qmcm.txt is no command, and neither is qmcm, which has no
    // suffix at all. A folder is Other even when its name would fit, as with x.qmcm.
    const struct
    {
        const char* name;
        bool folder;
        Kind kind;
    } cases[] = {
        {"a.qmcm", false, Kind::CommandFile},
        {"b.QMCM", false, Kind::CommandFile},
        {"c.cmd", false, Kind::CommandFile},
        {"d.Command", false, Kind::CommandFile},
        {"e.qmas", false, Kind::ReturnedAssignment},
        {"f.QmAs", false, Kind::ReturnedAssignment},
        {"x.qmcm", true, Kind::Other},
        {"y.qmas", true, Kind::Other},
        {"g.qmts", true, Kind::Other},
        {"h.assignment", true, Kind::Other},
        {"qmcm", false, Kind::Other},
        {"i.qmcm.txt", false, Kind::Other},
    };
    for (const auto& entry : cases) {
        const QString path = root + QLatin1Char('/') + QString::fromLatin1(entry.name);
        if (entry.folder) {
            QDir().mkpath(path);
        } else {
            // Opening for writing creates an empty file, so the kind cannot come from its
            // contents.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(QMApplication::Classify(FolderItem::FromPath(path)), entry.kind) << entry.name;
    }
    // A launch item may be absent; null is classified as Other and not as an error.
    EXPECT_EQ(QMApplication::Classify(nullptr), Kind::Other);
}

} // namespace
