/*
 * Tells how much memory unpacking may count on and whether an entry name stays below its target
 * folder. UsableMemory starts from the physical memory and lowers it to the smallest room left by
 * the process and group limits; its helpers return -1 for "no limit", which is skipped. The name
 * check stands apart and works on the text alone.
 */
#include "ArchiveLimits.h"

#include "framework/FileRead.h"

#include <algorithm>
#include <QFile>
#include <QStringList>
#include <sys/resource.h>
#include <unistd.h>

namespace ArchiveLimits {

namespace {

int64_t PageSize()
{
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? size : 4096;
}

int64_t PhysicalMemory()
{
    // Asked once per process; if the system gives no answer, 4 GiB is assumed.
    static const int64_t bytes = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        return pages > 0 ? int64_t{pages} * PageSize() : int64_t{1} << 32;
    }();
    return bytes;
}

QByteArray ReadSmallFile(const QString& path)
{
    // An unreadable file reads as empty, which the callers take as no value.
    return FileRead::ReadRegular(path).value_or(QByteArray()).left(4096);
}

// Room left under a resource limit, given what the process holds of it; -1 when unlimited.
int64_t RoomUnder(int resource, int64_t held)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
    // Held at 0 or above, so a limit already exceeded is not mistaken for the -1 that means
    // unlimited.
    return std::max<int64_t>(0, static_cast<int64_t>(limit.rlim_cur) - held);
}

// The control group's memory limit (as this process sees its group); -1 when none.
int64_t GroupLimit()
{
    // The version 1 path is the default; a "0::" line, as in "0::/app", switches to
    // /sys/fs/cgroup/app/memory.max.
    QString file = QStringLiteral("/sys/fs/cgroup/memory/memory.limit_in_bytes");
    for (const QByteArray& line : ReadSmallFile(QStringLiteral("/proc/self/cgroup")).split('\n'))
        if (line.startsWith("0::") && line.size() > 3)
            file = QStringLiteral("/sys/fs/cgroup") + QString::fromUtf8(line.mid(3)).trimmed() +
                   QStringLiteral("/memory.max");
    bool limited = false;
    const int64_t limit = ReadSmallFile(file).trimmed().toLongLong(&limited);
    // Version 2 writes "max" for no limit, which does not parse as a number and so gives -1.
    return limited && limit > 0 ? limit : -1;
}

} // namespace

int64_t UsableMemory()
{
    // statm: total program size and data (with stack), in pages.
    const QList<QByteArray> statm = ReadSmallFile(QStringLiteral("/proc/self/statm")).split(' ');
    const int64_t virtualSize = statm.size() > 0 ? statm[0].toLongLong() * PageSize() : 0;
    const int64_t dataSize = statm.size() > 5 ? statm[5].toLongLong() * PageSize() : 0;
    int64_t usable = PhysicalMemory();
    for (const int64_t room :
         {RoomUnder(RLIMIT_AS, virtualSize), RoomUnder(RLIMIT_DATA, dataSize), GroupLimit()})
        if (room >= 0) usable = std::min(usable, room);
    return usable;
}

bool IsSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0))) return false;
    // Whole parts are compared, so "a..b/c" passes while "a/../b" is refused.
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part == QStringLiteral("..")) return false;
    }
    return true;
}

} // namespace ArchiveLimits
