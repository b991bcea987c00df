// The real program launched as the desktop launches it, each run in private
// folders and ending by itself; and the single-instance channel's requests.
#include "app/application/QMSingleInstance.h"
#include "common/EndingsThatAreNoCrash.h"
#include "common/IdmlPackages.h"
#include "common/PipeInPlace.h"
#include "common/SignalledProgram.h"
#include "common/TestHome.h"
#include "scripting/HostInstallations.h"
#include "tests/common/FileContents.h"
#include "tests/common/TestPaths.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStringList>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

class ProgramLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = qmtest::MakeTempFolder(QStringLiteral("launch"));
        for (const char* sub : {"home", "config", "data", "cache", "state", "runtime", "apps", "items"})
            QDir().mkpath(Path(QString::fromLatin1(sub)));
        QFile::setPermissions(Path(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Path(const QString& relative) const { return root + QLatin1Char('/') + relative; }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), Path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), Path(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), Path(QStringLiteral("state")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QM_APPLICATIONS_DIR"), Path(QStringLiteral("apps")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // Runs the program with the items; its exit code, or -1 when it did not end.
    int Run(const QStringList& items, int milliseconds = 60000)
    {
        QProcess program;
        program.setProcessEnvironment(Environment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(qmtest::paths::Quillmate(), items);
        if (!program.waitForFinished(milliseconds)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    }

    QString CommandFile(const QString& name, const QString& task)
    {
        const QString path = Path(QStringLiteral("items/") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((QStringLiteral("QM1.9.0_Task=") + task + QLatin1Char('\n')).toUtf8());
        return path;
    }

    QString Log() const
    {
        return qmtest::ReadText(Path(QStringLiteral("state/Kelderan/Quillmate/Quillmate Log.xml")));
    }
    // Files left below the runtime folder's program folders (the temp folders).
    QStringList TempFiles() const
    {
        QStringList files;
        QDirIterator it(Path(QStringLiteral("runtime/Kelderan")), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }
    // A layout application whose menus are installed: the start then asks
    // nothing. Its bundle; empty when the menus could not be installed.
    QString InstallHostWithMenus(const qmtest::HostInstallations& hosts)
    {
        const QString bundle = hosts.Install(QStringLiteral("Layouthost"));
        QDir().mkpath(QFileInfo(bundle).path() + QStringLiteral("/Scripts/Startup Scripts"));
        const int menus =
            Run({CommandFile(QStringLiteral("Menus.qmcm"), QStringLiteral("TaskInstallInDesignMenus"))});
        return menus == 0 ? bundle : QString();
    }
    QString SocketPath() const { return Path(QStringLiteral("runtime/layouthost/quillmate-instance")); }

    QString root;
};

TEST_F(ProgramLaunch, AnUnknownCommandRunsAOneShotSessionThatEndsCleanlyInAnyLetterCase)
{
    for (const char* name : {"Job.qmcm", "JOB.QMCM"}) {
        SCOPED_TRACE(name);
        QFile::remove(Path(QStringLiteral("state/Kelderan/Quillmate/Quillmate Log.xml")));
        const QString command = CommandFile(QString::fromLatin1(name), QStringLiteral("TaskNobodyKnows"));
        EXPECT_EQ(Run({command}), 0);
        const QString log = Log();
        EXPECT_TRUE(log.contains(
            QStringLiteral("QMApplication.ExecuteCommand : Running command task: TaskNobodyKnows")));
        EXPECT_TRUE(log.contains(
            QStringLiteral("QMApplication.FinishLaunch : Everything has run, closing down this session.")));
        EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("-- DONE! --")));
        EXPECT_TRUE(QFile::exists(command));
        EXPECT_TRUE(TempFiles().isEmpty()) << TempFiles().join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("data/Kelderan/Quillmate/State"))));
    }
}

TEST_F(ProgramLaunch, AMenuCommandInstallsTheMenusWithoutStartingTheSession)
{
    qmtest::HostInstallations hosts(Path(QStringLiteral("apps")));
    const QString bundle = hosts.Install(QStringLiteral("Layouthost"));
    const QString scripts = QFileInfo(bundle).path() + QStringLiteral("/Scripts/Startup Scripts");
    QDir().mkpath(scripts);
    const QString command =
        CommandFile(QStringLiteral("Quillmate.qmcm"), QStringLiteral("TaskInstallInDesignMenus"));
    EXPECT_EQ(Run({command}), 0);
    EXPECT_TRUE(QFile::exists(scripts + QStringLiteral("/Kelderan/QuillmateMenusScript.jsx")));
    EXPECT_TRUE(QFile::exists(command));
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("Running command task: TaskInstallInDesignMenus")));
    EXPECT_FALSE(log.contains(QStringLiteral("QMSession.Start")));
    EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("-- DONE! --")));
}

