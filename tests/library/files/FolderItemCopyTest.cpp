/*
 * Checks how VizuModule_FolderItem copies and deletes files and folder trees and keeps a file in
 * step with its backup. Before each test the fixture builds a small tree X in a temporary folder;
 * tests copy or delete it and compare listings, bytes, modes and log messages. A recurring concern
 * is that the origin, an old destination and whatever links point to survive a refused or failed
 * operation. The backup tests extend the same fixture with a private file, prefs, and set
 * modification dates by hand to decide which side is newer.
 */
#include "common/FileSizeLimit.h"
#include "FolderItemTestSupport.h"
#include "framework/Exceptions.h"
#include "library/files/VizuModule_FolderItem.h"

#include <csignal>
#include <QDateTime>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace VizuModule_FolderItem;
using fitest::Item;
using fitest::Listing;
using fitest::ReadBytes;
using fitest::WriteFile;

using qmtest::FileSizeLimit;

namespace {

// Prefix of the messages from CopyVizu itself. An exception it reports has a different form, with
// " ~ " after the function name.
const QString kCopy = QStringLiteral("VizuModule_FolderItem.CopyVizu : ");

class FolderItemCopy : public ::testing::Test
{
protected:
    // The tree holds one of each kind that matters: a plain file, a hidden one, a file in a
    // sub-folder, and an empty folder that a copy driven by files alone would lose. treeX has to
    // be changed along with it.
    void SetUp() override
    {
        root = qmtest::MakeTempFolder(QStringLiteral("copy"));
        x = root + QStringLiteral("/X");
        WriteFile(x + QStringLiteral("/a.txt"), "A");
        WriteFile(x + QStringLiteral("/.hidden"), "H");
        WriteFile(x + QStringLiteral("/S/b.txt"), "B");
        QDir().mkpath(x + QStringLiteral("/Empty"));
    }
    QString P(const QString& rel) const { return root + QLatin1Char('/') + rel; }
    FolderItemPtr I(const QString& rel) const { return Item(P(rel)); }

    QString root;
    QString x;
    fitest::LogCapture log;
    // What Listing gives for an undamaged X: paths relative to the folder listed, a slash after
    // folders, and names ordered without regard to case, so a.txt comes before Empty.
    const QStringList treeX = {QStringLiteral(".hidden"), QStringLiteral("a.txt"), QStringLiteral("Empty/"),
                               QStringLiteral("S/"), QStringLiteral("S/b.txt")};
};

TEST_F(FolderItemCopy, FileToMissingPathKeepsDataAndDate)
{
    // A date far in the past, so a copy that merely got the current time cannot pass.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1300000000);
    ASSERT_TRUE(I(QStringLiteral("X/a.txt"))->SetModificationDate(when));
    // The first flag asks for the contents of a folder to be copied instead of the folder itself;
    // the second allows an existing destination to be replaced.
    EXPECT_TRUE(CopyVizu(I(QStringLiteral("X/a.txt")), I(QStringLiteral("copy.txt")), false, true, true));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("copy.txt"))), QByteArray("A"));
    EXPECT_EQ(I(QStringLiteral("copy.txt"))->ModificationDate(), when);
    EXPECT_TRUE(log.Empty()) << log.Dump();
}

TEST_F(FolderItemCopy, ExistingFileIsReplacedOnlyWithOverwrite)
{
    WriteFile(P(QStringLiteral("dest.txt")), "old");
    // Without the overwrite flag the copy is refused before the destination is touched, and the
    // refusal is a warning, not an error.
    EXPECT_FALSE(CopyVizu(I(QStringLiteral("X/a.txt")), I(QStringLiteral("dest.txt")), false, false, true));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("dest.txt"))), QByteArray("old"));
    EXPECT_EQ(log.Warnings(),
              QStringList(kCopy + QStringLiteral("Cannot copy file since it already exists: ") +
                          P(QStringLiteral("dest.txt"))));
    log.Clear();
    EXPECT_TRUE(CopyVizu(I(QStringLiteral("X/a.txt")), I(QStringLiteral("dest.txt")), false, true, true));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("dest.txt"))), QByteArray("A"));
    EXPECT_TRUE(log.Empty()) << log.Dump();
    // Nothing staged is left behind.
    EXPECT_EQ(Listing(root).filter(QStringLiteral(".copy-")), QStringList());
}

