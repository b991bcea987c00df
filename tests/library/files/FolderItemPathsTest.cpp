/*
 * Turns path texts into folder items and checks which folders get made on the way, then does the
 * same for folder set-up, the application's own location and temporary folders. FolderItemPaths
 * builds a small tree for each test and captures the log; the fixtures for the set-up table and
 * the temporary folders extend it. Results are checked together with the log, because a null item
 * may come silently or with a line, and that difference matters to callers. Virtual volumes go
 * through the same functions, but their paths are counted from the volume's own root.
 */
#include "FolderItemTestSupport.h"
#include "framework/VirtualVolume.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Support.h"

#include <QRegularExpression>

using namespace VizuModule_FolderItem;
using fitest::Item;

namespace {

// NewFolderItemVizu starts its log lines with this text, so the expected lines are built from it.
const QString kNew = QStringLiteral("VizuModule_FolderItem.NewFolderItemVizu");

// root carries no slash at its end, so paths are made by appending "/name". A fixture that
// overrides SetUp has to call this one first, since its own paths are built from root.
class FolderItemPaths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = qmtest::MakeTempFolder(QStringLiteral("paths"));
        // Notes.xml serves as a file standing where a folder is wanted, and Sub as a folder that
        // exists and can be used. The set-up table below relies on both.
        fitest::WriteFile(root + QStringLiteral("/Notes.xml"), "abc");
        QDir().mkpath(root + QStringLiteral("/Sub"));
    }
    QString root;
    fitest::LogCapture log;
};

TEST_F(FolderItemPaths, EmptyPathOrRootAloneIsInvalid)
{
    // Once the separators are dropped nothing is left of these texts: "//" has no part between its
    // slashes. The create flag makes no difference, as there is no name to create.
    for (const QString& path : {QString(), QStringLiteral("/"), QStringLiteral("//")}) {
        for (const bool create : {false, true}) {
            log.Clear();
            EXPECT_EQ(NewFolderItemVizu(path, create), nullptr);
            EXPECT_EQ(log.Errors(), QStringList(kNew + QStringLiteral(" : Invalid path")));
        }
    }
}

TEST_F(FolderItemPaths, TrailingAndDoubledSeparatorsChangeNothing)
{
    const QString clean = root + QStringLiteral("/Sub/Notes.xml");
    // The third form has extra separators on both sides of Sub: "/Sub/Notes.xml" becomes
    // "//Sub///Notes.xml". Sub exists but holds no Notes.xml, which also shows that the last part
    // of a path need not exist.
    for (const QString& path : {clean, clean + QStringLiteral("/"),
                                QString(clean).replace(QLatin1String("/Sub"), QLatin1String("//Sub//"))}) {
        const FolderItemPtr item = NewFolderItemVizu(path, false);
        ASSERT_NE(item, nullptr) << path.toStdString();
        EXPECT_EQ(GetPath(item), clean);
    }
    EXPECT_TRUE(log.Empty()) << log.Dump();
}

