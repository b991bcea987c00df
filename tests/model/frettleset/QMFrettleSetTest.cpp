// A Frettle Set made of the fixture package: opening with its members, the
// version check, new members and their names, saving, package export, the
// return of a ".qmas" and hostile returned files, and the single-file form.
#include "model/frettleset/QMFrettleSet.h"

#include "common/AccessRights.h"
#include "common/ForeignLock.h"
#include "common/KilledAtStep.h"
#include "common/NoRoomForALock.h"
#include "common/PipeInPlace.h"
#include "framework/FileWrite.h"
#include "framework/OpenDialog.h"
#include "framework/VariantArray.h"
#include "framework/ZipArchive.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "model/AssignmentTestSupport.h"
#include "model/base/QMPackageSystems.h"
#include "tests/common/HostileReturns.h"
#include "tests/common/MemoryLimit.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

using namespace assignmenttest;
using e_Level = VizuModule_Log::e_Level;

// Every file below the folder with the digest of its bytes.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    // The full path is the key, so two snapshots differ when a file is added, removed, renamed or
    // rewritten. Empty folders leave no trace in it, which is why some tests check for a folder
    // separately. Linked folders are not descended into, since the iterator is not told to follow
    // links.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = QCryptographicHash::hash(qmtest::ReadBytes(path), QCryptographicHash::Md5);
    }
    return files;
}

// An archive whose one entry is a symbolic link out of the unpack folder.
void WriteLinkArchive(const QString& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    // libzip reads the buffer only when the archive is closed, and the last argument 0 below
    // leaves it to the caller, so it has to live until then; static storage does. The size less
    // one drops the terminating zero and stores the four characters of the target.
    static const char target[] = "/etc";
    zip_source_t* source = zip_source_buffer(archive, target, sizeof(target) - 1, 0);
    const zip_int64_t index = zip_file_add(archive, "Assignment", source, ZIP_FL_ENC_RAW);
    ASSERT_GE(index, 0);
    // For Unix entries the file mode sits in the upper 16 bits of the attributes. S_IFLNK | 0777
    // is octal 120777, hexadecimal A1FF, so the stored value is A1FF0000. Without it the entry
    // would unpack as an ordinary file whose text is the target.
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    // Nothing reaches the disk before zip_close, so its result is what tells that the archive was
    // written.
    ASSERT_EQ(zip_close(archive), 0);
}

// The names of the archive's entries; none when it cannot be read.
QStringList ZipEntryNames(const QString& archive)
{
    QStringList names;
    const auto reader = ZipReader::OpenFile(archive);
    // The status stands in the loop's condition, so an archive that did not open gives no turn at
    // all and the list stays empty.
    for (int64_t i = 0; reader->Status() == ZipReader::kOk && i < reader->Count(); ++i)
        names << reader->EntryAt(i).name;
    return names;
}

// The set's one member; nil when it has another number of them.
std::shared_ptr<QMAssignment> OnlyMember(QMFrettleSet& set)
{
    // The size is tested before front() is called, as front() on an empty list is undefined. A
    // single value of another type also gives nil, through the cast.
    const auto values = set.GetDataValues();
    return values.size() == 1 ? std::dynamic_pointer_cast<QMAssignment>(values.front()) : nullptr;
}

bool ZipFolder(const QString& folder, const QString& archive)
{
    // Zip takes the archive first and the folder second, the reverse of this helper's order.
    return VizuModule_FolderItem::Zip(FolderItem::FromPath(archive), FolderItem::FromPath(folder));
}

// Each test gets a set of its own on disk: "Summer.qmts" with a Base folder holding a document
// copy, the original package, previews and preferences, but no Assignments folder yet. The helpers
// call the task callbacks directly instead of starting tasks, so the work is done when a helper
// returns and a test may look at the disk at once. What the program tells the user collects in
// asked, and answer is what the dialogs get back.
class FrettleSetTest : public LoneAssignment
{
protected:
    void SetUp() override
    {
        LoneAssignment::SetUp();
        // A global of the library, so it is pointed at a folder of this test alone and let go in
        // TearDown. Tests also search it for staging folders that should be gone.
        VizuModule_FolderItem::g_TempFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("apptemp")));
        root = qmtest::MakeTempFolder(QStringLiteral("set")) + QStringLiteral("/Summer.qmts");
        base = root + QStringLiteral("/Base");
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/Previews")));
        ASSERT_TRUE(QFile::copy(Path("Original.idml"), base + QStringLiteral("/Original.idml")));
        ASSERT_TRUE(WriteFile(base + QStringLiteral("/Assignment.indd"), "the document copy"));
        // The set accepts 1.9.0; the version test overwrites it with 2.0, which it refuses.
        WriteBasePrefs(QStringLiteral("1.9.0"));
        set = QMFrettleSet::New(session, nullptr);
    }
    void TearDown() override
    {
        // The hook is static and would otherwise hold down the modifier key for the tests that
        // follow.
        QMFrettleSet::SetModifierKeysForTesting({});
        // Destructor is an ordinary method here and has to be called by hand. It also gives up the
        // lock of a set that is still open, and it runs before the base class takes down what the
        // set was made with.
        set->Destructor();
        VizuModule_FolderItem::g_TempFolder.reset();
        LoneAssignment::TearDown();
    }

    void WriteBasePrefs(const QString& version)
    {
        // The preferences are written through an assignment opened on the Base folder, so the file
        // has the program's own format and only the version differs. An ASSERT that fails in here
        // leaves this helper alone; the calling test goes on.
        VizuModule_Log::TestCapture quiet;
        const auto prefs = QMAssignment::New(session);
        ASSERT_TRUE(prefs->OpenAssignmentFolder(FolderItem::FromPath(base), nullptr, false));
        prefs->SetPref(QStringLiteral("QuillmateVersion"), Variant(version));
        ASSERT_TRUE(prefs->SavePrefs());
        prefs->Destructor();
    }
    bool Open()
    {
        VizuModule_Log::TestCapture quiet;
        return set->OpenFolder(FolderItem::FromPath(root), true);
    }
    std::shared_ptr<QMAssignment> AddMember()
    {
        VizuModule_Log::TestCapture quiet;
        EXPECT_TRUE(set->NewAssignment_TaskCallback(std::make_shared<Dictionary>()));
        // A new member takes the next ID and moves it on by one, so the newest is one below it:
        // after the first add GetNextID is 1 and the member is 0. If the add failed, this would
        // look up some other ID, which is why the line above reports the failure first.
        return set->GetAssignmentByID(Variant(set->GetNextID() - 1));
    }
    // Exports the member's package into a folder of its own and gives its path.
    QString Export(int id)
    {
        // A new folder for each export, so that the package is the one file in it. Any other
        // number of files gives an empty path, which callers test for.
        const QString target = qmtest::MakeTempFolder(QStringLiteral("export"));
        VizuModule_Log::TestCapture quiet;
        EXPECT_TRUE(set->ExportAssignmentPackage_TaskCallback(ExportTaskData(target, {Variant(id)})));
        const QStringList made = QDir(target).entryList(QDir::Files);
        return made.size() == 1 ? target + QLatin1Char('/') + made.front() : QString();
    }
    // The package's "Assignment" as the recipient sends it back, with a note.
    QString Return(const QString& package, const QString& name = QStringLiteral("Back.qmas"))
    {
        // Does what a recipient does: unpack, change the assignment, pack it again. The added
        // Notes.xml is the visible sign by which tests tell that an import reached the member. The
        // result lies alone in a folder of its own, so whatever an import leaves beside it can be
        // counted.
        const QString unpacked = qmtest::MakeTempFolder(QStringLiteral("recipient"));
        EXPECT_TRUE(
            VizuModule_FolderItem::Unzip(FolderItem::FromPath(package), FolderItem::FromPath(unpacked)));
        EXPECT_TRUE(
            WriteFile(unpacked + QStringLiteral("/Assignment/Notes.xml"),
                      "<?xml version=\"1.0\"?><Notes><Note ID=\"1\" Spread=\"0\" Text=\"check\"/></Notes>"));
        const QString file = qmtest::MakeTempFolder(QStringLiteral("returned")) + QLatin1Char('/') + name;
        EXPECT_TRUE(ZipFolder(unpacked, file));
        return file;
    }
    bool Import(const QString& file, bool removeAfter = false)
    {
        const auto data = std::make_shared<Dictionary>();
        data->SetValue(QStringLiteral("AssignmentPackage"), Variant(FolderItem::FromPath(file)));
        // Stating the choice either way settles the removal beforehand; the trash test leaves this
        // key out, and there the user is asked.
        data->SetValue(QStringLiteral("RemoveAfter"), Variant(removeAfter));
        return set->ImportAssignmentPackage_TaskCallback(data);
    }

    QString root;
    QString base;
    std::shared_ptr<QMFrettleSet> set;
};

TEST_F(FrettleSetTest, OpensWithItsDigestAndAssignmentsFolderAndTakesNoLinkOrFileForAMember)
{
    const QString outside = qmtest::MakeTempFolder(QStringLiteral("outside"));
    // The Assignments folder is made before the first opening so that it already holds two things
    // that are no members: a link to a folder elsewhere and a plain file.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Assignments")));
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/Assignments/linked")));
    ASSERT_TRUE(WriteFile(root + QStringLiteral("/Assignments/plain"), "x"));
    ASSERT_TRUE(Open());
    EXPECT_EQ(set->GetName(), QStringLiteral("Summer"));
    EXPECT_FALSE(set->HasData());
    const QByteArray digest =
        VizuModule_FolderItem::GetMD5(FolderItem::FromPath(base + QStringLiteral("/Assignment.indd")));
    // The digest has 64 characters where a hexadecimal MD5 has 32, so the function's name does not
    // tell its algorithm. Code that stores or compares digests has to allow for this length.
    EXPECT_EQ(digest.size(), 64);
    EXPECT_EQ(set->GetPref(QStringLiteral("DocumentMD5")).ToText().toLatin1(), digest);
    // Opening has to write the digest to the file as well, not just keep it in the open set's
    // preferences.
    EXPECT_TRUE(qmtest::ReadBytes(base + QStringLiteral("/Preferences.qmp")).contains(digest));
    // The folder behind the link is still empty, so nothing was written through it.
    EXPECT_TRUE(QDir(outside).isEmpty());
    EXPECT_TRUE(session->messages.contains(QStringLiteral("Opened Frettle Set")));
}

