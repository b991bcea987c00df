#pragma once

#include "framework/Dictionary.h"
#include "framework/Object.h"
#include "framework/Picture.h"
#include "framework/Variant.h"
#include "library/core/VizuInterfaces.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuConstUtil_Dialog.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <QString>
#include <QStringList>
#include <thread>
#include <vector>

class VizuGUISessionObj;
class VizuMessageDialogProperties;
class VizuProgressDialogProperties;
class VizuTaskTimer;

// A background task: one job, named by its key, on a thread of its own. One
// main task runs at a time (the task lock); a sub-task started by a main task
// runs under the sub-task lock beside it.
//
// Stopping is cooperative: Stop marks the task stopped, wakes its waits, ends
// the child processes it registered, stops the sub-tasks it started and frees
// the locks it holds (busy keys are freed by the code that took them as the
// thread leaves its body); the task's thread leaves its body at its next wait
// (a ThreadEndException) and ends in one place that always runs. No thread is ever killed and Stop never
// waits for the thread.
class VizuTask : public virtual VizuTaskObj,
                 public virtual VizuDestroyableObj,
                 public std::enable_shared_from_this<VizuTask>
{
public:
    // A counting semaphore of count 1 that remembers its holder, so that only
    // the hold of a task is ever released on that task's behalf.
    class Lock : public Object
    {
    public:
        // Waits until the lock is free and takes it for the holder; false when
        // the wait was ended because the task was stopped. Calls waiting once
        // when it finds the lock held.
        bool Acquire(const VizuTask* holder, const std::function<bool()>& stopped,
                     const std::function<void()>& waiting = {});
        // Releases the lock when the holder holds it; true when it did.
        bool ReleaseIfHeldBy(const VizuTask* holder);
        bool IsHeldBy(const VizuTask* holder) const;
        bool IsFree() const;
        // Lets waiters look at their stop flags again.
        void Wake();

    private:
        mutable std::mutex m_Mutex;
        std::condition_variable m_Changed;
        const VizuTask* m_Holder = nullptr;
    };

    // While it lives, Stop of the calling thread's task ends the process group
    // of the process (a command run by the task). Nothing on other threads.
    class ChildProcess
    {
    public:
        explicit ChildProcess(int64_t processID);
        ~ChildProcess();
        ChildProcess(const ChildProcess&) = delete;
        ChildProcess& operator=(const ChildProcess&) = delete;

    private:
        std::shared_ptr<VizuTask> m_Task;
        int64_t m_ProcessID = 0;
    };

    VizuTask(const Variant& key, const QString& name, const DictionaryPtr& data, const QString& message,
             bool subTask);
    ~VizuTask() override;
    VizuTask(const VizuTask&) = delete;
    VizuTask& operator=(const VizuTask&) = delete;

    // ---- VizuTaskObj, VizuDestroyableObj ----
    void Start() override;
    void Stop() override;
    bool IsRunning() override;
    VizuModule_Tasks::e_TaskResult GetResult() override;
    bool IsCanceled() override;
    // Sleeps the task's thread for 10 ms.
    void Pause() override;
    // Marks the task cancelled; nothing else.
    void Cancel() override;
    bool HasStarted() override;
    void SetTimer(const std::shared_ptr<VizuTaskTimer>& timer) override;
    std::shared_ptr<VizuProgressDialogProperties> GetProgressDialogProperties() override;
    std::shared_ptr<VizuMessageDialogProperties> GetMessageDialogProperties() override;
    void Destructor() override;

    // Runs the job of the key and records the task's own result.
    bool RunTask(const Variant& key);

    // Dialog requests, from the task's own thread: the timer shows them.
    void ShowTaskDialog(int32_t width, const PicturePtr& icon, const QString& textKey, bool showExplanation);
    VizuConstUtil_Dialog::e_DialogResult ShowTaskOptionalDialog(int32_t width, const PicturePtr& icon,
                                                                const QString& textKey, bool showExplanation,
                                                                const QString& okKey, const QString& altKey,
                                                                const QString& cancelKey,
                                                                const QString& neverShowKey);

    // The thread's priority as the creator sets it (5 main tasks, 3 the script
    // sub-task); Linux's normal scheduling gives every thread the same share.
    void SetPriority(int32_t priority) { m_Priority = priority; }
    int32_t GetPriority() const { return m_Priority; }
    QString GetTaskName() const { return p_TaskName; }
    bool IsSubTask() const { return p_SubTask; }
    Variant GetKey() const;
    QString GetMessage() const;

    // Returns once the started thread has taken its lock, is waiting behind
    // another task for it, or has ended (a thread just started has none of
    // these yet).
    void WaitUntilSettled();
    // True once the task's thread has taken its last step (at once for a
    // task never started): nothing of the task runs on it any more.
    bool HasEnded() const;

    // Sleeps the calling thread; on the task's own thread the sleep ends early
    // with a ThreadEndException when the task is stopped.
    void Sleep(int32_t milliseconds);
    // Sleeps as Sleep does for at most the given time, and ends as soon as
    // done holds (looked at every few milliseconds); whether it holds.
    bool SleepUntil(int32_t milliseconds, const std::function<bool()>& done);

    // ---- Class-wide ----
    static void Setup(const std::shared_ptr<VizuGUISessionObj>& session);
    static void Takedown();
    static Variant GetLastTaskKey();
    static QString GetLastTaskMessage();
    static VizuModule_Tasks::e_TaskResult GetLastTaskResult();
    static void SetTaskMessage(const QString& message);
    static bool GetTaskFailed(const Variant& key);

    // For code that runs on a task thread: a ThreadEndException when the
    // calling thread's task has been stopped; nothing on other threads.
    static void CheckThreadStop();
    // Sleeps the calling thread; on a task thread as Sleep of its task.
    static void SleepCurrentThread(int32_t milliseconds);
    static bool SleepCurrentThreadUntil(int32_t milliseconds, const std::function<bool()>& done);

    // Test hook: replaces the wait of task sleeps (an empty function restores
    // it). A stop is still noticed before and after each call.
    static void SetTestSleep(std::function<void(int32_t milliseconds)> sleep);

protected:
    // The job of a key that is not reserved; false when the subclass has none.
    virtual bool HandleEvent_RunTask(const Variant& key);
    // Clean-up after a Stop, once the task's thread no longer runs its body.
    virtual void HandleEvent_EndTask(const Variant& key);

    // The thread body.
    void Event_Run();

    static std::shared_ptr<VizuGUISessionObj> GetSession();
    static std::shared_ptr<Lock> GetTaskLock();
    static std::shared_ptr<Lock> GetSubTaskLock();

    static void GenDialogKeys(QStringList& output, const QStringList& keys);
    static QString GetDialogKey(const QString& dialogKey);

    // Read by the body on the task's own thread; Stop leaves it to the thread
    // to empty the data once the body is done with it.
    DictionaryPtr p_Data;
    const QString p_TaskName;
    const bool p_SubTask;
    // A reference that the task's thread and the main thread both read and replace.
    template <typename T> class SharedSlot
    {
    public:
        std::shared_ptr<T> load() const
        {
            const std::lock_guard guard(m_Mutex);
            return m_Value;
        }
        void store(std::shared_ptr<T> value)
        {
            const std::lock_guard guard(m_Mutex);
            m_Value.swap(value);
        }
        std::shared_ptr<T> exchange(std::shared_ptr<T> value)
        {
            const std::lock_guard guard(m_Mutex);
            m_Value.swap(value);
            return value;
        }

    private:
        mutable std::mutex m_Mutex;
        std::shared_ptr<T> m_Value;
    };

    // A weak reference the task's thread and the main thread both read and replace.
    template <typename T> class WeakSlot
    {
    public:
        std::shared_ptr<T> load() const
        {
            const std::lock_guard guard(m_Mutex);
            return m_Value.lock();
        }
        void store(const std::shared_ptr<T>& value)
        {
            const std::lock_guard guard(m_Mutex);
            m_Value = value;
        }
        std::shared_ptr<T> exchange(const std::shared_ptr<T>& value)
        {
            const std::lock_guard guard(m_Mutex);
            std::shared_ptr<T> old = m_Value.lock();
            m_Value = value;
            return old;
        }

    private:
        mutable std::mutex m_Mutex;
        std::weak_ptr<T> m_Value;
    };

    SharedSlot<VizuProgressDialogProperties> p_ProgressDialogProperties;
    SharedSlot<VizuMessageDialogProperties> p_MessageDialogProperties;
    // The timer holds its task until it has seen it end; the task only looks
    // at its timer, so the two never keep each other alive.
    WeakSlot<VizuTaskTimer> p_TaskTimer;

private:
    struct StopState;

    void RunThread();
    bool TakeLock(const std::shared_ptr<Lock>& lock);
    void FinishRun(const std::shared_ptr<Lock>& lock, bool bodyReturned, bool bodyFailed);
    void RunAfterThread();
    void EndTaskNow(const Variant& key);
    // Stop's steps: the stop asked of this task and its sub-tasks, its locks and key let go.
    void StopNow();
    void MarkSettled();
    bool StopRequested() const;
    bool TimerIsOn() const;
    std::shared_ptr<VizuMessageDialogProperties> NewRequest();
    bool WaitUntilTaken(const std::shared_ptr<VizuMessageDialogProperties>& request, const QString& method);
    // The user's answer to an optional dialog asked for; Cancel when it cannot come.
    VizuConstUtil_Dialog::e_DialogResult
    AwaitOptionalAnswer(const std::shared_ptr<VizuMessageDialogProperties>& request, const QString& method);
    void FileMessage(int32_t width, const PicturePtr& icon, const QString& textKey, bool showExplanation,
                     const QString& okKey, const QString& method);
    void ShowThankYou();
    bool RunExtendscript();

    mutable std::mutex m_Lock;
    Variant p_Key;
    QString p_Message;
    std::atomic<bool> p_Canceled{false};
    std::atomic<VizuModule_Tasks::e_TaskResult> p_TaskResult{VizuModule_Tasks::e_TaskResult::None};
    std::atomic<bool> p_Running{false};
    std::atomic<bool> p_HasStarted{false};
    std::atomic<int32_t> m_Priority{0};

    std::shared_ptr<StopState> m_Stop;
    std::thread m_Thread;
    // Between Start and the thread's last step (guarded by m_Lock).
    bool m_ThreadActive = false;
    // Set once the thread has taken its lock, waits for it, or has ended.
    bool m_Settled = false;
    std::condition_variable m_SettledChanged;
    bool m_ClearDataAfterThread = false;
    std::vector<Variant> m_EndTaskAfterThread;
    std::vector<std::weak_ptr<VizuTask>> m_SubTasks;
};

using VizuTaskPtr = std::shared_ptr<VizuTask>;
