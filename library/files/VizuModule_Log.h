#pragma once

#include "framework/FolderItem.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <QString>
#include <QStringList>
#include <vector>

class RuntimeException;
class XmlException;
class XmlDomException;

// The program's log: one plain-text file per user, one line per call:
//   "[error  ] {ID:ABC12} 13-01-07 09:05:03 Class.Method : message"
// Before Setup, after Takedown and while the file is missing, lines go to the
// system log with a level prefix; while logging is switched off they go
// nowhere. Writes from several threads wait for each other; only a line
// logged from inside a log write (on the same thread) is dropped.
namespace VizuModule_Log {

enum class e_Level { Error, Warning, Info, Verbose, AlertError, AlertWarning, AlertSuccess };

// Prepares the log for the file (nil: nothing happens). Draws the run
// identifier; an existing file over 100 MiB is started afresh, else it gets the
// heading block. A file that does not exist yet is made by EnableLogging(true).
void Setup(const FolderItemPtr& logFile, int32_t writeWait);
// Writes the footer; later lines go to the system log.
void Takedown();

void LogError(const QString& message);
void LogWarning(const QString& message);
void LogInfo(const QString& message);
void LogVerbose(const QString& message);
void LogAlertError(const QString& message);
void LogAlertWarning(const QString& message);
void LogAlertSuccess(const QString& message);
void Log(e_Level level, const QString& message);

// Appends one raw entry (a heading, footer or process listing block) and an
// LF, under the log lock. Nothing when logging is off, not set up, the file is
// missing, or when called from inside a log write.
void WriteToLog(const QString& entry);

// On: re-creates a missing file (heading and "Reset Log"). Off: deletes the file.
void EnableLogging(bool on);
bool IsLoggingEnabled();
bool IsLoggingSetup();
bool LogFileExists();
// Empties the log and starts it again with the heading block.
void ResetLog();
QString GetIndent();
bool IsLogTraceMode();
bool DebugCheckSelf();
// "{ID:" + five capitals or digits + "}", drawn by Setup.
QString GetLogIDString();

// Heading, footer and process listing blocks.
void LogAppHeading(const QString& appPath);
void LogAppFooter();
void LogSystemProcesses();

// Caught exceptions, under the name ("Class.Method") of the method that caught
// them. The XML forms write "XML Exception [#n, message]." and "XML Dom
// Exception [...]"; the run-time form writes the kind ("NilObjectException",
// "IOException", "UnsupportedFormatException" or "RunTimeException") and the
// first two stack entries, or a warning for the end of the program or of a
// thread. A std::exception that is not a RuntimeException is written as a
// "RunTimeException" with its what() text. A nil exception writes nothing.
void Print(const XmlException& e, const QString& method);
void Print(const XmlDomException& e, const QString& method);
void Print(const RuntimeException& e, const QString& method);
void Print(const std::exception& e, const QString& method);
void Print(const std::exception* e, const QString& method);

// ---- Test hooks ------------------------------------------------------------

// Called with every level line that is written (to the file or the system
// log), with its raw message, before the line-break clean-up.
using LineHook = std::function<void(e_Level level, const QString& message)>;
// Installs the hook; returns the one it replaces.
LineHook SetTestHook(LineHook hook);

struct LoggedLine
{
    e_Level level;
    QString message;
};

// Collects every level line while it lives (tests: no log file needed).
class TestCapture
{
public:
    TestCapture();
    ~TestCapture();
    TestCapture(const TestCapture&) = delete;
    TestCapture& operator=(const TestCapture&) = delete;

    std::vector<LoggedLine> Lines() const;
    // The messages of one level, in order.
    QStringList Messages(e_Level level) const;
    // The messages of every level, in order.
    QStringList Messages() const;
    bool Contains(e_Level level, const QString& message) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LoggedLine> m_lines;
    LineHook m_previous;
};

} // namespace VizuModule_Log
