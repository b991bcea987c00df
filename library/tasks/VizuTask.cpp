#include "library/tasks/VizuTask.h"

#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/files/VizuModule_Log_Upload.h"
#include "library/tasks/VizuInDesignExecutable.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTaskTimer.h"
#include "library/ui/VizuMessageDialogProperties.h"
#include "library/ui/VizuProgressDialogProperties.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <QCoreApplication>
#include <QMetaObject>

using VizuModule_Log::e_Guard;

using VizuModule_Tasks::e_TaskResult;

namespace {

using VizuModule_Tasks::kTaskRunExtendscript;
using VizuModule_Tasks::kTaskSendLog;
constexpr int32_t kPauseMilliseconds = 10;

// The task whose thread is the calling thread; nil on other threads.
thread_local VizuTask* t_Task = nullptr;

// The shared records live from Setup to Takedown; task threads read them.
struct Shared
{
    std::mutex lock;
    std::shared_ptr<VizuGUISessionObj> session;
    std::shared_ptr<VizuTask::Lock> taskLock;
    std::shared_ptr<VizuTask::Lock> subTaskLock;
    Variant lastKey = QString();
    QString lastMessage;
    e_TaskResult lastResult = e_TaskResult::None;
    std::function<void(int32_t)> testSleep;
};

Shared& Records()
{
    static Shared shared;
    return shared;
}

void SetLastResult(e_TaskResult result)
{
    const std::lock_guard guard(Records().lock);
    Records().lastResult = result;
}

std::function<void(int32_t)> TestSleep()
{
    const std::lock_guard guard(Records().lock);
    return Records().testSleep;
}

} // namespace

// ---- Stop state ----------------------------------------------------------------------------------

// What Stop reaches on the task's thread: the stop flag, the waits it ends
// and the child processes it ends.
struct VizuTask::StopState
{
    std::mutex mutex;
    std::condition_variable wake;
    bool requested = false;
    std::vector<int64_t> processes;

    bool Requested()
    {
        const std::lock_guard guard(mutex);
        return requested;
    }

    void Request()
    {
        std::vector<int64_t> ending;
        {
            const std::lock_guard guard(mutex);
            requested = true;
            ending = processes;
        }
        wake.notify_all();
        // Each command runs in a process group of its own; ending the group
        // ends what the command started too.
        for (const int64_t id : ending)
            if (id > 0) ::kill(-static_cast<pid_t>(id), SIGKILL);
    }

    void SleepFor(int32_t milliseconds)
    {
        std::unique_lock guard(mutex);
        wake.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return requested; });
    }

    // False when the task was already stopped (the process is ended at once).
    bool AddProcess(int64_t id)
    {
        const std::lock_guard guard(mutex);
        if (requested) return false;
        processes.push_back(id);
        return true;
    }

    void RemoveProcess(int64_t id)
    {
        const std::lock_guard guard(mutex);
        std::erase(processes, id);
    }
};

// ---- Lock ----------------------------------------------------------------------------------------

bool VizuTask::Lock::Acquire(const VizuTask* holder, const std::function<bool()>& stopped,
                             const std::function<void()>& waiting)
{
    std::unique_lock guard(m_Mutex);
    if (m_Holder != nullptr && waiting) {
        // Told outside this mutex: the callee may take its task's own lock.
        guard.unlock();
        waiting();
        guard.lock();
    }
    // The stop flag is looked at under this lock's mutex too, so a Wake after
    // a stop can never be missed.
    m_Changed.wait(guard, [&] { return m_Holder == nullptr || stopped(); });
    if (m_Holder != nullptr) return false;
    m_Holder = holder;
    return true;
}

bool VizuTask::Lock::ReleaseIfHeldBy(const VizuTask* holder)
{
    {
        const std::lock_guard guard(m_Mutex);
        if (holder == nullptr || m_Holder != holder) return false;
        m_Holder = nullptr;
    }
    m_Changed.notify_all();
    return true;
}

bool VizuTask::Lock::IsHeldBy(const VizuTask* holder) const
{
    const std::lock_guard guard(m_Mutex);
    return m_Holder != nullptr && m_Holder == holder;
}

bool VizuTask::Lock::IsFree() const
{
    const std::lock_guard guard(m_Mutex);
    return m_Holder == nullptr;
}

