/*
 * Takes the program from its first launch event to the end of its process. A launch event calls
 * Start, which sets up utilities, languages, timers and the session in that order; FinishLaunch
 * then starts the session and gives it the item, while a command file goes to ExecuteCommand.
 * Ordinary quits start a one-second timer, and NiceQuit puts itself off with it until nothing
 * stands in the way, then calls Stop. p_SetupBusy turns launch events away while Start or Stop
 * runs, and p_SessionReady tells a first launch from a later opening.
 */
#include "app/application/QMApplication.h"

#include "app/application/QMConstants_Char.h"
#include "app/application/QMConstUtil_Encodings.h"
#include "app/application/QMTimer_Quit.h"
#include "app/installations/QMInDesignExecutables.h"
#include "app/session/QMSession.h"
#include "app/session/VizuTestSession.h"
#include "framework/AppBundle.h"
#include "framework/Dictionary.h"
#include "framework/Edition.h"
#include "framework/Exceptions.h"
#include "idml/IDML_Global.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_App.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/files/VizuModule_Setup.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLanguage_German.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_Alert.h"
#include "library/ui/VizuResourcePictures.h"
#include "scripting/QMCommandFile.h"

#include <functional>
#include <QMessageBox>

namespace {

// The program's alert pictures, or the desktop's message icons where it ships none.
Variant AlertIcon(VizuResourcePictures::e_AlertIcon kind)
{
    // The prefix selects the picture set of the edition that is running.
    const QString prefix = Edition::IsRecipient() ? QStringLiteral("pm") : QStringLiteral("qm");
    const PicturePtr picture = VizuResourcePictures::AlertIcon(kind, prefix);
    return picture ? Variant(std::static_pointer_cast<Object>(picture)) : Variant();
}

using VizuModule_FolderItem::e_FolderItem_State;

QMApplication* g_Instance = nullptr;

const QString kClass = QStringLiteral("QMApplication.");

QString Method(const char* name)
{
    return kClass + QString::fromLatin1(name);
}

// Compares the whole text without regard to case, so a part of a name doesn't match.
bool IsOneOf(const QString& text, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

QMApplication::QMApplication()
{
    g_Instance = this;
}

QMApplication::~QMApplication()
{
    // A later object may have taken the pointer over; the end of an earlier one must not clear it.
    if (g_Instance == this) g_Instance = nullptr;
}

QMApplication* QMApplication::Instance()
{
    return g_Instance;
}

// Tells from the name alone what kind of launch an item asks for. No item, or a folder with
// whatever extension, is Other.
QMApplication::e_LaunchKind QMApplication::Classify(const FolderItemPtr& item)
{
    if (!item || item->IsFolder()) return e_LaunchKind::Other;
    const QString name = item->Name();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the part after the last dot counts: in "Report.v2.QMCM" the dot is at 9, mid(10) gives
    // "QMCM", and the lower-cased "qmcm" makes it a command file. A name without a dot gets an
    // empty extension and ends as Other.
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    if (extension == QLatin1String("qmcm") || extension == QLatin1String("cmd") ||
        extension == QLatin1String("command"))
        return e_LaunchKind::CommandFile;
    if (extension == QLatin1String("qmas")) return e_LaunchKind::ReturnedAssignment;
    return e_LaunchKind::Other;
}

// ---- Launch events --------------------------------------------------------------------------

void QMApplication::Event_NewDocument()
{
    HandleEvent_NewDocument();
}

void QMApplication::Event_OpenDocument(const FolderItemPtr& item)
{
    HandleEvent_OpenDocument(item);
}

bool QMApplication::HandleEvent_SimulateOpenDocument()
{
    return false;
}

// Handles a launch without an item. It has an effect only as the first launch: during setup, or
// with a session ready, it logs a warning and returns.
void QMApplication::HandleEvent_NewDocument()
{
    const QString method = Method("HandleEvent_NewDocument");
    const QString program = AppBundle::ProgramName();
    if (p_SetupBusy) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : ") + program +
                                   QStringLiteral(" is busy setting up, ignoring event."));
        return;
    }
    if (p_SessionReady) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : ") + program +
                                   QStringLiteral(" is already set up, ignoring event."));
        return;
    }
    // A failed Start and a failed FinishLaunch both fall through to the warning and the end of the
    // process.
    if (Start(true)) {
        VizuModule_App::CheckAppIsInitialised(true);
        if (FinishLaunch(nullptr)) return;
    }
    VizuModule_Log::LogWarning(method + QStringLiteral(" : Invalid Launch (NewDocument) -> Quitting."));
    EndProcess(0);
}

