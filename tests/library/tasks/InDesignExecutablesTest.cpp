/*
 * Checks the list of InDesign installations: what it admits, which entry it chooses for a
 * requested version, and how it stores, restores and rebuilds itself. Bundles are created below a
 * temporary applications folder, added by path or found by a scan, and the list is compared as
 * strings of identifier and printed form. The storage tests write a file, clear the shared
 * instance and load again, so the second list can know only what is on the disk. Whether the
 * rescan warning was logged tells a list read from storage apart from one built by scanning. Since
 * the instance is shared, it has to be cleared before another list with other settings can be
 * made.
 */
#include "InstallationsTestSupport.h"
#include "library/tasks/VizuInDesignExecutables.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

using Level = VizuModule_Log::e_Level;

// Load logs this when the stored data can't be used. Tests check that it is absent to prove that
// the entries came from a file and not from a scan.
const QString kRescan =
    QStringLiteral("VizuInDesignExecutables.Load : Rescan required for InDesign Executables.");
// Follows directly after the reason that IsValidExec gives, so each refusal leaves a pair of
// lines.
const QString kNotValid =
    QStringLiteral("VizuInDesignExecutables.AddData_Action : InDesign executable added isn't valid.");

// The list with its protected parts opened for the tests.
class TestList : public VizuInDesignExecutables
{
public:
    // Construction has two steps: the object is made first and Constructor then takes the
    // settings. The list isn't fetched through GetNewInstance, so the tests end it with their own
    // call to Destructor.
    static std::shared_ptr<TestList> Make(double minVersion, bool includeDebug)
    {
        auto list = std::make_shared<TestList>();
        list->Constructor(minVersion, includeDebug);
        return list;
    }
    using VizuInDesignExecutables::FindInDesignExecutable;

    // Can be switched between two adds, so one list shows both answers.
    bool refuseAll = false;

protected:
    // Stop keeps the entry out of the list, and Handled lets it in.
    e_Result Event_AddInDesignExecutable(const Variant&, const std::shared_ptr<VizuExecutable>&) override
    {
        return refuseAll ? e_Result::Stop : e_Result::Handled;
    }
};

class InDesignExecutablesTest : public ::testing::Test
{
protected:
    // GetNewInstance returns an existing list whatever settings it is given, so a list left behind
    // would pass its minimum and entries on to the next test. The body runs before the members are
    // destroyed, so the folders and the log capture still exist while the list is cleared.
    ~InDesignExecutablesTest() override { VizuInDesignExecutables::ClearInstance(); }

    // An entry made from values, at its own existing folder.
    VizuInDesignExecutablePtr Entry(const QString& group, const QString& version)
    {
        // Entries at one path count as equal and the list would hold just one of them, so each
        // needs a folder of its own. The folder has to exist because admission checks the path.
        const QString path = qmtest::MakeTempFolder(QStringLiteral("install"));
        return VizuExecutable::New<VizuInDesignExecutable>(QStringLiteral("InDesign"), group, version, path);
    }
    // "id:printable form" of every entry, in the list's order.
    static QStringList Strings(VizuInDesignExecutables& list)
    {
        QStringList out;
        for (const auto& data : list.GetDataValues()) {
            // The list hands out its values as a general type. The result of the cast is used
            // without a check, which relies on the list refusing records that aren't InDesign
            // records.
            const auto record = std::dynamic_pointer_cast<VizuInDesignExecutable>(data);
            out << record->GetID().ToText() + QLatin1Char(':') + record->ToString();
        }
        return out;
    }
    // With plugIns set to false the bundle is built without its "Plug-Ins" folder, and its record
    // is then named "Other".
    QString Install(const QString& folder, const QString& name, const QString& version, bool plugIns = true)
    {
        return insttest::MakeInstallation(folders.apps, folder, name, version, plugIns);
    }
    // Load compares the dates of the user's file and the backup. Moving one of them into the past
    // settles which is newer without waiting, and 60 seconds is far more than the resolution of
    // file times.
    static void SetAge(const QString& path, int secondsAgo)
    {
        FolderItem::FromPath(path)->SetModificationDate(QDateTime::currentDateTime().addSecs(-secondsAgo));
    }

    insttest::LibraryFolders folders;
    VizuModule_Log::TestCapture log;
};

// ---- Admission -------------------------------------------------------------------

