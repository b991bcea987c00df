// The recipient edition's start: the search for the assignment beside the
// program, the session's start with the one assignment, and the refusals of
// what belongs to the main program.
#include "app/application/QMApplication.h"
#include "app/session/QMSession.h"
#include "common/AccessRights.h"
#include "common/FileContents.h"
#include "common/ForeignLock.h"
#include "common/IdmlPackages.h"
#include "common/NoRoomForALock.h"
#include "common/PipeInPlace.h"
#include "common/TestHome.h"
#include "framework/FolderItem.h"
#include "framework/SaveDialog.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuModule_App.h"
#include "library/files/VizuFolderLock.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Update.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuGUIConstUtil_UI_Input.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "model/assignment/QMAssignment.h"
#include "recipient/QMConstUtil_Files.h"
#include "recipient/QMRecipientApplication.h"
#include "recipient/QMSendBack.h"

#include <chrono>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>
#include <thread>

namespace {

using Level = VizuModule_Log::e_Level;

// The condition is tested before the clock, so one that already holds returns at once without
// running events. Between tests the event loop is run, which is what lets a load move on, and a
// pause of 1 ms keeps the loop from using a whole processor. False means the time ran out, by
// default after 10 seconds.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The process's end is recorded; the program lies where the test puts it.
class TestApplication : public QMRecipientApplication
{
public:
    std::vector<int32_t> exits;
    FolderItemPtr programFolder;

protected:
    // The program's code after this call runs on in a test, so exits can hold more than one code;
    // comparing the whole list also shows that the end was asked for once.
    void EndProcess(int32_t code) override { exits.push_back(code); }
    FolderItemPtr ProgramFolder() override { return programFolder; }
};

// A test puts the program in a folder, builds the tree around it, sends a launch event and then
// reads what was recorded: dialogs, messages, exits, shown folders and log lines. Files live under
// root, while several flags and hooks are global to the process, so SetUp and TearDown put those
// back.
class RecipientStartTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        root = qmtest::MakeTempFolder(QStringLiteral("recipient"));
        QMConstUtil_Files::Setup();
        // This global outlives a fixture; a folder left from an earlier test would look like a
        // find of this one.
        QMConstUtil_Files::g_AssignmentFolder.reset();
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuGUIConstUtil_UI::Testing::SetDialogScript(
            [this](const VizuGUIConstUtil_UI::DialogRequest& request) {
                // Key and message are added together, so the same index in both lists means the
                // same dialog. An alert without a text key is recorded with an empty key.
                dialogs << request.textKey;
                messages << request.message;
                auto answer = VizuConstUtil_Dialog::e_DialogResult::OK;
                // Answers are used up in order and OK follows when none is left: {Cancel} answers
                // the first dialog with Cancel and the next with OK.
                if (!answers.empty()) {
                    answer = answers.front();
                    answers.pop_front();
                }
                return VizuGUIConstUtil_UI::DialogAnswer{answer, false, true};
            });
        QMSendBack::Setup();
        QMSendBack::SetFolderShowerForTests(
            [this](const FolderItemPtr& folder) { shown << folder->NativePath(); });
        app = std::make_unique<TestApplication>();
    }

    void TearDown() override
    {
        // The program is stopped while the hooks are still in place, so a dialog or folder display
        // during the stop is recorded instead of shown.
        if (app->IsReady()) app->Stop();
        app.reset();
        // Folders made unlistable get their rights back even after a failed test; otherwise their
        // contents could not be listed for removal.
        for (const QString& folder : m_locked)
            ::chmod(folder.toLocal8Bit().constData(), 0755);
        QMConstUtil_Files::g_AssignmentFolder.reset();
        // Both flags belong to the process, not to the application object, so a new
        // TestApplication alone does not clear them for the next test.
        VizuModule_App::SetAppQuitting(false);
        VizuModule_App::SetAppInitialised(false);
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuLocalizationAlert::SetPresenter({});
        QMSendBack::SetFolderShowerForTests({});
        SaveDialog::SetTestScript({});
        if (HasFailure())
            for (const QString& line : log.Messages())
                std::fprintf(stderr, "log: %s\n", qPrintable(line));
    }

    QString Path(const QString& relative) const { return root + QLatin1Char('/') + relative; }
    void MakeFolder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(Path(relative))); }
    // The program as if it lay in the folder.
    void ProgramIn(const QString& relative)
    {
        // The folder is stored in the current application object, so app must exist first, and a
        // test that replaces app has to call this again.
        MakeFolder(relative);
        app->programFolder = FolderItem::FromPath(Path(relative));
    }
    // A folder that can be passed through but not listed.
    void Unlisted(const QString& relative)
    {
        ::chmod(Path(relative).toLocal8Bit().constData(), 0311);
        // Mode 0311 has no read bit for anyone: the names in the folder cannot be listed, but a
        // known path through it still works. The folder is remembered so that TearDown can set
        // 0755 again.
        m_locked << Path(relative);
    }
    // An assignment folder the program can open: its original package only.
    void MakeAssignment(const QString& relative)
    {
        // Making Previews makes the assignment folder above it too. Frettled.idml is left out on
        // purpose of the checks: where it appears later, the program made it.
        MakeFolder(relative + QStringLiteral("/Previews"));
        ASSERT_TRUE(qmtest::WriteSmallPackage(Path(relative + QStringLiteral("/Original.idml"))));
    }
    // A new program in the place of the one that ran (stopped), beside "pkg/bin", not yet started.
    void NewProgram()
    {
        // The old program is stopped before it is replaced, and the global flags are cleared
        // because the new object does not reset them. Files on disk, the log, the waiting answers
        // and the shown folders stay as they were, so a caller that counts log lines must clear
        // the log itself.
        if (app->IsReady()) app->Stop();
        VizuModule_App::SetAppQuitting(false);
        VizuModule_App::SetAppInitialised(false);
        app = std::make_unique<TestApplication>();
        app->programFolder = FolderItem::FromPath(Path(QStringLiteral("pkg/bin")));
        dialogs.clear();
        messages.clear();
    }
    // The program just started has loaded the assignment without a word,
    // holds it by a lock file of its own (no link), and lets it go on quit.
    void ExpectLoadedHeldAndReleased(const QString& lockFile)
    {
        // Call this right after a launch with an empty dialogs list; a dialog left from an earlier
        // step would fail it. It quits the session at the end, so the program must be made anew
        // before another launch.
        const auto session = Session();
        ASSERT_TRUE(session);
        const auto assignment = session->GetCurrentAssignment();
        ASSERT_TRUE(assignment);
        ASSERT_TRUE(WaitFor([&] { return assignment->IsLoaded(); }));
        EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char(',')).toStdString();
        // isFile() follows a link and is true for a link to a file, so the link has to be ruled
        // out separately.
        EXPECT_TRUE(QFileInfo(lockFile).isFile() && !QFileInfo(lockFile).isSymLink());
        // The lock's text begins with the process id in decimal digits. The program runs inside
        // the test process, so that id is the test's own.
        EXPECT_TRUE(
            qmtest::ReadBytes(lockFile).startsWith(QByteArray::number(QCoreApplication::applicationPid())));
        VizuModule_App::SetAppInitialised(true);
        session->Quit();
        EXPECT_FALSE(QFile::exists(lockFile)) << "a clean close leaves no lock behind";
    }
    // The filter matches parts of a line, so the text may be a fragment of the logged message, and
    // the number is of messages containing it.
    int Count(const QString& line) const { return int(log.Messages().filter(line).size()); }
    QString Found() const
    {
        // The path is given relative to root, such as "pkg/Assignment", so expectations need no
        // temporary folder name; an empty string means that nothing was found.
        const FolderItemPtr folder = QMConstUtil_Files::g_AssignmentFolder;
        return folder ? QDir(root).relativeFilePath(folder->NativePath()) : QString();
    }
    std::shared_ptr<QMSession> Session() const
    {
        // Null while the program has no session, for instance after a launch that found no
        // assignment.
        return std::dynamic_pointer_cast<QMSession>(app->SessionInstance());
    }

    QString root;
    std::unique_ptr<TestApplication> app;
    QStringList dialogs;
    QStringList messages;
    // A test fills this before the step that asks; answers left over go to later dialogs.
    std::deque<VizuConstUtil_Dialog::e_DialogResult> answers;
    QStringList shown;
    // The capture is a member, so it is already running in SetUp and still readable in TearDown,
    // which prints it when the test failed.
    VizuModule_Log::TestCapture log;

