/*
 * Brings the program's working environment up and down: first logging, then utilities and alert
 * settings, then the folders, and at quit the same folders again. SetupVizu runs the steps in a
 * fixed order and stops at the first failing step whose result it checks, without undoing the
 * earlier ones. The steps hand their results on through the folder globals of
 * VizuModule_FolderItem, which the take-down steps clear again. Whether the user is the system
 * decides which preferences folder is used. Each folder is checked or created through CheckFolder
 * and SetupFolder, and a failure is logged and, for most folders, also shown to the user.
 */
#include "library/files/VizuModule_Setup.h"

#include "framework/AppBundle.h"
#include "framework/Edition.h"
#include "framework/Picture.h"
#include "framework/SpecialFolder.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Encodings.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Update.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/tasks/VizuProcessMutex.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_Alert.h"

#include <QDir>
#include <QLocale>
#include <sys/stat.h>

namespace VizuModule_Setup {

using namespace VizuModule_FolderItem;
using State = VizuModule_FolderItem::e_FolderItem_State;
using Mode = VizuModule_FolderItem::e_SetupFolder;

namespace {

// Used in CompanyProgramPath() and again on its own in SetupLocalPrefsFolder, which builds the
// same two levels one at a time.
const QString kCompanyFolder = QStringLiteral("Kelderan");
const QString kCrashMarkerName = QStringLiteral("State");

// The log, temp and preferences folders and the log file's name are all built from this, so
// another program name leads to other folders and leaves the existing files behind.
QString Program()
{
    return AppBundle::ProgramName();
}

// "Kelderan/<Program>"
QString CompanyProgramPath()
{
    // A relative path of two levels, to be placed below a base folder: for a program "Foo" it ends
    // in "/Foo".
    return kCompanyFolder + QLatin1Char('/') + Program();
}

// The XDG base folders may be missing on a fresh account; the XDG rules have
// programs create them, private to the user. An existing folder is left as it is.
void CreateMissingBaseFolder(const FolderItemPtr& folder)
{
    // A null folder is passed over silently here; the callers run CheckFolder on the same folder
    // right afterwards and report it there.
    if (!folder || folder->Exists()) return;
    // mkpath makes the missing parents with default permissions; only the last level is made by
    // mkdir, because that call can set 0700 (owner only) at creation. Neither result is looked at,
    // since the caller's CheckFolder decides.
    if (const FolderItemPtr parent = folder->Parent()) QDir().mkpath(parent->NativePath());
    ::mkdir(folder->NativePath().toLocal8Bit().constData(), 0700);
}

// Takes raw text with symbols such as %PROGRAM_TITLE% and %EOL%, which are replaced just before
// the alert is shown. Text passed straight to VizuModule_Alert in this code does not get that step
// and has to insert the program name itself.
void ShowErrorAlert(const QString& text)
{
    VizuModule_Alert::AlertError(VizuModule_Strings::ReplaceAllSymbols(text), true, QString(), QString());
}

// The per-user (or system) preferences folder, with the crash marker inside it.
void SetPrefsFolder(const FolderItemPtr& folder)
{
    // The folder and its marker change together, so the marker never points into a folder that is
    // no longer in use. Null clears both.
    g_PrefsFolder = folder;
    g_CrashDetectFile = folder ? folder->Child(kCrashMarkerName) : nullptr;
}

// Returns false in every case, so that a failing step can alert, log and leave in one return
// statement. The log line is the same for each failure; the alert text tells them apart.
bool FailLocalPrefs(const QString& alertText)
{
    ShowErrorAlert(alertText);
    VizuModule_Log::LogError(QStringLiteral(
        "VizuModule_Setup.SetupLocalPrefsFolder : Failed to setup local application preferences folder."));
    return false;
}

// Adds the name of the failed step to the log, after the step itself has dealt with the details.
// Returns false in every case, for use in a return statement.
bool FailSetupVizu(const QString& what)
{
    VizuModule_Log::LogError(QStringLiteral("VizuModule_Setup.SetupVizu : Failed to setup ") + what +
                             QLatin1Char('.'));
    return false;
}

} // namespace

// ---- Set-up chain -------------------------------------------------------------------

bool SetupVizu(const Variant& errorIcon, const Variant& warningIcon, const Variant& infoIcon,
               int32_t alertWidth, bool flag)
{
    // Comes first because the later steps write to the log. Its failure is returned directly, as
    // SetupLogFile has already logged the exact reason.
    if (!SetupLogFile()) return false;
    // The results of this step and the next are not checked: both return true in every case.
    SetupUtils();
    SetupGUISettings(errorIcon, warningIcon, infoIcon, alertWidth);
    if (!SetupAppFolderItems()) return FailSetupVizu(QStringLiteral("application folder and file"));
    if (!SetupTempFolder()) return FailSetupVizu(QStringLiteral("temp folder"));
    if (!SetupResourcesFolder()) return FailSetupVizu(QStringLiteral("application internal folder"));
    // A system user has no folder of their own, so the preferences go below the shared application
    // data and the per-user and machine-wide steps are both skipped.
    if (VizuConstUtil_System::g_UserIsSystem) {
        if (!SetupSystemPrefsFolder(flag))
            return FailSetupVizu(QStringLiteral("system application preferences folder"));
        return true;
    }
    // The result is ignored because the machine-wide folder is optional; that step returns true
    // even when the folder cannot be used.
    SetupGlobalPrefsFolder(flag);
    if (!SetupLocalPrefsFolder(flag))
        return FailSetupVizu(QStringLiteral("local application preferences folder"));
    return true;
}

bool SetupLogFile()
{
    const QString method = QStringLiteral("VizuModule_Setup.SetupLogFile");
    // The base folder is made if missing and has to pass a read and write check before anything is
    // built below it.
    const FolderItemPtr parent = SpecialFolder::Logs();
    CreateMissingBaseFolder(parent);
    if (!CheckFolder(method, parent, QStringLiteral("Log Folder Parent"), State::ReadWrite)) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Couldn't access log folder parent."));
        return false;
    }
    const FolderItemPtr logFolder = NewFolderItemChildVizu(CompanyProgramPath(), parent, true);
    // Checked here for writing before the folder has to exist, and again for reading and writing
    // after the creation below. The second check is what notices a failed creation, since the
    // result of CreateAsFolderVizu is not used.
    if (!CheckFolder(method, logFolder, QStringLiteral("Log Folder"), State::Writable)) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Couldn't access ") + Program() +
                                 QStringLiteral(" logs folder."));
        return false;
    }
    if (!logFolder->Exists()) CreateAsFolderVizu(logFolder);
    if (!CheckFolder(method, logFolder, QStringLiteral("Log Folder"), State::ReadWrite)) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Couldn't create ") + Program() +
                                 QStringLiteral(" logs folder."));
        return false;
    }
    // GetLogFile() builds this name a second time; both have to change together, or it would
    // return a file that is not the one being written.
    const FolderItemPtr logFile = logFolder->Child(Program() + QStringLiteral(" Log.xml"));
    if (!CheckFile(method, logFile, QStringLiteral("Log File"), State::Writable)) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Can't write to ") + Program() +
                                 QStringLiteral(" log file."));
        return false;
    }
    // Set only once folder and file have passed their checks, so GetLogFile() returns null after
    // an earlier failure.
    g_LogFolder = logFolder;
    VizuModule_Log::Setup(logFile, 10);
    if (!VizuModule_Log::IsLoggingSetup()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Failed to setup logging!"));
        return false;
    }
    // The warning is shown as soon as logging is set up, before the rest of the start. It goes
    // directly to AlertWarning, so the program name is joined in here instead of using a symbol.
    if (VizuModule_Log::IsLogTraceMode()) {
        VizuModule_Alert::AlertWarning(QStringLiteral("This version of ") + Program() +
                                           QStringLiteral(" has log trace mode enabled, this means ") +
                                           Program() +
                                           QStringLiteral(" may feel slower at times. Please be patient."),
                                       true, QString(), QString());
        VizuModule_Log::LogSystemProcesses();
    }
    // Reached on each successful run of this step, with or without trace mode.
    VizuModule_Log::EnableLogging(true);
    VizuModule_Log::LogInfo(
        method +
        QStringLiteral(" : Logging automatically enabled because this software is in BETA or ALPHA mode."));
    return true;
}

