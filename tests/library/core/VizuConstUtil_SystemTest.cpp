#include "library/core/VizuConstUtil_System.h"

#include "common/TestHome.h"
#include "framework/Exceptions.h"
#include "framework/ProcessInfo.h"
#include "framework/Shell.h"
#include "library/core/VizuModule_Strings_Escapes.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "tests/common/FileContents.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>

namespace {

namespace Sys = VizuConstUtil_System;
using Level = VizuModule_Log::e_Level;

// Missing parent folders are made first. A failed assertion in here only leaves this helper; the
// calling test goes on.
void WriteFile(const QString& path, const QByteArray& data, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
    // Closed before it is made executable, so the whole content is on disk before anything runs
    // the file.
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// --- Shell command lines ---

class RunCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook notes the wait that was asked for and sleeps for the time pace returns. It
        // looks pace up on each call, so a test may change pace after SetUp.
        Sys::Testing::SetPollSleep([this](int32_t ms) {
            waits.push_back(ms);
            QThread::msleep(pace(ms));
        });
    }
    // The hook holds this fixture, so it must be gone before the object is destroyed.
    void TearDown() override { Sys::Testing::SetPollSleep(nullptr); }

    // The real time slept for a wait: short, so a command that never ends is
    // given up at once. The limit is counted in waits, so this also sets how
    // much real time a command has to end before it counts as too long.
    std::function<unsigned long(int32_t)> pace = [](int32_t) { return 20ul; };
    // The waits as RunCommand asked for them, in milliseconds, not the time really slept.
    std::vector<int32_t> waits;
    VizuModule_Log::TestCapture log;
};

// Only a non-zero exit status counts as failure in this mode. The output is trimmed for the
// message, and the number in brackets is the exit status.
TEST_F(RunCommandTest, SynchronousModeReportsTheExitStatusOnly)
{
    EXPECT_FALSE(Sys::RunCommand(QStringLiteral("echo '  broken  '; exit 1"), true, -1));
    EXPECT_EQ(log.Messages(Level::Error),
              QStringList{QStringLiteral(
                  "VizuConstUtil_System.RunCommand : Script encountered an error (1): broken")});
    log.Clear();
    EXPECT_TRUE(Sys::RunCommand(QStringLiteral("echo 'Runtime error'"), true, -1))
        << "only the polled mode reads the output";
    EXPECT_TRUE(log.Messages().isEmpty());
    // The synchronous mode never goes through the polling sleep.
    EXPECT_TRUE(waits.empty());
}

TEST_F(RunCommandTest, PolledModeWaitsForTheEndAndReadsTheOutput)
{
    // A tenth of each wait: a command gets ten seconds of real time before the
    // limit, which no loaded machine takes to run these; at 20 ms a wait it
    // got a fifth of a second, and a loaded machine sometimes took longer.
    pace = [](int32_t ms) { return static_cast<unsigned long>(ms / 10); };
    // Polled mode also searches the output: the second command exits with 0 but fails because it
    // prints a runtime error, in whatever letter case. The third writes to standard error only,
    // and its text still reaches the message.
    const struct
    {
        const char* command;
        bool result;
        const char* error;
    } cases[] = {
        {"sleep 0.1; echo fine", true, nullptr},
        {"echo 'a runtime ERROR happened'", false,
         "VizuConstUtil_System.RunCommand : Script encountered an error (0): a runtime ERROR happened"},
        {"echo failing >&2; exit 2", false,
         "VizuConstUtil_System.RunCommand : Script encountered an error (2): failing"},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_EQ(Sys::RunCommand(QString::fromUtf8(c.command), false, 5000), c.result) << c.command;
        EXPECT_EQ(log.Messages(Level::Error),
                  c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList())
            << c.command;
    }
    // How many waits occur depends on the speed of the machine, so only the start of each line is
    // checked.
    for (const QString& line : log.Messages(Level::Info))
        EXPECT_TRUE(
            line.startsWith(QStringLiteral("VizuConstUtil_System.RunCommand : Script is running, waiting ")));
}