private:
    QStringList m_locked;
};

// The program's folder lies at a different depth in the cases, which pins the search to three
// levels: its own folder, the parent and the grandparent. The nearest level with a fitting folder
// wins.
TEST_F(RecipientStartTest, TheSearchLooksInTheProgramsFolderItsParentAndGrandparent)
{
    struct Case
    {
        const char* what;
        // Builds the case's folders and places the program; it runs after root and app have been
        // replaced, since it uses both.
        std::function<void(RecipientStartTest&)> tree;
        // Relative to root; an empty string stands for a search that finds nothing.
        const char* found;
    };
    const std::vector<Case> cases = {
        {"the program inside the folder itself",
         [](RecipientStartTest& t) { t.ProgramIn(QStringLiteral("pkg/ASSIGNMENT")); }, "pkg/ASSIGNMENT"},
        {"both names beside it: the first in name order",
         [](RecipientStartTest& t) {
             t.ProgramIn(QStringLiteral("pkg/bin"));
             // The folder expected to lose is made first, so the order of creation cannot explain
             // the result. "." sorts before "A", which puts .assignment ahead of Assignment.
             t.MakeFolder(QStringLiteral("pkg/bin/Assignment"));
             t.MakeFolder(QStringLiteral("pkg/bin/.assignment"));
         },
         "pkg/bin/.assignment"},
        {"a file of the name is passed over for the parent's folder",
         [](RecipientStartTest& t) {
             t.ProgramIn(QStringLiteral("pkg/bin"));
             QFile file(t.Path(QStringLiteral("pkg/bin/Assignment")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             t.MakeFolder(QStringLiteral("pkg/Assignment"));
         },
         "pkg/Assignment"},
        {"the grandparent is searched",
         [](RecipientStartTest& t) {
             // From pkg/a/b the search goes to pkg/a and then to pkg, the third and last level,
             // where the folder lies.
             t.ProgramIn(QStringLiteral("pkg/a/b"));
             t.MakeFolder(QStringLiteral("pkg/Assignment"));
         },
         "pkg/Assignment"},
        {"the great-grandparent is not",
         [](RecipientStartTest& t) {
             // One level deeper, the three levels are pkg/a/b/c, pkg/a/b and pkg/a; pkg is out of
             // reach, although it holds an Assignment folder.
             t.ProgramIn(QStringLiteral("pkg/a/b/c"));
             t.MakeFolder(QStringLiteral("pkg/Assignment"));
         },
         ""},
        {"a link of the name is no folder",
         [](RecipientStartTest& t) {
             t.ProgramIn(QStringLiteral("pkg/bin"));
             // The link's target is a real folder, so only the link itself can be the reason for
             // passing it over.
             t.MakeFolder(QStringLiteral("elsewhere"));
             ASSERT_TRUE(QFile::link(t.Path(QStringLiteral("elsewhere")),
                                     t.Path(QStringLiteral("pkg/bin/Assignment"))));
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh root keeps the folders of one case out of the next. The global with the found
        // folder is not reset here, so a case that expects nothing also needs the find of the case
        // before it to be gone.
        root = qmtest::MakeTempFolder(QStringLiteral("search"));
        dialogs.clear();
        log.Clear();
        app = std::make_unique<TestApplication>();
        c.tree(*this);
        // A session without a user interface cannot start here; the search runs before it.
        app->Start(false);
        EXPECT_EQ(Found(), QString::fromLatin1(c.found));
        // An empty text begins with its closing zero, so the first character tells whether the
        // case expects a find.
        const bool found = *c.found != '\0';
        EXPECT_EQ(Count(QStringLiteral("QMApplication.IsSane : Found Assignment folder.")), found ? 1 : 0);
        EXPECT_EQ(Count(QStringLiteral("QMApplication.IsSane : Could not find Assignment file!")),
                  found ? 0 : 1);
        EXPECT_EQ(dialogs, found ? QStringList() : QStringList{QStringLiteral("AssignmentFileNotFound")});
        if (app->IsReady()) app->Stop();
    }
}

// The assignment lies in the grandparent, where the search would otherwise find it. The parent in
// between cannot be listed, and that ends the search instead of being skipped.
TEST_F(RecipientStartTest, AnUnlistableParentEndsTheSearch)
{
    // A user such as root, for whom permission bits do not count, could list the folder anyway,
    // and the test would prove nothing.
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    ProgramIn(QStringLiteral("pkg/a/bin"));
    MakeFolder(QStringLiteral("pkg/Assignment"));
    // The rights are taken away last, when the folders below and beside it are in place.
    Unlisted(QStringLiteral("pkg/a"));
    EXPECT_FALSE(app->Start(true));
    EXPECT_EQ(Found(), QString());
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("AssignmentFileNotFound")});
    EXPECT_EQ(Count(QStringLiteral("QMApplication.SetupNewSession : Failed to setup New Session.")), 1);
    // One line stands for the program's own folder; a second would mean that the parent had been
    // searched as well.
    EXPECT_EQ(Count(QStringLiteral("check for Assignment folder.")), 1) << "the parent is never searched";
}

// The user is told once, and the launch then counts as an ordinary end, with code 0 and not an
// error code. Comparing whole lists also rules out a second dialog or a second end.
TEST_F(RecipientStartTest, NothingFoundEndsTheLaunchWithExitCodeZero)
{
    ProgramIn(QStringLiteral("lonely/bin"));
    app->Event_NewDocument();
    EXPECT_EQ(app->exits, std::vector<int32_t>{0});
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("AssignmentFileNotFound")});
    EXPECT_EQ(Count(QStringLiteral("Invalid Launch (NewDocument) -> Quitting.")), 1);
}