bool SetupUtils()
{
    // SetupVizu reads VizuConstUtil_System::g_UserIsSystem after this step, so the utilities have
    // to be set up before any preferences folder is chosen.
    VizuConstUtil_Busy::Setup();
    VizuConstUtil_Encodings::Setup();
    VizuConstUtil_System::Setup();
    VizuModule_Localization::Setup();
    // The recipient's program has no updater.
    if (!Edition::IsRecipient()) VizuModule_Update::Setup();
    VizuProcessMutex::Setup();
    VizuModule_Log::LogInfo(QStringLiteral("VizuModule_Setup.SetupUtils : Set up Vizu utilities."));
    return true;
}

bool SetupGUISettings(const Variant& errorIcon, const Variant& warningIcon, const Variant& infoIcon,
                      int32_t alertWidth)
{
    // A variant that holds no Picture leaves the icon as it was, so a caller can pass an empty
    // variant to keep the present one.
    const auto store = [](const Variant& value, PicturePtr& icon) {
        if (auto picture = value.ToObjectAs<Picture>()) icon = std::move(picture);
    };
    store(errorIcon, VizuGUIConstUtil_UI::g_Icon_Error);
    store(warningIcon, VizuGUIConstUtil_UI::g_Icon_Warning);
    store(infoIcon, VizuGUIConstUtil_UI::g_Icon_Info);
    // Zero or a negative width keeps the current setting.
    if (alertWidth > 0) VizuGUIConstUtil_UI::g_AlertWidth = alertWidth;
    VizuModule_Log::LogInfo(QStringLiteral("VizuModule_Setup.SetupGUISettings : Set up GUI settings."));
    return true;
}

