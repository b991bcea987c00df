#pragma once

#include <functional>
#include <QString>

// The system log: where messages go while no log file is set up.
namespace SysLog {

enum class Level { Error, Warning, Info };

void Write(Level level, const QString& message);

// Tests capture system-log lines instead of sending them to syslog.
using Sink = std::function<void(Level, const QString&)>;
void SetSink(Sink sink);

} // namespace SysLog
