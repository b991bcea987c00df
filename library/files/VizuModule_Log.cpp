#include "VizuModule_Log.h"

#include "framework/AppBundle.h"
#include "framework/Exceptions.h"
#include "framework/FileWrite.h"
#include "framework/SysLog.h"
#include "library/core/VizuModule_Date.h"
#include "library/core/VizuModule_Strings.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace VizuModule_Log {

namespace {

constexpr int64_t kMaxLogSize = 100LL * 1024 * 1024;
const QString kNativeEOL = QStringLiteral("\n");

struct LevelForm
{
    QString tag;
    QString systemPrefix;
    SysLog::Level systemLevel;
};

const LevelForm& FormOf(e_Level level)
{
    static const LevelForm forms[] = {
        {QStringLiteral("[error  ] "), QStringLiteral("Error: "), SysLog::Level::Error},
        {QStringLiteral("[warning] "), QStringLiteral("Warning: "), SysLog::Level::Warning},
        {QStringLiteral("[info   ] "), QStringLiteral("Info: "), SysLog::Level::Info},
        {QStringLiteral("[info   ] "), QStringLiteral("Verbose: "), SysLog::Level::Info},
        {QStringLiteral("[alert  ] "), QStringLiteral("Alert Error: "), SysLog::Level::Error},
        {QStringLiteral("[alert  ] "), QStringLiteral("Alert Warning: "), SysLog::Level::Warning},
        {QStringLiteral("[alert  ] "), QStringLiteral("Alert Success: "), SysLog::Level::Info},
    };
    return forms[static_cast<int>(level)];
}

struct State
{
    std::mutex lock; // guards every field and every write into the file
    FolderItemPtr logFile;
    bool setup = false;
    bool disableLogging = false;
    QString logIDString;
    int32_t writeWait = 0;
    QString writeWaitEntries; // appends that failed, each ending in LF
    int32_t indentSize = 0;
    QString indent;

    std::mutex hookMutex;
    LineHook hook;
};

// Never destroyed, so code that logs from static destructors still finds it.
State& TheState()
{
    static State& state = *new State;
    return state;
}

// Set while this thread forms or writes a log entry: a log call from inside
// (a hook, a file check) is dropped instead of dead-locking on the log lock.
thread_local bool t_Writing = false;

class WritingScope
{
public:
    WritingScope() { t_Writing = true; }
    ~WritingScope() { t_Writing = false; }
    WritingScope(const WritingScope&) = delete;
    WritingScope& operator=(const WritingScope&) = delete;
};

bool FileExistsLocked(const State& s)
{
    return s.logFile && s.logFile->Exists();
}

bool AppendText(const FolderItem& file, const QString& text)
{
    // A pipe in the log's place is never written, nor waited on.
    const int fd = FileWrite::OpenToAppend(file.Path().string());
    if (fd < 0) return false;
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    return out.write(bytes) == bytes.size() && out.flush();
}

void AppendEntryLocked(State& s, const QString& entry)
{
    if (s.writeWait <= 0) {
        AppendText(*s.logFile, entry + QLatin1Char('\n'));
        return;
    }
    // Text whose append failed goes out again ahead of this entry.
    s.writeWaitEntries += entry + QLatin1Char('\n');
    if (AppendText(*s.logFile, s.writeWaitEntries)) s.writeWaitEntries.clear();
}

QString CleanUpLineEnds(QString message)
{
    message.replace(kNativeEOL + kNativeEOL, QStringLiteral(" "));
    message.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    message.replace(QLatin1Char('\r'), QLatin1Char(' '));
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return message;
}

void NotifyHook(State& s, e_Level level, const QString& message)
{
    std::lock_guard hookLock(s.hookMutex);
    if (s.hook) s.hook(level, message);
}

QString AppPath()
{
    const FolderItemPtr app = AppBundle::ExecutableFile();
    return app ? app->NativePath() : QString();
}

QString StackLine(const QStringList& stack)
{
    const QString gap = kNativeEOL + kNativeEOL;
    QString text = stack.at(0) + gap;
    if (stack.size() >= 2) text += stack.at(1) + gap;
    return text;
}

} // namespace