void VizuTask::Lock::Wake()
{
    {
        const std::lock_guard guard(m_Mutex);
    }
    m_Changed.notify_all();
}

// ---- Child processes -----------------------------------------------------------------------------

VizuTask::ChildProcess::ChildProcess(int64_t processID) : m_ProcessID(processID)
{
    if (t_Task == nullptr || processID <= 0) return;
    m_Task = t_Task->shared_from_this();
    if (!m_Task->m_Stop->AddProcess(processID)) ::kill(-static_cast<pid_t>(processID), SIGKILL);
}

VizuTask::ChildProcess::~ChildProcess()
{
    if (m_Task) m_Task->m_Stop->RemoveProcess(m_ProcessID);
}

// ---- Construction --------------------------------------------------------------------------------

VizuTask::VizuTask(const Variant& key, const QString& name, const DictionaryPtr& data, const QString& message,
                   bool subTask)
    : p_Data(data), p_TaskName(name), p_SubTask(subTask), p_Key(key), p_Message(message),
      m_Stop(std::make_shared<StopState>())
{
}

VizuTask::~VizuTask()
{
    Destructor();
    if (!m_Thread.joinable()) return;
    // The thread lets go of the task as its very last step, so it has ended
    // or is just ending; when it held the last reference this runs on it.
    if (m_Thread.get_id() == std::this_thread::get_id())
        m_Thread.detach();
    else
        m_Thread.join();
}

void VizuTask::Destructor()
{
    DictionaryPtr data;
    {
        const std::lock_guard guard(m_Lock);
        if (m_ThreadActive)
            m_ClearDataAfterThread = true;
        else
            data.swap(p_Data);
    }
    if (data) data->Clear();
    if (const auto request = p_MessageDialogProperties.exchange(nullptr)) request->Reset();
    p_ProgressDialogProperties.store(nullptr);
    if (const auto timer = p_TaskTimer.exchange(nullptr)) timer->Destructor();
}

// ---- Operations ----------------------------------------------------------------------------------

void VizuTask::Start()
{
    const std::lock_guard guard(m_Lock);
    // A task runs once.
    if (m_Thread.joinable() || m_ThreadActive) return;
    if (t_Task != nullptr && t_Task != this) {
        // Started from a task's thread: a stop of that task stops this one too.
        if (t_Task->StopRequested()) m_Stop->Request();
        const std::lock_guard parentGuard(t_Task->m_Lock);
        std::erase_if(t_Task->m_SubTasks, [](const std::weak_ptr<VizuTask>& sub) { return sub.expired(); });
        t_Task->m_SubTasks.push_back(weak_from_this());
    }
    m_ThreadActive = true;
    try {
        m_Thread = std::thread([self = shared_from_this()] { self->RunThread(); });
    } catch (...) {
        m_ThreadActive = false;
        throw;
    }
}

void VizuTask::Stop()
{
    VizuModule_Log::Guard(QStringLiteral("VizuTask.Stop"), e_Guard::EventHandler, [&] { StopNow(); });
}

void VizuTask::StopNow()
{
    m_Stop->Request();
    const auto taskLock = GetTaskLock();
    const auto subTaskLock = GetSubTaskLock();
    for (const auto& lock : {taskLock, subTaskLock})
        if (lock) lock->Wake();

    std::vector<std::shared_ptr<VizuTask>> subTasks;
    {
        const std::lock_guard guard(m_Lock);
        for (const auto& weak : m_SubTasks)
            if (auto sub = weak.lock()) subTasks.push_back(std::move(sub));
    }
    for (const auto& sub : subTasks)
        sub->Stop();

    // Busy keys are freed by the code that took them as the task's thread
    // leaves its body; keys held elsewhere stay as they are.
    Variant key;
    bool threadActive = false;
    {
        const std::lock_guard guard(m_Lock);
        p_Canceled = true;
        p_Running = false;
        threadActive = m_ThreadActive;
        if (p_Data) {
            // The body may still read its data until it has left.
            if (threadActive) {
                m_ClearDataAfterThread = true;
            } else {
                p_Data->Clear();
                p_Data.reset();
            }
        }
        // Only this task's own holds are released.
        for (const auto& lock : {taskLock, subTaskLock})
            if (lock) lock->ReleaseIfHeldBy(this);
        key = p_Key;
        if (threadActive) m_EndTaskAfterThread.push_back(key);
        p_Key = QString();
        p_Message.clear();
    }
    if (!threadActive) EndTaskNow(key);
}

