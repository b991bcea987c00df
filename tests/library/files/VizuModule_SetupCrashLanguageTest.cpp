/*
 * Runs the start-up crash check and the language preference against real files in a scratch home,
 * with dialogs, log and uploads recorded. CrashMarker starts the library; its tests then bring the
 * marker into some state, queue the user's answers, call CheckForCrash and look at what was asked,
 * logged, requested and left on disk. SetupVizu has to come before CheckForCrash, because it sets
 * the reference to the marker that the check works with. LanguageFile needs no started library: it
 * registers small stand-alone languages and follows a code from the file through LoadLanguage to
 * the selection and back through SaveLanguage.
 */
#include "common/ForeignLock.h"
#include "common/ProgramLanguages.h"
#include "framework/AppBundle.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Upload.h"
#include "library/files/VizuModule_Setup.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/VizuLanguage.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "SetupTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace Setup = VizuModule_Setup;
namespace FI = VizuModule_FolderItem;
using sttest::e_DialogResult;
using VizuModule_Log::e_Level;

namespace {

const QString kCrashDetected = QStringLiteral("VizuModule_Setup.CheckForCrash : Crash detected.");
// The English text the note field opens with. It is expected twice: as the dialog's initial text,
// and as the note that goes out when the user types nothing.
const QString kPrompt = QStringLiteral("Please give us some information about what you were doing...");

// One upload request as the replaced task starter received it. Nothing is run or sent for it, so a
// test can check what the answer asked for without a server.
struct SentTask
{
    Variant key;
    QString name;
    QString userString;
    QString message;
    bool noWait = false;
};

// A started library with the English texts; upload requests are recorded.
class CrashMarker : public ::testing::Test
{
protected:
    // The English texts are registered and selected before the library starts, because the tests
    // compare the dialog's captions word for word.
    void SetUp() override
    {
        sttest::ResetLibrary();
        VizuLanguages::Setup();
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
        VizuLanguages::SetLanguage(QStringLiteral("en_US"));
        // The starter holds a pointer to this fixture, so it must not outlive it; TearDown takes
        // it out first.
        VizuModule_Log::Testing::SetTaskStarter([this](const Variant& key, const QString& name,
                                                       const DictionaryPtr& data, const QString& message,
                                                       bool noWait) {
            // The user's note travels in the task's dictionary under "UserString"; the other
            // values are separate arguments of the starter.
            sent.push_back({key, name, data->Value(QStringLiteral("UserString")).ToText(), message, noWait});
        });
        // A failed start returns from SetUp here, so the next line does not reach through a
        // reference that was never set.
        ASSERT_TRUE(Setup::SetupVizu(Variant(), Variant(), Variant(), 500, true));
        // The path is kept as text because TakedownVizu and some tests drop the reference, and the
        // file on disk must still be checked after that.
        marker = FI::g_CrashDetectFile->NativePath();
    }
    void TearDown() override
    {
        VizuModule_Log::Testing::SetTaskStarter({});
        sttest::ResetLibrary();
        VizuLanguages::Clear();
    }
    // A run that ends without the library's take-down, then the next start.
    void CrashAndRestart()
    {
        using namespace VizuModule_FolderItem;
        // Closing the log and dropping the references by hand leaves the marker file on disk,
        // which TakedownVizu would have removed. The references must be empty before the next
        // SetupVizu, or it would find the preferences folders already set up.
        VizuModule_Log::Takedown();
        for (FolderItemPtr* global : {&g_PrefsFolder, &g_PersistentTempFolder, &g_GlobalPrefsFolder,
                                      &g_TempFolder, &g_AppResourcesFolder, &g_CrashDetectFile})
            global->reset();
        // A failed assertion in a helper leaves just the helper; the calling test goes on.
        ASSERT_TRUE(Setup::SetupVizu(Variant(), Variant(), Variant(), 500, true));
        // Lines of both starts are dropped, so a crash warning found later comes from the
        // CheckForCrash that follows.
        log.Clear();
    }

