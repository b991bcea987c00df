// The lock a session holds on the folder it has open: who holds a folder is
// told, a lock left by a gone process is taken over, one from another
// computer or a live session never is, and a released lock leaves no file.
// Whatever else stands in the lock's place (nothing readable, a folder, a
// link) is taken over without writing through a link.
#include "library/files/VizuFolderLock.h"

#include "common/AccessRights.h"
#include "common/FileContents.h"
#include "common/ForeignLock.h"
#include "common/TestHome.h"
#include "library/files/VizuModule_Log.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <sys/stat.h>
#include <thread>

namespace {

using Result = VizuFolderLock::e_Result;

// Gives a test an empty folder of its own and the path where its lock file is expected, so that
// the file can be planted, read and compared without going through the class.
class FolderLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qmtest::MakeTempFolder(QStringLiteral("locked"));
        lockFile = QDir(folder).filePath(VizuFolderLock::FileName());
    }
    QString folder;
    QString lockFile;
    VizuModule_Log::TestCapture log;
};

// In the first case holder and asker live in one process, so the refusal cannot rest on the
// process number being a different one.
TEST_F(FolderLock, TheSecondSessionIsRefusedAndToldWhoHoldsTheFolder)
{
    struct Case
    {
        const char* what;
        // The returned lock has to stay alive while the second session asks, since its destructor
        // releases the folder. The cases that merely plant a file return null.
        std::function<std::unique_ptr<VizuFolderLock>(const QString&)> hold;
        const char* program; // empty: this test program's own name
        bool thisComputer;
    };
    const Case cases[] = {
        {"a live session of this computer",
         [](const QString& path) {
             auto first = std::make_unique<VizuFolderLock>(path);
             EXPECT_EQ(first->Lock(), Result::Locked);
             return first;
         },
         "", true},
        {"a session on another computer",
         [](const QString& path) {
             EXPECT_TRUE(qmtest::WriteLockFromAnotherComputer(path));
             return std::unique_ptr<VizuFolderLock>();
         },
         "Quillmate", false},
        {"the carried Parcelmate, which its launcher starts from lib/",
         [](const QString& path) {
             EXPECT_TRUE(qmtest::WriteLockFromAnotherComputer(path, QM_CARRIED_PROGRAM));
             return std::unique_ptr<VizuFolderLock>();
         },
         "Parcelmate", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A planted lock has no object that would remove it, so it is cleared before the next
        // case. The live session's lock is already released by then, at the end of its round.
        QFile::remove(lockFile);
        const std::unique_ptr<VizuFolderLock> first = c.hold(folder);
        // The bytes are kept to show at the end of the round that a refused session did not touch
        // the file.
        const QByteArray before = [&] {
            QFile file(lockFile);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        VizuFolderLock second(folder);
        EXPECT_EQ(second.Lock(), Result::HeldByOther);
        EXPECT_FALSE(second.IsLocked());
        const VizuFolderLock::Holder& holder = second.GetHolder();
        // The user is expected to be the owner of the lock file.
        EXPECT_EQ(holder.user, QFileInfo(lockFile).owner());
        EXPECT_FALSE(holder.user.isEmpty());
        EXPECT_EQ(holder.host, c.thisComputer ? QSysInfo::machineHostName() : QStringLiteral("drafting-mac"));
        // An empty program stands for the running test program, whose name is taken from its
        // executable because it is not fixed here.
        const QString program = *c.program ? QString::fromLatin1(c.program)
                                           : QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        EXPECT_EQ(holder.program, program);
        // The values fill the places of a message: %1% the user, %2% the program, %3% the computer
        // and %4% the name passed in.
        const DictionaryPtr values = second.HolderValues(QStringLiteral("Letters"));
        EXPECT_EQ(values->Value(QStringLiteral("%1%")).ToText(), holder.user);
        EXPECT_EQ(values->Value(QStringLiteral("%2%")).ToText(), program);
        EXPECT_EQ(values->Value(QStringLiteral("%3%")).ToText(), holder.host);
        EXPECT_EQ(values->Value(QStringLiteral("%4%")).ToText(), QStringLiteral("Letters"));
        // The holder's lock is left exactly as it was.
        QFile after(lockFile);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), before);
    }
}

