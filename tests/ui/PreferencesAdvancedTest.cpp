// The Assignments page's import option and the Advanced page: the language
// for the next start, Reset All Dialogs, logging on and off, sending the log
// to a server on this machine, and the update options against a local feed.

#include "app/application/QMMenuBar.h"
#include "common/ShownText.h"
#include "framework/AppcastUpdater.h"
#include "library/files/VizuGlintUpdater.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log_Upload.h"
#include "library/files/VizuModule_Setup.h"
#include "library/files/VizuModule_Update.h"
#include "library/tasks/VizuTask.h"
#include "PreferencesTestSupport.h"

// The library's local web server; its printers of texts repeat those of the
// session's support, so they come in under another name.
#define PrintTo PrintTo_SetupTests
#include "library/files/SetupTestSupport.h"
#undef PrintTo

using namespace prefstest;

namespace {

namespace Update = VizuModule_Update;
// Shared by two tests: the import option keeps its state under this key, and Reset All Dialogs has
// to set the same key back to 0.
const QString kImportKey = QStringLiteral("QM1.2.2_NeverShowWarning_RemoveAssignmentAfterImport");

using PreferencesAdvanced = PreferencesFixture;

// Only a stored "1" reads as checked; empty, "2" and "3" all read as unchecked. Unchecking by hand
// stores "2" rather than "0" or nothing, so a user's refusal can be told from a value that was
// never set or was reset.
TEST_F(PreferencesAdvanced, TheImportOptionShowsOneAsCheckedAndStoresOneOrTwoAtOnce)
{
    ASSERT_TRUE(StartWindow());
    // Each row writes the preference first and shows the window after it, because the box takes
    // its state from the preference when the window is shown. "3" is a value the box itself does
    // not write in this test.
    for (const auto& [stored, checked] :
         std::vector<std::pair<QString, bool>>{{QString(), false}, {"1", true}, {"2", false}, {"3", false}}) {
        SCOPED_TRACE(stored.toStdString());
        SetPref(kImportKey, stored);
        ShowWindow();
        EXPECT_EQ(window->cbxAssignment_ImportRemoveExported()->isChecked(), checked);
    }
    // From the empty value the box starts unchecked, so the first click checks it and stores 1 and
    // the second unchecks it and stores 2. The file is read right after each click, with no
    // notification between, which is what proves the storing at once.
    SetPref(kImportKey, QString());
    ShowWindow();
    Click(window->cbxAssignment_ImportRemoveExported());
    EXPECT_EQ(StoredInFile(kImportKey), QStringLiteral("1"));
    Click(window->cbxAssignment_ImportRemoveExported());
    EXPECT_EQ(StoredInFile(kImportKey), QStringLiteral("2"));
}

TEST_F(PreferencesAdvanced, AnotherLanguageShowsTheRestartAlertOnceAndTheNextStartUsesIt)
{
    ASSERT_TRUE(Shown());
    QComboBox* languages = window->pomAdvanced_Languages();
    ASSERT_EQ(languages->currentText(), QStringLiteral("English"));
    // Emptied so that the check below counts only what this choice causes: picking the language
    // already in use must raise no alert.
    dialogs.clear();
    Choose(languages, QStringLiteral("English"));
    EXPECT_TRUE(dialogs.empty());

    // German is taken to be the last name in the list. The check for de_DE and the German texts
    // further down rest on that, so a language listed after it would break them.
    const QString german = VizuLanguages::GetNames().last();
    Choose(languages, german);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].message,
              QStringLiteral("You will need to restart Quillmate for some changes to take effect."));
    // The language module holds the new choice at once, while the texts already loaded stay
    // English until the next start.
    EXPECT_EQ(VizuLanguages::GetLanguageName(), german);
    // The program goes on in English.
    EXPECT_EQ(VizuConstUtil_Language::GetTextTitle(QStringLiteral("Preferences"), false),
              QStringLiteral("Quillmate : Preferences"));
    // Two more changes, back to English and again to German, leave the count at 1: the alert comes
    // with the first change only, not with each.
    Choose(languages, QStringLiteral("English"));
    Choose(languages, german);
    EXPECT_EQ(dialogs.size(), 1u);
    // A notification refreshes the window; the list must still show the chosen language and not
    // fall back to the one the program is running in.
    session->NotifyAllListeners(QStringLiteral("Later"));
    EXPECT_EQ(languages->currentText(), german);

    // The take-down writes the choice; a start that reads it runs in German.
    const QString file = Path(QStringLiteral("prefs/Quillmate.Language"));
    sessiontest::WriteText(file, QString());
    // Saved before the languages are cleared below, so that the file receives the choice made in
    // the list.
    VizuModule_Setup::SaveLanguage(FolderItem::FromPath(file));
    session->Destructor();
    sessions.clear();
    qmtest::UseProgramLanguages(QString());
    // The languages are set up again from nothing with en_US as the base, so the de_DE expected
    // below can come only from the file that LoadLanguage reads.
    VizuLanguages::Clear();
    VizuLanguages::Setup();
    VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
    VizuLanguages::AddLanguage(std::make_shared<QMLanguage_German>());
    VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
    ASSERT_TRUE(VizuModule_Setup::LoadLanguage(FolderItem::FromPath(file)));
    ASSERT_EQ(VizuLanguages::GetLanguageCode(), QStringLiteral("de_DE"));
    qmtest::PreferLanguage(QStringLiteral("de_DE"));
    ASSERT_TRUE(StartWindow());
    EXPECT_EQ(windowstest::ShownTitle(window), QStringLiteral("Quillmate : Einstellungen"));
    EXPECT_EQ(window->tbpPreferences()->tabText(3), QStringLiteral("Erweitert"));
}