TEST_F(RecipientStartTest, TheAssignmentBesideTheProgramIsOpenedAndLoaded)
{
    ProgramIn(QStringLiteral("pkg/bin"));
    MakeAssignment(QStringLiteral("pkg/Assignment"));
    app->Event_NewDocument();
    const auto session = Session();
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->Started());
    EXPECT_TRUE(app->exits.empty());
    const auto assignment = session->GetCurrentAssignment();
    ASSERT_TRUE(assignment);
    EXPECT_TRUE(assignment->IsOpen());
    // The session starts and opens the assignment within the launch event, but the load is
    // finished by later events, so it has to be waited for.
    ASSERT_TRUE(WaitFor([&] { return assignment->IsLoaded(); }));
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char(',')).toStdString();
    // MakeAssignment wrote only Original.idml, so this file shows that opening made the edited
    // package.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("pkg/Assignment/Frettled.idml"))));
    // The pointers are compared, so an assignment replaced during the load would fail here, even
    // one for the same folder.
    EXPECT_EQ(session->GetCurrentAssignment(), assignment) << "the same assignment stays attached";
    EXPECT_EQ(session->GetCurrentFrettleSet(), nullptr);
    EXPECT_FALSE(VizuModule_Update::IsSetup()) << "no updater is set up";
}

// After a run that ended without its end, the crash question is asked before
// the assignment opens: the preview a load brings up while the question
// waits lies over it, and the question keeps the preview from any click.
TEST_F(RecipientStartTest, TheCrashQuestionIsAskedBeforeTheAssignmentOpens)
{
    ProgramIn(QStringLiteral("pkg/bin"));
    MakeAssignment(QStringLiteral("pkg/Assignment"));
    // The marker lies in the user's data location and not under root, because the program looks
    // for it there, away from the package.
    const QString prefs = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/Kelderan/Parcelmate");
    ASSERT_TRUE(QDir().mkpath(prefs));
    {
        // The inner block closes the file, so the text is on disk before the program starts. 7 is
        // the length of "Running": a short write fails here and not later as a missing question.
        QFile marker(prefs + QStringLiteral("/State"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly) && marker.write("Running") == 7);
    }
    QStringList openWhenAsked;
    VizuGUIConstUtil_UI::Testing::SetInputDialogScript(
        [&](const VizuGUIConstUtil_UI::InputDialogRequest& request) {
            // The question can come before there is a session or an assignment, so both may be
            // null; that counts as not open.
            const auto session = Session();
            const auto assignment = session ? session->GetCurrentAssignment() : nullptr;
            openWhenAsked << request.textKey + (assignment && assignment->IsOpen()
                                                    ? QStringLiteral(": open")
                                                    : QStringLiteral(": not open"));
            return VizuGUIConstUtil_UI::InputDialogAnswer{};
        });
    app->Event_NewDocument();
    // The script refers to local variables of this test, and TearDown does not clear this hook, so
    // it must be removed here.
    VizuGUIConstUtil_UI::Testing::SetInputDialogScript({});
    // Comparing the whole list checks the moment and the number together: one question, asked
    // while the assignment was not open.
    EXPECT_EQ(openWhenAsked, QStringList{QStringLiteral("CrashDetected: not open")});
    const auto session = Session();
    ASSERT_TRUE(session);
    const auto assignment = session->GetCurrentAssignment();
    ASSERT_TRUE(assignment);
    EXPECT_TRUE(WaitFor([&] { return assignment->IsLoaded(); }));
}