void Setup(const FolderItemPtr& logFile, int32_t writeWait)
{
    if (!logFile) return;
    State& s = TheState();
    {
        std::lock_guard lock(s.lock);
        s.logFile = logFile;
        s.writeWait = writeWait;
        s.logIDString =
            QStringLiteral("{ID:") + VizuModule_Strings::GetRandomString(5).toUpper() + QStringLiteral("}");
        s.setup = true;
    }
    if (!logFile->Exists()) return;
    // The limit is applied once per start; the file grows freely during a run.
    if (logFile->Length() > kMaxLogSize)
        ResetLog();
    else
        LogAppHeading(AppPath());
}

void Takedown()
{
    LogAppFooter();
    State& s = TheState();
    std::lock_guard lock(s.lock);
    s.setup = false;
    s.logFile.reset();
}

void Log(e_Level level, const QString& message)
{
    if (t_Writing) return;
    const WritingScope writing;
    State& s = TheState();
    const LevelForm& form = FormOf(level);
    {
        std::unique_lock lock(s.lock);
        if (s.disableLogging) return;
        if (!s.setup || !FileExistsLocked(s)) {
            lock.unlock();
            SysLog::Write(form.systemLevel, form.systemPrefix + message);
        } else {
            const QString line = form.tag + s.logIDString + QLatin1Char(' ') +
                                 VizuModule_Date::GetDateLogString() + QLatin1Char(' ') +
                                 CleanUpLineEnds(message);
            AppendEntryLocked(s, line);
        }
    }
    // Outside the log lock, so a hook may ask the log about its state.
    NotifyHook(s, level, message);
}

void LogError(const QString& message)
{
    Log(e_Level::Error, message);
}

void LogWarning(const QString& message)
{
    Log(e_Level::Warning, message);
}

void LogInfo(const QString& message)
{
    Log(e_Level::Info, message);
}

void LogVerbose(const QString& message)
{
    Log(e_Level::Verbose, message);
}

void LogAlertError(const QString& message)
{
    Log(e_Level::AlertError, message);
}

void LogAlertWarning(const QString& message)
{
    Log(e_Level::AlertWarning, message);
}

void LogAlertSuccess(const QString& message)
{
    Log(e_Level::AlertSuccess, message);
}

void WriteToLog(const QString& entry)
{
    if (t_Writing) return;
    const WritingScope writing;
    State& s = TheState();
    std::lock_guard lock(s.lock);
    if (s.disableLogging || !s.setup || !FileExistsLocked(s)) return;
    AppendEntryLocked(s, entry);
}

void EnableLogging(bool on)
{
    State& s = TheState();
    FolderItemPtr file;
    {
        std::lock_guard lock(s.lock);
        s.disableLogging = !on;
        file = s.logFile;
    }
    if (!file) return;
    if (!on) {
        if (file->Exists()) file->Delete();
        return;
    }
    if (file->Exists()) return;
    const FolderItemPtr fresh = FolderItem::FromPath(file->NativePath());
    if (const FolderItemPtr parent = fresh->Parent()) QDir().mkpath(parent->NativePath());
    {
        std::lock_guard lock(s.lock);
        s.logFile = fresh;
    }
    ResetLog();
}

bool IsLoggingEnabled()
{
    State& s = TheState();
    std::lock_guard lock(s.lock);
    return s.setup && !s.disableLogging && FileExistsLocked(s);
}

bool IsLoggingSetup()
{
    State& s = TheState();
    std::lock_guard lock(s.lock);
    return s.setup;
}

bool LogFileExists()
{
    State& s = TheState();
    std::lock_guard lock(s.lock);
    return FileExistsLocked(s);
}

