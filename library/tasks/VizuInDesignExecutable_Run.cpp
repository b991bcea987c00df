// Running scripts in an installation: launching its layout host, the version
// check and sending the script to the host.
#include "framework/Exceptions.h"
#include "framework/ScriptClient.h"
#include "framework/ScriptSocket.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/tasks/VizuInDesignExecutable.h"
#include "library/tasks/VizuTask.h"

#include <algorithm>
#include <mutex>
#include <optional>

using VizuModule_Log::e_Guard;

namespace {

// The command time-out: how long the host may run one script.
constexpr int32_t kCommandTimeOut = 300000;
// How long past the time-out the runner still waits for the reply.
constexpr int32_t kReplyGrace = 100000;
constexpr int32_t kPauseBeforeCommand = 1000;
constexpr int32_t kLaunchTimeOut = 5000;
constexpr int32_t kFirstLaunchWait = 1000;
constexpr int32_t kLongestLaunchWait = 5000;
constexpr int64_t kLaunchWaitTotal = 120000;

struct Hooks
{
    std::mutex lock;
    VizuInDesignExecutable::VersionScriptBuilder versionScript;
    std::function<void(int32_t)> sleep;
};

Hooks& TheHooks()
{
    static Hooks hooks;
    return hooks;
}

// The pauses and launch waits: the task's sleep, so stopping the task ends
// them; a launch wait also ends once what it waits for is there.
void Sleep(int32_t milliseconds, const std::function<bool()>& done = {})
{
    std::function<void(int32_t)> sleep;
    {
        const std::lock_guard guard(TheHooks().lock);
        sleep = TheHooks().sleep;
    }
    if (sleep)
        sleep(milliseconds);
    else if (done)
        VizuTask::SleepCurrentThreadUntil(milliseconds, done);
    else
        VizuTask::SleepCurrentThread(milliseconds);
}

QString VersionScript(const FolderItemPtr& file)
{
    VizuInDesignExecutable::VersionScriptBuilder build;
    {
        const std::lock_guard guard(TheHooks().lock);
        build = TheHooks().versionScript;
    }
    return build ? build(file) : QString();
}

QString SocketName(const QString& bundlePath)
{
    return ScriptSocket::NameForBundle(bundlePath);
}

// The layout host counts as running once its process is open and it answers
// on this login's socket: a host left by another login (another runtime
// folder) listens elsewhere. This program holds the host while it runs, so a
// host started for it ends with it.
bool IsHostRunning(const QString& bundlePath)
{
    return VizuConstUtil_System::IsApplicationOpen(bundlePath) &&
           ScriptClient::Hold(SocketName(bundlePath), VizuConstUtil_System::LaunchedProcessID(bundlePath));
}

// The other systems' ways to run a script do not exist here: a call is
// logged as an error and fails.
bool RefusedHere(const QString& way, const QString& applicationName)
{
    const QString method = QStringLiteral("VizuInDesignExecutable.RunExtendscriptWith") + way;
    VizuModule_Log::Guard(method, e_Guard::LogThreadEnd, [&] {
        VizuModule_Log::LogError(method + QStringLiteral(" : RunExtendscriptWith") + way +
                                 QStringLiteral(" should not be called on Mac OS X."));
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Couldn't execute extendscript via ") + way +
                                   QStringLiteral(" Object: ") + applicationName);
    });
    return false;
}

} // namespace

void VizuInDesignExecutable::SetVersionScriptBuilder(VersionScriptBuilder builder)
{
    const std::lock_guard guard(TheHooks().lock);
    TheHooks().versionScript = std::move(builder);
}

void VizuInDesignExecutable::SetTestSleep(std::function<void(int32_t milliseconds)> sleep)
{
    const std::lock_guard guard(TheHooks().lock);
    TheHooks().sleep = std::move(sleep);
}

bool VizuInDesignExecutable::RunScript(const QString& script)
{
    const QString method = QStringLiteral("VizuInDesignExecutable.RunScript");
    const FolderItemPtr answerFile = VizuModule_FolderItem::NewFolderItemChildVizu(
        QStringLiteral("InDesignVersion"), VizuModule_FolderItem::g_TempFolder, true);
    // An answer left by an earlier run must never pass for this run's.
    if (answerFile && answerFile->Exists()) {
        VizuModule_FolderItem::DeleteFolderItemVizu(answerFile, false);
        if (answerFile->Exists()) {
            VizuModule_Log::LogError(method +
                                     QStringLiteral(" : The answer of an earlier version check cannot be "
                                                    "removed: ") +
                                     VizuModule_FolderItem::GetPath(answerFile));
            return false;
        }
    }
    const QString versionScript = VersionScript(answerFile);

    VizuModule_Log::LogInfo(method + QStringLiteral(" : Checking InDesign version is correct."));
    if (!RunExtendscript(versionScript)) return false;

    const QString expected = GetVersion();
    const QString answer = VizuModule_FolderItem::GetFileContents(answerFile);
    if (!VizuModule_Strings::CheckString(method, answer, QStringLiteral("InDesign Version"))) return false;
    VizuModule_FolderItem::DeleteFolderItemVizu(answerFile, false);

    // Major and minor version: 7.0.4.553 and 7.0.4 Debug both read as 7.0.
    if (ReadVersionNumber(answer) != ReadVersionNumber(expected)) {
        VizuModule_Log::LogError(method + QStringLiteral(" : InDesign version is ") + answer +
                                 QStringLiteral(" but expected ") + expected);
        return false;
    }
    return RunExtendscript(script);
}

