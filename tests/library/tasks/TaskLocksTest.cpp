// Tasks on their threads: the task and sub-task locks, the last-task records,
// cooperative stop and the one place where every run ends.
#include "framework/Exceptions.h"
#include "framework/Shell.h"
#include "library/tasks/VizuInDesignExecutable.h"
#include "TaskTestSupport.h"

#include <stdexcept>

using namespace tasktest;

namespace {

// Main tasks share one lock and sub-tasks another, and both belong to the class, not to a task. A
// task's result can be seen before its lock is free, so tests that look at the locks after a run
// wait for the result and then for the lock.
class TaskLocksTest : public TaskFixture
{
protected:
    static bool TaskLockFree() { return TestTask::GetTaskLock()->IsFree(); }
    static bool SubTaskLockFree() { return TestTask::GetSubTaskLock()->IsFree(); }
};

// Frees its busy key however the code that took it is left.
class BusyScope
{
public:
    explicit BusyScope(QString key) : m_Key(std::move(key)) { VizuConstUtil_Busy::SetBusy(m_Key); }
    // Also runs when a stop unwinds the body with an exception, which is how a stopped task gives
    // back its keys.
    ~BusyScope() { VizuConstUtil_Busy::SetFree(m_Key); }

private:
    // Its own copy, so the key that is freed is the one that was taken.
    QString m_Key;
};

// Two main tasks never overlap: the second has a live thread but does not count as started until
// the first lets go of the task lock.
TEST_F(TaskLocksTest, SecondMainTaskWaitsForTheFirst)
{
    const auto first = Start(1, Gated());
    ASSERT_TRUE(WaitFor([&] { return first->IsRunning(); }));
    const auto second = Start(2, Gated());
    // Opened in advance, so nothing but the task lock can hold the second task back.
    second->Open();
    // The second thread runs but stays behind the task lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(second->HasStarted());
    EXPECT_FALSE(second->Entered());
    EXPECT_EQ(VizuModule_Tasks::GetCurrentTask(), first);
    // The last key is still 1: a task writes its records after it has the lock, not when Start is
    // called.
    EXPECT_EQ(VizuTask::GetLastTaskKey().ToInt32(), 1);

    first->Open();
    ASSERT_TRUE(WaitFor([&] { return second->GetResult() == e_TaskResult::Succeeded; }));
    EXPECT_EQ(first->GetResult(), e_TaskResult::Succeeded);
    EXPECT_TRUE(second->HasStarted());
    EXPECT_FALSE(first->IsCanceled());
    EXPECT_FALSE(second->IsCanceled());
    EXPECT_EQ(VizuTask::GetLastTaskKey().ToInt32(), 2);
    ASSERT_TRUE(WaitFor([] { return TaskLockFree(); }));
    EXPECT_TRUE(Lines(Level::Info).contains(QStringLiteral("VizuTask.Run : Starting task: Task2")));
    EXPECT_TRUE(Lines(Level::Info).contains(QStringLiteral("VizuTask.Run : Finished task: Task1")));
}

// A sub-task has a lock of its own, so it can run while its parent holds the task lock. With a
// single lock the parent would wait for a sub-task that could never begin.
TEST_F(TaskLocksTest, SubTaskRunsUnderItsParent)
{
    std::atomic<bool> parentHeldTaskLock{false};
    std::atomic<bool> subHeldSubLock{false};
    std::atomic<bool> parentWasCurrent{false};
    // Declared outside the body so that the sub-task can still be examined after the parent has
    // finished.
    TestTaskPtr sub;
    const auto parent = Start(
        4,
        [&](TestTask& task) {
            sub = std::make_shared<TestTask>(
                7, QStringLiteral("RunExtendscript"), nullptr, QString(), true, [&](TestTask& self) {
                    // Noted on the sub-task's thread while both are running and checked later by
                    // the test, when the locks are free again.
                    parentHeldTaskLock = TestTask::GetTaskLock()->IsHeldBy(&task);
                    subHeldSubLock = TestTask::GetSubTaskLock()->IsHeldBy(&self);
                    parentWasCurrent = VizuModule_Tasks::GetCurrentTask().get() == &task;
                    // Fails on purpose: the parent succeeds, so the last result checked below
                    // shows which of the two wrote it.
                    return false;
                });
            sub->Start();
            // Both conditions are needed. Before its thread gets going the sub-task is not running
            // either, so IsRunning alone could end the loop before the sub-task had begun.
            while (!sub->HasStarted() || sub->IsRunning())
                task.Sleep(1);
            return true;
        },
        true, QStringLiteral("Generating"));
    ASSERT_TRUE(WaitFor([&] { return parent->GetResult() != e_TaskResult::None; }));
    ASSERT_TRUE(WaitFor([] { return TaskLockFree(); }));

    EXPECT_TRUE(parentHeldTaskLock);
    EXPECT_TRUE(subHeldSubLock);
    EXPECT_TRUE(parentWasCurrent);
    EXPECT_TRUE(SubTaskLockFree());
    EXPECT_EQ(sub->GetResult(), e_TaskResult::Failed);
    EXPECT_EQ(parent->GetResult(), e_TaskResult::Succeeded);
    // The sub-task took its lock last; the parent's body returned last; the
    // sub-task's empty message left the parent's busy text.
    EXPECT_EQ(VizuTask::GetLastTaskKey().ToInt32(), 7);
    EXPECT_EQ(VizuTask::GetLastTaskResult(), e_TaskResult::Succeeded);
    EXPECT_EQ(VizuTask::GetLastTaskMessage(), QStringLiteral("Generating"));
    EXPECT_FALSE(parent->IsCanceled());
    EXPECT_FALSE(sub->IsCanceled());
    EXPECT_TRUE(
        Lines(Level::Info).contains(QStringLiteral("VizuTask.Run : Starting sub task: RunExtendscript")));
    EXPECT_TRUE(
        Lines(Level::Info).contains(QStringLiteral("VizuTask.Run : Finished sub task: RunExtendscript")));
}

// Stopping the current task stops its sub-task too. The locks are freed by the stop itself,
// whereas the busy keys are freed by each thread as it unwinds.
TEST_F(TaskLocksTest, StopFreesBothLocksAndOnlyTheTasksBusyKeys)
{
    // Taken by the test's own thread, to stand for work that has nothing to do with the tasks.
    ASSERT_TRUE(VizuConstUtil_Busy::SetBusy(QStringLiteral("SavePreferences")));
    TestTaskPtr sub;
    std::atomic<bool> subRunning{false};
    const auto parent = Start(1, [&](TestTask& task) {
        const BusyScope busy(QStringLiteral("CreateFrettleSet"));
        sub = std::make_shared<TestTask>(7, QStringLiteral("RunExtendscript"), nullptr, QString(), true,
                                         [](TestTask& self) {
                                             const BusyScope scriptBusy(QStringLiteral("RunScript"));
                                             self.Gate();
                                             return true;
                                         });
        sub->Start();
        // Set after sub is assigned and started, so once the test has seen it, it may read sub.
        subRunning = true;
        task.Gate();
        return true;
    });
    // The busy key shows that the sub-task's body has been entered, so both threads are inside
    // their bodies when the stop comes.
    ASSERT_TRUE(
        WaitFor([&] { return subRunning && VizuConstUtil_Busy::IsBusy(QStringLiteral("RunScript")); }));
    ASSERT_FALSE(TaskLockFree());
    ASSERT_FALSE(SubTaskLockFree());

    VizuModule_Tasks::StopCurrentTask();

    // Stop does not wait for the threads, yet both locks are free at once.
    EXPECT_TRUE(TaskLockFree());
    EXPECT_TRUE(SubTaskLockFree());
    EXPECT_FALSE(parent->IsRunning());
    EXPECT_FALSE(sub->IsRunning());
    EXPECT_TRUE(parent->IsCanceled());
    EXPECT_TRUE(sub->IsCanceled());
    EXPECT_FALSE(VizuModule_Tasks::IsTaskRunning());
    EXPECT_EQ(session->Count(QStringLiteral("Stopped Task")), 1);

    // The stopped threads leave their bodies and free what they took; work of
    // the main thread keeps its key.
    EXPECT_TRUE(WaitFor(
        [&] { return Lines(Level::Warning).count(QStringLiteral("VizuTask.Run ~ Quitting thread.")) == 2; }));
    // Each of the two threads logs its quitting line after its body has been left, so by now both
    // BusyScope objects have been destroyed.
    EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(QStringLiteral("CreateFrettleSet")));
    EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(QStringLiteral("RunScript")));
    EXPECT_TRUE(VizuConstUtil_Busy::IsBusy(QStringLiteral("SavePreferences")));
    EXPECT_EQ(parent->GetResult(), e_TaskResult::None);
    EXPECT_EQ(VizuTask::GetLastTaskResult(), e_TaskResult::None) << "a stopped body writes no result";
}