TEST_F(FolderItemCopy, FailedReplaceLeavesTheOldFile)
{
    WriteFile(P(QStringLiteral("big.bin")), QByteArray(64 * 1024, 'x'));
    WriteFile(P(QStringLiteral("dest.txt")), "old");
    {
        // The source has 65536 bytes and the limit is 4096, so the copy breaks off partway. It
        // must do so on a staged file, not on dest.txt.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(
            CopyVizu(I(QStringLiteral("big.bin")), I(QStringLiteral("dest.txt")), false, true, true));
    }
    EXPECT_EQ(ReadBytes(P(QStringLiteral("dest.txt"))), QByteArray("old"));
    EXPECT_EQ(Listing(root).filter(QStringLiteral(".copy-")), QStringList());
    // Asserted, because first() on an empty list is not allowed.
    ASSERT_FALSE(log.Errors().isEmpty());
    EXPECT_TRUE(
        log.Errors().first().startsWith(QLatin1String("VizuModule_FolderItem.CopyVizu ~ IOException")))
        << log.Dump();
}

TEST_F(FolderItemCopy, AFolderWithAnItemThatCannotBeCopiedCopiesTheRestAndSaysSo)
{
    // A pipe has no contents that could be copied, so it stands for an item that fails in the
    // middle of a tree.
    ASSERT_EQ(::mkfifo(P(QStringLiteral("X/S/pipe")).toLocal8Bit().constData(), 0600), 0);
    // One failing item makes the whole result false but does not stop the walk: Y ends up with
    // everything except the pipe.
    EXPECT_FALSE(CopyVizu(I(QStringLiteral("X")), I(QStringLiteral("Y")), false, true, true));
    EXPECT_EQ(Listing(P(QStringLiteral("Y"))), treeX);
    EXPECT_FALSE(log.Errors().isEmpty());
}

TEST_F(FolderItemCopy, FileIntoExistingFolderKeepsItsName)
{
    QDir().mkpath(P(QStringLiteral("D")));
    // A folder as destination means "into it", so the result is D/a.txt; D is not replaced even
    // though overwriting is allowed.
    CopyVizu(I(QStringLiteral("X/a.txt")), I(QStringLiteral("D")), false, true, true);
    EXPECT_EQ(ReadBytes(P(QStringLiteral("D/a.txt"))), QByteArray("A"));
}

TEST_F(FolderItemCopy, FolderOntoFileIsRefused)
{
    WriteFile(P(QStringLiteral("file")), "f");
    // Overwriting is allowed here, yet a folder still does not replace a file.
    EXPECT_FALSE(CopyVizu(I(QStringLiteral("X")), I(QStringLiteral("file")), false, true, true));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("file"))), QByteArray("f"));
    EXPECT_EQ(log.Warnings(),
              QStringList(kCopy + QStringLiteral("Cannot copy folder since file already exists: ") +
                          P(QStringLiteral("file"))));
}

TEST_F(FolderItemCopy, FolderToMissingPathCopiesTheTree)
{
    CopyVizu(I(QStringLiteral("X")), I(QStringLiteral("P")), false, true, true);
    // The equal listing also shows that the hidden file and the empty folder came along.
    EXPECT_EQ(Listing(P(QStringLiteral("P"))), treeX);
    EXPECT_EQ(ReadBytes(P(QStringLiteral("P/S/b.txt"))), QByteArray("B"));
    EXPECT_TRUE(log.Empty()) << log.Dump();
}