// Handles an item given at launch or later. A ready session gets it directly; otherwise the kind
// of item decides how the program starts, and a failed launch ends the process.
void QMApplication::HandleEvent_OpenDocument(const FolderItemPtr& item)
{
    const QString method = Method("HandleEvent_OpenDocument");
    if (p_SetupBusy) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : ") + AppBundle::ProgramName() +
                                   QStringLiteral(" is busy setting up, ignoring event."));
        return;
    }
    if (p_SessionReady) {
        // A running program never ends over an item it cannot open: the user
        // may have unsaved work.
        if (!FinishLaunch(item))
            VizuModule_Log::LogError(method + QStringLiteral(" : Could not open the item, going on."));
        return;
    }
    const e_LaunchKind kind = Classify(item);
    // Only items of kind Other start a session with windows. Command files and returned
    // assignments get a one-shot session, which FinishLaunch closes again.
    bool ok = Start(kind == e_LaunchKind::Other);
    if (ok) {
        VizuModule_App::CheckAppIsInitialised(true);
        // A command file that was not carried out goes on to FinishLaunch, which offers the same
        // item to the session. One that was carried out needs only the quit, and ok stays true.
        if (kind == e_LaunchKind::CommandFile && ExecuteCommand(item))
            RequestNiceQuit();
        else
            ok = FinishLaunch(item);
    }
    if (ok) return;
    VizuModule_Log::LogWarning(method + QStringLiteral(" : Invalid Launch (OpenDocument) -> Quitting."));
    EndProcess(0);
}

// Starts the session if needed, opens the item and decides by the session type whether the program
// stays. A program that is already quitting counts as a finished launch and gives true, so the
// caller doesn't end the process at once and the nice quit can run.
bool QMApplication::FinishLaunch(const FolderItemPtr& item)
{
    const QString method = Method("FinishLaunch");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method,
                                              Variant(std::dynamic_pointer_cast<Object>(p_SessionInstance)),
                                              QStringLiteral("Session Instance"), true))
        return false;
    const QString quitting = method + QStringLiteral(" : App is quitting, closing down this session.");
    if (VizuModule_App::IsAppQuitting()) {
        VizuModule_Log::LogInfo(quitting);
        return true;
    }
    // The local pointer keeps the session object alive even if something called below leads to
    // TakedownSession, which empties the member.
    const auto session = p_SessionInstance;
    // Later openings pass through here too, so a session that has started must not be started
    // again.
    if (!session->Started()) session->Start();
    // Asked a second time because starting the session may itself have led to a quit; the item is
    // then left unopened.
    if (VizuModule_App::IsAppQuitting()) {
        VizuModule_Log::LogInfo(quitting);
        return true;
    }
    if (item) {
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Opening folderitem: ") +
                                VizuModule_FolderItem::GetPath(item));
        // The launch counts as finished whether or not the session could open the item.
        session->OpenFolderItem(item);
    }
    const bool isSession = std::dynamic_pointer_cast<QMSession>(session) != nullptr;
    switch (p_SessionInstanceType) {
    case e_SessionInstanceType::OneShot:
        if (!isSession) break;
        VizuModule_Log::LogInfo(
            method + QStringLiteral(" : Closing down this session as soon as everything has run."));
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Everything has run, closing down this session."));
        // A task started by the opening may still be running; NiceQuit waits for it before it
        // stops the program.
        RequestNiceQuit();
        return true;
    case e_SessionInstanceType::GUI:
        // A session of another class leaves the switch and gets the type error below.
        if (!isSession) break;
        return true;
    default:
        VizuModule_Log::LogError(method + QStringLiteral(" : Session instance doesn't have a type!"));
        return false;
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Session instance isn't of type QMSession."));
    return false;
}

