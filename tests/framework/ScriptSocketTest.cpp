// Where the layout hosts' sockets lie, which folders and sockets are trusted,
// and the runner's check of the process it connected to.
#include "framework/ScriptSocket.h"

#include "common/TestHome.h"
#include "framework/ScriptClient.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ScriptSocket::Status;

// One row of the tables below. The problem text is only the middle of the expected message; the
// loops add the path in front and the full stop behind.
struct StatusCase
{
    const char* what;
    Status status;
    const char* problem; // empty: trusted
};

// A fixed number passed in as the current user, so the expected messages do not depend on who runs
// the tests.
constexpr uint32_t kUser = 1000;

TEST(ScriptSocketTest, OnlyPrivateFoldersAndSocketsOfTheUserAreTrusted)
{
    // The status values are, in order: exists, is a link, is a folder, is a socket, owner, mode.
    // Only the group and other bits of the mode count as open: 0701 & 077 is 1, while 01700 & 077
    // is 0, so the sticky bit is no problem.
    const StatusCase folders[] = {
        {"missing", {}, "does not exist"},
        {"link", {true, true, false, false, kUser, 0700}, "is a symbolic link"},
        {"file", {true, false, false, false, kUser, 0700}, "is not a folder"},
        {"another user's", {true, false, true, false, 0, 0700}, "belongs to user 0, not to this user (1000)"},
        {"group may read", {true, false, true, false, kUser, 0750}, "is open to other users (mode 0750)"},
        {"others may enter", {true, false, true, false, kUser, 0701}, "is open to other users (mode 0701)"},
        {"private", {true, false, true, false, kUser, 0700}, ""},
        {"private and sticky", {true, false, true, false, kUser, 01700}, ""},
    };
    for (const StatusCase& c : folders) {
        // The verdict comes from the status passed in, so /f does not have to exist; the path is
        // there for the message.
        const QString problem = ScriptSocket::FolderProblem(QStringLiteral("/f"), c.status, kUser);
        if (*c.problem == '\0')
            EXPECT_TRUE(problem.isEmpty()) << c.what << ": " << problem.toStdString();
        else
            EXPECT_EQ(problem.toStdString(), "The socket folder /f " + std::string(c.problem) + ".")
                << c.what;
    }
    // The first row is marked as both a link and a socket, and the link is what must be reported.
    const StatusCase sockets[] = {
        {"link", {true, true, false, true, kUser, 0700}, "is a symbolic link"},
        {"file", {true, false, false, false, kUser, 0600}, "is not a socket"},
        {"another user's", {true, false, false, true, 0, 0700}, "belongs to user 0, not to this user (1000)"},
        {"open to all", {true, false, false, true, kUser, 0777}, "is open to other users (mode 0777)"},
        {"private", {true, false, false, true, kUser, 0700}, ""},
    };
    for (const StatusCase& c : sockets) {
        const QString problem = ScriptSocket::SocketProblem(QStringLiteral("/f/s"), c.status, kUser);
        if (*c.problem == '\0')
            EXPECT_TRUE(problem.isEmpty()) << c.what << ": " << problem.toStdString();
        else
            EXPECT_EQ(problem.toStdString(), "The socket /f/s " + std::string(c.problem) + ".") << c.what;
    }
}

// Points the runtime and temporary folders at fresh folders for one test.
class ScriptSocketFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment belongs to the whole test process, so the old values are kept for
        // TearDown before they are overwritten.
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        m_temp = qgetenv("TMPDIR");
        // The runtime folder is set to mode 0700 below, because one that is open to others is
        // passed over. Tests that want the other branch change the mode or remove the variable.
        runtime = qmtest::MakeTempFolder(QStringLiteral("run"));
        temp = qmtest::MakeTempFolder(QStringLiteral("t"));
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        qputenv("TMPDIR", temp.toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        qputenv("TMPDIR", m_temp);
    }

    static QString UserFolder(const QString& base)
    {
        // The name in the temporary folder carries the effective user id, as in layouthost-1000,
        // because users can share that folder. In the runtime folder the name is plain layouthost.
        return base + QStringLiteral("/layouthost-") + QString::number(::geteuid());
    }

    QString runtime;
    QString temp;

private:
    QByteArray m_runtime;
    QByteArray m_temp;
};

TEST_F(ScriptSocketFolderTest, TheFolderIsMadePrivateInTheRuntimeFolderElseInTheTemporaryOne)
{
    QString error;
    // Asking for the folder also creates it; the next line reads the mode back from the disk.
    EXPECT_EQ(ScriptSocket::Folder(&error), runtime + QStringLiteral("/layouthost")) << error.toStdString();
    EXPECT_EQ(ScriptSocket::StatusOf(runtime + QStringLiteral("/layouthost")).mode, 0700u);

    // A runtime folder open to others is not used.
    ::chmod(QFile::encodeName(runtime).constData(), 0755);
    // The layouthost folder made above still exists with mode 0700, yet it is no longer chosen:
    // the mode of the folder around it counts as well.
    EXPECT_EQ(ScriptSocket::Folder(&error), UserFolder(temp)) << error.toStdString();
    EXPECT_EQ(ScriptSocket::StatusOf(UserFolder(temp)).mode, 0700u);
    // A bare name is placed inside whichever folder was chosen.
    EXPECT_EQ(ScriptSocket::PathFor(QStringLiteral("s"), &error), UserFolder(temp) + QStringLiteral("/s"));
}