TEST_F(FrettleSetTest, AnIncompatibleSetIsRefusedAndLeftExactlyAsItWas)
{
    // Written before the snapshot, so that the comparison below covers what Open does and nothing
    // else.
    WriteBasePrefs(QStringLiteral("2.0"));
    const auto before = Snapshot(root);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(set->IsOpen());
    EXPECT_FALSE(set->IsCompatible());
    EXPECT_EQ(Snapshot(root), before);
    // Checked separately because a snapshot does not show an empty folder: an opening that made
    // Assignments before it looked at the version would pass the comparison above.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Assignments")));
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked.back().message.contains(QStringLiteral("incompatible version")));
}

TEST_F(FrettleSetTest, ASetHeldByAnotherSessionIsRefusedUntouchedAndTheHolderNamed)
{
    const QString lockFile = root + QLatin1Char('/') + VizuFolderLock::FileName();
    ASSERT_TRUE(qmtest::WriteLockFromAnotherComputer(root));
    // Taken with the foreign lock in place, so the comparison also shows that the refusal left the
    // lock itself as it was.
    const auto before = Snapshot(root);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(set->IsOpen());
    EXPECT_EQ(Snapshot(root), before);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().textKey, QStringLiteral("FrettleSetInUse"));
    for (const char* part : {"Summer", "Quillmate", "drafting-mac"})
        EXPECT_TRUE(asked.back().message.contains(QString::fromLatin1(part)))
            << asked.back().message.toStdString();

    // Left by a session whose process is gone: taken over.
    ASSERT_TRUE(qmtest::WriteLockOfAGoneProcess(root));
    ASSERT_TRUE(Open());
    // The lock's text begins with its holder's process number; finding this process there shows
    // that the old lock was replaced and not merely ignored.
    EXPECT_TRUE(
        qmtest::ReadBytes(lockFile).startsWith(QByteArray::number(QCoreApplication::applicationPid())));
    // Another session, here of this same process, is refused while the set is open.
    const auto other = QMFrettleSet::New(session, nullptr);
    {
        VizuModule_Log::TestCapture quiet;
        EXPECT_FALSE(other->OpenFolder(FolderItem::FromPath(root), true));
    }
    EXPECT_EQ(asked.back().textKey, QStringLiteral("FrettleSetInUse"));
    EXPECT_TRUE(set->Close(true));
    EXPECT_FALSE(QFileInfo::exists(lockFile)) << "a closed set leaves no lock";
    {
        VizuModule_Log::TestCapture quiet;
        EXPECT_TRUE(other->OpenFolder(FolderItem::FromPath(root), true));
    }
    // This set was not closed, so the check below shows that Destructor alone also removes the
    // lock.
    other->Destructor();
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}

// A lock another user left in a shared set folder, which this user may not
// remove: the set is not opened, the user is told whose lock is in the way,
// and nothing of the set is written.
TEST_F(FrettleSetTest, ASetWhoseStaleLockThisUserMayNotRemoveIsRefusedAndTheLockNamed)
{
    {
        // The lock stands for as long as this object lives. The block ends before the last Open,
        // which then has to succeed.
        const qmtest::ForeignUsersLock left(root);
        ASSERT_TRUE(left.Left());
        const auto before = Snapshot(root);
        EXPECT_FALSE(Open());
        EXPECT_FALSE(set->IsOpen());
        EXPECT_EQ(Snapshot(root), before);
        // One message and no more: the lock is told as the cause, without a second alert that the
        // set could not be opened.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front().textKey, QStringLiteral("FrettleSetLockInTheWay"));
        const QString lockFile = qmtest::ForeignUsersLock::LockFile(root);
        for (const QString& part : {QStringLiteral("another user's lock is in the way"),
                                    QFileInfo(lockFile).owner(), QStringLiteral("\"Summer\"")})
            EXPECT_TRUE(asked.front().message.contains(part)) << asked.front().message.toStdString();
        EXPECT_TRUE(asked.front().explanation.contains(lockFile)) << asked.front().explanation.toStdString();
    }
    EXPECT_TRUE(Open()) << "once the lock is gone";
}

// Whatever stands in the lock's place naming no running holder: the set
// opens, nothing behind a link is written, and once it is closed the next
// program gets in.
TEST_F(FrettleSetTest, ASetWhoseLockNamesNoRunningHolderOpensAndTheNextProgramGetsIn)
{
    const QString lockFile = root + QLatin1Char('/') + VizuFolderLock::FileName();
    const QString outside = qmtest::MakeTempFolder(QStringLiteral("outside"));
    for (const qmtest::AbandonedLock& c : qmtest::AbandonedLocks()) {
        SCOPED_TRACE(c.what);
        // Each turn needs a closed set with no lock, which the last check of the turn before it
        // has made sure of.
        ASSERT_TRUE(qmtest::LeaveAbandonedLock(c, root, outside));
        // Taken only now, because leaving the lock may itself put files into the outside folder.
        const auto outsideBefore = Snapshot(outside);
        asked.clear();
        ASSERT_TRUE(Open());
        EXPECT_TRUE(asked.empty());
        // isFile follows links, so a link to an ordinary file would satisfy it; isSymLink is what
        // tells that the lock is a file of its own.
        EXPECT_TRUE(QFileInfo(lockFile).isFile() && !QFileInfo(lockFile).isSymLink());
        EXPECT_TRUE(
            qmtest::ReadBytes(lockFile).startsWith(QByteArray::number(QCoreApplication::applicationPid())));
        EXPECT_EQ(Snapshot(outside), outsideBefore) << "nothing is written through a link";
        EXPECT_TRUE(set->Close(true));
        const auto next = QMFrettleSet::New(session, nullptr);
        {
            VizuModule_Log::TestCapture quiet;
            EXPECT_TRUE(next->OpenFolder(FolderItem::FromPath(root), true));
        }
        next->Destructor();
        EXPECT_FALSE(QFileInfo::exists(lockFile));
    }
}

// Killed at any file call of its opening (the lock's making included), the
// set is opened by the next program with its member.
TEST_F(FrettleSetTest, AnOpenKilledAtAnyFileCallLeavesASetTheNextProgramOpens)
{
    // The fast style forks right at the death test, so the child sees the set and the temporary
    // folders prepared here. The threadsafe style would run the test again from its start for
    // every kill, in other folders.
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(Open());
    ASSERT_TRUE(AddMember());
    // Closed before the children start, or each of them would find the set locked by this running
    // process.
    ASSERT_TRUE(set->Close(true));
    int status = 0;
    bool completed = false;
    // The number is the step at which the child is killed, raised by one each turn until the child
    // gets through. If opening took 40 steps, turns 1 to 40 would end by the signal and turn 41 by
    // a normal exit, which ends the loop. The bound of 500 stops it should that never happen.
    for (int kill = 1; !completed && kill < 500; ++kill) {
        SCOPED_TRACE(kill);
        EXPECT_EXIT(
            qmtest::KilledAtStep(kill, [this] { set->OpenFolder(FolderItem::FromPath(root), false); }),
            [&status](int code) {
                // The predicate accepts every way of ending and runs in this process, not in the
                // child, so the status it stores can be read after the death test.
                status = code;
                return true;
            },
            "");
        completed = WIFEXITED(status);
        const auto next = QMFrettleSet::New(session, nullptr);
        {
            VizuModule_Log::TestCapture quiet;
            // The next program also has to get past the lock of the killed child, whose process is
            // gone. Its Destructor then takes its own lock away, so the next kill starts without
            // one.
            EXPECT_TRUE(next->OpenFolder(FolderItem::FromPath(root), true));
        }
        EXPECT_EQ(next->GetDataValues().size(), 1u);
        next->Destructor();
    }
    // Without this, a loop that ran into its bound would pass although the later steps were not
    // tried.
    EXPECT_TRUE(completed);
}

// A lock naming no one in a set folder that cannot be written, and a member
// folder that cannot be opened: what is true is told.
TEST_F(FrettleSetTest, AReadOnlySetFolderOrAMemberThatCannotBeOpenedIsTold)
{
    // The superuser may write to folders whatever their permission bits say, and then nothing
    // below would be refused.
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    ASSERT_TRUE(Open());
    const auto member = AddMember();
    ASSERT_TRUE(member);
    // Kept before the set is closed, while the member can still be asked for its folder.
    const QString memberFolder = member->GetFolder()->NativePath();
    ASSERT_TRUE(set->Close(true));
    const auto writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;

    // The stale lock has to be there before write access is taken away. Opening must then replace
    // it, which needs write access to the folder and not just to the file.
    ASSERT_TRUE(qmtest::WriteLockOfAGoneProcess(root));
    const auto before = Snapshot(root);
    ASSERT_TRUE(QFile::setPermissions(root, readOnly));
    asked.clear();
    EXPECT_FALSE(Open());
    // Given back before anything is checked, because a failing ASSERT leaves the test and the
    // folder would stay read-only for the cleanup.
    QFile::setPermissions(root, writable);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().textKey, QStringLiteral("FrettleSetFolderReadOnly"));
    EXPECT_TRUE(asked.front().message.contains(root)) << asked.front().message.toStdString();
    EXPECT_EQ(Snapshot(root), before);

    ASSERT_TRUE(QFile::setPermissions(memberFolder, readOnly));
    asked.clear();
    // A member that cannot be opened does not keep the set from opening; it is left out and named
    // in a single message.
    EXPECT_TRUE(Open());
    QFile::setPermissions(memberFolder, writable);
    EXPECT_FALSE(set->HasData());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().textKey, QStringLiteral("FrettleSetMembersLeftOut"));
    // Named as the user named it, never by its folder's id.
    EXPECT_TRUE(asked.front().message.contains(QStringLiteral("\"New Assignment 000\"")))
        << asked.front().message.toStdString();
    EXPECT_FALSE(asked.front().message.contains(QFileInfo(memberFolder).fileName()))
        << asked.front().message.toStdString();
}

// A set folder that takes no lock (a full disk; the lock's file refused for
// want of room): the set is refused and told, and nothing of it is written,
// not even what the open would write (the document's new digest).
TEST_F(FrettleSetTest, ASetWhoseLockCannotBeWrittenIsRefusedToldAndNotWritten)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(AddMember());
    ASSERT_TRUE(set->Close(true));
    // Another text than SetUp wrote, so the next opening has a new digest to store. With the
    // document unchanged, the snapshot could not show whether the refusal came before that write.
    ASSERT_TRUE(WriteFile(base + QStringLiteral("/Assignment.indd"), "the document, changed since"));
    const auto before = Snapshot(root);
    for (const auto kind : qmtest::NoRoomForALock::kKinds) {
        SCOPED_TRACE(qmtest::NoRoomForALock::Name(kind));
        asked.clear();
        {
            // The shortage lasts for the call alone; it ends with the block, before the checks
            // read the disk.
            const qmtest::NoRoomForALock full(kind);
            EXPECT_FALSE(Open());
        }
        EXPECT_FALSE(set->IsOpen());
        EXPECT_EQ(Snapshot(root), before);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front().textKey, QStringLiteral("FrettleSetNotLocked"));
        EXPECT_TRUE(asked.front().message.contains(root)) << asked.front().message.toStdString();
    }
    ASSERT_TRUE(Open()) << "with room again";
}

