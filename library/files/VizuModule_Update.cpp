#include "library/files/VizuModule_Update.h"

#include "framework/AppBundle.h"
#include "framework/Exceptions.h"
#include "framework/ProcessInfo.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Date.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuPrefs.h"
#include "library/files/VizuGlintUpdater.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_Alert.h"

namespace VizuModule_Update {

namespace {

bool p_SetupModule = false;
bool p_SetupGlintMode = false;
std::shared_ptr<VizuGlintUpdater> p_GlintUpdater;
int32_t p_GlintUpdaterCreatedCounter = 0;
QString p_GlintAppcastURL;
QString p_GlintBetaAppcastURL;
bool p_GlintIncludeBetaUpdates = false;
QDateTime p_GlintLastCheckDate;
bool p_GlintFirstUpdate = false;
bool p_GlintAlerted = false;

// Empty: the program's own page, which depends on the edition set at start.
QString g_WebPageAddress;
std::function<std::shared_ptr<VizuGlintUpdater>()> g_UpdaterFactory;
std::function<bool()> g_FrontmostTest;

std::shared_ptr<VizuGlintUpdater> NewUpdater()
{
    return g_UpdaterFactory ? g_UpdaterFactory() : std::make_shared<VizuGlintUpdater>();
}

bool IsFrontmost()
{
    if (g_FrontmostTest) return g_FrontmostTest();
    return ProcessInfo::FrontID() == ProcessInfo::CurrentID();
}

void LogBlockFailure(const QString& method, const RuntimeException& e)
{
    VizuModule_Log::LogError(method + QStringLiteral(" : Exception in update block."));
    VizuModule_Log::Print(e, method);
}

// Starts a check; the moment is the module's new last-check date.
void StartCheck(const QDateTime& now, bool background)
{
    p_GlintAlerted = false;
    p_GlintLastCheckDate = now;
    if (background)
        p_GlintUpdater->CheckForUpdatesInBackground();
    else
        p_GlintUpdater->CheckForUpdates();
}

void SetupGlintUpdater(const QString& method, bool autoUpdate, bool includeBeta,
                       const QDateTime& lastCheckDate, const QString& appcastURL,
                       const QString& betaAppcastURL)
{
    p_GlintAppcastURL = appcastURL;
    if (!VizuModule_Strings::CheckString(method, p_GlintAppcastURL, QStringLiteral("Glint Appcast URL")))
        return;
    p_GlintBetaAppcastURL = betaAppcastURL;
    if (!VizuModule_Strings::CheckString(method, p_GlintBetaAppcastURL,
                                         QStringLiteral("Glint Beta Appcast URL")))
        return;
    if (p_GlintUpdaterCreatedCounter >= 2) {
        VizuModule_Log::LogWarning(
            method + QStringLiteral(" : Avoiding an un-catchable crash: Creating the glint updater "
                                    "(GlintKitUpdater) object more than 2 times crashes the program -> "
                                    "Bailing early."));
        return;
    }
    p_GlintUpdater = NewUpdater();
    if (p_GlintUpdater) p_GlintUpdater->SetFeedURL(appcastURL);
    ++p_GlintUpdaterCreatedCounter;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_GlintUpdater),
                                              QStringLiteral("Glint Updater"), true))
        return;
    if (autoUpdate != p_GlintUpdater->AutomaticallyChecksForUpdates()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Auto Update preference mismatch."));
        p_GlintUpdater->SetAutomaticallyChecksForUpdates(autoUpdate);
    }
    p_GlintLastCheckDate = lastCheckDate;
    const QDateTime updaterDate = p_GlintUpdater->LastUpdateCheckDate();
    if (!updaterDate.isValid()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Last checked date preference is nil."));
    } else if (p_GlintLastCheckDate.isValid()) {
        if (VizuModule_Date::ToString(p_GlintLastCheckDate, false) !=
            VizuModule_Date::ToString(updaterDate, false))
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Last checked date preference mismatch."));
    } else {
        VizuModule_Log::LogInfo(method + QStringLiteral(" : First Glint update."));
        p_GlintFirstUpdate = true;
        p_GlintLastCheckDate = updaterDate;
    }
    p_GlintIncludeBetaUpdates = includeBeta;
    p_SetupGlintMode = true;
}

} // namespace

void Setup()
{
    p_SetupModule = true;
}

void SetupGlint(bool autoUpdate, bool includeBeta, const QDateTime& lastCheckDate, const QString& appcastURL,
                const QString& betaAppcastURL)
{
    const QString method = QStringLiteral("VizuModule_Update.SetupGlint");
    if (!CheckModuleIsSetup()) return;
    if (p_SetupGlintMode) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Glint is already setup!"));
        return;
    }
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Creating Glint updater object."));
    try {
        SetupGlintUpdater(method, autoUpdate, includeBeta, lastCheckDate, appcastURL, betaAppcastURL);
    } catch (const RuntimeException& e) {
        LogBlockFailure(method, e);
        p_SetupGlintMode = false;
    }
}

bool IsGlintModeSetup()
{
    return p_SetupGlintMode;
}

bool IsSetup()
{
    return p_SetupModule;
}

bool CheckModuleIsSetup()
{
    if (!p_SetupModule)
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuModule_Update.CheckModuleIsSetup : Module isn't setup!"));
    return p_SetupModule;
}

