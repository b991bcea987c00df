// The assignment's preferences file, its folder in the three roles, opening,
// version, attributes and equality.
#include "model/AssignmentTestSupport.h"
#include "tests/common/FileSizeLimit.h"

#include <functional>
#include <sys/stat.h>

using namespace assignmenttest;
using e_Level = VizuModule_Log::e_Level;

namespace {

// Tests follow one round: WritePrefs plants raw bytes as the preferences file, Open reads them,
// and Pref, GetName or GetFolderItem shows what the assignment now holds. Close(true) comes before
// the next planted file where a test loops, so one case does not carry over into the next. Log
// output is checked through a TestCapture made just before the calls in question. The busy key
// "AssignmentPreferences" is shared beyond a single assignment, so a test that takes it has to
// free it again.
class AssignmentPrefs : public LoneAssignment
{
protected:
    // A fatal assertion in a helper leaves just the helper: after a failed write the calling test
    // is marked as failed but still runs on.
    void WritePrefs(const QByteArray& text) { ASSERT_TRUE(WriteFile(Path("Preferences.qmp"), text)); }
    QString Pref(const char* key) { return assignment->GetPref(QString::fromLatin1(key)).ToText(); }
};

} // namespace

TEST_F(AssignmentPrefs, ANewAssignmentIsClosedWithTheDefaults)
{
    EXPECT_FALSE(assignment->IsOpen());
    EXPECT_FALSE(assignment->IsLoaded());
    EXPECT_FALSE(assignment->IsFrettlable());
    EXPECT_FALSE(assignment->IsExported());
    EXPECT_TRUE(assignment->IsFrettleSetAssignment());
    // GetName does not simply look up the preference "Name". Before an open it is empty although
    // the default "Assignment" is already held; after an open without a file it returns that
    // default.
    EXPECT_TRUE(assignment->GetName().isEmpty());
    EXPECT_EQ(Pref("Name"), "Assignment");
    EXPECT_EQ(Pref("DocumentFile"), "Assignment.indd");
    EXPECT_EQ(Pref("PDFFile"), "Assignment.pdf");
    EXPECT_EQ(Pref("FrettledFile"), "Frettled.idml");
    EXPECT_TRUE(assignment->IsValid());
    VizuModule_Log::TestCapture log;
    // With no folder opened a save has to return false and log the error, even though the defaults
    // are there to be written.
    EXPECT_FALSE(assignment->SavePrefs());
    EXPECT_TRUE(
        log.Contains(e_Level::Error, "QMAssignment.SavePrefs : Failed to save Assignment preferences."));
}