// Members that do not open are named as the user named them; one whose name
// cannot be read (its preferences a link, never followed) by its folder.
TEST_F(FrettleSetTest, MembersLeftOutAreNamedByTheirNamesOrWithoutOneByTheirFolders)
{
    ASSERT_TRUE(Open());
    const auto road = AddMember();
    const auto lane = AddMember();
    ASSERT_TRUE(road && lane);
    road->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("Road")));
    lane->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("Lane")));
    // The names have to be in the members' files, as the message is made when the set is opened
    // anew and these objects are gone from it.
    ASSERT_TRUE(road->SavePrefs() && lane->SavePrefs());
    const QString roadFolder = road->GetFolder()->NativePath();
    const QString laneFolder = lane->GetFolder()->NativePath();
    ASSERT_TRUE(set->Close(true));
    // Road's edited package must be made anew, on a disk without room for it.
    ASSERT_TRUE(QFile::remove(roadFolder + QStringLiteral("/Frettled.idml")));
    // Lane's preferences are a link to a copy elsewhere.
    const QString elsewhere = qmtest::MakeTempFolder(QStringLiteral("elsewhere")) + QStringLiteral("/prefs");
    ASSERT_TRUE(QFile::rename(laneFolder + QStringLiteral("/Preferences.qmp"), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, laneFolder + QStringLiteral("/Preferences.qmp")));
    // The hook is asked before each file step. An errno makes that step fail with it, and 0 lets
    // the step go ahead. Here just the making of folders fails, as on a full disk.
    FileWrite::Testing::SetStepHook(
        [](const char* what) { return QByteArray(what) == "mkdir" ? ENOSPC : 0; });
    asked.clear();
    const bool opened = Open();
    // Cleared before the first check, so that a failing one cannot leave the hook in force for
    // other tests.
    FileWrite::Testing::SetStepHook({});
    ASSERT_TRUE(opened);
    EXPECT_FALSE(set->HasData());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().textKey, QStringLiteral("FrettleSetMembersLeftOut"));
    const QString message = asked.front().message;
    EXPECT_TRUE(message.contains(QStringLiteral("\"Road\""))) << message.toStdString();
    EXPECT_FALSE(message.contains(QFileInfo(roadFolder).fileName())) << message.toStdString();
    // Lane's name stands only in the file behind the link, so finding it in the message would show
    // that the link had been followed.
    EXPECT_FALSE(message.contains(QStringLiteral("Lane"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\"Assignments/") + QFileInfo(laneFolder).fileName() +
                                 QLatin1Char('"')))
        << message.toStdString();
}

// Covers what a new member starts with, then how a name that is already taken gets its number.
TEST_F(FrettleSetTest, NewMembersGetRandomFoldersUniqueNamesAndTheirOwnEditedPackage)
{
    ASSERT_TRUE(Open());
    const auto first = AddMember();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), QStringLiteral("New Assignment 000"));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[A-Za-z0-9]{10}$")).match(first->GetFolder()->Name()).hasMatch());
    EXPECT_TRUE(QFileInfo::exists(first->GetFolder()->NativePath() + QStringLiteral("/Frettled.idml")));
    EXPECT_TRUE(set->HasNewAssignment());

    struct Case
    {
        QStringList names;
        QString asked;
        QString expected;
    };
    const std::vector<Case> cases = {
        {{}, QStringLiteral("New Assignment 007"), QStringLiteral("New Assignment 007 (0)")},
        {{QStringLiteral("New Assignment 007 (0)")},
         QStringLiteral("New Assignment 007"),
         QStringLiteral("New Assignment 007 (1)")},
        {{QStringLiteral("new assignment 007 (1)")},
         QStringLiteral("New Assignment 007"),
         QStringLiteral("New Assignment 007 (2)")},
    };
    first->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("New Assignment 007")));
    // The cases build on each other, as members stay in the set. With "New Assignment 007" taken,
    // the first gives (0). The second adds a member called (0) and gets (1). The third adds (1) in
    // small letters and gets (2), so a name counts as taken whatever its letter case.
    for (const Case& c : cases) {
        for (const QString& name : c.names) {
            const auto member = AddMember();
            ASSERT_TRUE(member);
            member->SetPref(QStringLiteral("Name"), Variant(name));
        }
        EXPECT_EQ(set->GetNextName(c.asked), c.expected);
    }
}

TEST_F(FrettleSetTest, CellEditsMarkTheSetDirtyAndAFailedSaveKeepsItDirty)
{
    ASSERT_TRUE(Open());
    const auto member = AddMember();
    ASSERT_TRUE(member);
    // SetCurrentAssignmentInfo has no ID parameter; it edits the current member, so one has to be
    // selected first.
    set->SelectCurrentByID(member->GetID());
    set->SetCurrentAssignmentInfo(QStringLiteral("Name"), QStringLiteral("new assignment 000"));
    // The new text differs from "New Assignment 000" in letter case alone and does not count as an
    // edit.
    EXPECT_FALSE(set->IsDirty());
    set->SetCurrentAssignmentInfo(QStringLiteral("Name"), QStringLiteral("Summer 2"));
    EXPECT_TRUE(set->IsDirty());
    {
        // Holding this busy key makes the saving of the preferences fail, as if another save were
        // running. It is given back below, and the second save, which differs in nothing else,
        // succeeds.
        ASSERT_TRUE(VizuConstUtil_Busy::SetBusy(QStringLiteral("AssignmentPreferences")));
        VizuModule_Log::TestCapture log;
        EXPECT_FALSE(set->Save_TaskCallback());
        VizuConstUtil_Busy::SetFree(QStringLiteral("AssignmentPreferences"));
        EXPECT_TRUE(log.Contains(
            e_Level::Error,
            QStringLiteral("QMFrettleSet.Save_Action : Failed to save frettle set virtual volume.")));
    }
    // Were the mark cleared by the failed save, the edit could be lost on closing without a
    // question.
    EXPECT_TRUE(set->IsDirty());
    VizuModule_Log::TestCapture quiet;
    EXPECT_TRUE(set->Save_TaskCallback());
    EXPECT_FALSE(set->IsDirty());
}