// Tells whether the command was carried out, or at least begun. When Guarded answers false after
// the menu work had started, carriedOut still makes this true, so the file isn't handed to the
// session as an ordinary item as well.
bool QMApplication::ExecuteCommand(const FolderItemPtr& item)
{
    const QString method = Method("ExecuteCommand");
    bool carriedOut = false;
    const bool result =
        VizuModule_Log::Guarded(method, [&] { return RunCommandFile(method, item, carriedOut); });
    return result || carriedOut;
}

// Reads a command file from a temporary copy and runs the menu task it names. Every failed check
// on the way returns false with carriedOut untouched.
bool QMApplication::RunCommandFile(const QString& method, const FolderItemPtr& item, bool& carriedOut)
{
    if (!VizuModule_FolderItem::CheckFile(method, item, QStringLiteral("Command File"),
                                          e_FolderItem_State::Readable))
        return false;
    const FolderItemPtr copy = VizuModule_FolderItem::NewFolderItemChildVizu(
        QStringLiteral("ExecuteCommand"), VizuModule_FolderItem::g_TempFolder, true);
    // A copy left from an earlier command is about to be replaced, so it has to be writable; when
    // there is none, only the folder item itself is needed.
    if (!copy ||
        (copy->Exists() && !VizuModule_FolderItem::CheckFile(method, copy, QStringLiteral("Command Copy"),
                                                             e_FolderItem_State::Writable)))
        return false;
    if (!VizuModule_FolderItem::CopyVizu(item, copy, false, true, true)) return false;
    // The item itself only had to be readable, but its copy must allow reading and writing before
    // it is loaded.
    if (!VizuModule_FolderItem::CheckFile(method, copy, QStringLiteral("Command Copy"),
                                          e_FolderItem_State::ReadWrite))
        return false;
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Opening command file: ") + copy->Name());

    Dictionary command;
    // Gives the four known keys an entry before loading, so each is present even if the file names
    // only some of them.
    for (const char* key :
         {QMCommandFile::kTask, QMCommandFile::kDocTitle, QMCommandFile::kSaveLoc, QMCommandFile::kIDVersion})
        command.SetValue(Variant(QString::fromLatin1(key)), Variant(QString()));
    if (!VizuModule_Preferences::LoadPrefs(command, method, QStringLiteral("command"), copy, QString()))
        return false;
    const QString task =
        command.Lookup(QString::fromLatin1(QMCommandFile::kTask), Variant(QString())).ToText();
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Running command task: ") + task);

    const bool install = IsOneOf(task, {QMCommandFile::kInstallMenus});
    // Any other task ends here, before the program comes to the front or the list of installations
    // is touched.
    if (!install && !IsOneOf(task, {QMCommandFile::kUninstallMenus})) return false;
    VizuConstUtil_System::BringCurrentProcessToFront(false);
    const auto list = QMInDesignExecutables::GetNewInstance(-1.0, false);
    if (!list) return false;
    // The list is shared, so it may have been filled earlier in the run; it is loaded only while
    // it is empty.
    if (!list->HasInDesignExecutables()) list->Load();
    // Set before the menu work and not after it, so that a failure inside that work still counts
    // as a command that was begun.
    carriedOut = true;
    if (install)
        list->InstallAllMenus(true);
    else
        list->UninstallAllMenus(true, false);
    return true;
}

// ---- State ----------------------------------------------------------------------------------

bool QMApplication::IsReady() const
{
    return p_SessionReady;
}

std::shared_ptr<VizuSessionInstanceObj> QMApplication::SessionInstance() const
{
    return p_SessionInstance;
}

QMApplication::e_SessionInstanceType QMApplication::SessionInstanceType() const
{
    return p_SessionInstanceType;
}

QMTimer_Quit* QMApplication::QuitTimer() const
{
    return p_QuitTimer.get();
}

void QMApplication::Relaunch() {}

void QMApplication::Constructor() {}

void QMApplication::CheckFields() {}

