// The session's layout-application checks at start, on real layout-host
// bundles: the preferences versions that gate them, the remembered answers,
// the search for an installation and its end, the first-run offer of the
// menus, and old startup scripts removed.
#include "app/LayoutInstallationsSupport.h"
#include "framework/OpenDialog.h"

namespace {

using sessiontest::e_DialogResult;
using sessiontest::Level;

const QString kElsewhere = QStringLiteral("/elsewhere/Quillmate.app");

class SessionInDesignTest : public sessiontest::InstallationsFixture
{
protected:
    void TearDown() override
    {
        OpenDialog::SetTestScript({});
        InstallationsFixture::TearDown();
    }
    // A session whose preferences were last saved by that version.
    std::shared_ptr<QMSession> SessionOfVersion(int version)
    {
        for (const auto& session : sessions)
            session->Destructor();
        sessions.clear();
        sessiontest::WriteText(Path(QStringLiteral("prefs/Quillmate.PrefsVersion")),
                               QString::number(version));
        return NewSession();
    }
    // The list after the session's load, with menus that another copy installed.
    std::shared_ptr<QMInDesignExecutables> ListWithForeignMenus(const QString& bundle)
    {
        auto list = QMInDesignExecutables::GetNewInstance(7, false);
        list->Load();
        const auto entry = EntryOf(list, bundle);
        entry->Attrib(QStringLiteral("MenusInstalled"), true);
        entry->Attrib(QStringLiteral("MenusInstalledPath"), kElsewhere);
        list->SetMenusInstalled(true);
        list->SetMenusInstallRequested(true);
        list->Save();
        return list;
    }
    static QString OldScript(const QString& bundle)
    {
        return StartupScripts(bundle) + QStringLiteral("/QuillmateMenusScript.jsx");
    }
    static void Remember(const char* key, int answer)
    {
        VizuModule_Preferences::SetUserPref(QString::fromLatin1(key), false, true, answer);
    }
};

TEST_F(SessionInDesignTest, ThePreferencesVersionGatesTheMenuCheckAndTheRemovalOfOldScripts)
{
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.0.4"));
    struct Case
    {
        int version;
        bool menusChecked;
        bool oldScriptRemoved;
    };
    for (const Case& c : {Case{189, false, false}, Case{195, true, false}, Case{196, true, true}}) {
        SCOPED_TRACE(c.version);
        const auto session = SessionOfVersion(c.version);
        ListWithForeignMenus(bundle);
        sessiontest::WriteText(OldScript(bundle), QStringLiteral("// old"));
        dialogs.clear();
        answers = {e_DialogResult::Alternate};
        session->CheckInDesignSettings();
        EXPECT_EQ(DialogKeys(), c.menusChecked ? QStringList{"InDesignMenusBad"} : QStringList());
        EXPECT_EQ(QFile::exists(OldScript(bundle)), !c.oldScriptRemoved);
        answers.clear();
    }
    // At every start.
    sessiontest::WriteText(OldScript(bundle), QStringLiteral("// old"));
    sessions.back()->CheckOldInDesignMenus();
    EXPECT_FALSE(QFile::exists(OldScript(bundle)));
    EXPECT_EQ(LinesContaining(Level::Warning, QStringLiteral("QMSession.CheckOldInDesignMenus : Removing old "
                                                             "Quillmate menu script: ") +
                                                  OldScript(bundle))
                  .size(),
              2);
}

TEST_F(SessionInDesignTest, RememberedAnswersToTheMenuCheckReinstallOrLeaveAloneWithoutAsking)
{
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.0.4"));
    struct Case
    {
        int remembered;
        bool reinstalled;
    };
    for (const Case& c : {Case{3, false}, Case{1, true}}) {
        SCOPED_TRACE(c.remembered);
        const auto session = SessionOfVersion(197);
        const auto list = ListWithForeignMenus(bundle);
        Remember("QM1.2.2_NeverShowWarning_ReinstallMenus", c.remembered);
        dialogs.clear();
        session->CheckInDesignMenus();
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(EntryOf(list, bundle)->MenusValid(), c.reinstalled);
        EXPECT_EQ(QFile::exists(InstalledScript(bundle)), c.reinstalled);
    }
    // Menus this copy installed pass without a dialog.
    VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.2.2_NeverShowWarning_ReinstallMenus"), false,
                                        true, 0);
    dialogs.clear();
    sessions.back()->CheckInDesignMenus();
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(SessionInDesignTest, AnAskedReinstallRenewsTheMenusOfAMovedProgram)
{
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.0.4"));
    const auto session = SessionOfVersion(197);
    const auto list = ListWithForeignMenus(bundle);
    answers = {e_DialogResult::OK};
    session->CheckInDesignMenus();
    ASSERT_EQ(DialogKeys(), QStringList{"InDesignMenusBad"});
    EXPECT_EQ(dialogs.front().width, 550);
    EXPECT_EQ(dialogs.front().okCaption, QStringLiteral("Yes"));
    EXPECT_EQ(dialogs.front().alternateCaption, QStringLiteral("No"));
    EXPECT_FALSE(dialogs.front().showCancel);
    EXPECT_TRUE(EntryOf(list, bundle)->MenusValid());
    EXPECT_TRUE(QFile::exists(InstalledScript(bundle)));
}

TEST_F(SessionInDesignTest, WithoutInstallationsTheUserFindsOpensOrCancels)
{
    const auto session = SessionOfVersion(197);
    const auto list = QMInDesignExecutables::GetNewInstance(7, false);
    list->Load();
    ASSERT_FALSE(list->HasInDesignExecutables());

    // Find, with nothing there; then Cancel.
    answers = {e_DialogResult::OK, e_DialogResult::Alternate};
    session->CheckInDesignExecutables();
    EXPECT_EQ(DialogKeys(), (QStringList{"NoInDesignFound", "NoInDesignFound"}));
    EXPECT_EQ(dialogs.front().width, 600);
    EXPECT_EQ(dialogs.front().okCaption, QStringLiteral("Find"));
    EXPECT_EQ(dialogs.front().alternateCaption, QStringLiteral("Cancel"));
    EXPECT_EQ(dialogs.front().cancelCaption, QStringLiteral("&Open"));
    EXPECT_EQ(LinesContaining(Level::Info, QStringLiteral("Starting task: RescanInDesignVersions")).size(),
              1);
    EXPECT_FALSE(list->HasInDesignExecutables());

    // Open: the picked bundle becomes the installation and the loop ends.
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.5.3"));
    QStringList offered;
    OpenDialog::SetTestScript([&](const OpenDialog::Request&) {
        offered << QStringLiteral("open");
        return FolderItem::FromPath(bundle);
    });
    dialogs.clear();
    answers = {e_DialogResult::Cancel};
    session->CheckInDesignExecutables();
    EXPECT_EQ(DialogKeys(), QStringList{"NoInDesignFound"});
    EXPECT_EQ(offered, QStringList{"open"});
    ASSERT_TRUE(EntryOf(list, bundle));
    EXPECT_TRUE(list->GetPreferredInDesignExecutable());
}

TEST_F(SessionInDesignTest, FindRescansAndEndsTheSearchOnceAnInstallationAppears)
{
    const auto session = SessionOfVersion(197);
    const auto list = QMInDesignExecutables::GetNewInstance(7, false);
    list->Load();
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.0.4"));
    answers = {e_DialogResult::OK};
    session->CheckInDesignExecutables();
    EXPECT_EQ(DialogKeys(), QStringList{"NoInDesignFound"});
    EXPECT_TRUE(EntryOf(list, bundle));
    EXPECT_EQ(LinesContaining(Level::Info, QStringLiteral("User has preferred InDesign Executable.")).size(),
              1);
}

TEST_F(SessionInDesignTest, RememberedAnswersEndTheSearchWithoutAsking)
{
    struct Case
    {
        int remembered;
        int rescans;
    };
    for (const Case& c : {Case{3, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.remembered);
        const auto session = SessionOfVersion(197);
        QMInDesignExecutables::GetNewInstance(7, false)->Load();
        Remember("QM1.2.5_NeverShowWarning_NoInDesign", c.remembered);
        log.Clear();
        dialogs.clear();
        session->CheckInDesignExecutables();
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(LinesContaining(Level::Warning, QStringLiteral("No InDesign installations found!")).size(),
                  1);
        EXPECT_EQ(
            LinesContaining(Level::Info, QStringLiteral("Starting task: RescanInDesignVersions")).size(),
            c.rescans);
        EXPECT_EQ(LinesContaining(Level::Warning, QStringLiteral("searching no further")).size(), c.rescans);
    }
}

TEST_F(SessionInDesignTest, TheFirstRunOfferInstallsOnYesAndIsNeverMadeAgainAfterNo)
{
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.0.4"));
    {
        const auto session = SessionOfVersion(197);
        const auto list = QMInDesignExecutables::GetNewInstance(7, false);
        list->Load();
        answers = {e_DialogResult::OK};
        EXPECT_TRUE(session->InstallInDesignMenusFirstTime());
        EXPECT_EQ(DialogKeys(), (QStringList{"InDesignMenusFirstTime", "InDesignMenusInstalledOnLaunch"}));
        EXPECT_EQ(dialogs.front().okCaption, QStringLiteral("Yes"));
        EXPECT_EQ(dialogs.front().cancelCaption, QStringLiteral("No"));
        EXPECT_EQ(dialogs.back().width, 600);
        EXPECT_TRUE(QFile::exists(InstalledScript(bundle)));
        EXPECT_TRUE(list->MenusInstallRequested());
        EXPECT_TRUE(list->MenusInstalled());
    }
    // A fresh start: the session's take-down saves the list, then it is gone.
    for (const auto& session : sessions)
        session->Destructor();
    sessions.clear();
    QFile::remove(Path(QStringLiteral("prefs/Quillmate.InDesignVersions")));
    QFile::remove(Path(QStringLiteral("machine/Quillmate.InDesignVersions")));
    const auto session = SessionOfVersion(197);
    const auto list = QMInDesignExecutables::GetNewInstance(7, false);
    list->Load();
    ASSERT_FALSE(list->MenusInstallRequested());
    dialogs.clear();
    answers = {e_DialogResult::Cancel};
    EXPECT_FALSE(session->InstallInDesignMenusFirstTime());
    EXPECT_EQ(DialogKeys(), QStringList{"InDesignMenusFirstTime"});
    EXPECT_EQ(LinesContaining(Level::Warning, QStringLiteral("User chooses not to install menus.")).size(),
              1);
    // Recorded in the list's file: a later start asks nothing.
    const auto later = SessionOfVersion(197);
    QMInDesignExecutables::GetNewInstance(7, false)->Load();
    dialogs.clear();
    EXPECT_FALSE(later->InstallInDesignMenusFirstTime());
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(SessionInDesignTest, NoOfferIsMadeOrRecordedWithoutAnInstallation)
{
    const auto session = SessionOfVersion(197);
    const auto list = QMInDesignExecutables::GetNewInstance(7, false);
    list->Load();
    EXPECT_FALSE(session->InstallInDesignMenusFirstTime());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(list->MenusInstallRequested());
}

TEST_F(SessionInDesignTest, AForegroundLoadRunsTheChecksAndABackgroundOneOnlyLoads)
{
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.0.4"));
    sessiontest::WriteText(OldScript(bundle), QStringLiteral("// old"));
    sessiontest::WriteText(Path(QStringLiteral("prefs/Quillmate.PrefsVersion")), QStringLiteral("197"));
    const auto background = NewSession(false);
    background->LoadInDesignVersions();
    EXPECT_TRUE(QMInDesignExecutables::GetNewInstance(7, false)->HasInDesignExecutables());
    EXPECT_TRUE(QFile::exists(OldScript(bundle)));
    background->Destructor();
    sessions.clear();

    const auto foreground = NewSession(true);
    foreground->LoadInDesignVersions();
    EXPECT_FALSE(QFile::exists(OldScript(bundle)));
}

} // namespace