// Covers the round trip of load, save and close. Values from the file replace defaults key by key,
// so a file that names one key leaves the others at their defaults.
TEST_F(AssignmentPrefs, TheFileIsReadOverTheDefaultsAndWrittenBack)
{
    struct Case
    {
        const char* what;
        // The marker is needed because an empty array is a case of its own: it writes a file of
        // zero bytes.
        QByteArray file; // "-" for no file
        QString name;
        bool exported;
    };
    // "Exported=True\nName=A" has no line end after its last line, and "A" must still be read.
    // "Colour=Blue" has no default, yet it must be kept through the load and written back by the
    // save.
    const std::vector<Case> cases{
        {"no file", "-", "Assignment", false},
        {"an empty file", "", "Assignment", false},
        {"only a name", "Name=Chapter 1\n", "Chapter 1", false},
        {"exported True", "Exported=True\nName=A", "A", true},
        {"exported False", "Exported=False\n", "Assignment", false},
        {"an unknown key", "Colour=Blue\nName=B\n", "B", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round's SavePrefs left a file here. Removing it keeps the "no file" case
        // true wherever it stands in the table.
        QFile::remove(Path("Preferences.qmp"));
        if (c.file != "-") WritePrefs(c.file);
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(Open());
        EXPECT_EQ(assignment->GetName(), c.name);
        EXPECT_EQ(assignment->IsExported(), c.exported);
        // No row sets this key, so it shows that the defaults survive a file that sets other keys.
        EXPECT_EQ(Pref("OriginalFile"), "Original.idml");
        ASSERT_TRUE(assignment->SavePrefs());
        const QByteArray written = Bytes("Preferences.qmp");
        // Compares two booleans: the unknown key must be in the saved file exactly when the row
        // had it, so it is neither lost nor carried over from another row.
        EXPECT_EQ(written.contains("Colour=Blue\n"), c.file.contains("Colour"));
        EXPECT_TRUE(written.contains("Exported=" + QByteArray(c.exported ? "True" : "False")));
        EXPECT_FALSE(written.contains("Comments=")) << "empty values are left out";
        ASSERT_TRUE(assignment->Close(true));
        // Closing resets the preferences in memory. The "exported True" row proves it, as it was
        // true a few lines earlier.
        EXPECT_FALSE(assignment->IsExported());
    }
}

// The load's save leaves a file that holds what it would write in place;
// changed preferences are written, and a refused save is reported as ever.
TEST_F(AssignmentPrefs, TheLoadsSaveWritesOnlyWhatChanged)
{
    // The inode number tells whether the file was replaced: a save that puts a new file in place
    // changes it, a skipped save does not. A failed lstat gives 0, so a vanished file does not
    // pass for the unchanged one.
    const auto inode = [this] {
        struct stat st = {};
        return ::lstat(QFile::encodeName(Path("Preferences.qmp")).constData(), &st) == 0 ? st.st_ino
                                                                                         : ino_t{0};
    };
    WritePrefs("Name=Kept\n");
    VizuModule_Log::TestCapture quiet;
    ASSERT_TRUE(Open());
    // The planted file holds just a name. This full save brings it to the form a save would write,
    // which the next call needs in order to find nothing to change.
    ASSERT_TRUE(assignment->SavePrefs());
    const QByteArray saved = Bytes("Preferences.qmp");
    const ino_t first = inode();
    // True means that nothing failed, not that something was written.
    EXPECT_TRUE(assignment->SavePrefsIfChanged());
    EXPECT_EQ(inode(), first);

    assignment->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("Changed")));
    EXPECT_TRUE(assignment->SavePrefsIfChanged());
    EXPECT_NE(inode(), first);
    EXPECT_TRUE(Bytes("Preferences.qmp").contains("Name=Changed\n"));
    EXPECT_NE(Bytes("Preferences.qmp"), saved);

    // The preferences were saved just above and have not changed since. The refusal is thus
    // expected even when there would be nothing to write.
    ASSERT_TRUE(VizuConstUtil_Busy::SetBusy(QStringLiteral("AssignmentPreferences")));
    VizuModule_Log::TestCapture log;
    EXPECT_FALSE(assignment->SavePrefsIfChanged());
    EXPECT_TRUE(
        log.Contains(e_Level::Error, "QMAssignment.SavePrefs : Failed to save Assignment preferences."));
    // A key left busy would make later loads and saves in this process fail too.
    VizuConstUtil_Busy::SetFree(QStringLiteral("AssignmentPreferences"));
}