// A logout without a session manager, a kill, a shutdown, Ctrl+C in its
// terminal or the display server going away ends the program as a quit
// without saving does: the next start finds no crash to report.
TEST_F(ProgramLaunch, AnEndThatIsNoCrashQuitsWithoutSavingAndTheNextStartAsksNothing)
{
    qmtest::HostInstallations hosts(Path(QStringLiteral("apps")));
    ASSERT_FALSE(InstallHostWithMenus(hosts).isEmpty());
    const QString marker = Path(QStringLiteral("data/Kelderan/Quillmate/State"));
    const QString logFile = Path(QStringLiteral("state/Kelderan/Quillmate/Quillmate Log.xml"));
    qmtest::ExpectEachEndingToQuitWithoutSaving({qmtest::paths::Quillmate(), Environment(), root, marker},
                                                logFile);
}

// Every file the program reads as it starts, and those of the Frettle Set it
// is started with, with a pipe in its place that nobody writes: the start is
// never held by it, the user is told which file cannot be read, and a SIGTERM
// at that moment ends the program as a quit without saving does. What stands
// in the place of a set's file is never written over, nor the set's
// preferences with a digest of nothing, nor the installations it knows with
// a list it had not read yet.
TEST_F(ProgramLaunch, APipeInThePlaceOfAFileItReadsIsToldAndTheStartEndsOnSigterm)
{
    qmtest::HostInstallations hosts(Path(QStringLiteral("apps")));
    const QString bundle = InstallHostWithMenus(hosts);
    ASSERT_FALSE(bundle.isEmpty());
    const QString set = Path(QStringLiteral("sets/Letters.qmts"));
    const QString basePrefs = set + QStringLiteral("/Base/Preferences.qmp");
    ASSERT_TRUE(QDir().mkpath(set + QStringLiteral("/Base/Previews")));
    ASSERT_TRUE(QDir().mkpath(set + QStringLiteral("/Assignments/Member0001")));
    ASSERT_TRUE(qmtest::WriteBytes(basePrefs,
                                   "Name=Letters\nDocumentFile=Letters.indd\nQuillmateVersion=1.9.7b\n"
                                   "DocumentMD5=00AB\n"));
    ASSERT_TRUE(qmtest::WriteSmallPackage(set + QStringLiteral("/Base/Original.idml")));
    ASSERT_TRUE(qmtest::WriteBytes(set + QStringLiteral("/Base/Letters.indd"), "the document copy"));
    ASSERT_TRUE(qmtest::WriteBytes(set + QStringLiteral("/Assignments/Member0001/Preferences.qmp"),
                                   "Name=Chapter\nQuillmateVersion=1.9.7b\n"));
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LANGUAGE"));
    struct Row
    {
        const char* file;
        bool ofTheSet;
    };
    const Row rows[] = {
        {"data/Kelderan/Quillmate/Quillmate.Language", false},
        {"data/Kelderan/Quillmate/Quillmate.Prefs", false},
        {"data/Kelderan/Quillmate/Quillmate.PrefsVersion", false},
        {"data/Kelderan/Quillmate/Quillmate.InDesignVersions", false},
        {"data/Kelderan/Quillmate/Quillmate.RecentFrettleSets", false},
        {"sets/Letters.qmts/Base/Preferences.qmp", true},
        {"sets/Letters.qmts/Base/Letters.indd", true},
        {"sets/Letters.qmts/Assignments/Member0001/Preferences.qmp", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        QFile::remove(Path(QStringLiteral("state/Kelderan/Quillmate/Quillmate Log.xml")));
        const QString file = Path(QString::fromLatin1(row.file));
        const qmtest::PipeInPlace pipe(file);
        ASSERT_TRUE(pipe.Made());
        const QString told = qmtest::ToldUnreadable(QStringLiteral("Quillmate"), file);
        const qmtest::SignalledEnd end = qmtest::SignalWhen(
            qmtest::paths::Quillmate(), row.ofTheSet ? QStringList{set} : QStringList{}, environment, root,
            [&] { return Log().contains(told); }, SIGTERM);
        EXPECT_TRUE(qmtest::EndedAsAQuitOnSignal(end, Log(), QStringLiteral("SIGTERM")));
        if (!row.ofTheSet) continue;
        EXPECT_TRUE(pipe.StillThere());
        if (file != basePrefs) {
            EXPECT_TRUE(qmtest::ReadBytes(basePrefs).contains("\nDocumentMD5=00"));
        }
    }
    // An end before the installations were read left the list of them as it was.
    EXPECT_TRUE(qmtest::ReadText(Path(QStringLiteral("data/Kelderan/Quillmate/Quillmate.InDesignVersions")))
                    .contains(bundle));
}

// A command file the layout application's menu would have written, with a
// FIFO in its place: the user is told which file cannot be read, in the
// program's language, and the program that has nothing left to do waits for
// that message to be read before it ends.
TEST_F(ProgramLaunch, ACommandFileThatIsNoOrdinaryFileIsToldAndTheQuitWaitsTillItIsRead)
{
    const QString command = Path(QStringLiteral("items/Job.qmcm"));
    const qmtest::PipeInPlace pipe(command);
    ASSERT_TRUE(pipe.Made());
    const struct
    {
        const char* language;
        QString told;
    } rows[] = {
        {"en_US.UTF-8",
         QStringLiteral("Quillmate cannot read the file \"%1\": what stands in its place is not "
                        "an ordinary file.")
             .arg(command)},
        {"de_DE.UTF-8", QStringLiteral("Quillmate kann die Datei \"%1\" nicht lesen: An ihrer Stelle steht "
                                       "keine gewöhnliche Datei.")
                            .arg(command)},
    };
    const QString waiting = QStringLiteral("A message waits to be read - delaying quit.");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        QDir(Path(QStringLiteral("data/Kelderan"))).removeRecursively();
        QFile::remove(Path(QStringLiteral("state/Kelderan/Quillmate/Quillmate Log.xml")));
        QProcessEnvironment environment = Environment();
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(row.language));
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        const qmtest::SignalledEnd end = qmtest::SignalWhen(
            qmtest::paths::Quillmate(), {command}, environment, root,
            [&] { return Log().contains(row.told) && Log().contains(waiting); }, SIGTERM);
        EXPECT_TRUE(qmtest::EndedAsAQuitOnSignal(end, Log(), QStringLiteral("SIGTERM")));
        EXPECT_EQ(Log().count(row.told), 1) << "told once";
        EXPECT_TRUE(pipe.StillThere());
    }
}