// What kept the assignment from opening is told once, and first: where a file
// of it is no ordinary file, that is the cause, told in the program's
// language, and nothing about re-creating the assignment, which is the
// sender's work, follows it; otherwise the assignment is told invalid.
TEST_F(RecipientStartTest, AnAssignmentThatCannotBeOpenedIsToldOnceAndQuits)
{
    struct Case
    {
        const char* what;
        std::function<void(RecipientStartTest&)> tree;
        const char* language; // the language the program stored; none when empty
        const char* pipe;     // in the assignment folder, a FIFO that nobody writes
        QStringList dialogs;  // their text keys; an alert has none
        const char* told;     // the first message, "%1" the FIFO; empty for the invalid assignment's
    };
    const QString invalid = QStringLiteral("AssignmentFileNotValid");
    const std::vector<Case> cases = {
        {"no original package",
         [](RecipientStartTest& t) { t.MakeFolder(QStringLiteral("pkg/Assignment/Previews")); },
         "",
         nullptr,
         {invalid},
         ""},
        {"an original that is a folder",
         [](RecipientStartTest& t) { t.MakeFolder(QStringLiteral("pkg/Assignment/Original.idml")); },
         "",
         nullptr,
         {invalid},
         ""},
        {"an original that is a FIFO",
         [](RecipientStartTest& t) { t.MakeFolder(QStringLiteral("pkg/Assignment/Previews")); },
         "",
         "Original.idml",
         {QString()},
         "Parcelmate cannot read the file \"%1\": what stands in its place is not an ordinary file."},
        {"preferences that are a FIFO, in German",
         [](RecipientStartTest& t) { t.MakeAssignment(QStringLiteral("pkg/Assignment")); },
         "de_DE",
         "Preferences.qmp",
         {QString()},
         "Parcelmate kann die Datei \"%1\" nicht lesen: An ihrer Stelle steht keine gewöhnliche Datei."},
    };
    // The stored language lies in the user's data location, outside root, so a new root does not
    // clear it.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/Kelderan/Parcelmate");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root = qmtest::MakeTempFolder(QStringLiteral("invalid"));
        dialogs.clear();
        messages.clear();
        log.Clear();
        // Without this a language stored by an earlier case would decide the language of this
        // one's messages.
        QFile::remove(data + QStringLiteral("/Parcelmate.Language"));
        if (*c.language) {
            ASSERT_TRUE(QDir().mkpath(data));
            // Written before the application object is made, so the choice is there whenever the
            // start reads it.
            ASSERT_TRUE(qmtest::WriteBytes(data + QStringLiteral("/Parcelmate.Language"), c.language));
        }
        app = std::make_unique<TestApplication>();
        ProgramIn(QStringLiteral("pkg/bin"));
        c.tree(*this);
        const QString pipe =
            c.pipe ? Path(QStringLiteral("pkg/Assignment/")) + QLatin1String(c.pipe) : QString();
        // Only some cases have a FIFO, hence the optional. It is declared inside the loop, so it
        // goes at the end of its case, after the program has stopped.
        std::optional<qmtest::PipeInPlace> inPlace;
        if (c.pipe) {
            // The FIFO comes after the tree, because its folder must exist. Opening a FIFO for
            // reading normally waits until someone writes to it, so a program that simply opened
            // this one would hang instead of giving a message.
            inPlace.emplace(pipe);
            ASSERT_TRUE(inPlace->Made());
        }
        app->Event_NewDocument();
        // The quit may come through a later event, so the test waits for either sign of it: the
        // global flag or the session's request in the log.
        EXPECT_TRUE(WaitFor([&] {
            return VizuModule_App::IsAppQuitting() ||
                   Count(QStringLiteral("QMApplication.SessionQuit : Session requesting quit.")) == 1;
        }));
        // Calls still queued are delivered before the dialogs are compared, so a second message
        // waiting in the queue would be counted too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_EQ(dialogs, c.dialogs);
        // The length of the dialogs list covers "told once"; here the wording is checked, with the
        // FIFO's path in place of "%1", and that the program left the FIFO where it was.
        if (*c.told) {
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_EQ(messages.front(), QString::fromUtf8(c.told).arg(pipe));
            EXPECT_TRUE(inPlace->StillThere());
        }
        if (app->IsReady()) app->Stop();
        VizuModule_App::SetAppQuitting(false);
    }
    // The last case stored German; left in place, it would change the language of later tests.
    QFile::remove(data + QStringLiteral("/Parcelmate.Language"));
}

// Two launches on the same folder: the first meets a foreign lock and must change nothing, the
// second finds the folder free and must take and release it. The second also shows that the
// refusal left nothing behind that blocks a later start.
TEST_F(RecipientStartTest, AnAssignmentHeldByAnotherSessionIsToldAndLeftAloneAndOursIsReleasedOnQuit)
{
    ProgramIn(QStringLiteral("pkg/bin"));
    MakeAssignment(QStringLiteral("pkg/Assignment"));
    const QString folder = Path(QStringLiteral("pkg/Assignment"));
    const QString lockFile = folder + QLatin1Char('/') + VizuFolderLock::FileName();
    ASSERT_TRUE(qmtest::WriteLockFromAnotherComputer(folder, "parcelmate"));
    // The bytes are kept to show afterwards that the foreign lock was neither rewritten nor
    // replaced.
    const QByteArray held = qmtest::ReadBytes(lockFile);
    app->Event_NewDocument();
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("AssignmentInUse")});
    EXPECT_TRUE(VizuModule_App::IsAppQuitting() ||
                Count(QStringLiteral("QMApplication.SessionQuit : Session requesting quit.")) == 1);
    // Opening would have made this file, so its absence shows that the lock was checked before the
    // first write.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Frettled.idml"))) << "nothing of it was written";
    EXPECT_EQ(qmtest::ReadBytes(lockFile), held);
    app->Stop();
    VizuModule_App::SetAppQuitting(false);
    VizuModule_App::SetAppInitialised(false);

    // Free again: this session takes it while it runs and lets it go on quit.
    QFile::remove(lockFile);
    // ExpectLoadedHeldAndReleased wants an empty list, and the refusal above is still in it.
    dialogs.clear();
    app = std::make_unique<TestApplication>();
    ProgramIn(QStringLiteral("pkg/bin"));
    app->Event_NewDocument();
    ExpectLoadedHeldAndReleased(lockFile);
}

