#include "library/files/VizuFolderLock.h"

#include "framework/AppBundle.h"
#include "framework/FileRead.h"
#include "framework/FileWrite.h"
#include "library/files/VizuModule_Log.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>
#include <QThread>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const QString kMethod = QStringLiteral("VizuFolderLock.Lock");

// A lock file whose holder cannot be read may be one being written right now.
constexpr std::chrono::milliseconds kWritingGrace{3000};
constexpr std::chrono::milliseconds kPoll{50};
// Rounds of making, judging and taking over before the lock gives up: another
// program taking the same folder at the same moment ends them long before.
constexpr int kRounds = 200;
// More than any lock file holds: a bigger file is no lock.
constexpr qint64 kMostLockBytes = 4096;

// What a lock file tells of its holder, a line each: process id, process
// name, computer name, machine id, boot id (the last two may be missing).
struct LockInfo
{
    qint64 pid = 0;
    QString process;
    QString host;
    QByteArray machine;
    QByteArray boot;
};

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The name of a running process's executable; empty when it cannot be read.
QString ProcessName(qint64 pid)
{
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    QString name = QFileInfo(exe).fileName();
    name.remove(QStringLiteral(" (deleted)"));
    return name;
}

QByteArray ThisHoldersLines()
{
    const qint64 pid = QCoreApplication::applicationPid();
    return QByteArray::number(pid) + '\n' + ProcessName(pid).toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

// The holder a lock file names; none when it is no regular file or its lines
// name no process. Never read through a link.
std::optional<LockInfo> ReadInfo(const std::string& path)
{
    QFile file;
    QByteArray text;
    if (FileRead::OpenRegular(file, QByteArray::fromStdString(path), FileRead::e_Links::Refused) &&
        file.size() <= kMostLockBytes)
        text = file.read(kMostLockBytes);
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 4) return std::nullopt; // three lines, each ended
    bool number = false;
    LockInfo info;
    info.pid = lines[0].toLongLong(&number);
    if (!number || info.pid <= 0) return std::nullopt;
    info.process = QString::fromUtf8(lines[1]);
    info.host = QString::fromUtf8(lines[2]);
    if (lines.size() > 4) info.machine = lines[3];
    if (lines.size() > 5) info.boot = lines[4];
    return info;
}

bool OnThisComputer(const LockInfo& info)
{
    if (!info.machine.isEmpty()) return info.machine == QSysInfo::machineUniqueId();
    return info.host.isEmpty() || info.host == QSysInfo::machineHostName();
}

// Whether the holder's process still runs: a process of that id is there,
// since this computer started, under the name the lock gives it.
bool IsRunning(const LockInfo& info)
{
    if (!info.boot.isEmpty() && info.boot != QSysInfo::bootUniqueId()) return false;
    if (::kill(static_cast<pid_t>(info.pid), 0) != 0 && errno != EPERM) return false;
    const QString name = ProcessName(info.pid);
    return name.isEmpty() || info.process.isEmpty() || name == info.process;
}

// The folders this process holds, by their canonical paths.
struct Held
{
    std::mutex mutex;
    QSet<QString> folders;
};

Held& HeldFolders()
{
    static Held held;
    return held;
}

