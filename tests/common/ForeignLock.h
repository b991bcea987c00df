#pragma once

// Lock files another session leaves in a folder, written as the program's
// lock files are (process id, process name, host name, machine id, boot id,
// a line each): one held by a program on another computer, one left on this
// computer by a process that is gone, whatever else may stand in a lock's
// place and names no one, and one another user left in a shared folder.

#include "common/TestHome.h"
#include "framework/FileWrite.h"
#include "library/files/VizuFolderLock.h"

#include <cerrno>
#include <functional>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qmtest {

inline bool WriteLockFile(const QString& folder, qint64 pid, const QByteArray& process,
                          const QByteArray& host, const QByteArray& machine, const QByteArray& boot)
{
    QFile file(QDir(folder).filePath(VizuFolderLock::FileName()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray text =
        QByteArray::number(pid) + '\n' + process + '\n' + host + '\n' + machine + '\n' + boot + '\n';
    return file.write(text) == text.size();
}

// Held by "Quillmate" on the computer "drafting-mac", which this one cannot ask.
inline bool WriteLockFromAnotherComputer(const QString& folder, const QByteArray& process = "quillmate")
{
    return WriteLockFile(folder, 4711, process, "drafting-mac", "0123456789abcdef0123456789abcdef",
                         "fedcba98-7654-3210-fedc-ba9876543210");
}

// Left on this computer by a session whose process has ended.
inline bool WriteLockOfAGoneProcess(const QString& folder)
{
    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    if (!gone.waitForStarted()) return false;
    const qint64 pid = gone.processId();
    gone.kill();
    gone.waitForFinished();
    return WriteLockFile(folder, pid, "parcelmate", QSysInfo::machineHostName().toUtf8(),
                         QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId());
}

// Makes the entry look left long ago, so that no program can be writing it now.
inline void LeftLongAgo(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
}

// What may stand in a lock's place and names no running holder, made in the
// folder; `outside` is a folder of files a link may point into (holding
// "Notes.xml"), which nothing may write.
struct AbandonedLock
{
    const char* what;
    std::function<bool(const QString& folder, const QString& outside)> leave;
};

inline std::vector<AbandonedLock> AbandonedLocks()
{
    const auto lockIn = [](const QString& folder) {
        return QDir(folder).filePath(VizuFolderLock::FileName());
    };
    const auto written = [lockIn](const QByteArray& bytes) {
        return [lockIn, bytes](const QString& folder, const QString&) {
            QFile file(lockIn(folder));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
    };
    return {
        {"an empty file (a kill between making and writing it)", written({})},
        {"garbage", written("\x01\xffno lock\nat all")},
        {"a process id line alone", written("4711\n")},
        {"a folder",
         [lockIn](const QString& folder, const QString&) { return QDir().mkdir(lockIn(folder)); }},
        {"a folder holding a file",
         [lockIn](const QString& folder, const QString&) {
             QFile file(lockIn(folder) + QStringLiteral("/kept"));
             return QDir().mkdir(lockIn(folder)) && file.open(QIODevice::WriteOnly) &&
                    file.write("kept") == 4;
         }},
        {"a dangling link",
         [lockIn](const QString& folder, const QString& outside) {
             return QFile::link(QDir(outside).filePath(QStringLiteral("nothing")), lockIn(folder));
         }},
        {"a link to a file that is no lock",
         [lockIn](const QString& folder, const QString& outside) {
             return QFile::link(QDir(outside).filePath(QStringLiteral("Notes.xml")), lockIn(folder));
         }},
        {"a link to a lock of a gone process",
         [lockIn](const QString& folder, const QString& outside) {
             return WriteLockOfAGoneProcess(outside) && QFile::link(lockIn(outside), lockIn(folder));
         }},
        {"a lock of this process from before this computer started",
         [](const QString& folder, const QString&) {
             return WriteLockFile(folder, QCoreApplication::applicationPid(), "quillmate",
                                  QSysInfo::machineHostName().toUtf8(), QSysInfo::machineUniqueId(),
                                  "00000000-0000-0000-0000-000000000000");
         }},
        {"a lock of a gone process",
         [](const QString& folder, const QString&) { return WriteLockOfAGoneProcess(folder); }},
    };
}

// Leaves the case in the folder's lock's place, long ago, with the outside
// folder made afresh holding "Notes.xml" ("<notes/>"); whatever stood in the
// lock's place before goes.
inline bool LeaveAbandonedLock(const AbandonedLock& lock, const QString& folder, const QString& outside)
{
    const QString lockFile = QDir(folder).filePath(VizuFolderLock::FileName());
    QDir(lockFile).removeRecursively();
    QFile::remove(lockFile);
    QDir(outside).removeRecursively();
    QFile notes(QDir(outside).filePath(QStringLiteral("Notes.xml")));
    if (!QDir().mkpath(outside) || !notes.open(QIODevice::WriteOnly) || notes.write("<notes/>") != 8)
        return false;
    notes.close();
    if (!lock.leave(folder, outside)) return false;
    LeftLongAgo(lockFile);
    return true;
}

// A lock of a gone process that another user left in a shared folder, one
// every user may write in while each user's files stay their own (sticky,
// writable by all): this user can write there but may not remove the lock.
// Where this process can give files away and is held to that rule (root
// under ./test.sh, which takes away the capability that overrides it), the
// folder and the lock are another user's for real; elsewhere the system's
// refusal to remove the lock stands in. Both are as they were afterwards,
// the lock gone.
class ForeignUsersLock
{
public:
    explicit ForeignUsersLock(const QString& folder)
        : m_folder(QFile::encodeName(folder)), m_lock(QFile::encodeName(LockFile(folder)))
    {
        struct stat held = {};
        if (::stat(m_folder.constData(), &held) != 0 || !WriteLockOfAGoneProcess(folder) ||
            ::chmod(m_folder.constData(), S_ISVTX | 0777) != 0)
            return;
        m_mode = held.st_mode & 07777;
        m_uid = held.st_uid;
        m_gid = held.st_gid;
        m_left = true;
        m_givenAway = SharedFoldersBindThisProcess() && GiveAway(m_lock) && GiveAway(m_folder);
        if (m_givenAway) return;
        TakeBack();
        FileWrite::Testing::SetStepHook(
            [](const char* what) { return QByteArray(what) == "remove" ? EPERM : 0; });
    }
    ~ForeignUsersLock()
    {
        if (!m_givenAway) FileWrite::Testing::SetStepHook({});
        if (!m_left) return;
        TakeBack();
        ::chmod(m_folder.constData(), m_mode);
        ::unlink(m_lock.constData());
    }
    ForeignUsersLock(const ForeignUsersLock&) = delete;
    ForeignUsersLock& operator=(const ForeignUsersLock&) = delete;

    bool Left() const { return m_left; }
    static QString LockFile(const QString& folder)
    {
        return QDir(folder).filePath(VizuFolderLock::FileName());
    }

private:
    static uid_t OtherUser() { return ::geteuid() == 65534 ? 65533 : 65534; }
    static bool GiveAway(const QByteArray& path)
    {
        return ::lchown(path.constData(), OtherUser(), OtherUser()) == 0;
    }
    // Whether this process may give files away and may not remove another
    // user's file from another user's shared folder, found by trying.
    static bool SharedFoldersBindThisProcess()
    {
        static const bool bound = [] {
            const QByteArray folder = QFile::encodeName(MakeTempFolder(QStringLiteral("shared-probe")));
            const QByteArray file = folder + "/probe";
            QFile made(QFile::decodeName(file));
            if (!made.open(QIODevice::WriteOnly)) return false;
            made.close();
            const bool given =
                ::chmod(folder.constData(), S_ISVTX | 0777) == 0 && GiveAway(file) && GiveAway(folder);
            const bool refused = given && ::unlink(file.constData()) != 0 && errno == EPERM;
            ::lchown(folder.constData(), ::geteuid(), ::getegid());
            ::unlink(file.constData());
            return refused;
        }();
        return bound;
    }
    void TakeBack()
    {
        ::lchown(m_folder.constData(), m_uid, m_gid);
        ::lchown(m_lock.constData(), ::geteuid(), ::getegid());
    }

    QByteArray m_folder;
    QByteArray m_lock;
    mode_t m_mode = 0755;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    bool m_left = false;
    bool m_givenAway = false;
};

} // namespace qmtest