bool VizuInDesignExecutable::RunExtendscript(const QString& script)
{
    const QString method = QStringLiteral("VizuInDesignExecutable.RunExtendscript");
    std::optional<bool> sent;
    const auto ran = VizuModule_Log::Guard(method, e_Guard::LogThreadEnd, [&] {
        if (!Launch()) {
            VizuModule_Log::LogError(method + QStringLiteral(" : InDesign couldn't launch properly."));
            return false;
        }
        Sleep(kPauseBeforeCommand);
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Sending Command to InDesign: ") + ToString());
        const QString applicationName = ApplicationName();
        sent = RunExtendscriptWithApplescript(applicationName, script);
        if (*sent) return true;
        VizuModule_Log::LogError(method + QStringLiteral(" : InDesign couldn't run script properly."));
        return false;
    });
    return ran ? *ran : sent.value_or(false);
}

bool VizuInDesignExecutable::RunExtendscriptWithApplescript(const QString& applicationName,
                                                            const QString& script)
{
    const QString method = QStringLiteral("VizuInDesignExecutable.RunExtendscriptWithApplescript");
    const auto ran = VizuModule_Log::Guard(method, e_Guard::LogThreadEnd, [&] {
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Using Applescript Application Object: ") +
                                applicationName);
        // No command line: the script goes as data to this installation's host,
        // and the wait for its reply is the task's sleep.
        const ScriptResult result =
            ScriptClient::Run(SocketName(GetPath()), script, kCommandTimeOut, kCommandTimeOut + kReplyGrace,
                              [](int32_t milliseconds) { VizuTask::SleepCurrentThread(milliseconds); });
        if (result.ok) return true;
        VizuModule_Log::LogError(method + QStringLiteral(" : Script encountered an error: ") + result.error);
        VizuModule_Log::LogWarning(
            method + QStringLiteral(" : Couldn't execute extendscript via Applescript Object: ") +
            applicationName);
        return false;
    });
    return ran.value_or(false);
}

bool VizuInDesignExecutable::RunExtendscriptWithOLE(const QString& applicationName, const QString&)
{
    return RefusedHere(QStringLiteral("OLE"), applicationName);
}

bool VizuInDesignExecutable::RunExtendscriptWithVBS(const QString& applicationName, const QString&)
{
    return RefusedHere(QStringLiteral("VBS"), applicationName);
}

bool VizuInDesignExecutable::Launch()
{
    const QString method = QStringLiteral("VizuInDesignExecutable.Launch");
    const auto ran = VizuModule_Log::Guard(method, e_Guard::LogThreadEnd, [&] {
        const QString path = GetPath();
        if (IsHostRunning(path)) return true;
        // No host could answer on a socket folder that is not private: no
        // launch and no wait helps then.
        QString unusable;
        if (ScriptSocket::PathFor(SocketName(path), &unusable).isEmpty()) {
            VizuModule_Log::LogError(method + QStringLiteral(" : The layout host cannot be reached: ") +
                                     unusable);
            return false;
        }
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Launching: ") + path);
        // Whatever else of the path runs, this login gets a host of its own.
        if (!VizuConstUtil_System::LaunchApplication(path, kLaunchTimeOut)) {
            VizuModule_Log::LogError(method + QStringLiteral(" : Could not run application: ") + path);
            return false;
        }
        int32_t wait = kFirstLaunchWait;
        for (int64_t total = 0; total < kLaunchWaitTotal;
             total += wait, wait = std::min(wait * 3 / 2, kLongestLaunchWait)) {
            if (IsHostRunning(path)) return true;
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Application is launching, waiting ") +
                                       QString::number(wait) + QStringLiteral(" milliseconds"));
            // Connecting is cheap; the process list is read once the host listens.
            Sleep(wait, [&] { return ScriptClient::IsListening(SocketName(path)) && IsHostRunning(path); });
        }
        VizuModule_Log::LogError(method + QStringLiteral(" : Application failed to launch."));
        return false;
    });
    return ran.value_or(false);
}

QString VizuInDesignExecutable::ApplicationName()
{
    const QString group = GetVersionGroup();
    QString name = VizuModule_Strings::Matches(group, QStringLiteral("CS"))
                       ? QStringLiteral("Adobe InDesign 3.0")
                       : QStringLiteral("Adobe InDesign ") + group;
    if (IsDebug()) name += QStringLiteral(" Debug");
    return name;
}
