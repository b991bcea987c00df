// The real recipient program beside its assignment, asked to end by a signal
// (a logout without a session manager, a kill, a shutdown): it ends as a quit
// without saving does, and the next start finds no crash to report.
#include "common/IdmlPackages.h"
#include "common/SignalledProgram.h"
#include "common/TestHome.h"
#include "tests/common/FileContents.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <unistd.h>

namespace {

TEST(ParcelmateEndSignal, ASignalThatAsksItToEndEndsItAsAQuitWithoutSaving)
{
    const QString root = qmtest::MakeTempFolder(QStringLiteral("signalled"));
    const auto path = [&](const QString& relative) { return root + QLatin1Char('/') + relative; };
    for (const char* sub : {"home", "config", "data", "state", "runtime", "package/Assignment/Previews"})
        ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(sub))));
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(qmtest::WriteSmallPackage(path(QStringLiteral("package/Assignment/Original.idml"))));
    const QString program = path(QStringLiteral("package/parcelmate"));
    if (::link(QFile::encodeName(qmtest::paths::Parcelmate()).constData(),
               QFile::encodeName(program).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(qmtest::paths::Parcelmate(), program));
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString marker = path(QStringLiteral("data/Kelderan/Parcelmate/State"));
    const QString logFile = path(QStringLiteral("state/Kelderan/Parcelmate/Parcelmate Log.xml"));
    for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(name);
        QFile::remove(logFile);
        const qmtest::SignalledEnd end =
            qmtest::SignalOnceStarted(program, environment, path(QStringLiteral("package")), marker, signal);
        const QString log = qmtest::ReadText(logFile);
        ASSERT_TRUE(end.started) << qPrintable(log.right(3000));
        ASSERT_TRUE(end.ended);
        EXPECT_TRUE(end.byItself);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_FALSE(QFile::exists(marker));
        EXPECT_FALSE(log.contains(QStringLiteral("Crash detected")));
        EXPECT_TRUE(log.contains(QStringLiteral("QMApplication.QuitOnSignal : Ended by ") +
                                 QLatin1String(name) + QStringLiteral(", quitting without saving.")));
        EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("-- DONE! --")));
    }
}

} // namespace