// Stop frees the lock although the body still runs, so another task can own the lock by the time
// the old body returns. The end of the old run must then leave the lock and the current task
// alone.
TEST_F(TaskLocksTest, StoppedTaskThatFinishesLateReleasesNothingItNoLongerHolds)
{
    // A body busy in something that does not look at the stop flag.
    std::atomic<bool> release{false};
    const auto late = Start(1, [&](TestTask&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        return true;
    });
    ASSERT_TRUE(WaitFor([&] { return late->IsRunning(); }));
    // The body ignores the stop, yet the lock is free at once.
    late->Stop();
    ASSERT_TRUE(TaskLockFree());

    const auto next = Start(2, Gated());
    ASSERT_TRUE(WaitFor([&] { return next->IsRunning(); }));
    // Let go only now, when the next task already holds the lock; earlier there would be no new
    // owner to disturb.
    release = true;
    // The result is what the body returned: a stop does not overwrite the success of a body that
    // runs to its end.
    ASSERT_TRUE(WaitFor([&] { return late->GetResult() == e_TaskResult::Succeeded; }));
    // The result is set before the run is quite over, so this leaves time for a wrong release to
    // show.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

    EXPECT_TRUE(TestTask::GetTaskLock()->IsHeldBy(next.get()));
    EXPECT_TRUE(late->IsCanceled()) << "its end-of-run check found its hold gone";
    EXPECT_EQ(VizuModule_Tasks::GetCurrentTask(), next);
    EXPECT_TRUE(VizuModule_Tasks::IsTaskRunning());

    // So a third main task still waits for the second.
    const auto third = Start(3, Gated());
    third->Open();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(third->HasStarted());
    next->Open();
    EXPECT_TRUE(WaitFor([&] { return third->GetResult() == e_TaskResult::Succeeded; }));
}