bool VizuTask::IsRunning()
{
    return p_Running;
}

e_TaskResult VizuTask::GetResult()
{
    return p_TaskResult;
}

bool VizuTask::IsCanceled()
{
    return p_Canceled;
}

void VizuTask::Pause()
{
    Sleep(kPauseMilliseconds);
}

void VizuTask::Cancel()
{
    p_Canceled = true;
}

bool VizuTask::HasStarted()
{
    return p_HasStarted;
}

void VizuTask::SetTimer(const std::shared_ptr<VizuTaskTimer>& timer)
{
    p_TaskTimer.store(timer);
}

std::shared_ptr<VizuProgressDialogProperties> VizuTask::GetProgressDialogProperties()
{
    return p_ProgressDialogProperties.load();
}

std::shared_ptr<VizuMessageDialogProperties> VizuTask::GetMessageDialogProperties()
{
    return p_MessageDialogProperties.load();
}

Variant VizuTask::GetKey() const
{
    const std::lock_guard guard(m_Lock);
    return p_Key;
}

QString VizuTask::GetMessage() const
{
    const std::lock_guard guard(m_Lock);
    return p_Message;
}

void VizuTask::MarkSettled()
{
    const std::lock_guard guard(m_Lock);
    m_Settled = true;
    m_SettledChanged.notify_all();
}

bool VizuTask::HasEnded() const
{
    const std::lock_guard guard(m_Lock);
    return !m_ThreadActive;
}

void VizuTask::WaitUntilSettled()
{
    std::unique_lock guard(m_Lock);
    if (!m_ThreadActive) return;
    m_SettledChanged.wait(guard, [this] { return m_Settled; });
}

bool VizuTask::StopRequested() const
{
    return m_Stop->Requested();
}

void VizuTask::Sleep(int32_t milliseconds)
{
    if (t_Task != this) {
        VizuConstUtil_System::SleepApp(milliseconds);
        return;
    }
    const auto stopped = [this] {
        if (StopRequested()) throw ThreadEndException(QStringLiteral("The task was stopped."));
    };
    stopped();
    if (const auto sleep = TestSleep())
        sleep(milliseconds);
    else
        m_Stop->SleepFor(milliseconds);
    stopped();
}

namespace {

// How often a sleep that waits for something looks whether it is there: soon
// at first, less often the longer it waits, so a long wait costs little.
constexpr int32_t kFirstLookMilliseconds = 5;
constexpr int32_t kLongestLookMilliseconds = 100;

// Naps until done holds or the time is up; whether it holds.
bool LookUntil(int32_t milliseconds, const std::function<bool()>& done,
               const std::function<void(int32_t)>& nap)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    int32_t look = kFirstLookMilliseconds;
    while (!done()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        nap(static_cast<int32_t>(std::min<int64_t>(left.count(), look)));
        look = std::min(look * 2, kLongestLookMilliseconds);
    }
    return true;
}

} // namespace

bool VizuTask::SleepUntil(int32_t milliseconds, const std::function<bool()>& done)
{
    if (t_Task != this) return LookUntil(milliseconds, done, VizuConstUtil_System::SleepApp);
    const auto stopped = [this] {
        if (StopRequested()) throw ThreadEndException(QStringLiteral("The task was stopped."));
    };
    stopped();
    if (done()) return true;
    // A test's sleep stands for the whole wait.
    if (const auto sleep = TestSleep()) {
        sleep(milliseconds);
        stopped();
        return done();
    }
    return LookUntil(milliseconds, done, [&](int32_t nap) {
        m_Stop->SleepFor(nap);
        stopped();
    });
}

void VizuTask::CheckThreadStop()
{
    if (t_Task != nullptr && t_Task->StopRequested())
        throw ThreadEndException(QStringLiteral("The task was stopped."));
}

void VizuTask::SleepCurrentThread(int32_t milliseconds)
{
    if (t_Task != nullptr)
        t_Task->Sleep(milliseconds);
    else
        VizuConstUtil_System::SleepApp(milliseconds);
}

bool VizuTask::SleepCurrentThreadUntil(int32_t milliseconds, const std::function<bool()>& done)
{
    return t_Task != nullptr ? t_Task->SleepUntil(milliseconds, done)
                             : LookUntil(milliseconds, done, VizuConstUtil_System::SleepApp);
}