TEST_F(FolderItemCopy, FolderIntoExistingFolder)
{
    QDir().mkpath(P(QStringLiteral("D")));
    // The destination exists, so X goes inside it as D/X. The warning tells the caller that the
    // copy is not at the path given.
    CopyVizu(I(QStringLiteral("X")), I(QStringLiteral("D")), false, false, true);
    EXPECT_EQ(Listing(P(QStringLiteral("D/X"))), treeX);
    EXPECT_EQ(log.Warnings(), QStringList(kCopy +
                                          QStringLiteral("Copying folder into destination folder since it "
                                                         "already exists: ") +
                                          P(QStringLiteral("D"))));

    // Without Overwrite an existing D/X gets the copy one level deeper.
    log.Clear();
    // D/X is now an existing folder itself, so the same rule applies again and the copy lands in
    // D/X/X.
    CopyVizu(I(QStringLiteral("X")), I(QStringLiteral("D")), false, false, true);
    EXPECT_EQ(Listing(P(QStringLiteral("D/X/X"))), treeX);

    // With Overwrite the obstructing D/X goes first.
    log.Clear();
    // The nested D/X/X of the step before must be gone afterwards: the listing equals treeX only
    // if the old D/X was removed instead of merged.
    CopyVizu(I(QStringLiteral("X")), I(QStringLiteral("D")), false, true, true);
    EXPECT_EQ(Listing(P(QStringLiteral("D/X"))), treeX);
    // Looked up with contains, as the log may also hold the warning about copying into an existing
    // folder.
    EXPECT_TRUE(log.Warnings().contains(kCopy + QStringLiteral("Deleting obstructing destination folder: ") +
                                        P(QStringLiteral("D/X"))));
}

TEST_F(FolderItemCopy, FolderContentsMergeIntoExistingFolder)
{
    WriteFile(P(QStringLiteral("D/a.txt")), "old");
    WriteFile(P(QStringLiteral("D/keep.txt")), "K");
    QDir().mkpath(P(QStringLiteral("D/S")));
    // With the contents flag the children of X go straight into D, with no D/X. Files of the same
    // name are replaced, and others in D, such as keep.txt, stay.
    CopyVizu(I(QStringLiteral("X")), I(QStringLiteral("D")), true, true, true);
    EXPECT_EQ(ReadBytes(P(QStringLiteral("D/a.txt"))), QByteArray("A"));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("D/keep.txt"))), QByteArray("K"));
    // Nested copies never merge: an existing sub-folder gets the copy inside it.
    EXPECT_EQ(ReadBytes(P(QStringLiteral("D/S/S/b.txt"))), QByteArray("B"));
}

TEST_F(FolderItemCopy, CopyFolderContentsWithAFileOriginWarnsOnce)
{
    // The flag makes no sense for a file, so it is reported and then ignored: the file is still
    // copied.
    CopyVizu(I(QStringLiteral("X/a.txt")), I(QStringLiteral("c.txt")), true, true, true);
    EXPECT_EQ(ReadBytes(P(QStringLiteral("c.txt"))), QByteArray("A"));
    EXPECT_EQ(log.Warnings(),
              QStringList(kCopy + QStringLiteral("Incorrect argument, origin is not a directory so "
                                                 "\"CopyFolderContents\" cannot be true.")));
}

TEST_F(FolderItemCopy, FolderIntoItselfOrItsOwnChildIsRefused)
{
    struct Case
    {
        // Relative to the temporary folder; an empty string stands for that folder itself.
        QString destination;
        bool contents;
        bool overwrite;
    };
    const Case cases[] = {
        {QStringLiteral("X/S/Copy"), false, true}, // missing path inside the origin
        {QStringLiteral("X/S"), false, true},      // existing sub-folder
        {QStringLiteral("X"), true, true},         // merge onto itself
        {QStringLiteral("X"), false, false},       // into itself
        {QString(), false, true},                  // into its own parent: the obstruction is the origin
    };
    // The cases share one X, so harm done by one case would also show in those after it.
    for (const Case& c : cases) {
        log.Clear();
        // The parent case is the dangerous one: the target works out as X itself, and with
        // overwriting on, clearing the obstruction would delete the origin before a byte is
        // copied.
        CopyVizu(I(QStringLiteral("X")), c.destination.isEmpty() ? Item(root) : I(c.destination), c.contents,
                 c.overwrite, true);
        // A destination inside the origin would otherwise grow the very tree being read, so X has
        // to look as it did before the call.
        EXPECT_EQ(Listing(x), treeX) << c.destination.toStdString();
        ASSERT_EQ(log.Errors().size(), 1) << log.Dump();
        // Only the common start is compared, so each kind of refusal can have its own wording.
        EXPECT_TRUE(log.Errors().first().startsWith(kCopy + QStringLiteral("Cannot "))) << log.Dump();
    }
}

TEST_F(FolderItemCopy, FileOntoItselfIsRefused)
{
    CopyVizu(I(QStringLiteral("X/a.txt")), I(QStringLiteral("X/a.txt")), false, true, true);
    CopyVizu(I(QStringLiteral("X/a.txt")), I(QStringLiteral("X")), false, true, true);
    EXPECT_EQ(ReadBytes(x + QStringLiteral("/a.txt")), QByteArray("A"));
    EXPECT_EQ(log.Errors().size(), 2) << log.Dump();
}

