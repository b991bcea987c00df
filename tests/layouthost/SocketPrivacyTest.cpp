// The host listens only where no other user can reach or replace its socket,
// and the runner's client sends nothing to a socket that others could reach.
#include "common/TestHome.h"
#include "LayoutHostProgram.h"
#include "tests/common/TestPaths.h"
#include "TextPrinters.h"

#include <functional>
#include <gtest/gtest.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks that the host will not listen, and the client will not send, where the socket or its
// folder is open to other users, is owned by one or is reached through a link. The first test
// starts hosts on unsuitable folders and expects both sides to name the same problem. The fixture
// tests start from a live host in a private folder, change one permission or owner, expect a
// refusal from the client, and put things back. Rows that give something to kOtherUser need root
// and are skipped otherwise.
constexpr uid_t kOtherUser = 65534;

// The mode is set outright, so the result does not depend on the umask. This is the good state
// that the cases then spoil in one respect.
QString PrivateFolder()
{
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("sock"));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

struct FolderCase
{
    const char* what;
    bool needsRoot;
    // A function, so that the folder is made only when its row runs; a row skipped for want of
    // root leaves nothing behind.
    std::function<QString()> folder;
    const char* problem;
};

TEST(SocketPrivacyTest, TheHostAndTheClientRefuseFoldersOthersCouldReach)
{
    const FolderCase cases[] = {
        {"open folder", false,
         [] {
             const QString folder = PrivateFolder();
             ::chmod(QFile::encodeName(folder).constData(), 0755);
             return folder;
         },
         "is open to other users (mode 0755)"},
        {"linked folder", false,
         [] {
             // The link leads to a private folder, so the link itself is the one ground for
             // refusal.
             const QString link = qmtest::MakeTempFolder(QStringLiteral("l")) + QStringLiteral("/link");
             QFile::link(PrivateFolder(), link);
             return link;
         },
         "is a symbolic link"},
        {"another user's folder", true,
         [] {
             const QString folder = PrivateFolder();
             if (::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser) != 0)
                 return QString();
             return folder;
         },
         "belongs to user 65534"},
    };
    for (const FolderCase& c : cases) {
        if (c.needsRoot && ::geteuid() != 0) continue;
        const QString socket = c.folder() + QStringLiteral("/sock");
        QProcess host;
        host.start(qmtest::paths::LayoutHost(), {QStringLiteral("--socket"), socket});
        // A host that accepted the folder would go on serving and fail this wait; a refusal ends
        // the process at once with exit code 1.
        ASSERT_TRUE(host.waitForFinished(10000)) << c.what;
        EXPECT_EQ(host.exitCode(), 1) << c.what;
        const QString refusal = QString::fromLocal8Bit(host.readAllStandardError());
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.problem)))
            << c.what << ": " << refusal.toStdString();

        // No host listens here, so an attempt to connect would fail in any case. The error has to
        // name the folder's problem instead, which shows that the client looks at the folder
        // before the missing socket.
        const ScriptResult result = ScriptClient::Run(socket, QStringLiteral("1"), 1000, 1000);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.problem)))
            << c.what << ": " << result.error.toStdString();
    }
}

class SocketPrivacyProgramTest : public qmtest::LayoutHostProgramTest
{
protected:
    QString SocketName() const override { return m_folder + QStringLiteral("/sock"); }

    // Initialised after the base class part of the object, so SocketName() can be used from
    // SetUp() on but not from a base constructor. Each test has its own fixture object and with it
    // a new folder.
    const QString m_folder = PrivateFolder();
};

struct ChangeCase
{
    const char* what;
    bool needsRoot;
    std::function<void(const QString& folder, const QString& socket)> change;
    // Must restore exactly what change altered, because the rows share one live host and the next
    // row starts from this state.
    std::function<void(const QString& folder, const QString& socket)> undo;
    // The start of the expected error, with %1 for the folder and %2 for the socket, whose paths
    // are known only when the test runs.
    const char* problem;
};

void Chmod(const QString& path, mode_t mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// Sets the group to the same number as the user. The undo steps pass 0, which is right because
// these rows run as root, who owned the files before.
void Chown(const QString& path, uid_t user)
{
    if (::lchown(QFile::encodeName(path).constData(), user, user) != 0)
        ADD_FAILURE() << "chown " << path.toStdString();
}

TEST_F(SocketPrivacyProgramTest, TheClientRefusesALiveSocketOnceOthersCouldReachIt)
{
    const ChangeCase cases[] = {
        {"folder opened to the group", false, [](const QString& f, const QString&) { Chmod(f, 0750); },
         [](const QString& f, const QString&) { Chmod(f, 0700); },
         "The socket folder %1 is open to other users"},
        {"socket opened to all", false, [](const QString&, const QString& s) { Chmod(s, 0777); },
         [](const QString&, const QString& s) { Chmod(s, 0700); },
         "The socket %2 is open to other users (mode 0777)"},
        {"socket given to another user", true, [](const QString&, const QString& s) { Chown(s, kOtherUser); },
         [](const QString&, const QString& s) { Chown(s, 0); }, "The socket %2 belongs to user 65534"},
        {"folder given to another user", true, [](const QString& f, const QString&) { Chown(f, kOtherUser); },
         [](const QString& f, const QString&) { Chown(f, 0); }, "The socket folder %1 belongs to user 65534"},
    };
    const QString socket = SocketPath();
    ASSERT_EQ(socket, m_folder + QStringLiteral("/sock"));
    for (const ChangeCase& c : cases) {
        if (c.needsRoot && ::geteuid() != 0) continue;
        c.change(m_folder, socket);
        const ScriptResult refused = Run(QStringLiteral("1"));
        // Undone before the checks, so a failed expectation cannot leave the socket or folder in
        // its changed state.
        c.undo(m_folder, socket);
        EXPECT_FALSE(refused.ok) << c.what;
        const QString problem = QString::fromUtf8(c.problem)
                                    .replace(QStringLiteral("%1"), m_folder)
                                    .replace(QStringLiteral("%2"), socket);
        EXPECT_TRUE(refused.error.startsWith(problem)) << c.what << ": " << refused.error.toStdString();
        // Shows that the change alone caused the refusal, and that the host lived through it.
        EXPECT_EQ(Run(QStringLiteral("2")).result, QStringLiteral("2")) << "after " << c.what;
    }
}

TEST_F(SocketPrivacyProgramTest, ASecondHostOnTheSameSocketIsRefusedAndTheFirstGoesOn)
{
    QProcess second;
    second.start(qmtest::paths::LayoutHost(), {QStringLiteral("--socket"), SocketName()});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("Another layout host listens on"));
    EXPECT_EQ(Run(QStringLiteral("3")).result, QStringLiteral("3"));

    // Something other than a socket under the name is left alone.
    const QString file = m_folder + QStringLiteral("/file");
    // Opening for writing creates the empty file, and the temporary object closes it at the end of
    // the statement.
    QFile(file).open(QIODevice::WriteOnly);
    second.start(qmtest::paths::LayoutHost(), {QStringLiteral("--socket"), file});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("is not a socket"));
    EXPECT_TRUE(QFile::exists(file));
}

} // namespace
