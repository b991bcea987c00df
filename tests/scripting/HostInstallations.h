#pragma once

// Installations of the layout host in a temporary Applications folder, laid
// out as the build installs it: "<apps>/<folder>/InDesign Layouthost.app" with
// Contents/Info.plist, a copy of a program as Contents/MacOS/layouthost and a
// "Plug-Ins" folder beside the bundle. Every process started from them is
// ended with the object.

#include "framework/ProcessInfo.h"
#include "tests/common/TestPaths.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace qmtest {

class HostInstallations
{
public:
    explicit HostInstallations(QString apps) : m_apps(std::move(apps)) {}
    ~HostInstallations()
    {
        for (const ProcessInfo::Process& process : Processes())
            ::kill(static_cast<pid_t>(process.id), SIGKILL);
    }
    HostInstallations(const HostInstallations&) = delete;
    HostInstallations& operator=(const HostInstallations&) = delete;

    // The bundle's path. The version is the host's own (CFBundleVersion); the
    // installation code reads its first three numbers (CFBundleShortVersionString).
    QString Install(const QString& folder, const QString& version = QStringLiteral("7.0.4.553"),
                    const QString& program = qmtest::paths::LayoutHost()) const
    {
        const QString parent = m_apps + QLatin1Char('/') + folder;
        const QString bundle = parent + QStringLiteral("/InDesign Layouthost.app");
        QDir().mkpath(parent + QStringLiteral("/Plug-Ins"));
        QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
        const QString shortVersion = version.split(QLatin1Char('.')).mid(0, 3).join(QLatin1Char('.'));
        QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
        EXPECT_TRUE(plist.open(QIODevice::WriteOnly));
        plist.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                    "\t<key>CFBundleName</key>\n\t<string>InDesign Layouthost</string>\n"
                    "\t<key>CFBundleExecutable</key>\n\t<string>layouthost</string>\n"
                    "\t<key>CFBundleShortVersionString</key>\n\t<string>" +
                    shortVersion.toUtf8() + "</string>\n\t<key>CFBundleVersion</key>\n\t<string>" +
                    version.toUtf8() + "</string>\n</dict>\n</plist>\n");
        const QString executable = bundle + QStringLiteral("/Contents/MacOS/layouthost");
        EXPECT_TRUE(QFile::copy(program, executable)) << program.toStdString();
        QFile::setPermissions(executable, QFile::permissions(executable) | QFileDevice::ExeOwner);
        return bundle;
    }

    // The processes whose executable lies in the Applications folder.
    std::vector<ProcessInfo::Process> Processes() const
    {
        std::vector<ProcessInfo::Process> found;
        for (const ProcessInfo::Process& process : ProcessInfo::List()) {
            if (process.path && process.path->NativePath().startsWith(m_apps + QLatin1Char('/')))
                found.push_back(process);
        }
        return found;
    }

private:
    QString m_apps;
};

} // namespace qmtest