// Work saved elsewhere goes on in the new folder: the session holds that one
// from then on, and the old one is free for another session.
TEST_F(RecipientStartTest, ASaveElsewhereTakesTheHoldOnTheFolderAlong)
{
    ProgramIn(QStringLiteral("pkg/bin"));
    MakeAssignment(QStringLiteral("pkg/Assignment"));
    MakeFolder(QStringLiteral("elsewhere"));
    const QString oldLock = Path(QStringLiteral("pkg/Assignment/")) + VizuFolderLock::FileName();
    // The copy goes into a folder Assignment below the chosen one, so the new lock lies in
    // elsewhere/Assignment and not in elsewhere.
    const QString newLock = Path(QStringLiteral("elsewhere/Assignment/")) + VizuFolderLock::FileName();
    const QByteArray ours = QByteArray::number(QCoreApplication::applicationPid());
    app->Event_NewDocument();
    const auto session = Session();
    ASSERT_TRUE(session);
    const auto assignment = session->GetCurrentAssignment();
    ASSERT_TRUE(assignment);
    ASSERT_TRUE(WaitFor([&] { return assignment->IsLoaded(); }));
    // The old lock is shown to be ours before the save; otherwise its absence afterwards would say
    // nothing.
    ASSERT_TRUE(qmtest::ReadBytes(oldLock).startsWith(ours));

    assignment->SetDirty();
    const FolderItemPtr copy =
        assignment->SaveCopyInto(FolderItem::FromPath(Path(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(qmtest::ReadBytes(newLock).startsWith(ours));
    EXPECT_FALSE(QFile::exists(oldLock)) << "the old folder is let go";
    // A second lock object is refused even in the process that holds the lock, so the test can
    // play the other session without starting another program.
    VizuFolderLock other(copy->NativePath());
    EXPECT_EQ(other.Lock(), VizuFolderLock::e_Result::HeldByOther);
    VizuFolderLock old(Path(QStringLiteral("pkg/Assignment")));
    // The old folder is really locked here, which shows more than a missing file does. It is
    // unlocked again at once, so that no lock of the test's own stays behind.
    EXPECT_EQ(old.Lock(), VizuFolderLock::e_Result::Locked);
    old.Unlock();

    VizuModule_App::SetAppInitialised(true);
    session->Quit();
    EXPECT_FALSE(QFile::exists(newLock)) << "a clean close leaves no lock behind";
}

// A folder that can be read but not written (unpacked onto a read-only
// disk): the user is told to copy it somewhere writable, not that it is damaged.
// Whatever stands in the lock's place naming no running holder: the next
// program opens and loads the assignment, holds it, and writes nothing
// through a link; a live holder is named; a stale lock in a folder that
// cannot be written is told as that folder, never as a holder.
TEST_F(RecipientStartTest, ALockNamingNoOneIsTakenOverAndOnlyWhatIsTrueIsTold)
{
    ProgramIn(QStringLiteral("pkg/bin"));
    MakeAssignment(QStringLiteral("pkg/Assignment"));
    const QString folder = Path(QStringLiteral("pkg/Assignment"));
    const QString lockFile = folder + QLatin1Char('/') + VizuFolderLock::FileName();
    const QString outside = Path(QStringLiteral("outside"));
    // The program started anew, as a user starts it again.
    const auto restart = [this] {
        // NewProgram also empties dialogs and messages, so the checks after a restart see that
        // launch alone.
        NewProgram();
        app->Event_NewDocument();
    };
    for (const qmtest::AbandonedLock& c : qmtest::AbandonedLocks()) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(qmtest::LeaveAbandonedLock(c, folder, outside));
        // Some abandoned locks may lead to this outside folder. Its listing is taken before the
        // start, so a file made or removed through a link shows as a difference, and Notes.xml is
        // compared by content as well.
        const QStringList outsideBefore = QDir(outside).entryList(QDir::AllEntries | QDir::Hidden);
        restart();
        // The quit in here removes the lock, so the next kind is laid into a folder without one.
        ExpectLoadedHeldAndReleased(lockFile);
        EXPECT_EQ(qmtest::ReadBytes(outside + QStringLiteral("/Notes.xml")), QByteArray("<notes/>"));
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden), outsideBefore);
    }

    ASSERT_TRUE(qmtest::WriteLockFromAnotherComputer(folder, "parcelmate"));
    restart();
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("AssignmentInUse")});
    // Exactly one message, so the text checked next is the one the user sees and no other follows
    // it.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("drafting-mac"))) << messages.front().toStdString();
    EXPECT_TRUE(messages.front().contains(QStringLiteral("Parcelmate")));
    QFile::remove(lockFile);

    // A plain return and not a skip: the checks above have run and should count, and only the
    // read-only part needs enforced rights.
    if (!qmtest::AccessRightsEnforced()) return;
    ASSERT_TRUE(QFile::exists(Path(QStringLiteral("pkg/Assignment/Frettled.idml"))))
        << "made by the opens before";
    ASSERT_TRUE(qmtest::WriteLockOfAGoneProcess(folder));
    const QByteArray stale = qmtest::ReadBytes(lockFile);
    // Without write permission on the folder no entry in it can be made, removed or renamed, so
    // the stale lock cannot be cleared away. Reading still works.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    restart();
    // The rights come back before the checks, so the folder can be removed whatever they find.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("AssignmentFolderReadOnly")});
    // The dialog names the folder as the cause, and the stale lock is still there byte for byte.
    EXPECT_EQ(qmtest::ReadBytes(lockFile), stale);
}