TEST_F(FolderItemCopy, LinksAreCopiedAsLinksNeverFollowed)
{
    const QString outside = qmtest::MakeTempFolder(QStringLiteral("outside"));
    WriteFile(outside + QStringLiteral("/secret.txt"), "S");
    // An absolute link out of the tree. Following it would bring secret.txt into the copy.
    ASSERT_EQ(
        ::symlink(outside.toLocal8Bit().constData(), (x + QStringLiteral("/out")).toLocal8Bit().constData()),
        0);
    // Relative to X/S this points back to X, so a walk that followed links would never come to an
    // end.
    ASSERT_EQ(::symlink("..", (x + QStringLiteral("/S/loop")).toLocal8Bit().constData()), 0);
    // A link without a target cannot be opened, but it can still be copied as a link.
    ASSERT_EQ(::symlink("missing", (x + QStringLiteral("/dangling")).toLocal8Bit().constData()), 0);

    CopyVizu(I(QStringLiteral("X")), I(QStringLiteral("P")), false, true, true);
    const QString p = P(QStringLiteral("P"));
    // Links are listed with @ and nothing appears below them, so the copy holds links and not the
    // folders they lead to.
    EXPECT_EQ(Listing(p),
              QStringList({QStringLiteral(".hidden"), QStringLiteral("a.txt"), QStringLiteral("dangling@"),
                           QStringLiteral("Empty/"), QStringLiteral("out@"), QStringLiteral("S/"),
                           QStringLiteral("S/b.txt"), QStringLiteral("S/loop@")}));
    // The copied link must name the same target as the original, not a path adjusted to its new
    // place.
    EXPECT_EQ(QFileInfo(p + QStringLiteral("/out")).symLinkTarget(), outside);
    EXPECT_TRUE(log.Empty()) << log.Dump();
}

TEST_F(FolderItemCopy, NamesThatAreNotUtf8KeepTheirBytes)
{
    // Legal names here, and all three read as "n\uFFFD.txt" when taken for text.
    const fitest::RawTree names = {
        {"n\xff.txt", "ff"}, {"n\xfe.txt", "fe"}, {"d\xff/", ""}, {"d\xff/n\xff.txt", "deep"}};
    // Byte strings are used for these names because a QString cannot hold them: 0xFF and 0xFE are
    // not valid UTF-8 and both turn into U+FFFD.
    const std::filesystem::path u = P(QStringLiteral("U")).toStdString();
    fitest::WriteRawTree(u, names);
    // In the merge case both old files must be replaced, each by its own counterpart; names passed
    // through text would fall together. Merge has no d\xff folder beforehand, since an existing
    // sub-folder would get the copy inside it.
    const struct
    {
        const char* what;
        QString destination;
        fitest::RawTree before;
        bool contents;
    } cases[] = {
        {"to a missing path", QStringLiteral("Missing"), {}, false},
        {"merged into a folder", QStringLiteral("Merge"), {{"n\xff.txt", "old"}, {"n\xfe.txt", "old"}}, true},
    };
    for (const auto& c : cases) {
        const std::filesystem::path to = P(c.destination).toStdString();
        fitest::WriteRawTree(to, c.before);
        EXPECT_TRUE(CopyVizu(Item(P(QStringLiteral("U"))), Item(P(c.destination)), c.contents, true, true))
            << c.what << ": " << log.Dump();
        // Compares whole trees, so an extra file under a converted name fails the test as well as
        // a missing one.
        EXPECT_EQ(fitest::ReadRawTree(to), names) << c.what;
    }

    // A single file keeps its name when it goes into a folder.
    QDir().mkpath(P(QStringLiteral("Into")));
    // FromPath takes a filesystem path, so the raw byte in the name reaches the copy without
    // passing through QString.
    EXPECT_TRUE(
        CopyVizu(FolderItem::FromPath(u / "n\xfe.txt"), I(QStringLiteral("Into")), false, true, true));
    EXPECT_EQ(fitest::ReadRawTree(P(QStringLiteral("Into")).toStdString()),
              (fitest::RawTree{{"n\xfe.txt", "fe"}}));
}

