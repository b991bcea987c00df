// A task's wait for something ends as soon as it is there, lasts no longer
// than its interval, and ends with a stop as any task sleep does.
#include "framework/Exceptions.h"
#include "TaskTestSupport.h"

using namespace tasktest;

namespace {

class TaskSleepTest : public TaskFixture
{
protected:
    void SetUp() override
    {
        TaskFixture::SetUp();
        // The task's own sleep, not the fixture's counted one.
        VizuTask::SetTestSleep({});
    }
};

TEST_F(TaskSleepTest, AWaitEndsOnceWhatItWaitsForIsThere)
{
    std::atomic<bool> there{false};
    std::atomic<int> outcome{-1};
    const auto task = Start(1, [&](TestTask& self) {
        // Far longer than the test may take: only what it waits for ends it.
        outcome = self.SleepUntil(600000, [&] { return there.load(); }) ? 1 : 0;
        return true;
    });
    ASSERT_TRUE(task);
    ASSERT_TRUE(WaitFor([&] { return task->HasStarted(); }, 30000));
    there = true;
    ASSERT_TRUE(WaitFor([&] { return task->HasEnded(); }, 30000));
    EXPECT_EQ(outcome.load(), 1);
}

TEST_F(TaskSleepTest, AWaitForWhatNeverComesLastsItsIntervalAndAStopEndsIt)
{
    std::atomic<int> outcome{-1};
    const auto brief = Start(1, [&](TestTask& self) {
        outcome = self.SleepUntil(30, [] { return false; }) ? 1 : 0;
        return true;
    });
    ASSERT_TRUE(brief);
    ASSERT_TRUE(WaitFor([&] { return brief->HasEnded(); }, 30000));
    EXPECT_EQ(outcome.load(), 0);

    std::atomic<bool> stopped{false};
    const auto waiting = Start(2, [&](TestTask& self) {
        try {
            self.SleepUntil(600000, [] { return false; });
        } catch (const ThreadEndException&) {
            stopped = true;
        }
        return true;
    });
    ASSERT_TRUE(waiting);
    ASSERT_TRUE(WaitFor([&] { return waiting->HasStarted(); }, 30000));
    waiting->Stop();
    ASSERT_TRUE(WaitFor([&] { return waiting->HasEnded(); }, 30000));
    EXPECT_TRUE(stopped.load());
}

} // namespace