TEST_F(ProgramLaunch, ASecondLaunchHandsItsItemToTheRunningProgramAndEnds)
{
    QDir().mkpath(Path(QStringLiteral("runtime/layouthost")));
    QFile::setPermissions(Path(QStringLiteral("runtime/layouthost")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QLocalServer running;
    running.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(running.listen(SocketPath()));
    QStringList received;
    bool wellFormed = false;
    QObject::connect(&running, &QLocalServer::newConnection, [&] {
        QLocalSocket* peer = running.nextPendingConnection();
        QObject::connect(peer, &QLocalSocket::readyRead, [&, peer] {
            const QByteArray data = peer->readAll();
            wellFormed = QMSingleInstance::Decode(data, received);
            if (wellFormed) peer->write("OK\n");
            peer->flush();
        });
    });
    const QString item = Path(QStringLiteral("items/Letters.qmts"));
    QDir().mkpath(item);

    QProcess program;
    program.setProcessEnvironment(Environment());
    program.start(qmtest::paths::Quillmate(), {item});
    QElapsedTimer clock;
    clock.start();
    while (program.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
        QCoreApplication::processEvents();
        program.waitForFinished(5);
    }
    ASSERT_EQ(program.state(), QProcess::NotRunning);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(wellFormed);
    EXPECT_EQ(received, QStringList{item});
    // It ended before setting anything up.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("data/Kelderan/Quillmate/Quillmate.Prefs"))));
}

// A signal that came while the program was still held before its event loop
// ran (handing its launch to a running program that takes the request and
// closes without an answer) ends it before its start begins, though its event
// loop may run the start's timer before it reads the signal: it ends by its
// own exit, and nothing of the start is written, not even its log.
TEST_F(ProgramLaunch, ASignalBeforeTheEventLoopRanEndsItBeforeItsStartBegins)
{
    QDir().mkpath(Path(QStringLiteral("runtime/layouthost")));
    QFile::setPermissions(Path(QStringLiteral("runtime/layouthost")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto written = [this] {
        QStringList files;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    };
    for (const auto& [signal, name] :
         {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}, std::pair{SIGINT, "SIGINT"}}) {
        SCOPED_TRACE(name);
        QProcess program;
        QLocalServer running;
        running.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(running.listen(SocketPath()));
        bool signalled = false;
        QObject::connect(&running, &QLocalServer::newConnection, [&] {
            QLocalSocket* peer = running.nextPendingConnection();
            auto request = std::make_shared<QByteArray>();
            QObject::connect(peer, &QLocalSocket::readyRead, [&, peer, request] {
                *request += peer->readAll();
                QStringList items;
                if (!QMSingleInstance::Decode(*request, items)) return;
                // It waits for the answer, before its event loop runs.
                signalled = ::kill(static_cast<pid_t>(program.processId()), signal) == 0;
                peer->abort();
            });
        });
        program.setProcessEnvironment(Environment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(qmtest::paths::Quillmate(), {});
        ASSERT_TRUE(program.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        while (program.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
            QCoreApplication::processEvents();
            program.waitForFinished(5);
        }
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
            ADD_FAILURE() << "it did not end";
            continue;
        }
        EXPECT_TRUE(signalled) << "it handed no launch over";
        // The signal's own default would have ended it.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(written(), QStringList()) << qPrintable(Log().right(3000));
    }
}

TEST_F(ProgramLaunch, ASocketOfAnotherUserIsRefusedAndTheProgramRunsAlone)
{
    if (geteuid() != 0) GTEST_SKIP() << "Giving a socket to another user needs root.";
    QDir().mkpath(Path(QStringLiteral("runtime/layouthost")));
    QFile::setPermissions(Path(QStringLiteral("runtime/layouthost")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QLocalServer foreign;
    foreign.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(foreign.listen(SocketPath()));
    ASSERT_EQ(chown(QFile::encodeName(SocketPath()).constData(), 4242, 4242), 0);
    bool contacted = false;
    QObject::connect(&foreign, &QLocalServer::newConnection, [&] { contacted = true; });

    const QString command = CommandFile(QStringLiteral("Job.qmcm"), QStringLiteral("TaskNobodyKnows"));
    EXPECT_EQ(Run({command}), 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(contacted);
    EXPECT_TRUE(Log().trimmed().endsWith(QStringLiteral("-- DONE! --")));
    // The other user's socket is left in place.
    EXPECT_TRUE(QFileInfo(SocketPath()).exists());
}

// What stands at the socket's path where later starts would find a running
// program: a second start must not run beside one it cannot find. Something
// that is no socket is left as it was and the start tells why it ends, in the
// program's language; a socket of the user's own that nobody listens on is
// stale and taken over.
TEST_F(ProgramLaunch, WhatStandsAtTheSocketsPathIsToldAndLeftOrAStaleSocketOfItsOwnIsTakenOver)
{
    const QString folder = Path(QStringLiteral("runtime/layouthost"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = QFile::encodeName(SocketPath());
    const QString english =
        QStringLiteral("Quillmate cannot start: \"%1\" is where a running Quillmate is found by its later "
                       "starts, and what stands there is not the socket it needs. Remove it, then start "
                       "Quillmate again.")
            .arg(SocketPath());
    const QString german = QStringLiteral("Quillmate kann nicht starten: Über \"%1\" finden spätere Starts "
                                          "ein laufendes Quillmate, doch dort steht nicht der Socket, den es "
                                          "braucht. Entfernen Sie, was dort steht, und starten Sie Quillmate "
                                          "dann erneut.")
                               .arg(SocketPath());
    const auto kind = [path] {
        struct stat held = {};
        if (::lstat(path.constData(), &held) != 0) return 0u;
        return static_cast<unsigned>(held.st_mode & S_IFMT);
    };
    const auto listening = [this] {
        QLocalSocket probe;
        probe.connectToServer(SocketPath());
        return probe.waitForConnected(1000);
    };
    struct Row
    {
        const char* what;
        const char* language;
        std::function<bool()> make;
        unsigned kind; // what stands there after the start
        QString told;  // empty: the start takes the socket over
    };
    const std::vector<Row> rows = {
        {"a FIFO", "en_US.UTF-8", [&] { return ::mkfifo(path.constData(), 0600) == 0; }, S_IFIFO, english},
        {"a file", "de_DE.UTF-8", [&] { return qmtest::WriteBytes(SocketPath(), "mine"); }, S_IFREG, german},
        {"a folder", "en_US.UTF-8",
         [&] {
             return QDir().mkpath(SocketPath()) &&
                    qmtest::WriteBytes(SocketPath() + QStringLiteral("/kept"), "mine");
         },
         S_IFDIR, english},
        {"a link to a file", "en_US.UTF-8",
         [&] {
             return qmtest::WriteBytes(Path(QStringLiteral("items/target")), "mine") &&
                    QFile::link(Path(QStringLiteral("items/target")), SocketPath());
         },
         S_IFLNK, english},
        {"a socket of its own that nobody listens on", "en_US.UTF-8",
         [&] {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address = {};
             address.sun_family = AF_UNIX;
             if (fd < 0 || size_t(path.size()) >= sizeof address.sun_path) return false;
             std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
             const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             // As the program's own listening socket is made: open to its user alone.
             return bound && ::chmod(path.constData(), 0700) == 0;
         },
         S_IFSOCK, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QDir(Path(QStringLiteral("data/Kelderan"))).removeRecursively();
        QFile::remove(Path(QStringLiteral("state/Kelderan/Quillmate/Quillmate Log.xml")));
        ASSERT_TRUE(row.make());
        QProcessEnvironment environment = Environment();
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(row.language));
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LC_MESSAGES"));
        environment.remove(QStringLiteral("LANGUAGE"));
        const qmtest::SignalledEnd end = qmtest::SignalWhen(
            qmtest::paths::Quillmate(), {}, environment, root,
            [&] {
                if (!row.told.isEmpty()) return Log().contains(row.told);
                // Taken over as the program is launched, before its event
                // loop runs, where a signal ends it unlogged: wait for its
                // start to have passed the check of the socket too.
                return Log().contains(QStringLiteral("QMApplication.IsSupportedOS : OS is supported.")) &&
                       listening();
            },
            SIGTERM);
        EXPECT_TRUE(qmtest::EndedAsAQuitOnSignal(end, Log(), QStringLiteral("SIGTERM")));
        if (row.told.isEmpty()) {
            EXPECT_FALSE(listening()) << "the socket goes with the program";
            continue;
        }
        EXPECT_FALSE(Log().contains(QStringLiteral("QMSession.Start"))) << "no session was started";
        EXPECT_EQ(kind(), row.kind);
        if (row.kind == S_IFIFO) {
            QFile::remove(SocketPath());
        } else if (row.kind == S_IFDIR) {
            EXPECT_EQ(qmtest::ReadBytes(SocketPath() + QStringLiteral("/kept")), QByteArray("mine"));
            QDir(SocketPath()).removeRecursively();
        } else {
            EXPECT_EQ(qmtest::ReadBytes(SocketPath()), QByteArray("mine"));
            QFile::remove(SocketPath());
        }
    }
}

TEST(SingleInstanceRequest, OnlyOneWholeWellFormedRequestIsTaken)
{
    const QStringList items{QStringLiteral("/a/b.qmts"), QStringLiteral("/c d/é.qmcm")};
    const QByteArray good = QMSingleInstance::Encode(items);
    QStringList read;
    ASSERT_TRUE(QMSingleInstance::Decode(good, read));
    EXPECT_EQ(read, items);
    ASSERT_TRUE(QMSingleInstance::Decode(QMSingleInstance::Encode({}), read));
    EXPECT_TRUE(read.isEmpty());

    QStringList many;
    for (int i = 0; i <= QMSingleInstance::kMaxItems; ++i)
        many << QStringLiteral("/x");
    QByteArray badCount = QMSingleInstance::Encode({QStringLiteral("/x")});
    // The count field just after the size header, claiming a huge list.
    badCount[13] = char(0x7f);
    const struct
    {
        const char* what;
        QByteArray data;
    } bad[] = {
        {"empty", QByteArray()},
        {"other magic", QByteArray("XMLAUNCH1") + good.mid(9)},
        {"truncated", good.left(good.size() - 3)},
        {"trailing bytes", good + "zz"},
        {"relative item", QMSingleInstance::Encode({QStringLiteral("relative/path")})},
        {"empty item", QMSingleInstance::Encode({QString()})},
        {"too many items", QMSingleInstance::Encode(many)},
        {"hostile count", badCount},
    };
    for (const auto& entry : bad) {
        QStringList untouched{QStringLiteral("kept")};
        EXPECT_FALSE(QMSingleInstance::Decode(entry.data, untouched)) << entry.what;
        EXPECT_EQ(untouched, QStringList{QStringLiteral("kept")}) << entry.what;
    }
}

} // namespace