TEST_F(RunCommandTest, CommandRunningPastTheLimitIsEndedAndReportedAsTooLong)
{
    // A negative limit takes as many waits as 60000, and a limit of 0 still allows ten. A larger
    // limit only adds a few, because the waits keep growing.
    const struct
    {
        int32_t timeOut;
        size_t waits;
    } cases[] = {{-5, 11}, {60000, 11}, {0, 10}, {300000, 14}};
    for (const auto& c : cases) {
        waits.clear();
        log.Clear();
        // The shell writes its own process number here before it sleeps, so the test can look for
        // that process afterwards.
        const QString pidFile = qmtest::MakeTempFolder() + QStringLiteral("/pid");
        EXPECT_FALSE(
            Sys::RunCommand(QStringLiteral("echo $$ > '%1'; sleep 60").arg(pidFile), false, c.timeOut));
        // Must hold before the single waits are read below, since those need at least five
        // entries.
        ASSERT_EQ(waits.size(), c.waits) << c.timeOut;
        // Each wait is half as long again as the one before, with the fraction dropped: 3375 times
        // 1.5 is 5062.5, which is waited as 5062.
        EXPECT_EQ(waits[0], 1000);
        EXPECT_EQ(waits[1], 1500);
        EXPECT_EQ(waits[2], 2250);
        EXPECT_EQ(waits[3], 3375);
        EXPECT_EQ(waits[4], 5062);
        EXPECT_EQ(log.Messages(Level::Info).front(),
                  QStringLiteral(
                      "VizuConstUtil_System.RunCommand : Script is running, waiting 1000 milliseconds."));
        EXPECT_EQ(log.Messages(Level::Error),
                  QStringList{QStringLiteral(
                      "VizuConstUtil_System.RunCommand : Script has been running for too long.")});
        const pid_t pid = qmtest::ReadBytes(pidFile).trimmed().toInt();
        ASSERT_GT(pid, 0);
        // Signal 0 sends nothing and only asks whether the process exists. One that has ended but
        // not been collected by its parent would still be found.
        EXPECT_NE(::kill(pid, 0), 0) << "the command is ended with its shell";
    }
}

// What a shell takes literally once Enquote has quoted it with "$" and "`" as extra characters.
TEST(EnquoteShellTest, QuotedTextPassesThroughTheShellUnchanged)
{
    // Between double quotes a shell still acts on the dollar sign, the backquote, the backslash
    // and the quote itself, so these need a backslash. Signs such as the semicolon, star and tilde
    // are literal there already. The null string must arrive as an empty argument.
    const QString texts[] = {
        QStringLiteral("plain"),
        QStringLiteral("double \"quotes\" and 'single'"),
        QStringLiteral("dollar $HOME and ${PATH} and $(id)"),
        QStringLiteral("backquotes `id` here"),
        QStringLiteral("back\\slash \\\" and trailing \\"),
        QStringLiteral("line one\nline two\r\nthree"),
        QStringLiteral("semicolon; rm -rf /nonexistent && echo no | cat"),
        QStringLiteral("!history *glob? ~tilde"),
        QString(),
    };
    for (const QString& text : texts) {
        Shell shell;
        // The text is an argument and not the format, so printf does not interpret backslashes or
        // percent signs in it, and it adds no line end.
        shell.Execute(QStringLiteral("printf '%s' ") +
                      VizuModule_Strings::Enquote(text, QStringLiteral("$`")));
        EXPECT_EQ(shell.ErrorCode(), 0) << text.toStdString();
        EXPECT_EQ(shell.Result(), text) << text.toStdString();
    }
}