bool SetupAppFolderItems()
{
    const QString method = QStringLiteral("VizuModule_Setup.SetupAppFolderItems");
    const FolderItemPtr folder = AppBundle::ExecutableFolder();
    // Read access is enough, as nothing is written to the application's own folder here. The alert
    // text takes the system's language, because LoadLanguage runs only after SetupVizu.
    if (!CheckFolder(method, folder, QStringLiteral("Application Folder"), State::Readable)) {
        ShowErrorAlert(k_ErrMsg_CannotAccessApplicationFolder(QString()));
        return false;
    }
    g_AppParentFolder = folder;
    g_AppFile = GetAppFile();
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Set up application folder and file."));
    return true;
}

bool SetupTempFolder()
{
    const QString method = QStringLiteral("VizuModule_Setup.SetupTempFolder");
    // Only the company folder is made now; the first user of the temp folder makes the rest.
    g_TempFolder = NewFolderItemChildVizu(CompanyProgramPath(), SpecialFolder::Temporary(), true);
    // CreateLater accepts that the program's own temp folder does not exist yet, so code that
    // writes there has to create it first.
    if (!SetupFolder(method, g_TempFolder, QStringLiteral("Temp Folder"), Mode::CreateLater)) return false;
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Set up temp folder."));
    return true;
}

bool SetupResourcesFolder()
{
    const QString method = QStringLiteral("VizuModule_Setup.SetupResourcesFolder");
    g_AppResourcesFolder = AppBundle::Resources();
    // MustExist, because the resources are part of the installed program: an empty folder made
    // here would only hide a broken installation.
    if (!SetupFolder(method, g_AppResourcesFolder, QStringLiteral("App Resources Folder"), Mode::MustExist)) {
        ShowErrorAlert(QStringLiteral(
            "%PROGRAM_TITLE% cannot access its resources folder.%EOL%%EOL%Please make sure that "
            "%PROGRAM_TITLE%.app is installed in your Applications folder with read & write permissions and "
            "it "
            "isn't on a read-only system like a disk image."));
        return false;
    }
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Set up application resources folder."));
    return true;
}

bool SetupGlobalPrefsFolder(bool)
{
    const QString method = QStringLiteral("VizuModule_Setup.SetupGlobalPrefsFolder");
    // A repeated call keeps the folder already set and counts as success.
    if (g_GlobalPrefsFolder) {
        VizuModule_Log::LogWarning(
            method + QStringLiteral(" : Global application preferences folder has already been setup."));
        return true;
    }
    // A machine-wide folder that is not readable is left as it is: there is
    // then no machine-wide preferences folder in this run.
    const FolderItemPtr shared = SpecialFolder::SharedApplicationSupport();
    if (!CheckFolder(method, shared, QStringLiteral("Shared Application Data Folder"), State::Readable))
        return true;
    g_GlobalPrefsFolder = NewFolderItemChildVizu(CompanyProgramPath(), shared, true);
    // The answer only decides whether the success line is logged; the step returns true either
    // way, so the start goes on.
    if (SetupFolder(method, g_GlobalPrefsFolder, QStringLiteral("Global Prefs Folder"), Mode::CreateNow))
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Set up global application preferences folder."));
    return true;
}

