// The menu state of the list and the install, reinstall and removal over all
// installations, on real layout-host bundles; and what tasks kInstallMenus and kRemoveMenus hand
// to the installation.
#include "app/LayoutInstallationsSupport.h"

namespace {

using sessiontest::Level;

// The tests read the outcome from three places: the two flags on the list, the state of each
// entry, and the list's file in the preferences folder.
class InstallationsMenusTest : public sessiontest::InstallationsFixture
{
protected:
    // The list as the session loads it: read from its file or scanned, the
    // menu attributes filled in.
    std::shared_ptr<QMInDesignExecutables> LoadedList()
    {
        // A session is started only where the test has not made one already.
        if (sessions.empty()) NewSession();
        auto list = QMInDesignExecutables::GetNewInstance(7, false);
        list->Load();
        return list;
    }
    // The first text is the installed flag, the second the requested one, so {"False", "True"}
    // means requested but not installed.
    static QStringList Flags(const std::shared_ptr<QMInDesignExecutables>& list)
    {
        return {list->Attrib(QStringLiteral("MenusInstalled")).ToText(),
                list->Attrib(QStringLiteral("MenusInstallRequested")).ToText()};
    }
    QString ListFile() const { return Path(QStringLiteral("prefs/Quillmate.InDesignVersions")); }
    int TasksStarted() const
    {
        // Counts since the log was last cleared; a test interested in one step clears the log just
        // before it.
        return LinesContaining(Level::Info, QStringLiteral("Starting task: ")).size();
    }
};

TEST_F(InstallationsMenusTest, AnEmptyListInstallsNothingSucceedsChangesNoFlagAndStillSaves)
{
    const auto list = LoadedList();
    EXPECT_EQ(Flags(list), (QStringList{"False", "False"}));
    // Whatever file the load left is removed, so the file found at the end was written by the
    // three calls.
    QFile::remove(ListFile());
    EXPECT_TRUE(list->InstallAllMenus(false));
    EXPECT_TRUE(list->ReInstallAllMenus(false));
    EXPECT_TRUE(list->UninstallAllMenus(false, true));
    EXPECT_EQ(Flags(list), (QStringList{"False", "False"}));
    EXPECT_TRUE(QFile::exists(ListFile()));
    EXPECT_EQ(TasksStarted(), 0);
}

TEST_F(InstallationsMenusTest, AFailingInstallationDoesNotStopTheOthersAndTheListIsMarkedByTheOneThatWorked)
{
    const QString good = Install(QStringLiteral("A Layouthost"), QStringLiteral("7.0.4"));
    // The last argument makes a bundle in which installing the menus fails, while the scan still
    // lists it.
    const QString bare = Install(QStringLiteral("B Layouthost"), QStringLiteral("7.5.3"), false);
    const auto list = LoadedList();
    ASSERT_EQ(list->GetDataValues().size(), 2u);
    // One failure makes the overall result false. The list is marked installed all the same,
    // because the other installation has its menus.
    EXPECT_FALSE(list->InstallAllMenus(false));
    EXPECT_TRUE(EntryOf(list, good)->MenusInstalled(true));
    EXPECT_FALSE(EntryOf(list, bare)->MenusInstalled(false));
    EXPECT_EQ(Flags(list), (QStringList{"True", "True"}));
    EXPECT_EQ(
        LinesContaining(Level::Error, QStringLiteral("Failed to install menus for InDesign Executable: "))
            .size(),
        1);

    // The flags travel with the list's file.
    QMInDesignExecutables::ClearInstance();
    // A new instance reads the flags back from the file, and the entry is looked up in it again by
    // its bundle path.
    const auto reloaded = QMInDesignExecutables::GetNewInstance(7, false);
    reloaded->Load();
    EXPECT_EQ(Flags(reloaded), (QStringList{"True", "True"}));
    EXPECT_TRUE(reloaded->MenusInstalledForInDesignExecutable(EntryOf(reloaded, good)->GetID(), true));
}

TEST_F(InstallationsMenusTest, AReinstallWithNothingInstalledDoesNothing)
{
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.0.4"));
    const auto list = LoadedList();
    // Having nothing to renew counts as success. A reinstall does not turn into a first install:
    // no task starts and no script appears in the bundle.
    EXPECT_TRUE(list->ReInstallAllMenus(false));
    EXPECT_EQ(TasksStarted(), 0);
    EXPECT_FALSE(QFile::exists(InstalledScript(bundle)));
}

TEST_F(InstallationsMenusTest, AReinstallRenewsOnlyInvalidMenus)
{
    const QString moved = Install(QStringLiteral("A Layouthost"), QStringLiteral("7.0.4"));
    const QString current = Install(QStringLiteral("B Layouthost"), QStringLiteral("7.5.3"));
    const auto list = LoadedList();
    ASSERT_TRUE(list->InstallAllMenus(true));
    // Menus are valid only while their recorded path fits the running program. Changing it for one
    // of the two entries makes that entry alone due for renewal.
    EntryOf(list, moved)
        ->Attrib(QStringLiteral("MenusInstalledPath"), QStringLiteral("/elsewhere/Quillmate.app"));
    // Drops the lines of the first install, so the count of 1 below belongs to the reinstall.
    log.Clear();
    EXPECT_TRUE(list->ReInstallAllMenus(true));
    EXPECT_EQ(TasksStarted(), 1);
    EXPECT_TRUE(EntryOf(list, moved)->MenusValid());
    EXPECT_TRUE(EntryOf(list, current)->MenusValid());
}

TEST_F(InstallationsMenusTest, ATemporaryUninstallKeepsTheListMarkedAndAFullOneClearsItEvenAfterAFailure)
{
    const QString first = Install(QStringLiteral("A Layouthost"), QStringLiteral("7.0.4"));
    const QString second = Install(QStringLiteral("B Layouthost"), QStringLiteral("7.5.3"));
    const auto list = LoadedList();
    ASSERT_TRUE(list->InstallAllMenus(true));

    // One installation alone: the list stays marked.
    EXPECT_TRUE(list->UninstallMenusForInDesignExecutable(EntryOf(list, first)->GetID(), true, false, true));
    EXPECT_EQ(Flags(list), (QStringList{"True", "True"}));

    // The second argument makes the uninstall temporary. Both list flags stay, and so does the
    // entry's own mark.
    EXPECT_TRUE(list->UninstallAllMenus(true, true));
    EXPECT_EQ(Flags(list), (QStringList{"True", "True"}));
    EXPECT_EQ(EntryOf(list, second)->Attrib(QStringLiteral("MenusInstalled")).ToText(),
              QStringLiteral("True"));
    // Marked as installed but no longer valid is the state that lets the reinstall below bring the
    // menus back.
    EXPECT_FALSE(EntryOf(list, second)->MenusValid());

    ASSERT_TRUE(list->ReInstallAllMenus(true));
    // Without its scripts folder the second installation cannot be uninstalled, which provokes the
    // failure for the full uninstall.
    ASSERT_TRUE(QDir(StartupScripts(second)).removeRecursively());
    EXPECT_FALSE(list->UninstallAllMenus(true, false));
    // The full uninstall clears the installed flag in spite of the failure and leaves the
    // requested flag as it was.
    EXPECT_EQ(Flags(list), (QStringList{"False", "True"}));
}

TEST_F(InstallationsMenusTest, OnlyTheRequestFlagSavesAndOnlyWhenItChanges)
{
    const auto list = LoadedList();
    QFile::remove(ListFile());
    // Changes a flag from False to True without writing the file; the next call that saves is the
    // one for the requested flag.
    list->SetMenusInstalled(true);
    EXPECT_FALSE(QFile::exists(ListFile()));
    list->SetMenusInstallRequested(true);
    EXPECT_TRUE(QFile::exists(ListFile()));
    QFile::remove(ListFile());
    // Setting the value it already has writes nothing, so the file just removed stays away.
    list->SetMenusInstallRequested(true);
    EXPECT_FALSE(QFile::exists(ListFile()));
}

TEST_F(InstallationsMenusTest, AListFileWithoutTheMenuAttributesLoadsWithBothFalse)
{
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.0.4"));
    // Written before the load, so that the list is read from this file. Neither the list nor its
    // entry carries a menu attribute.
    sessiontest::WriteText(
        ListFile(), QStringLiteral("<InDesignExecutables PreferredInDesignExecutable=\"1\">\n"
                                   "  <InDesignExecutable id=\"1\" name=\"InDesign\" version=\"7.0.4\" "
                                   "versiongroup=\"CS5\" path=\"%1\" path_args=\"\"/>\n"
                                   "</InDesignExecutables>\n")
                        .arg(bundle));
    const auto list = LoadedList();
    ASSERT_EQ(list->GetDataValues().size(), 1u);
    EXPECT_EQ(Flags(list), (QStringList{"False", "False"}));
    const auto entry = EntryOf(list, bundle);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->MenusInstalled(false));
    // An entry without installed menus counts as valid, since there is nothing in it that could be
    // out of date.
    EXPECT_TRUE(entry->MenusValid());
}