TEST_F(ScriptSocketFolderTest, AFolderSomeoneElseMadeUnderTheNameIsRefused)
{
    // Without a runtime folder only the temporary one is left, so the folder prepared below is the
    // one that gets looked at.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString squatted = UserFolder(temp);
    ASSERT_TRUE(QDir().mkpath(squatted));
    ::chmod(QFile::encodeName(squatted).constData(), 0777);
    QString error;
    EXPECT_TRUE(ScriptSocket::Folder(&error).isEmpty());
    EXPECT_EQ(error,
              QStringLiteral("The socket folder %1 is open to other users (mode 0777).").arg(squatted));
    EXPECT_TRUE(ScriptSocket::PathFor(QStringLiteral("s"), &error).isEmpty());
    // The client has to fail with the same text that the path lookup gave, so the user learns the
    // real reason.
    const ScriptResult result = ScriptClient::Run(QStringLiteral("s"), QStringLiteral("1"), 1000, 1000);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, error);

    // A link in its place is refused as well.
    ASSERT_TRUE(QDir(squatted).removeRecursively());
    // The link leads to a folder of this user with mode 0700, so the link itself is the only
    // possible reason for the refusal.
    ASSERT_TRUE(QFile::link(runtime, squatted));
    EXPECT_TRUE(ScriptSocket::Folder(&error).isEmpty());
    EXPECT_TRUE(error.endsWith(QStringLiteral("is a symbolic link."))) << error.toStdString();
}

TEST_F(ScriptSocketFolderTest, PathsOfNamesAndOfBundles)
{
    QString error;
    // A path must lie in a private folder and fit a socket address.
    const QString open = qmtest::MakeTempFolder(QStringLiteral("open"));
    ::chmod(QFile::encodeName(open).constData(), 0755);
    // A full path is not moved into the socket folder, but the folder it lies in has to pass the
    // same check.
    EXPECT_TRUE(ScriptSocket::PathFor(open + QStringLiteral("/s"), &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("open to other users"))) << error.toStdString();
    const QString own = runtime + QStringLiteral("/s");
    EXPECT_EQ(ScriptSocket::PathFor(own, &error), own);
    // A Unix socket address holds 108 bytes for the path on Linux, including the closing zero, so
    // 120 letters cannot fit and must be reported, not cut short.
    EXPECT_TRUE(ScriptSocket::PathFor(QString(120, QLatin1Char('n')), &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("too long"))) << error.toStdString();
    // This would name the parent of the socket folder and not an entry inside it.
    EXPECT_TRUE(ScriptSocket::PathFor(QStringLiteral(".."), &error).isEmpty());

    // Each installation its own name, however its path is written.
    const QString bundle = qmtest::MakeTempFolder(QStringLiteral("apps")) + QStringLiteral("/Host.app");
    // The bundle is really created, so the spelling with /../ below leads to an existing folder.
    ASSERT_TRUE(QDir().mkpath(bundle));
    const QString name = ScriptSocket::NameForBundle(bundle);
    // The name has to serve as a single entry in the socket folder, so it may not contain a slash.
    EXPECT_FALSE(name.contains(QLatin1Char('/')));
    EXPECT_EQ(ScriptSocket::NameForBundle(bundle + QStringLiteral("/")), name);
    EXPECT_EQ(ScriptSocket::NameForBundle(bundle + QStringLiteral("/../Host.app")), name);
    EXPECT_NE(ScriptSocket::NameForBundle(bundle + QStringLiteral("2")), name);
    EXPECT_NE(ScriptSocket::DefaultName(), name);
}

// A socket in the user's own folder, bound by this user, that another user's
// process listens on: only the peer's user id tells it apart.
TEST_F(ScriptSocketFolderTest, TheClientSendsNothingToAProcessOfAnotherUser)
{
    // Only root may switch to another user id, so the test is skipped for everyone else.
    if (::geteuid() != 0) GTEST_SKIP() << "needs to start a process as another user";
    const QString path = runtime + QStringLiteral("/foreign");
    // Filled in before the fork, so the child has only system calls to make. Starting from zeros
    // and copying at most one byte less than the field holds keeps the path terminated.
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path) - 1);
    // The child writes one byte here once it is listening, so the parent does not connect too
    // early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The order matters. Binding and setting the mode happen as root, so the socket file
        // belongs to this user and passes the file checks. The group is dropped before the user,
        // because setgid would fail afterwards. Listening comes last, because Linux reports to a
        // client the user id the server had when it called listen.
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::chmod(address.sun_path, 0700) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 ||
            ::listen(fd, 4) != 0)
            ::_exit(1);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        // Accepts and closes connections until the parent kills the process; the child never
        // returns into the test framework.
        for (;;) {
            const int client = ::accept(fd, nullptr, nullptr);
            if (client >= 0) ::close(client);
        }
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own writing end above. If the child gives up early, the read
    // therefore ends with 0 bytes instead of waiting forever.
    const bool listening = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);

    const ScriptResult result = ScriptClient::Run(path, QStringLiteral("1"), 1000, 2000);
    QString error;
    const bool trusted = ScriptClient::IsListening(path, &error);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    // Checked only after the child has been killed and reaped, because a failed ASSERT leaves the
    // test at once and would leave the child running.
    ASSERT_TRUE(listening);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.toStdString(),
              QStringLiteral(
                  "The process listening on %1 runs as user 65534, not as this user (0); nothing was sent.")
                  .arg(path)
                  .toStdString());
    // The check for a listener has to apply the same rule as a run: something does accept
    // connections there, but the answer is still no, with the same message.
    EXPECT_FALSE(trusted);
    EXPECT_EQ(error, result.error);
}

} // namespace
