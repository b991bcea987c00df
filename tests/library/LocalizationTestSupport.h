/*
 * Stands in as the SysLog sink while a test runs and keeps the lines it receives under a lock, so
 * tests can read them while other threads log.
 */
#pragma once

#include "framework/SysLog.h"

#include <mutex>
#include <QString>
#include <QStringList>

namespace qmtest {

// Collects log lines for the lifetime of the object.
class LocalizationLogCapture
{
public:
    LocalizationLogCapture()
    {
        // The sink holds this, so the object has to outlive it; the destructor puts an empty sink
        // in its place.
        SysLog::SetSink([this](SysLog::Level, const QString& line) {
            const std::lock_guard lock(m_lock);
            m_lines.append(line);
        });
    }
    ~LocalizationLogCapture() { SysLog::SetSink({}); }

    QStringList Lines() const
    {
        const std::lock_guard lock(m_lock);
        return m_lines;
    }
    // Counts lines, not hits: a line that holds the text twice adds one.
    int Count(const QString& text) const
    {
        const std::lock_guard lock(m_lock);
        int n = 0;
        for (const auto& line : m_lines)
            n += line.contains(text) ? 1 : 0;
        return n;
    }
    void Reset()
    {
        const std::lock_guard lock(m_lock);
        m_lines.clear();
    }

private:
    mutable std::mutex m_lock;
    QStringList m_lines;
};

} // namespace qmtest
