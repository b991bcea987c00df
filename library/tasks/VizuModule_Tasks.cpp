#include "library/tasks/VizuModule_Tasks.h"

#include "framework/Exceptions.h"
#include "framework/NestedLoop.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuInterfaces.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/tasks/VizuTask.h"
#include "library/tasks/VizuTaskTimer.h"

#include <chrono>
#include <mutex>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <thread>
#include <vector>

using VizuModule_Log::e_Guard;

namespace VizuModule_Tasks {

namespace {

// SetCurrentTask and IsTaskRunning are called from task threads too.
std::mutex g_Lock;
std::shared_ptr<VizuGUISessionObj> p_Session;
std::shared_ptr<VizuTaskObj> p_CurrentTask;
std::function<void(int32_t)> g_Pump;
std::weak_ptr<VizuTaskObj> p_LastStarted;
// The timers of the tasks started here. Each holds its task until it has seen
// it end and switched itself off; one that never ticks again is let go, with
// its task, at Takedown.
std::vector<std::shared_ptr<VizuTaskTimer>> p_Timers;

constexpr int32_t kTimerPeriod = 200;
constexpr int32_t kWaitSlice = 1000;

std::shared_ptr<VizuGUISessionObj> Session()
{
    const std::lock_guard lock(g_Lock);
    return p_Session;
}

void KeepTimer(const std::shared_ptr<VizuTaskTimer>& timer)
{
    const std::lock_guard lock(g_Lock);
    std::erase_if(p_Timers, [](const std::shared_ptr<VizuTaskTimer>& kept) {
        return kept->GetMode() == VizuTaskTimer::e_Mode::Off && !kept->GetTask();
    });
    p_Timers.push_back(timer);
}

std::function<void(int32_t)> Pump()
{
    const std::lock_guard lock(g_Lock);
    return g_Pump;
}

// One slice of StartTask's wait: events flow for up to the slice, and the
// wait ends early once the task no longer runs.
void WaitSlice(const std::shared_ptr<VizuTaskObj>& task, int32_t milliseconds)
{
    if (const auto pump = Pump()) {
        pump(milliseconds);
        return;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    while (task->IsRunning() && elapsed.elapsed() < milliseconds) {
        NestedLoop::ProcessEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void StartOnThisThread(const Variant& key, const QString& name, const DictionaryPtr& data,
                       const QString& message, bool noWait)
{
    const QString method = QStringLiteral("VizuModule_Tasks.StartTask");
    const auto session = Session();
    const auto factory = std::dynamic_pointer_cast<VizuTaskFactoryObj>(session);
    if (!factory) throw NilObjectException(QStringLiteral("There is no task factory."));
    const std::shared_ptr<VizuTaskObj> task = factory->NewTask(key, name, data, message);
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(task), QStringLiteral("Task"), true)) return;

    // The timer is in place before the thread starts, so an early dialog
    // request of the task finds it.
    const auto timer = VizuTaskTimer::New(session, task);
    KeepTimer(timer);
    timer->SetPeriod(kTimerPeriod);
    timer->SetMode(VizuTaskTimer::e_Mode::Multiple);
    timer->SetEnabled(true);
    task->SetTimer(timer);
    task->Start();
    {
        const std::lock_guard lock(g_Lock);
        p_LastStarted = task;
    }
    if (noWait) return;

    // A thread just started has not reached its lock yet; "not started" must
    // mean that it waits behind another task.
    if (const auto ownTask = std::dynamic_pointer_cast<VizuTask>(task)) ownTask->WaitUntilSettled();
    if (!task->HasStarted()) {
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuModule_Tasks.StartTask : Task hasn't started yet and is "
                           "probably waiting, so cannot wait for it to finish."));
        return;
    }
    while (task->IsRunning())
        WaitSlice(task, kWaitSlice);
}

} // namespace

bool IsMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void Setup(const std::shared_ptr<VizuGUISessionObj>& session)
{
    {
        const std::lock_guard lock(g_Lock);
        p_Session = session;
    }
    VizuTask::Setup(session);
}

void Takedown()
{
    VizuTask::Takedown();
    std::vector<std::shared_ptr<VizuTaskTimer>> timers;
    {
        const std::lock_guard lock(g_Lock);
        p_CurrentTask.reset();
        p_Session.reset();
        timers.swap(p_Timers);
    }
    for (const auto& timer : timers)
        timer->TurnOff();
}

void StartTask(const Variant& key, const QString& name, const DictionaryPtr& data, const QString& message,
               bool noWait)
{
    const QString method = QStringLiteral("VizuModule_Tasks.StartTask");
    VizuModule_Log::Guard(method, e_Guard::EventHandler, [&] {
        QCoreApplication* app = QCoreApplication::instance();
        if (app != nullptr && !IsMainThread()) {
            // The timer and the progress window belong to the main thread.
            QMetaObject::invokeMethod(
                app, [&] { StartOnThisThread(key, name, data, message, true); },
                Qt::BlockingQueuedConnection);
            return;
        }
        StartOnThisThread(key, name, data, message, noWait);
    });
}

void StopCurrentTask()
{
    const QString method = QStringLiteral("VizuModule_Tasks.StopCurrentTask");
    VizuModule_Log::Guard(method, e_Guard::EventHandler, [&] {
        const auto task = GetCurrentTask();
        if (!task) return;
        task->Stop();
        const auto session = Session();
        if (!session) throw NilObjectException(QStringLiteral("There is no session to notify."));
        NotifyListeners(session, QStringLiteral("Stopped Task"));
    });
}

void SetCurrentTask(const std::shared_ptr<VizuTaskObj>& task)
{
    const std::lock_guard lock(g_Lock);
    p_CurrentTask = task;
}

void ClearCurrentTask(const VizuTaskObj* task)
{
    const std::lock_guard lock(g_Lock);
    if (p_CurrentTask.get() == task) p_CurrentTask.reset();
}

bool IsTaskRunning()
{
    const auto task = GetCurrentTask();
    return task && task->IsRunning();
}

std::shared_ptr<VizuTaskObj> GetCurrentTask()
{
    const std::lock_guard lock(g_Lock);
    return p_CurrentTask;
}

void ProcessEvents(int32_t milliseconds)
{
    if (const auto pump = Pump()) {
        pump(milliseconds);
        return;
    }
    if (IsMainThread()) NestedLoop::ProcessEvents(QEventLoop::AllEvents, milliseconds);
}

void NotifyListeners(const std::shared_ptr<VizuGUISessionObj>& session, const QString& message)
{
    // Listeners are windows: a notification from any other thread is dropped.
    if (!IsMainThread()) return;
    if (const auto subject = std::dynamic_pointer_cast<VizuSubjectObj>(session))
        subject->NotifyAllListeners(message);
}

namespace Testing {

void SetEventPump(std::function<void(int32_t milliseconds)> pump)
{
    const std::lock_guard lock(g_Lock);
    g_Pump = std::move(pump);
}

std::shared_ptr<VizuTaskObj> LastStartedTask()
{
    const std::lock_guard lock(g_Lock);
    return p_LastStarted.lock();
}

} // namespace Testing

} // namespace VizuModule_Tasks