// A folder that can be written but takes no lock (a full disk; the lock's
// file refused for want of room): the user is told, the program quits, and
// nothing of the assignment is written, not even its edited package.
TEST_F(RecipientStartTest, AnAssignmentWhoseLockCannotBeWrittenIsToldAndNothingOfItWritten)
{
    ProgramIn(QStringLiteral("pkg/bin"));
    MakeAssignment(QStringLiteral("pkg/Assignment"));
    const QString folder = Path(QStringLiteral("pkg/Assignment"));
    for (const auto kind : qmtest::NoRoomForALock::kKinds) {
        SCOPED_TRACE(qmtest::NoRoomForALock::Name(kind));
        NewProgram();
        // NewProgram keeps the log. Without this the second kind would find the quit request of
        // the first as well, and the count of 1 below would fail.
        log.Clear();
        {
            // The shortage lasts for the inner block only, so the launch meets it and the checks
            // after it do not.
            const qmtest::NoRoomForALock full(kind);
            app->Event_NewDocument();
        }
        EXPECT_EQ(dialogs, QStringList{QStringLiteral("AssignmentNotLocked")});
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.front().contains(folder)) << messages.front().toStdString();
        EXPECT_TRUE(VizuModule_App::IsAppQuitting() ||
                    Count(QStringLiteral("QMApplication.SessionQuit : Session requesting quit.")) == 1);
        // The full listing, hidden names included, leaves no room for a partly written lock, a
        // temporary file or Frettled.idml.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"Original.idml", "Previews"}));
    }
}

// A lock another user left in a shared assignment folder, which this user
// may not remove: the user is told whose lock is in the way, the program
// quits, and nothing of the assignment is written.
TEST_F(RecipientStartTest, AnAssignmentWhoseStaleLockThisUserMayNotRemoveIsToldAndNothingOfItWritten)
{
    ProgramIn(QStringLiteral("pkg/bin"));
    MakeAssignment(QStringLiteral("pkg/Assignment"));
    const QString folder = Path(QStringLiteral("pkg/Assignment"));
    {
        const qmtest::ForeignUsersLock left(folder);
        // If the foreign lock could not be laid, the launch would simply open the assignment, so
        // the test stops here.
        ASSERT_TRUE(left.Left());
        NewProgram();
        app->Event_NewDocument();
        EXPECT_EQ(dialogs, QStringList{QStringLiteral("AssignmentLockInTheWay")});
        ASSERT_EQ(messages.size(), 1);
        // The owner's name is read from the lock file itself, so the expected text fits whichever
        // user the helper used.
        for (const QString& part : {QStringLiteral("another user's lock is in the way"),
                                    QFileInfo(qmtest::ForeignUsersLock::LockFile(folder)).owner()})
            EXPECT_TRUE(messages.front().contains(part)) << messages.front().toStdString();
        EXPECT_TRUE(VizuModule_App::IsAppQuitting() ||
                    Count(QStringLiteral("QMApplication.SessionQuit : Session requesting quit.")) == 1);
        // entryList sorts by name, which puts the lock's name first. The listing shows the lock
        // still in place and no edited package made.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{VizuFolderLock::FileName(), "Original.idml", "Previews"}));
    }
    // With the block's end the foreign lock is gone, and the same folder must open normally; the
    // refused launch has left nothing that stands in the way.
    NewProgram();
    app->Event_NewDocument();
    ExpectLoadedHeldAndReleased(folder + QLatin1Char('/') + VizuFolderLock::FileName());
}

// The edited package is put there beforehand, so the program has no need to make it, and the
// folder's missing write permission is the obstacle left to report.
TEST_F(RecipientStartTest, AReadOnlyAssignmentFolderIsToldAsSuchAndQuits)
{
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    ProgramIn(QStringLiteral("pkg/bin"));
    MakeAssignment(QStringLiteral("pkg/Assignment"));
    // Opened once, as unpacked, then the folder made read-only.
    ASSERT_TRUE(QFile::copy(Path(QStringLiteral("pkg/Assignment/Original.idml")),
                            Path(QStringLiteral("pkg/Assignment/Frettled.idml"))));
    const QString folder = Path(QStringLiteral("pkg/Assignment"));
    // Set after the files are in place, since nothing can be added to the folder from here on.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    app->Event_NewDocument();
    // Given back before the checks, so the temporary folder can be removed whatever they find.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("AssignmentFolderReadOnly")});
    EXPECT_TRUE(VizuModule_App::IsAppQuitting() ||
                Count(QStringLiteral("QMApplication.SessionQuit : Session requesting quit.")) == 1);
}

// The original needs to be readable only, so its missing write permission must not count as an
// obstacle. The edited package is made from it but must not take over its mode.
TEST_F(RecipientStartTest, AReadOnlyOriginalIsOpenedAndLoadedAndKeptAsItIs)
{
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    ProgramIn(QStringLiteral("pkg/bin"));
    MakeAssignment(QStringLiteral("pkg/Assignment"));
    // As an archive tool that keeps the sender's file modes unpacks it: the program only reads it.
    const QString original = Path(QStringLiteral("pkg/Assignment/Original.idml"));
    const QByteArray bytes = qmtest::ReadBytes(original);
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Only the file is read-only; the folder stays writable, so the lock and the edited package
    // can still be made.
    ASSERT_TRUE(QFile::setPermissions(original, readOnly));
    app->Event_NewDocument();
    const auto session = Session();
    ASSERT_TRUE(session);
    const auto assignment = session->GetCurrentAssignment();
    ASSERT_TRUE(assignment);
    ASSERT_TRUE(assignment->IsOpen());
    ASSERT_TRUE(WaitFor([&] { return assignment->IsLoaded(); }));
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(app->exits.empty());
    // A plain file copy carries the permissions along, so a package copied from this original
    // would be read-only too unless the program makes it writable.
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("pkg/Assignment/Frettled.idml"))).isWritable())
        << "the edited package is the recipient's to save";
    EXPECT_EQ(qmtest::ReadBytes(original), bytes);
    EXPECT_FALSE(QFile::permissions(original) & (QFileDevice::WriteOwner | QFileDevice::WriteUser))
        << "its mode is left as it was";
    // Owner write permission is put back for the clean-up.
    QFile::setPermissions(original, readOnly | QFileDevice::WriteOwner);
}

