// Entry of the stand-in layout application: serves script runs on a local
// socket until it is ended. With --engine it is the script engine process that
// the server starts for itself; like the application starting, the engine
// first runs the startup scripts beside the bundle.
#include "framework/ScriptSocket.h"
#include "layouthost/EngineLoop.h"
#include "layouthost/HostBundle.h"
#include "layouthost/HostStartupScripts.h"
#include "layouthost/ScriptHost.h"
#include "layouthost/ScriptServer.h"

#include <cstdint>
#include <cstdio>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

constexpr uint64_t kMiB = 1024 * 1024;
// The memory a script may bring the engine to unless the command line says otherwise.
constexpr uint64_t kDefaultMemoryLimitMiB = 1024;

void RunStartupScripts(layouthost::ScriptHost& host, const QString& bundle)
{
    const QString folder =
        layouthost::HostStartupScripts::FolderFor(bundle, QCoreApplication::applicationFilePath());
    for (const auto& [path, result] : layouthost::HostStartupScripts::Run(host, folder)) {
        if (!result.ok)
            std::fprintf(stderr, "layouthost: startup script %s: %s\n", qPrintable(path),
                         qPrintable(result.error));
        for (const QString& alert : result.alerts)
            std::fprintf(stderr, "layouthost: startup script %s alerts: %s\n", qPrintable(path),
                         qPrintable(alert));
    }
}

int RunEngine(uint64_t memoryLimit, const QString& bundle, bool withFileMenu, const QString& macVolumes)
{
    const int replies = layouthost::EngineLoop::PrepareProcess(memoryLimit);
    if (replies < 0) {
        std::fprintf(stderr, "layouthost: the script engine cannot set itself up\n");
        return 1;
    }
    // "app.version" is the installation's own, as its Info.plist says.
    layouthost::HostApp::Settings settings = layouthost::HostBundle::Settings(bundle);
    settings.fileMenu = withFileMenu;
    settings.macVolumes = macVolumes;
    layouthost::ScriptHost host(settings);
    RunStartupScripts(host, bundle);
    return layouthost::EngineLoop::Run(host, 0, replies, memoryLimit);
}

} // namespace

int main(int argc, char** argv)
{
    // The host shows no windows, but draws pages and their text for its
    // exports: a GUI application without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("layouthost"));

    // Installed as a bundle, the host listens on the socket of its installation.
    const QString bundle = layouthost::HostBundle::Path();
    const QString defaultSocket =
        bundle.isEmpty() ? ScriptSocket::DefaultName() : ScriptSocket::NameForBundle(bundle);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption socketOption(
        QStringLiteral("socket"),
        QStringLiteral("Local socket to listen on: a name in the user's private socket folder, or a path in "
                       "another folder private to the user."),
        QStringLiteral("name"), defaultSocket);
    const QCommandLineOption memoryOption(
        QStringLiteral("memory-limit"),
        QStringLiteral("Memory in MiB the script engine may use (default %1).").arg(kDefaultMemoryLimitMiB),
        QStringLiteral("MiB"), QString::number(kDefaultMemoryLimitMiB));
    const QCommandLineOption withoutFileMenuOption(QStringLiteral("without-file-menu"),
                                                   QStringLiteral("A main menu bar without a File menu."));
    const QCommandLineOption macVolumesOption(
        QStringLiteral("test-mac-volumes"),
        QStringLiteral("For tests: answer as on Mac OS X, with this folder standing for /Volumes."),
        QStringLiteral("folder"));
    QCommandLineOption engineOption(QStringLiteral("engine"));
    engineOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({socketOption, memoryOption, withoutFileMenuOption, macVolumesOption, engineOption});
    parser.process(app);

    bool numeric = false;
    const uint64_t memoryLimitMiB = parser.value(memoryOption).toULongLong(&numeric);
    if (!numeric || memoryLimitMiB == 0 || memoryLimitMiB > 1024 * 1024) {
        std::fprintf(stderr, "layouthost: the memory limit must be a number of MiB from 1 to 1048576\n");
        return 1;
    }
    const bool withFileMenu = !parser.isSet(withoutFileMenuOption);
    const QString macVolumes = parser.value(macVolumesOption);
    if (parser.isSet(macVolumesOption) && !QFileInfo(macVolumes).isDir()) {
        std::fprintf(stderr, "layouthost: the folder for /Volumes is missing: %s\n", qPrintable(macVolumes));
        return 1;
    }
    if (parser.isSet(engineOption)) return RunEngine(memoryLimitMiB * kMiB, bundle, withFileMenu, macVolumes);

    QStringList engineArguments{QStringLiteral("--engine"), QStringLiteral("--memory-limit"),
                                QString::number(memoryLimitMiB)};
    if (!withFileMenu) engineArguments << QStringLiteral("--without-file-menu");
    if (parser.isSet(macVolumesOption))
        engineArguments << QStringLiteral("--test-mac-volumes") << QFileInfo(macVolumes).absoluteFilePath();
    layouthost::ScriptServer server(QCoreApplication::applicationFilePath(), engineArguments);
    QString error;
    if (!server.Listen(parser.value(socketOption), &error)) {
        std::fprintf(stderr, "layouthost: cannot listen on %s: %s\n", qPrintable(parser.value(socketOption)),
                     qPrintable(error));
        return 1;
    }
    // Started for programs, the host ends with the last of them.
    QObject::connect(&server, &layouthost::ScriptServer::Unheld, &app, &QCoreApplication::quit);
    // Starters wait for this line before they connect.
    std::printf("layouthost: listening on %s\n", qPrintable(server.FullServerName()));
    std::fflush(stdout);
    return app.exec();
}