bool QMApplication::RunTests()
{
    return false;
}

// The ways out of the program in this class meet here, after each has done its own logging and
// take-down.
void QMApplication::EndProcess(int32_t code)
{
    VizuModule_App::HardQuit(code);
}

// Outside macOS the answer equals the limit in IsSupportedOS: 10.4 < 10.4 is false, so the check
// passes.
double QMApplication::RunningOSVersion()
{
#ifdef Q_OS_MACOS
    return VizuConstUtil_System::GetRunningOSVersionNumber();
#else
    // Every system the program is built for here is supported.
    return 10.4;
#endif
}

FolderItemPtr QMApplication::ResourcesFolder()
{
    return VizuModule_FolderItem::g_AppResourcesFolder;
}

std::shared_ptr<VizuSessionInstanceObj> QMApplication::NewSession(bool withUI)
{
    return QMSession::New(withUI);
}

// ---- Start ----------------------------------------------------------------------------------

bool QMApplication::Start(bool withUI)
{
    // Setup may show alerts, and an event can arrive meanwhile. The flag makes a nested Start
    // answer false and the launch handlers ignore the event.
    if (p_SetupBusy) return false;
    p_SetupBusy = true;
    const bool result = VizuModule_Log::Guarded(Method("Start"), [&] {
        if (!SetupApp()) return false;
        // Marked before the session is made, so the mark is already there for session code, and it
        // remains if SetupSession then fails.
        VizuModule_App::SetAppInitialised(true);
        return SetupSession(withUI);
    });
    // Cleared after failure as well as success; a flag left set would block every later Start,
    // Stop and launch event.
    p_SetupBusy = false;
    return result;
}

// The utilities come first and alone, since the other steps log and use folders. The chain then
// stops at the first step that fails, and the later ones don't run.
bool QMApplication::SetupApp()
{
    if (!SetupUtils()) return false;
    const bool ok = SetupLanguages() && SetupLocalizationData() && SetupIPC() && SetupTimers();
    if (ok) CheckFields();
    if (!ok) VizuModule_Log::LogError(Method("SetupApp") + QStringLiteral(" : Failed to setup application."));
    return ok;
}

bool QMApplication::SetupUtils()
{
    if (!VizuModule_Setup::SetupVizu(AlertIcon(VizuResourcePictures::e_AlertIcon::Error),
                                     AlertIcon(VizuResourcePictures::e_AlertIcon::Warning),
                                     AlertIcon(VizuResourcePictures::e_AlertIcon::Info), 500, true)) {
        VizuModule_Log::LogError(Method("SetupUtils") + QStringLiteral(" : Failed to setup utilities."));
        return false;
    }
    // These tables are set up only after the library, whose failure has already returned above.
    QMConstUtil_Encodings::Setup();
    QMConstants_Char::Setup();
    IDML_Global::Setup();
    return true;
}

bool QMApplication::SetupLanguages()
{
    VizuLanguages::Setup();
    VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
    VizuLanguages::AddLanguage(std::make_shared<QMLanguage_German>());
    // The base language is named after both languages have been added.
    VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
    VizuModule_Log::LogInfo(Method("SetupLanguages") + QStringLiteral(" : Set up languages."));
    return true;
}