void VizuTask::SetTestSleep(std::function<void(int32_t milliseconds)> sleep)
{
    const std::lock_guard guard(Records().lock);
    Records().testSleep = std::move(sleep);
}

// ---- The run -------------------------------------------------------------------------------------

void VizuTask::RunThread()
{
    t_Task = this;
    Event_Run();
    RunAfterThread();
    t_Task = nullptr;
}

void VizuTask::Event_Run()
{
    const QString method = QStringLiteral("VizuTask.Run");
    std::shared_ptr<Lock> lock;
    bool started = false;
    bool returned = false;
    bool failed = false;
    try {
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(GetSession()), QStringLiteral("Session"),
                                                  true))
            return;
        const auto taskLock = GetTaskLock();
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(taskLock), QStringLiteral("Task Lock"),
                                                  true))
            return;
        const auto subTaskLock = GetSubTaskLock();
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(subTaskLock),
                                                  QStringLiteral("Sub Task LOck"), true))
            return;

        VizuModule_Log::LogInfo(
            method +
            (p_SubTask ? QStringLiteral(" : Starting sub task: ") : QStringLiteral(" : Starting task: ")) +
            p_TaskName);
        lock = p_SubTask ? subTaskLock : taskLock;
        if (!TakeLock(lock)) return;
        started = true;
        const bool succeeded = RunTask(GetKey());
        returned = true;
        SetLastResult(succeeded ? e_TaskResult::Succeeded : e_TaskResult::Failed);
    } catch (const EndException&) {
        VizuConstUtil_System::EndException();
    } catch (const ThreadEndException& e) {
        VizuModule_Log::Print(e, method);
        failed = !StopRequested();
    } catch (const RuntimeException& e) {
        VizuModule_Log::Print(e, method);
        failed = true;
    } catch (const std::exception& e) {
        VizuModule_Log::Print(e, method);
        failed = true;
    } catch (...) {
        VizuModule_Log::LogError(method + QStringLiteral(" : The task ended with an unknown exception."));
        failed = true;
    }
    // However the body ended, the task ends here.
    if (started) FinishRun(lock, returned, failed);
}

// Waits for the lock and publishes the start; false when the task was stopped first.
bool VizuTask::TakeLock(const std::shared_ptr<Lock>& lock)
{
    if (!lock->Acquire(
            this, [this] { return StopRequested(); }, [this] { MarkSettled(); }))
        return false;
    const std::lock_guard guard(m_Lock);
    m_Settled = true;
    m_SettledChanged.notify_all();
    if (StopRequested()) {
        lock->ReleaseIfHeldBy(this);
        return false;
    }
    if (!p_SubTask) VizuModule_Tasks::SetCurrentTask(shared_from_this());
    {
        const std::lock_guard records(Records().lock);
        Records().lastKey = p_Key;
        if (!p_SubTask || !p_Message.isEmpty()) Records().lastMessage = p_Message;
    }
    p_Running = true;
    p_HasStarted = true;
    return true;
}

void VizuTask::FinishRun(const std::shared_ptr<Lock>& lock, bool bodyReturned, bool bodyFailed)
{
    if (!bodyReturned && bodyFailed) {
        // The result goes first: a caller waiting for the end reads it then.
        p_TaskResult = e_TaskResult::Failed;
        SetLastResult(e_TaskResult::Failed);
    }
    VizuModule_Log::LogInfo(
        QStringLiteral("VizuTask.Run") +
        (p_SubTask ? QStringLiteral(" : Finished sub task: ") : QStringLiteral(" : Finished task: ")) +
        p_TaskName);
    p_Running = false;
    if (!p_SubTask) VizuModule_Tasks::ClearCurrentTask(this);
    // End-of-run check: a hold that is no longer this task's was freed by a
    // Stop; whoever holds the lock now keeps it.
    if (!lock->ReleaseIfHeldBy(this)) p_Canceled = true;
}

