// Entry of the stand-in layout application: runs its startup scripts, then
// serves script runs on a local socket until it is ended.
#include "layouthost/HostStartupScripts.h"
#include "layouthost/ScriptHost.h"
#include "layouthost/ScriptProtocol.h"
#include "layouthost/ScriptServer.h"

#include <cstdio>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

void RunStartupScripts(layouthost::ScriptHost& host)
{
    const QString folder = layouthost::HostStartupScripts::FolderFor(QCoreApplication::applicationFilePath());
    for (const auto& [path, result] : layouthost::HostStartupScripts::Run(host, folder)) {
        if (!result.ok)
            std::fprintf(stderr, "layouthost: startup script %s: %s\n", qPrintable(path),
                         qPrintable(result.error));
        for (const QString& alert : result.alerts)
            std::fprintf(stderr, "layouthost: startup script %s alerts: %s\n", qPrintable(path),
                         qPrintable(alert));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("layouthost"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption socketOption(
        QStringLiteral("socket"), QStringLiteral("Local socket name to listen on."), QStringLiteral("name"),
        layouthost::ScriptProtocol::DefaultServerName());
    const QCommandLineOption withoutFileMenuOption(QStringLiteral("without-file-menu"),
                                                   QStringLiteral("A main menu bar without a File menu."));
    parser.addOptions({socketOption, withoutFileMenuOption});
    parser.process(app);

    layouthost::HostApp::Settings settings;
    settings.fileMenu = !parser.isSet(withoutFileMenuOption);
    layouthost::ScriptHost host(settings);
    RunStartupScripts(host);
    layouthost::ScriptServer server(host);
    QString error;
    if (!server.Listen(parser.value(socketOption), &error)) {
        std::fprintf(stderr, "layouthost: cannot listen on %s: %s\n", qPrintable(parser.value(socketOption)),
                     qPrintable(error));
        return 1;
    }
    // Starters wait for this line before they connect.
    std::printf("layouthost: listening on %s\n", qPrintable(server.FullServerName()));
    std::fflush(stdout);
    return app.exec();
}