// A bad file name does not fail the open. The key goes back to its default and one warning is
// logged, so a damaged or foreign file can't point outside the folder or at another of the
// assignment's files.
TEST_F(AssignmentPrefs, FileNamesThatLeaveTheFolderOrCollideFallBackToTheirDefaults)
{
    struct Case
    {
        QByteArray line;
        const char* key;
        const char* kept;
        bool refused;
    };
    const std::vector<Case> cases{
        {"FrettledFile=../../x", "FrettledFile", "Frettled.idml", true},
        {"FrettledFile=/abs/x", "FrettledFile", "Frettled.idml", true},
        {"NotesFile=a/b", "NotesFile", "Notes.xml", true},
        {"NotesFile=..", "NotesFile", "Notes.xml", true},
        {"PDFFile=Preferences.qmp", "PDFFile", "Assignment.pdf", true},
        {"NotesFile=Frettled.idml", "NotesFile", "Notes.xml", true},
        {"NotesFile=My Notes.xml", "NotesFile", "My Notes.xml", false},
        // A name with blanks at its ends, as a save writes it.
        {"\\escaped\nNotesFile=\\u0020Notes.xml\\u0020", "NotesFile", " Notes.xml ", false},
        {"FrettledFile= ", "FrettledFile", "Frettled.idml", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        WritePrefs(c.line + "\n");
        VizuModule_Log::TestCapture log;
        ASSERT_TRUE(Open());
        EXPECT_EQ(Pref(c.key), c.kept);
        // The filter picks out the warnings about refused names, so other warnings of the open
        // don't disturb the count.
        EXPECT_EQ(log.Messages(e_Level::Warning).filter("QMAssignment.LoadPrefs : The preference").size(),
                  c.refused ? 1 : 0);
        EXPECT_EQ(assignment->GetFolderItem(QString::fromLatin1(c.key))->Parent()->NativePath(), folder);
        ASSERT_TRUE(assignment->Close(true));
    }
    // A link in the folder is not followed out of it.
    ASSERT_TRUE(QFile::link(QStringLiteral("/tmp"), Path("Linked")));
    WritePrefs("NotesFile=Linked\n");
    VizuModule_Log::TestCapture log;
    ASSERT_TRUE(Open());
    // "Linked" is a plain name and passes the check at load, so the open succeeds. The link is
    // refused when the item is asked for: the result is null, and open and lookup together log one
    // error about it.
    EXPECT_FALSE(assignment->GetFolderItem(QStringLiteral("NotesFile")));
    EXPECT_EQ(log.Messages(e_Level::Error).filter("is a symbolic link").size(), 1);
}

TEST_F(AssignmentPrefs, TheBusyKeyHeldElsewhereRefusesReadingWritingAndTheOpen)
{
    WritePrefs("Name=Real\n");
    // The test plays the other holder of the key. Reading and writing both need it, so the open
    // fails at its load.
    ASSERT_TRUE(VizuConstUtil_Busy::SetBusy(QStringLiteral("AssignmentPreferences")));
    {
        VizuModule_Log::TestCapture log;
        EXPECT_FALSE(Open());
        EXPECT_FALSE(assignment->IsOpen());
        EXPECT_TRUE(log.Contains(e_Level::Error,
                                 "QMAssignment.OpenAssignmentFolder : Failed to open Assignment folder."));
        EXPECT_FALSE(assignment->SavePrefs());
    }
    VizuConstUtil_Busy::SetFree(QStringLiteral("AssignmentPreferences"));
    // Neither the refused open nor the refused save may have touched the file.
    EXPECT_EQ(Bytes("Preferences.qmp"), "Name=Real\n");
    VizuModule_Log::TestCapture quiet;
    ASSERT_TRUE(Open());
    // Taken after the open, which needs the key itself.
    ASSERT_TRUE(VizuConstUtil_Busy::SetBusy(QStringLiteral("AssignmentPreferences")));
    assignment->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("Changed")));
    EXPECT_FALSE(assignment->LoadPrefs());
    // A refused load must not fall back to the file's "Real" or to the default "Assignment"; the
    // value set in memory stays.
    EXPECT_EQ(assignment->GetName(), "Changed") << "the preferences stay as they were";
    VizuConstUtil_Busy::SetFree(QStringLiteral("AssignmentPreferences"));
}

// Preferences the open cannot read never give way to the defaults, which a
// later save would write over them: the open is refused, the user is told a
// file that is none, and nothing of the folder is written. A file that holds
// nothing (or nothing but blanks) has nothing to lose and opens with the defaults.
TEST_F(AssignmentPrefs, PreferencesThatCannotBeReadRefuseTheOpenAndNothingIsWritten)
{
    const QString prefs = Path("Preferences.qmp");
    struct Case
    {
        const char* what;
        // Builds the thing to be found at the preferences path and returns whether that worked.
        std::function<bool()> make;
        bool opens;
        bool toldAsNoFile;
    };
    // A plain blocking open of a pipe would wait for a writer, so this case would hang if the kind
    // of file were not noticed first. The pipe is reported to the user as no file; the folder is
    // refused without that message.
    const Case cases[] = {
        {"a pipe", [prefs] { return ::mkfifo(QFile::encodeName(prefs).constData(), 0600) == 0; }, false,
         true},
        {"a folder", [prefs] { return QDir().mkpath(prefs); }, false, false},
        {"blanks", [prefs] { return WriteFile(prefs, " \n\t\n"); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first call removes a file or pipe, the second a folder, whichever the last round
        // left. The edited package goes as well, so that one made by a refused open would show up
        // in the listing below.
        QFile::remove(prefs);
        QDir(prefs).removeRecursively();
        QFile::remove(Path("Frettled.idml"));
        ASSERT_TRUE(c.make());
        // QDir::System is needed to list the pipe, and QDir::Hidden would show a leftover dot
        // file.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
        // Whatever earlier work left for the event loop goes first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        asked.clear();
        VizuModule_Log::TestCapture log;
        EXPECT_EQ(Open(), c.opens);
        // Runs the calls the open queued, so that a dialog request made through them is in asked
        // before the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (c.opens) {
            EXPECT_EQ(assignment->GetName(), "Assignment");
            ASSERT_TRUE(assignment->Close(true));
            continue;
        }
        EXPECT_FALSE(assignment->IsOpen());
        // Compares names, so it catches files added or removed, not changed contents.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), before);
        EXPECT_EQ(log.Messages(e_Level::Error).filter("QMAssignment.LoadPrefs").size(), 1)
            << log.Messages().join(QLatin1Char('\n')).toStdString();
        const QString told = QStringLiteral("cannot read the file \"") + prefs + QLatin1Char('"');
        EXPECT_EQ(
            std::count_if(asked.begin(), asked.end(),
                          [&told](const DialogRequest& request) { return request.message.contains(told); }),
            c.toldAsNoFile ? 1 : 0);
    }
}

TEST_F(AssignmentPrefs, IsCompatibleWithVersionsWhoseLeadingNumberIs19)
{
    // The rows fit a version read as a decimal number and compared with 1.9. "1.9.7b" reads as 1.9
    // and passes; "1.10" reads as 1.1 and is too old, although as a release number it would come
    // after 1.9; "1.95" is above 1.9 and too new. An empty version counts as too old.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"1.9.7b", ""},      {"1.9.0", ""},   {"1.9", ""},         {"1.9.5", ""},     {"1.8.9", "too old"},
        {"1.10", "too old"}, {"", "too old"}, {"1.95", "too new"}, {"2.0", "too new"}};
    VizuModule_Log::TestCapture quiet;
    ASSERT_TRUE(Open());
    for (const auto& [version, problem] : cases) {
        SCOPED_TRACE(version);
        assignment->SetPref(QStringLiteral("QuillmateVersion"), Variant(QString::fromLatin1(version)));
        VizuModule_Log::TestCapture log;
        EXPECT_EQ(assignment->IsCompatible(), *problem == '\0');
        if (*problem) {
            // Compares the whole list, so one error and no second is allowed. For "1.8.9" it ends
            // in "version is too old: 1.8.9".
            EXPECT_EQ(log.Messages(e_Level::Error),
                      QStringList{QStringLiteral("QMAssignment.IsCompatible : Assignment version is ") +
                                  problem + QStringLiteral(": ") + version});
        }
    }
}