// A command file or a returned package makes a session without a user
// interface, which this edition refuses to start: the program ends.
TEST_F(RecipientStartTest, ALaunchWithACommandFileOrAPackageEndsTheProgram)
{
    for (const char* name : {"job.qmcm", "back.qmas"}) {
        SCOPED_TRACE(name);
        // Both rounds expect the same lines exactly once, so the lines of the first round must not
        // be counted in the second.
        log.Clear();
        app = std::make_unique<TestApplication>();
        ProgramIn(QStringLiteral("pkg/bin"));
        // The assignment is there and could be opened, so a missing one cannot be the reason for
        // the refusal.
        MakeAssignment(QStringLiteral("pkg/Assignment"));
        // Both files stay empty; their names alone tell the two kinds of launch apart.
        QFile file(Path(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        app->Event_OpenDocument(FolderItem::FromPath(file.fileName()));
        EXPECT_EQ(Count(QStringLiteral("QMSession.Start : Parcelmate session is running in the background - "
                                       "Invalid state.")),
                  1);
        EXPECT_EQ(Count(QStringLiteral("QMSession.Start : Failed to start session.")), 1);
        // The end may show as the quitting flag or as a recorded exit code, and either counts.
        EXPECT_TRUE(VizuModule_App::IsAppQuitting() || !app->exits.empty());
        if (app->IsReady()) app->Stop();
        VizuModule_App::SetAppQuitting(false);
    }
}

// What belongs to Frettle Sets, recent sets and installations is refused with
// its line and a neutral answer.
TEST_F(RecipientStartTest, TheMainProgramsOperationsAreRefused)
{
    ProgramIn(QStringLiteral("pkg/bin"));
    MakeAssignment(QStringLiteral("pkg/Assignment"));
    app->Event_NewDocument();
    const auto session = Session();
    ASSERT_TRUE(session);
    ASSERT_TRUE(WaitFor([&] { return session->GetCurrentAssignment()->IsLoaded(); }));
    struct Case
    {
        const char* what;
        // Returns the neutral answer as a bool, so calls with different results fit one table. The
        // lines listed beside it must each be logged once; an empty list checks the answer alone.
        std::function<bool()> call;
        bool result;
        QStringList lines;
    };
    const FolderItemPtr readable = FolderItem::FromPath(Path(QStringLiteral("pkg/Assignment/Original.idml")));
    // Nothing is created at this path, so it stands for an item that does not exist.
    const FolderItemPtr missing = FolderItem::FromPath(Path(QStringLiteral("pkg/none.qmts")));
    const std::vector<Case> cases = {
        {"current Frettle Set",
         [&] { return session->GetCurrentFrettleSet() != nullptr; },
         false,
         {"QMSession.GetCurrentFrettleSet : Parcelmate should never call GetCurrentFrettleSet"}},
        {"recent sets",
         [&] {
             // Neither call has a result to check, so the lambda returns a fixed false and the two
             // log lines carry the case.
             session->AddRecentFrettleSet(QStringLiteral("x"), readable);
             session->ClearRecentFrettleSets();
             return false;
         },
         false,
         {"QMSession.AddRecentFrettleSet : Parcelmate should never call AddRecentFrettleSet",
          "QMSession.ClearRecentFrettleSets : Parcelmate should never call ClearRecentFrettleSets"}},
        {"opening a Frettle Set",
         [&] { return session->OpenFrettleSet(missing); },
         false,
         {"QMSession.OpenFrettleSet : Parcelmate should never call OpenFrettleSet!",
          "QMSession.OpenFrettleSet : Failed to open Frettle Set"}},
        {"an opened readable file is taken and ignored",
         [&] { return session->OpenFolderItem(readable); },
         true,
         {}},
        {"an opened missing item",
         [&] { return session->OpenFolderItem(missing); },
         false,
         {"QMSession.OpenFolderItem : Didn't open folderitem."}},
        {"the installations' rescan",
         [&] { return session->RefreshInDesignVersions_TaskCallback(); },
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, because two cases call GetCurrentFrettleSet or share other lines
        // only by chance, and the count must belong to this call.
        log.Clear();
        EXPECT_EQ(c.call(), c.result);
        for (const QString& line : c.lines)
            EXPECT_EQ(Count(line), 1) << line.toStdString();
        // Asked after each refusal, so a call that closed the open assignment is caught at the
        // case that did it.
        EXPECT_EQ(session->GetCurrentAssignment()->IsOpen(), true) << "the assignment stays";
    }
}

// The send-back as the user starts it: the first-time notice once, the file
// asked for, the package written and its folder shown.
TEST_F(RecipientStartTest, ASendBackWritesThePackageWhereTheUserChose)
{
    ProgramIn(QStringLiteral("pkg/bin"));
    MakeAssignment(QStringLiteral("pkg/Assignment"));
    MakeFolder(QStringLiteral("out"));
    app->Event_NewDocument();
    const auto assignment = Session()->GetCurrentAssignment();
    ASSERT_TRUE(WaitFor([&] { return assignment->IsLoaded(); }));
    QStringList suggested;
    QStringList startsIn;
    SaveDialog::SetTestScript([&](const SaveDialog::Request& request) {
        suggested << request.fileName;
        // The request may come without a folder; it is then recorded as an empty text, which would
        // fail the comparison at the end.
        startsIn << (request.initialFolder ? request.initialFolder->NativePath() : QString());
        return FolderItem::FromPath(Path(QStringLiteral("out/Back.qmas")));
    });
    dialogs.clear();
    // The first send-back brings the notice, then the file question, then the package, and last
    // the display of the folder that holds it.
    assignment->SendBack(false);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("SendBackAssignmentForFirstTime")});
    EXPECT_EQ(suggested, QStringList{assignment->GetName() + QStringLiteral(".qmas")});
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("out/Back.qmas"))));
    EXPECT_EQ(shown, QStringList{Path(QStringLiteral("out"))});
    dialogs.clear();
    // The second send-back goes to the same file, so it also runs over the package already there.
    assignment->SendBack(false);
    EXPECT_TRUE(dialogs.isEmpty()) << "the notice comes once a run";
    // First in the folder that holds the unpacked package, never among the
    // program's own files; then where the user saved last.
    EXPECT_EQ(startsIn, (QStringList{Path(QStringLiteral("pkg")), Path(QStringLiteral("out"))}));
}