// Follows one lock through take-over, a repeated request, release, a second locking and the
// release by its destructor.
TEST_F(FolderLock, ALockLeftByAGoneProcessIsTakenOverAndAReleasedLockLeavesNoFile)
{
    ASSERT_TRUE(qmtest::WriteLockOfAGoneProcess(folder));
    {
        VizuFolderLock lock(folder);
        EXPECT_EQ(lock.Lock(), Result::Locked);
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_EQ(lock.Lock(), Result::Locked) << "asking again keeps it";
        QFile file(lockFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The process number on the first line shows that the file was written anew and the dead
        // holder's entry not just accepted.
        EXPECT_TRUE(file.readLine().startsWith(QByteArray::number(QCoreApplication::applicationPid())));
        lock.Unlock();
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_FALSE(QFile::exists(lockFile));
        // Locked once more on purpose and not unlocked, so that the end of the block has something
        // to release.
        EXPECT_EQ(lock.Lock(), Result::Locked);
    }
    EXPECT_FALSE(QFile::exists(lockFile)) << "the end of the session releases it";
    // Hidden entries are listed too, as lock names begin with a dot. A helper file left behind by
    // the take-over would show up here.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

TEST_F(FolderLock, ALockNamingNoRunningHolderIsTakenOverNeverThroughALink)
{
    const QString outside = qmtest::MakeTempFolder(QStringLiteral("outside"));
    const QString other = QDir(outside).filePath(QStringLiteral("Notes.xml"));
    for (const qmtest::AbandonedLock& c : qmtest::AbandonedLocks()) {
        SCOPED_TRACE(c.what);
        // An earlier round can leave a folder that was moved aside, which would confuse the check
        // of remaining entries at the end.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(qmtest::LeaveAbandonedLock(c, folder, outside));
        // Listed after the lock has been planted, so what the helper itself puts there counts as
        // present before.
        const QStringList outsideBefore = QDir(outside).entryList(QDir::AllEntries | QDir::Hidden);
        {
            VizuFolderLock lock(folder);
            EXPECT_EQ(lock.Lock(), Result::Locked);
            // isFile follows links and would accept a link to a file, hence the separate check for
            // a link.
            const QFileInfo made(lockFile);
            EXPECT_TRUE(made.isFile() && !made.isSymLink());
            // The line end belongs to the comparison: without it process 12 would also match a
            // file that begins with 123.
            EXPECT_TRUE(qmtest::ReadBytes(lockFile).startsWith(
                QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
            // The next program is told who holds it.
            VizuFolderLock next(folder);
            EXPECT_EQ(next.Lock(), Result::HeldByOther);
            EXPECT_EQ(next.GetHolder().pid, QCoreApplication::applicationPid());
        }
        EXPECT_EQ(qmtest::ReadBytes(other), QByteArray("<notes/>")) << "nothing is written through a link";
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden), outsideBefore);
        EXPECT_FALSE(QFileInfo::exists(lockFile));
        // Where nothing was moved aside the loop has no round. Otherwise each remaining entry must
        // be a folder that still holds its "kept" file.
        for (const QString& entry :
             QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            EXPECT_EQ(qmtest::ReadBytes(QDir(folder).filePath(entry + QStringLiteral("/kept"))),
                      QByteArray("kept"))
                << "a folder's contents are moved aside, never deleted";
    }
}

TEST_F(FolderLock, ALockBeingWrittenIsWaitedForAndOneLeftEmptyIsTakenAfterAFewSeconds)
{
    // Empty now, naming a running process a moment later.
    QProcess holder;
    // A real process is needed, because the lock has to name one that is running. Its 30 seconds
    // are meant to outlast the wait below.
    holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(qmtest::WriteBytes(lockFile, QByteArray()));
    // Fills the file 300 milliseconds after the start, while Lock is waiting on it. Taking the
    // empty file at once would give Locked instead of HeldByOther.
    std::thread writer([&] {
        QThread::msleep(300);
        qmtest::WriteLockFile(folder, holder.processId(), "sleep", QSysInfo::machineHostName().toUtf8(),
                              QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId());
    });
    VizuFolderLock waiting(folder);
    EXPECT_EQ(waiting.Lock(), Result::HeldByOther);
    // The thread uses locals of this test by reference, so it must have ended before they go.
    writer.join();
    EXPECT_EQ(waiting.GetHolder().pid, holder.processId());
    EXPECT_EQ(waiting.GetHolder().program, QStringLiteral("sleep"));
    holder.kill();
    // Waiting also reaps the killed child; until then its process number would still exist.
    holder.waitForFinished();
    // Its process gone, the lock is taken at once.
    EXPECT_EQ(waiting.Lock(), Result::Locked);
    waiting.Unlock();
    // Left empty just now by a program killed while making it.
    ASSERT_TRUE(qmtest::WriteBytes(lockFile, QByteArray()));
    // This time nobody fills the file, so Lock has to stop waiting by itself and take it.
    VizuFolderLock late(folder);
    EXPECT_EQ(late.Lock(), Result::Locked);
}

TEST_F(FolderLock, AnAbandonedLockInAFolderThatCannotBeWrittenIsToldAsSuch)
{
    // Where rights are not enforced, as for the root user, the chmod below would hold nothing back
    // and the expected results would not come.
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    // The lock from another computer still answers HeldByOther: a holder that may be alive counts
    // before the folder's missing write right.
    const struct
    {
        const char* what;
        std::function<bool()> leave;
        Result result;
    } cases[] = {
        {"a lock of a gone process", [&] { return qmtest::WriteLockOfAGoneProcess(folder); },
         Result::NotWritable},
        {"an empty lock", [&] { return qmtest::WriteBytes(lockFile, QByteArray()); }, Result::NotWritable},
        {"a lock from another computer", [&] { return qmtest::WriteLockFromAnotherComputer(folder); },
         Result::HeldByOther},
        {"no lock", [] { return true; }, Result::NotWritable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(lockFile);
        ASSERT_TRUE(c.leave());
        // An empty lock made just now would be waited for, as the test before shows. The call is
        // also made when there is no lock file.
        qmtest::LeftLongAgo(lockFile);
        const QByteArray before = qmtest::ReadBytes(lockFile);
        // Mode 0555 lets files be read, but no entry be made, renamed or removed. The checks up to
        // the second chmod do not end the test on failure, so the right to write comes back and
        // the next round can remove its file.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        VizuFolderLock lock(folder);
        EXPECT_EQ(lock.Lock(), c.result);
        EXPECT_FALSE(lock.IsLocked());
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        EXPECT_EQ(qmtest::ReadBytes(lockFile), before);
    }
}

// Another user's lock, nobody's any more, in a shared folder this user can
// write: neither taken over nor passed by, its owner named, the lock left.
TEST_F(FolderLock, AStaleLockThisUserMayNotRemoveKeepsTheFolderAndNamesItsOwner)
{
    const qmtest::ForeignUsersLock left(folder);
    ASSERT_TRUE(left.Left());
    const QByteArray before = qmtest::ReadBytes(lockFile);
    VizuFolderLock lock(folder);
    // A result of its own, apart from HeldByOther: nobody holds the folder, yet the file cannot be
    // cleared away.
    EXPECT_EQ(lock.Lock(), Result::InTheWay);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(lock.GetHolder().user, QFileInfo(lockFile).owner());
    EXPECT_FALSE(lock.GetHolder().user.isEmpty());
    const DictionaryPtr values = lock.HolderValues(QStringLiteral("Letters"));
    EXPECT_EQ(values->Value(QStringLiteral("%1%")).ToText(), lock.GetHolder().user);
    // The path of the lock file is handed to the message as %5%, so that the user can find it.
    EXPECT_EQ(values->Value(QStringLiteral("%5%")).ToText(), lockFile);
    EXPECT_EQ(qmtest::ReadBytes(lockFile), before);
}

// The copied file names this very process, which is running but holds the original folder alone.
// The process number by itself therefore cannot decide whether a folder is held.
TEST_F(FolderLock, ACopyOfAFolderThisProcessHoldsCarriesNoHold)
{
    VizuFolderLock original(folder);
    ASSERT_EQ(original.Lock(), Result::Locked);
    const QString copy = qmtest::MakeTempFolder(QStringLiteral("copy"));
    ASSERT_TRUE(QFile::copy(lockFile, QDir(copy).filePath(VizuFolderLock::FileName())));
    VizuFolderLock copied(copy);
    EXPECT_EQ(copied.Lock(), Result::Locked);
    VizuFolderLock again(folder);
    EXPECT_EQ(again.Lock(), Result::HeldByOther) << "the original stays held";
    EXPECT_TRUE(original.IsLocked());
}

TEST_F(FolderLock, AFolderThatIsNotThereTakesNoLock)
{
    VizuFolderLock lock(folder + QStringLiteral("/gone"));
    // The exact result is left open. What counts is that no lock is reported and that asking does
    // not make the folder.
    EXPECT_NE(lock.Lock(), Result::Locked);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/gone")));
}

// The whole name has to match, including the case of its letters: ".locked" and ".Lock" are
// ordinary entries, while ".lock.rmlock" belongs to the lock.
TEST(FolderLockEntries, OnlyTheLockAndItsTakeOverFileBelongToTheLock)
{
    const struct
    {
        const char* name;
        bool lock;
    } names[] = {{".lock", true}, {".lock.rmlock", true}, {".locked", false},
                 {"lock", false}, {"Notes.xml", false},   {".Lock", false}};
    for (const auto& entry : names)
        EXPECT_EQ(VizuFolderLock::IsLockEntry(QString::fromLatin1(entry.name)), entry.lock) << entry.name;
}

} // namespace
