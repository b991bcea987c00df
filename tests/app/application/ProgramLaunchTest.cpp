// The real program launched as the desktop launches it, each run in private
// folders and ending by itself; and the single-instance channel's requests.
#include "app/application/QMSingleInstance.h"
#include "common/EndingsThatAreNoCrash.h"
#include "common/TestHome.h"
#include "scripting/HostInstallations.h"
#include "tests/common/FileContents.h"
#include "tests/common/TestPaths.h"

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
#include <unistd.h>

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
    // With a layout application whose menus are installed the start asks nothing.
    qmtest::HostInstallations hosts(Path(QStringLiteral("apps")));
    const QString bundle = hosts.Install(QStringLiteral("Layouthost"));
    QDir().mkpath(QFileInfo(bundle).path() + QStringLiteral("/Scripts/Startup Scripts"));
    ASSERT_EQ(Run({CommandFile(QStringLiteral("Menus.qmcm"), QStringLiteral("TaskInstallInDesignMenus"))}),
              0);
    const QString marker = Path(QStringLiteral("data/Kelderan/Quillmate/State"));
    const QString logFile = Path(QStringLiteral("state/Kelderan/Quillmate/Quillmate Log.xml"));
    qmtest::ExpectEachEndingToQuitWithoutSaving({qmtest::paths::Quillmate(), Environment(), root, marker},
                                                logFile);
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