// Follows one member through its round trip: out, back, refused a second time, out again, refused
// for another document, and taken with the modifier key. The member's Exported mark carries the
// state between the steps.
TEST_F(FrettleSetTest, AnExportedPackageComesBackOnceAndAnotherSetsOnlyWithTheModifier)
{
    ASSERT_TRUE(Open());
    const auto member = AddMember();
    ASSERT_TRUE(member);
    const QString package = Export(member->GetID().ToInt32());
    ASSERT_FALSE(package.isEmpty());
    EXPECT_TRUE(package.endsWith(QStringLiteral("Summer - New Assignment 000.linux.zip")));
    EXPECT_EQ(UnzipProblem(package), QString());
    // This mark is what an import looks for: a return is taken while its member is out, and the
    // import clears it.
    EXPECT_TRUE(member->IsExported());

    const QString returned = Return(package);
    const QString memberFolder = member->GetFolder()->NativePath();
    {
        VizuModule_Log::TestCapture log;
        EXPECT_TRUE(Import(returned));
        EXPECT_TRUE(log.Contains(
            e_Level::Info,
            QStringLiteral("QMFrettleSet.ImportAssignmentPackage_TaskCallback : Imported Assignment.")));
    }
    EXPECT_FALSE(member->IsExported());
    EXPECT_TRUE(QFileInfo::exists(memberFolder + QStringLiteral("/Notes.xml")));
    EXPECT_TRUE(QFileInfo::exists(returned));
    // The returned file is the one entry in its folder, hidden ones included, so the import left
    // nothing of its own beside it.
    EXPECT_EQ(QDir(QFileInfo(returned).path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                  .size(),
              1);

    const auto after = Snapshot(memberFolder);
    {
        VizuModule_Log::TestCapture log;
        // The same file again: the member is no longer out, so the return is turned down with a
        // warning and its files stay as the first import left them.
        EXPECT_FALSE(Import(returned));
        EXPECT_TRUE(log.Contains(
            e_Level::Warning, QStringLiteral("QMFrettleSet.ImportAssignmentPackage_TaskCallback : Matching "
                                             "Assignment is already imported.")));
    }
    EXPECT_EQ(Snapshot(memberFolder), after);

    // Another document: refused by its digest, taken with a modifier key held.
    const QString again = Export(member->GetID().ToInt32());
    ASSERT_FALSE(again.isEmpty());
    // The package went out with the digest of the document as it was before this write. The set is
    // not opened again, so the refusal shows that the import goes by the document as it now
    // stands, not by a digest kept since opening.
    ASSERT_TRUE(WriteFile(base + QStringLiteral("/Assignment.indd"), "another document"));
    const QString foreign = Return(again, QStringLiteral("Foreign.qmas"));
    {
        VizuModule_Log::TestCapture log;
        EXPECT_FALSE(Import(foreign));
        EXPECT_TRUE(
            log.Contains(e_Level::Error, QStringLiteral("QMFrettleSet.ImportAssignmentPackage_TaskCallback : "
                                                        "Imported Assignment has incorrect checksum.")));
    }
    // A refusal leaves the member out, so the same file can be offered again, as happens next with
    // the modifier key held.
    EXPECT_TRUE(member->IsExported());
    QMFrettleSet::SetModifierKeysForTesting([] { return true; });
    VizuModule_Log::TestCapture quiet;
    EXPECT_TRUE(Import(foreign));
    EXPECT_FALSE(member->IsExported());
}

// A return carrying only the recipient's set-aside copy of damaged notes
// keeps the member's notes, the copy beside them, and says so; one carrying
// no notes at all (every note deleted there) takes them away.
TEST_F(FrettleSetTest, AReturnWithoutSoundNotesKeepsTheMembersNotesOrTakesThemOnlyWhenAllWereDeleted)
{
    ASSERT_TRUE(Open());
    const auto member = AddMember();
    ASSERT_TRUE(member);
    const QString ownNotes = member->GetFolder()->NativePath() + QStringLiteral("/Notes.xml");
    const QByteArray notes =
        "<?xml version=\"1.0\"?><Notes><Note ID=\"1\" Spread=\"0\" Text=\"mine\"/></Notes>";
    const QString aside = QStringLiteral("Notes.xml-damaged-20260301-101500");
    const struct
    {
        const char* what;
        bool setAside;
    } cases[] = {{"only the set-aside copy", true}, {"no notes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew each turn, before the export, so the package goes out with sound notes.
        // What the return lacks is then the recipient's doing.
        ASSERT_TRUE(WriteFile(ownNotes, notes));
        const QString package = Export(member->GetID().ToInt32());
        const QString unpacked = qmtest::MakeTempFolder(QStringLiteral("recipient"));
        ASSERT_TRUE(
            VizuModule_FolderItem::Unzip(FolderItem::FromPath(package), FolderItem::FromPath(unpacked)));
        QFile::remove(unpacked + QStringLiteral("/Assignment/Notes.xml"));
        if (c.setAside) {
            // Cut off in the middle of a tag, as damaged notes may be.
            ASSERT_TRUE(WriteFile(unpacked + QStringLiteral("/Assignment/") + aside, "<Notes><No"));
        }
        const QString returned =
            qmtest::MakeTempFolder(QStringLiteral("returned")) + QStringLiteral("/Back.qmas");
        ASSERT_TRUE(ZipFolder(unpacked, returned));
        asked.clear();
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(Import(returned));
        }
        EXPECT_FALSE(member->IsExported());
        const QString besideNotes = member->GetFolder()->NativePath() + QLatin1Char('/') + aside;
        if (c.setAside) {
            // The member's own notes win over the damaged copy, which is still kept beside them so
            // that nothing the recipient wrote is lost. The one message names both the copy and
            // the returned file.
            EXPECT_EQ(qmtest::ReadBytes(ownNotes), notes);
            EXPECT_EQ(qmtest::ReadBytes(besideNotes), QByteArray("<Notes><No"));
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_TRUE(asked.front().message.contains(aside)) << asked.front().message.toStdString();
            EXPECT_TRUE(asked.front().message.contains(QStringLiteral("Back.qmas")));
            // Taken away so that the next turn starts without a set-aside copy in the member's
            // folder.
            QFile::remove(besideNotes);
        } else {
            EXPECT_FALSE(QFileInfo::exists(ownNotes)) << "the recipient deleted every note";
            EXPECT_TRUE(asked.empty());
        }
    }
}

// The returned file goes to the trash once imported, when the user says
// Yes to its removal; a newer return that took its name meanwhile, or one
// written over it, is no file that was imported: it stays, and the user is told.
TEST_F(FrettleSetTest, AReturnedFileRemovedAfterItsImportGoesToTheTrashOnlyAsItWasImported)
{
    ASSERT_TRUE(Open());
    // The files in the desktop's trash of this user (the test's data folder),
    // or in the one of the returned file's disk, that hold the bytes.
    const auto trashed = [](const QString& returned, const QByteArray& bytes) {
        QStringList found;
        for (const QString& trash : {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                         QStringLiteral("/Trash"),
                                     QStorageInfo(QFileInfo(returned).path()).rootPath() +
                                         QStringLiteral("/.Trash-") + QString::number(::getuid())}) {
            // Looked for by content and not by name: a trash gives a file another name when its
            // own is already taken there, and the returned files of these cases are all called
            // Back.qmas.
            QDirIterator it(trash + QStringLiteral("/files"), QDir::Files);
            while (it.hasNext())
                if (const QString path = it.next(); qmtest::ReadBytes(path) == bytes) found << path;
        }
        return found;
    };
    const QByteArray newer = "a newer return";
    const struct
    {
        const char* what;
        std::function<void(const QString& returned)> meanwhile; // while the import asks
        bool removed;
    } cases[] = {
        {"as it was imported", [](const QString&) {}, true},
        {"a newer return put in its place",
         [&newer](const QString& returned) {
             // Written under another name and then renamed over the returned file, so the path
             // leads to a different file. The C function is used because QFile::rename refuses a
             // target that exists. The last case instead keeps the path and changes the content,
             // so the two cannot be told by the same sign alone.
             const QString arrived = returned + QStringLiteral(".part");
             ASSERT_TRUE(WriteFile(arrived, newer));
             ASSERT_TRUE(::rename(QFile::encodeName(arrived).constData(),
                                  QFile::encodeName(returned).constData()) == 0);
         },
         false},
        {"written over in place",
         [&newer](const QString& returned) { ASSERT_TRUE(WriteFile(returned, newer)); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto member = AddMember();
        ASSERT_TRUE(member);
        const QString returned = Return(Export(member->GetID().ToInt32()));
        // Read before the import, since afterwards the file may be in the trash or replaced.
        const QByteArray bytes = qmtest::ReadBytes(returned);
        asked.clear();
        // Asked whether to remove it once it is known as a return: Yes, and the file may change then.
        VizuGUIConstUtil_UI::Testing::SetDialogScript([&](const DialogRequest& request) {
            asked.push_back(request);
            if (request.textKey == QStringLiteral("RemoveImportedAssignment")) c.meanwhile(returned);
            return answer;
        });
        // Built here and not through Import, which would set RemoveAfter and so keep the question
        // from being asked.
        const auto data = std::make_shared<Dictionary>();
        data->SetValue(QStringLiteral("AssignmentPackage"), Variant(FolderItem::FromPath(returned)));
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(set->ImportAssignmentPackage_TaskCallback(data));
        }
        EXPECT_FALSE(member->IsExported());
        QStringList keys;
        for (const DialogRequest& request : asked)
            keys << request.textKey;
        if (c.removed) {
            EXPECT_FALSE(QFileInfo::exists(returned));
            EXPECT_EQ(trashed(returned, bytes).size(), 1) << "the returned file lies in the trash, whole";
            EXPECT_EQ(keys, QStringList{QStringLiteral("RemoveImportedAssignment")});
            continue;
        }
        EXPECT_EQ(qmtest::ReadBytes(returned), newer) << "the newer file stays where it is";
        // The newer bytes must not be in a trash either, which would mean that the file had been
        // removed and only then found to be another one.
        EXPECT_TRUE(trashed(returned, newer).isEmpty());
        // The order matters: first the question, then the notice that the file had changed and was
        // left.
        EXPECT_EQ(keys, (QStringList{QStringLiteral("RemoveImportedAssignment"),
                                     QStringLiteral("RemoveImportedAssignmentChanged")}));
        EXPECT_TRUE(asked.back().message.contains(QStringLiteral("\"Back.qmas\"")))
            << asked.back().message.toStdString();
        QFile::remove(returned);
    }
}

// Where no trash can be made for the returned file, the user is asked again
// with words that say deleting it cannot be undone; the file goes only on
// Delete.
TEST_F(FrettleSetTest, WhereNoTrashTakesTheReturnedFileItIsDeletedOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(Open());
    const auto member = AddMember();
    ASSERT_TRUE(member);
    // The home trash cannot be made: a file stands in its place.
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    QDir(trash).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(trash).path()));
    // With an ordinary file at this path the trash folder cannot be created.
    ASSERT_TRUE(WriteFile(trash, "not a trash"));
    // OK and closing the dialog both keep the file; deleting takes the alternate button. A user
    // who just presses Enter or Escape therefore loses nothing.
    const struct
    {
        const char* what;
        e_DialogResult answer;
        bool kept;
    } cases[] = {{"kept", e_DialogResult::OK, true},
                 {"kept when closed", e_DialogResult::Cancel, true},
                 {"deleted for good", e_DialogResult::Alternate, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString returned = Return(Export(member->GetID().ToInt32()));
        asked.clear();
        answer.result = c.answer;
        {
            VizuModule_Log::TestCapture quiet;
            // RemoveAfter is set, so the first question is skipped and the one about deleting for
            // good is the only dialog. The import counts as done in all three cases, whatever
            // becomes of the file.
            ASSERT_TRUE(Import(returned, true));
        }
        // Set back at once, so that the next turn's export and packing do not meet this case's
        // answer.
        answer.result = e_DialogResult::OK;
        EXPECT_FALSE(member->IsExported());
        EXPECT_EQ(QFileInfo::exists(returned), c.kept);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front().textKey, QStringLiteral("RemoveImportedAssignmentForGood"));
        EXPECT_TRUE(asked.front().message.contains(QStringLiteral("\"Back.qmas\"")))
            << asked.front().message.toStdString();
        EXPECT_TRUE(asked.front().explanation.contains(QStringLiteral("cannot be undone")))
            << asked.front().explanation.toStdString();
    }
    // The data folder is not made anew for each test, and the file would keep later ones from
    // having a trash.
    QFile::remove(trash);
}