// --- Processes and applications ---

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override { Sys::Setup(); }
    void TearDown() override
    {
        Sys::Takedown();
        // The copied program never ends by itself. Entries must be real process numbers, because
        // kill with 0 would signal the test's own process group; the tests add one only after
        // WaitForOpen has succeeded.
        for (pid_t pid : started)
            ::kill(pid, SIGKILL);
    }

    // A copy of a program that runs until it is ended, at a path with characters a shell would read.
    QString MakeApp()
    {
        const QString yes = QStandardPaths::findExecutable(QStringLiteral("yes"));
        const QString folder = qmtest::MakeTempFolder() + QStringLiteral("/My \"App\" $HOME `id`");
        QDir().mkpath(folder);
        const QString app = folder + QStringLiteral("/runner");
        // The copy keeps the permissions of the original, so it can be run at once. A path of its
        // own lets the tests tell it from other running copies of the same program.
        EXPECT_TRUE(QFile::copy(yes, app));
        return app;
    }

    // Starting and ending a process take effect a little later than the call, so this asks up to
    // 300 times, 10 ms apart, for about three seconds in all. False means the state was not
    // reached in that time.
    bool WaitForOpen(const QString& app, bool open)
    {
        for (int i = 0; i < 300; ++i) {
            if (Sys::IsApplicationOpen(app) == open) return true;
            QThread::msleep(10);
        }
        return false;
    }

    int CountRunning(const QString& app)
    {
        int count = 0;
        // A process may come without a path, so that is tested first. The whole path is compared,
        // unlike IsProcessPathRunning, which accepts a part.
        for (const ProcessInfo::Process& process : ProcessInfo::List())
            count += process.path && process.path->NativePath() == app ? 1 : 0;
        return count;
    }

    std::vector<pid_t> started;
    VizuModule_Log::TestCapture log;
};

TEST_F(ApplicationTest, LaunchesTheApplicationAtExactlyItsPathOnce)
{
    const QString app = MakeApp();
    EXPECT_FALSE(Sys::IsApplicationOpen(app));
    ASSERT_TRUE(Sys::RunApplication(app, 5000));
    ASSERT_TRUE(WaitForOpen(app, true));
    const int32_t pid = Sys::GetPathProcessID(app);
    started.push_back(pid);
    EXPECT_TRUE(Sys::IsProcessIDRunning(pid));
    EXPECT_TRUE(Sys::IsProcessPathRunning(QStringLiteral("MY \"APP\" $home")))
        << "the path is found by a part of it, letter case ignored";

    // Answers true without launching anything, so the count below stays at one.
    EXPECT_TRUE(Sys::RunApplication(app, 5000)) << "already running";
    EXPECT_EQ(CountRunning(app), 1);

    ::kill(pid, SIGKILL);
    // The end must be visible before the next launch, or RunApplication would take the dying
    // process for a running one and start nothing.
    ASSERT_TRUE(WaitForOpen(app, false));
    EXPECT_TRUE(Sys::RunApplication(app, 5000)) << "launched again after it quit";
    ASSERT_TRUE(WaitForOpen(app, true));
    // The second launch has a new process number, which TearDown needs as well.
    started.push_back(Sys::GetPathProcessID(app));
    EXPECT_EQ(CountRunning(app), 1);
    EXPECT_TRUE(log.Messages(Level::Error).isEmpty()) << log.Messages().join('\n').toStdString();
}

TEST_F(ApplicationTest, MissingApplicationIsReportedByThePathCheck)
{
    const QString missing = qmtest::MakeTempFolder() + QStringLiteral("/No Folder/App.app");
    // The folder itself is missing too. The refusal is a single warning that carries the name of
    // RunApplication.
    EXPECT_FALSE(Sys::RunApplication(missing, 5000));
    ASSERT_EQ(log.Messages(Level::Warning).size(), 1);
    EXPECT_TRUE(log.Messages(Level::Warning)
                    .front()
                    .startsWith(QStringLiteral("VizuConstUtil_System.RunApplication : ")));
}

TEST_F(ApplicationTest, LaunchingBeforeSetupRaisesAndTakedownTwiceDoesNothing)
{
    // SetUp has already run Setup, so the first call undoes it and the second finds nothing left
    // to do.
    Sys::Takedown();
    Sys::Takedown();
    // The folder exists, so the launch isn't refused for a missing path and the exception comes
    // from the missing Setup.
    EXPECT_THROW(Sys::RunApplication(qmtest::MakeTempFolder(), 5000), NilObjectException);
}