// The question is answered twice, first with Cancel and then with OK. Cancel must leave the
// preferences file byte for byte as it was; OK must write 0 for the listed keys and leave the
// send-back key alone.
TEST_F(PreferencesAdvanced, ResetAllDialogsAskedNoChangesNothingAndYesResetsEveryKeyAtOnce)
{
    ASSERT_TRUE(Shown());
    const QStringList keys = {QStringLiteral("QM1.2.2_NeverShowWarning_SaveStory"), kImportKey,
                              QStringLiteral("VizuTaskThread_NeverShowWarning_ScriptReport_ScriptWarnings")};
    // The counterexample: its name has the same NeverShowWarning part as the others, yet the reset
    // must not touch it, so it is kept out of the list and still has to be 1 at the end.
    const QString sendBack = QStringLiteral("QM1.9.7_NeverShowWarning_SendBackAssignmentForFirstTime");
    for (const QString& key : keys)
        SetPref(key, 1);
    SetPref(sendBack, 1);
    // Saved and then announced, so that the file holds the ones before its bytes are compared and
    // the import box has taken up its stored 1, which the last checks of this test start from.
    VizuModule_Preferences::SaveAllPrefs();
    session->NotifyAllListeners(QStringLiteral("Stored"));

    // Answers Cancel but still records the request, since the key, title and captions of the
    // question are checked from the record.
    VizuGUIConstUtil_UI::Testing::SetDialogScript([this](const VizuGUIConstUtil_UI::DialogRequest& request) {
        dialogs.push_back(request);
        return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::Cancel, false, true};
    });
    const QByteArray before = PrefsFileBytes();
    dialogs.clear();
    QTest::mouseClick(window->bbnAdvanced_ResetDialogWarnings(), Qt::LeftButton);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].textKey, QStringLiteral("ResetDialogs"));
    EXPECT_EQ(dialogs[0].title, QStringLiteral("Reset all Dialogs?"));
    EXPECT_EQ(dialogs[0].okCaption, QStringLiteral("Yes"));
    EXPECT_EQ(dialogs[0].cancelCaption, QStringLiteral("No"));
    EXPECT_EQ(PrefsFileBytes(), before);

    // From here on the question is answered with OK. Nothing is recorded any more, because only
    // the effect on the stored keys matters now.
    VizuGUIConstUtil_UI::Testing::SetDialogScript([](const VizuGUIConstUtil_UI::DialogRequest&) {
        return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::OK, false, true};
    });
    QTest::mouseClick(window->bbnAdvanced_ResetDialogWarnings(), Qt::LeftButton);
    // The reset stores "0" and does not remove the key. For the import option 0 shows as
    // unchecked, which is why its box clears at the next refresh.
    for (const QString& key : keys)
        EXPECT_EQ(StoredInFile(key), QStringLiteral("0")) << key.toStdString();
    EXPECT_EQ(StoredInFile(sendBack), QStringLiteral("1"));
    // The box shows the reset value from the next refresh on.
    EXPECT_TRUE(window->cbxAssignment_ImportRemoveExported()->isChecked());
    session->NotifyAllListeners(QStringLiteral("Later"));
    EXPECT_FALSE(window->cbxAssignment_ImportRemoveExported()->isChecked());
}