// Beside its package an export makes only entries marked as its own and
// removes only those a killed export of that package left; whatever else
// stands there, the user's, is left as it was, also a link in a staging
// folder's shape (never followed).
TEST_F(FrettleSetTest, AnExportRemovesBesideItsPackageOnlyWhatAnExportOfItLeft)
{
    ASSERT_TRUE(Open());
    const QString exportFolder = qmtest::MakeTempFolder(QStringLiteral("export"));
    const QString outside = qmtest::MakeTempFolder(QStringLiteral("outside"));
    ASSERT_TRUE(WriteFile(outside + QStringLiteral("/kept"), "kept"));
    // Makes a folder at the path that holds a file of an assignment folder.
    const auto assignmentFile = [](const QString& name, const QByteArray& bytes) {
        // Name and bytes are captured by value: the closure is called long after the arguments of
        // this outer lambda are gone.
        return [name, bytes](const QString& path) {
            return QDir().mkpath(path + QStringLiteral("/Assignment")) &&
                   WriteFile(path + QStringLiteral("/Assignment/") + name, bytes);
        };
    };
    // Each case puts one entry beside the coming package, and ours tells whether the export may
    // remove it. Two cases are folders with the same kind of name, one made by hand and one by
    // MakeStagingFolder, and only the second may go: for a folder the name is not enough.
    const struct
    {
        const char* what;
        QString suffix; // of the entry beside the package
        std::function<bool(const QString& path)> leave;
        bool ours;
    } cases[] = {
        {"a folder of the user's named like the staging folders of earlier versions",
         QStringLiteral(".contents"), assignmentFile(QStringLiteral("Notes.xml"), "the user's"), false},
        {"a file of the user's shaped like the temporaries of earlier versions", QStringLiteral(".Ab12Cd"),
         [](const QString& path) { return WriteFile(path, "the user's"); }, false},
        {"a link in a staging folder's shape", QStringLiteral(".Zz99Yy.qmpart"),
         [&outside](const QString& path) { return QFile::link(outside, path); }, false},
        {"a folder of the user's named exactly like a staging folder", QStringLiteral(".Ab12Cd.qmpart"),
         assignmentFile(QStringLiteral("Notes.xml"), "the user's"), false},
        {"a staging folder a killed export left", QStringLiteral(".Ef34Gh.qmpart"),
         [&assignmentFile](const QString& path) {
             // Made as an export makes it, under the name of its own it took.
             const QString made =
                 ZipWriter::MakeStagingFolder(path.chopped(qsizetype{sizeof(".Ef34Gh.qmpart") - 1}));
             // The size less one is 14, the suffix without its terminating zero, so chopping it
             // off gives the package's path. The folder made for that path is renamed to the name
             // the case expects, and whatever marks it as the program's moves with it.
             return !made.isEmpty() && QDir().rename(made, path) &&
                    assignmentFile(QStringLiteral("Preferences.qmp"), "left")(path);
         },
         true},
        {"a temporary archive a killed export left", QStringLiteral(".Ab12Cd.qmpart"),
         [](const QString& path) { return WriteFile(path, "PK left"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A member of its own, not out yet.
        const auto member = AddMember();
        ASSERT_TRUE(member);
        // The package's name has to be known before the export, because the entry must already lie
        // beside it. It is put together from set, member and system ending as the export does it;
        // expected below would show a difference.
        const QString name =
            QMFrettleSet::SafeFileName(set->GetName() + QStringLiteral(" - ") + member->GetName() +
                                       QMPackageSystems::PackageExtension({true, false}));
        const QString beside = exportFolder + QLatin1Char('/') + name;
        const QString entry = beside + c.suffix;
        QDir(exportFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(exportFolder));
        ASSERT_TRUE(c.leave(entry));
        const auto before = Snapshot(exportFolder);
        // Empty for anything that is no link, so the comparison after the export means something
        // for the link alone and holds trivially for the rest.
        const QString target = QFileInfo(entry).symLinkTarget();
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(
                set->ExportAssignmentPackage_TaskCallback(ExportTaskData(exportFolder, {member->GetID()})));
        }
        // Beside the package nothing may stand but the user's entry, so this also catches a
        // staging folder of the export's own that was not cleared away.
        QStringList expected{name};
        if (!c.ours) expected << QFileInfo(entry).fileName();
        expected.sort();
        EXPECT_EQ(QDir(exportFolder)
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  expected);
        EXPECT_EQ(UnzipProblem(beside), QString());
        if (c.ours) continue;
        const auto after = Snapshot(exportFolder);
        // Goes through the files from before the export and ignores new ones, as the package
        // itself is new.
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(QFileInfo(entry).symLinkTarget(), target);
        // The file behind the link is still there with its text, so the export did not clear the
        // linked folder through the link.
        EXPECT_EQ(qmtest::ReadBytes(outside + QStringLiteral("/kept")), QByteArray("kept"));
    }
}

// A full disk under the export folder or the member: the older package stays
// until a new one is complete, no staging folder is left, "Exported" stays as
// it was, the member's files are as they were, and the user is told.
TEST_F(FrettleSetTest, AnExportOrAnImportOntoAFullDiskKeepsWhatWasThereAndIsTold)
{
    ASSERT_TRUE(Open());
    const auto member = AddMember();
    ASSERT_TRUE(member);
    const QString package = Export(member->GetID().ToInt32());
    ASSERT_FALSE(package.isEmpty());
    // Once out and back leaves the member in, with a finished package in the export folder: the
    // state a failing export must preserve.
    const QString returned = Return(package);
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(Import(returned));
    }
    const QByteArray older = qmtest::ReadBytes(package);
    const QString exportFolder = QFileInfo(package).path();
    const auto full = [] {
        // Every write fails from the first on, so the export cannot complete its new package.
        FileWrite::Testing::SetStepHook(
            [](const char* what) { return QByteArray(what) == "write" ? ENOSPC : 0; });
    };

    full();
    asked.clear();
    // The same folder as before, so the new package would take the older one's name and place.
    const auto data = ExportTaskData(exportFolder, {member->GetID()});
    {
        VizuModule_Log::TestCapture quiet;
        EXPECT_FALSE(set->ExportAssignmentPackage_TaskCallback(data));
    }
    FileWrite::Testing::SetStepHook({});
    EXPECT_EQ(qmtest::ReadBytes(package), older);
    EXPECT_EQ(QDir(exportFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(package).fileName()});
    // Staging may also happen in the program's temporary folder, so that is searched too, at every
    // depth.
    QDirIterator staged(VizuModule_FolderItem::g_TempFolder->NativePath(), {QStringLiteral("*.qmpart")},
                        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    EXPECT_FALSE(staged.hasNext()) << "no staging folder is left";
    EXPECT_FALSE(member->IsExported());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().textKey, "ExportAssignmentFailed");

    // Out again; its return meets a member folder without room.
    const QString again = Export(member->GetID().ToInt32());
    ASSERT_FALSE(again.isEmpty());
    const QString back = Return(again, QStringLiteral("Again.qmas"));
    const QString memberFolder = member->GetFolder()->NativePath();
    const auto before = Snapshot(memberFolder);
    // Set at the first folder made and then kept, so that writes fail from there on and not
    // before. For the steps write, mkdir, write the hook gives 0, 0 and ENOSPC: the import gets
    // through its early writes and fails once it has begun to make folders.
    bool changing = false;
    FileWrite::Testing::SetStepHook([&changing](const char* what) {
        changing = changing || QByteArray(what) == "mkdir";
        return changing && QByteArray(what) == "write" ? ENOSPC : 0;
    });
    asked.clear();
    {
        VizuModule_Log::TestCapture quiet;
        EXPECT_FALSE(Import(back));
    }
    FileWrite::Testing::SetStepHook({});
    EXPECT_EQ(Snapshot(memberFolder), before);
    // Still out, so the user can import the same file once there is room.
    EXPECT_TRUE(member->IsExported());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().textKey, "ImportAssignmentFailed");
    // The system's own text for ENOSPC has to reach the user, not just the fact that the import
    // failed.
    EXPECT_TRUE(asked.back().message.contains(QStringLiteral("No space left on device")))
        << asked.back().message.toStdString();
}

// Killed at any file call of its export, the member is found by the next
// program either out with its new package whole in place or in as it was,
// beside the older package or none. It counts as out only when the new
// package had taken its place: a temporary deleted or an export folder gone
// before the next start leave it in, and so does a package sent on before its
// mark was finished. What the kill left beside the package goes with the next
// export.
TEST_F(FrettleSetTest, AnExportKilledAtAnyFileCallLeavesTheMemberOutWithItsNewPackageOrInAsItWas)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(Open());
    const auto member = AddMember();
    ASSERT_TRUE(member);
    // Out once and back, with the notes of its return: only the new package holds them.
    const QString older = Export(member->GetID().ToInt32());
    ASSERT_FALSE(older.isEmpty());
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(Import(Return(older)));
    }
    const QString exportFolder = QFileInfo(older).path();
    const QString name = QFileInfo(older).fileName();
    const QByteArray olderBytes = qmtest::ReadBytes(older);
    ASSERT_TRUE(set->Close(true));
    // A copy of the closed set from which every turn starts, as a kill may leave the set itself in
    // any state between in and out.
    const QString pristine = qmtest::MakeTempFolder(QStringLiteral("pristine"));
    qmtest::CopyFolder(root, pristine);

    // The set as the next program finds it: whether its one member is out.
    const auto reopened = [this](bool& out) {
        const auto next = QMFrettleSet::New(session, nullptr);
        VizuModule_Log::TestCapture quiet;
        const bool opened = next->OpenFolder(FolderItem::FromPath(root), false);
        const auto member = OnlyMember(*next);
        out = member && member->IsExported();
        next->Destructor();
        return opened && member;
    };
    const auto exportData = [&exportFolder](const Variant& id) { return ExportTaskData(exportFolder, {id}); };
    const auto entries = [&exportFolder] {
        return QDir(exportFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // Where the user sends the package on before the next start.
    const QString sent = qmtest::MakeTempFolder(QStringLiteral("sent")) + QLatin1Char('/') + name;
    // The new package, whole, at the path.
    const auto isNew = [](const QString& path) {
        return UnzipProblem(path).isEmpty() &&
               ZipEntryNames(path).contains(QStringLiteral("Assignment/Notes.xml"));
    };
    // What the user does before the next start.
    enum class e_Before { Nothing, SendOn, DeleteTemporaries, DeleteFolder };
    const struct
    {
        const char* what;
        bool withOlder;
        e_Before before;
    } cases[] = {{"beside the older package", true, e_Before::Nothing},
                 {"into a folder without one", false, e_Before::Nothing},
                 {"beside the older package, sent on before the next start", true, e_Before::SendOn},
                 {"beside the older package, what lies beside it deleted before the next start", true,
                  e_Before::DeleteTemporaries},
                 {"into a folder deleted before the next start", false, e_Before::DeleteFolder}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int status = 0;
        bool completed = false;
        int outs = 0;
        for (int kill = 1; !completed && kill < 2000; ++kill) {
            SCOPED_TRACE(kill);
            // Everything a turn can change is put back: the set, the export folder, the place the
            // package is sent to and, where the case has one, the older package.
            qmtest::CopyFolder(pristine, root);
            QDir(exportFolder).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(exportFolder));
            // QFile::rename does not overwrite, so a package sent on in the turn before would make
            // the next sending fail.
            QFile::remove(sent);
            if (c.withOlder) {
                ASSERT_TRUE(WriteFile(older, olderBytes));
            }
            // Opened first, so that the steps counted are the export's.
            EXPECT_EXIT(
                {
                    VizuModule_Log::TestCapture quiet;
                    set->OpenFolder(FolderItem::FromPath(root), false);
                    const auto only = OnlyMember(*set);
                    qmtest::KilledAtStep(kill, [&] {
                        if (only) set->ExportAssignmentPackage_TaskCallback(exportData(only->GetID()));
                    });
                },
                [&status](int code) {
                    status = code;
                    return true;
                },
                "");
            completed = WIFEXITED(status);
            // Asked right after the kill and before the user's step below, which may move or
            // delete the package this looks at.
            const bool placed = isNew(older);
            switch (c.before) {
            case e_Before::Nothing:
                break;
            case e_Before::SendOn:
                if (QFileInfo::exists(older)) {
                    ASSERT_TRUE(QFile::rename(older, sent));
                }
                break;
            case e_Before::DeleteTemporaries:
                // The list is made once before the loop, so deleting while going through it does
                // no harm. An entry may be a temporary archive or a staging folder; remove fails
                // on a folder, and then the recursive way is tried.
                for (const QString& entry : entries())
                    if (entry != name) {
                        ASSERT_TRUE(QFile::remove(exportFolder + QLatin1Char('/') + entry) ||
                                    QDir(exportFolder + QLatin1Char('/') + entry).removeRecursively());
                    }
                break;
            case e_Before::DeleteFolder:
                ASSERT_TRUE(QDir(exportFolder).removeRecursively());
                break;
            }
            const bool sentOn = c.before == e_Before::SendOn;
            const bool kept = c.before == e_Before::Nothing || c.before == e_Before::DeleteTemporaries;
            const QString package = sentOn ? sent : older;
            // What the export folder holds when the kill left nothing extra: the older package if
            // the case has one and it was neither sent on nor deleted, otherwise nothing.
            const QStringList left = c.withOlder && kept ? QStringList{name} : QStringList();
            bool out = false;
            // This opening is where the program settles an export that was cut short, so the
            // checks below look at the disk after it.
            ASSERT_TRUE(reopened(out));
            if (out) {
                ++outs;
                EXPECT_TRUE(placed) << "out only once the new package whole took its place";
                // With the folder gone there is no package left to look at; that the member is out
                // because the package had been placed is already checked.
                if (c.before == e_Before::DeleteFolder) continue;
                EXPECT_TRUE(isNew(package)) << "the new package, whole, not the older one";
                EXPECT_EQ(entries(), kept ? QStringList{name} : QStringList()) << "nothing left beside it";
                continue;
            }
            // A package sent on before its mark was finished was the older one or the new one.
            if (!(sentOn && placed)) {
                // The member is in, so the path must hold the older package byte for byte. Where
                // there was none, or its folder was deleted, reading has to give no bytes: a new
                // package beside a member that counts as in would be a contradiction.
                EXPECT_EQ(qmtest::ReadBytes(package),
                          c.withOlder && c.before != e_Before::DeleteFolder ? olderBytes : QByteArray())
                    << "the member is in, its package as it was";
            }
            // With nothing left over there is nothing for another export to clear, and the turn
            // ends here.
            if (entries() == left) continue;
            // What the kill left goes with the next export.
            bool outNow = false;
            {
                ASSERT_TRUE(set->OpenFolder(FolderItem::FromPath(root), false));
                VizuModule_Log::TestCapture quiet;
                const auto only = OnlyMember(*set);
                ASSERT_TRUE(only);
                // A complete export by this process, over whatever the kill left. Afterwards the
                // folder must hold the package and nothing else, and the member must be out.
                EXPECT_TRUE(set->ExportAssignmentPackage_TaskCallback(exportData(only->GetID())))
                    << quiet.Messages().join(QLatin1Char('\n')).toStdString();
                ASSERT_TRUE(set->Close(true));
            }
            ASSERT_TRUE(reopened(outNow));
            EXPECT_TRUE(outNow);
            EXPECT_EQ(entries(), QStringList{name});
        }
        EXPECT_TRUE(completed);
        // The run that completes has to leave the member out, so zero would mean that the checks
        // for an exported member were not reached once.
        EXPECT_GT(outs, 0);
    }
}