// What tasks kInstallMenus and kRemoveMenus hand to the installation.
class RecordingExecutable : public QMInDesignExecutable
{
public:
    bool InstallMenus_Callback(bool install, bool restart, bool temporary) override
    {
        // Booleans come out as 0 or 1 in the order install, restart, temporary: "0 1 1" is a
        // temporary removal with a restart.
        calls << QStringLiteral("%1 %2 %3").arg(install).arg(restart).arg(temporary);
        return true;
    }
    QStringList calls;
};

TEST_F(InstallationsMenusTest, TheMenuTasksHandTheirDataToTheInstallation)
{
    NewSession();
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.0.4"));
    const auto recorder = VizuExecutable::New<RecordingExecutable>(bundle);
    // Key 15 removes and key 14 installs, as the first digit of the expected calls shows.
    for (const int key : {15, 14}) {
        auto data = std::make_shared<Dictionary>();
        data->SetValue(QStringLiteral("InDesignExecutable"),
                       Variant(std::static_pointer_cast<Object>(recorder)));
        data->SetValue(QStringLiteral("RequireInDesignRestart"), true);
        // Both tasks get the same data, but the install passes temporary on as 0: the value has a
        // meaning for the removal alone.
        data->SetValue(QStringLiteral("TempUninstall"), true);
        VizuModule_Tasks::StartTask(key, QStringLiteral("Menus"), data, QString(), false);
        // Waiting for each task keeps the two calls in order and the recorder's list untouched by
        // a running task when it is read.
        ASSERT_TRUE(sessiontest::WaitFor([] { return !VizuModule_Tasks::IsTaskRunning(); }));
    }
    EXPECT_EQ(recorder->calls, (QStringList{"0 1 1", "1 1 0"}));
}

} // namespace
