/*
 * Checks that the process list contains the running test with its executable, and which command is
 * chosen to open a path. For the second part, programs, bundles and a document are laid out in a
 * temporary folder, and only the returned argument lists are compared.
 */
#include "framework/ProcessInfo.h"

#include "common/TestHome.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

void WriteFile(const QString& path, const QByteArray& data, bool executable)
{
    // Makes the missing parent folders first, so a test can write deep into a bundle in one call.
    // The path must contain a slash, since everything before the last one is taken as the folder.
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

TEST(ProcessInfoTest, ListHoldsThisProcessWithItsExecutable)
{
    bool found = false;
    for (const ProcessInfo::Process& p : ProcessInfo::List()) {
        if (p.id != ProcessInfo::CurrentID()) continue;
        found = true;
        ASSERT_TRUE(p.path);
        EXPECT_EQ(p.path->NativePath(), QCoreApplication::applicationFilePath());
    }
    EXPECT_TRUE(found);
}

TEST(ProcessInfoTest, OpenCommandRunsProgramsAndBundlesAndHandsTheRestToTheOpener)
{
    const QString dir = qmtest::MakeTempFolder(QStringLiteral("open"));
    // The space and the dollar sign show that the path stays one unchanged argument and is not
    // read as shell text.
    const QString tool = dir + QStringLiteral("/tool $x");
    WriteFile(tool, "#!/bin/sh\n", true);
    const QString named = dir + QStringLiteral("/Named.app");
    WriteFile(named + QStringLiteral("/Contents/Info.plist"),
              "<plist><dict><key>CFBundleName</key><string>x</string>\n"
              "<key>CFBundleExecutable</key>\n  <string>real</string></dict></plist>",
              false);
    WriteFile(named + QStringLiteral("/Contents/MacOS/real"), "#!/bin/sh\n", true);
    // A second program beside the named one: the Info.plist entry has to decide, not what the
    // folder happens to hold.
    WriteFile(named + QStringLiteral("/Contents/MacOS/helper"), "#!/bin/sh\n", true);
    const QString single = dir + QStringLiteral("/Single.app");
    // This Info.plist names no executable, so the only file in MacOS is used.
    WriteFile(single + QStringLiteral("/Contents/Info.plist"), "<plist><dict/></plist>", false);
    WriteFile(single + QStringLiteral("/Contents/MacOS/only"), "#!/bin/sh\n", true);
    const QString climbing = dir + QStringLiteral("/Climbing.app");
    // From Contents/MacOS, three steps up lead to the temporary folder, where the tool really
    // exists and is executable. The bundle must still go to xdg-open, because the name leads out
    // of it.
    WriteFile(climbing + QStringLiteral("/Contents/Info.plist"),
              "<key>CFBundleExecutable</key><string>../../../tool $x</string>", false);
    const QString document = dir + QStringLiteral("/notes.txt");
    WriteFile(document, "text", false);

    EXPECT_EQ(ProcessInfo::OpenCommand(tool), QStringList{tool});
    EXPECT_EQ(ProcessInfo::OpenCommand(named), QStringList{named + QStringLiteral("/Contents/MacOS/real")});
    EXPECT_EQ(ProcessInfo::OpenCommand(single), QStringList{single + QStringLiteral("/Contents/MacOS/only")});
    EXPECT_EQ(ProcessInfo::OpenCommand(climbing), (QStringList{QStringLiteral("xdg-open"), climbing}));
    EXPECT_EQ(ProcessInfo::OpenCommand(document), (QStringList{QStringLiteral("xdg-open"), document}));
}

} // namespace
