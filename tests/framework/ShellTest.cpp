/*
 * Runs real commands through Shell and checks their exit status, their output and which processes
 * are left. In synchronous mode the results are read right after Execute; in asynchronous mode
 * IsRunning is polled until it is false, and the results are read then. The checks on processes
 * read /proc, so they depend on Linux.
 */
#include "framework/Shell.h"

#include "common/TestHome.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QFile>
#include <QThread>

namespace {

// Running and not a zombie waiting to be reaped.
bool IsAlive(qint64 pid)
{
    // Signal 0 sends nothing and only tests whether the process exists. Zero and negative numbers
    // are turned away first, because kill would take them as process groups.
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    // The program name stands in brackets and may contain spaces or brackets itself, so the search
    // starts from the end. In "12 (sleep) S 1" the state letter is two places after the last
    // bracket.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) != "Z";
}

// Polls until the shell's command ends (at most about ten seconds).
bool WaitForEnd(Shell& shell)
{
    for (int i = 0; i < 1000; ++i) {
        if (!shell.IsRunning()) return true;
        QThread::msleep(10);
    }
    return false;
}

TEST(ShellTest, SynchronousCommandGivesExitStatusAndMergedOutput)
{
    const struct
    {
        // Error output is expected in the same text as normal output, in the order written. In the
        // last row the shell kills itself, so there is no exit status and kKilled stands in for
        // it.
        const char* command;
        int status;
        const char* output;
    } cases[] = {
        {"echo out; echo err >&2; exit 3", 3, "out\nerr\n"},
        {"true", 0, ""},
        {"printf 'no line end'", 0, "no line end"},
        {"kill -9 $$", Shell::kKilled, ""},
    };
    for (const auto& c : cases) {
        Shell shell;
        shell.Execute(QString::fromUtf8(c.command));
        EXPECT_FALSE(shell.IsRunning()) << c.command;
        EXPECT_EQ(shell.ErrorCode(), c.status) << c.command;
        EXPECT_EQ(shell.Result(), QString::fromUtf8(c.output)) << c.command;
    }
}

TEST(ShellTest, ArgumentListReachesTheProgramUnchanged)
{
    const QString text = QStringLiteral("a \"b\" $HOME `id` 'c' \\ ; rm -rf x\nsecond line");
    Shell shell;
    // With an argument list no shell reads the text, so quotes, $HOME, backticks and the line
    // break arrive as they are. The %s format adds no line end, so the result must equal the text
    // exactly.
    shell.Execute(QStringLiteral("printf"), {QStringLiteral("%s"), text});
    EXPECT_EQ(shell.ErrorCode(), 0);
    EXPECT_EQ(shell.Result(), text);
}

TEST(ShellTest, MissingProgramReportsNotStarted)
{
    Shell shell;
    shell.Execute(QStringLiteral("/nonexistent/program"), {});
    EXPECT_FALSE(shell.IsRunning());
    EXPECT_EQ(shell.ErrorCode(), Shell::kNotStarted);
    // The result is not left empty when a program cannot be started, although nothing ran that
    // could have written to it.
    EXPECT_FALSE(shell.Result().isEmpty());
}

TEST(ShellTest, SynchronousTimeOutEndsTheCommandAndWhatItStarted)
{
    const QString pidFile = qmtest::MakeTempFolder() + QStringLiteral("/pid");
    Shell shell;
    shell.SetTimeOut(300);
    // The shell writes the process id of its background sleep to the file, then waits, so it is
    // still running when the 300 ms are over. Ending only the shell would leave the sleep behind.
    shell.Execute(QStringLiteral("sleep 30 & echo $! > '%1'; wait").arg(pidFile));
    EXPECT_FALSE(shell.IsRunning());
    EXPECT_EQ(shell.ErrorCode(), Shell::kKilled);
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const qint64 child = f.readAll().trimmed().toLongLong();
    // A signalled process takes a moment to disappear, so the check waits briefly.
    QThread::msleep(50);
    EXPECT_FALSE(IsAlive(child)) << "the background child must end with its shell";
}

TEST(ShellTest, AsynchronousCommandIsPolledToItsEnd)
{
    Shell shell;
    shell.SetMode(Shell::kAsynchronous);
    shell.Execute(QStringLiteral("sleep 0.3; echo done; exit 4"));
    EXPECT_TRUE(shell.IsRunning());
    EXPECT_EQ(shell.ErrorCode(), 0) << "no status while it runs";
    ASSERT_TRUE(WaitForEnd(shell));
    EXPECT_EQ(shell.ErrorCode(), 4);
    EXPECT_EQ(shell.Result(), QStringLiteral("done\n"));
}

TEST(ShellTest, LargeOutputDoesNotStallAnUnpolledCommand)
{
    Shell shell;
    shell.SetMode(Shell::kAsynchronous);
    // The zero bytes become letters, so the output counts as 500,000 characters. That is far more
    // than a pipe usually holds, so the command would block if its output were not read until the
    // first poll.
    shell.Execute(QStringLiteral("head -c 500000 /dev/zero | tr '\\0' a"));
    QThread::msleep(300); // not polled meanwhile
    ASSERT_TRUE(WaitForEnd(shell));
    EXPECT_EQ(shell.ErrorCode(), 0);
    EXPECT_EQ(shell.Result().size(), 500000);
}

TEST(ShellTest, CloseEndsARunningCommand)
{
    Shell shell;
    shell.SetMode(Shell::kAsynchronous);
    shell.Execute(QStringLiteral("sleep 30"));
    // The id is taken before Close, while the command is known to be running, so the same process
    // can be looked up afterwards.
    const qint64 pid = shell.ProcessID();
    ASSERT_TRUE(IsAlive(pid));
    shell.Close();
    QThread::msleep(50);
    EXPECT_FALSE(IsAlive(pid));
    EXPECT_FALSE(shell.IsRunning());
}

TEST(ShellTest, LaunchedProgramOutlivesItsShell)
{
    // Declared outside the block, because the Shell is closed and destroyed before the process is
    // checked.
    qint64 pid = 0;
    {
        Shell shell;
        shell.SetMode(Shell::kAsynchronous);
        // A program started with Launch is not followed the way an Execute command is: IsRunning
        // is false at once, and Close must leave the program alone. The sleep ends by itself after
        // 20 seconds if the kill below is not reached.
        shell.Launch(QStringLiteral("sleep"), {QStringLiteral("20")});
        EXPECT_EQ(shell.ErrorCode(), 0);
        EXPECT_FALSE(shell.IsRunning()) << "the launch itself is over";
        pid = shell.ProcessID();
        shell.Close();
    }
    ASSERT_TRUE(IsAlive(pid));
    ::kill(static_cast<pid_t>(pid), SIGKILL);

    Shell failing;
    failing.Launch(QStringLiteral("/nonexistent/app"), {});
    EXPECT_EQ(failing.ErrorCode(), Shell::kNotStarted);
}

} // namespace
