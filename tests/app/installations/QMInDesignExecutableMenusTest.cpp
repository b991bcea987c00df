// The menu startup script of one installation on a real layout-host bundle:
// written with the attributes set, shown at once by a running host and by the
// host's next start, removed, removed for the time being, refused where the
// user may not write, and placed whatever the bundle's path holds.
#include "app/LayoutInstallationsSupport.h"
#include "common/AccessRights.h"
#include "library/core/VizuConstUtil_System.h"

#include <QDirIterator>
#include <QStandardPaths>

namespace {

using sessiontest::Level;

const QStringList kProgramItems{QStringLiteral("Open Quillmate Assignment...*"),
                                QStringLiteral("Save As Quillmate Assignment...*")};

class InDesignMenusTest : public sessiontest::InstallationsFixture
{
protected:
    void SetUp() override
    {
        InstallationsFixture::SetUp();
        bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.0.4.553"));
        list = ScannedList();
        entry = EntryOf(list, bundle);
        ASSERT_TRUE(entry);
    }
    QStringList State() const
    {
        return {Attribute(entry, QStringLiteral("MenusInstalled")),
                Attribute(entry, QStringLiteral("MenusInstalledPath"))};
    }
    static QStringList Sorted(QStringList items)
    {
        items.sort();
        return items;
    }