// A stopped task must not start later, when the lock it was waiting for becomes free.
TEST_F(TaskLocksTest, StopOfAWaitingTaskEndsItsWaitWithoutRunningIt)
{
    const auto first = Start(1, Gated());
    ASSERT_TRUE(WaitFor([&] { return first->IsRunning(); }));
    const auto waiting = Start(2, Gated());
    // May come before or after the thread has reached the lock; the outcome has to be the same.
    waiting->Stop();
    first->Open();
    ASSERT_TRUE(WaitFor([&] { return first->GetResult() == e_TaskResult::Succeeded; }));
    ASSERT_TRUE(WaitFor([] { return TaskLockFree(); }));
    // The lock was seen free, but a thread that was still waiting could take it a moment later.
    // The pause gives it that chance before the checks.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(waiting->HasStarted());
    EXPECT_FALSE(waiting->Entered());
    EXPECT_TRUE(TaskLockFree());
}

// One kind of exception together with the log line it must lead to.
struct ThrowCase
{
    const char* name;
    std::function<void()> raise;
    // Compared as the start of a line, so text that follows it in the log does not matter.
    QString logged;
};

// An exception that left the thread's function would end the whole program, so the run must catch
// every kind, count it as a failure and still free the lock.
TEST_F(TaskLocksTest, BodyThatThrowsStillEndsCleanly)
{
    // The run-time exception keeps its own name and number, hence #5. A standard exception is
    // reported as RunTimeException with number 0 and its what() text. The thrown int has no common
    // base class with the others, so only a catch-all can stop it.
    const std::vector<ThrowCase> cases{
        {"run-time exception", [] { throw IOException(QStringLiteral("disk gone"), 5); },
         QStringLiteral("VizuTask.Run ~ IOException [#5, disk gone].")},
        {"standard exception", [] { throw std::runtime_error("bad state"); },
         QStringLiteral("VizuTask.Run ~ RunTimeException [#0, bad state].")},
        {"anything else", [] { throw 42; },
         QStringLiteral("VizuTask.Run : The task ended with an unknown exception.")},
    };
    int32_t key = 10;
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous round's lines, so that a match must come from this one.
        log.Clear();
        // Holds a reference to the case, which stays valid because each round waits for its task
        // before going on.
        const auto task = Start(++key, [&c](TestTask&) -> bool {
            c.raise();
            return true;
        });
        ASSERT_TRUE(WaitFor([&] { return task->GetResult() == e_TaskResult::Failed; }));
        ASSERT_TRUE(WaitFor([] { return TaskLockFree(); }));
        EXPECT_FALSE(task->IsRunning());
        EXPECT_FALSE(task->IsCanceled());
        EXPECT_EQ(VizuTask::GetLastTaskResult(), e_TaskResult::Failed);
        EXPECT_TRUE(VizuTask::GetTaskFailed(key));
        EXPECT_FALSE(VizuModule_Tasks::IsTaskRunning());
        EXPECT_EQ(VizuModule_Tasks::GetCurrentTask(), nullptr);
        const QStringList errors = Lines(Level::Error);
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const QString& line) {
            return line.startsWith(c.logged);
        })) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(
            Lines(Level::Info)
                .contains(QStringLiteral("VizuTask.Run : Finished task: Task") + QString::number(key)));
    }
    // The next task runs as usual.
    const auto after = Start(20, [](TestTask&) { return true; });
    // A success here shows that none of the failed runs left the lock taken.
    EXPECT_TRUE(WaitFor([&] { return after->GetResult() == e_TaskResult::Succeeded; }));
}

