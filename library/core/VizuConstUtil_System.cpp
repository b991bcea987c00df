#include "library/core/VizuConstUtil_System.h"

#include "framework/AppBundle.h"
#include "framework/Authorization.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/ProcessInfo.h"
#include "framework/Shell.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_App.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuTask.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace VizuConstUtil_System {

bool g_UserIsSystem = false;

namespace {

// The registry of launching shells and the authorization are touched from the
// main thread and task threads alike.
std::mutex p_LaunchingMutex;
DictionaryPtr p_Launching;
std::mutex p_AuthorizationMutex;
Variant p_Authorization;

std::function<void(int32_t)>& PollSleep()
{
    static std::function<void(int32_t)> sleep;
    return sleep;
}

// A poll's wait ends as soon as the command has ended.
void SleepBetweenPolls(int32_t milliseconds, Shell& shell)
{
    if (const auto& sleep = PollSleep())
        sleep(milliseconds);
    else // a stopped task leaves here; the shell ends its command
        VizuTask::SleepCurrentThreadUntil(milliseconds, [&] { return !shell.IsRunning(); });
}

constexpr int32_t kDefaultTimeOut = 60000;
constexpr int32_t kExtraWait = 100000;
constexpr int32_t kFirstWait = 1000;

void LogScriptError(Shell& shell, int status)
{
    VizuModule_Log::LogError(
        QStringLiteral("VizuConstUtil_System.RunCommand : Script encountered an error (") +
        QString::number(status) + QStringLiteral("): ") + shell.Result().trimmed());
}

// Waits for a command started in asynchronous mode: growing waits until it ends
// or time-out + 100 s have passed; the limit is tested before each wait.
bool FinishPolled(Shell& shell, int32_t timeOut)
{
    const int64_t limit = int64_t{timeOut} + kExtraWait;
    int64_t total = 0;
    int32_t wait = kFirstWait;
    while (total < limit) {
        if (!shell.IsRunning()) break;
        VizuModule_Log::LogInfo(
            QStringLiteral("VizuConstUtil_System.RunCommand : Script is running, waiting ") +
            QString::number(wait) + QStringLiteral(" milliseconds."));
        SleepBetweenPolls(wait, shell);
        total += wait;
        wait = static_cast<int32_t>(wait * 1.5);
    }
    if (shell.IsRunning()) {
        VizuModule_Log::LogError(
            QStringLiteral("VizuConstUtil_System.RunCommand : Script has been running for too long."));
        shell.Close();
        return false;
    }
    const int status = shell.ErrorCode();
    if (status != 0 || VizuModule_Strings::Contains(shell.Result(), QStringLiteral("Runtime error"))) {
        LogScriptError(shell, status);
        shell.Close();
        return false;
    }
    shell.Close();
    return true;
}

bool FinishSynchronous(Shell& shell)
{
    const int status = shell.ErrorCode();
    if (status != 0) {
        LogScriptError(shell, status);
        shell.Close();
        return false;
    }
    shell.Close();
    return true;
}

// RunCommand for a program with an argument list (no shell line in between).
bool RunArguments(const QString& program, const QStringList& arguments)
{
    Shell shell;
    shell.SetMode(Shell::kSynchronous);
    shell.Execute(program, arguments);
    return FinishSynchronous(shell);
}

QString AuthorizationRightName()
{
    const QString program = AppBundle::ProgramName().toLower();
    return QStringLiteral("org.") + program + QLatin1Char('.') + program + QStringLiteral(".command");
}

// Only a folder that no other user can write to may hold a script that is run
// with administrator rights.
bool IsPrivateFolder(const FolderItemPtr& folder)
{
    return folder && folder->IsFolder() && !folder->IsSymbolicLink() && folder->IsOwnedByUser() &&
           folder->Permissions() >= 0 && (folder->Permissions() & 0022) == 0;
}

QString WithLineFeeds(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

bool LaunchedProcessRuns(const Shell& shell)
{
    return shell.ProcessID() > 0 && ProcessInfo::IsRunning(shell.ProcessID());
}

} // namespace

// --- Application state ---

void EndException()
{
    VizuModule_App::HardQuit(-1);
}

void SleepApp(int32_t milliseconds)
{
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// --- Processes and applications ---

int32_t GetPathProcessID(const QString& path)
{
    for (const ProcessInfo::Process& process : ProcessInfo::List()) {
        if (process.path && VizuModule_Strings::Contains(VizuModule_FolderItem::GetPath(process.path), path))
            return static_cast<int32_t>(process.id);
    }
    return 0;
}

bool IsProcessIDRunning(int32_t processID)
{
    for (const ProcessInfo::Process& process : ProcessInfo::List()) {
        if (process.id == processID) return true;
    }
    return false;
}

bool IsProcessPathRunning(const QString& path)
{
    return IsProcessIDRunning(GetPathProcessID(path));
}

bool IsApplicationOpen(const QString& appPath)
{
    return IsProcessPathRunning(appPath);
}

bool RunApplication(const QString& appPath, int32_t shellTimeOut)
{
    return IsApplicationOpen(appPath) || LaunchApplication(appPath, shellTimeOut);
}

bool LaunchApplication(const QString& appPath, int32_t shellTimeOut)
{
    const QString method = QStringLiteral("VizuConstUtil_System.RunApplication");
    std::lock_guard lock(p_LaunchingMutex);
    VizuConstUtil_ValidObj::DebugCheckIsValid(method, Variant(p_Launching),
                                              QStringLiteral("Launching Dictionary"), true);
    if (!p_Launching)
        throw NilObjectException(method + QStringLiteral(" : the launching registry is not set up"));
    if (p_Launching->HasKey(appPath)) {
        const auto old = p_Launching->Value(appPath).ToObjectAs<Shell>();
        if (old && LaunchedProcessRuns(*old)) return true;
        if (old) old->Close();
        p_Launching->Remove(appPath);
    }
    if (!VizuModule_FolderItem::CheckPath(method, appPath)) return false;

    // Started with an argument list: nothing in the path can change the command.
    const QStringList command = ProcessInfo::OpenCommand(appPath);
    auto shell = std::make_shared<Shell>();
    shell->SetMode(Shell::kAsynchronous);
    shell->SetTimeOut(shellTimeOut);
    shell->Launch(command.front(), command.mid(1));
    if (shell->ErrorCode() != 0) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Could not launch \"") + appPath +
                                 QStringLiteral("\": ") + shell->Result().trimmed());
        return false;
    }
    p_Launching->SetValue(appPath, Variant(shell));
    return true;
}