// A name is what the file system holds: blanks at its ends or doubled inside
// belong to it, and so does any other character a user puts in a name. Each
// is walked to as it stands, and a folder made on the way bears it exactly,
// with no trimmed twin beside it.
TEST_F(FolderItemPaths, NamesAreWalkedAndMadeAsTheFileSystemHoldsThem)
{
    // Besides blanks, the list has characters that mean something to a shell or a regular
    // expression, a quoted letter outside ASCII, and a name that is one single blank.
    const QString names[] = {
        QStringLiteral("Kunde "),     QStringLiteral(" a"),   QStringLiteral("a b "),
        QStringLiteral("a  b"),       QStringLiteral(" "),    QStringLiteral("  a  "),
        QStringLiteral("Down loads"), QStringLiteral("It's"), QStringLiteral("\"\u00C4\""),
        QStringLiteral("$(x)"),       QStringLiteral(";&"),   QStringLiteral("a(b")};
    const VirtualVolumePtr volume = VirtualVolume::Create(Item(root + QStringLiteral("/pack.vv")));
    ASSERT_TRUE(volume);
    for (const QString& name : names) {
        // Adds the quoted name to each failure in this round, as blanks at the ends would
        // otherwise not be seen.
        SCOPED_TRACE("\"" + name.toStdString() + "\"");
        const QString folder = root + QLatin1Char('/') + name;
        // One name serves for both the folder and the file in it, so each round tests it as a
        // middle part and as the last part.
        const QString file = folder + QLatin1Char('/') + name;
        fitest::WriteFile(file, "held");
        const FolderItemPtr walked = NewFolderItemVizu(file, false);
        ASSERT_NE(walked, nullptr);
        EXPECT_EQ(GetPath(walked), file);
        EXPECT_TRUE(walked->Exists());
        EXPECT_EQ(GetPath(NewFolderItemChildVizu(name + QLatin1Char('/') + name, Item(root), false)), file);

        const QString fresh = root + QStringLiteral("/made");
        // The folder is emptied for each name, so that the listing below can demand exactly one
        // entry.
        QDir(fresh).removeRecursively();
        QDir().mkpath(fresh);
        // With x as the last part, both parts before it are middle folders and get made. For the
        // name "a b " this gives "made/a b /a b /x".
        const FolderItemPtr made = NewFolderItemVizu(
            fresh + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral("/x"), true);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(GetPath(made->Parent()), fresh + QLatin1Char('/') + name + QLatin1Char('/') + name);
        EXPECT_TRUE(made->Parent()->IsFolder());
        // A trimmed twin would show up here as a second entry. Hidden items are listed too, so one
        // starting with a dot would not be missed.
        EXPECT_EQ(QDir(fresh).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{name});

        // Inside a volume the resulting path starts at the volume's root, so the expected text is
        // a slash, the name and "/x.xml" without any folder of the disk.
        const FolderItemPtr inside =
            NewFolderItemChildVizu(name + QStringLiteral("/x.xml"), volume->Root(), true);
        ASSERT_NE(inside, nullptr);
        EXPECT_EQ(GetPath(inside), QLatin1Char('/') + name + QStringLiteral("/x.xml"));
    }
    EXPECT_TRUE(log.Empty()) << log.Dump();
}