// ---- Delete -------------------------------------------------------------------------

TEST_F(FolderItemCopy, DeleteRemovesTheTreeButNotWhatLinksPointTo)
{
    const QString outside = qmtest::MakeTempFolder(QStringLiteral("outside"));
    // The file outside has a mode of its own because forced deletion may change modes: chmod
    // follows links, so a careless call on S/file-link would alter this file.
    WriteFile(outside + QStringLiteral("/keep.txt"), "K");
    ::chmod((outside + QStringLiteral("/keep.txt")).toLocal8Bit().constData(), 0600);
    ASSERT_EQ(
        ::symlink(outside.toLocal8Bit().constData(), (x + QStringLiteral("/out")).toLocal8Bit().constData()),
        0);
    ASSERT_EQ(::symlink((outside + QStringLiteral("/keep.txt")).toLocal8Bit().constData(),
                        (x + QStringLiteral("/S/file-link")).toLocal8Bit().constData()),
              0);
    ASSERT_EQ(::symlink("..", (x + QStringLiteral("/S/loop")).toLocal8Bit().constData()), 0);

    DeleteVizu(I(QStringLiteral("X")), true);
    EXPECT_FALSE(QFileInfo::exists(x));
    // exists() looks at a link's target and is false for a dangling link, so a leftover link has
    // to be ruled out separately.
    EXPECT_FALSE(QFileInfo(x).isSymLink());
    EXPECT_EQ(ReadBytes(outside + QStringLiteral("/keep.txt")), QByteArray("K"));
    EXPECT_EQ(fitest::ModeOf(outside + QStringLiteral("/keep.txt")), 0600);
    EXPECT_TRUE(log.Empty()) << log.Dump();
}

TEST_F(FolderItemCopy, ForcedDeleteOfAReadOnlyTree)
{
    ::chmod((x + QStringLiteral("/a.txt")).toLocal8Bit().constData(), 0444);
    ::chmod((x + QStringLiteral("/S")).toLocal8Bit().constData(), 0555);
    ::chmod(x.toLocal8Bit().constData(), 0555);
    // Removing an entry needs write permission on the folder that holds it, so 0555 on X and S
    // blocks a.txt and b.txt until force lifts it.
    DeleteVizu(I(QStringLiteral("X")), true);
    EXPECT_FALSE(QFileInfo::exists(x));
    EXPECT_TRUE(log.Empty()) << log.Dump();
}

TEST_F(FolderItemCopy, UndeletableItemIsReportedOnce)
{
    // This file is there for every Linux process, yet the proc file system refuses to remove it
    // even for root, so the failure does not depend on the user.
    DeleteVizu(Item(QStringLiteral("/proc/self/comm")), false);
    EXPECT_EQ(log.Errors(), QStringList(QStringLiteral(
                                "VizuModule_FolderItem.DeleteVizu : Could not delete: /proc/self/comm")));
}

TEST_F(FolderItemCopy, DeleteFormsAndMissingItems)
{
    // The delete functions differ on bad input. This one warns when the item is missing.
    DeleteFolderItemVizu(I(QStringLiteral("none")), true);
    EXPECT_EQ(log.Warnings(),
              QStringList(QStringLiteral("VizuModule_FolderItem.DeleteFolderItemVizu : \"FolderItem to "
                                         "delete\" folderitem does not exist.")));
    log.Clear();
    // DeleteIfExists takes a missing item as done, without a message, but throws on null.
    DeleteIfExists(I(QStringLiteral("none")), true);
    EXPECT_TRUE(log.Empty());
    EXPECT_THROW(DeleteIfExists(nullptr, true), NilObjectException);
    // The form for callers that cannot rule out null: it logs an error and returns instead of
    // throwing.
    DeleteFolderItemIfExists(nullptr, true);
    EXPECT_EQ(log.Errors(),
              QStringList(QStringLiteral("VizuModule_FolderItem.DeleteFolderItemIfExists : FolderItem to "
                                         "delete Is nil.")));
    DeleteFolderItemIfExists(I(QStringLiteral("X/a.txt")), false);
    EXPECT_FALSE(QFileInfo::exists(x + QStringLiteral("/a.txt")));
}

// ---- Backup sync -------------------------------------------------------------------------