// Stop clears the task's key and message at once, but the data has to wait until the body has
// left, because the body may still be reading it. The end event follows after that, with the key
// the task had before the stop.
TEST_F(TaskLocksTest, StopEmptiesTheDataAndRaisesTheEndEventOnTheMainThreadOnceTheBodyHasLeft)
{
    // The test keeps a share of the dictionary, so it can see that the contents are removed and
    // not just the task's pointer to them.
    const auto data = std::make_shared<Dictionary>(Dictionary{{QStringLiteral("Assignment"), 3}});
    std::atomic<int> seenDuringBody{0};
    const auto task = Start(
        9,
        [&](TestTask& self) {
            try {
                self.Gate();
            } catch (const ThreadEndException&) {
                // The data is still there while the body unwinds.
                seenDuringBody = self.p_Data ? self.p_Data->Count() : -1;
                // Must be thrown on: if it were swallowed, the body would go on to return true and
                // the stop would look like a success.
                throw;
            }
            return true;
        },
        true, QStringLiteral("Loading"), data);
    ASSERT_TRUE(WaitFor([&] { return task->IsRunning(); }));
    task->Stop();
    EXPECT_TRUE(task->GetKey().ToText().isEmpty());
    EXPECT_TRUE(task->GetMessage().isEmpty());
    EXPECT_EQ(VizuTask::GetLastTaskMessage(), QStringLiteral("Loading")) << "Stop leaves the last records";
    EXPECT_EQ(VizuTask::GetLastTaskKey().ToInt32(), 9);

    // The event comes after the body has left, so once it has arrived the value noted in the catch
    // block is final.
    ASSERT_TRUE(WaitFor([&] { return task->EndTaskKeys().size() == 1; }));
    EXPECT_EQ(seenDuringBody, 1);
    EXPECT_EQ(data->Count(), 0) << "the starter's dictionary is emptied";
    EXPECT_EQ(task->EndTaskKeys()[0].ToInt32(), 9);
    EXPECT_TRUE(task->EndTaskRanOnMainThread());

    // A second stop raises the end event again, with the empty key.
    task->Stop();
    // No wait is needed this time: with no body left to wait for, the event is raised within the
    // call to Stop.
    ASSERT_EQ(task->EndTaskKeys().size(), 2u);
    EXPECT_TRUE(task->EndTaskKeys()[1].ToText().isEmpty());
    EXPECT_TRUE(TaskLockFree());
    EXPECT_TRUE(SubTaskLockFree());
}

