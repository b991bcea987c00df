/*
 * Drives the update module against feed files on disk and observes it through captured log lines,
 * recorded dialogs and updater notices. The module is a namespace with shared state, so the
 * fixture resets it, installs its own updater factory, foreground test and presenter, and then
 * calls Setup(). A test normally calls SetupGlint(), starts a check and waits for it, because a
 * check is still running when the starting call returns. Notices and found updates are read after
 * that wait. The callbacks point into the fixture, so they are removed again before it goes away.
 */
#include "library/files/VizuModule_Update.h"

#include "framework/AppBundle.h"
#include "framework/AppcastUpdater.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuGlintUpdater.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/VizuLanguages.h"
#include "SetupTestSupport.h"

#include <QTest>
#include <QUrl>

namespace Update = VizuModule_Update;
using sttest::e_DialogResult;
using VizuModule_Log::e_Level;

namespace {

// This line is logged even by a call that ends up starting no check, so its presence alone does
// not prove that a check began.
const QString kUpdating = QStringLiteral("VizuModule_Update.CheckForUpdateWithGlint : Updating with Glint.");

// QString::arg replaces each %1 with the same version. For "2.0b1" the title becomes "Release
// 2.0b1" and the archive is named 2.0b1.tar.gz, which the tests compare literally.
QString FeedText(const QString& version)
{
    return QStringLiteral(
               "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
               "<item><title>Release %1</title><link>https://example.com/%1</link>"
               "<enclosure url=\"https://example.com/%1.tar.gz\" sparkle:version=\"%1\" "
               "sparkle:edSignature=\"sig\"/></item></channel></rss>")
        .arg(version);
}

// The module with updaters of version 1.9.7b that keep their settings in a
// folder of the test, the normal feed announcing an older version and the beta
// feed a newer one.
class UpdateChecks : public ::testing::Test
{
protected:
    // The folder must exist before the feeds are written, and the factory must be in place before
    // a test calls SetupGlint(). Reset() comes first so that nothing from an earlier test is left
    // when Setup() runs.
    void SetUp() override
    {
        folder = qmtest::MakeTempFolder(QStringLiteral("update"));
        normalFeed = WriteFeed(QStringLiteral("normal.xml"), QStringLiteral("1.9.6"));
        betaFeed = WriteFeed(QStringLiteral("beta.xml"), QStringLiteral("2.0b1"));
        Update::Testing::Reset();
        // The lambda reads the folder when it is called, so updaters created one after another in
        // a test are given the same settings path.
        Update::Testing::SetUpdaterFactory([this] {
            return std::make_shared<VizuGlintUpdater>(QStringLiteral("1.9.7b"),
                                                      folder + QStringLiteral("/updater.ini"));
        });
        // The member is read anew at each call, which lets a test switch between foreground and
        // background while the module stays set up.
        Update::Testing::SetFrontmostTest([this] { return frontmost; });
        AppcastUpdater::SetPresenter(
            [this](const AppcastUpdater::Notice& notice) { notices.push_back(notice); });
        VizuLanguages::Setup();
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
        VizuLanguages::SetLanguage(QStringLiteral("en_US"));
        Update::Setup();
    }
    // A running check could still deliver a notice into this fixture, so the wait comes before
    // anything is dismantled. The factory, foreground test and presenter capture this and are
    // replaced by empty functions, since they would otherwise dangle once the fixture is
    // destroyed.
    void TearDown() override
    {
        WaitForCheck();
        Update::Testing::Reset();
        Update::Testing::SetUpdaterFactory({});
        Update::Testing::SetFrontmostTest({});
        AppcastUpdater::SetPresenter({});
        VizuLanguages::Clear();
    }

    // Returns the address as a file URL, the form in which SetupGlint() receives both feeds. A
    // second call with the same name would target the same path.
    QString WriteFeed(const QString& name, const QString& version)
    {
        sttest::WriteText(folder + QLatin1Char('/') + name, FeedText(version));
        return QUrl::fromLocalFile(folder + QLatin1Char('/') + name).toString();
    }
    void SetupGlint(bool autoUpdate, bool beta, const QDateTime& lastCheck)
    {
        Update::SetupGlint(autoUpdate, beta, lastCheck, normalFeed, betaFeed);
    }
    // qWaitFor keeps processing events while it polls, which lets the asynchronous check finish.
    // It returns true at once when no check is running and false if one is still running after
    // 10000 ms.
    bool WaitForCheck()
    {
        return QTest::qWaitFor([] { return !Update::IsUpdating(); }, 10000);
    }
    // Dereferences the current updater, so it may be called only after SetupGlint() has succeeded.
    QString FeedInUse() const { return Update::Testing::GetUpdater()->FeedURL(); }