class BackupSync : public FolderItemCopy
{
protected:
    // The base SetUp has to run first, as it creates the folder that P() builds paths from. prefs
    // is made private so that the tests can see whether its backup is too.
    void SetUp() override
    {
        FolderItemCopy::SetUp();
        WriteFile(P(QStringLiteral("prefs")), "local");
        ::chmod(P(QStringLiteral("prefs")).toLocal8Bit().constData(), 0600);
    }
    // Writing a file sets its date to now, so call this after WriteFile. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void Age(const QString& rel, qint64 secs)
    {
        ASSERT_TRUE(I(rel)->SetModificationDate(QDateTime::fromSecsSinceEpoch(secs)));
    }
    const QString kSync = QStringLiteral("VizuModule_FolderItem.SyncBackup : ");
};

TEST_F(BackupSync, MissingBackupIsMadeReadableAndNotExecutable)
{
    // With no backup present the dates do not matter: the copy goes from the item to the backup.
    SyncBackup(I(QStringLiteral("prefs")), I(QStringLiteral("prefs.bak")));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("prefs.bak"))), QByteArray("local"));
    // A private file's backup stays private.
    EXPECT_EQ(fitest::ModeOf(P(QStringLiteral("prefs.bak"))), 0600);
    EXPECT_EQ(log.Infos(),
              QStringList(kSync + QStringLiteral("Backed up file: ") + P(QStringLiteral("prefs"))));
}

TEST_F(BackupSync, CopiesKeepTheModeOfTheirSourceGivingTheUserReadAndWrite)
{
    // The copy has the source's mode with 0600 added: 0640 stays 0640, while 0400 becomes 0600, so
    // that the user can write the copy later.
    const struct
    {
        int source;
        int copy;
    } cases[] = {{0600, 0600}, {0644, 0644}, {0640, 0640}, {0400, 0600}, {0604, 0604}};
    for (const auto& c : cases) {
        // Each round must start without a backup; otherwise the dates would decide the direction
        // and an existing file's mode could play a part.
        QFile::remove(P(QStringLiteral("prefs.bak")));
        ::chmod(P(QStringLiteral("prefs")).toLocal8Bit().constData(), static_cast<mode_t>(c.source));
        SyncBackup(I(QStringLiteral("prefs")), I(QStringLiteral("prefs.bak")));
        EXPECT_EQ(fitest::ModeOf(P(QStringLiteral("prefs.bak"))), c.copy) << std::oct << c.source;
    }
}

TEST_F(BackupSync, NewerWinsAndTheItemWinsATie)
{
    WriteFile(P(QStringLiteral("prefs.bak")), "backup");
    Age(QStringLiteral("prefs"), 1300000000);
    // The backup is two seconds newer, so it overwrites the item.
    Age(QStringLiteral("prefs.bak"), 1300000002);
    SyncBackup(I(QStringLiteral("prefs")), I(QStringLiteral("prefs.bak")));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("prefs"))), QByteArray("backup"));
    EXPECT_EQ(log.Infos(), QStringList(kSync + QStringLiteral("Restored file from backup: ") +
                                       P(QStringLiteral("prefs"))));

    WriteFile(P(QStringLiteral("prefs")), "edited");
    // Equal dates on both sides: the item is taken as the valid one, so an edit is not undone by a
    // backup of the same age.
    Age(QStringLiteral("prefs"), 1300000010);
    Age(QStringLiteral("prefs.bak"), 1300000010);
    log.Clear();
    SyncBackup(I(QStringLiteral("prefs")), I(QStringLiteral("prefs.bak")));
    EXPECT_EQ(ReadBytes(P(QStringLiteral("prefs.bak"))), QByteArray("edited"));
    EXPECT_EQ(log.Infos(),
              QStringList(kSync + QStringLiteral("Backed up file: ") + P(QStringLiteral("prefs"))));
}

TEST_F(BackupSync, NothingToDo)
{
    // A null on either side is accepted without a message, so callers need not check first.
    SyncBackup(nullptr, I(QStringLiteral("prefs")));
    SyncBackup(I(QStringLiteral("prefs")), nullptr);
    // When neither file exists there is no source to copy, and no empty file may be created for
    // either.
    SyncBackup(I(QStringLiteral("a")), I(QStringLiteral("b")));
    EXPECT_TRUE(log.Empty()) << log.Dump();
    EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("a"))));
    EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("b"))));
}

} // namespace