bool QMApplication::SetupLocalizationData()
{
    const QString method = Method("SetupLocalizationData");
    VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
    VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Added localization data."));
    // The file is named after the program and lies in the preferences folder. LoadLanguagePrefs
    // builds the same path again, and the take-down writes the language back to it.
    p_LanguageFile = VizuModule_FolderItem::NewFolderItemChildVizu(
        AppBundle::ProgramName() + QStringLiteral(".Language"), VizuModule_FolderItem::g_PrefsFolder, true);
    if (VizuConstUtil_ValidObj::CheckIsValid(method,
                                             Variant(std::static_pointer_cast<Object>(p_LanguageFile)),
                                             QStringLiteral("Language File"), true) &&
        VizuModule_Localization::LoadPreferredLanguage(p_LanguageFile)) {
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Loaded preferred language."));
        // Qt's own dialogs and key names speak the program's language too.
        VizuModule_Localization::LoadToolkitTranslations(VizuModule_Localization::GetPreferredLanguageCode());
        return true;
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Failed to setup localization data."));
    return false;
}

bool QMApplication::SetupIPC()
{
    return true;
}

// Makes the quit timer without starting it. Besides SetupApp, RequestNiceQuit calls this when a
// quit is asked for and no timer exists.
bool QMApplication::SetupTimers()
{
    p_QuitTimer = std::make_unique<QMTimer_Quit>(this);
    // One request leads to one timeout; a quit that has to be put off starts the timer anew.
    p_QuitTimer->setSingleShot(true);
    // Never early: the quit waits a whole second after the latest request.
    p_QuitTimer->setTimerType(Qt::PreciseTimer);
    p_QuitTimer->setInterval(1000);
    p_QuitTimer->stop();
    VizuModule_Log::LogInfo(Method("SetupTimers") + QStringLiteral(" : Set up timers."));
    return true;
}

bool QMApplication::SetupSession(bool withUI)
{
    // Dropped first, so a failed setup never passes as ready; only the last step of
    // SetupNewSession sets it again.
    p_SessionReady = false;
    if (SetupNewSession(withUI)) return true;
    VizuModule_Log::LogError(Method("SetupSession") + QStringLiteral(" : Failed to setup Session."));
    return false;
}

bool QMApplication::SetupNewSession(bool withUI)
{
    const QString method = Method("SetupNewSession");
    // The checks sit in a lambda that is called at once, so their early returns all reach the one
    // error line below.
    const bool ok = [&] {
        // An existing session is never replaced; it has to go through TakedownSession first.
        if (p_SessionInstance) {
            VizuModule_Log::LogVerbose(method + QStringLiteral(" : Session already created as QMSession."));
            return false;
        }
        // The order matters: the language is loaded first, because the checks after it may show
        // the user a text. Each check runs only if the one before passed, so at most one of them
        // raises an alert.
        if (!LoadLanguagePrefs() || !IsFoundByLaterStarts() || !IsSupportedOS() || !IsSane()) return false;
        p_SessionInstance = NewSession(withUI);
        // The type follows the windows: with them the program stays open, without them
        // FinishLaunch asks for the quit after the item.
        p_SessionInstanceType = withUI ? e_SessionInstanceType::GUI : e_SessionInstanceType::OneShot;
        // A session that isn't a VizuValidObj has no say here and counts as set up; one that is
        // must report itself valid. For a null session the cast gives null too, and CheckIsValid
        // below decides.
        auto* valid = dynamic_cast<VizuValidObj*>(p_SessionInstance.get());
        const bool setUp = !valid || valid->IsValid();
        if (!VizuConstUtil_ValidObj::CheckIsValid(
                method, Variant(std::dynamic_pointer_cast<Object>(p_SessionInstance)),
                QStringLiteral("Session"), true) ||
            !setUp)
            return false;
        p_SessionReady = true;
        return true;
    }();
    if (!ok) VizuModule_Log::LogError(method + QStringLiteral(" : Failed to setup New Session."));
    return ok;
}

// ---- Checks before the session --------------------------------------------------------------

bool QMApplication::LoadLanguagePrefs()
{
    const QString method = Method("LoadLanguagePrefs");
    const FolderItemPtr prefs = VizuModule_FolderItem::g_PrefsFolder;
    p_LanguageFile = VizuModule_FolderItem::NewFolderItemChildVizu(
        AppBundle::ProgramName() + QStringLiteral(".Language"), prefs, true);
    const FolderItemPtr old =
        VizuModule_FolderItem::NewFolderItemChildVizu(QStringLiteral("language"), prefs, true);
    // A file under the old name is copied to the present one and then deleted, so later starts
    // normally skip this branch. A folder called "language" is left alone.
    if (old && old->Exists() && !old->IsFolder()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Loading from old language file."));
        VizuModule_FolderItem::CopyFolderItemVizu(old, p_LanguageFile, false, true, true);
        VizuModule_FolderItem::DeleteFolderItemVizu(old, false);
    }
    if (VizuConstUtil_ValidObj::CheckIsValid(method,
                                             Variant(std::static_pointer_cast<Object>(p_LanguageFile)),
                                             QStringLiteral("Language File"), true) &&
        VizuModule_Setup::LoadLanguage(p_LanguageFile)) {
        // Written back only after a successful load, so a file that couldn't be read isn't
        // overwritten here.
        VizuModule_Setup::SaveLanguage(p_LanguageFile);
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Loaded language preferences."));
        return true;
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Failed to load language preferences."));
    return false;
}

// Only remembers the path. It has to be called before Start, because IsFoundByLaterStarts reads it
// while the session is being set up.
void QMApplication::RefuseStart(const QString& socketPath)
{
    p_SocketInTheWay = socketPath;
}

// Refuses the start when RefuseStart has left a path. The alert comes this late because its text
// needs the language that LoadLanguagePrefs has loaded.
bool QMApplication::IsFoundByLaterStarts()
{
    if (p_SocketInTheWay.isEmpty()) return true;
    VizuModule_Log::LogError(Method("IsFoundByLaterStarts") + QStringLiteral(" : No socket stands at ") +
                             p_SocketInTheWay + QStringLiteral(", the start ends."));
    // The placeholder "%1%" in the localized text is replaced by the socket's path.
    VizuModule_Alert::AlertError(
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("InstanceSocketInTheWay"), false)
            .replace(QStringLiteral("%1%"), p_SocketInTheWay),
        true, QString(), QString());
    return false;
}

bool QMApplication::IsSupportedOS()
{
    const QString method = Method("IsSupportedOS");
    return VizuModule_Log::Guarded(method, [&] {
        if (RunningOSVersion() < 10.4) {
            VizuModule_Log::LogError(method + QStringLiteral(" : Mac OS X version < 10.4"));
            QMessageBox::information(nullptr, AppBundle::ProgramName(),
                                     AppBundle::ProgramName() +
                                         QStringLiteral(" only supports Mac OS X 10.4.0 (Tiger) and above."));
            return false;
        }
        VizuModule_Log::LogInfo(method + QStringLiteral(" : OS is supported."));
        return true;
    });
}

// Checks that the resources folder and two folders inside it can be read, and refuses the start
// otherwise.
bool QMApplication::IsSane()
{
    const QString method = Method("IsSane");
    return VizuModule_Log::Guarded(method, [&] {
        VizuModule_Log::LogInfo(method + QStringLiteral(" : ") + AppBundle::ProgramName() +
                                QStringLiteral(" -> check for resources folder."));
        const FolderItemPtr resources = ResourcesFolder();
        const auto child = [&](const char* name) {
            return VizuModule_FolderItem::NewFolderItemChildVizu(QString::fromLatin1(name), resources, false);
        };
        // The tests stop at the first failure, so child() is not asked for a subfolder unless the
        // resources folder itself has passed.
        const bool sane =
            VizuModule_FolderItem::CheckFolder(method, resources, QStringLiteral("Resources Folder"),
                                               e_FolderItem_State::Readable) &&
            VizuModule_FolderItem::CheckFolder(method, child("Parcelmate"),
                                               QStringLiteral("Parcelmate Folder"),
                                               e_FolderItem_State::Readable) &&
            VizuModule_FolderItem::CheckFolder(method, child("Documentation"),
                                               QStringLiteral("Documentation Folder"),
                                               e_FolderItem_State::Readable);
        if (sane) {
            VizuModule_Log::LogInfo(method + QStringLiteral(" : Installation is sane."));
            return true;
        }
        // The same line is logged when only one of the two inner folders is missing; CheckFolder
        // received the name of the folder it was testing.
        VizuModule_Log::LogError(method + QStringLiteral(" : Could not find the resources folder!"));
        VizuModule_Alert::AlertErrorKey(QStringLiteral("BadInstallation"), true, QString(), QString());
        return false;
    });
}

// ---- Quitting -------------------------------------------------------------------------------

void QMApplication::RequestNiceQuit()
{
    // A quit can be asked for before SetupTimers has run, so the timer is made here if needed.
    if (!p_QuitTimer && !SetupTimers()) return;
    // Starting a running QTimer begins its interval again, so the latest request counts: requests
    // at 0 and 600 milliseconds lead to one timeout at 1600.
    p_QuitTimer->start();
    // From here on FinishLaunch opens nothing more, and the session's start-up screen no longer
    // changes its texts.
    VizuModule_App::SetAppQuitting(true);
}

void QMApplication::TimerQuit()
{
    VizuModule_Log::LogInfo(Method("TimerQuit") + QStringLiteral(" : Timer requesting quit."));
    // While Start or Stop is at work the quit is put off for another second, because Stop would
    // refuse to run.
    if (p_SetupBusy) {
        RequestNiceQuit();
        return;
    }
    VizuModule_App::CheckAppIsInitialised(true);
    NiceQuit();
}

// Ends the program once nothing speaks against it. An unread message, a running task or a session
// that can't close each lead to a new RequestNiceQuit and a return, so the questions are asked
// afresh about every second until all are answered.
void QMApplication::NiceQuit()
{
    const QString method = Method("NiceQuit");
    VizuModule_App::CheckAppIsInitialised(true);
    // What the user was told is read before the program ends.
    if (VizuGUIConstUtil_UI::IsWaitingToBeRead()) {
        VizuModule_Log::LogInfo(method + QStringLiteral(" : A message waits to be read - delaying quit."));
        RequestNiceQuit();
        return;
    }
    const auto session = p_SessionInstance;
    // Without a session there is no task or unsaved work to ask about, so the quit goes straight
    // on.
    if (!session) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Session instance is nil, quit."));
    } else if (std::dynamic_pointer_cast<QMSession>(session) ||
               std::dynamic_pointer_cast<VizuTestSession>(session)) {
        // Asked before CancelClose, so the session isn't told to close while a task is still
        // working with it.
        if (VizuModule_Tasks::IsTaskRunning()) {
            VizuModule_Log::LogInfo(method + QStringLiteral(" : Task is still running - delaying quit."));
            RequestNiceQuit();
            return;
        }
        // True means that the session refuses to close for now.
        if (session->CancelClose(true)) {
            VizuModule_Log::LogInfo(method + QStringLiteral(" : Session cannot close - delaying quit."));
            RequestNiceQuit();
            return;
        }
    }
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Stopping ") + AppBundle::ProgramName() +
                            QStringLiteral("..."));
    // The answer of Stop isn't used: even after a failed take-down the process ends below.
    Stop();
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Quitting now!"));
    // The log goes last, since the steps before it still write to it.
    VizuModule_Log::Takedown();
    EndProcess(0);
}