TEST(ProcessTest, ProcessesAreFoundByIdentifierAndPath)
{
    EXPECT_EQ(Sys::GetCurrentProcessID(), static_cast<int32_t>(::getpid()));
    EXPECT_TRUE(Sys::IsProcessIDRunning(Sys::GetCurrentProcessID()));
    // 0 is the answer for a path that no process has.
    EXPECT_EQ(Sys::GetPathProcessID(QStringLiteral("no/such/program-7f3a")), 0);
    EXPECT_FALSE(Sys::IsProcessPathRunning(QStringLiteral("no/such/program-7f3a")));
    // Holds only while some running process has this text in its path.
    EXPECT_NE(Sys::GetPathProcessID(QStringLiteral("tests_library")), 0);
    // The flag makes no difference to the answer.
    EXPECT_EQ(Sys::GetFrontProcessID(true), Sys::GetFrontProcessID(false));
}

TEST(ProcessTest, BringingAnUnlistedProcessToTheFrontOnlyLogs)
{
    VizuModule_Log::TestCapture log;
    const int32_t before = Sys::GetFrontProcessID(false);
    // Far above the highest process number Linux gives out, so no process can have it. The request
    // is logged, yet the process in front stays the same.
    Sys::SetFrontProcessID(999999999);
    EXPECT_EQ(
        log.Messages(),
        QStringList{QStringLiteral(
            "VizuConstUtil_System.SetFrontProcessID : Bringing process to the foreground (999999999)")});
    EXPECT_EQ(Sys::GetFrontProcessID(false), before);
    Sys::BringCurrentProcessToFront(true);
    EXPECT_EQ(Sys::GetFrontProcessID(false), Sys::GetCurrentProcessID());
}

// --- Administrator commands ---

class AdminCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        temp = qmtest::MakeTempFolder(QStringLiteral("apptemp"));
        // The owner alone may use the folder; a folder that others can write to is refused, as the
        // last test shows.
        QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        VizuModule_FolderItem::g_TempFolder = FolderItem::FromPath(temp);
        oldPath = qgetenv("PATH");
        // Authorization is kept for the whole run, so one obtained by an earlier test would hide a
        // missing pkexec here.
        Sys::Testing::ForgetAuthorization();
    }
    void TearDown() override
    {
        // PATH belongs to the process, so a changed one would reach the commands of later tests.
        qputenv("PATH", oldPath);
        Sys::Testing::ForgetAuthorization();
        VizuModule_FolderItem::g_TempFolder.reset();
    }

    // Without pkexec anywhere on the search path.
    void WithoutPkexec() { qputenv("PATH", "/nonexistent"); }

    // A stand-in pkexec that keeps a copy of the script it is given and runs it, or answers with status.
    void WithFakePkexec(int status = -1)
    {
        const QString bin = qmtest::MakeTempFolder(QStringLiteral("bin"));
        const QByteArray run =
            status < 0 ? QByteArray("exec \"$@\"\n") : "exit " + QByteArray::number(status) + "\n";
        // The script notes its arguments one to a line, then loops over them so that the last one,
        // the path of the script, stays in the variable last. It copies that file because the
        // original is removed once the command is done.
        WriteFile(bin + QStringLiteral("/pkexec"),
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (bin + QStringLiteral("/args")).toUtf8() +
                      "'\nfor last; do :; done\ncp \"$last\" '" + (bin + QStringLiteral("/script")).toUtf8() +
                      "'\n" + run,
                  true);
        fakeBin = bin;
        // The new folder comes first, so its pkexec is found before an installed one; the old path
        // stays behind it for tools such as cp.
        qputenv("PATH", bin.toUtf8() + ":" + oldPath);
    }

    QString temp;
    QString fakeBin;
    QByteArray oldPath;
    VizuModule_Log::TestCapture log;
};