bool SetupLocalPrefsFolder(bool)
{
    const QString method = QStringLiteral("VizuModule_Setup.SetupLocalPrefsFolder");
    // SetupVizu does not come here for a system user; the check covers a direct call, which then
    // changes nothing and still returns true.
    if (VizuConstUtil_System::g_UserIsSystem) {
        VizuModule_Log::LogWarning(
            method + QStringLiteral(" : User is system, there is no local application support."));
        return true;
    }
    // A second call leaves the folder, the marker and the persistent temp folder untouched.
    // SetupSystemPrefsFolder treats the same case as an error.
    if (g_PrefsFolder) {
        VizuModule_Log::LogWarning(
            method + QStringLiteral(" : Local application preferences folder has already been setup."));
        return true;
    }
    // The user's own folders are reported when unusable, never opened up.
    const FolderItemPtr appData = SpecialFolder::ApplicationSupport();
    CreateMissingBaseFolder(appData);
    if (!CheckFolder(method, appData, QStringLiteral("Application Data Folder"), State::ReadWrite))
        return FailLocalPrefs(QStringLiteral("%PROGRAM_TITLE% cannot access the \"Application Support\" "
                                             "folder. %EOL%%EOL%Please navigate to the "
                                             "\"Library\" folder in your user folder and check that your "
                                             "\"Application Support\" folder exists and "
                                             "has write permissions."));
    // Created one level at a time, unlike the other folders, so that each failure has its own
    // alert naming the folder the user should check.
    const FolderItemPtr company = appData->Child(kCompanyFolder);
    if (!SetupFolder(method, company, QStringLiteral("Local Company Prefs Folder"), Mode::CreateNow))
        return FailLocalPrefs(QStringLiteral("The %COMPANY% preferences folder doesn't exist and couldn't be "
                                             "created.%EOL%%EOL%Please navigate to "
                                             "the \"Library\" folder in your user folder and check that your "
                                             "\"Application Support\" folder exists "
                                             "and has write permissions."));
    const FolderItemPtr prefs = company->Child(Program());
    if (!SetupFolder(method, prefs, QStringLiteral("Local Prefs Folder"), Mode::CreateNow))
        return FailLocalPrefs(QStringLiteral(
            "The %PROGRAM_TITLE% preferences folder doesn't exist and couldn't be created.%EOL%%EOL%Please "
            "navigate to the \"Application Support\" folder in your user \"Library\" folder and check that "
            "the "
            "\"%COMPANY%\" folder exists and has write permissions."));
    // Set only after both levels are usable. From here on GetLanguageFile() returns a file and
    // CheckForCrash has a marker to work with.
    SetPrefsFolder(prefs);
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Set up local application preferences folder."));
    // Lies inside the preferences folder, apart from g_TempFolder, which TakedownTempFolder
    // deletes at quit.
    g_PersistentTempFolder = prefs->Child(QStringLiteral("Temp"));
    if (!SetupFolder(method, g_PersistentTempFolder, QStringLiteral("Persistent Temp Folder"),
                     Mode::CreateLater))
        return FailLocalPrefs(QStringLiteral(
            "%PROGRAM_TITLE% cannot access the %PROGRAM_TITLE% preferences folder.%EOL%%EOL%Please navigate "
            "to "
            "the \"Application Support\" folder in your user \"Library\" folder and check that the "
            "\"%PROGRAM_TITLE%\" folder exists within the \"%COMPANY%\" folder and that both folders have "
            "write "
            "permissions."));
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Set up persistent temp folder."));
    return true;
}

bool SetupSystemPrefsFolder(bool)
{
    const QString method = QStringLiteral("VizuModule_Setup.SetupSystemPrefsFolder");
    // The counterpart of the check in SetupLocalPrefsFolder, but stricter: the wrong kind of user
    // is an error and returns false, so an ordinary user's preferences never land in the shared
    // folder.
    if (!VizuConstUtil_System::g_UserIsSystem) {
        VizuModule_Log::LogError(method + QStringLiteral(" : User is not system."));
        return false;
    }
    if (g_PrefsFolder) {
        VizuModule_Log::LogError(
            method + QStringLiteral(" : Local application preferences folder has already been setup."));
        return false;
    }
    const QString alert =
        QStringLiteral("%PROGRAM_TITLE% cannot access the shared application data "
                       "folder.%EOL%%EOL%Please check that your shared application data folder "
                       "has write permissions.");
    // The suffix keeps this folder apart from the machine-wide one below the same shared base: for
    // a program "Foo", "Foo.SystemPrefs" lies beside "Foo".
    const FolderItemPtr folder = NewFolderItemChildVizu(CompanyProgramPath() + QStringLiteral(".SystemPrefs"),
                                                        SpecialFolder::SharedApplicationSupport(), true);
    if (!SetupFolder(method, folder, QStringLiteral("System Prefs Folder"), Mode::CreateNow)) {
        ShowErrorAlert(alert);
        return false;
    }
    SetPrefsFolder(folder);
    // A system user works with the one folder set above, so there is no separate machine-wide
    // folder. TakedownGlobalPrefsFolder then finds nothing to clear and logs its warning.
    g_GlobalPrefsFolder.reset();
    g_PersistentTempFolder = folder->Child(QStringLiteral("Temp"));
    if (!SetupFolder(method, g_PersistentTempFolder, QStringLiteral("Persistent Temp Folder"),
                     Mode::CreateLater)) {
        ShowErrorAlert(alert);
        return false;
    }
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Set up system application preferences folder."));
    return true;
}

