// Entry of the stand-in layout application: serves script runs on a local
// socket until it is ended.
#include "layouthost/ScriptHost.h"
#include "layouthost/ScriptProtocol.h"
#include "layouthost/ScriptServer.h"

#include <cstdio>
#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("layouthost"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption socketOption(
        QStringLiteral("socket"), QStringLiteral("Local socket name to listen on."), QStringLiteral("name"),
        layouthost::ScriptProtocol::DefaultServerName());
    parser.addOption(socketOption);
    parser.process(app);

    layouthost::ScriptHost host;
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