TEST_F(AssignmentPrefs, OpeningMakesTheEditedPackageOnlyForAFrettlableAssignment)
{
    VizuModule_Log::TestCapture log;
    ASSERT_TRUE(Open(false));
    EXPECT_FALSE(QFileInfo::exists(Path("Frettled.idml")));
    EXPECT_FALSE(assignment->IsFrettlable());
    // Opens again without a close in between; the second open adds the edited package as a byte
    // copy of the original.
    ASSERT_TRUE(Open(true));
    EXPECT_EQ(Bytes("Frettled.idml"), Bytes("Original.idml"));

    // A copy that fails (a full disk) fails the open instead of leaving no edited package.
    ASSERT_TRUE(assignment->Close(true));
    // Without the file gone, the next open would have no copy to make and the limit would not be
    // tested.
    QFile::remove(Path("Frettled.idml"));
    {
        // Lives in this block alone, so the package written further down is not cut off by it.
        const qmtest::FileSizeLimit limit(64);
        EXPECT_FALSE(Open(true));
    }
    EXPECT_FALSE(assignment->IsOpen());
    // The part already copied must be gone too, or a later open could take it for a finished
    // package.
    EXPECT_FALSE(QFileInfo::exists(Path("Frettled.idml")));

    // Without the original the open fails; without previews it goes on without them.
    QFile::remove(Path("Original.idml"));
    QDir(Path("Previews")).removeRecursively();
    // Drops the messages of the failed copy, which hold the same "Failed to open" line and would
    // satisfy the check below.
    log.Clear();
    EXPECT_FALSE(Open(true));
    EXPECT_TRUE(log.Contains(e_Level::Error,
                             "QMAssignment.OpenAssignmentFolder : Failed to open Assignment folder."));
    EXPECT_EQ(log.Messages().filter("Assignment Original File").size(), 1);
    // Just the original comes back. The previews are still missing, and the open then blanks their
    // preference, so looking up the folder gives null.
    ASSERT_TRUE(qmtest::WritePackage(Path("Original.idml"), PackageEntries()));
    ASSERT_TRUE(Open(true));
    EXPECT_TRUE(Pref("PreviewsFolder").isEmpty());
    EXPECT_FALSE(assignment->GetFolderItem(QStringLiteral("PreviewsFolder")));

    // An unpacked package opens through its folder "Assignment".
    EXPECT_FALSE(assignment->OpenAssignmentPackageFolder(FolderItem::FromPath(folder)));
    EXPECT_TRUE(
        log.Contains(e_Level::Error,
                     "QMAssignment.OpenAssignmentPackageFolder : Failed to open Assignment package folder."));
}