    // Members are destroyed in reverse order, so the home outlives the dialog script and the log
    // capture.
    sttest::ScopedHome home;
    sttest::DialogScript dialogs;
    VizuModule_Log::TestCapture log;
    // Requests pile up during a test; one that counts them per round has to clear this first.
    std::vector<SentTask> sent;
    QString marker;
};

TEST_F(CrashMarker, CleanStartWritesTheMarkerAndAsksNothing)
{
    // No marker exists on a fresh home, so the check writes one and has nothing to report.
    Setup::CheckForCrash();
    EXPECT_EQ(sttest::ReadText(marker), QStringLiteral("Running"));
    EXPECT_TRUE(dialogs.Inputs().empty());
    EXPECT_FALSE(log.Contains(e_Level::Warning, kCrashDetected));
    // The marker is the user's own: it sits in the user's preferences folder.
    EXPECT_TRUE(marker.startsWith(home.Path(QStringLiteral("data/"))));
}

TEST_F(CrashMarker, CrashIsReportedAndSendSendsTheTypedNote)
{
    // This first check writes the marker. Without it the restart would find nothing left behind
    // and there would be no crash to report.
    Setup::CheckForCrash();
    CrashAndRestart();
    // The answer and the typed text are queued beforehand because the dialog opens and closes
    // inside CheckForCrash.
    dialogs.Answer(e_DialogResult::OK);
    dialogs.Type(QStringLiteral("I was exporting."));
    Setup::CheckForCrash();

    EXPECT_TRUE(log.Contains(e_Level::Warning, kCrashDetected));
    // The count is asserted, not just expected, because the next line takes the first entry.
    ASSERT_EQ(dialogs.Inputs().size(), 1u);
    const auto asked = dialogs.Inputs()[0];
    EXPECT_EQ(asked.textKey, QStringLiteral("CrashDetected"));
    EXPECT_EQ(asked.width, 600);
    EXPECT_EQ(asked.height, 300);
    EXPECT_EQ(asked.title, QStringLiteral("Crash Detected"));
    EXPECT_EQ(asked.message, QStringLiteral("It seems ") + AppBundle::ProgramName() +
                                 QStringLiteral(" crashed the last time you ran it."));
    EXPECT_FALSE(asked.explanation.isEmpty());
    EXPECT_EQ(asked.okCaption, QStringLiteral("Send..."));
    EXPECT_EQ(asked.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_TRUE(asked.alternateCaption.isEmpty());
    EXPECT_EQ(asked.initialText, kPrompt);

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].key.ToInt32(), 100001);
    EXPECT_EQ(sent[0].name, QStringLiteral("SendLog"));
    EXPECT_EQ(sent[0].userString, QStringLiteral("I was exporting."));
    // The busy message is looked up by its key, so rewording the text does not break this test.
    EXPECT_EQ(sent[0].message,
              VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SendingLog"), false));
    EXPECT_TRUE(sent[0].noWait);
    // Once the crash is dealt with, the marker stands for the present session, so a crash of this
    // one would be found too.
    EXPECT_EQ(sttest::ReadText(marker), QStringLiteral("Running"));
}

TEST_F(CrashMarker, UntouchedNoteIsSentAsPrompted)
{
    // A marker written by hand before the first check has the same effect as a crashed run,
    // without a restart.
    sttest::WriteText(marker, QStringLiteral("Running"));
    // No text is typed, so the field still holds the prepared sentence when the user confirms.
    dialogs.Answer(e_DialogResult::OK);
    Setup::CheckForCrash();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].userString, kPrompt);
}

