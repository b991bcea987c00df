// The folder that holds the program as its user sees it: where the search for
// the recipient's assignment begins.
#include "framework/AppBundle.h"

#include "common/TestHome.h"
#include "framework/Edition.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

TEST(AppBundle, TheUnpackedFolderHoldsTheProgramThatLiesInItsLibBesideTheLauncher)
{
    const Edition::Scoped recipient(Edition::e_Program::Parcelmate);
    const QString root = qmtest::MakeTempFolder(QStringLiteral("bundle"));
    for (const char* folder : {"package/Parcelmate/lib", "bare/lib", "other/lib", "other/parcelmate"})
        ASSERT_TRUE(QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder)));
    QFile launcher(root + QStringLiteral("/package/Parcelmate/parcelmate"));
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.close();
    struct Case
    {
        const char* executable;
        const char* folder;
    };
    const Case cases[] = {
        {"package/Parcelmate/lib/program", "package/Parcelmate"},
        {"package/Parcelmate/program", "package/Parcelmate"},
        {"bare/lib/program", "bare/lib"},   // no launcher beside lib/
        {"other/lib/program", "other/lib"}, // a folder of the launcher's name is no launcher
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable);
        EXPECT_EQ(AppBundle::ProgramFolderOf(root + QLatin1Char('/') + QLatin1String(c.executable)),
                  root + QLatin1Char('/') + QLatin1String(c.folder));
    }
}

} // namespace