// A place the package cannot go is told at once, and nothing is written anywhere.
TEST_F(RecipientStartTest, ASendBackToAPlaceThatCannotTakeThePackageIsTold)
{
    struct Case
    {
        const char* what;
        const char* destination;
        // Set where the obstacle is a permission, which does not stop a user such as root.
        bool needsAccessRights;
    };
    const std::vector<Case> cases = {
        {"a read-only folder", "locked/Back.qmas", true},
        {"a folder that is not there", "gone/Back.qmas", false},
        {"a folder of the name", "taken/Back.qmas", false},
    };
    ProgramIn(QStringLiteral("pkg/bin"));
    MakeAssignment(QStringLiteral("pkg/Assignment"));
    MakeFolder(QStringLiteral("locked"));
    // A folder takes the very name the package would get, so the name exists but cannot become a
    // file.
    MakeFolder(QStringLiteral("taken/Back.qmas"));
    ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("locked")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    app->Event_NewDocument();
    const auto assignment = Session()->GetCurrentAssignment();
    ASSERT_TRUE(WaitFor([&] { return assignment->IsLoaded(); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only this case is passed over; the other two do not depend on permissions and still run.
        if (c.needsAccessRights && !qmtest::AccessRightsEnforced()) continue;
        const QString destination = Path(QString::fromLatin1(c.destination));
        // The lambda refers to this round's destination, so the script is installed anew in each
        // round before it is used.
        SaveDialog::SetTestScript(
            [&](const SaveDialog::Request&) { return FolderItem::FromPath(destination); });
        dialogs.clear();
        messages.clear();
        shown.clear();
        assignment->SendBack(false);
        // The test asks whether the key is among the dialogs and not whether it is alone, because
        // the first send-back of a run also brings the first-time notice.
        EXPECT_TRUE(dialogs.contains(QStringLiteral("SendBackFailed")))
            << dialogs.join(QLatin1Char(',')).toStdString();
        // Exactly one message names the chosen path, so the failure is told once and with the
        // right place.
        EXPECT_EQ(messages.filter(destination).size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(shown.isEmpty());
        // isFile() and not exists(), because in the last case a folder of this name is there from
        // the start.
        EXPECT_FALSE(QFileInfo(destination).isFile());
    }
    // Read and write permission come back before the listing and the clean-up.
    QFile::setPermissions(Path(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Hidden names are included, so a temporary file left by the failed write would show.
    EXPECT_EQ(QDir(Path(QStringLiteral("locked")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    // The missing folder must not be created to make room for the package.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("gone"))));
}

// Unsaved changes: Cancel writes nothing; Don't Save packs the folder as last
// saved and keeps the edits loaded and unsaved; Save tells "saved" only after.
TEST_F(RecipientStartTest, UnsavedChangesAreAskedAboutBeforeTheSendBack)
{
    using R = VizuConstUtil_Dialog::e_DialogResult;
    ProgramIn(QStringLiteral("pkg/bin"));
    MakeAssignment(QStringLiteral("pkg/Assignment"));
    MakeFolder(QStringLiteral("out"));
    app->Event_NewDocument();
    const auto assignment = Session()->GetCurrentAssignment();
    ASSERT_TRUE(WaitFor([&] { return assignment->IsLoaded(); }));
    SaveDialog::SetTestScript([&](const SaveDialog::Request&) {
        return FolderItem::FromPath(Path(QStringLiteral("out/Back.qmas")));
    });

    // SetDirty marks unsaved work without a real edit, which is enough to bring up the question.
    assignment->SetDirty();
    dialogs.clear();
    answers = {R::Cancel};
    assignment->SendBack(false);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("SaveAssignment")});
    // This must be checked before the next step, which writes to the same path.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out/Back.qmas"))));

    dialogs.clear();
    // Alternate is the button for not saving. The package is still written, but the assignment
    // stays dirty, so the third send-back asks again without another SetDirty.
    answers = {R::Alternate};
    assignment->SendBack(false);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("out/Back.qmas"))));
    EXPECT_TRUE(assignment->IsLoaded());
    EXPECT_TRUE(assignment->IsDirty()) << "the edits stay, unsaved";

    dialogs.clear();
    // One answer for two dialogs: OK goes to the save question, and the first-time notice that
    // follows gets the default OK.
    answers = {R::OK};
    assignment->SendBack(false);
    // The order matters here: the question comes first and the notice of the save after it. The
    // send-back's own first-time notice is missing because it comes once a run and the step before
    // has already reached it.
    EXPECT_EQ(dialogs,
              (QStringList{QStringLiteral("SaveAssignment"), QStringLiteral("SaveAssignmentForFirstTime")}));
    EXPECT_FALSE(assignment->IsDirty());
}

} // namespace