// Cancel sets a mark that the body has to look at by itself. Unlike Stop it does not break off a
// pause, and no end event follows; the body leaves its loop and its false becomes the result.
TEST_F(TaskLocksTest, CancelAloneOnlyMarksTheTask)
{
    const auto task = Start(1, [](TestTask& self) {
        while (!self.IsCanceled())
            self.Pause();
        return false;
    });
    // A counted sleep shows that the body is in its loop, so the mark is set while the task is
    // really running.
    ASSERT_TRUE(WaitFor([&] { return sleeps > 0; }));
    task->Cancel();
    EXPECT_TRUE(task->IsCanceled());
    ASSERT_TRUE(WaitFor([&] { return task->GetResult() == e_TaskResult::Failed; }));
    EXPECT_TRUE(task->EndTaskKeys().empty());
    EXPECT_GT(sleptMilliseconds.load(), 0);
    EXPECT_EQ(sleptMilliseconds.load() % 10, 0) << "a pause is 10 ms";
}

// A body that waits for a process does not notice the stop flag, so Stop has to end the process,
// which in turn ends the wait.
TEST_F(TaskLocksTest, StopEndsTheChildProcessOfTheTask)
{
    std::atomic<int64_t> processID{0};
    std::atomic<int> exitCode{0};
    const auto task = Start(1, [&](TestTask&) {
        Shell shell;
        // Lets Execute return while the process is still running, so that its ID can be
        // registered.
        shell.SetMode(Shell::kAsynchronous);
        shell.Execute(QStringLiteral("sleep 30"));
        // Makes the process known to the task for as long as this object lives, so it has to stay
        // in scope until the wait is over.
        const VizuTask::ChildProcess child(shell.ProcessID());
        // Published after the registration: the test calls Stop as soon as it sees the ID, and by
        // then the task must know the process.
        processID = shell.ProcessID();
        // Waiting without looking at the stop flag: only ending the process helps.
        while (shell.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        exitCode = shell.ErrorCode();
        return true;
    });
    ASSERT_TRUE(WaitFor([&] { return processID > 0; }));
    const auto stopped = std::chrono::steady_clock::now();
    task->Stop();
    ASSERT_TRUE(WaitFor([&] { return task->GetResult() == e_TaskResult::Succeeded; }));
    // Well below the 30 seconds of the command, so a process that simply ran to its end could not
    // pass.
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(10));
    // Shows that the process was killed and did not exit by itself.
    EXPECT_EQ(exitCode, Shell::kKilled);
}

// Without a session the run ends before it takes the lock or writes a record, so the message "x"
// never becomes the last one.
TEST_F(TaskLocksTest, RunChecksTheSetUpFirst)
{
    VizuModule_Tasks::Takedown();
    const auto task = std::make_shared<TestTask>(1, QStringLiteral("Orphan"), nullptr, QStringLiteral("x"),
                                                 false, [](TestTask&) { return true; });
    task->Start();
    ASSERT_TRUE(WaitFor(
        [&] { return Lines(Level::Error).contains(QStringLiteral("VizuTask.Run : Session Is nil.")); }));
    // The error line may be seen before the thread has ended; the pause lets a run that wrongly
    // went on show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(task->HasStarted());
    EXPECT_FALSE(task->Entered());
    EXPECT_EQ(VizuTask::GetLastTaskMessage(), QString());
    VizuModule_Tasks::Setup(session);
}