QString Canonical(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

bool HeldHere(const QString& folder)
{
    Held& held = HeldFolders();
    const std::lock_guard lock(held.mutex);
    return held.folders.contains(Canonical(folder));
}

void SetHeldHere(const QString& key, bool held)
{
    Held& all = HeldFolders();
    const std::lock_guard lock(all.mutex);
    if (held)
        all.folders.insert(key);
    else
        all.folders.remove(key);
}

// A lock naming this very process on a folder it does not hold came with a
// copy of a folder it has open: nobody holds the copy.
bool IsCopiedFromThisProcess(const LockInfo& info, const QString& folder)
{
    return info.pid == QCoreApplication::applicationPid() && OnThisComputer(info) && IsRunning(info) &&
           !HeldHere(folder);
}

enum class e_Verdict {
    Gone,      // nothing stands there now
    Live,      // a holder that runs, or runs on a computer this one cannot ask
    Writing,   // no holder can be read yet: perhaps it is being written
    Abandoned, // nobody holds it: it may be taken over
};

e_Verdict Judge(const std::string& path, const QString& folder, bool graceOver, LockInfo& holder)
{
    struct stat entry = {};
    if (::lstat(path.c_str(), &entry) != 0) return e_Verdict::Gone;
    // A folder or a link in its place was never made by a lock.
    if (!S_ISREG(entry.st_mode)) return e_Verdict::Abandoned;
    const std::optional<LockInfo> info = ReadInfo(path);
    if (!info) {
        const qint64 changed = qint64{entry.st_mtim.tv_sec} * 1000 + entry.st_mtim.tv_nsec / 1000000;
        const qint64 age = QDateTime::currentMSecsSinceEpoch() - changed;
        const bool young = age > -kWritingGrace.count() && age < kWritingGrace.count();
        return young && !graceOver ? e_Verdict::Writing : e_Verdict::Abandoned;
    }
    if (IsCopiedFromThisProcess(*info, folder)) return e_Verdict::Abandoned;
    if (OnThisComputer(*info) && !IsRunning(*info)) return e_Verdict::Abandoned;
    holder = *info;
    return e_Verdict::Live;
}

// Holds the folder's own advisory lock while a lock file is made or taken
// over, so that two programs never both take the same one; the system drops
// it with the process, so a kill leaves nothing to clear.
class Guard
{
public:
    explicit Guard(const std::string& folder, bool wait)
        : m_Fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_Fd < 0) return;
        int taken = -1;
        do
            taken = ::flock(m_Fd, LOCK_EX | (wait ? 0 : LOCK_NB));
        while (taken != 0 && errno == EINTR);
        m_Held = taken == 0;
    }
    ~Guard()
    {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    // A folder that cannot be opened for its lock is not guarded, the making of a lock file still is
    // exclusive.
    bool Taken() const { return m_Held || m_Fd < 0; }

private:
    int m_Fd = -1;
    bool m_Held = false;
};

// What a folder in the lock file's place is renamed with, after the lock file's name.
QString MovedAsideMark()
{
    return QStringLiteral("-moved-");
}

bool IsNotWritable(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Whether this user may make and remove their own files in the folder.
bool CanWriteIn(const std::string& folder)
{
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Removes what stands in the lock file's place, never what a link points to;
// a folder that holds something is moved aside instead. 0 or the error number.
int RemoveEntry(const std::string& path)
{
    if (const int failure = FileWrite::Step("remove"); failure != 0) return failure;
    struct stat entry = {};
    if (::lstat(path.c_str(), &entry) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(entry.st_mode)) return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
    if (::rmdir(path.c_str()) == 0) return 0;
    if (errno != ENOTEMPTY && errno != EEXIST) return errno;
    const std::string aside =
        path + MovedAsideMark().toStdString() +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz")).toStdString();
    return ::rename(path.c_str(), aside.c_str()) == 0 ? 0 : errno;
}

} // namespace

VizuFolderLock::VizuFolderLock(QString folderPath) : m_FolderPath(std::move(folderPath)) {}

VizuFolderLock::~VizuFolderLock()
{
    Unlock();
}

QString VizuFolderLock::FileName()
{
    return QStringLiteral(".lock");
}

QString VizuFolderLock::FilePath() const
{
    return QDir(m_FolderPath).filePath(FileName());
}

bool VizuFolderLock::IsLockEntry(const QString& name)
{
    return name == FileName() || name.startsWith(FileName() + QLatin1Char('.')) ||
           name.startsWith(FileName() + MovedAsideMark());
}

VizuFolderLock::e_Result VizuFolderLock::Lock()
{
    if (IsLocked()) return e_Result::Locked;
    m_Holder = {};
    const std::string folder = Native(m_FolderPath);
    const std::string path = Native(FilePath());
    const QDeadlineTimer grace(kWritingGrace);
    for (int round = 0; round < kRounds; ++round) {
        int failure = Make(folder, path);
        if (failure == 0) return e_Result::Locked;
        if (failure != EEXIST) return Refused(failure);
        LockInfo holder;
        switch (Judge(path, m_FolderPath, grace.hasExpired(), holder)) {
        case e_Verdict::Gone:
            continue;
        case e_Verdict::Live:
            return HeldBy(holder.pid, holder.process, holder.host);
        case e_Verdict::Writing:
            QThread::msleep(static_cast<unsigned long>(kPoll.count()));
            continue;
        case e_Verdict::Abandoned:
            break;
        }
        // Taken over only while no other program makes or takes it, and only
        // when it is still abandoned then.
        const Guard guard(folder, false);
        if (!guard.Taken()) {
            QThread::msleep(static_cast<unsigned long>(kPoll.count()));
            continue;
        }
        switch (Judge(path, m_FolderPath, grace.hasExpired(), holder)) {
        case e_Verdict::Abandoned:
            VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : The lock file in ") + m_FolderPath +
                                       QStringLiteral(" names no running holder; it is taken over."));
            failure = RemoveEntry(path);
            if (failure != 0) return NotRemoved(failure);
            break;
        case e_Verdict::Live:
            return HeldBy(holder.pid, holder.process, holder.host);
        default:
            break;
        }
    }
    VizuModule_Log::LogError(kMethod + QStringLiteral(" : The lock file in ") + m_FolderPath +
                             QStringLiteral(" kept changing."));
    return e_Result::Failed;
}