// Leaves at once: no timer, no question to the session and no Stop, only the closing lines in the
// log.
void QMApplication::QuickQuit()
{
    VizuModule_Log::LogInfo(Method("QuickQuit") + QStringLiteral(" : Quitting now!"));
    VizuModule_Log::LogAppFooter();
    EndProcess(0);
}

// Ends the program without the delay and without asking the session whether it may close, so
// nothing can hold it back. Changes that aren't saved are lost.
void QMApplication::QuitOnSignal(const QString& signal)
{
    const QString method = Method("QuitOnSignal");
    VizuModule_Log::LogWarning(method + QStringLiteral(" : Ended by ") + signal +
                               QStringLiteral(", quitting without saving."));
    VizuModule_App::SetAppQuitting(true);
    if (!VizuModule_Tasks::IsTaskRunning()) {
        // If the signal comes while Start or Stop is running, Stop returns false at once and takes
        // nothing down; the process still ends below.
        Stop();
    } else {
        // The running task owns what the take-down would destroy: only the
        // sign of a clean end is given.
        VizuModule_Log::LogInfo(method +
                                QStringLiteral(" : A task is running, the session is left as it is."));
        VizuModule_Setup::EndCrashMarkerSession(VizuModule_FolderItem::g_CrashDetectFile);
    }
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Quitting now!"));
    VizuModule_Log::Takedown();
    EndProcess(0);
}