// The records describe the latest task and no other. GetTaskFailed is true when the given key is
// that task's key and its result is a failure: after task 9 fails it holds for 9 but not for 8.
TEST_F(TaskLocksTest, LastTaskRecordsAndTaskFailed)
{
    EXPECT_FALSE(VizuTask::GetTaskFailed(9)) << "nothing ran since set-up";
    EXPECT_EQ(VizuTask::GetLastTaskResult(), e_TaskResult::None);

    const auto failed = Start(
        9, [](TestTask&) { return false; }, true, QStringLiteral("Loading"));
    ASSERT_TRUE(WaitFor([&] { return failed->GetResult() == e_TaskResult::Failed; }));
    ASSERT_TRUE(WaitFor([] { return TaskLockFree(); }));
    EXPECT_TRUE(VizuTask::GetTaskFailed(9));
    EXPECT_FALSE(VizuTask::GetTaskFailed(8));

    const auto renamed = Start(3, [](TestTask&) {
        // Changes the shared record, so the message seen afterwards is this one and not the one
        // the task was started with.
        VizuTask::SetTaskMessage(QStringLiteral("Saving assignment"));
        return true;
    });
    ASSERT_TRUE(WaitFor([&] { return renamed->GetResult() == e_TaskResult::Succeeded; }));
    // Task 9 did fail, but the last key is now 3, so its failure can no longer be asked for.
    EXPECT_FALSE(VizuTask::GetTaskFailed(9)) << "another task has started since";
    EXPECT_EQ(VizuTask::GetLastTaskMessage(), QStringLiteral("Saving assignment"));

    // Setting up again clears the records, even with the same session.
    VizuTask::Setup(session);
    EXPECT_FALSE(VizuTask::GetTaskFailed(9));
    EXPECT_EQ(VizuTask::GetLastTaskMessage(), QString());
}

// These keys are started with an empty body because the work belongs to the key itself. The three
// runs fail in different places, yet each must free the task lock.
TEST_F(TaskLocksTest, ReservedKeysFailCleanly)
{
    // Logging is not set up, so the upload refuses.
    const auto sendLog =
        std::make_shared<Dictionary>(Dictionary{{QStringLiteral("UserString"), QStringLiteral("hi")}});
    const auto upload = Start(100001, {}, true, QString(), sendLog);
    // Waits for the shared record, since the task's own result stays unset in this run and could
    // not signal the end.
    ASSERT_TRUE(
        WaitFor([] { return TaskLockFree() && VizuTask::GetLastTaskResult() == e_TaskResult::Failed; }));
    EXPECT_TRUE(
        Lines(Level::Error).contains(QStringLiteral("VizuTask.RunTask : Failed to send log to Kelderan.")));
    EXPECT_EQ(upload->GetResult(), e_TaskResult::None) << "the task's own result stays unset";
    EXPECT_TRUE(shownDialogs.empty());

    // A script run without an installation is a run-time error.
    const auto script =
        Start(100002, {}, true, QString(),
              std::make_shared<Dictionary>(Dictionary{{QStringLiteral("InDesignScript"), "x"}}));
    ASSERT_TRUE(WaitFor([&] { return script->GetResult() == e_TaskResult::Failed; }));
    EXPECT_TRUE(WaitFor([] { return TaskLockFree(); }));
    EXPECT_FALSE(script->Entered());
    EXPECT_TRUE(Lines(Level::Error)
                    .contains(QStringLiteral("VizuTask.Run ~ RunTimeException [#0, The task data "
                                             "\"InDesignExecutable\" holds no InDesign installation.].")));

    // With an installation that is not there the run fails with the launch's reason.
    const auto installation = std::make_shared<Dictionary>(Dictionary{
        {QStringLiteral("InDesignExecutable"),
         Variant(VizuExecutable::New<VizuInDesignExecutable>(QStringLiteral("InDesign"),
                                                             QStringLiteral("CS5"), QStringLiteral("7.0.4"),
                                                             QStringLiteral("/no/such/Layout.app")))},
        {QStringLiteral("InDesignScript"), QStringLiteral("app.version")}});
    const auto missing = Start(100002, {}, true, QString(), installation);
    ASSERT_TRUE(WaitFor([&] { return missing->GetResult() == e_TaskResult::Failed; }));
    EXPECT_TRUE(
        Lines(Level::Info)
            .contains(QStringLiteral("VizuInDesignExecutable.Launch : Launching: /no/such/Layout.app")));
    EXPECT_TRUE(Lines(Level::Error)
                    .contains(QStringLiteral(
                        "VizuInDesignExecutable.RunExtendscript : InDesign couldn't launch properly.")));
}

} // namespace