int VizuFolderLock::Make(const std::string& folder, const std::string& path)
{
    const Guard guard(folder, true);
    if (const int failure = FileWrite::Step("create"); failure != 0) return failure;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int failure = FileWrite::WriteAll(fd, ThisHoldersLines());
    if (failure == 0) failure = FileWrite::Step("sync");
    if (failure == 0 && ::fdatasync(fd) != 0 && errno != EINVAL) failure = errno;
    struct stat made = {};
    if (failure == 0 && ::fstat(fd, &made) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(path.c_str());
        ::close(fd);
        return failure;
    }
    m_Fd = fd;
    m_Device = made.st_dev;
    m_Inode = made.st_ino;
    m_HeldKey = Canonical(m_FolderPath);
    SetHeldHere(m_HeldKey, true);
    return 0;
}

VizuFolderLock::e_Result VizuFolderLock::Refused(int error)
{
    if (IsNotWritable(error)) {
        VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : No lock file can be made in ") +
                                   m_FolderPath + QStringLiteral("."));
        return e_Result::NotWritable;
    }
    VizuModule_Log::LogError(kMethod + QStringLiteral(" : The lock file in ") + m_FolderPath +
                             QStringLiteral(" cannot be made or read: ") + FileWrite::Reason(error) +
                             QLatin1Char('.'));
    return e_Result::Failed;
}

VizuFolderLock::e_Result VizuFolderLock::NotRemoved(int error)
{
    // In a folder this user can write, only the lock's owner may remove it
    // (a shared folder keeps each user's files their own): opened without
    // it, another session could save over this one's work.
    if (!IsNotWritable(error) || !CanWriteIn(Native(m_FolderPath))) return Refused(error);
    m_Holder.user = Owner();
    VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : The lock file in ") + m_FolderPath +
                               QStringLiteral(" names no running holder but cannot be removed (") +
                               FileWrite::Reason(error) + QStringLiteral("); it belongs to ") +
                               m_Holder.user + QLatin1Char('.'));
    return e_Result::InTheWay;
}

QString VizuFolderLock::Owner() const
{
    const QFileInfo info(FilePath());
    return info.owner().isEmpty() ? QString::number(info.ownerId()) : info.owner();
}

VizuFolderLock::e_Result VizuFolderLock::HeldBy(qint64 pid, const QString& process, const QString& host)
{
    m_Holder.pid = pid;
    m_Holder.host = host;
    // The lock file names the holder's process by its executable; the user reads the program's name.
    m_Holder.program = AppBundle::ProgramOfExecutable(process);
    m_Holder.user = Owner();
    VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : ") + m_FolderPath +
                               QStringLiteral(" is held by ") + m_Holder.user + QStringLiteral(" (") +
                               m_Holder.program + QStringLiteral(", process ") + QString::number(pid) +
                               QStringLiteral(" on ") + host + QStringLiteral(")."));
    return e_Result::HeldByOther;
}

DictionaryPtr VizuFolderLock::HolderValues(const QString& name) const
{
    auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(m_Holder.user));
    values->SetValue(QStringLiteral("%2%"), Variant(m_Holder.program));
    values->SetValue(QStringLiteral("%3%"), Variant(m_Holder.host));
    values->SetValue(QStringLiteral("%4%"), Variant(name));
    values->SetValue(QStringLiteral("%5%"), Variant(FilePath()));
    return values;
}

void VizuFolderLock::Unlock()
{
    if (m_Fd < 0) return;
    // Only the file this lock made goes: one taken over since stays its new holder's.
    const std::string path = Native(FilePath());
    struct stat entry = {};
    if (::lstat(path.c_str(), &entry) == 0 && entry.st_dev == m_Device && entry.st_ino == m_Inode)
        ::unlink(path.c_str());
    ::close(std::exchange(m_Fd, -1));
    SetHeldHere(std::exchange(m_HeldKey, QString()), false);
}

bool VizuFolderLock::IsLocked() const
{
    return m_Fd >= 0;
}