int64_t LaunchedProcessID(const QString& appPath)
{
    std::lock_guard lock(p_LaunchingMutex);
    if (!p_Launching || !p_Launching->HasKey(appPath)) return 0;
    const auto shell = p_Launching->Value(appPath).ToObjectAs<Shell>();
    return shell && LaunchedProcessRuns(*shell) ? shell->ProcessID() : 0;
}

int32_t GetCurrentProcessID()
{
    return static_cast<int32_t>(ProcessInfo::CurrentID());
}

int32_t GetFrontProcessID(bool)
{
    for (const ProcessInfo::Process& process : ProcessInfo::List()) {
        if (process.front) return static_cast<int32_t>(process.id);
    }
    return 0;
}

void SetFrontProcessID(int32_t processID)
{
    VizuModule_Log::LogInfo(
        QStringLiteral("VizuConstUtil_System.SetFrontProcessID : Bringing process to the foreground (") +
        QString::number(processID) + QStringLiteral(")"));
    for (const ProcessInfo::Process& process : ProcessInfo::List()) {
        if (process.id == processID) {
            ProcessInfo::SetFront(process.id);
            return;
        }
    }
}

void BringCurrentProcessToFront(bool flashIcon)
{
    VizuModule_Log::LogInfo(QStringLiteral(
        "VizuConstUtil_System.BringCurrentProcessToFront : Bringing current process to the foreground"));
    const int64_t self = ProcessInfo::CurrentID();
    ProcessInfo::SetFront(self);
    if (flashIcon) ProcessInfo::RequestAttention();
    if (ProcessInfo::IsListed(self)) ProcessInfo::SetFront(self);
}

double GetRunningOSVersionNumber()
{
    int major = 0;
    int minor = 0;
    ProcessInfo::SystemVersion(major, minor);
    return major + minor / 10.0;
}