// Does the same as MenuInstallQuit; only the log line shows which of them asked for the quit.
void QMApplication::SessionQuit()
{
    VizuModule_Log::LogInfo(Method("SessionQuit") + QStringLiteral(" : Session requesting quit."));
    RequestNiceQuit();
}

void QMApplication::MenuInstallQuit()
{
    VizuModule_Log::LogInfo(Method("MenuInstallQuit") +
                            QStringLiteral(" : Session requesting quit after installing menus."));
    RequestNiceQuit();
}

// ---- Take-down ------------------------------------------------------------------------------

bool QMApplication::Stop()
{
    VizuModule_App::CheckAppIsInitialised(true);
    // Shares its flag with Start, so neither can run inside the other, and launch events are
    // ignored during the take-down.
    if (p_SetupBusy) return false;
    p_SetupBusy = true;
    const bool result = VizuModule_Log::Guarded(Method("Stop"), [&] {
        // After a failed take-down the program still counts as initialised, because part of it is
        // still standing.
        if (!TakedownApp()) return false;
        VizuModule_App::SetAppInitialised(false);
        return true;
    });
    p_SetupBusy = false;
    return result;
}

bool QMApplication::TakedownApp()
{
    // The session goes first, while the languages and the library it may use are still there, and
    // the library goes last. The chain stops at the first failure, so a session that can't be
    // taken down leaves all the rest in place.
    const bool ok = TakedownSession() && TakedownIPC() && TakedownTimers() && TakedownLocalizationData() &&
                    TakedownLanguages() && VizuModule_Setup::TakedownVizu();
    if (!ok)
        VizuModule_Log::LogError(Method("TakedownApp") +
                                 QStringLiteral(" : Failed to take down application."));
    if (ok) {
        // These two go only after the whole chain has succeeded, in the reverse of their setup
        // order.
        QMConstants_Char::Takedown();
        QMConstUtil_Encodings::Takedown();
    }
    return ok;
}