// The sentence the report's text starts with is in the program's language.
TEST_F(CrashMarker, ThePreparedSentenceIsInTheProgramsLanguage)
{
    const std::pair<const char*, QString> cases[] = {
        {"en_US", kPrompt},
        {"de_DE", QStringLiteral("Bitte beschreiben Sie uns, was Sie gerade getan haben...")},
    };
    for (const auto& [code, prepared] : cases) {
        SCOPED_TRACE(code);
        qmtest::UseProgramLanguages(QString::fromLatin1(code));
        // The marker is written anew for each language, so the check finds one whatever the round
        // before did with it.
        sttest::WriteText(marker, QStringLiteral("Running"));
        // Dialogs add up over the rounds: the first takes the count from 0 to 1, the second from 1
        // to 2.
        const size_t asked = dialogs.Inputs().size();
        Setup::CheckForCrash();
        ASSERT_EQ(dialogs.Inputs().size(), asked + 1);
        EXPECT_EQ(dialogs.Inputs().back().initialText, prepared);
    }
}

// A report whose upload failed waits with the note the user wrote: the next
// start offers it again, prepared with that note, after a clean run as well
// as after another crash; whatever the answer, it waits until an upload goes.
TEST_F(CrashMarker, AReportThatWasNotSentIsOfferedAgainWithItsNoteUntilItGoes)
{
    // One way for a session to end after a failed upload: "crashes" chooses between a crash and a
    // clean quit, "answer" is given to the next start's dialog, and "asked" is the key of the text
    // that dialog must show.
    struct Case
    {
        const char* what;
        bool crashes;
        e_DialogResult answer;
        const char* asked;
    };
    // A waiting report after a clean run is offered as "CrashReportKept". After another crash the
    // text is "CrashDetected", yet the field still opens with the note kept from the earlier
    // report.
    const Case cases[] = {
        {"clean run, Send", false, e_DialogResult::OK, "CrashReportKept"},
        {"clean run, Cancel", false, e_DialogResult::Cancel, "CrashReportKept"},
        {"another crash, Send", true, e_DialogResult::OK, "CrashDetected"},
    };
    const QString note = QStringLiteral("I was exporting the proofs");
    const QString address = VizuModule_Log::GetWebServiceAddress();
    // Sends the log for real, to a local server that answers with the given status: 500 makes the
    // upload fail and the report wait, 200 lets it go. The former address is put back before
    // returning, so no later step talks to a server that has gone.
    const auto upload = [&](int status, const QString& text) {
        sttest::LocalHttpServer server(status);
        VizuModule_Log::SetWebServiceAddress(server.BaseAddress());
        const bool went = VizuModule_Log::SendLogToKelderan(text, true);
        VizuModule_Log::SetWebServiceAddress(address);
        return went;
    };
    // A clean end followed by a start. The takedown clears the marker reference, so the path is
    // read again from the new one.
    const auto quitAndStart = [&] {
        Setup::TakedownVizu();
        ASSERT_TRUE(Setup::SetupVizu(Variant(), Variant(), Variant(), 500, true));
        marker = FI::g_CrashDetectFile->NativePath();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Marks the session as running, which the crash case depends on. From the second round on
        // a report is already waiting, so this call asks as well; that is why the requests are
        // cleared and the dialogs counted further down.
        Setup::CheckForCrash();
        ASSERT_FALSE(upload(500, note));
        if (c.crashes)
            CrashAndRestart();
        else
            quitAndStart();
        sent.clear();
        const size_t asked = dialogs.Inputs().size();
        dialogs.Answer(c.answer);
        Setup::CheckForCrash();
        ASSERT_EQ(dialogs.Inputs().size(), asked + 1);
        EXPECT_EQ(dialogs.Inputs().back().textKey, QString::fromLatin1(c.asked));
        EXPECT_EQ(dialogs.Inputs().back().initialText, note);
        // Send gives exactly one request and Cancel none; in both cases the report goes on
        // waiting, since the recorded task never runs.
        ASSERT_EQ(sent.size(), c.answer == e_DialogResult::OK ? 1u : 0u);
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].userString, note);
        }
        // Ends the round cleanly, so the next one begins without a marker and with the report
        // still kept.
        quitAndStart();
    }
    // The task the answer asked for has not run here: the report still waits, until an upload goes.
    const size_t asked = dialogs.Inputs().size();
    Setup::CheckForCrash();
    EXPECT_EQ(dialogs.Inputs().size(), asked + 1);
    // The kept note is what a real retry would send. With status 200 the report is done, so the
    // check after the next start adds no dialog and the count stays at asked + 1.
    ASSERT_TRUE(upload(200, VizuModule_Log::GetKeptNote()));
    quitAndStart();
    Setup::CheckForCrash();
    EXPECT_EQ(dialogs.Inputs().size(), asked + 1);
}