// The thread's last step: what Stop left for the end of the body.
void VizuTask::RunAfterThread()
{
    std::vector<Variant> endKeys;
    DictionaryPtr data;
    {
        const std::lock_guard guard(m_Lock);
        m_ThreadActive = false;
        m_Settled = true;
        m_SettledChanged.notify_all();
        if (m_ClearDataAfterThread) data.swap(p_Data);
        endKeys.swap(m_EndTaskAfterThread);
    }
    if (data) data->Clear();
    if (endKeys.empty()) return;
    QCoreApplication* app = QCoreApplication::instance();
    const auto self = shared_from_this();
    for (const Variant& key : endKeys) {
        // Clean-up handlers touch what windows show: they run on the main thread.
        if (app != nullptr)
            QMetaObject::invokeMethod(
                app, [self, key] { self->EndTaskNow(key); }, Qt::QueuedConnection);
        else
            EndTaskNow(key);
    }
}

void VizuTask::EndTaskNow(const Variant& key)
{
    VizuModule_Log::Guard(QStringLiteral("VizuTask.Stop"), e_Guard::EventHandler,
                          [&] { HandleEvent_EndTask(key); });
}

bool VizuTask::RunTask(const Variant& key)
{
    bool outcome = false;
    switch (key.ToInt32()) {
    case kTaskSendLog: {
        const QString note = p_Data ? p_Data->Value(QStringLiteral("UserString")).ToText() : QString();
        if (!VizuModule_Log::SendLogToKelderan(note, true)) {
            VizuModule_Log::LogError(QStringLiteral("VizuTask.RunTask : Failed to send log to Kelderan."));
            return false;
        }
        ShowThankYou();
        outcome = true;
        break;
    }
    case kTaskRunExtendscript:
        outcome = RunExtendscript();
        break;
    default:
        outcome = HandleEvent_RunTask(key);
        break;
    }
    p_TaskResult = outcome ? e_TaskResult::Succeeded : e_TaskResult::Failed;
    return outcome;
}

bool VizuTask::HandleEvent_RunTask(const Variant&)
{
    return false;
}

void VizuTask::HandleEvent_EndTask(const Variant&) {}

// ---- Class-wide ----------------------------------------------------------------------------------

void VizuTask::Setup(const std::shared_ptr<VizuGUISessionObj>& session)
{
    const std::lock_guard guard(Records().lock);
    Records().session = session;
    Records().taskLock = std::make_shared<Lock>();
    Records().subTaskLock = std::make_shared<Lock>();
    Records().lastKey = QString();
    Records().lastResult = e_TaskResult::None;
    Records().lastMessage.clear();
}

void VizuTask::Takedown()
{
    const std::lock_guard guard(Records().lock);
    Records().session.reset();
    Records().taskLock.reset();
    Records().subTaskLock.reset();
    Records().lastKey = QString();
    Records().lastResult = e_TaskResult::None;
    Records().lastMessage.clear();
}

Variant VizuTask::GetLastTaskKey()
{
    const std::lock_guard guard(Records().lock);
    return Records().lastKey;
}

QString VizuTask::GetLastTaskMessage()
{
    const std::lock_guard guard(Records().lock);
    return Records().lastMessage;
}

e_TaskResult VizuTask::GetLastTaskResult()
{
    const std::lock_guard guard(Records().lock);
    return Records().lastResult;
}

void VizuTask::SetTaskMessage(const QString& message)
{
    const std::lock_guard guard(Records().lock);
    Records().lastMessage = message;
}

bool VizuTask::GetTaskFailed(const Variant& key)
{
    const std::lock_guard guard(Records().lock);
    return Records().lastKey.Equals(key) && Records().lastResult == e_TaskResult::Failed;
}

std::shared_ptr<VizuGUISessionObj> VizuTask::GetSession()
{
    const std::lock_guard guard(Records().lock);
    return Records().session;
}

std::shared_ptr<VizuTask::Lock> VizuTask::GetTaskLock()
{
    const std::lock_guard guard(Records().lock);
    return Records().taskLock;
}

std::shared_ptr<VizuTask::Lock> VizuTask::GetSubTaskLock()
{
    const std::lock_guard guard(Records().lock);
    return Records().subTaskLock;
}

bool VizuTask::RunExtendscript()
{
    const Variant value = p_Data ? p_Data->Value(QStringLiteral("InDesignExecutable")) : Variant();
    const auto executable = value.ToObjectAs<VizuInDesignExecutable>();
    if (!executable)
        throw TypeMismatchException(
            QStringLiteral("The task data \"InDesignExecutable\" holds no InDesign installation."));
    return executable->RunScript(p_Data->Value(QStringLiteral("InDesignScript")).ToText());
}
