/*
 * Checks the folder item functions against real files: state and type checks with their exact log
 * lines, path walking, permission changes, hiding by a leading dot, and path texts. Each test
 * starts from a small temporary tree and a log capture, calls a function, then compares its
 * result, the log and often the disk. The log adds up over a test, so it is cleared wherever a
 * second call is to be judged alone. Tests that rely on denied access are skipped where access
 * rights are not enforced, as for root, whom mode bits do not stop.
 */
#include "FolderItemTestSupport.h"
#include "framework/Exceptions.h"
#include "framework/VirtualVolume.h"
#include "library/files/VizuModule_FolderItem.h"

#include <QProcess>
#include <sys/file.h>
#include <sys/wait.h>

using namespace VizuModule_FolderItem;
using fitest::Item;
using State = e_FolderItem_State;
using Type = e_FolderItem_Type;

namespace {

// Passed as the calling method's name; the checks put it before " : " in their log lines.
const QString M = QStringLiteral("Test.Method");

class FolderItemChecks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tree is Notes.xml with the text "abc" and the nested folders Sub/Deeper; the listing
        // in FlagFormLeavesTheName depends on exactly this content.
        root = qmtest::MakeTempFolder(QStringLiteral("checks"));
        fitest::WriteFile(root + QStringLiteral("/Notes.xml"), "abc");
        QDir().mkpath(root + QStringLiteral("/Sub/Deeper"));
    }
    QString root;
    fitest::LogCapture log;
};

// Selects the log list that must hold the expected line; it has no effect in rows that expect no
// line.
enum class Lv { Error, Warning };

struct CheckCase
{
    const char* name;
    const char* relPath; // nullptr: nil item
    const char* label;
    // State and type are plain numbers so that rows can also pass values outside the enums, such
    // as state 9 or type 7.
    int state;
    int type;
    bool result;
    Lv level;
    const char* line; // expected line after the method name and " : "; "" means no line at all
};

class CheckTable : public FolderItemChecks, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(CheckTable, ResultAndLogLine)
{
    const CheckCase& c = GetParam();
    // A null path stands for a nil item, which is not the same as an item that is missing on disk.
    const FolderItemPtr item = c.relPath ? Item(root + QLatin1Char('/') + QLatin1String(c.relPath)) : nullptr;
    const bool ok = CheckFolderItem(M, item, QString::fromUtf8(c.label), static_cast<State>(c.state),
                                    static_cast<Type>(c.type));
    EXPECT_EQ(ok, c.result);
    const QString expected = QString::fromUtf8(c.line);
    if (expected.isEmpty()) {
        EXPECT_TRUE(log.Empty()) << log.Dump();
        return;
    }
    const QStringList lines = c.level == Lv::Error ? log.Errors() : log.Warnings();
    ASSERT_EQ(lines.size(), 1) << log.Dump();
    // A complaint about the arguments themselves is logged under the module's own method name, so
    // such a line is compared as it stands. The others get the caller's name in front: "folder is
    // nil." becomes "Test.Method : folder is nil."
    const QString full =
        expected.startsWith(QLatin1String("VizuModule_")) ? expected : M + QStringLiteral(" : ") + expected;
    EXPECT_EQ(lines.first(), full);
}