// Offers files that must be refused while the member is out, so that its state alone would let a
// return in. Each case names the log text and the alert that must result, so a refusal for the
// wrong reason fails too. The last part is different: there the import succeeds, but a path in the
// returned preferences is not taken over.
TEST_F(FrettleSetTest, HostileReturnedFilesAreRefusedAndTouchNoMember)
{
    ASSERT_TRUE(Open());
    const auto member = AddMember();
    ASSERT_TRUE(member);
    const QString package = Export(member->GetID().ToInt32());
    ASSERT_FALSE(package.isEmpty());
    const QString memberFolder = member->GetFolder()->NativePath();
    const QString prefs = qmtest::ReadText(memberFolder + QStringLiteral("/Preferences.qmp"));

    const QString place = qmtest::MakeTempFolder(QStringLiteral("hostile"));
    const auto zipOf = [&](const QString& name, const std::vector<qmtest::PackageEntry>& entries) {
        const QString file = place + QLatin1Char('/') + name;
        EXPECT_TRUE(qmtest::WritePackage(file, entries));
        return file;
    };
    // A lambda called on the spot. It returns a value, so it has to use EXPECT, as ASSERT can only
    // be used where nothing is returned. The file is a sound package in every way except that its
    // preferences mark it as a document's assignment.
    const QString documentAssignment = [&] {
        const QString unpacked = qmtest::MakeTempFolder(QStringLiteral("doc"));
        EXPECT_TRUE(
            VizuModule_FolderItem::Unzip(FolderItem::FromPath(package), FolderItem::FromPath(unpacked)));
        const auto copy = QMAssignment::New(session);
        VizuModule_Log::TestCapture quiet;
        EXPECT_TRUE(copy->OpenAssignmentFolder(FolderItem::FromPath(unpacked + QStringLiteral("/Assignment")),
                                               nullptr, true));
        copy->SetPref(QStringLiteral("DocumentAssignment"), Variant(true));
        EXPECT_TRUE(copy->SavePrefs());
        // Taken down before the folder is packed, so the package is made from a folder nobody has
        // open.
        copy->Destructor();
        const QString file = place + QStringLiteral("/Document.qmas");
        EXPECT_TRUE(ZipFolder(unpacked, file));
        return file;
    }();
    const QString garbage = place + QStringLiteral("/Garbage.qmas");
    ASSERT_TRUE(WriteFile(garbage, "neither zip nor volume"));
    const QString linked = place + QStringLiteral("/Linked.qmas");
    WriteLinkArchive(linked);
    struct Case
    {
        QString file;
        QString why;
        QString told; // the key of the alert the user sees
    };
    const QString unreadable = QStringLiteral("AssignmentImport_ReadError");
    const std::vector<Case> cases = {
        {zipOf(QStringLiteral("Climb.qmas"), {{"../x", "climb"}}), QStringLiteral("Refusing entry \"../x\""),
         unreadable},
        {zipOf(QStringLiteral("Absolute.qmas"), {{"/tmp/i63-absolute-entry", "absolute"}}),
         QStringLiteral("Refusing entry \"/tmp/i63-absolute-entry\""), unreadable},
        {linked, QStringLiteral("could not be unzipped"), unreadable},
        {documentAssignment, QStringLiteral("User tried to import document Assignment into Frettle Set."),
         QStringLiteral("AssignmentImport_DocumentAssignment")},
        {garbage, QStringLiteral("virtual volume could not be unpacked"), unreadable},
        {zipOf(QStringLiteral("Empty.qmas"), {{"Assignment/readme.txt", "no assignment here"}}),
         QStringLiteral("Failed to open Assignment folder."), QStringLiteral("AssignmentImport_OpenError")},
    };
    // Covers the whole set and not just the member, so a file written to Base or to another place
    // in the set shows as well.
    const auto before = Snapshot(root);
    for (const Case& c : cases) {
        const QString& file = c.file;
        SCOPED_TRACE(file.toStdString());
        asked.clear();
        VizuModule_Log::TestCapture quiet;
        EXPECT_FALSE(Import(file));
        EXPECT_TRUE(quiet.Messages().join(QLatin1Char('\n')).contains(c.why))
            << quiet.Messages().join("\n").toStdString();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front().kind, DialogRequest::e_Kind::Alert);
        // The catalogue's text may go on after the part shown as the message, so the message need
        // only be its beginning. Every text starts with the empty one, though, which is why an
        // empty message is ruled out just below.
        EXPECT_TRUE(VizuConstUtil_Language::GetTextMessage(c.told, false).startsWith(asked.front().message))
            << asked.front().message.toStdString();
        EXPECT_FALSE(asked.front().message.isEmpty());
        EXPECT_EQ(Snapshot(root), before);
        EXPECT_TRUE(member->IsExported());
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(place).path() + QStringLiteral("/x")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/i63-absolute-entry")));
    EXPECT_EQ(qmtest::ReadText(memberFolder + QStringLiteral("/Preferences.qmp")), prefs);
    // One file per case and nothing more: no refused file was removed, and nothing was unpacked
    // beside them.
    EXPECT_EQ(QDir(place).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
              static_cast<qsizetype>(cases.size()));
    // The import's working folder is cleared after a refusal too; otherwise unpacked files of one
    // return could lie in the way of the next.
    EXPECT_TRUE(QDir(VizuModule_FolderItem::g_TempFolder->NativePath() + QStringLiteral("/ImportAssignment"))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());

    // A returned file name that climbs out of the member is never followed.
    const QString unpacked = qmtest::MakeTempFolder(QStringLiteral("climbing"));
    ASSERT_TRUE(VizuModule_FolderItem::Unzip(FolderItem::FromPath(package), FolderItem::FromPath(unpacked)));
    const QString returnedPrefs = unpacked + QStringLiteral("/Assignment/Preferences.qmp");
    QString text = qmtest::ReadText(returnedPrefs);
    ASSERT_TRUE(text.contains(QStringLiteral("Frettled.idml")));
    // The path leads from the member's folder, two levels below the set, to the original package
    // in Base. If it were taken over, work on the member would reach a file that belongs to the
    // whole set.
    text.replace(QStringLiteral("Frettled.idml"), QStringLiteral("../../Base/Original.idml"));
    ASSERT_TRUE(WriteFile(returnedPrefs, text.toUtf8()));
    const QString climbing = place + QStringLiteral("/Climbing.qmas");
    ASSERT_TRUE(ZipFolder(unpacked, climbing));
    const auto baseBefore = Snapshot(base);
    VizuModule_Log::TestCapture log;
    // The return is sound apart from that name, so it is imported; the member keeps its own file
    // name and Base stays untouched.
    EXPECT_TRUE(Import(climbing));
    EXPECT_FALSE(member->IsExported());
    EXPECT_EQ(Snapshot(base), baseBefore);
    EXPECT_EQ(member->GetPref(QStringLiteral("FrettledFile")).ToText(), QStringLiteral("Frettled.idml"));
}

