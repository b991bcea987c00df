// Whether another process holds a lock on a file, for each kind of lock a
// process can take, and never for this process's own record lock.
#include "common/TestHome.h"
#include "framework/FolderItem.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <QFile>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool RecordLock(int fd, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_SETLK, &lock) == 0;
}

// Runs the check while a child process holds the lock the function takes.
bool SeenWhileAnotherHolds(const QString& path, const std::function<bool(int)>& take)
{
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR);
        char c = take(fd) ? 1 : 0;
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    const bool taken = ::read(ready[0], &c, 1) == 1 && c == 1;
    const bool seen = FolderItem::FromPath(path)->IsOpenInOtherProcess();
    (void)!::write(release[1], &c, 1);
    ::waitpid(child, nullptr, 0);
    for (const int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
    EXPECT_TRUE(taken);
    return seen;
}

TEST(FolderItemLocksTest, EveryKindOfLockAnotherProcessHoldsIsSeenAndOurOwnIsNot)
{
    const QString path = qmtest::MakeTempFolder(QStringLiteral("locks")) + QStringLiteral("/Notes.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Notes/>");
    file.close();
    EXPECT_FALSE(FolderItem::FromPath(path)->IsOpenInOtherProcess());

    const struct
    {
        const char* name;
        std::function<bool(int)> take;
    } cases[] = {
        {"shared flock", [](int fd) { return ::flock(fd, LOCK_SH) == 0; }},
        {"exclusive flock", [](int fd) { return ::flock(fd, LOCK_EX) == 0; }},
        {"read record lock", [](int fd) { return RecordLock(fd, F_RDLCK); }},
        {"write record lock", [](int fd) { return RecordLock(fd, F_WRLCK); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SeenWhileAnotherHolds(path, c.take));
        EXPECT_FALSE(FolderItem::FromPath(path)->IsOpenInOtherProcess());
    }

    const int own = ::open(path.toLocal8Bit().constData(), O_RDWR);
    ASSERT_TRUE(RecordLock(own, F_WRLCK));
    EXPECT_FALSE(FolderItem::FromPath(path)->IsOpenInOtherProcess());
    ::close(own);
    // A folder or a missing file is held by nobody.
    EXPECT_FALSE(FolderItem::FromPath(path + QStringLiteral(".missing"))->IsOpenInOtherProcess());
}

} // namespace
