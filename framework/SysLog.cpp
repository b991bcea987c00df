/*
 * Sends each message to the installed sink or, when there is none, to syslog.
 */
#include "SysLog.h"

#include <mutex>
#include <syslog.h>

namespace SysLog {
namespace {
std::mutex g_mutex;
Sink& CurrentSink()
{
    static Sink sink;
    return sink;
}
} // namespace

void Write(Level level, const QString& message)
{
    // The sink is called under this lock, so it must not call Write or SetSink itself.
    std::lock_guard lock(g_mutex);
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    const int priority = level == Level::Error ? LOG_ERR : level == Level::Warning ? LOG_WARNING : LOG_INFO;
    syslog(LOG_USER | priority, "%s", message.toUtf8().constData());
}

void SetSink(Sink sink)
{
    std::lock_guard lock(g_mutex);
    CurrentSink() = std::move(sink);
}

} // namespace SysLog