TEST_F(InDesignExecutablesTest, AdmissionRefusesWithItsReason)
{
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    // Each row breaks one rule of a list that starts at 7 and takes no debug builds. The message
    // shows the leading number of the version, so 6.0.5 appears as "6" and 6.5.1 as "6.5". The
    // last row has a version of 100001 characters against a limit of 64.
    const struct
    {
        const char* what;
        QString path;
        QString reason;
    } cases[] = {
        {"server edition",
         Install(QStringLiteral("S"), QStringLiteral("Adobe InDesign CS5 Server"), QStringLiteral("7.0.4")),
         QStringLiteral(
             "VizuInDesignExecutables.IsValidExec : InDesign executable name isn't \"InDesign\".")},
        {"no Plug-Ins",
         Install(QStringLiteral("P"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4"), false),
         QStringLiteral(
             "VizuInDesignExecutables.IsValidExec : InDesign executable name isn't \"InDesign\".")},
        {"below the minimum",
         Install(QStringLiteral("V"), QStringLiteral("Adobe InDesign CS4"), QStringLiteral("6.0.5")),
         QStringLiteral(
             "VizuInDesignExecutables.IsValidExec : InDesign executable has version \"6\" which is below "
             "the minimum \"7\".")},
        {"half way below",
         Install(QStringLiteral("H"), QStringLiteral("Adobe InDesign CS4"), QStringLiteral("6.5.1")),
         QStringLiteral(
             "VizuInDesignExecutables.IsValidExec : InDesign executable has version \"6.5\" which is "
             "below the minimum \"7\".")},
        {"debug build",
         Install(QStringLiteral("Debug"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4")),
         QStringLiteral("VizuInDesignExecutables.IsValidExec : InDesign executable is a debug version.")},
        {"endless version",
         Install(QStringLiteral("Long"), QStringLiteral("Adobe InDesign CS5"),
                 QStringLiteral("7") + QString(100000, QLatin1Char('x'))),
         QStringLiteral(
             "VizuInDesignExecutables.IsValidExec : InDesign executable has a version of more than "
             "64 characters.")},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(list->AddInDesignExecutableAsPath(c.path, false)) << c.what;
        const QStringList warnings = log.Messages(Level::Warning);
        const int reason = warnings.indexOf(c.reason);
        EXPECT_GE(reason, 0) << c.what << "\n" << warnings.join(QLatin1Char('\n')).toStdString();
        // The general refusal has to be the very next warning after its reason. Finding both
        // somewhere in the log wouldn't show that they belong together.
        EXPECT_EQ(warnings.indexOf(kNotValid), reason + 1) << c.what;
    }
    EXPECT_FALSE(list->HasInDesignExecutables());

    // A stored entry whose installation is gone.
    log.Clear();
    const auto gone = VizuExecutable::New<VizuInDesignExecutable>(
        QStringLiteral("InDesign"), QStringLiteral("CS5"), QStringLiteral("7.0.4"));
    // Attrib stores the path without checking it, just as an old stored entry may name a folder
    // that has since been deleted. The check then has to happen when the entry is added.
    gone->Attrib(QStringLiteral("path"), folders.apps + QStringLiteral("/Gone.app"));
    list->AddData(gone, true);
    EXPECT_TRUE(log.Contains(
        Level::Warning,
        QStringLiteral("VizuInDesignExecutables.IsValidExec : InDesign executable has an invalid path.")));
    EXPECT_FALSE(list->HasInDesignExecutables());
}

TEST_F(InDesignExecutablesTest, AdmitsDebugBuildsAndAnyVersionWhenAsked)
{
    // A minimum of -1 means that no version is too old, so 6.0.5 gets in along with the debug
    // build.
    const auto list = VizuInDesignExecutables::GetNewInstance(-1, true);
    const auto debug = list->AddInDesignExecutableAsPath(
        Install(QStringLiteral("Debug"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4")),
        false);
    ASSERT_TRUE(debug);
    EXPECT_EQ(debug->GetVersion(), QStringLiteral("7.0.4 Debug"));
    EXPECT_TRUE(list->AddInDesignExecutableAsPath(
        Install(QStringLiteral("Old"), QStringLiteral("Adobe InDesign CS4"), QStringLiteral("6.0.5")),
        false));
    // Identifiers count up from 0 in the order of adding, and the list keeps that order without
    // sorting by version.
    EXPECT_EQ(Strings(*list), (QStringList{QStringLiteral("0:InDesign CS5 7.0.4 Debug"),
                                           QStringLiteral("1:InDesign CS4 6.0.5")}));
}

TEST_F(InDesignExecutablesTest, RefusesOtherRecordsAndReplacements)
{
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    // Name, group, version and path would all be acceptable. The record is refused for its type
    // alone.
    const auto plain = VizuExecutable::New(QStringLiteral("InDesign"), QStringLiteral("CS5"),
                                           QStringLiteral("7.0.4"), qmtest::MakeTempFolder());
    log.Clear();
    list->AddData(plain, true);
    EXPECT_EQ(log.Messages(Level::Error),
              QStringList{QStringLiteral("VizuInDesignExecutables.AddData_Action : Data added isn't of type "
                                         "VizuInDesignExecutable")});
    EXPECT_FALSE(list->HasInDesignExecutables());

    const auto first = Entry(QStringLiteral("CS5"), QStringLiteral("7.0.4"));
    list->AddData(first, true);
    // The refused record used up identifier 0.
    EXPECT_EQ(first->GetID().ToInt32(), 1);
    log.Clear();
    // Replacing an entry isn't supported, so the call logs an error, and the pointer comparison
    // below shows that the first entry is still in place.
    list->SetDataByID(1, Entry(QStringLiteral("CS6"), QStringLiteral("8.0.1")));
    EXPECT_EQ(
        log.Messages(Level::Error),
        QStringList{QStringLiteral("VizuInDesignExecutables.CancelSetData : Setting an InDesign Executable "
                                   "isn't supported.")});
    EXPECT_EQ(list->GetInDesignExecutableByID(1), first);
}

TEST_F(InDesignExecutablesTest, SubclassMayRefuseAdmittedEntries)
{
    const auto list = TestList::Make(7, false);
    list->refuseAll = true;
    EXPECT_FALSE(list->AddInDesignExecutableAsPath(
        Install(QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4")), false));
    list->refuseAll = false;
    // The same installation gets in once the subclass agrees, so the earlier refusal leaves
    // nothing behind that blocks it.
    EXPECT_TRUE(list->AddInDesignExecutableAsPath(
        Install(QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4")), false));
    list->Destructor();
}

TEST_F(InDesignExecutablesTest, AddingTheSameInstallationFindsTheHeldEntry)
{
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    const QString path =
        Install(QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4"));
    const auto first = list->AddInDesignExecutableAsPath(path, false);
    // Adding a path that is already listed returns the held object itself. The second argument is
    // true here, and the file is written although nothing new was added.
    const auto again = list->AddInDesignExecutableAsPath(path, true);
    EXPECT_EQ(first, again);
    // The bound is the last index, so 0 stands for a single entry.
    EXPECT_EQ(list->GetDataBound(), 0);
    EXPECT_TRUE(QFileInfo::exists(folders.UserFile()));

    // Two installations of one version at different paths are both listed.
    const auto second = list->AddInDesignExecutableAsPath(
        Install(QStringLiteral("B"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4")), false);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetID().ToInt32(), 1);
    // Both entries fit equally well, and the one that comes first in the list wins.
    EXPECT_EQ(list->GetBestInDesignExecutable(7, false), first);
}

// ---- Choosing an installation ------------------------------------------------------------

TEST_F(InDesignExecutablesTest, BestChoicePerVersion)
{
    // The version is turned into a group and searched for as text. For 7.0 that is "CS5", which
    // also occurs in "CS5.5", so with CS5.5 listed first the 7.5.0 entry is chosen. If nothing
    // fits, the search moves to newer groups: with CS5.5 and CS6 held, 7.0 gives CS5.5. A debug
    // build is passed over while a release can be found, unless the caller asks for debug builds.
    const struct
    {
        const char* what;
        QStringList groups; // entries in the list's order, "Debug" marks a debug build
        double version;
        bool includeDebug;
        QString chosen; // printable form, empty for none
    } cases[] = {
        {"group search finds CS5.5 for CS5",
         {QStringLiteral("CS5.5"), QStringLiteral("CS5")},
         7.0,
         false,
         QStringLiteral("InDesign CS5.5 7.5.0")},
        {"exact group",
         {QStringLiteral("CS6"), QStringLiteral("CS5")},
         7.0,
         false,
         QStringLiteral("InDesign CS5 7.0.0")},
        {"next half version",
         {QStringLiteral("CS6"), QStringLiteral("CS5.5")},
         7.0,
         false,
         QStringLiteral("InDesign CS5.5 7.5.0")},
        {"newer falls back to CS6",
         {QStringLiteral("CS6")},
         7.0,
         false,
         QStringLiteral("InDesign CS6 8.0.0")},
        {"any version takes the newest",
         {QStringLiteral("CS5"), QStringLiteral("CS5.5")},
         -1,
         false,
         QStringLiteral("InDesign CS5.5 7.5.0")},
        {"later releases are CS6",
         {QStringLiteral("CS5"), QStringLiteral("CS6")},
         9,
         false,
         QStringLiteral("InDesign CS6 8.0.0")},
        {"older version searches upward",
         {QStringLiteral("CS5")},
         6.0,
         false,
         QStringLiteral("InDesign CS5 7.0.0")},
        {"debug only searched when asked",
         {QStringLiteral("CS5 Debug"), QStringLiteral("CS5.5")},
         7.0,
         true,
         QStringLiteral("InDesign CS5 7.0.0 Debug")},
        {"debug passed over",
         {QStringLiteral("CS5 Debug"), QStringLiteral("CS6")},
         7.0,
         false,
         QStringLiteral("InDesign CS6 8.0.0")},
        {"debug as the last fallback",
         {QStringLiteral("CS5 Debug")},
         7.0,
         false,
         QStringLiteral("InDesign CS5 7.0.0 Debug")},
        {"empty list", {}, 7.0, false, QString()},
    };
    // Gives each group one fixed version, so the printed form in the table tells exactly which
    // entry was chosen.
    const QMap<QString, QString> versions{{QStringLiteral("CS5"), QStringLiteral("7.0.0")},
                                          {QStringLiteral("CS5.5"), QStringLiteral("7.5.0")},
                                          {QStringLiteral("CS6"), QStringLiteral("8.0.0")}};
    for (const auto& c : cases) {
        // The list itself admits debug builds in all rows. The includeDebug of a row goes only to
        // the query, which keeps the two settings apart.
        const auto list = TestList::Make(7, true);
        for (const QString& spec : c.groups) {
            // "CS5 Debug" is split into the group "CS5" and the mark, and the entry then gets the
            // version "7.0.0 Debug", the same form that a debug bundle is given when read.
            const QString group = spec.section(QLatin1Char(' '), 0, 0);
            const bool debug = spec.contains(QStringLiteral("Debug"));
            list->AddData(
                Entry(group, versions.value(group) + (debug ? QStringLiteral(" Debug") : QString())), true);
        }
        const auto best = list->GetBestInDesignExecutable(c.version, c.includeDebug);
        EXPECT_EQ(best ? best->ToString() : QString(), c.chosen) << c.what;
        // The string and the path have to describe the same entry as the object, and both are
        // empty when nothing is found.
        EXPECT_EQ(list->GetBestInDesignString(c.version, c.includeDebug), c.chosen) << c.what;
        EXPECT_EQ(list->GetBestInDesignPath(c.version, c.includeDebug), best ? best->GetPath() : QString())
            << c.what;
        list->Destructor();
    }
}

TEST_F(InDesignExecutablesTest, FallbacksFollowTheMinimumAndTheListsDebugSetting)
{
    // Without a minimum the older groups are fallbacks too.
    const auto open = TestList::Make(-1, false);
    // A request for 8 looks for CS6, finds none and in the end takes CS4. With a minimum of -1 the
    // search for a fallback may go down that far.
    open->AddData(Entry(QStringLiteral("CS4"), QStringLiteral("6.0.0")), true);
    ASSERT_TRUE(open->GetBestInDesignExecutable(8, false));
    EXPECT_EQ(open->GetBestInDesignExecutable(8, false)->GetVersionGroup(), QStringLiteral("CS4"));
    open->Destructor();

    // The list's own setting decides whether fallbacks take debug builds.
    const auto strict = TestList::Make(7, true);
    strict->AddData(Entry(QStringLiteral("CS5"), QStringLiteral("7.0.0 Debug")), true);
    ASSERT_TRUE(strict->HasInDesignExecutables());
    // The query says no debug builds, yet the entry is found, because the fallback goes by the
    // list's own setting, which is true here.
    EXPECT_TRUE(strict->GetBestInDesignExecutable(8, false));
    // A direct search has no such fallback: with false the debug build isn't found, though its
    // group matches. The next line shows that the search ignores case and looks at the name too.
    EXPECT_FALSE(strict->FindInDesignExecutable(QStringLiteral("cs5"), false));
    EXPECT_TRUE(strict->FindInDesignExecutable(QStringLiteral("INDESIGN"), true));
    strict->Destructor();
}

TEST_F(InDesignExecutablesTest, PreferredEntry)
{
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    // The identifier reads as 0 even in an empty list, so callers have to ask for the entry itself
    // to learn whether there is one.
    EXPECT_EQ(list->GetPreferredInDesignExecutableID(), 0);
    EXPECT_FALSE(list->GetPreferredInDesignExecutable());

    const auto cs5 = list->AddInDesignExecutableAsPath(
        Install(QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4")), false);
    const auto cs6 = list->AddInDesignExecutableAsPath(
        Install(QStringLiteral("B"), QStringLiteral("Adobe InDesign CS6"), QStringLiteral("8.0.1")), false);
    // Never set reads as 0, the first entry.
    EXPECT_EQ(list->GetPreferredInDesignExecutable(), cs5);

    list->SetPreferredInDesignExecutableID(1);
    EXPECT_EQ(list->GetPreferredInDesignExecutable(), cs6);
    // Setting the identifier writes the file at once; Save isn't called here.
    EXPECT_TRUE(insttest::ReadBytes(folders.UserFile()).contains("PreferredInDesignExecutable=\"1\""));

    // An identifier without an entry is accepted and stored as it is. The lookup then gives null,
    // not some other entry.
    list->SetPreferredInDesignExecutableID(9);
    EXPECT_EQ(list->GetPreferredInDesignExecutableID(), 9);
    EXPECT_FALSE(list->GetPreferredInDesignExecutable());
    EXPECT_TRUE(insttest::ReadBytes(folders.UserFile()).contains("PreferredInDesignExecutable=\"9\""));

    // Text that isn't a number reads as 0, the same as an attribute that was never set.
    list->Attrib(QStringLiteral("PreferredInDesignExecutable"), QStringLiteral("abc"));
    EXPECT_EQ(list->GetPreferredInDesignExecutableID(), 0);

    log.Clear();
    list->Attrib(QStringLiteral("Colour"), QStringLiteral("red"));
    EXPECT_EQ(log.Messages(Level::Warning),
              QStringList{QStringLiteral(
                  "VizuInDesignExecutables.Attrib : Unknown VizuExecutables attribute: Colour")});
    EXPECT_EQ(list->Attrib(QStringLiteral("Colour")).ToText(), QString());
}

// ---- Stored file -------------------------------------------------------------------------

TEST_F(InDesignExecutablesTest, SavedFileLayout)
{
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    const QString path =
        Install(QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4"));
    // Added with false, so nothing is written until the call to Save below.
    list->AddInDesignExecutableAsPath(path, false);
    log.Clear();
    list->Save();
    EXPECT_TRUE(
        log.Contains(Level::Info, QStringLiteral("VizuInDesignExecutables.Save : Saved InDesign versions.")));

    const QString text = QString::fromUtf8(insttest::ReadBytes(folders.UserFile()));
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<InDesignExecutables")));
    // The preferred attribute is written as empty because it was never set, though its getter
    // would return 0. Two blanks indent the entry, and the entry carries its identifier.
    EXPECT_TRUE(
        text.contains(QStringLiteral("<InDesignExecutables PreferredInDesignExecutable=\"\">\n  "
                                     "<InDesignExecutable id=\"0\" name=\"InDesign\" version=\"7.0.4\" "
                                     "versiongroup=\"CS5\" path=\"") +
                      path + QStringLiteral("\" path_args=\"\" />\n</InDesignExecutables>")))
        << text.toStdString();
    // One save leaves the user's file and the backup with the same bytes.
    EXPECT_EQ(insttest::ReadBytes(folders.BackupFile()), insttest::ReadBytes(folders.UserFile()));
}

TEST_F(InDesignExecutablesTest, LoadRestoresEntriesIdentifiersAndPreferred)
{
    {
        const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
        list->AddInDesignExecutableAsPath(
            Install(QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4")),
            false);
        list->AddInDesignExecutableAsPath(
            Install(QStringLiteral("B"), QStringLiteral("Adobe InDesign CS6"), QStringLiteral("8.0.1")),
            false);
        list->AddInDesignExecutableAsPath(
            Install(QStringLiteral("C"), QStringLiteral("Adobe InDesign CS5.5"), QStringLiteral("7.5.3")),
            false);
        // Removing the first entry leaves 1 and 2, so the loaded list shows whether identifiers
        // are kept or counted anew from 0.
        list->RemoveDataByID(0);
        // This also writes the file, and it does so after the removal. The adds above passed
        // false, so the order of these calls decides what is stored.
        list->SetPreferredInDesignExecutableID(2);
        VizuInDesignExecutables::ClearInstance();
    }
    log.Clear();
    // The instance was cleared, so this is a new list that knows nothing until Load reads the
    // file.
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    list->Load();
    EXPECT_FALSE(log.Contains(Level::Warning, kRescan));
    EXPECT_EQ(Strings(*list), (QStringList{QStringLiteral("1:InDesign CS6 8.0.1"),
                                           QStringLiteral("2:InDesign CS5.5 7.5.3")}));
    EXPECT_EQ(list->GetPreferredInDesignExecutable()->GetVersionGroup(), QStringLiteral("CS5.5"));

    // New entries take identifiers above every stored one.
    const auto added = list->AddInDesignExecutableAsPath(
        Install(QStringLiteral("D"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4")), false);
    ASSERT_TRUE(added);
    // The free identifier 0 isn't handed out again: with 1 and 2 stored, the next one is 3.
    // Otherwise a remembered identifier could come to mean another installation.
    EXPECT_EQ(added->GetID().ToInt32(), 3);
}

TEST_F(InDesignExecutablesTest, LoadDropsEntriesWhoseInstallationIsGone)
{
    QString preferred;
    {
        const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
        list->AddInDesignExecutableAsPath(
            Install(QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4")),
            false);
        // Keeps the path of the CS6 installation so that its bundle can be deleted after the list
        // has been stored.
        preferred = list->AddInDesignExecutableAsPath(Install(QStringLiteral("B"),
                                                              QStringLiteral("Adobe InDesign CS6"),
                                                              QStringLiteral("8.0.1")),
                                                      false)
                        ->GetPath();
        list->SetPreferredInDesignExecutableID(1);
        VizuInDesignExecutables::ClearInstance();
    }
    QDir(preferred).removeRecursively();
    log.Clear();
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    list->Load();
    // One lost installation doesn't make the file unusable. The entry is dropped with a warning
    // and the others stay, without a rescan.
    EXPECT_FALSE(log.Contains(Level::Warning, kRescan));
    EXPECT_TRUE(log.Contains(Level::Warning, kNotValid));
    EXPECT_EQ(Strings(*list), QStringList{QStringLiteral("0:InDesign CS5 7.0.4")});
    // The stored choice still reads 1 although that entry is gone, so the lookup gives null until
    // a rescan chooses anew.
    EXPECT_EQ(list->GetPreferredInDesignExecutableID(), 1);
    EXPECT_FALSE(list->GetPreferredInDesignExecutable());

    // A rescan picks the best entry; the new installation cannot take the old identifier.
    Install(QStringLiteral("C"), QStringLiteral("Adobe InDesign CS6"), QStringLiteral("8.0.2"));
    list->Rescan();
    ASSERT_TRUE(list->GetPreferredInDesignExecutable());
    EXPECT_EQ(list->GetPreferredInDesignExecutable()->GetVersion(), QStringLiteral("8.0.2"));
    // The new CS6 entry gets 2 and not 1, so the old choice can't point to it by chance, and the
    // rescan has to store the new identifier.
    EXPECT_EQ(list->GetPreferredInDesignExecutableID(), 2);
}

TEST_F(InDesignExecutablesTest, MissingFileLeadsToRescanAndSave)
{
    // The folder names decide the order in which the scan meets the installations, and so which
    // identifiers they get.
    Install(QStringLiteral("Adobe InDesign CS5"), QStringLiteral("Adobe InDesign CS5"),
            QStringLiteral("7.0.4"));
    Install(QStringLiteral("Adobe InDesign CS6"), QStringLiteral("Adobe InDesign CS6"),
            QStringLiteral("8.0.1"));
    // Met last, so its refusal uses up no identifier before the others.
    Install(QStringLiteral("Adobe InDesign Server"), QStringLiteral("Adobe InDesign CS5 Server"),
            QStringLiteral("7.0.4"));
    insttest::MakeBundle(folders.apps, QStringLiteral("Editor"),
                         {{QStringLiteral("CFBundleName"), QStringLiteral("Editor")}});

    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    // There is no stored file yet, so Load has to fall back to a scan and save its result.
    list->Load();
    EXPECT_TRUE(log.Contains(Level::Warning, kRescan));
    EXPECT_EQ(Strings(*list),
              (QStringList{QStringLiteral("0:InDesign CS5 7.0.4"), QStringLiteral("1:InDesign CS6 8.0.1")}));
    // The preferred attribute was never set and reads 0, so the scan keeps the CS5 entry.
    EXPECT_EQ(list->GetPreferredInDesignExecutable()->GetVersionGroup(), QStringLiteral("CS5"));
    // The file still shows an empty attribute: reading as 0 was enough to find an entry, so the
    // scan stored no choice.
    EXPECT_TRUE(insttest::ReadBytes(folders.UserFile()).contains("PreferredInDesignExecutable=\"\""));
    EXPECT_EQ(insttest::ReadBytes(folders.BackupFile()), insttest::ReadBytes(folders.UserFile()));

    // A second scan adds nothing and keeps the identifiers.
    list->Rescan();
    EXPECT_EQ(Strings(*list),
              (QStringList{QStringLiteral("0:InDesign CS5 7.0.4"), QStringLiteral("1:InDesign CS6 8.0.1")}));
}

TEST_F(InDesignExecutablesTest, ScanWithoutInstallationsWritesAnEmptyList)
{
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    list->Rescan();
    EXPECT_FALSE(list->HasInDesignExecutables());
    EXPECT_FALSE(list->GetBestInDesignExecutable(7, false));
    // With no entry to prefer, the scan leaves the attribute empty, yet it still writes a file.
    EXPECT_EQ(list->Attrib(QStringLiteral("PreferredInDesignExecutable")).ToText(), QString());
    const QString text = QString::fromUtf8(insttest::ReadBytes(folders.UserFile()));
    EXPECT_TRUE(text.contains(QStringLiteral("<InDesignExecutables PreferredInDesignExecutable=\"\">")));
    // The blank after the tag name matters: it tells an entry apart from the root tag, which
    // begins with the same letters.
    EXPECT_FALSE(text.contains(QStringLiteral("<InDesignExecutable ")));
}

TEST_F(InDesignExecutablesTest, ScanFindsBundlesTwoLevelsDownOnly)
{
    Install(QStringLiteral("Adobe InDesign CS5"), QStringLiteral("Adobe InDesign CS5"),
            QStringLiteral("7.0.4"));
    // The bundle in "x/y" lies at the deepest level that the scan still reaches. The one in
    // "x/y/z" is one level further down, so 8.0.2 must be missing from the result.
    insttest::MakeInstallation(folders.apps, QStringLiteral("x/y"), QStringLiteral("Adobe InDesign CS6"),
                               QStringLiteral("8.0.1"));
    insttest::MakeInstallation(folders.apps, QStringLiteral("x/y/z"), QStringLiteral("Adobe InDesign CS6"),
                               QStringLiteral("8.0.2"));
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    list->Rescan();
    EXPECT_EQ(Strings(*list),
              (QStringList{QStringLiteral("0:InDesign CS5 7.0.4"), QStringLiteral("1:InDesign CS6 8.0.1")}));
}

TEST_F(InDesignExecutablesTest, DamagedFileIsMovedAsideAndRescanned)
{
    // Three ways in which a file can't be used: XML that breaks off, XML with another root
    // element, and no content at all. All of them have to take the same way out.
    const struct
    {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"not well-formed", "<InDesignExecutables PreferredInDesignExecutable=\"0\"><InDesignExecutable"},
        {"foreign root", "<Installations/>"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        // Each pass starts from an empty folder, or the files moved aside earlier would spoil the
        // count of exactly one.
        QDir(folders.prefs).removeRecursively();
        QDir().mkpath(folders.prefs);
        // With a backup present the list would be restored from it, and no rescan would follow.
        QFile::remove(folders.BackupFile());
        insttest::WriteBytes(folders.UserFile(), c.content);
        Install(QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4"));
        log.Clear();

        const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
        list->Load();
        EXPECT_TRUE(log.Contains(Level::Warning, kRescan)) << c.what;
        EXPECT_EQ(Strings(*list), QStringList{QStringLiteral("0:InDesign CS5 7.0.4")}) << c.what;
        const QStringList aside = QDir(folders.prefs).entryList({QStringLiteral("*-damaged-*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << c.what;
        // The damaged file is kept byte for byte under its new name, so nothing the user had is
        // lost when the list is written again.
        EXPECT_EQ(insttest::ReadBytes(folders.prefs + QLatin1Char('/') + aside.first()), c.content) << c.what;
        // Without this the next pass would get the same list back, with its entry already in it.
        VizuInDesignExecutables::ClearInstance();
    }
}

TEST_F(InDesignExecutablesTest, DamagedFileIsRestoredFromTheBackup)
{
    {
        const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
        // Passing true saves the list, which also creates the backup that the second half depends
        // on.
        list->AddInDesignExecutableAsPath(
            Install(QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4")),
            true);
        VizuInDesignExecutables::ClearInstance();
    }
    // The damaged file is the newer one; it must not replace the good backup.
    SetAge(folders.BackupFile(), 60);
    insttest::WriteBytes(folders.UserFile(), "<InDesignExecutables");
    log.Clear();
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    list->Load();
    EXPECT_FALSE(log.Contains(Level::Warning, kRescan));
    EXPECT_EQ(Strings(*list), QStringList{QStringLiteral("0:InDesign CS5 7.0.4")});
    // The good content goes back into the user's file, while the backup stays as it was and the
    // damaged file is kept aside.
    EXPECT_EQ(insttest::ReadBytes(folders.UserFile()), insttest::ReadBytes(folders.BackupFile()));
    EXPECT_EQ(QDir(folders.prefs).entryList({QStringLiteral("*-damaged-*")}, QDir::Files).size(), 1);
}

TEST_F(InDesignExecutablesTest, NewerBackupReplacesTheUsersFile)
{
    {
        const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
        list->AddInDesignExecutableAsPath(
            Install(QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4")),
            true);
        VizuInDesignExecutables::ClearInstance();
    }
    const QByteArray saved = insttest::ReadBytes(folders.UserFile());
    // The two files differ only in the arguments, so the "-x" read below proves that the backup
    // was the one loaded.
    insttest::WriteBytes(folders.BackupFile(),
                         QByteArray(saved).replace("path_args=\"\"", "path_args=\"-x\""));
    SetAge(folders.UserFile(), 60);
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    list->Load();
    ASSERT_TRUE(list->GetInDesignExecutableByID(0));
    EXPECT_EQ(list->GetInDesignExecutableByID(0)->GetPathArgs(), QStringLiteral("-x"));
    // The newer backup isn't merely read; it also overwrites the older user's file.
    EXPECT_EQ(insttest::ReadBytes(folders.UserFile()), insttest::ReadBytes(folders.BackupFile()));
}

TEST_F(InDesignExecutablesTest, EmptyScanNeverReplacesABackupWithEntries)
{
    {
        const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
        list->AddInDesignExecutableAsPath(
            Install(QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4")),
            true);
        VizuInDesignExecutables::ClearInstance();
    }
    // The bytes are kept to show that the backup isn't written again at all, not even with equal
    // entries.
    const QByteArray good = insttest::ReadBytes(folders.BackupFile());
    // The installation's folder is briefly out of reach: the scan finds nothing.
    const QString hidden = folders.apps + QStringLiteral("-away");
    ASSERT_TRUE(QDir().rename(folders.apps, hidden));
    {
        const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
        // A scan saves its result even when it is empty. That may reach the user's file, but a
        // backup that holds entries has to survive it.
        list->Rescan();
        EXPECT_FALSE(list->HasInDesignExecutables());
        VizuInDesignExecutables::ClearInstance();
    }
    EXPECT_EQ(insttest::ReadBytes(folders.BackupFile()), good);

    ASSERT_TRUE(QDir().rename(hidden, folders.apps));
    log.Clear();
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    list->Load();
    // The entry is back without a scan, so it came from stored data and not from finding the
    // installation again.
    EXPECT_FALSE(log.Contains(Level::Warning, kRescan));
    EXPECT_EQ(Strings(*list), QStringList{QStringLiteral("0:InDesign CS5 7.0.4")});
}

TEST_F(InDesignExecutablesTest, MissingRootAttributeReadsAsEmpty)
{
    const QString path =
        Install(QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4"));
    // Written by hand to leave out the root attribute and to add a foreign element, which is
    // skipped. Neither makes the file count as damaged. The path has to be a real installation or
    // the entry would be dropped on loading.
    insttest::WriteBytes(
        folders.UserFile(),
        "<InDesignExecutables>\n  <InDesignExecutable id=\"4\" name=\"InDesign\" version=\"7.0.4\" "
        "versiongroup=\"CS5\" path=\"" +
            path.toUtf8() + "\" path_args=\"\"/>\n  <Other/>\n</InDesignExecutables>\n");
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    list->Load();
    EXPECT_FALSE(log.Contains(Level::Warning, kRescan))
        << log.Messages().join(QLatin1Char('\n')).toStdString();
    // The stored identifier 4 is kept, although this is the only entry.
    EXPECT_EQ(Strings(*list), QStringList{QStringLiteral("4:InDesign CS5 7.0.4")});
    EXPECT_EQ(list->GetPreferredInDesignExecutableID(), 0);
}

TEST_F(InDesignExecutablesTest, SharedInstance)
{
    const auto first = VizuInDesignExecutables::GetNewInstance(7, false);
    // The settings of the second call are ignored while an instance exists. The debug build
    // refused below shows that the first ones, 7 and false, still apply.
    EXPECT_EQ(VizuInDesignExecutables::GetNewInstance(-1, true), first);
    first->AddInDesignExecutableAsPath(
        Install(QStringLiteral("Debug"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4")),
        false);
    EXPECT_FALSE(first->HasInDesignExecutables());

    VizuInDesignExecutables::ClearInstance();
    // Clearing when there is no instance must do no harm.
    VizuInDesignExecutables::ClearInstance();
    const auto open = VizuInDesignExecutables::GetNewInstance(-1, false);
    // The old list is still held by first, so its address can't be given to the new one and the
    // comparison is reliable.
    EXPECT_NE(open, first);
    // Version 6.0.5 would fail the first list's minimum of 7, so getting in proves that the new
    // settings took effect.
    EXPECT_TRUE(open->AddInDesignExecutableAsPath(
        Install(QStringLiteral("Old"), QStringLiteral("Adobe InDesign CS4"), QStringLiteral("6.0.5")),
        false));
}

// Differs from the other fixture in the value handed to LibraryFolders, which is the only thing
// that makes a well-formed stored file go unread.
class OldPreferencesTest : public ::testing::Test
{
protected:
    ~OldPreferencesTest() override { VizuInDesignExecutables::ClearInstance(); }
    insttest::LibraryFolders folders{QStringLiteral("190")};
    VizuModule_Log::TestCapture log;
};

TEST_F(OldPreferencesTest, FileOfOlderPreferencesIsNotRead)
{
    // The file is well-formed with the right root element, so a rescan can't be put down to
    // damage. Had it been read, the list would have stayed empty.
    insttest::WriteBytes(folders.UserFile(), "<InDesignExecutables PreferredInDesignExecutable=\"3\"/>");
    insttest::MakeInstallation(folders.apps, QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"),
                               QStringLiteral("7.0.4"));
    const auto list = VizuInDesignExecutables::GetNewInstance(7, false);
    list->Load();
    EXPECT_TRUE(log.Contains(Level::Warning, kRescan));
    ASSERT_TRUE(list->HasInDesignExecutables());
    // The entry has identifier 0 and comes from the installation on the disk, since the stored
    // file lists none.
    EXPECT_EQ(list->GetInDesignExecutableByID(0)->ToString(), QStringLiteral("InDesign CS5 7.0.4"));
}

} // namespace