TEST_F(CrashMarker, CancelSendsNothingAndLeavesTheMarker)
{
    // The text differs from "Running" on purpose: it shows that the marker's presence counts, not
    // its content, and that Cancel did not rewrite it.
    sttest::WriteText(marker, QStringLiteral("left by the last run"));
    dialogs.Answer(e_DialogResult::Cancel);
    Setup::CheckForCrash();
    EXPECT_TRUE(log.Contains(e_Level::Warning, kCrashDetected));
    EXPECT_EQ(dialogs.Inputs().size(), 1u);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(sttest::ReadText(marker), QStringLiteral("left by the last run"));

    // A clean quit removes it, so the next start reports nothing.
    Setup::TakedownVizu();
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST_F(CrashMarker, WithoutALogFileNothingIsAskedAndTheMarkerIsRewritten)
{
    sttest::WriteText(marker, QStringLiteral("old"));
    // SetupVizu has already created the log file. With it gone there is nothing to send, so the
    // crash is logged but the user is not asked.
    ASSERT_TRUE(QFile::remove(FI::g_LogFolder->NativePath() + QLatin1Char('/') + AppBundle::ProgramName() +
                              QStringLiteral(" Log.xml")));
    Setup::CheckForCrash();
    EXPECT_TRUE(log.Contains(e_Level::Warning, kCrashDetected));
    EXPECT_TRUE(dialogs.Inputs().empty());
    EXPECT_TRUE(sent.empty());
    // Unlike after Cancel, "old" has become "Running": with no question put, the check goes
    // straight on to mark the new session.
    EXPECT_EQ(sttest::ReadText(marker), QStringLiteral("Running"));
}

TEST_F(CrashMarker, CleanQuitLeavesNothingToReport)
{
    Setup::CheckForCrash();
    Setup::TakedownVizu();
    EXPECT_FALSE(QFileInfo::exists(marker));
    ASSERT_TRUE(Setup::SetupVizu(Variant(), Variant(), Variant(), 500, true));
    // Removes the lines of the first session and the start, so the checks below speak for the
    // second session alone.
    log.Clear();
    Setup::CheckForCrash();
    EXPECT_FALSE(log.Contains(e_Level::Warning, kCrashDetected));
    EXPECT_TRUE(dialogs.Inputs().empty());
    EXPECT_EQ(sttest::ReadText(marker), QStringLiteral("Running"));
}

// Sessions of the program side by side (one per assignment): a marker whose
// other sessions still run is no crash, and the last to end removes it; a
// session whose process went without its end is reported.
TEST_F(CrashMarker, SessionsSideBySideAreNoCrashButOneWhoseProcessWentIs)
{
    // The sessions' lock files lie next to the marker, so the test can put the lock of another
    // session there.
    const QString folder = QFileInfo(marker).path();
    Setup::CheckForCrash();
    // Another session of the program, still running.
    QLockFile other(folder + QStringLiteral("/State.4242.lock"));
    // With 0 the lock does not become stale through age, so it counts as held for as long as the
    // test keeps it.
    other.setStaleLockTime(0);
    ASSERT_TRUE(other.tryLock(0));
    // Our own marker stays behind as after a crash, but the lock still held by the other session
    // accounts for it, so no crash may be reported.
    CrashAndRestart();
    Setup::CheckForCrash();
    EXPECT_FALSE(log.Contains(e_Level::Warning, kCrashDetected));
    EXPECT_TRUE(dialogs.Inputs().empty());

    // This session ends cleanly first: the other one keeps the marker.
    Setup::TakedownVizu();
    EXPECT_TRUE(QFileInfo::exists(marker));
    ASSERT_TRUE(Setup::SetupVizu(Variant(), Variant(), Variant(), 500, true));
    log.Clear();
    Setup::CheckForCrash();
    EXPECT_FALSE(log.Contains(e_Level::Warning, kCrashDetected));

    // The other one's process goes without its end: reported at the next start.
    other.unlock();
    ASSERT_TRUE(qmtest::WriteLockOfAGoneProcess(folder));
    // The helper writes its lock under the general folder lock's name. The rename gives it the
    // form of a session lock, so the crash check counts it as a session whose process is gone.
    ASSERT_TRUE(QFile::rename(folder + QLatin1Char('/') + VizuFolderLock::FileName(),
                              folder + QStringLiteral("/State.4243.lock")));
    CrashAndRestart();
    dialogs.Answer(e_DialogResult::Cancel);
    Setup::CheckForCrash();
    EXPECT_TRUE(log.Contains(e_Level::Warning, kCrashDetected));

    // The last session's clean end removes the marker and its lock.
    Setup::TakedownVizu();
    EXPECT_FALSE(QFileInfo::exists(marker));
    // The pattern needs the dot, so it covers the session locks and not the marker, which is
    // checked above. Hidden files are included so that none is missed.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("State.*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CrashMarker, WithoutAMarkerReferenceNothingHappens)
{
    // Drops the reference while the path stays in "marker", so the test can show that no file was
    // made there.
    FI::g_CrashDetectFile.reset();
    Setup::CheckForCrash();
    EXPECT_TRUE(log.Contains(e_Level::Error,
                             QStringLiteral("VizuModule_Setup.CheckForCrash : Crash detect file Is nil.")));
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST_F(CrashMarker, MarkerThatCannotBeWrittenIsLogged)
{
    // A folder in the marker's place cannot be replaced by the file.
    QDir().mkpath(marker);
    dialogs.Answer(e_DialogResult::OK);
    Setup::CheckForCrash();
    EXPECT_TRUE(
        log.Contains(e_Level::Error,
                     QStringLiteral("VizuModule_Setup.CheckForCrash : Failed to create crash detect file")));
    QDir(marker).removeRecursively();
}

// The least a language needs for these tests: a code to be selected and saved by, and a name that
// is logged and accepted when read.
class Language : public VizuLanguage
{
public:
    Language(QString code, QString name) : m_code(std::move(code)), m_name(std::move(name)) {}
    QString GetCode() const override { return m_code; }
    QString GetName() const override { return m_name; }

private:
    QString m_code;
    QString m_name;
};

// Works on the language registry alone, without SetupVizu. The preference file is just named here;
// each test decides whether it exists and what it holds.
class LanguageFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VizuLanguages::Setup();
        file = FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("lang")) +
                                    QStringLiteral("/Quillmate.Language"));
    }
    void TearDown() override { VizuLanguages::Clear(); }
    void Register(std::initializer_list<std::pair<const char*, const char*>> languages)
    {
        for (const auto& [code, name] : languages)
            VizuLanguages::AddLanguage(
                std::make_shared<Language>(QString::fromLatin1(code), QString::fromLatin1(name)));
    }
    // Works out the expected fallback from the machine the test runs on. With en_US and de_DE
    // registered, a system set to de_DE gives de_DE, and one set to fr_FR gives en_US.
    QString SystemOrEnglish() const
    {
        const QString system = VizuConstUtil_Language::k_Language_System(QString());
        return VizuLanguages::GetLanguage(system, false) ? system : QStringLiteral("en_US");
    }

    FolderItemPtr file;
    sttest::DialogScript dialogs;
    VizuModule_Log::TestCapture log;
};