TEST_F(AssignmentPrefs, EachRoleFindsItsFilesWhereItsFolderHoldsThem)
{
    const QString memberFolder = qmtest::MakeTempFolder(QStringLiteral("member"));
    VizuModule_Log::TestCapture quiet;
    // The Base has to be open before a member is opened against it. It is opened as not
    // frettlable, so it gets no edited package of its own.
    ASSERT_TRUE(Open(false)); // the Base
    AssignmentOfSession member;
    // The member's folder holds no original; the open succeeds because the member takes it from
    // the Base passed as the second argument.
    ASSERT_TRUE(
        member.assignment->OpenAssignmentFolder(FolderItem::FromPath(memberFolder), assignment, true));
    AssignmentOfSession lone;
    const QString loneFolder = qmtest::MakeTempFolder(QStringLiteral("alone"));
    ASSERT_TRUE(qmtest::WritePackage(loneFolder + QStringLiteral("/Original.idml"), PackageEntries()));
    ASSERT_TRUE(lone.assignment->OpenAssignmentFolder(FolderItem::FromPath(loneFolder), nullptr, true));

    struct Case
    {
        const char* key;
        QString base;
        QString member;
        QString lone;
    };
    // A member shares the Base's original, previews and document but keeps its edited package and
    // notes in its own folder, so members don't overwrite each other's work. The lone assignment
    // was given no previews, hence the empty path.
    const std::vector<Case> cases{
        {"OriginalFile", folder + "/Original.idml", folder + "/Original.idml", loneFolder + "/Original.idml"},
        {"FrettledFile", folder + "/Frettled.idml", memberFolder + "/Frettled.idml",
         loneFolder + "/Frettled.idml"},
        {"NotesFile", folder + "/Notes.xml", memberFolder + "/Notes.xml", loneFolder + "/Notes.xml"},
        {"PreviewsFolder", folder + "/Previews", folder + "/Previews", QString()},
        {"DocumentFile", folder + "/Assignment.indd", folder + "/Assignment.indd",
         loneFolder + "/Assignment.indd"},
    };
    // Turns a null item into an empty string, so a missing folder can be compared like a path.
    const auto path = [](const FolderItemPtr& item) { return item ? item->NativePath() : QString(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(path(assignment->GetFolderItem(QString::fromLatin1(c.key))), c.base);
        EXPECT_EQ(path(member.assignment->GetFolderItem(QString::fromLatin1(c.key))), c.member);
        EXPECT_EQ(path(lone.assignment->GetFolderItem(QString::fromLatin1(c.key))), c.lone);
    }
    // The member made its own edited package from the Base's original.
    EXPECT_EQ(qmtest::ReadBytes(memberFolder + "/Frettled.idml"), Bytes("Original.idml"));
    // The table still got a path for this file from the Base: GetFolderItem can return an item for
    // a file that does not exist.
    EXPECT_FALSE(QFileInfo::exists(Path("Frettled.idml")));
}

// Attributes are a store of their own: setting "Name" there leaves the preference of that name
// alone, while Equals looks at the preferences.
TEST_F(AssignmentPrefs, AttributesAndEqualityStandApartFromThePreferences)
{
    VizuModule_Log::TestCapture log;
    // Reading an attribute that was not set yet gives an empty value and logs an error.
    EXPECT_TRUE(assignment->Attrib(QStringLiteral("Name")).ToText().isEmpty());
    EXPECT_TRUE(log.Contains(e_Level::Error, "QMAssignment.Attrib : Invalid QMAssignment attribute: Name"));
    assignment->Attrib(QStringLiteral("Name"), Variant(QStringLiteral("Shown")));
    assignment->Attrib(QStringLiteral("Other"), Variant(QStringLiteral("x")));
    EXPECT_EQ(assignment->Attrib(QStringLiteral("Name")).ToText(), "Shown");
    EXPECT_EQ(Pref("Name"), "Assignment");
    // The key list does not follow what was set: "Other" is absent although it was given a value,
    // while Language and Comments are listed without one.
    EXPECT_EQ(assignment->AttribKeys(), QStringList({"Name", "Language", "Comments"}));

    AssignmentOfSession other;
    const auto set = [](const std::shared_ptr<QMAssignment>& a, const char* name, const char* language) {
        a->SetPref(QStringLiteral("Name"), Variant(QString::fromLatin1(name)));
        a->SetPref(QStringLiteral("Language"), Variant(QString::fromLatin1(language)));
    };
    set(assignment, "Chapter", "de");
    set(other.assignment, "CHAPTER", "DE");
    // Name and language are compared without regard to case, and two separate objects can be
    // equal.
    EXPECT_TRUE(assignment->Equals(other.assignment));
    set(other.assignment, "Chapter", "en");
    // The names match here, so the language alone makes the difference.
    EXPECT_FALSE(assignment->Equals(other.assignment));
    EXPECT_FALSE(assignment->Equals(nullptr));
}