// The returns are derived from a sound one, and that sound one is imported last. Its success shows
// that the refusals came from what was changed, and that none of them used up the member's being
// out.
TEST_F(FrettleSetTest, AReturnWhoseDocumentIsNoSoundPackageIsRefusedBeforeAnyFileChanges)
{
    ASSERT_TRUE(Open());
    const auto member = AddMember();
    ASSERT_TRUE(member);
    const QString returned = Return(Export(member->GetID().ToInt32()));
    const QByteArray digest =
        VizuModule_FolderItem::GetMD5(FolderItem::FromPath(base + QStringLiteral("/Assignment.indd")));
    const QString place = qmtest::MakeTempFolder(QStringLiteral("hostile"));
    const auto before = Snapshot(root);
    for (const qmtest::HostileReturn& c : qmtest::HostileReturns(returned, digest)) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = place + QLatin1Char('/') + c.name;
        ASSERT_TRUE(c.write(file));
        // Compared at the end of the turn: a refused file stays with the user as it was sent.
        const QByteArray sent = qmtest::ReadBytes(file);
        asked.clear();
        VizuModule_Log::TestCapture log;
        {
            // A gigabyte to spare: the bounds shrink with it, and nothing may run past it.
            const qmtest::MemoryLimit limit(rlim_t{1} << 30);
            EXPECT_FALSE(Import(file));
        }
        EXPECT_TRUE(log.Messages().join(QLatin1Char('\n')).contains(c.why))
            << log.Messages().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(asked.size(), 1u);
        // The message is a template: %1% takes the returned file's name and %2% the part the case
        // names. Both are filled in here before the comparison with what was shown.
        const QString told = VizuConstUtil_Language::GetTextMessage(c.told, false)
                                 .replace(QStringLiteral("%1%"), c.name)
                                 .replace(QStringLiteral("%2%"), c.part);
        EXPECT_TRUE(told.startsWith(asked.front().message)) << asked.front().message.toStdString();
        EXPECT_EQ(Snapshot(root), before);
        EXPECT_TRUE(member->IsExported());
        EXPECT_EQ(qmtest::ReadBytes(file), sent);
    }
    VizuModule_Log::TestCapture quiet;
    EXPECT_TRUE(Import(returned));
    EXPECT_FALSE(member->IsExported());
}

TEST_F(FrettleSetTest, ASetWhoseBaseOrAssignmentsFolderIsALinkIsRefusedAndNothingBehindItWritten)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(AddMember());
    ASSERT_TRUE(set->Close(false));
    const QString outside = qmtest::MakeTempFolder(QStringLiteral("outside"));
    // Opening through a link would write the digest behind it, and a new member would go there.
    const std::vector<std::pair<QString, std::function<bool(const QString&)>>> cases = {
        {QStringLiteral("Base"),
         [](const QString& folder) {
             return WriteFile(folder + QStringLiteral("/Assignment.indd"), "another document copy");
         }},
        {QStringLiteral("Assignments"), [](const QString&) { return true; }},
    };
    for (const auto& [name, prepare] : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString inside = root + QLatin1Char('/') + name;
        const QString target = outside + QLatin1Char('/') + name;
        // The real folder is moved out and linked back, so the set is complete when seen through
        // the link. Being a link is then the one reason left to refuse it.
        ASSERT_TRUE(QDir().rename(inside, target));
        ASSERT_TRUE(QFile::link(target, inside));
        ASSERT_TRUE(prepare(target));
        // Taken after prepare, whose change to the document would otherwise look like something
        // the program wrote.
        const auto behind = Snapshot(outside);
        asked.clear();
        VizuModule_Log::TestCapture log;
        EXPECT_FALSE(set->OpenFolder(FolderItem::FromPath(root), true));
        // Asked of a set that was refused and so is not open; the new member must fail as well
        // instead of being made through the link.
        EXPECT_FALSE(set->NewAssignment_TaskCallback(std::make_shared<Dictionary>()));
        EXPECT_TRUE(log.Contains(e_Level::Error, QStringLiteral("QMFrettleSet.OpenRootFolder : \"") + name +
                                                     QStringLiteral("\" is a symbolic link.")))
            << log.Messages().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(VizuConstUtil_Language::GetTextMessage(QStringLiteral("FrettleSet_Invalid"), false)
                        .startsWith(asked.front().message));
        EXPECT_EQ(Snapshot(outside), behind);
        EXPECT_FALSE(set->IsOpen());
        // Removing a link takes away the link and not the folder behind it. It has to go first, as
        // the folder could not be moved back to a name in use.
        ASSERT_TRUE(QFile::remove(inside));
        ASSERT_TRUE(QDir().rename(target, inside));
    }
    EXPECT_TRUE(Open());
}

// What stands in the place of a file of the set and cannot be read is told
// first, as the cause, and only then that the set could not be opened; each
// once, in the program's language.
TEST_F(FrettleSetTest, AFileOfTheSetThatIsNoOrdinaryFileIsToldBeforeTheSetIsToldInvalid)
{
    const char* const english =
        "Quillmate cannot read the file \"%1\": what stands in its place is not an ordinary file.";
    const struct
    {
        bool german;
        const char* set;
        const char* file;  // in the set
        const char* cause; // %1 the file
        const char* invalid;
    } rows[] = {
        {false, "Summer.qmts", "Base/Preferences.qmp", english,
         "The item you selected wasn't a valid Frettle Set."},
        // A file is told once a run: each row's set lies elsewhere.
        {true, "Sommer.qmts", "Base/Preferences.qmp",
         "Quillmate kann die Datei \"%1\" nicht lesen: An ihrer Stelle steht keine gewöhnliche Datei.",
         "Das gewählte Objekt ist kein gültiges Frettle Set."},
        {false, "Winter.qmts", "Base", english, "The item you selected wasn't a valid Frettle Set."},
    };
    // The rows check the text in two languages and with two places for the pipe: instead of a file
    // in Base, and instead of the Base folder itself.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.set);
        UseLanguage(row.german);
        const QString folder = QFileInfo(root).path() + QLatin1Char('/') + QLatin1String(row.set);
        // The first row's name is the one SetUp gave the set, so nothing is moved there; the
        // others rename the set for their turn and back at its end.
        ASSERT_TRUE(folder == root || QDir().rename(root, folder));
        const QString prefs = folder + QLatin1Char('/') + QLatin1String(row.file);
        {
            // Opening a named pipe for reading waits until someone writes to it, so a program that
            // opened this one without first looking at its kind would hang here.
            const qmtest::PipeInPlace pipe(prefs);
            ASSERT_TRUE(pipe.Made());
            // Delivers calls still queued from before, so that a message of the last row is not
            // counted in this one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            asked.clear();
            VizuModule_Log::TestCapture log;
            EXPECT_FALSE(set->OpenFolder(FolderItem::FromPath(folder), true));
            // A message posted as a queued call would still be waiting, since no event loop runs
            // in the test; this delivers it before the list is read.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QStringList told;
            for (const DialogRequest& request : asked)
                told << request.message;
            // The lists are compared whole, which settles the order as well as that each message
            // came exactly once.
            EXPECT_EQ(told,
                      (QStringList{QString::fromUtf8(row.cause).arg(prefs), QString::fromUtf8(row.invalid)}));
            EXPECT_TRUE(pipe.StillThere());
            EXPECT_FALSE(set->IsOpen());
        }
        ASSERT_TRUE(folder == root || QDir().rename(folder, root));
    }
}

TEST_F(FrettleSetTest, NamesFromOutsideBecomeOnePlainFileName)
{
    // Each replaced character becomes one underscore: the six of "../../" give six, and the slash
    // before x gives one more. A leading dot is replaced, so the result is not a hidden file. The
    // zero character would end the name in C functions, and an empty name cannot be a file, so it
    // becomes a single underscore.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("Summer - Week 1"), QStringLiteral("Summer - Week 1")},
        {QStringLiteral("../../etc/x"), QStringLiteral("______etc_x")},
        {QStringLiteral(".hidden"), QStringLiteral("_hidden")},
        {QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"), QStringLiteral("a_b")},
        {QString(), QStringLiteral("_")},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(QMFrettleSet::SafeFileName(name), expected) << name.toStdString();
}

// One file goes through three outcomes in turn: cancelled by the user, broken, and converted. The
// cancelled file is the one converted at the end, so it must have come through the refusal whole.
TEST_F(FrettleSetTest, TheSingleFileFormConvertsAndABrokenOrCancelledFileStaysAsItWas)
{
    const QString volume = qmtest::MakeTempFolder(QStringLiteral("single")) + QStringLiteral("/Old.qmts");
    ASSERT_TRUE(
        VizuModule_FolderItem::SaveVirtualVolume(FolderItem::FromPath(volume), FolderItem::FromPath(root)));
    const QByteArray bytes = qmtest::ReadBytes(volume);

    answer = {e_DialogResult::Cancel, false, true};
    EXPECT_FALSE(set->OpenFile(FolderItem::FromPath(volume), true));
    EXPECT_EQ(qmtest::ReadBytes(volume), bytes);

    const QString broken = QFileInfo(volume).path() + QStringLiteral("/Broken.qmts");
    ASSERT_TRUE(WriteFile(broken, "not a volume"));
    answer = {e_DialogResult::OK, false, true};
    {
        VizuModule_Log::TestCapture quiet;
        EXPECT_FALSE(set->OpenFile(FolderItem::FromPath(broken), true));
    }
    EXPECT_TRUE(QFileInfo(broken).isFile());
    EXPECT_EQ(qmtest::ReadBytes(broken), QByteArray("not a volume"));

    VizuModule_Log::TestCapture quiet;
    // The answer is still the OK given for the broken file. The converted set takes the file's own
    // path, so the same name that was a file is a folder afterwards.
    EXPECT_TRUE(set->OpenFile(FolderItem::FromPath(volume), true));
    EXPECT_TRUE(QFileInfo(volume).isDir());
    EXPECT_TRUE(QFileInfo::exists(volume + QStringLiteral("/Base/Original.idml")));
    EXPECT_EQ(set->GetName(), QStringLiteral("Old"));
}

// A conversion killed at any moment: while it unpacks, at any file call after,
// or while it tells that the file is broken. The file's place holds the file
// as it was, or the whole set the next program opens.
TEST_F(FrettleSetTest, AConversionKilledAtAnyMomentLeavesTheFileOrTheWholeSet)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const QString single = qmtest::MakeTempFolder(QStringLiteral("single"));
    const QString volume = single + QStringLiteral("/Old.qmts");
    ASSERT_TRUE(
        VizuModule_FolderItem::SaveVirtualVolume(FolderItem::FromPath(volume), FolderItem::FromPath(root)));
    const QByteArray original = qmtest::ReadBytes(volume);
    const QString broken = single + QStringLiteral("/Broken.qmts");
    ASSERT_TRUE(WriteFile(broken, "not a volume"));

    // In a child process: the conversion, killed at its step of that number
    // (unpacked items and file calls counted together), or when it alerts.
    const auto killedAt = [this](int kill, const QString& file) {
        int step = 0;
        const auto count = [&step, kill] {
            // The count is raised before it is compared and so starts at 1. A kill of 0 is
            // therefore not reached by counting, which leaves the alert as the only thing that
            // kills.
            if (++step == kill) std::raise(SIGKILL);
        };
        VizuModule_FolderItem::Testing::SetExtractionStep(count);
        FileWrite::Testing::SetStepHook([&count](const char*) {
            count();
            return 0;
        });
        VizuGUIConstUtil_UI::Testing::SetDialogScript([](const DialogRequest& request) {
            if (request.kind == DialogRequest::e_Kind::Alert) std::raise(SIGKILL);
            return DialogAnswer{e_DialogResult::OK, false, true};
        });
        VizuModule_Log::TestCapture quiet;
        set->OpenFile(FolderItem::FromPath(file), true);
        _exit(0);
    };

    // The broken file brings up the alert, and the child dies there. The file must already be
    // whole at that moment and not be put back only after the user has read the message. Without
    // an alert the child would exit normally and this line would fail.
    EXPECT_EXIT(killedAt(0, broken), ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(qmtest::ReadBytes(broken), QByteArray("not a volume"));

    int status = 0;
    bool completed = false;
    for (int kill = 1; !completed && kill < 500; ++kill) {
        SCOPED_TRACE(kill);
        EXPECT_EXIT(
            killedAt(kill, volume),
            [&status](int code) {
                status = code;
                return true;
            },
            "");
        completed = WIFEXITED(status);
        // Still the file: it must be the old one, byte for byte, and can serve the next kill as it
        // is. Anything else at this path, or nothing, goes on to the opening below and has to be a
        // whole set.
        if (QFileInfo(volume).isFile()) {
            EXPECT_EQ(qmtest::ReadBytes(volume), original);
            continue;
        }
        const auto next = QMFrettleSet::New(session, nullptr);
        {
            VizuModule_Log::TestCapture quiet;
            EXPECT_TRUE(next->OpenFolder(FolderItem::FromPath(volume), true));
        }
        // The set the file was made from lies untouched in root, so its package serves for
        // comparison.
        EXPECT_EQ(qmtest::ReadBytes(volume + QStringLiteral("/Base/Original.idml")),
                  qmtest::ReadBytes(base + QStringLiteral("/Original.idml")));
        next->Destructor();
        // Leaves the converted set in place for the last check, instead of putting the file back.
        if (completed) break;
        ASSERT_TRUE(QDir(volume).removeRecursively());
        ASSERT_TRUE(WriteFile(volume, original));
    }
    EXPECT_TRUE(completed);
    EXPECT_TRUE(QFileInfo(volume).isDir());
}

} // namespace