int32_t GetAppVersion()
{
    return 197;
}

void Setup()
{
    std::lock_guard lock(p_LaunchingMutex);
    p_Launching = std::make_shared<Dictionary>();
}

void Takedown()
{
    std::lock_guard lock(p_LaunchingMutex);
    if (!p_Launching) return;
    for (const Variant& value : p_Launching->Values()) {
        if (const auto shell = value.ToObjectAs<Shell>()) shell->Close();
    }
    p_Launching->Clear();
    p_Launching.reset();
}

// --- Shell and administrator commands ---

bool RunCommand(const QString& commandLine, bool synchronous, int32_t timeOut)
{
    Shell shell;
    if (synchronous) {
        shell.SetMode(Shell::kSynchronous);
        shell.Execute(commandLine);
        return FinishSynchronous(shell);
    }
    shell.SetMode(Shell::kAsynchronous);
    if (timeOut < 0) timeOut = kDefaultTimeOut;
    shell.SetTimeOut(timeOut);
    shell.Execute(commandLine);
    // Stopping the task that runs this ends the command too.
    const VizuTask::ChildProcess child(shell.ProcessID());
    return FinishPolled(shell, timeOut);
}

bool RunCommandAsAdmin(const QString& command, bool throughAppleScript)
{
    const QString method = QStringLiteral("VizuConstUtil_System.RunCommandAsAdmin");
    const QString script = QStringLiteral("#! /bin/bash\n") + WithLineFeeds(command);
    const FolderItemPtr tempFolder = VizuModule_FolderItem::g_TempFolder;
    if (!IsPrivateFolder(tempFolder)) {
        VizuModule_Log::LogError(method +
                                 QStringLiteral(" : The temporary folder is not private to the user, "
                                                "refusing to write the script there."));
        return false;
    }
    const FolderItemPtr file =
        VizuModule_FolderItem::NewFolderItemChildVizu(QStringLiteral("shellscript"), tempFolder, true);
    if (!file || !VizuModule_FolderItem::SetContents(file, script, false)) return false;

    bool result = false;
    if (VizuModule_FolderItem::MakeExecutable(file)) {
        const QString path = VizuModule_FolderItem::GetPath(file);
        if (throughAppleScript) {
            // The desktop's administrator prompt in place of AppleScript's.
            result = RunArguments(QStringLiteral("pkexec"), {QStringLiteral("/bin/bash"), path});
            if (!result)
                VizuModule_Log::LogError(
                    method + QStringLiteral(" : Failed to run applescript with administrator privileges!"));
        } else if (const auto authorization = GetAuthorization().ToObjectAs<Authorization>();
                   !authorization) {
            VizuModule_Log::LogError(method + QStringLiteral(" : Couldn't create authorization object!"));
        } else {
            authorization->Execute(path, {});
            result = authorization->LastError() == Authorization::kSuccess;
            if (!result)
                VizuModule_Log::LogError(
                    method +
                    QStringLiteral(
                        " : Failed to run command with administrator privileges, received error: ") +
                    QString::number(authorization->LastError()));
        }
    }
    file->Delete();
    return result;
}

Variant GetAuthorization()
{
    const QString method = QStringLiteral("VizuConstUtil_System.GetAuthorization");
    std::lock_guard lock(p_AuthorizationMutex);
    if (!p_Authorization.IsNil()) return p_Authorization;
    auto authorization = std::make_shared<Authorization>();
    if (!authorization->Available()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Authorization is not available."));
        return p_Authorization;
    }
    if (!authorization->NewAuthorization()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Default authorization failed."));
        return p_Authorization;
    }
    authorization->Authorize(AuthorizationRightName());
    // Only a granted authorization is kept; a cancelled or refused one is asked
    // for again next time.
    if (authorization->LastError() == Authorization::kSuccess) p_Authorization = Variant(authorization);
    return p_Authorization;
}

bool IsAdminMode()
{
    return false;
}

namespace Testing {

void SetPollSleep(std::function<void(int32_t)> sleep)
{
    PollSleep() = std::move(sleep);
}

void ForgetAuthorization()
{
    std::lock_guard lock(p_AuthorizationMutex);
    p_Authorization = Variant();
}

} // namespace Testing

} // namespace VizuConstUtil_System