TEST_F(LanguageFile, KeyWithBlanksSelectsItsLanguageAndIsSavedBare)
{
    Register({{"en_US", "English"}, {"de_DE", "Deutsch"}});
    // The blank in front and the line break at the end must be dropped before the lookup; the save
    // further down then writes the five characters of the code and nothing else.
    sttest::WriteText(file->NativePath(), QStringLiteral(" de_DE\n"));
    ASSERT_TRUE(VizuModule_Setup::LoadLanguage(file));
    EXPECT_EQ(VizuLanguages::GetLanguageCode(), QStringLiteral("de_DE"));
    EXPECT_TRUE(
        log.Contains(e_Level::Info, QStringLiteral("VizuModule_Setup.LoadLanguage : Set language: Deutsch")));

    VizuModule_Setup::SaveLanguage(file);
    EXPECT_EQ(sttest::ReadText(file->NativePath()), QStringLiteral("de_DE"));
    EXPECT_TRUE(log.Contains(e_Level::Info,
                             QStringLiteral("VizuModule_Setup.SaveLanguage : Saved lanuage preferences.")));
}

TEST_F(LanguageFile, LanguageNameIsAcceptedWhenRead)
{
    Register({{"en_US", "English"}, {"de_DE", "Deutsch"}});
    // "Deutsch" is a name, not a code. It selects the language all the same, and the save turns it
    // into de_DE, so the file holds the code from then on.
    sttest::WriteText(file->NativePath(), QStringLiteral("Deutsch"));
    ASSERT_TRUE(VizuModule_Setup::LoadLanguage(file));
    VizuModule_Setup::SaveLanguage(file);
    EXPECT_EQ(sttest::ReadText(file->NativePath()), QStringLiteral("de_DE"));
}