// Gives the tests a real log file and lets them point the sending at a local server. The log's
// address, its on and off state and its folder are static and outlive a test, so TearDown has to
// put them back.
class PreferencesLogging : public PreferencesFixture
{
protected:
    void SetUp() override
    {
        PreferencesFixture::SetUp();
        // The library's own log file, in the test's private home.
        ASSERT_TRUE(VizuModule_Setup::SetupLogFile());
        logFile = VizuModule_Setup::GetLogFile()->NativePath();
        // Kept because the tests replace the address with that of a server that exists only while
        // they run.
        m_savedAddress = VizuModule_Log::GetWebServiceAddress();
    }
    // Undoes the log's state before the base fixture goes. Logging is switched on again
    // explicitly, so that a test whose second click failed to do so does not leave it off for the
    // next one.
    void TearDown() override
    {
        VizuModule_Log::SetWebServiceAddress(m_savedAddress);
        VizuModule_Log::Takedown();
        VizuModule_Log::EnableLogging(true);
        VizuModule_FolderItem::g_LogFolder.reset();
        PreferencesFixture::TearDown();
    }
    // The path is noted while the log exists, so a test can still ask for the file after logging
    // was switched off and the file deleted.
    QString logFile;

private:
    QString m_savedAddress;
};

// One button does both, and its caption names what a click will do, not the present state:
// "Disable Logging" while logging is on. Send Log is enabled only while there is a log to send.
TEST_F(PreferencesLogging, OffDeletesTheLogAndDisablesSendingAndOnStartsAFreshLog)
{
    ASSERT_TRUE(Shown());
    ASSERT_TRUE(VizuModule_Log::IsLoggingEnabled());
    EXPECT_EQ(qmtest::ShownCaption(window->bbnAdvanced_EnableLogging()->text()),
              QStringLiteral("Disable Logging"));
    EXPECT_TRUE(window->bbnAdvanced_SendLog()->isEnabled());

    QTest::mouseClick(window->bbnAdvanced_EnableLogging(), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(logFile));
    EXPECT_EQ(qmtest::ShownCaption(window->bbnAdvanced_EnableLogging()->text()),
              QStringLiteral("Enable Logging"));
    EXPECT_EQ(window->bbnAdvanced_EnableLogging()->toolTip(),
              QStringLiteral("Enable logging mode for Quillmate."));
    EXPECT_FALSE(window->bbnAdvanced_SendLog()->isEnabled());

    QTest::mouseClick(window->bbnAdvanced_EnableLogging(), Qt::LeftButton);
    // The new log's heading must stand at the very start of the file, which shows that no line of
    // the deleted log came back before it.
    const QString text = qmtest::ReadText(logFile);
    EXPECT_TRUE(text.startsWith(QStringLiteral("\n-- "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Reset Log")));
    EXPECT_EQ(qmtest::ShownCaption(window->bbnAdvanced_EnableLogging()->text()),
              QStringLiteral("Disable Logging"));
    EXPECT_TRUE(window->bbnAdvanced_SendLog()->isEnabled());
}

TEST_F(PreferencesLogging, SendLogPostsTheLogToTheServiceInTheBackground)
{
    // A local server that answers with status 200. It has to be running before its address is
    // handed to the log, and it must outlive the upload, hence the waits below.
    sttest::LocalHttpServer server(200);
    VizuModule_Log::SetWebServiceAddress(server.BaseAddress());
    ASSERT_TRUE(Shown());
    VizuModule_Log::LogInfo(QStringLiteral("Test.Run : before the upload"));
    QTest::mouseClick(window->bbnAdvanced_SendLog(), Qt::LeftButton);
    // Two waits, because the request reaches the server while the task may still be busy with the
    // answer. Without the second one the test could take down the server and the log under a
    // running task.
    ASSERT_TRUE(sessiontest::WaitFor([&server] { return server.Requests().size() == 1u; }, 30000));
    ASSERT_TRUE(sessiontest::WaitFor([] { return !VizuModule_Tasks::IsTaskRunning(); }, 30000));
    EXPECT_EQ(VizuTask::GetLastTaskKey().ToInt32(), 100001);
    // The body arrives form-encoded. Percent decoding leaves a plus sign as it is, so
    // "before+the+upload" becomes searchable text only after the plus signs are replaced by
    // blanks.
    const QByteArray body = QByteArray::fromPercentEncoding(server.Requests()[0].body).replace('+', ' ');
    EXPECT_TRUE(body.contains("before the upload")) << body.left(400).toStdString();
}

// A send that fails, in English and German: the alert tells where to send
// again in the words the window and its menu show (the Edit menu's
// Preferences item, the Advanced page, the Send Log button), and Send Log
// there sends the note the user had written with the log.
TEST_F(PreferencesLogging, AFailedSendTellsWhereToSendAgainAndSendLogThereSendsTheNote)
{
    const QString note = QStringLiteral("I was exporting the proofs");
    for (const char* code : {"en_US", "de_DE"}) {
        SCOPED_TRACE(code);
        // Set before the failing send, so that the alert is worded in the language whose window
        // texts it is compared with.
        UseLanguage(QString::fromLatin1(code));
        {
            // Answers with status 500, which makes the send fail. The server lives only in this
            // block; the alert has been recorded by the time it goes.
            sttest::LocalHttpServer refusing(500);
            VizuModule_Log::SetWebServiceAddress(refusing.BaseAddress());
            ASSERT_FALSE(VizuModule_Log::SendLogToKelderan(note, true));
        }
        // Only requests of the kind Alert count. Message and explanation are joined, since the
        // names looked for may stand in either.
        QStringList alerts;
        for (const VizuGUIConstUtil_UI::DialogRequest& request : dialogs)
            if (request.kind == VizuGUIConstUtil_UI::DialogRequest::e_Kind::Alert)
                alerts << request.message + QLatin1Char('\n') + request.explanation;
        // Without this the German round would also find the English alert and the count of 1 would
        // fail.
        dialogs.clear();
        ASSERT_EQ(alerts.size(), 1);
        ASSERT_TRUE(Shown());
        const MenuItemPtr edit = QMMenuBar::Instance()->Child(QStringLiteral("EditMenu"));
        ASSERT_TRUE(edit && edit->Child(QStringLiteral("EditPreferences")));
        // The names are read from the live menu and window instead of being spelled out, so the
        // test fails if a caption changes and the alert does not follow. The page is looked up
        // through the button's parent, so the button has to sit directly on the page widget.
        const QStringList places{qmtest::ShownCaption(edit->Text()),
                                 qmtest::ShownCaption(edit->Child(QStringLiteral("EditPreferences"))->Text()),
                                 window->tbpPreferences()->tabText(window->tbpPreferences()->indexOf(
                                     window->bbnAdvanced_SendLog()->parentWidget())),
                                 qmtest::ShownCaption(window->bbnAdvanced_SendLog()->text())};
        for (const QString& place : places)
            EXPECT_TRUE(alerts[0].contains(place))
                << place.toStdString() << " in " << alerts[0].toStdString();

        sttest::LocalHttpServer server(200);
        VizuModule_Log::SetWebServiceAddress(server.BaseAddress());
        QTest::mouseClick(window->bbnAdvanced_SendLog(), Qt::LeftButton);
        ASSERT_TRUE(sessiontest::WaitFor([&server] { return server.Requests().size() == 1u; }, 30000));
        ASSERT_TRUE(sessiontest::WaitFor([] { return !VizuModule_Tasks::IsTaskRunning(); }, 30000));
        // The note is not passed in again. It was given only to the send that failed, so finding
        // it here proves that it was kept for the next attempt.
        EXPECT_EQ(server.Field(QStringLiteral("UserString")), note);
        // Ends this round's session and handles the pending events, so that the next language
        // starts with a window of its own.
        session->Destructor();
        sessions.clear();
        windowtest::FlushEvents();
    }
}

// Runs the update module against a feed file on disk and records its notices instead of showing
// them. The updater is not set up by SetUp but by a separate call, so that a test can also see the
// page without one.
class PreferencesUpdates : public PreferencesFixture
{
protected:
    void SetUp() override
    {
        PreferencesFixture::SetUp();
        folder = Path(QStringLiteral("update"));
        QDir().mkpath(folder);
        // The feed offers 2.0 while the updater made below is told that it is 1.9.7, so a check of
        // this feed ends with an update found.
        sessiontest::WriteText(
            folder + QStringLiteral("/feed.xml"),
            QStringLiteral(
                "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
                "<item><title>Release 2.0</title><link>https://example.com/2.0</link>"
                "<enclosure url=\"https://example.com/2.0.tar.gz\" sparkle:version=\"2.0\" "
                "sparkle:edSignature=\"sig\"/></item></channel></rss>"));
        Update::Testing::Reset();
        // The factory and the presenter hold a pointer to this fixture, so TearDown must replace
        // them before the fixture is gone. The updater's settings go into the test's own folder.
        Update::Testing::SetUpdaterFactory([this] {
            return std::make_shared<VizuGlintUpdater>(QStringLiteral("1.9.7"),
                                                      folder + QStringLiteral("/updater.ini"));
        });
        Update::Testing::SetFrontmostTest([] { return true; });
        AppcastUpdater::SetPresenter(
            [this](const AppcastUpdater::Notice& notice) { notices.push_back(notice); });
    }
    void TearDown() override
    {
        // A check still running could call back into the fixture, so its end is awaited before
        // anything is reset. This is an EXPECT and not an ASSERT, so the clean-up below also runs
        // after a timeout.
        EXPECT_TRUE(QTest::qWaitFor([] { return !Update::IsUpdating(); }, 10000));
        Update::Testing::Reset();
        Update::Testing::SetUpdaterFactory({});
        Update::Testing::SetFrontmostTest({});
        AppcastUpdater::SetPresenter({});
        PreferencesFixture::TearDown();
    }
    // Called by the test itself once its window is started. The same file URL serves as both
    // feeds. A failed ASSERT in here leaves only this helper, and the calling test goes on.
    void SetUpTheUpdater()
    {
        Update::Setup();
        const QString feed = QUrl::fromLocalFile(folder + QStringLiteral("/feed.xml")).toString();
        Update::SetupGlint(false, false, QDateTime::currentDateTime(), feed, feed);
        ASSERT_TRUE(Update::IsGlintModeSetup());
    }
    QString folder;
    std::vector<AppcastUpdater::Notice> notices;
};

// One click on the beta box has to write two keys, the library's and the program's. The
// preferences hold the values right after the click; the file is looked at after a notification.
TEST_F(PreferencesUpdates, WithoutAnUpdaterTheBoxesShowClearedAndStoreBothBetaKeys)
{
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(window->cbxAdvanced_UpdateAutomatically()->isChecked());
    EXPECT_FALSE(window->cbxAdvanced_IncludeBetaUpdates()->isChecked());
    Click(window->cbxAdvanced_IncludeBetaUpdates());
    EXPECT_TRUE(Pref(QStringLiteral("VizuGUI1.6.0_CheckForBetaUpdates")).ToBool());
    EXPECT_TRUE(Pref(QStringLiteral("QM1.9.0_CheckForBetaUpdates")).ToBool());
    Click(window->cbxAdvanced_UpdateAutomatically());
    EXPECT_TRUE(Pref(QStringLiteral("VizuGUI1.5.0_AutoUpdated")).ToBool());
    session->NotifyAllListeners(QStringLiteral("Later"));
    EXPECT_EQ(StoredInFile(QStringLiteral("QM1.9.0_CheckForBetaUpdates")), QStringLiteral("True"));
    EXPECT_EQ(StoredInFile(QStringLiteral("VizuGUI1.6.0_CheckForBetaUpdates")), QStringLiteral("True"));
    // The boxes show the update module's state, which has no updater to follow them.
    EXPECT_FALSE(window->cbxAdvanced_IncludeBetaUpdates()->isChecked());
}

TEST_F(PreferencesUpdates, CheckForUpdatesReadsTheLocalFeedAndTheBoxesFollowTheUpdater)
{
    ASSERT_TRUE(StartWindow());
    SetUpTheUpdater();
    // Shown only after the updater is set up, so that the boxes are filled from a module that has
    // one. In the test above, without an updater, the beta box goes back to cleared although its
    // keys are stored.
    ShowWindow();
    Click(window->cbxAdvanced_UpdateAutomatically());
    EXPECT_TRUE(Update::CheckForUpdatesIsAutomatic());
    session->NotifyAllListeners(QStringLiteral("Later"));
    EXPECT_TRUE(window->cbxAdvanced_UpdateAutomatically()->isChecked());

    QTest::mouseClick(window->bbnAdvanced_CheckUpdates(), Qt::LeftButton);
    // The check runs on after the click, so its end is awaited before the notices are counted.
    // Exactly one is expected, for the 2.0 in the feed.
    ASSERT_TRUE(QTest::qWaitFor([] { return !Update::IsUpdating(); }, 10000));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].outcome, AppcastUpdater::e_Outcome::UpdateFound);
    EXPECT_TRUE(Update::HasUpdate());
}

} // namespace
