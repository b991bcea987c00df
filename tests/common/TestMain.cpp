// Test entry: every test process gets its own home and temporary folders, so
// no test touches the real user's files, and an offscreen Qt application for
// widget tests.
#include "TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>

namespace qmtest {
QString& HomeStorage();
}

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/qmtest-XXXXXX"));
    if (!home.isValid()) return 2;
    const QByteArray h = home.path().toUtf8();
    qmtest::HomeStorage() = home.path();
    for (const char* sub : {"config", "data", "state", "cache", "runtime", "work", "tmp"})
        QDir().mkpath(home.path() + QLatin1Char('/') + QLatin1String(sub));
    setenv("HOME", h.constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/data").constData(), 1);
    setenv("XDG_STATE_HOME", (h + "/state").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (h + "/runtime").constData(), 1);
    // Temporary files of the tests and of the programs they start stay inside too.
    setenv("TMPDIR", (h + "/tmp").constData(), 1);
    QDir(home.path() + QStringLiteral("/runtime")).removeRecursively();
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    // Both are private to the user, as the layout host's socket folder must be.
    for (const char* sub : {"/runtime", "/tmp"})
        QFile::setPermissions(home.path() + QLatin1String(sub),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication app(argc, argv);
    // A desktop whose interface font is larger (QM_TEST_DESKTOP_FONT_POINTS, in points).
    if (const int points = qEnvironmentVariableIntValue("QM_TEST_DESKTOP_FONT_POINTS"); points > 0) {
        QFont font = QApplication::font();
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // By its bytes: some tests make names that are not UTF-8, which QDir cannot name.
    home.setAutoRemove(false);
    std::error_code ec;
    std::filesystem::remove_all(QFile::encodeName(home.path()).toStdString(), ec);
    return result;
}