using L = Lv;
// The rows also fix the order of the checks. A nil item with type 7 reports the type, so the type
// is tested first; a nil item with state 9 reports nil, so the state comes after that. A
// file/folder mix-up is an error, a missing item only a warning. A missing item passes for state 2
// if its parent can be written, which is why "Missing" passes and "NoParent/Missing" does not. An
// empty label is replaced by the item's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckTable,
    ::testing::Values(
        CheckCase{"NilShort", nullptr, "", 0, 1, false, L::Error, "folder is nil."},
        CheckCase{"NilLabelled", nullptr, "Log Folder", 0, 1, false, L::Error,
                  "\"Log Folder\" folder is nil."},
        CheckCase{"UnknownTypeBeforeNil", nullptr, "", 0, 7, false, L::Error,
                  "VizuModule_FolderItem.CheckFolderItem : Unknown FolderItem type: 7"},
        CheckCase{"NilBeforeUnknownState", nullptr, "X", 9, 1, false, L::Error, "\"X\" folder is nil."},
        CheckCase{"UnknownState", "Sub", "X", 9, 1, false, L::Error,
                  "VizuModule_FolderItem.CheckFolderItem : Unknown FolderItem state: 9"},
        CheckCase{"FileIsFolder", "Sub", "Temp", 1, 0, false, L::Error, "\"Temp\" file is a folder."},
        CheckCase{"FileIsFolderWhateverState", "Sub", "Temp", 2, 0, false, L::Error,
                  "\"Temp\" file is a folder."},
        CheckCase{"FolderIsFile", "Notes.xml", "Log", 0, 1, false, L::Error,
                  "\"Log\" folder is not a folder."},
        CheckCase{"MissingExists", "Missing", "Gone", 0, 2, false, L::Warning,
                  "\"Gone\" folderitem does not exist."},
        CheckCase{"MissingReadable", "Missing", "Gone", 1, 0, false, L::Warning,
                  "\"Gone\" file does not exist."},
        CheckCase{"MissingReadWrite", "Missing", "Gone", 3, 1, false, L::Warning,
                  "\"Gone\" folder does not exist."},
        CheckCase{"MissingWritableCreatable", "Missing", "New", 2, 1, true, L::Warning, ""},
        CheckCase{"MissingWritableDeepParentMissing", "NoParent/Missing", "New", 2, 1, false, L::Warning,
                  "\"New\" folder is not creatable because the parent is not writable."},
        CheckCase{"EmptyLabelNamesItem", "Missing.txt", "", 0, 0, false, L::Warning,
                  "\"Missing.txt\" file does not exist."},
        CheckCase{"ExistingFileReadWrite", "Notes.xml", "", 3, 0, true, L::Warning, ""},
        CheckCase{"ExistingFolderAnyReadable", "Sub/Deeper", "", 1, 2, true, L::Warning, ""}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(FolderItemChecks, CheckFileAndFolderAreTheTypedForms)
{
    EXPECT_TRUE(CheckFile(M, Item(root + QStringLiteral("/Notes.xml")), QString(), State::Readable));
    EXPECT_FALSE(CheckFile(M, Item(root + QStringLiteral("/Sub")), QStringLiteral("S"), State::Exists));
    EXPECT_TRUE(CheckFolder(M, Item(root + QStringLiteral("/Sub")), QString(), State::ReadWrite));
    EXPECT_FALSE(CheckFolder(M, Item(root + QStringLiteral("/Notes.xml")), QString(), State::Exists));
    // The two failures come from a labelled and an unlabelled call, so one line shows the label
    // "S" and the other the file name.
    EXPECT_EQ(log.Errors(), QStringList({M + QStringLiteral(" : \"S\" file is a folder."),
                                         M + QStringLiteral(" : \"Notes.xml\" folder is not a folder.")}));
}

// The debug forms return true and log nothing even for a nil item, a file given as a folder and a
// missing item, so their result can't serve as a real check.
TEST_F(FolderItemChecks, DebugChecksPassSilently)
{
    EXPECT_TRUE(DebugCheckFile(M, nullptr, QString(), State::ReadWrite));
    EXPECT_TRUE(DebugCheckFolder(M, Item(root + QStringLiteral("/Notes.xml")), QString(), State::Exists));
    EXPECT_TRUE(DebugCheckFolderItem(M, Item(root + QStringLiteral("/none")), QString(), State::Readable));
    EXPECT_TRUE(log.Empty());
}

TEST_F(FolderItemChecks, UnreadableFileGivesParentPermissions)
{
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    const QString file = root + QStringLiteral("/Notes.xml");
    // Mode 0200 leaves the owner write access only, so the file exists but can't be read.
    fitest::ModeGuard guard(file, 0200);
    EXPECT_FALSE(CheckFile(M, Item(file), QStringLiteral("Notes"), State::Readable));
    ASSERT_EQ(log.Warnings().size(), 1);
    // No blank follows "permissions:" here because the permissions text brings its own leading
    // blank. It describes the parent folder, not the file.
    EXPECT_EQ(log.Warnings().first(), M + QStringLiteral(" : \"Notes\" file is not readable, permissions:") +
                                          GetPermissionsString(Item(file)));
}

TEST_F(FolderItemChecks, ReadOnlyFileIsNotWritable)
{
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    const QString file = root + QStringLiteral("/Notes.xml");
    // With 0444 the read half of ReadWrite passes, so the warning has to come from the write half.
    fitest::ModeGuard guard(file, 0444);
    EXPECT_FALSE(CheckFile(M, Item(file), QString(), State::ReadWrite));
    ASSERT_EQ(log.Warnings().size(), 1);
    EXPECT_TRUE(log.Warnings().first().startsWith(
        M + QStringLiteral(" : \"Notes.xml\" file is not writable, permissions: d")));
}

TEST_F(FolderItemChecks, MissingItemInReadOnlyFolderIsNotCreatable)
{
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    // Without its write bit the folder accepts no new entries, so asking whether the missing "New"
    // is writable has to fail on the parent.
    fitest::ModeGuard guard(root + QStringLiteral("/Sub"), 0555);
    EXPECT_FALSE(CheckFolder(M, Item(root + QStringLiteral("/Sub/New")), QString(), State::Writable));
    EXPECT_EQ(log.Warnings(),
              QStringList(M + QStringLiteral(
                                  " : \"New\" folder is not creatable because the parent is not writable.")));
}

TEST_F(FolderItemChecks, FileLockedByAnotherProcessWarnsButPasses)
{
    const QString file = root + QStringLiteral("/Notes.xml");
    // Two pipes keep the processes in step: the child reports through ready that it holds the
    // lock, then keeps it until a byte arrives through release. Without the first the check could
    // run before the lock exists, without the second after it is gone.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child opens the file itself, as the lock belongs to that open file. It leaves through
    // _exit so that the forked copy of the test program runs no exit handlers and flushes no
    // inherited output.
    if (child == 0) {
        const int fd = ::open(file.toLocal8Bit().constData(), O_RDONLY);
        ::flock(fd, LOCK_SH);
        char c = 1;
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has passed its flock call.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    // The result is only stored here and judged after the child has been released and collected.
    const bool ok = CheckFile(M, Item(file), QString(), State::Readable);
    (void)!::write(release[1], &c, 1);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(log.Warnings(),
              QStringList(M + QStringLiteral(" : \"Notes.xml\" file is open in another application.")));

    // The child's end dropped the lock, so the same check now passes without a warning.
    log.Clear();
    EXPECT_TRUE(CheckFile(M, Item(file), QString(), State::Readable));
    EXPECT_TRUE(log.Empty());
}

// ---- CheckPath ------------------------------------------------------------------

TEST_F(FolderItemChecks, CheckPathWalksFromTheRoot)
{
    // The last part may be a folder or, as in the next call, a file.
    EXPECT_TRUE(CheckPath(M, root + QStringLiteral("/Sub/Deeper")));
    EXPECT_TRUE(CheckPath(M, root + QStringLiteral("/Notes.xml")));
    // A doubled separator in the middle changes nothing.
    EXPECT_TRUE(CheckPath(M, root + QStringLiteral("//Sub//Deeper")));
    // One part without a leading separator is a folder directly below the root.
    const QString first = root.section(QLatin1Char('/'), 1, 1);
    EXPECT_TRUE(CheckPath(M, first));
    EXPECT_TRUE(log.Empty()) << log.Dump();
}

// The walk stops at the first part that fails and logs one line for it. A last part is called a
// "folderitem", while a part with more behind it must be a folder: "/Gone/Deeper/x" names only
// "Gone", and "/Notes.xml/x" is an error because a file stands where a folder is needed.
TEST_F(FolderItemChecks, CheckPathReportsTheFirstMissingPart)
{
    EXPECT_FALSE(CheckPath(M, root + QStringLiteral("/Sub/Missing.txt")));
    EXPECT_EQ(log.Warnings(),
              QStringList(M + QStringLiteral(" : \"Missing.txt\" folderitem does not exist.")));
    log.Clear();
    EXPECT_FALSE(CheckPath(M, root + QStringLiteral("/Gone/Deeper/x")));
    EXPECT_EQ(log.Warnings(), QStringList(M + QStringLiteral(" : \"Gone\" folder does not exist.")));
    log.Clear();
    EXPECT_FALSE(CheckPath(M, root + QStringLiteral("/Notes.xml/x")));
    EXPECT_EQ(log.Errors(), QStringList(M + QStringLiteral(" : \"Notes.xml\" folder is not a folder.")));
    log.Clear();
    // A single part that can't be found is reported under the label "Root", not under its own
    // name.
    EXPECT_FALSE(CheckPath(M, QStringLiteral("no-such-top-folder-here")));
    EXPECT_EQ(log.Warnings(), QStringList(M + QStringLiteral(" : \"Root\" folder does not exist.")));
    log.Clear();
    // An empty path is refused as an argument error, before any part is looked up.
    EXPECT_FALSE(CheckPath(M, QString()));
    EXPECT_EQ(log.Errors(), QStringList(M + QStringLiteral(" : Invalid path.")));
}

// ---- Permissions -------------------------------------------------------------------

TEST_F(FolderItemChecks, PermissionsStringDescribesTheParentLikeLs)
{
    const FolderItemPtr file = Item(root + QStringLiteral("/Sub/Deeper"));
    QProcess ls;
    // Asks ls for the mode, owner and group of Sub, the parent of the item under test. The path is
    // handed over as $0 instead of being pasted into the script, so the shell does not split or
    // interpret it.
    ls.start(QStringLiteral("sh"),
             {QStringLiteral("-c"), QStringLiteral("ls -ld \"$0\" | awk '{print $1, $3, $4}'"),
              root + QStringLiteral("/Sub")});
    ASSERT_TRUE(ls.waitForFinished(10000));
    const QString expected = QString::fromLocal8Bit(ls.readAllStandardOutput()).remove(QLatin1Char('\n'));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(GetPermissionsString(file), QStringLiteral(" ") + expected);
}

TEST_F(FolderItemChecks, PermissionsStringOfTheRootIsEmpty)
{
    // The root has no parent to describe, so the text is empty and an error is logged.
    EXPECT_EQ(GetPermissionsString(Item(QStringLiteral("/"))), QString());
    EXPECT_EQ(log.Errors(), QStringList(QStringLiteral(
                                "VizuModule_FolderItem.GetPermissionsString : Parent Folder Is nil.")));
}

// New bits are joined to the old mode: 0644 with execute for everybody gives 0755, and 0600 with
// read for everybody gives 0644. The value 8 adds no bits, yet the call still counts as a success.
TEST_F(FolderItemChecks, AddPermissionsOnlyAddsBits)
{
    const QString file = root + QStringLiteral("/Notes.xml");
    ::chmod(file.toLocal8Bit().constData(), 0644);
    EXPECT_TRUE(MakeExecutable(Item(file)));
    EXPECT_EQ(fitest::ModeOf(file), 0755);
    ::chmod(file.toLocal8Bit().constData(), 0600);
    EXPECT_TRUE(AddPermissions(Item(file), e_FolderItem_Permissions::Read));
    EXPECT_EQ(fitest::ModeOf(file), 0644);
    EXPECT_TRUE(AddPermissions(Item(file), static_cast<e_FolderItem_Permissions>(8)));
    EXPECT_EQ(fitest::ModeOf(file), 0644);
    EXPECT_TRUE(log.Empty());
}

// A plain chmod would follow the link and open up the target. The call must fail instead, leave
// the target at 0600 and name the link in the error.
TEST_F(FolderItemChecks, AddPermissionsNeverGoesThroughALink)
{
    const QString file = root + QStringLiteral("/Notes.xml");
    const QString link = root + QStringLiteral("/link");
    ::chmod(file.toLocal8Bit().constData(), 0600);
    ASSERT_EQ(::symlink(file.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    EXPECT_FALSE(AddPermissions(Item(link), e_FolderItem_Permissions::All));
    EXPECT_EQ(fitest::ModeOf(file), 0600);
    EXPECT_EQ(
        log.Errors(),
        QStringList(QStringLiteral("VizuModule_FolderItem.AddPermissions : Could not set permissions for: ") +
                    link));
}

// This form checks the item first, so a missing one ends in a warning under this method's name and
// not in a failed permission change.
TEST_F(FolderItemChecks, AddFolderItemPermissionsChecksTheItemFirst)
{
    EXPECT_FALSE(
        AddFolderItemPermissions(Item(root + QStringLiteral("/none")), e_FolderItem_Permissions::Read));
    EXPECT_EQ(log.Warnings(),
              QStringList(QStringLiteral(
                  "VizuModule_FolderItem.AddFolderItemPermissions : \"none\" folderitem does not exist.")));
}

// The item has a real file behind it, yet the change is refused, and silently: callers learn of it
// only from the result. Its path is given relative to the volume, not to the disk.
TEST_F(FolderItemChecks, AddPermissionsRefusesItemsInsideAVirtualVolume)
{
    const VirtualVolumePtr volume = VirtualVolume::Create(Item(root + QStringLiteral("/vol.vv")));
    ASSERT_TRUE(volume);
    const FolderItemPtr inside = volume->Root()->Child(QStringLiteral("a.txt"));
    fitest::WriteFile(inside->NativePath(), "x");
    EXPECT_FALSE(AddPermissions(inside, e_FolderItem_Permissions::Execute));
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(GetPath(inside), QStringLiteral("/a.txt"));
}

// A file gains read and write bits only, 0200 to 0644. A folder also needs the execute bits to be
// entered, so 0500 becomes 0755.
TEST_F(FolderItemChecks, GiveUserReadWriteNeverMakesAFileExecutable)
{
    const QString file = root + QStringLiteral("/Notes.xml");
    ::chmod(file.toLocal8Bit().constData(), 0200);
    EXPECT_TRUE(GiveUserReadWrite(Item(file)));
    EXPECT_EQ(fitest::ModeOf(file), 0644);
    ::chmod((root + QStringLiteral("/Sub")).toLocal8Bit().constData(), 0500);
    EXPECT_TRUE(GiveUserReadWrite(Item(root + QStringLiteral("/Sub"))));
    EXPECT_EQ(fitest::ModeOf(root + QStringLiteral("/Sub")), 0755);
}

// ---- Visibility ----------------------------------------------------------------------

struct DotCase
{
    const char* before;
    // True asks for a hidden name, false for a visible one.
    bool invisible;
    const char* after;
};

class LeadingDot : public FolderItemChecks, public ::testing::WithParamInterface<DotCase>
{
};

TEST_P(LeadingDot, RenamesByTheName)
{
    const DotCase& c = GetParam();
    fitest::WriteFile(root + QStringLiteral("/") + QLatin1String(c.before), "x");
    const FolderItemPtr item = Item(root + QStringLiteral("/") + QLatin1String(c.before));
    SetInvisible(item, c.invisible, true);
    // The item object itself must follow the rename, so a caller can go on using it after the
    // call.
    EXPECT_EQ(item->Name(), QLatin1String(c.after));
    EXPECT_EQ(fitest::ReadBytes(root + QStringLiteral("/") + QLatin1String(c.after)), QByteArray("x"));
}

// Hiding adds a dot only where none is present, so ".Hidden.xml" stays as it is. Showing removes
// all leading dots, not just one: "..Twice.xml" becomes "Twice.xml".
INSTANTIATE_TEST_SUITE_P(Cases, LeadingDot,
                         ::testing::Values(DotCase{"Notes2.xml", true, ".Notes2.xml"},
                                           DotCase{".Hidden.xml", true, ".Hidden.xml"},
                                           DotCase{"..Twice.xml", false, "Twice.xml"},
                                           DotCase{"Plain.xml", false, "Plain.xml"}));

// With false as the last argument nothing is renamed, in either direction, and nothing is logged.
TEST_F(FolderItemChecks, FlagFormLeavesTheName)
{
    const FolderItemPtr item = Item(root + QStringLiteral("/Notes.xml"));
    SetInvisible(item, true, false);
    SetInvisible(item, false, false);
    EXPECT_EQ(fitest::Listing(root), QStringList({QStringLiteral("Notes.xml"), QStringLiteral("Sub/"),
                                                  QStringLiteral("Sub/Deeper/")}));
    EXPECT_TRUE(log.Empty());
}

// The dotted name is already taken. The call must throw rather than rename over it, and the other
// file keeps its content.
TEST_F(FolderItemChecks, HidingRefusesToReplaceAnExistingItem)
{
    fitest::WriteFile(root + QStringLiteral("/.Notes.xml"), "other");
    EXPECT_THROW(SetInvisible(Item(root + QStringLiteral("/Notes.xml")), true, true), IOException);
    EXPECT_EQ(fitest::ReadBytes(root + QStringLiteral("/.Notes.xml")), QByteArray("other"));
}

// Renaming needs write access to the folder only, so the system would allow it here. The function
// tests the file itself first and gives up with a warning instead of throwing.
TEST_F(FolderItemChecks, HidingAReadOnlyFileDoesNothing)
{
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    const QString file = root + QStringLiteral("/Notes.xml");
    fitest::ModeGuard guard(file, 0444);
    SetInvisible(Item(file), true, true);
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_EQ(log.Warnings().size(), 1);
    EXPECT_TRUE(log.Warnings().first().contains(
        QLatin1String("\"Notes.xml\" folderitem is not writable, permissions:")));
}

// ---- Path texts ------------------------------------------------------------------------

TEST_F(FolderItemChecks, PathTexts)
{
    // Blanks and quotes are the characters a path text might escape; all three functions must
    // return them unchanged.
    const QString path = root + QStringLiteral("/With Blank \"q\".txt");
    EXPECT_EQ(GetPath(Item(path)), path);
    EXPECT_EQ(GetScriptPath(Item(path)), path);
    EXPECT_EQ(GetFolderItemPath(Item(path)), path);
    // Blanks at the ends and the backslash are kept too, as both are legal in file names here.
    EXPECT_EQ(GetProperPath(QStringLiteral(" a\\ b ")), QStringLiteral(" a\\ b "));
    EXPECT_EQ(GetPathSeparator(), QStringLiteral("/"));
    EXPECT_EQ(GetPathType(), 1);
    EXPECT_TRUE(log.Empty());
    // Must come after the check for an empty log, since a nil item gives an empty text and logs an
    // error.
    EXPECT_EQ(GetFolderItemPath(nullptr), QString());
    EXPECT_EQ(log.Errors(),
              QStringList(QStringLiteral("VizuModule_FolderItem.GetFolderItemPath : in_FolderItem Is nil.")));
}

} // namespace