    QString bundle;
    std::shared_ptr<QMInDesignExecutables> list;
    QMInDesignExecutablePtr entry;
};

TEST_F(InDesignMenusTest, AnInstallWritesTheStartupScriptIntoAFolderOnlyTheUserWritesAndSetsBothAttributes)
{
    ASSERT_TRUE(entry->InstallMenus(true, true, false));
    const QString script = InstalledScript(bundle);
    ASSERT_TRUE(QFile::exists(script));
    EXPECT_TRUE(qmtest::ReadText(script).contains(QStringLiteral("AddQuillmateMenus")));
    EXPECT_EQ(State(), (QStringList{"True", program}));
    EXPECT_TRUE(entry->MenusInstalled(true));
    EXPECT_TRUE(entry->MenusValid());

    struct stat folder
    {
    };
    ASSERT_EQ(::stat(QFileInfo(script).path().toLocal8Bit().constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0022, 0u) << std::oct << folder.st_mode;
    EXPECT_TRUE(TempFiles().filter(QStringLiteral("QuillmateMenus")).isEmpty())
        << TempFiles().join(' ').toStdString();

    // Installed by this copy: nothing to do, no task.
    log.Clear();
    EXPECT_TRUE(entry->InstallMenus(true, true, false));
    EXPECT_TRUE(LinesContaining(Level::Info, QStringLiteral("Running Task")).isEmpty());
    EXPECT_TRUE(log.Messages().filter(QStringLiteral("InstallMenus_Callback")).isEmpty());
}

TEST_F(InDesignMenusTest, ARunningHostShowsTheMenusAtOnceAndItsNextStartTakesThemFromTheStartupScript)
{
    ASSERT_TRUE(Run(entry));
    EXPECT_TRUE(ProgramItems(FileMenu(bundle)).isEmpty());
    ASSERT_TRUE(entry->InstallMenus(true, false, false));
    EXPECT_EQ(Sorted(ProgramItems(FileMenu(bundle))), kProgramItems);

    Quit();
    ASSERT_TRUE(Run(entry));
    EXPECT_EQ(Sorted(ProgramItems(FileMenu(bundle))), kProgramItems);

    // Removed at once from the running host; its next start removes nothing
    // more and deletes the script.
    ASSERT_TRUE(entry->InstallMenus(false, false, false));
    EXPECT_TRUE(ProgramItems(FileMenu(bundle)).isEmpty());
    EXPECT_EQ(State(), (QStringList{"False", ""}));
    EXPECT_TRUE(QFile::exists(InstalledScript(bundle)));
    Quit();
    ASSERT_TRUE(Run(entry));
    EXPECT_TRUE(ProgramItems(FileMenu(bundle)).isEmpty());
    EXPECT_FALSE(QFile::exists(InstalledScript(bundle)));
    EXPECT_TRUE(TempFiles().filter(QStringLiteral("QuillmateMenus")).isEmpty())
        << TempFiles().join(' ').toStdString();
}

TEST_F(InDesignMenusTest, AnUninstallForARestartLeavesNeitherMenusNorFileAfterTheRestart)
{
    ASSERT_TRUE(entry->InstallMenus(true, true, false));
    ASSERT_TRUE(entry->InstallMenus(false, true, false));
    EXPECT_EQ(State(), (QStringList{"False", ""}));
    ASSERT_TRUE(Run(entry));
    EXPECT_TRUE(ProgramItems(FileMenu(bundle)).isEmpty());
    EXPECT_FALSE(QFile::exists(InstalledScript(bundle)));
    // Nothing installed: an uninstall has nothing to do.
    EXPECT_TRUE(entry->InstallMenus(false, true, false));
}

TEST_F(InDesignMenusTest, ATemporaryUninstallKeepsItsStateRowAndIsInvalidUntilReinstalled)
{
    ASSERT_TRUE(entry->InstallMenus(true, true, false));
    ASSERT_TRUE(entry->InstallMenus(false, true, true));
    EXPECT_EQ(State(), (QStringList{"True", ""}));
    EXPECT_TRUE(entry->MenusInstalled(false));
    EXPECT_FALSE(entry->MenusInstalled(true));
    EXPECT_FALSE(entry->MenusValid());
    EXPECT_TRUE(qmtest::ReadText(InstalledScript(bundle)).contains(QStringLiteral("RemoveQuillmateMenus")));
    // Saved and loaded, the row stays.
    list->Save();
    list->Load();
    entry = EntryOf(list, bundle);
    ASSERT_TRUE(entry);
    EXPECT_EQ(State(), (QStringList{"True", ""}));
}

TEST_F(InDesignMenusTest, AProgramAtAnotherPathMakesTheMenusInvalidAndItsUninstallLeavesThemAlone)
{
    ASSERT_TRUE(entry->InstallMenus(true, true, false));
    VizuModule_FolderItem::g_AppFile = FolderItem::FromPath(Path(QStringLiteral("moved/Quillmate.app")));
    EXPECT_FALSE(entry->MenusValid());
    EXPECT_FALSE(entry->MenusInstalled(true));
    EXPECT_TRUE(entry->MenusInstalled(false));
    EXPECT_TRUE(entry->InstallMenus(false, true, false));
    EXPECT_EQ(State(), (QStringList{"True", program}));
    EXPECT_TRUE(QFile::exists(InstalledScript(bundle)));
}

TEST_F(InDesignMenusTest, AFolderTheUserMayNotWriteWithoutAnAdministratorRouteFailsAndChangesNothing)
{
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    if (!QStandardPaths::findExecutable(QStringLiteral("pkexec")).isEmpty())
        GTEST_SKIP() << "pkexec would ask for an administrator here";
    const QString folder = StartupScripts(bundle);
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QStringList before = State();
    EXPECT_FALSE(entry->InstallMenus(true, true, false));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_EQ(State(), before);
    EXPECT_FALSE(QDir(folder + QStringLiteral("/Kelderan")).exists());
    const QStringList errors =
        Lines(Level::Error).filter(QStringLiteral("QMInDesignExecutable.InstallMenus_Callback"));
    ASSERT_EQ(errors.size(), 4) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors[0].endsWith(QStringLiteral("Failed to run menu installer script as admin.")));
    EXPECT_TRUE(errors[1].endsWith(QStringLiteral(
        "Failed to run menu installer script via applescript with administrator privileges.")));
    EXPECT_TRUE(
        errors[2].contains(QStringLiteral("Script menu installer script experienced an error: mkdir")));
    EXPECT_TRUE(errors[3].endsWith(QStringLiteral("Task failed, couldn't place menu script.")));
    EXPECT_TRUE(TempFiles().isEmpty()) << TempFiles().join(' ').toStdString();
}

// An administrator prompt in place of pkexec: it records each request, refuses
// when told to, and otherwise stands for the administrator's rights by making
// the folder writable before it runs the command.
class AdministratorPromptTest : public InDesignMenusTest
{
protected:
    void SetUp() override
    {
        InDesignMenusTest::SetUp();
        const QString bin = Path(QStringLiteral("bin"));
        QDir().mkpath(bin);
        prompt = bin + QStringLiteral("/pkexec");
        sessiontest::WriteText(prompt, QStringLiteral("#!/bin/sh\n"
                                                      "echo \"$@\" >> \"$0.calls\"\n"
                                                      "[ -n \"$QMTEST_REFUSE\" ] && exit 126\n"
                                                      "chmod u+w \"$QMTEST_FOLDER\" || exit 1\n"
                                                      "exec \"$@\"\n"));
        QFile::setPermissions(prompt,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit() + ':' + m_path);
        qputenv("QMTEST_FOLDER", StartupScripts(bundle).toLocal8Bit());
        VizuConstUtil_System::Testing::ForgetAuthorization();
    }
    void TearDown() override
    {
        QFile::setPermissions(StartupScripts(bundle),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", m_path);
        qunsetenv("QMTEST_FOLDER");
        qunsetenv("QMTEST_REFUSE");
        VizuConstUtil_System::Testing::ForgetAuthorization();
        InDesignMenusTest::TearDown();
    }
    bool InstallIntoReadOnlyFolder()
    {
        EXPECT_TRUE(
            QFile::setPermissions(StartupScripts(bundle), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        return entry->InstallMenus(true, true, false);
    }
    int Prompts() const
    {
        return qmtest::ReadText(prompt + QStringLiteral(".calls")).count(QLatin1Char('\n'));
    }
    QStringList CallbackErrors() const
    {
        return Lines(Level::Error).filter(QStringLiteral("QMInDesignExecutable.InstallMenus_Callback"));
    }

    QString prompt;

private:
    QByteArray m_path;
};

TEST_F(AdministratorPromptTest, TheAdministratorsConsentPlacesTheScriptWhereTheUserMayNotWrite)
{
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    EXPECT_TRUE(InstallIntoReadOnlyFolder());
    EXPECT_EQ(Prompts(), 1);
    EXPECT_TRUE(QFile::exists(InstalledScript(bundle)));
    EXPECT_EQ(State(), (QStringList{"True", program}));
    EXPECT_TRUE(CallbackErrors().isEmpty()) << CallbackErrors().join('\n').toStdString();
    EXPECT_TRUE(TempFiles().isEmpty()) << TempFiles().join(' ').toStdString();
}

TEST_F(AdministratorPromptTest, ADismissedPromptFailsTheInstallAndIsNotAskedAgain)
{
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    qputenv("QMTEST_REFUSE", "1");
    const QStringList before = State();
    EXPECT_FALSE(InstallIntoReadOnlyFolder());
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(State(), before);
    const QStringList errors = CallbackErrors();
    ASSERT_EQ(errors.size(), 3) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors[0].endsWith(QStringLiteral("Failed to run menu installer script as admin.")));
    EXPECT_TRUE(errors[2].endsWith(QStringLiteral("Task failed, couldn't place menu script.")));
}

TEST_F(InDesignMenusTest, AWritableFolderIsNeverEscalated)
{
    // A file in the way of the maker's folder: the user's own run fails.
    QFile blocker(StartupScripts(bundle) + QStringLiteral("/Kelderan"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QStringList before = State();
    EXPECT_FALSE(entry->InstallMenus(true, true, false));
    EXPECT_TRUE(Lines(Level::Error).filter(QStringLiteral("admin")).isEmpty());
    EXPECT_TRUE(log.Messages().filter(QStringLiteral("RunCommandAsAdmin")).isEmpty());
    EXPECT_EQ(State(), before);
}

TEST_F(InDesignMenusTest, AMissingStartupScriptsFolderRunsNoScript)
{
    const QString other = Install(QStringLiteral("Layouthost Bare"), QStringLiteral("7.5.3"), false);
    list->Rescan();
    const auto bare = EntryOf(list, other);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->InstallMenus(true, true, false));
    EXPECT_FALSE(QDir(StartupScripts(other)).exists());
    EXPECT_EQ(Lines(Level::Error).filter(QStringLiteral("Task failed, couldn't place menu script.")).size(),
              1);
    EXPECT_TRUE(log.Messages().filter(QStringLiteral("RunCommand")).isEmpty());
}

TEST_F(InDesignMenusTest, ABundlePathWithBlanksQuotesDollarsAndBackquotesInstallsInItsOwnPlace)
{
    const QString odd = Install(QStringLiteral("Lay \"out\" $HOME `id` \\ 'x'"), QStringLiteral("7.5.3"));
    list->Rescan();
    const auto oddEntry = EntryOf(list, odd);
    ASSERT_TRUE(oddEntry);
    ASSERT_TRUE(Run(oddEntry));
    ASSERT_TRUE(oddEntry->InstallMenus(true, false, false));
    EXPECT_TRUE(QFile::exists(InstalledScript(odd)));
    EXPECT_EQ(Sorted(ProgramItems(FileMenu(odd))), kProgramItems);
    // Nothing landed anywhere else in the Applications folder.
    QStringList scripts;
    QDirIterator found(Path(QStringLiteral("apps")), {QStringLiteral("QuillmateMenusScript.jsx")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
        scripts << found.next();
    EXPECT_EQ(scripts, QStringList{InstalledScript(odd)});
}

TEST_F(InDesignMenusTest, TheInstallerScriptQuotesEveryPathAsOneLiteralWord)
{
    EXPECT_EQ(QMInDesignExecutable::ShellWord(QStringLiteral("/a b/\"q\"/$HOME/`id`/\\/'s'")),
              QStringLiteral("\"/a b/\\\"q\\\"/\\$HOME/\\`id\\`/\\\\/'s'\""));
    const QString script = QMInDesignExecutable::InstallerScript(
        QStringLiteral("/t/r"), QStringLiteral("/t/s"), QStringLiteral("/m"), QStringLiteral("/m/i"));
    EXPECT_TRUE(script.startsWith(
        QStringLiteral("tempResultsFile=\"/t/r\";\ntempStartupScript=\"/t/s\";\n\n"
                       "kelderanStartupScriptsFolder=\"/m\";\nkelderanStartupScript=\"/m/i\";\n\n")));
    EXPECT_FALSE(script.contains(QStringLiteral("chmod")));
    EXPECT_TRUE(script.endsWith(QStringLiteral("/bin/echo \"SUCCESS\" > \"$tempResultsFile\";\n\n")));
}

} // namespace