bool CheckGlintModeIsSetup()
{
    if (!p_SetupGlintMode)
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuModule_Update.CheckGlintModeIsSetup : Glint mode isn't setup!"));
    return p_SetupGlintMode;
}

bool CheckForUpdateWithGlint(bool automatic)
{
    const QString method = QStringLiteral("VizuModule_Update.CheckForUpdateWithGlint");
    if (!CheckGlintModeIsSetup()) return false;
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Updating with Glint."));
    try {
        if (p_GlintUpdater->UpdateInProgress()) {
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Update already in progress."));
            return false;
        }
        const QDateTime now = QDateTime::currentDateTime();
        p_GlintUpdater->SetFeedURL(p_GlintIncludeBetaUpdates ? p_GlintBetaAppcastURL : p_GlintAppcastURL);
        if (p_GlintFirstUpdate) {
            p_GlintFirstUpdate = false;
            const auto answer = VizuGUIConstUtil_UI::ShowDialog(
                500, VizuGUIConstUtil_UI::g_Icon_Info, QStringLiteral("UpdateAuto"), true,
                QStringLiteral("UpdateAuto"), QString(), QStringLiteral("UpdateManual"), nullptr, QString());
            p_GlintUpdater->SetAutomaticallyChecksForUpdates(answer ==
                                                             VizuConstUtil_Dialog::e_DialogResult::OK);
            StartCheck(now, false);
            return true;
        }
        if (!automatic) {
            StartCheck(now, false);
            return true;
        }
        if (!p_GlintUpdater->AutomaticallyChecksForUpdates()) return false;
        // Raises for a missing last-check date, which ends the block below.
        if (VizuModule_Date::GetDaysSince(now, p_GlintLastCheckDate) < 1) {
            VizuModule_Log::LogInfo(method + QStringLiteral(" : Already checked for updates today."));
            return false;
        }
        StartCheck(now, true);
        return true;
    } catch (const RuntimeException& e) {
        LogBlockFailure(method, e);
        return true;
    }
}

bool HasUpdate()
{
    return p_SetupGlintMode && p_GlintUpdater && p_GlintUpdater->pp_FoundUpdate;
}

bool CheckUpdateAvailable()
{
    if (!p_SetupGlintMode || !HasUpdate()) return false;
    if (!p_GlintAlerted) {
        p_GlintAlerted = true;
        if (!IsFrontmost())
            VizuModule_Alert::AlertSuccessKey(
                QStringLiteral("UpdateAvailable"), true, GetWebPageAddress(),
                VizuConstUtil_Language::GetTextCaption(QStringLiteral("GoToWebPage"), false));
    }
    return true;
}

bool IsUpdating()
{
    return p_SetupGlintMode && p_GlintUpdater && p_GlintUpdater->UpdateInProgress();
}

QDateTime GetLastUpdatedDate()
{
    if (!p_SetupGlintMode || !p_GlintUpdater) return {};
    return p_GlintUpdater->LastUpdateCheckDate();
}

bool CheckForUpdatesIsAutomatic()
{
    return p_SetupGlintMode && p_GlintUpdater && p_GlintUpdater->AutomaticallyChecksForUpdates();
}

bool CheckForUpdatesIncludesBeta()
{
    return p_SetupGlintMode && p_GlintIncludeBetaUpdates;
}

void SetCheckForUpdatesAutomatically(bool on)
{
    VizuPrefs::kAutoUpdated.Set(on, false);
    if (p_SetupGlintMode && p_GlintUpdater) p_GlintUpdater->SetAutomaticallyChecksForUpdates(on);
}

void SetCheckForBetaUpdates(bool on)
{
    VizuPrefs::kCheckForBetaUpdates.Set(on, false);
    if (p_SetupGlintMode) p_GlintIncludeBetaUpdates = on;
}

void Takedown()
{
    p_SetupGlintMode = false;
    p_GlintUpdater.reset();
}

bool DebugCheckSelf()
{
    return true;
}

QString GetWebPageAddress()
{
    if (!g_WebPageAddress.isEmpty()) return g_WebPageAddress;
    return QStringLiteral("https://www.kelderan.com/") + AppBundle::ProgramName().toLower() +
           QLatin1Char('/');
}

void SetWebPageAddress(const QString& address)
{
    g_WebPageAddress = address;
}

namespace Testing {

void Reset()
{
    Takedown();
    p_SetupModule = false;
    p_GlintUpdaterCreatedCounter = 0;
    p_GlintAppcastURL.clear();
    p_GlintBetaAppcastURL.clear();
    p_GlintIncludeBetaUpdates = false;
    p_GlintLastCheckDate = QDateTime();
    p_GlintFirstUpdate = false;
    p_GlintAlerted = false;
}

void SetUpdaterFactory(std::function<std::shared_ptr<VizuGlintUpdater>()> factory)
{
    g_UpdaterFactory = std::move(factory);
}

void SetFrontmostTest(std::function<bool()> test)
{
    g_FrontmostTest = std::move(test);
}

std::shared_ptr<VizuGlintUpdater> GetUpdater()
{
    return p_GlintUpdater;
}

} // namespace Testing

} // namespace VizuModule_Update
