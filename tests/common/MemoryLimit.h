#pragma once

#include <algorithm>
#include <QByteArray>
#include <QFile>
#include <QList>
#include <sys/resource.h>
#include <unistd.h>

namespace qmtest {

// Stands in for a machine with little memory to spare: while it lives, the
// process may map only so many bytes more than it has mapped now, and any
// allocation past that fails.
class MemoryLimit
{
public:
    explicit MemoryLimit(rlim_t room)
    {
        ::getrlimit(RLIMIT_AS, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = std::min<rlim_t>(MappedBytes() + room, m_old.rlim_max);
        ::setrlimit(RLIMIT_AS, &limit);
    }
    ~MemoryLimit() { ::setrlimit(RLIMIT_AS, &m_old); }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;

    static rlim_t MappedBytes()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly)) return 0;
        const QList<QByteArray> fields = statm.read(256).split(' ');
        return fields.isEmpty() ? 0 : static_cast<rlim_t>(fields[0].toULongLong()) * ::sysconf(_SC_PAGESIZE);
    }

private:
    rlimit m_old{};
};

} // namespace qmtest