    QString folder;
    QString normalFeed;
    QString betaFeed;
    bool frontmost = false;
    std::vector<AppcastUpdater::Notice> notices;
    sttest::DialogScript dialogs;
    VizuModule_Log::TestCapture log;
};

TEST_F(UpdateChecks, NothingRunsBeforeTheModuleAndTheUpdaterAreSetUp)
{
    // Undoes the Setup() done by the fixture, so that SetupGlint() meets a module that was not set
    // up. The queries below must then fall back to false or an invalid date.
    Update::Testing::Reset();
    SetupGlint(true, false, QDateTime());
    EXPECT_TRUE(log.Contains(e_Level::Warning,
                             QStringLiteral("VizuModule_Update.CheckModuleIsSetup : Module isn't setup!")));
    EXPECT_FALSE(Update::IsGlintModeSetup());
    EXPECT_FALSE(Update::CheckForUpdateWithGlint(false));
    EXPECT_TRUE(
        log.Contains(e_Level::Warning,
                     QStringLiteral("VizuModule_Update.CheckGlintModeIsSetup : Glint mode isn't setup!")));
    EXPECT_FALSE(Update::CheckUpdateAvailable());
    EXPECT_FALSE(Update::IsUpdating());
    EXPECT_FALSE(Update::CheckForUpdatesIsAutomatic());
    EXPECT_FALSE(Update::GetLastUpdatedDate().isValid());
}

TEST_F(UpdateChecks, SecondSetupWarnsAndAThirdUpdaterIsRefused)
{
    SetupGlint(false, false, QDateTime::currentDateTime());
    ASSERT_TRUE(Update::IsGlintModeSetup());
    const auto first = Update::Testing::GetUpdater();
    // The repeated call changes nothing but the log: the updater stays the same object.
    SetupGlint(false, false, QDateTime::currentDateTime());
    EXPECT_TRUE(log.Contains(e_Level::Warning,
                             QStringLiteral("VizuModule_Update.SetupGlint : Glint is already setup!")));
    EXPECT_EQ(Update::Testing::GetUpdater(), first);

    // Takedown() allows one more updater. The call after it creates the second, and the call after
    // the next Takedown() would create the third and is refused.
    Update::Takedown();
    SetupGlint(false, false, QDateTime::currentDateTime());
    EXPECT_TRUE(Update::IsGlintModeSetup());
    Update::Takedown();
    // The "already setup" warning from above must go, because the refusal is expected to be the
    // single warning in the log.
    log.Clear();
    SetupGlint(false, false, QDateTime::currentDateTime());
    EXPECT_FALSE(Update::IsGlintModeSetup());
    ASSERT_EQ(log.Messages(e_Level::Warning).size(), 1);
    EXPECT_TRUE(log.Messages(e_Level::Warning)[0].startsWith(
        QStringLiteral("VizuModule_Update.SetupGlint : Avoiding an un-catchable crash:")));
}

TEST_F(UpdateChecks, EmptyFeedAddressLeavesTheUpdaterOff)
{
    Update::SetupGlint(false, false, QDateTime(), QString(), betaFeed);
    EXPECT_TRUE(log.Contains(e_Level::Warning,
                             QStringLiteral("VizuModule_Update.SetupGlint : Glint Appcast URL is empty.")));
    // The first call left the updater off, so this one reaches the test of the beta address
    // instead of stopping at "already setup". One empty address is enough to refuse.
    Update::SetupGlint(false, false, QDateTime(), normalFeed, QString());
    EXPECT_TRUE(log.Contains(
        e_Level::Warning, QStringLiteral("VizuModule_Update.SetupGlint : Glint Beta Appcast URL is empty.")));
    EXPECT_FALSE(Update::IsGlintModeSetup());
}

TEST_F(UpdateChecks, FirstCheckAsksOnceWhetherToCheckAutomatically)
{
    for (const e_DialogResult answer : {e_DialogResult::OK, e_DialogResult::Cancel}) {
        SCOPED_TRACE(static_cast<int>(answer));
        Update::Testing::Reset();
        Update::Setup();
        notices.clear();
        log.Clear();
        // Recorded dialogs pile up over both rounds, so the number is compared with the count at
        // the start of the round.
        const size_t asked = dialogs.Dialogs().size();
        // An invalid date means there was no earlier check, and this is what leads to the
        // question.
        SetupGlint(true, false, QDateTime());
        EXPECT_TRUE(log.Contains(e_Level::Info,
                                 QStringLiteral("VizuModule_Update.SetupGlint : First Glint update.")));
        // The answer has to be queued beforehand, because the question is asked inside
        // CheckForUpdateWithGlint() before it returns.
        dialogs.Answer(answer);

        EXPECT_TRUE(Update::CheckForUpdateWithGlint(true));
        ASSERT_EQ(dialogs.Dialogs().size(), asked + 1);
        const auto question = dialogs.Dialogs().back();
        EXPECT_EQ(question.textKey, QStringLiteral("UpdateAuto"));
        EXPECT_EQ(question.width, 500);
        EXPECT_EQ(Update::CheckForUpdatesIsAutomatic(), answer == e_DialogResult::OK);
        // The check runs in the foreground, so even "up to date" is shown.
        ASSERT_TRUE(WaitForCheck());
        ASSERT_EQ(notices.size(), 1u);
        // The normal feed offers 1.9.6 to a 1.9.7b updater, so the outcome is "up to date".
        EXPECT_EQ(notices[0].outcome, AppcastUpdater::e_Outcome::UpToDate);

        log.Clear();
        // Neither answer lets a second automatic check start, but for different reasons. After
        // Cancel the call ends with just its opening log line, and after OK it is stopped by the
        // date of the check that has just run.
        const bool again = Update::CheckForUpdateWithGlint(true);
        EXPECT_EQ(dialogs.Dialogs().size(), asked + 1);
        if (answer == e_DialogResult::Cancel) {
            EXPECT_FALSE(again);
            EXPECT_EQ(log.Messages(), QStringList{kUpdating});
        } else {
            EXPECT_FALSE(again);
            EXPECT_TRUE(
                log.Contains(e_Level::Info, QStringLiteral("VizuModule_Update.CheckForUpdateWithGlint : "
                                                           "Already checked for updates today.")));
        }
        WaitForCheck();
    }
}

TEST_F(UpdateChecks, AutomaticCheckAtMostOnceADayUserCheckAlways)
{
    struct Case
    {
        const char* name;
        qint64 secondsAgo;
        bool starts;
    };
    // The middle case fixes the boundary: 86400 seconds is 24 times 3600, and a full day counts as
    // long enough. Time passing before the check can only add to that age, so the case does not
    // tip over.
    const Case cases[] = {
        {"an hour ago", 3600, false}, {"exactly a day ago", 86400, true}, {"two days ago", 2 * 86400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh module, since a third updater without a reset would be refused.
        Update::Testing::Reset();
        Update::Setup();
        SetupGlint(true, false, QDateTime::currentDateTime().addSecs(-c.secondsAgo));
        ASSERT_TRUE(Update::IsGlintModeSetup());
        log.Clear();
        notices.clear();
        EXPECT_EQ(Update::CheckForUpdateWithGlint(true), c.starts);
        EXPECT_EQ(Update::IsUpdating(), c.starts);
        EXPECT_EQ(
            log.Contains(e_Level::Info, QStringLiteral("VizuModule_Update.CheckForUpdateWithGlint : Already "
                                                       "checked for updates today.")),
            !c.starts);
        // Returns immediately in the "an hour ago" case, where nothing was started.
        ASSERT_TRUE(WaitForCheck());
        // In the background an older version in the feed is not shown.
        EXPECT_TRUE(notices.empty());
        // Asked for by the user, a check starts whatever the date.
        EXPECT_TRUE(Update::CheckForUpdateWithGlint(false));
        ASSERT_TRUE(WaitForCheck());
    }
    // A valid last date, even an old one, means that the first-run question is not asked.
    EXPECT_TRUE(dialogs.Dialogs().empty());
}

TEST_F(UpdateChecks, BetaFeedIsChosenAtEveryCheck)
{
    SetupGlint(false, true, QDateTime::currentDateTime());
    EXPECT_TRUE(Update::CheckForUpdatesIncludesBeta());
    ASSERT_TRUE(Update::CheckForUpdateWithGlint(false));
    EXPECT_EQ(FeedInUse(), betaFeed);
    ASSERT_TRUE(WaitForCheck());

    Update::SetCheckForBetaUpdates(false);
    EXPECT_FALSE(
        VizuModule_Preferences::GetUserPref(QStringLiteral("VizuGUI1.6.0_CheckForBetaUpdates"), false)
            .ToBool());
    // Changing the preference leaves the updater's address alone. The new feed is taken up when
    // the next check starts.
    EXPECT_EQ(FeedInUse(), betaFeed);
    ASSERT_TRUE(Update::CheckForUpdateWithGlint(false));
    EXPECT_EQ(FeedInUse(), normalFeed);
    ASSERT_TRUE(WaitForCheck());
}

TEST_F(UpdateChecks, CheckInProgressRefusesAnotherAndKeepsItsFeed)
{
    SetupGlint(false, false, QDateTime::currentDateTime());
    ASSERT_TRUE(Update::CheckForUpdateWithGlint(false));
    EXPECT_TRUE(Update::IsUpdating());
    // The preference changes while a check runs, and neither refused call may redirect that check
    // to the beta feed.
    Update::SetCheckForBetaUpdates(true);
    EXPECT_FALSE(Update::CheckForUpdateWithGlint(false));
    EXPECT_FALSE(Update::CheckForUpdateWithGlint(true));
    // One warning for each refused call: a user request is turned down just like an automatic one.
    EXPECT_EQ(
        log.Messages(e_Level::Warning)
            .count(QStringLiteral("VizuModule_Update.CheckForUpdateWithGlint : Update already in progress.")),
        2);
    EXPECT_EQ(FeedInUse(), normalFeed);
    ASSERT_TRUE(WaitForCheck());
}

TEST_F(UpdateChecks, FoundUpdateIsLoggedAndTheUserToldOncePerCheck)
{
    SetupGlint(false, true, QDateTime::currentDateTime());
    EXPECT_FALSE(Update::CheckUpdateAvailable());
    ASSERT_TRUE(Update::CheckForUpdateWithGlint(false));
    ASSERT_TRUE(WaitForCheck());
    const QString found = QStringLiteral("VizuGlintUpdater.didFindValidUpdate : ");
    const QStringList infos = log.Messages(e_Level::Info);
    // The values follow their labels without a space, so "Version2.0b1" is the exact text
    // expected.
    for (const QString& line :
         {found + QStringLiteral("Found update:"), found + QStringLiteral("    Title:Release 2.0b1"),
          found + QStringLiteral("    Version2.0b1"), found + QStringLiteral("    Signsig")})
        EXPECT_TRUE(infos.contains(line)) << line.toStdString();
    // Reported, never installed: the user is shown the version and where to get it.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].outcome, AppcastUpdater::e_Outcome::UpdateFound);
    EXPECT_EQ(notices[0].item.downloadURL, QUrl(QStringLiteral("https://example.com/2.0b1.tar.gz")));

    EXPECT_TRUE(Update::HasUpdate());
    // Both calls report the update, but only the first shows the alert. Repeating the query within
    // one check must not disturb the user again.
    EXPECT_TRUE(Update::CheckUpdateAvailable());
    EXPECT_TRUE(Update::CheckUpdateAvailable());
    ASSERT_EQ(dialogs.AlertMessages(),
              QStringList{AppBundle::ProgramName() + QStringLiteral(" has an update available.")});
    EXPECT_EQ(dialogs.Dialogs()[0].url, Update::GetWebPageAddress());
    EXPECT_EQ(dialogs.Dialogs()[0].linkText, QStringLiteral("Go to webpage..."));

    // With the program in front the update is still reported as available, but no alert is added
    // and the count stays at 1.
    frontmost = true;
    ASSERT_TRUE(Update::CheckForUpdateWithGlint(false));
    ASSERT_TRUE(WaitForCheck());
    EXPECT_TRUE(Update::CheckUpdateAvailable());
    EXPECT_EQ(dialogs.AlertMessages().size(), 1);

    // A new check allows a new alert, so back in the background the count rises to 2.
    frontmost = false;
    ASSERT_TRUE(Update::CheckForUpdateWithGlint(false));
    ASSERT_TRUE(WaitForCheck());
    EXPECT_TRUE(Update::CheckUpdateAvailable());
    EXPECT_EQ(dialogs.AlertMessages().size(), 2);
}

TEST_F(UpdateChecks, PreferencesAreStoredAndPassedOnOnlyWithAnUpdater)
{
    // Without an updater the setters still store the preference, while the getters answer false.
    Update::SetCheckForUpdatesAutomatically(true);
    EXPECT_TRUE(
        VizuModule_Preferences::GetUserPref(QStringLiteral("VizuGUI1.5.0_AutoUpdated"), false).ToBool());
    EXPECT_FALSE(Update::CheckForUpdatesIsAutomatic());
    Update::SetCheckForBetaUpdates(true);
    EXPECT_FALSE(Update::CheckForUpdatesIncludesBeta());

    // The mismatch is logged but does not stop the setup, and the value passed in, true, is the
    // one in force afterwards.
    SetupGlint(true, false, QDateTime::currentDateTime());
    EXPECT_TRUE(log.Contains(
        e_Level::Warning, QStringLiteral("VizuModule_Update.SetupGlint : Auto Update preference mismatch.")));
    EXPECT_TRUE(Update::CheckForUpdatesIsAutomatic());
    Update::SetCheckForUpdatesAutomatically(false);
    EXPECT_FALSE(Update::CheckForUpdatesIsAutomatic());
    EXPECT_TRUE(Update::GetLastUpdatedDate().isValid());

    // After Takedown() the queries give the same answers as before any setup: false, or an invalid
    // date.
    Update::Takedown();
    EXPECT_FALSE(Update::IsUpdating());
    EXPECT_FALSE(Update::CheckForUpdatesIsAutomatic());
    EXPECT_FALSE(Update::GetLastUpdatedDate().isValid());
    EXPECT_FALSE(Update::HasUpdate());
}

} // namespace
