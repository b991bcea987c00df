// Program entry of both editions.
#include "framework/AppBundle.h"
#include "framework/SpecialFolder.h"
#include "library/VizuModule_Log.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString program = AppBundle::ProgramName();
    QApplication::setApplicationName(program);

    const QString logFolder = SpecialFolder::Logs()->NativePath() + QStringLiteral("/Kelderan/") + program;
    QDir().mkpath(logFolder);
    VizuModule_Log::Setup(FolderItem::FromPath(logFolder + QLatin1Char('/') + program + QStringLiteral(" Log.xml")),
                          10);
    VizuModule_Log::EnableLogging(true);
    VizuModule_Log::LogInfo(QStringLiteral("main : ") + program + QStringLiteral(" started."));
    VizuModule_Log::LogInfo(QStringLiteral("main : ") + program + QStringLiteral(" quitting."));
    VizuModule_Log::Takedown();
    return 0;
}
