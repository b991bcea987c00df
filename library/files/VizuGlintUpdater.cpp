/*
 * Writes the updater's events to the log, reached through the header's overrides of the
 * AppcastUpdater hooks; a found update also sets a flag, and an aborted check is logged as a
 * warning.
 */
#include "library/files/VizuGlintUpdater.h"

#include "library/files/VizuModule_Log.h"

void VizuGlintUpdater::Event_didFindValidUpdate(const AppcastItem& item)
{
    const QString method = QStringLiteral("VizuGlintUpdater.didFindValidUpdate : ");
    VizuModule_Log::LogInfo(method + QStringLiteral("Found update:"));
    VizuModule_Log::LogInfo(method + QStringLiteral("    Title:") + item.title);
    VizuModule_Log::LogInfo(method + QStringLiteral("    Version") + item.version);
    VizuModule_Log::LogInfo(method + QStringLiteral("    Sign") + item.signature);
    pp_FoundUpdate = true;
}

void VizuGlintUpdater::Event_didFinishLoadingAppcast(const AppcastFeed&)
{
    VizuModule_Log::LogInfo(QStringLiteral("VizuGlintUpdater.didFinishLoadingAppcast : Loaded appcast."));
}

void VizuGlintUpdater::Event_updaterDidNotFindUpdate()
{
    // pp_FoundUpdate is left alone, so after an earlier find it still reads true.
    VizuModule_Log::LogInfo(QStringLiteral("VizuGlintUpdater.updaterDidNotFindUpdate : No update found."));
}

void VizuGlintUpdater::Event_updaterWillRelaunchApplication()
{
    VizuModule_Log::LogInfo(
        QStringLiteral("VizuGlintUpdater.updaterWillRelaunchApplication : Relaunching application..."));
}

void VizuGlintUpdater::Event_didAbortWithError(const QString& error)
{
    // The flag is not touched here either: false alone does not tell a failed check from one
    // without an update.
    VizuModule_Log::LogWarning(QStringLiteral("VizuGlintUpdater.didAbortWithError : ") + error);
}