bool QMApplication::TakedownSession()
{
    const QString method = Method("TakedownSession");
    // A missing or invalid session gives false, which also ends the chain in TakedownApp.
    if (!VizuConstUtil_ValidObj::CheckIsValid(method,
                                              Variant(std::dynamic_pointer_cast<Object>(p_SessionInstance)),
                                              QStringLiteral("Session Instance"), false)) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Failed to take down Session."));
        return false;
    }
    // The system's defaults store is written as it changes here: nothing to sync.
    const auto session = std::exchange(p_SessionInstance, nullptr);
    // The member is already empty while Destructor runs, so SessionInstance() answers null to code
    // called from it. The object itself lives until the local pointer goes out of scope.
    if (std::dynamic_pointer_cast<QMSession>(session) || std::dynamic_pointer_cast<VizuTestSession>(session))
        session->Destructor();
    p_SessionInstanceType = e_SessionInstanceType::None;
    // With the ready flag down, a later launch event starts afresh instead of using the session
    // that is gone.
    p_SessionReady = false;
    return true;
}

bool QMApplication::TakedownIPC()
{
    return true;
}

bool QMApplication::TakedownTimers()
{
    if (p_QuitTimer) {
        // Stopped before it is destroyed; a later RequestNiceQuit would make a new timer through
        // SetupTimers.
        p_QuitTimer->stop();
        p_QuitTimer.reset();
    }
    return true;
}

bool QMApplication::TakedownLocalizationData()
{
    // Needs p_LanguageFile, so it has to run before TakedownLanguages, which releases it. The
    // saving also precedes the take-down of the module that knows the preferred language.
    VizuModule_Localization::SavePreferredLanguage(p_LanguageFile);
    VizuModule_Localization::Takedown();
    return true;
}

bool QMApplication::TakedownLanguages()
{
    // The file is missing when setup failed before SetupLocalizationData or when this has already
    // run; then there is nothing to save, and only the languages are cleared.
    if (p_LanguageFile) {
        VizuModule_Setup::SaveLanguage(p_LanguageFile);
        p_LanguageFile.reset();
    }
    VizuLanguages::Clear();
    return true;
}