void ResetLog()
{
    State& s = TheState();
    {
        std::lock_guard lock(s.lock);
        if (s.disableLogging || !s.logFile) return;
        // Under the lock, so no line lands in the file being replaced.
        if (s.logFile->Exists()) s.logFile->Delete();
        QFile fresh(s.logFile->NativePath());
        if (fresh.open(QIODevice::WriteOnly | QIODevice::Truncate)) fresh.close();
    }
    LogAppHeading(AppPath());
    LogInfo(QStringLiteral("Reset Log"));
}

QString GetIndent()
{
    State& s = TheState();
    std::lock_guard lock(s.lock);
    if (s.indent.isEmpty()) s.indent = QStringLiteral("  ").repeated(s.indentSize);
    return s.indent;
}

bool IsLogTraceMode()
{
    return false;
}

bool DebugCheckSelf()
{
    return true;
}

QString GetLogIDString()
{
    State& s = TheState();
    std::lock_guard lock(s.lock);
    return s.logIDString;
}

void Print(const XmlException& e, const QString& method)
{
    LogError(method + QStringLiteral(" ~ XML Exception [#") + QString::number(e.ErrorNumber()) +
             QStringLiteral(", ") + e.Message() + QStringLiteral("]."));
}

void Print(const XmlDomException& e, const QString& method)
{
    LogError(method + QStringLiteral(" ~ XML Dom Exception [#") + QString::number(e.ErrorNumber()) +
             QStringLiteral(", ") + e.Message() + QStringLiteral("]."));
}

void Print(const RuntimeException& e, const QString& method)
{
    if (dynamic_cast<const EndException*>(&e)) {
        LogWarning(method + QStringLiteral(" ~ Quitting."));
        return;
    }
    if (dynamic_cast<const ThreadEndException*>(&e)) {
        LogWarning(method + QStringLiteral(" ~ Quitting thread."));
        return;
    }
    QString type = QStringLiteral("RunTimeException");
    if (dynamic_cast<const NilObjectException*>(&e))
        type = QStringLiteral("NilObjectException");
    else if (dynamic_cast<const IOException*>(&e))
        type = QStringLiteral("IOException");
    else if (dynamic_cast<const UnsupportedFormatException*>(&e))
        type = QStringLiteral("UnsupportedFormatException");
    LogError(method + QStringLiteral(" ~ ") + type + QStringLiteral(" [#") +
             QString::number(e.ErrorNumber()) + QStringLiteral(", ") + e.Message() + QStringLiteral("]."));
    if (!e.Stack().isEmpty()) LogError(method + QStringLiteral(" ~ StackTrace: ") + StackLine(e.Stack()));
}

void Print(const std::exception& e, const QString& method)
{
    if (const auto* runtime = dynamic_cast<const RuntimeException*>(&e)) {
        Print(*runtime, method);
        return;
    }
    LogError(method + QStringLiteral(" ~ RunTimeException [#0, ") + QString::fromUtf8(e.what()) +
             QStringLiteral("]."));
}

void Print(const std::exception* e, const QString& method)
{
    if (e) Print(*e, method);
}

LineHook SetTestHook(LineHook hook)
{
    State& s = TheState();
    std::lock_guard hookLock(s.hookMutex);
    std::swap(s.hook, hook);
    return hook;
}

TestCapture::TestCapture()
{
    m_previous = SetTestHook([this](e_Level level, const QString& message) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back({level, message});
    });
}

TestCapture::~TestCapture()
{
    SetTestHook(std::move(m_previous));
}

std::vector<LoggedLine> TestCapture::Lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

QStringList TestCapture::Messages(e_Level level) const
{
    std::lock_guard lock(m_mutex);
    QStringList messages;
    for (const LoggedLine& line : m_lines)
        if (line.level == level) messages << line.message;
    return messages;
}

QStringList TestCapture::Messages() const
{
    std::lock_guard lock(m_mutex);
    QStringList messages;
    for (const LoggedLine& line : m_lines)
        messages << line.message;
    return messages;
}

bool TestCapture::Contains(e_Level level, const QString& message) const
{
    return Messages(level).contains(message);
}

void TestCapture::Clear()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

} // namespace VizuModule_Log