TEST_F(LanguageFile, UnusableFileFallsBackAndIsOverwrittenWithTheSelection)
{
    struct Case
    {
        const char* name;
        const char* content; // nullptr: no file
    };
    const Case cases[] = {{"unknown key", "xx_XX"}, {"empty file", ""}, {"no file", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The registry is rebuilt each round, so a language selected in the round before cannot
        // pass for the fallback.
        VizuLanguages::Clear();
        VizuLanguages::Setup();
        Register({{"en_US", "English"}, {"de_DE", "Deutsch"}});
        // SaveLanguage wrote the file in the previous round; without this the "no file" case would
        // find one.
        QFile::remove(file->NativePath());
        // An empty text still creates a file, which keeps "empty file" and "no file" apart.
        if (c.content) sttest::WriteText(file->NativePath(), QString::fromLatin1(c.content));

        ASSERT_TRUE(VizuModule_Setup::LoadLanguage(file));
        EXPECT_EQ(VizuLanguages::GetLanguageCode(), SystemOrEnglish());
        VizuModule_Setup::SaveLanguage(file);
        EXPECT_EQ(sttest::ReadText(file->NativePath()), SystemOrEnglish());
    }
}

TEST_F(LanguageFile, NoUsableLanguageIsAnAlert)
{
    // English is left out too, so the final fallback fails as well. Loading then reports the nil
    // file, shows the alert and returns false, and saving without a selection must not create a
    // file.
    Register({{"xx_XX", "Nowhere"}});
    EXPECT_FALSE(VizuModule_Setup::LoadLanguage(nullptr));
    EXPECT_TRUE(log.Contains(e_Level::Error,
                             QStringLiteral("VizuModule_Setup.LoadLanguage : Language File Is nil.")));
    EXPECT_EQ(dialogs.AlertMessages(), QStringList{QStringLiteral("Language not set.")});
    VizuModule_Setup::SaveLanguage(file);
    EXPECT_FALSE(file->Exists());
}

TEST_F(LanguageFile, ChoiceForTheNextStartIsWhatIsSaved)
{
    Register({{"en_US", "English"}, {"de_DE", "Deutsch"}});
    sttest::WriteText(file->NativePath(), QStringLiteral("en_US"));
    ASSERT_TRUE(VizuModule_Setup::LoadLanguage(file));
    // Changes the selection after loading. The save must write this later choice, not the en_US
    // that was read from the file.
    VizuLanguages::SetLanguage(QStringLiteral("de_DE"));
    VizuModule_Setup::SaveLanguage(file);
    EXPECT_EQ(sttest::ReadText(file->NativePath()), QStringLiteral("de_DE"));
}

} // namespace