TEST_F(FolderItemPaths, FirstFolderIsNeverCreated)
{
    // Even with create set, the first folder of an absolute path has to exist. A mistyped top
    // folder thus ends in a warning and not in a new tree at the top of the disk.
    EXPECT_EQ(NewFolderItemVizu(QStringLiteral("/no-such-top-folder-qm/a/b"), true), nullptr);
    EXPECT_EQ(log.Warnings(),
              QStringList(kNew + QStringLiteral(" : \"/no-such-top-folder-qm\" folder does not exist.")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/no-such-top-folder-qm")));
}

TEST_F(FolderItemPaths, MissingMiddleFoldersAreCreatedOnlyWhenAsked)
{
    const QString path = root + QStringLiteral("/A/B/c.txt");
    // Without create, a missing middle folder gives null and no log line: asking for a path that
    // is not there is an ordinary question, not an error.
    EXPECT_EQ(NewFolderItemVizu(path, false), nullptr);
    EXPECT_TRUE(log.Empty()) << log.Dump();
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/A")));

    const FolderItemPtr item = NewFolderItemVizu(path, true);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(GetPath(item), path);
    // A and B are made because they lead to the last part. c.txt itself is left to the caller, so
    // the item is valid although nothing exists at its path.
    EXPECT_FALSE(item->Exists());
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/A/B")).isDir());
    EXPECT_TRUE(log.Empty()) << log.Dump();
}

TEST_F(FolderItemPaths, DotDotClimbsExceptAsTheLastPart)
{
    // In the middle of a path, ".." goes back one folder, so Sub and the part after it cancel out.
    const FolderItemPtr up = NewFolderItemVizu(root + QStringLiteral("/Sub/../Notes.xml"), false);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(GetPath(up), root + QStringLiteral("/Notes.xml"));

    // The text before the leading slash counts as section 0, so section 1 is the first folder: for
    // "/tmp/paths" it is "tmp".
    const QString first = root.section(QLatin1Char('/'), 1, 1);
    // Climbing from the first folder reaches the top of the disk, and the same folder is then
    // found again from there.
    const FolderItemPtr afterFirst =
        NewFolderItemVizu(QStringLiteral("/") + first + QStringLiteral("/../") + first, false);
    ASSERT_NE(afterFirst, nullptr);
    EXPECT_EQ(GetPath(afterFirst), QStringLiteral("/") + first);

    const FolderItemPtr last = NewFolderItemVizu(root + QStringLiteral("/Sub/.."), false);
    ASSERT_NE(last, nullptr);
    // As the last part, ".." is taken as a name and not followed, so the item bears the two dots
    // as its name.
    EXPECT_EQ(last->Name(), QStringLiteral(".."));
}

TEST_F(FolderItemPaths, ChildByNameRelativeOrAbsolutePath)
{
    const FolderItemPtr parent = Item(root);
    EXPECT_EQ(GetPath(NewFolderItemChildVizu(QStringLiteral("Notes.xml"), parent, false)),
              root + QStringLiteral("/Notes.xml"));
    // A relative path may have several parts. Sub exists already, New is made on the way, and
    // x.txt is just named.
    EXPECT_EQ(GetPath(NewFolderItemChildVizu(QStringLiteral("Sub/New/x.txt"), parent, true)),
              root + QStringLiteral("/Sub/New/x.txt"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Sub/New")).isDir());
    // An absolute path is resolved on its own: the parent given here does not exist and plays no
    // part in the result.
    EXPECT_EQ(GetPath(NewFolderItemChildVizu(root + QStringLiteral("/Sub"), Item(QStringLiteral("/nowhere")),
                                             false)),
              root + QStringLiteral("/Sub"));
    EXPECT_TRUE(log.Empty()) << log.Dump();

    // A relative name needs a parent to start from. Without one the result is null, and the error
    // names the wanted child so that the caller can be found.
    EXPECT_EQ(NewFolderItemChildVizu(QStringLiteral("x.txt"), nullptr, false), nullptr);
    EXPECT_EQ(log.Errors(),
              QStringList(QStringLiteral("VizuModule_FolderItem.NewFolderItemChildVizu : FolderItem "
                                         "Root for x.txt Is nil.")));
}

TEST_F(FolderItemPaths, ChildOfAFileIsNotCreatable)
{
    // A file cannot hold children, and this is reported with the same words as a parent without
    // write permission. The line names "inner", the first part that could not be made, and not the
    // x after it.
    EXPECT_EQ(NewFolderItemVizu(root + QStringLiteral("/Notes.xml/inner/x"), true), nullptr);
    ASSERT_EQ(log.Warnings().size(), 1) << log.Dump();
    EXPECT_TRUE(log.Warnings().first().endsWith(
        QLatin1String("\"inner\" folder is not creatable because the parent is not writable.")));
}

TEST_F(FolderItemPaths, ChildrenInsideAVirtualVolumeStayInside)
{
    const VirtualVolumePtr volume = VirtualVolume::Create(Item(root + QStringLiteral("/pack.vv")));
    ASSERT_TRUE(volume);
    const FolderItemPtr volumeRoot = volume->Root();
    // Stories does not exist in the volume yet and is made there, just as a missing middle folder
    // is on disk.
    const FolderItemPtr file = NewFolderItemChildVizu(QStringLiteral("Stories/a.xml"), volumeRoot, true);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetPath(file), QStringLiteral("/Stories/a.xml"));
    EXPECT_TRUE(file->Parent()->IsFolder());

    // A parent taken from an item in the volume still leads into the volume, so the new path again
    // starts at the volume's root.
    const FolderItemPtr sibling = NewFolderItemChildVizu(QStringLiteral("b.xml"), file->Parent(), false);
    ASSERT_NE(sibling, nullptr);
    EXPECT_EQ(GetPath(sibling), QStringLiteral("/Stories/b.xml"));
    EXPECT_EQ(sibling->Parent()->Path(), file->Parent()->Path());

    // From the volume's root an absolute path names a place below that root.
    const FolderItemPtr absolute =
        NewFolderItemChildVizu(QStringLiteral("/Stories/c.xml"), volumeRoot, false);
    ASSERT_NE(absolute, nullptr) << log.Dump();
    EXPECT_EQ(GetPath(absolute), QStringLiteral("/Stories/c.xml"));
    EXPECT_TRUE(log.Empty()) << log.Dump();

    // Climbing above the volume's root finds nothing.
    EXPECT_EQ(NewFolderItemChildVizu(QStringLiteral("../out/x.xml"), volumeRoot, true), nullptr);
    EXPECT_EQ(log.Errors().size(), 1) << log.Dump();
}

TEST_F(FolderItemPaths, AppFileIsTheBundleThreeLevelsUp)
{
    // From mytool the way up passes MacOS and Contents and reaches the bundle in the third step.
    // The ending in capitals shows that its letter case does not matter.
    const QString exe = root + QStringLiteral("/Apps/My Tool.APP/Contents/MacOS/mytool");
    fitest::WriteFile(exe, "#!");
    const FolderItemPtr bundle = detail::AppFileOf(Item(exe));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(GetPath(bundle), root + QStringLiteral("/Apps/My Tool.APP"));
    EXPECT_TRUE(log.Empty()) << log.Dump();

    // An installed executable on its own is the program, without complaint.
    const QString plain = root + QStringLiteral("/prefix/x/bin/mytool");
    fitest::WriteFile(plain, "#!");
    EXPECT_EQ(GetPath(detail::AppFileOf(Item(plain))), plain);
    EXPECT_TRUE(log.Empty()) << log.Dump();

    // A bundle-shaped path whose top is not a bundle is reported.
    const QString odd = root + QStringLiteral("/Apps/Tool/Contents/MacOS/tool");
    fitest::WriteFile(odd, "#!");
    // Contents and MacOS are in place but Tool lacks the bundle ending. The error is logged, and
    // the executable itself is still returned, so the caller gets a usable item.
    EXPECT_EQ(GetPath(detail::AppFileOf(Item(odd))), odd);
    EXPECT_EQ(log.Errors(), QStringList(QStringLiteral(
                                "VizuModule_FolderItem.GetAppFile : Unexpected application structure.")));
    // For the running test program the actual location is unknown here, so the two functions are
    // checked against each other.
    EXPECT_EQ(GetAppPath(), GetPath(GetAppFile()));
}

// ---- Folder set-up ------------------------------------------------------------------

const QString M = QStringLiteral("Test.Setup");

// One row of the set-up table: the folder and mode to call SetupFolder with, then the expected
// result, log lines and state of the disk.
struct SetupCase
{
    const char* name;
    const char* relPath; // nullptr: nil folder
    // Held as an int so that a row can also pass a number outside e_SetupFolder, such as 5. In the
    // rows 0 demands an existing folder, 1 creates it now and 2 checks whether it could be created
    // later.
    int mode;
    bool result;
    std::vector<const char*> lines; // "E:", "W:", "I:" + text after the closing quote
    bool folderAfter;
};

// Joins the tree and log of FolderItemPaths with a table row as parameter, so each row runs on a
// tree of its own and a folder created by one cannot help another.
class SetupTable : public FolderItemPaths, public ::testing::WithParamInterface<SetupCase>
{
};

TEST_P(SetupTable, ResultLinesAndFolder)
{
    const SetupCase& c = GetParam();
    // A null relPath leaves the path empty and passes a nil item; the check of the folder on disk
    // at the end is then skipped.
    const QString path = c.relPath ? root + QLatin1Char('/') + QLatin1String(c.relPath) : QString();
    EXPECT_EQ(SetupFolder(M, c.relPath ? Item(path) : nullptr, QStringLiteral("Prefs"),
                          static_cast<e_SetupFolder>(c.mode)),
              c.result);
    QStringList expected;
    for (const char* line : c.lines) {
        const QString text = QString::fromUtf8(line);
        // The first two characters pick the level, and whatever is neither "E:" nor "W:" counts as
        // info. mid(2) then drops them: "E: is nil." becomes "ETest.Setup : "Prefs" is nil.", the
        // same form that the captured lines get below.
        const QString level = text.left(2) == QLatin1String("E:")   ? QStringLiteral("E")
                              : text.left(2) == QLatin1String("W:") ? QStringLiteral("W")
                                                                    : QStringLiteral("I");
        expected << level + M + QStringLiteral(" : \"Prefs\"") + text.mid(2);
    }
    QStringList got;
    for (const QString& l : log.Errors())
        got << QStringLiteral("E") + l;
    for (const QString& l : log.Warnings())
        got << QStringLiteral("W") + l;
    for (const QString& l : log.Infos())
        got << QStringLiteral("I") + l;
    // The captured lines are gathered level by level, which loses their order across levels.
    // Sorting both lists leaves order out of the comparison, while a missing or doubled line still
    // counts.
    expected.sort();
    got.sort();
    EXPECT_EQ(got, expected);
    if (c.relPath) {
        // isDir is false for a file as well as for nothing at all, so the rows on Notes.xml expect
        // false.
        EXPECT_EQ(QFileInfo(path).isDir(), c.folderAfter);
    }
}

// MustExistOnFile expects two lines, as a file in the way is reported first as no folder and then
// as a missing one. The later-creation rows leave the disk unchanged even when they succeed.
// UnknownMode still logs the folder's access although the result is false. The names become parts
// of the test names, so they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupTable,
    ::testing::Values(
        SetupCase{"Nil", nullptr, 1, false, {"E: is nil."}, false},
        SetupCase{"MustExistUsable", "Sub", 0, true, {"I: is set as read & write.", "I: exists."}, true},
        SetupCase{"MustExistMissing", "Missing", 0, false, {"W: does not exist."}, false},
        SetupCase{
            "MustExistOnFile", "Notes.xml", 0, false, {"E: is not a folder.", "W: does not exist."}, false},
        SetupCase{"CreateLaterMissing", "Missing", 2, true, {}, false},
        SetupCase{"CreateLaterParentMissing",
                  "None/Missing",
                  2,
                  false,
                  {"W: cannot be created later because the parent is not writable."},
                  false},
        SetupCase{"CreateNowMissing", "Missing", 1, true, {}, true},
        SetupCase{"CreateNowUsable", "Sub", 1, true, {"I: is set as read & write."}, true},
        SetupCase{"CreateNowParentMissing",
                  "None/Missing",
                  1,
                  false,
                  {"W: cannot be created because the parent is not writable."},
                  false},
        SetupCase{"CreateNowOnFile",
                  "Notes.xml",
                  1,
                  false,
                  {"E: is not a folder.", "E: was not created as a folder."},
                  false},
        SetupCase{"UnknownMode", "Sub", 5, false, {"I: is set as read & write."}, true}),
    [](const ::testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

TEST_F(FolderItemPaths, ReadOnlyFolderIsUsable)
{
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    // Mode 0555 takes away write permission but still allows listing and entering the folder. The
    // guard restores the old mode when the test ends, also after a failed check.
    fitest::ModeGuard guard(root + QStringLiteral("/Sub"), 0555);
    // An existing folder that can be read is enough for true; missing write permission adds a
    // warning and does not turn the result into false.
    EXPECT_TRUE(
        SetupFolder(M, Item(root + QStringLiteral("/Sub")), QStringLiteral("Res"), e_SetupFolder::MustExist));
    EXPECT_EQ(log.Warnings(), QStringList(M + QStringLiteral(" : \"Res\" is set as read only.")));
    EXPECT_EQ(log.Infos(), QStringList(M + QStringLiteral(" : \"Res\" exists.")));
}

// ---- Temporary folders -------------------------------------------------------------

class TempFolders : public FolderItemPaths
{
protected:
    // The inherited SetUp has to run first, because tempRoot is derived from root. ProgramTemp is
    // just named here and not made, since making it is part of what GetTempFolder has to do.
    void SetUp() override
    {
        FolderItemPaths::SetUp();
        tempRoot = root + QStringLiteral("/ProgramTemp");
        g_TempFolder = Item(tempRoot);
    }
    // The global outlives the fixture, so it is cleared to keep the next test from working in this
    // one's folder.
    void TearDown() override { g_TempFolder.reset(); }
    QString tempRoot;
};

TEST_F(TempFolders, NewEmptyPrivateFoldersBelowTheBase)
{
    // An empty prefix falls back to the name TempFolder, which gives
    // "ProgramTemp/TempFolder/TempFolder_" followed by ten letters or digits. A second call with
    // the same prefix must not get the same folder.
    const FolderItemPtr a = GetTempFolder(QString());
    const FolderItemPtr b = GetTempFolder(QString());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->Path(), b->Path());
    const QRegularExpression form(QStringLiteral("^TempFolder_[A-Za-z0-9]{10}$"));
    for (const FolderItemPtr& f : {a, b}) {
        EXPECT_TRUE(form.match(f->Name()).hasMatch()) << f->Name().toStdString();
        EXPECT_EQ(f->Parent()->NativePath(), tempRoot + QStringLiteral("/TempFolder"));
        EXPECT_EQ(f->Count(), 0);
        // Mode 0700 gives access to the owner alone. The base folder is checked for it as well, as
        // it is made by the same call.
        EXPECT_EQ(fitest::ModeOf(f->NativePath()), 0700);
    }
    EXPECT_EQ(fitest::ModeOf(tempRoot), 0700);
    EXPECT_TRUE(log.Empty()) << log.Dump();
}

TEST_F(TempFolders, PrefixIsReducedToOnePlainName)
{
    struct Case
    {
        QString prefix;
        QString base;
    };
    // Separators become underscores, so "../../escape" turns into the single name ".._.._escape"
    // and cannot climb. A prefix of just ".." or blanks falls back to TempFolder, and 300
    // characters are cut to 100.
    const Case cases[] = {
        {QStringLiteral("Assignment_Spring Issue"), QStringLiteral("Assignment_Spring Issue")},
        {QStringLiteral("../../escape"), QStringLiteral(".._.._escape")},
        {QStringLiteral("a/b"), QStringLiteral("a_b")},
        {QStringLiteral(".."), QStringLiteral("TempFolder")},
        {QStringLiteral("  "), QStringLiteral("TempFolder")},
        {QString(300, QLatin1Char('x')), QString(100, QLatin1Char('x'))},
    };
    for (const Case& c : cases) {
        const FolderItemPtr folder = GetTempFolder(c.prefix);
        ASSERT_NE(folder, nullptr) << c.prefix.toStdString();
        // The cleaned name is used twice, for the folder in the middle and as the start of the new
        // folder's name: "a/b" leads to "a_b/a_b_" and the varying ending.
        EXPECT_EQ(folder->Parent()->NativePath(), tempRoot + QLatin1Char('/') + c.base);
        EXPECT_TRUE(folder->Name().startsWith(c.base + QLatin1Char('_')));
    }
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/escape")));
}

TEST_F(TempFolders, RefusesATemporaryFolderThatIsALink)
{
    const QString elsewhere = qmtest::MakeTempFolder(QStringLiteral("elsewhere"));
    // Nothing exists at tempRoot yet, so the link can take its place. It leads to a real folder,
    // yet it is refused: temporary files would otherwise land in a place the program did not
    // choose.
    ASSERT_EQ(::symlink(elsewhere.toLocal8Bit().constData(), tempRoot.toLocal8Bit().constData()), 0);
    EXPECT_EQ(GetTempFolder(QStringLiteral("x")), nullptr);
    ASSERT_EQ(log.Errors().size(), 1) << log.Dump();
    EXPECT_TRUE(log.Errors().first().startsWith(QLatin1String(
        "VizuModule_FolderItem.GetTempFolder : Temporary folder is not private to the user: ")));
}

TEST_F(TempFolders, NoTemporaryFolderSetUp)
{
    g_TempFolder.reset();
    EXPECT_EQ(GetTempFolder(QStringLiteral("x")), nullptr);
    // The error comes from NewFolderItemChildVizu, which receives the missing base as its parent.
    // GetTempFolder passes the null on and adds no line, so the named function is not the one
    // called here.
    EXPECT_EQ(log.Errors(),
              QStringList(QStringLiteral("VizuModule_FolderItem.NewFolderItemChildVizu : FolderItem "
                                         "Root for x Is nil.")));
}

} // namespace