namespace {

TEST_F(FrettleSetTest, RemovalAsksNamesTheSelectionAndRemembersANeverShowAnswer)
{
    ASSERT_TRUE(Open());
    std::vector<QString> folders;
    for (int i = 0; i < 3; ++i)
        folders.push_back(AddMember()->GetFolder()->NativePath());
    // The three members have the IDs 0, 1 and 2 in the order they were made; the first two are
    // selected.
    set->SetSelected({Variant(0), Variant(1)});

    answer = {e_DialogResult::Cancel, false, true};
    asked.clear();
    set->RemoveSelected();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_TRUE(
        asked.back().message.startsWith(QStringLiteral("Are you sure you want to remove the selected")));
    // The bound is the last index and not the count: 2 means that all three members are still
    // there.
    EXPECT_EQ(set->GetDataBound(), 2);

    // Remove, remembered: the removal runs as task kRemoveAssignments's body.
    answer = {e_DialogResult::OK, true, true};
    set->RemoveSelected();
    // The IDs are passed by hand as the task would receive them, and the removal runs here at
    // once.
    const auto data = std::make_shared<Dictionary>();
    data->SetValue(QStringLiteral("AssignmentIDs"), VariantArray::Wrap({Variant(0), Variant(1)}));
    {
        VizuModule_Log::TestCapture quiet;
        EXPECT_TRUE(set->RemoveAssignments_TaskCallback(data));
    }
    // The member left keeps its ID 2; IDs are not closed up after a removal, so they are no
    // positions.
    EXPECT_EQ(set->GetDataKeys(), std::vector<Variant>{Variant(2)});
    EXPECT_FALSE(QFileInfo::exists(folders[0]));
    EXPECT_FALSE(QFileInfo::exists(folders[1]));
    EXPECT_TRUE(QFileInfo::exists(folders[2]));

    asked.clear();
    set->SetSelected({Variant(2)});
    set->RemoveSelected();
    EXPECT_TRUE(asked.empty()) << "the remembered answer";
}

// The mark is set directly as a preference, as the queries read the mark and need no package. One
// exported member in a selection outweighs the others: 0 with 2 counts as exported and not as
// non-exported, 0 with 1 as non-exported but not single, and an empty selection as none of these.
TEST_F(FrettleSetTest, TheSelectionQueriesFollowTheExportedMembers)
{
    ASSERT_TRUE(Open());
    for (int i = 0; i < 3; ++i)
        AddMember();
    set->GetAssignmentByID(Variant(2))->SetPref(QStringLiteral("Exported"), Variant(true));
    EXPECT_TRUE(set->HasExported());
    struct Case
    {
        std::vector<Variant> selection;
        bool nonExported;
        bool singleNonExported;
        bool selectedExported;
    };
    const std::vector<Case> cases = {
        {{}, false, false, false},
        {{Variant(0)}, true, true, false},
        {{Variant(0), Variant(1)}, true, false, false},
        {{Variant(2)}, false, false, true},
        {{Variant(0), Variant(2)}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.size());
        set->SetSelected(c.selection);
        EXPECT_EQ(set->HasNonExportedSelection(), c.nonExported);
        EXPECT_EQ(set->HasSingleNonExportedSelection(), c.singleNonExported);
        EXPECT_EQ(set->HasSelectedExported(), c.selectedExported);
    }
}

TEST_F(FrettleSetTest, CancelledExportOptionsWriteNoPackage)
{
    ASSERT_TRUE(Open());
    AddMember();
    set->SetSelected({Variant(0)});
    const QString target = qmtest::MakeTempFolder(QStringLiteral("export"));
    // The user does pick a folder here, so it is the cancelled options that stop the export and
    // not a missing target.
    OpenDialog::SetTestScript([&](const OpenDialog::Request&) { return FolderItem::FromPath(target); });
    session->messages.clear();
    set->ExportAssignmentPackage();
    OpenDialog::SetTestScript({});
    // The question is remembered under this key, so its exact spelling matters: with another one,
    // answers users have already given would no longer be found.
    EXPECT_EQ(session->exportKeys,
              QStringList{QStringLiteral("QM1.3.0_NeverShowWarning_ExportAssignmentForOS")});
    EXPECT_TRUE(session->messages.contains(QStringLiteral("Didn't Export Assignment")));
    EXPECT_TRUE(QDir(target).isEmpty());
}

TEST_F(FrettleSetTest, ANewMemberWhoseSetCannotBeSavedIsTakenOutFolderAndAll)
{
    ASSERT_TRUE(Open());
    // With this key held the set cannot be saved, so the new member gets as far as the save and
    // has to be undone from there.
    ASSERT_TRUE(VizuConstUtil_Busy::SetBusy(QStringLiteral("SaveFrettleSet")));
    {
        VizuModule_Log::TestCapture quiet;
        EXPECT_FALSE(set->NewAssignment_TaskCallback(std::make_shared<Dictionary>()));
    }
    // Busy keys outlast the test, so this is given back before any check.
    VizuConstUtil_Busy::SetFree(QStringLiteral("SaveFrettleSet"));
    EXPECT_FALSE(set->HasData());
    EXPECT_FALSE(set->HasNewAssignment());
    // The member's folder must go too, or the next opening could find a member the user was told
    // was not made.
    EXPECT_TRUE(QDir(root + QStringLiteral("/Assignments")).isEmpty());
}

// The assignment's two private single-file operations, reached by a test's subclass.
class SingleFileAssignment : public QMAssignment
{
public:
    using QMAssignment::OpenVirtualVolume;
    using QMAssignment::SaveAsVirtualVolume;
};

TEST_F(FrettleSetTest, AnAssignmentOpensFromItsSingleFileAndIsSavedToOneWithABackupBetween)
{
    // The subclass has to be made directly and its Constructor called by hand; QMAssignment::New
    // is not told of this type.
    const auto lone = std::make_shared<SingleFileAssignment>();
    lone->Constructor(session);
    const QString place = qmtest::MakeTempFolder(QStringLiteral("volume"));
    const QString file = place + QStringLiteral("/Lone.qmas");
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(lone->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, true));
        ASSERT_TRUE(lone->SavePrefs());
        ASSERT_TRUE(lone->SaveAsVirtualVolume(FolderItem::FromPath(file)))
            << quiet.Messages().join("\n").toStdString();
        lone->Close(true);
    }
    // Neither the backup of the old file nor the folder the content was gathered in may outlive a
    // save that succeeded.
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".bak")));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".contents")));
    const QString extracted = qmtest::MakeTempFolder(QStringLiteral("extracted"));
    ASSERT_TRUE(VizuModule_FolderItem::ExtractVirtualVolume(FolderItem::FromPath(file),
                                                            FolderItem::FromPath(extracted)));
    QStringList names = QDir(extracted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    names.sort();
    // The list is exact, so a lock or temporary packed along with the assignment would fail here.
    // The Previews folder has to be there as well.
    EXPECT_EQ(names, (QStringList{"Frettled.idml", "Original.idml", "Preferences.qmp", "Previews"}));

    // A backup left by an opening that never closed is put back first.
    const QByteArray saved = qmtest::ReadBytes(file);
    // Made while the file is still good; only then is the file spoiled. A backup that lies there
    // at opening is taken as the better of the two.
    ASSERT_TRUE(QFile::copy(file, file + QStringLiteral(".bak")));
    ASSERT_TRUE(WriteFile(file, "damaged by a crash"));
    {
        VizuModule_Log::TestCapture log;
        EXPECT_TRUE(lone->OpenVirtualVolume(FolderItem::FromPath(file)));
        EXPECT_TRUE(
            log.Contains(e_Level::Warning, QStringLiteral("QMAssignment.OpenVirtualVolume : Restoring "
                                                          "backup Frettle Set binary file.")));
    }
    EXPECT_EQ(qmtest::ReadBytes(file), saved);
    EXPECT_TRUE(lone->IsOpen());
    // The backup stays for as long as the assignment is open and goes with Close. This is what
    // makes its presence at an opening mean that the last one did not end properly.
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".bak")));
    {
        VizuModule_Log::TestCapture quiet;
        lone->Close(true);
    }
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".bak")));
    lone->Destructor();
}

} // namespace
