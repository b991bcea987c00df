#pragma once

#include "framework/Dictionary.h"
#include "framework/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QString>

class VizuGUISessionObj;
class VizuTaskObj;

// Task control: the one place where background tasks are started, recorded as
// the current task, asked whether they run, and stopped. Every operation but
// SetCurrentTask and IsTaskRunning belongs to the main thread.
namespace VizuModule_Tasks {

enum class e_TaskResult : int32_t { None = 0, Succeeded = 1, Failed = 2 };

// The keys of the library's own tasks; the program's keys are below them.
inline constexpr int32_t kTaskSendLog = 100001;
inline constexpr int32_t kTaskRunExtendscript = 100002;

// The session is the task factory and the subject whose listeners are told
// "Running Task", "Finished Task" and "Stopped Task".
void Setup(const std::shared_ptr<VizuGUISessionObj>& session);
void Takedown();

// Has the session make the task, starts it and pairs it with a task timer;
// unless noWait, keeps the event loop running until the task has ended.
void StartTask(const Variant& key, const QString& name, const DictionaryPtr& data, const QString& message,
               bool noWait);
// Stops the recorded task and notifies "Stopped Task"; the task stays recorded.
void StopCurrentTask();
void SetCurrentTask(const std::shared_ptr<VizuTaskObj>& task);
// Clears the record only while it still names the task (a late-finishing
// task must not clear the record of the task that followed it).
void ClearCurrentTask(const VizuTaskObj* task);
bool IsTaskRunning();
std::shared_ptr<VizuTaskObj> GetCurrentTask();

// The framework's event pumping: lets the main thread's event loop process
// pending events for up to the given time.
void ProcessEvents(int32_t milliseconds);
// Tells the session's listeners; dropped when not called on the main thread.
void NotifyListeners(const std::shared_ptr<VizuGUISessionObj>& session, const QString& message);
bool IsMainThread();

namespace Testing {

// Replaces the event pumping of StartTask's wait and the timer's ticks (an
// empty function restores it); called with the time the pump may take.
void SetEventPump(std::function<void(int32_t milliseconds)> pump);
// The task StartTask started last while it lives; nil before the first. A
// test that starts work tells by it whether a task was started for it.
std::shared_ptr<VizuTaskObj> LastStartedTask();

} // namespace Testing

} // namespace VizuModule_Tasks
