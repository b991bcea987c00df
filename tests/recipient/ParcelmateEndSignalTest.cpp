// The real recipient program beside its assignment, ended by a signal (a
// logout without a session manager, a kill, a shutdown, Ctrl+C in its
// terminal) or by its display server going away: it ends as a quit without
// saving does, and the next start finds no crash to report.
#include "common/EndingsThatAreNoCrash.h"
#include "common/IdmlPackages.h"
#include "common/TestHome.h"
#include "tests/common/FileContents.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <unistd.h>

namespace {

constexpr char kOpened[] = "VizuTask.Run : Finished task: LoadingAssignment";

TEST(ParcelmateEndSignal, AnEndThatIsNoCrashQuitsWithoutSavingAndTheNextStartAsksNothing)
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
    // Ended with the assignment open, its windows with it.
    const auto opened = [&] { return qmtest::ReadText(logFile).contains(QLatin1String(kOpened)); };
    qmtest::ExpectEachEndingToQuitWithoutSaving(
        {program, environment, path(QStringLiteral("package")), marker, opened}, logFile);
}

} // namespace
