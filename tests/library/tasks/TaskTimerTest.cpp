// Task control and the task timer: start, wait, stop, the progress window
// and the notifications of the session's listeners.
#include "library/ui/VizuProgressDialogProperties.h"
#include "TaskTestSupport.h"

#include <future>
#include <QLabel>

using namespace tasktest;

namespace {

// Runs scripted bodies on the tasks' own threads while the test, on the main thread, plays the
// part of the timer. The usual order is to start a task, wait until its thread has reached a known
// state, call Event_Action once, then check the progress window and the session's list of
// notifications. Gates keep a body running until the test has looked at it. Because the fixture's
// event pump is silent, a tick can be placed exactly between two checks; the last test removes
// that pump and leaves the ticking to the event loop.
class TaskTimerTest : public TaskFixture
{
protected:
    // A body that publishes a visible progress record, then waits at its gate.
    static Body Publishing(const QString& message)
    {
        // The message is captured by value, as the body runs on the task's thread after this
        // function has returned.
        return [message](TestTask& task) {
            auto progress = std::make_shared<VizuProgressDialogProperties>();
            progress->SetTitle(QStringLiteral("Saving"));
            progress->SetMessage(message);
            progress->SetShowProgressBar(true);
            progress->SetProgress(40);
            // The record is stored only when it is complete, so a test that sees it through
            // GetProgressDialogProperties also sees its title, message and progress.
            task.p_ProgressDialogProperties.store(progress);
            task.Gate();
            return true;
        };
    }
};

TEST_F(TaskTimerTest, StartTaskWithoutASetUpSessionStartsNothing)
{
    // Makes the session's NewTask answer null, which StartTask has to report without failing.
    session->setUp = false;
    VizuModule_Tasks::StartTask(1, QStringLiteral("Save"), nullptr, QString(), true);
    EXPECT_EQ(session->TaskCount(), 0u);
    EXPECT_TRUE(Lines(Level::Error).contains(QStringLiteral("VizuModule_Tasks.StartTask : Task Is nil.")));
    EXPECT_FALSE(VizuModule_Tasks::IsTaskRunning());

    // Now the module has no session at all. The exception this causes is logged and must not leave
    // StartTask, as nothing here catches it.
    VizuModule_Tasks::Takedown();
    // Drops the error of the first call, so that errors[0] below belongs to the second.
    log.Clear();
    VizuModule_Tasks::StartTask(1, QStringLiteral("Save"), nullptr, QString(), true);
    const QStringList errors = Lines(Level::Error);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("VizuModule_Tasks.StartTask ~ NilObjectException")));
    // Puts the module back as SetUp left it, for the fixture's TearDown.
    VizuModule_Tasks::Setup(session);
}

TEST_F(TaskTimerTest, TicksMirrorProgressAndNotifyRunningThenFinishedOnce)
{
    const auto task = Start(2, Publishing(QStringLiteral("Writing assignment")));
    ASSERT_TRUE(WaitFor([&] { return task->GetProgressDialogProperties() != nullptr; }));
    const auto timer = task->Timer();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->GetPeriod(), 200);
    EXPECT_EQ(timer->GetMode(), VizuTaskTimer::e_Mode::Multiple);
    EXPECT_TRUE(timer->IsEnabled());
    // Taken before the end, because the timer no longer gives out a window after the finishing
    // tick.
    const auto window = timer->GetProgressDialog();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());

    timer->Event_Action();
    EXPECT_TRUE(window->isVisible());
    // Qt keeps the "[*]" placeholder for its modified marker in the title, so it is removed before
    // comparing.
    EXPECT_EQ(window->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Saving"));
    EXPECT_EQ(window->labMessage()->text(), QStringLiteral("Writing assignment"));
    EXPECT_EQ(session->Notifications(), QStringList{QStringLiteral("Running Task")});
    EXPECT_TRUE(std::find(pumps.begin(), pumps.end(), 10) != pumps.end()) << "a tick lets events flow 10 ms";

    // A record that turns invisible hides the window; the ticks still report.
    task->GetProgressDialogProperties()->SetVisible(false);
    timer->Event_Action();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(session->Count(QStringLiteral("Running Task")), 2);

    task->Open();
    // A task that has not begun is not running either; HasStarted tells the end from the time
    // before the start.
    ASSERT_TRUE(WaitFor([&] { return !task->IsRunning() && task->HasStarted(); }));
    // This tick is the first to see the ended task: it reports the finish, turns the timer off and
    // lets go of the window.
    timer->Event_Action();
    EXPECT_EQ(session->Count(QStringLiteral("Finished Task")), 1);
    EXPECT_EQ(timer->GetMode(), VizuTaskTimer::e_Mode::Off);
    EXPECT_FALSE(timer->IsEnabled());
    EXPECT_EQ(timer->GetProgressDialog(), nullptr);

    // A tick after the end finds no session and does nothing else.
    log.Clear();
    timer->Event_Action();
    EXPECT_EQ(Lines(Level::Error), QStringList{QStringLiteral("VizuTaskTimer.Action : Session Is nil.")});
    EXPECT_EQ(session->Count(QStringLiteral("Finished Task")), 1);
    EXPECT_EQ(session->Count(QStringLiteral("Stopped Task")), 0);
}