QString k_ErrMsg_CannotAccessApplicationFolder(const QString& languageCode)
{
    // Only the language part counts: "de" and "de_AT" both give the German text, "fr" gives the
    // English one. QLocale turns a code it does not know into the C locale, which also ends in
    // English.
    const QLocale locale = languageCode.isEmpty() ? QLocale::system() : QLocale(languageCode);
    if (locale.language() == QLocale::German)
        return QStringLiteral(
            "%PROGRAM_TITLE% kann nicht auf den eigenen Ordner zugreifen.%EOL%%EOL%Bitte stellen Sie sicher, "
            "dass %PROGRAM_TITLE%.app mit Lese- und Schreibrechten in Ihrem Programme-Ordner installiert ist "
            "und "
            "nicht auf einem schreibgeschützten Medium wie einem Disk-Image liegt.");
    return QStringLiteral("%PROGRAM_TITLE% cannot access its own folder.%EOL%%EOL%Please make sure that "
                          "%PROGRAM_TITLE%.app is "
                          "installed in your Applications folder with read & write permissions and it isn't "
                          "on a read-only system "
                          "like a disk image.");
}

FolderItemPtr GetLogFile()
{
    // Derived from g_LogFolder on each call and not stored. The take-down steps leave g_LogFolder
    // alone, so the log file can still be found after TakedownVizu.
    return g_LogFolder ? g_LogFolder->Child(Program() + QStringLiteral(" Log.xml")) : nullptr;
}

// ---- Take-down chain ----------------------------------------------------------------

bool TakedownVizu()
{
    // The preferences go first, so the crash marker is dealt with before the other steps run.
    // Logging stays up throughout, since these steps still write warnings. A folder step whose
    // reference is already cleared logs that and returns true, so the chain runs to its end even
    // after a start that failed halfway.
    TakedownLocalPrefsFolder();
    TakedownGlobalPrefsFolder();
    TakedownResourcesFolder();
    TakedownTempFolder();
    TakedownUtils();
    return true;
}

bool TakedownLocalPrefsFolder()
{
    if (!g_PrefsFolder) {
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuModule_Setup.TakedownLocalPrefsFolder : Local application "
                           "preferences folder has already been taken down."));
        return true;
    }
    // Deleting the marker is the sign of a clean exit.
    if (g_CrashDetectFile) EndCrashMarkerSession(g_CrashDetectFile);
    // Has to follow EndCrashMarkerSession, because this also clears g_CrashDetectFile, which that
    // call needs to find the marker and the session locks.
    SetPrefsFolder(nullptr);
    // Only the reference is dropped; the folder and its contents stay on disk for the next run.
    g_PersistentTempFolder.reset();
    return true;
}

bool TakedownGlobalPrefsFolder()
{
    if (!g_GlobalPrefsFolder) {
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuModule_Setup.TakedownGlobalPrefsFolder : Global application "
                           "preferences folder has already been taken down."));
        return true;
    }
    g_GlobalPrefsFolder.reset();
    return true;
}

bool TakedownResourcesFolder()
{
    if (!g_AppResourcesFolder) {
        VizuModule_Log::LogWarning(QStringLiteral(
            "VizuModule_Setup.TakedownResourcesFolder : Resources folder has already been taken down."));
        return true;
    }
    g_AppResourcesFolder.reset();
    return true;
}

bool TakedownTempFolder()
{
    if (!g_TempFolder) {
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuModule_Setup.TakedownTempFolder : Temp folder has already been taken down."));
        return true;
    }
    // Deleted before the reference is cleared, as the path is lost afterwards. This is the only
    // folder the take-down removes from disk.
    DeleteIfExists(g_TempFolder, false);
    g_TempFolder.reset();
    return true;
}

bool TakedownUtils()
{
    // Only these two of the utilities started in SetupUtils are ended here.
    VizuConstUtil_System::Takedown();
    VizuProcessMutex::Takedown();
    return true;
}

} // namespace VizuModule_Setup
