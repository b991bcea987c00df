// A shell command run by a task ends when the task is stopped.
#include "library/core/VizuConstUtil_System.h"
#include "TaskTestSupport.h"

#include <QDir>
#include <QFile>

using namespace tasktest;

namespace {

bool CommandRunning(const QByteArray& marker)
{
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(marker)) return true;
    }
    return false;
}

class TaskCommandTest : public TaskFixture
{
};

TEST_F(TaskCommandTest, StoppingTheTaskEndsItsCommand)
{
    // Real waits between polls, and a limit far beyond the test's length.
    VizuTask::SetTestSleep([](int32_t) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    const QByteArray marker = "37.4321";
    std::atomic<bool> returned{false};
    const auto task = Start(1, [&](TestTask&) {
        VizuConstUtil_System::RunCommand(QStringLiteral("sleep ") + QString::fromLatin1(marker), false,
                                         1000000000);
        returned = true;
        return true;
    });
    ASSERT_TRUE(WaitFor([&] { return CommandRunning(marker); }));

    task->Stop();
    // The body reads this test's own variables until its thread has ended.
    ASSERT_TRUE(WaitFor([&] { return !task->IsRunning() && task->HasEnded(); }));
    EXPECT_TRUE(WaitFor([&] { return !CommandRunning(marker); }));
    // The stop left the body at its wait: the command's result was never taken as the task's.
    EXPECT_FALSE(returned);
    EXPECT_NE(task->GetResult(), e_TaskResult::Succeeded);
}

} // namespace