TEST_F(AdminCommandTest, WithoutPkexecBothRoadsFailWithTheirLines)
{
    WithoutPkexec();
    // With false the command needs an authorization object first. GetAuthorization logs that there
    // is none, and RunCommandAsAdmin then adds its own line.
    EXPECT_FALSE(Sys::RunCommandAsAdmin(QStringLiteral("true"), false));
    EXPECT_EQ(log.Messages(Level::Error),
              (QStringList{
                  QStringLiteral("VizuConstUtil_System.GetAuthorization : Authorization is not available."),
                  QStringLiteral(
                      "VizuConstUtil_System.RunCommandAsAdmin : Couldn't create authorization object!")}));
    EXPECT_TRUE(Sys::GetAuthorization().IsNil());

    log.Clear();
    // With true the command goes through RunCommand instead, so the failure shows as 127, the
    // shell's status for a command it can't find.
    EXPECT_FALSE(Sys::RunCommandAsAdmin(QStringLiteral("true"), true));
    const QStringList errors = log.Messages(Level::Error);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith(
        QStringLiteral("VizuConstUtil_System.RunCommand : Script encountered an error (127): ")));
    EXPECT_EQ(errors[1], QStringLiteral("VizuConstUtil_System.RunCommandAsAdmin : Failed to run applescript "
                                        "with administrator privileges!"));
    // The script file is removed after a failure too.
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/shellscript")));
}

TEST_F(AdminCommandTest, ScriptRunsWithLineFeedsThroughEitherRoad)
{
    WithFakePkexec();
    const QString marker = temp + QStringLiteral("/ran");
    // Mixes CR LF and a lone CR. Both must become LF, since bash does not end a line at CR and
    // would take it as part of a word.
    const QString command = QStringLiteral("echo one > '%1'\r\necho two >> '%1'\rexit 0").arg(marker);
    ASSERT_TRUE(Sys::RunCommandAsAdmin(command, false)) << log.Messages().join('\n').toStdString();
    EXPECT_EQ(qmtest::ReadBytes(marker), "one\ntwo\n");
    const QByteArray script = qmtest::ReadBytes(fakeBin + QStringLiteral("/script"));
    EXPECT_TRUE(script.startsWith("#! /bin/bash\n"));
    EXPECT_FALSE(script.contains('\r'));
    EXPECT_EQ(qmtest::ReadBytes(fakeBin + QStringLiteral("/args")),
              (temp + QStringLiteral("/shellscript\n")).toUtf8())
        << "the script is the only argument";
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/shellscript")));
    // The object obtained for the command is kept, and asking again returns the same one.
    const Variant kept = Sys::GetAuthorization();
    EXPECT_FALSE(kept.IsNil());
    EXPECT_EQ(Sys::GetAuthorization().ToObject(), kept.ToObject()) << "one authorization for the run";

    // Removed so that the second run has to write the file itself; the old content would pass the
    // check below.
    QFile::remove(marker);
    ASSERT_TRUE(Sys::RunCommandAsAdmin(command, true));
    EXPECT_EQ(qmtest::ReadBytes(marker), "one\ntwo\n");
    // On this road bash is named as the program and the script is its argument, where the other
    // road passes the script alone.
    EXPECT_EQ(qmtest::ReadBytes(fakeBin + QStringLiteral("/args")),
              ("/bin/bash\n" + temp + QStringLiteral("/shellscript\n")).toUtf8());
}

TEST_F(AdminCommandTest, DismissedRequestFails)
{
    // 126 is the status pkexec gives when the user dismisses the request. It is reported as error
    // -60006, and the script file is removed all the same.
    WithFakePkexec(126);
    EXPECT_FALSE(Sys::RunCommandAsAdmin(QStringLiteral("true"), false));
    EXPECT_EQ(
        log.Messages(Level::Error),
        QStringList{QStringLiteral("VizuConstUtil_System.RunCommandAsAdmin : Failed to run command with "
                                   "administrator privileges, received error: -60006")});
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/shellscript")));
}

TEST_F(AdminCommandTest, ScriptIsNotWrittenIntoAFolderOthersCanWrite)
{
    WithFakePkexec();
    // Adds write access for others to the rights given in SetUp, which is enough for the folder to
    // be refused.
    QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::WriteOther | QFileDevice::ExeOther);
    EXPECT_FALSE(Sys::RunCommandAsAdmin(QStringLiteral("true"), false));
    EXPECT_EQ(log.Messages(Level::Error).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/shellscript")));
    EXPECT_FALSE(QFileInfo::exists(fakeBin + QStringLiteral("/args")));
}

} // namespace
