#pragma once

#include "framework/Variant.h"

#include <cstdint>
#include <functional>
#include <QString>

// Processes, applications, shell command lines and administrator commands.
namespace VizuConstUtil_System {

// --- Application state ---

// Ends the program at once (a hard quit with code -1); called from handlers of
// the end-of-application exception.
[[noreturn]] void EndException();
// Holds up the calling thread only.
void SleepApp(int32_t milliseconds);

// --- Processes and applications ---

// Read by the set-up, the application and the session; nothing sets it.
extern bool g_UserIsSystem;

// The first process whose executable path contains the text (letter case
// ignored); 0 when none.
int32_t GetPathProcessID(const QString& path);
bool IsProcessIDRunning(int32_t processID);
bool IsProcessPathRunning(const QString& path);
bool IsApplicationOpen(const QString& appPath);
// True when the application already runs or its launch was started.
bool RunApplication(const QString& appPath, int32_t shellTimeOut);
// Starts the application unless a process this program started from the path
// still runs, whatever other processes of the path run (another login's among
// them); true when one of ours runs or its launch was started.
bool LaunchApplication(const QString& appPath, int32_t shellTimeOut);
// The process this program last started from the path while it runs; 0 otherwise.
int64_t LaunchedProcessID(const QString& appPath);
int32_t GetCurrentProcessID();
// The argument has no effect.
int32_t GetFrontProcessID(bool unused = false);
void SetFrontProcessID(int32_t processID);
void BringCurrentProcessToFront(bool flashIcon);
// Major version + minor version / 10.
double GetRunningOSVersionNumber();
int32_t GetAppVersion();
// Creates and drops the registry of launching shells.
void Setup();
void Takedown();

// --- Shell and administrator commands ---

// Runs one command line; true when it ran to its end and succeeded. The
// output is logged on failure only. A negative time-out means the default.
bool RunCommand(const QString& commandLine, bool synchronous, int32_t timeOut);
// Runs a shell script (one or more lines) with administrator rights.
bool RunCommandAsAdmin(const QString& command, bool throughAppleScript);
// The run's authorization object, or nil when none could be made.
Variant GetAuthorization();
bool IsAdminMode();

// --- Test hooks ---
namespace Testing {
// Replaces the sleep between the polls of RunCommand (nil: SleepApp).
void SetPollSleep(std::function<void(int32_t)> sleep);
// Drops the kept authorization, so the next GetAuthorization asks again.
void ForgetAuthorization();
} // namespace Testing

} // namespace VizuConstUtil_System