TEST_F(TaskTimerTest, TimerOfAWaitingTaskDoesNothingUntilItsTaskStarts)
{
    const auto first = Start(1, Gated());
    // The second task may be started only when the first is running, or it would not have to wait
    // behind it.
    ASSERT_TRUE(WaitFor([&] { return first->IsRunning(); }));
    const auto second = Start(2, Publishing(QStringLiteral("Second")));
    second->Timer()->Event_Action();
    EXPECT_TRUE(session->Notifications().isEmpty());
    EXPECT_FALSE(second->Timer()->GetProgressDialog()->isVisible());

    first->Open();
    // The second body can publish only after the first task has made way, so both timers now have
    // something to report.
    ASSERT_TRUE(WaitFor([&] { return second->GetProgressDialogProperties() != nullptr; }));
    // The order of these two ticks gives the order of the notifications expected below.
    first->Timer()->Event_Action();
    second->Timer()->Event_Action();
    EXPECT_EQ(session->Notifications(),
              (QStringList{QStringLiteral("Finished Task"), QStringLiteral("Running Task")}));
    EXPECT_TRUE(second->Timer()->GetProgressDialog()->isVisible());
}

TEST_F(TaskTimerTest, CancelInTheProgressWindowStopsTheTaskWithinOneTick)
{
    const auto task = Start(3, Publishing(QStringLiteral("Loading")));
    ASSERT_TRUE(WaitFor([&] { return task->GetProgressDialogProperties() != nullptr; }));
    const auto timer = task->Timer();
    timer->Event_Action();
    const auto window = timer->GetProgressDialog();
    ASSERT_TRUE(window->isVisible());

    window->Cancel();
    EXPECT_EQ(window->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Canceling..."));
    EXPECT_TRUE(task->IsRunning()) << "the window only marks itself";
    // The window's mark takes effect here: the tick finds it and stops the task, though the gate
    // was never opened.
    timer->Event_Action();
    EXPECT_FALSE(task->IsRunning());
    EXPECT_TRUE(task->IsCanceled());
    EXPECT_FALSE(window->isVisible());
    // A cancel from the window is reported as finished only, unlike StopCurrentTask, which also
    // reports "Stopped Task".
    EXPECT_EQ(session->Count(QStringLiteral("Finished Task")), 1);
    EXPECT_EQ(session->Count(QStringLiteral("Stopped Task")), 0);
}

TEST_F(TaskTimerTest, StopCurrentTaskNotifiesStoppedAtOnceAndFinishedFromTheNextTick)
{
    VizuModule_Tasks::StopCurrentTask();
    EXPECT_TRUE(session->Notifications().isEmpty()) << "nothing to stop";

    const auto task = Start(5, Gated());
    ASSERT_TRUE(WaitFor([&] { return task->IsRunning(); }));
    EXPECT_TRUE(VizuModule_Tasks::IsTaskRunning());
    // The stop is visible at once in IsTaskRunning, while "Finished Task" has to wait for a tick
    // of the task's timer.
    VizuModule_Tasks::StopCurrentTask();
    EXPECT_EQ(session->Notifications(), QStringList{QStringLiteral("Stopped Task")});
    EXPECT_FALSE(VizuModule_Tasks::IsTaskRunning());
    Tick(task);
    EXPECT_EQ(session->Notifications(),
              (QStringList{QStringLiteral("Stopped Task"), QStringLiteral("Finished Task")}));
}

TEST_F(TaskTimerTest, StartTaskThatWaitsReturnsOnlyWhenTheTaskHasEnded)
{
    std::atomic<bool> done{false};
    // The body runs until the wait has let events flow once, however the
    // threads are scheduled.
    std::atomic<bool> waited{false};
    // The fixture's pump calls this each time the waiting StartTask lets events flow, which
    // releases the body.
    pumpAction = [&](int32_t) { waited = true; };
    Start(
        6,
        [&](TestTask& task) {
            // The bound keeps a wait that never pumps from hanging the run: 100000 sleeps of at
            // least 100 microseconds give up after some 10 seconds.
            for (int i = 0; i < 100000 && !waited; ++i)
                task.Sleep(1000);
            done = true;
            return true;
        },
        false);
    // Read without waiting, since StartTask may return only after the body has finished.
    EXPECT_TRUE(done);
    EXPECT_EQ(VizuTask::GetLastTaskResult(), e_TaskResult::Succeeded);
    EXPECT_TRUE(std::find(pumps.begin(), pumps.end(), 1000) != pumps.end()) << "waits in slices of 1000 ms";
}

TEST_F(TaskTimerTest, ATaskWhoseTimerNeverTicksAgainIsLetGoAtTakedown)
{
    // Only the timer holds the task once it has run; the timer never ticks.
    session->keepTasks = false;
    // Start returns null here because the session's list does not grow, so the body itself hands
    // out a reference, a weak one that does not keep the task alive.
    std::promise<std::weak_ptr<VizuTask>> ran;
    std::future<std::weak_ptr<VizuTask>> running = ran.get_future();
    Start(8, [&](TestTask& task) {
        ran.set_value(task.weak_from_this());
        return true;
    });
    // Polling the future keeps the wait limited; get() alone would block for good if the body
    // never ran.
    ASSERT_TRUE(
        WaitFor([&] { return running.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    const std::weak_ptr<VizuTask> weak = running.get();
    // The fixture's TearDown does not know this task, so its end is awaited here. Each lock()
    // holds the task only for one check.
    ASSERT_TRUE(WaitFor([&] {
        const auto task = weak.lock();
        return task && task->HasEnded();
    }));
    EXPECT_FALSE(weak.expired()) << "the timer keeps the task until it has seen it end";
    VizuModule_Tasks::Takedown();
    // Runs deletions left to the event loop before the task is expected to be gone.
    QCoreApplication::processEvents();
    EXPECT_TRUE(weak.expired()) << "the task and its timer kept each other alive";
    VizuModule_Tasks::Setup(session);
}

TEST_F(TaskTimerTest, StartTaskThatWouldWaitBehindAnotherTaskWarnsAndReturns)
{
    const auto first = Start(1, Gated());
    ASSERT_TRUE(WaitFor([&] { return first->IsRunning(); }));
    // Asks to wait, but the first gate is opened further down on this same thread, so a StartTask
    // that really waited would never return.
    const auto second = Start(
        2, [](TestTask&) { return true; }, false);
    EXPECT_TRUE(
        Lines(Level::Warning)
            .contains(QStringLiteral("VizuModule_Tasks.StartTask : Task hasn't started yet and is probably "
                                     "waiting, so cannot wait for it to finish.")));
    EXPECT_FALSE(second->HasStarted());
    first->Open();
    // The warning gives up only the waiting: the second task still runs once the first has ended.
    EXPECT_TRUE(WaitFor([&] { return second->GetResult() == e_TaskResult::Succeeded; }));
}

TEST_F(TaskTimerTest, NotificationsFromOtherThreadsAreDropped)
{
    std::thread other([&] { VizuModule_Tasks::NotifyListeners(session, QStringLiteral("Running Task")); });
    other.join();
    // The same holds on a task's own thread, both for a direct notification and for the one
    // StopCurrentTask would send.
    const auto task = Start(7, [&](TestTask&) {
        VizuModule_Tasks::NotifyListeners(session, QStringLiteral("Running Task"));
        VizuModule_Tasks::StopCurrentTask();
        return true;
    });
    ASSERT_TRUE(WaitFor([&] { return !task->IsRunning() && task->HasStarted(); }));
    EXPECT_TRUE(session->Notifications().isEmpty());
    // The session counts calls that reach it from other threads, so zero shows they were dropped
    // before it.
    EXPECT_EQ(session->OffThreadNotifications(), 0);
}

// The timer's own Qt timer drives the ticks when the event loop runs.
TEST_F(TaskTimerTest, TheEventLoopDrivesTheTicks)
{
    VizuModule_Tasks::Testing::SetEventPump({});
    const auto task = Start(8, Publishing(QStringLiteral("Exporting")));
    ASSERT_TRUE(task);
    // Shortens the usual 200 ms, so that the ticks come quickly.
    task->Timer()->SetPeriod(5);
    // Several ticks may pass between two checks, hence more than zero; the finish is reported once
    // and can be compared exactly.
    ASSERT_TRUE(WaitFor([&] { return session->Count(QStringLiteral("Running Task")) > 0; }));
    EXPECT_TRUE(task->Timer()->GetProgressDialog()->isVisible());
    task->Open();
    ASSERT_TRUE(WaitFor([&] { return session->Count(QStringLiteral("Finished Task")) == 1; }));
    EXPECT_EQ(session->OffThreadNotifications(), 0);
}

} // namespace
