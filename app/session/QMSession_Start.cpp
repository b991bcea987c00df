// The session's start: preferences, the adjustments after an update, the
// updater, the layout applications, the menus and fixed windows, the update
// check and the first-run offer of the menus; and the session's own quit.
#include "app/application/QMApplication.h"
#include "app/application/QMMenuBar.h"
#include "app/application/QMModule_WindowFactory.h"
#include "app/session/QMSession.h"
#include "framework/AppBundle.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuModule_App.h"
#include "library/core/VizuModule_Strings.h"
#include "library/core/VizuNotifyLog.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/data/VizuPrefs.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/files/VizuModule_Setup.h"
#include "library/files/VizuModule_Update.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMTaskKeys.h"
#include "model/base/QMWindowIDs.h"
#include "model/frettleset/QMFrettleSet.h"
#include "model/stories/QMStories.h"

#include <QWidget>

namespace {

const QString kStart = QStringLiteral("QMSession.Start");

QString Text(const char* key)
{
    return VizuConstUtil_Language::GetTextMessage(QString::fromLatin1(key), false);
}

// The stored preferences version counts as a beta between 101 and 200.
void MigrateBeta(double storedVersion)
{
    if (storedVersion <= 101 || storedVersion >= 200) return;
    VizuModule_Log::LogInfo(
        kStart + QStringLiteral(" : Previous Quillmate version was a BETA, updating preferences."));
    VizuPrefs::kCheckForBetaUpdates.Set(true, false);
}

void SortStoriesByPreference()
{
    QMStories::SetSortingType(QMPrefs::kSortStories.Get());
}

// The feed the updater reads; a setting of the installation.
QString FeedAddress()
{
    const QString host = qEnvironmentVariable("QM_UPDATE_HOST");
    return host.isEmpty() ? QString() : host + QStringLiteral("/updates/quillmate/appcast_beta.xml");
}

namespace Menu = VizuGUIConstUtil_Menu;

// Shows and enables the menu and its items.
void PrepareMenu(const MenuItemPtr& menu, const char* name, std::initializer_list<const char*> items)
{
    if (!menu) return;
    Menu::SetMenu(menu, QString::fromLatin1(name), true, true, true);
    for (const char* item : items)
        Menu::SetMenuItem(menu, QString::fromLatin1(item), true, true, Variant(), true);
}

} // namespace

void QMSession::Start()
{
    const bool started =
        VizuModule_Log::Guard(
            kStart, VizuModule_Log::e_Guard::Handler | VizuModule_Log::e_Guard::AnyError,
            [&] {
                if (VizuConstUtil_System::g_UserIsSystem) {
                    VizuModule_Log::LogWarning(
                        kStart + QStringLiteral(" : User is System! ") + p_SessionTitle +
                        QStringLiteral(" doesn't support a normal session with a System "
                                       "user -> Quitting."));
                    Quit();
                    return true;
                }
                if (p_SessionState < 1) {
                    VizuModule_Log::LogError(kStart + QStringLiteral(" : Session hasn't been setup!"));
                    return false;
                }
                if (Started()) {
                    VizuModule_Log::LogWarning(kStart + QStringLiteral(" : Session has already started!"));
                    return false;
                }
                if (!p_Foreground) return StartInBackground();
                return StartInForeground();
            })
            .value_or(false);
    if (started) return;
    VizuModule_Log::LogError(kStart + QStringLiteral(" : Failed to start session."));
    Quit();
}

bool QMSession::StartInBackground()
{
    VizuModule_Preferences::LoadAllPrefs();
    MigrateBeta(VizuModule_Preferences::GetPrefsVersion());
    SetupUpdater();
    if (VizuModule_App::IsAppQuitting()) return false;
    LoadInDesignVersions();
    VizuModule_Preferences::SaveAllPrefs();
    SortStoriesByPreference();
    CheckForUpdate(true);
    p_SessionState = 10000;
    return true;
}

bool QMSession::StartInForeground()
{
    ShowStartupScreen(true);
    SetStartupScreenText(Text("LoadingPreferences"), false);
    VizuModule_Preferences::LoadAllPrefs();
    const double version = VizuModule_Preferences::GetPrefsVersion();
    if (version != VizuConstUtil_System::GetAppVersion()) {
        VizuModule_Log::LogInfo(kStart + QStringLiteral(" : Quillmate has been updated."));
        MigrateBeta(version);
        if (version >= 190 && version <= 196)
            VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Warning,
                                            QStringLiteral("FrettleSetFormatChanged"), true,
                                            QStringLiteral("OK"), QString(), QString());
        VizuModule_Log::LogWarning(kStart + QStringLiteral(" : Internal resources need to be updated."));
        UpdateResources();
    }
    LoadRecentFrettleSets();
    // The program runs without an updater; Check for Updates stays off.
    SetupUpdater();
    RefreshStartupScreen();
    if (VizuModule_App::IsAppQuitting()) return false;
    LoadInDesignVersions();
    VizuModule_Preferences::SaveAllPrefs();
    SortStoriesByPreference();
    if (p_SessionState < 4) SetupUI();
    SetStartupScreenText(Text("CheckingForUpdate"), false);
    CheckForUpdate(true);
    ShowStartupScreen(false);
    if (InstallInDesignMenusFirstTime()) {
        if (QMApplication* application = QMApplication::Instance()) application->MenuInstallQuit();
        return true;
    }
    VizuModule_WindowManager::ShowWindowAndNotify(this, QMWindowID::kMain, true, true);
    VizuModule_WindowManager::FocusRegisteredWindow(this, QMWindowID::kMain);
    VizuModule_Setup::CheckForCrash();
    p_SessionState = 10000;
    return true;
}

void QMSession::SetupUI()
{
    const QString method = QStringLiteral("QMSession.SetupUI");
    if (p_SessionState < 1)
        VizuModule_Log::LogError(method + QStringLiteral(" : Session hasn't been setup!"));
    if (p_SessionState > 3) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Session UI has been setup already!"));
        return;
    }
    if (!p_Foreground || VizuConstUtil_System::g_UserIsSystem) return;
    SetStartupScreenText(Text("LoadingUI"), false);

    const MenuItemPtr bar = QMMenuBar::Instance();
    const MenuItemPtr file = bar->Child(QStringLiteral("FileMenu"));
    PrepareMenu(file, "FileMenu",
                {"FileOpenFrettleSet", "FileImportFrettleSet", "FileCloseFrettleSet", "FileCreateFrettleSet",
                 "FileGenerateDocument", "FileSaveAssignment", "FileRevertAssignment", "FileProperties",
                 "FileCloseWindow", "FileQuit"});
    const MenuItemPtr edit = bar->Child(QStringLiteral("EditMenu"));
    PrepareMenu(edit, "EditMenu",
                {"EditUndo", "EditRedo", "EditCopy", "EditCut", "EditPaste", "EditClear", "EditCopyStyle",
                 "EditPasteStyle", "EditSelectAll", "EditLock", "EditShowHiddenChars", "EditPreferences"});
    if (edit && Menu::IndexOf(edit, QStringLiteral("EditSep_Insert")) < 0)
        QMModule_WindowFactory::InsertMenuGroup_InsertChars(edit, QStringLiteral("EditSep_HiddenChars"));
    PrepareMenu(bar->Child(QStringLiteral("ViewMenu")), "ViewMenu",
                {"ViewZoomIn", "ViewZoomOut", "ViewZoomToFit", "ViewPreviewWindow", "ViewStoryListWindow",
                 "ViewStyleListWindow", "ViewSpreadListWindow"});
    PrepareMenu(bar->Child(QStringLiteral("HelpMenu")), "HelpMenu",
                {"HelpAbout", "HelpInfo", "HelpCheckForUpdates"});
    PrepareFrettleSetMenus(bar, file);

    // Window kMain, the preferences window kPreferences, the information window kInformation and
    // the About window kAbout.
    if (QMModule_WindowFactory::MakeWindows(shared_from_this()))
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Setup about window"));

    m_NotifyLog = std::make_shared<VizuNotifyLog>(AppBundle::ProgramName());
    AttachListener(m_NotifyLog.get());
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Set up menubar and windows."));
    p_SessionState = 4;
}

void QMSession::PrepareFrettleSetMenus(const MenuItemPtr& menuBar, const MenuItemPtr& fileMenu)
{
    PrepareMenu(fileMenu ? fileMenu->Child(QStringLiteral("FileOpenRecentFrettleSets")) : nullptr,
                "FileOpenRecentFrettleSets", {"FileClearRecentFrettleSets"});
    PrepareMenu(
        menuBar->Child(QStringLiteral("AssignmentsMenu")), "AssignmentsMenu",
        {"AssignmentsAdd", "AssignmentsRemove", "AssignmentsEdit", "AssignmentsExport", "AssignmentsImport"});
}

void QMSession::Quit()
{
    if (!VizuModule_App::CheckAppIsInitialised(false) || !IsSetup() || CancelClose(false)) return;
    const auto set = GetCurrentFrettleSet();
    if (set && set->IsOpen()) set->Close(true);
    if (QMApplication* application = QMApplication::Instance()) {
        application->SessionQuit();
        return;
    }
    // A session without the application object (the tests of this layer)
    // only marks the program as quitting.
    VizuModule_Log::LogInfo(QStringLiteral("QMSession.Quit : Session requesting quit."));
    VizuModule_App::SetAppQuitting(true);
}

bool QMSession::SetupUpdater()
{
    const QString method = QStringLiteral("QMSession.SetupUpdater");
    VizuModule_Update::Setup();
    const bool autoUpdate = QMPrefs::kAutoUpdated.Get();
    const bool beta = QMPrefs::kCheckForBetaUpdates.Get();
    const QString last = QMPrefs::kLastUpdated.Get();
    const QDateTime lastDate = last.isEmpty() ? QDateTime() : VizuModule_Strings::ToDate(last);
    const QString feed = FeedAddress();
    if (feed.isEmpty()) {
        // An installation without an update server is no fault: it just has nothing to check.
        VizuModule_Log::LogInfo(method +
                                QStringLiteral(" : No update server is set, updates are not checked."));
        return false;
    }
    VizuModule_Update::SetupGlint(autoUpdate, beta, lastDate, feed, feed);
    if (VizuModule_Update::CheckGlintModeIsSetup()) {
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Set up Glint."));
        return true;
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Failed to setup updater."));
    return false;
}

void QMSession::UpdateResources()
{
    namespace FI = VizuModule_FolderItem;
    const FolderItemPtr folder = FI::g_AppParentFolder;
    if (!folder || folder->Name().compare(QStringLiteral("Quillmate"), Qt::CaseInsensitive) != 0) return;
    for (const char* name : {"ReadMe.txt", "ReadMe.pdf"}) {
        const FolderItemPtr item = FI::NewFolderItemChildVizu(QString::fromLatin1(name), folder, false);
        if (item && item->Exists()) FI::DeleteVizu(item, false);
    }
    const FolderItemPtr source = FI::NewFolderItemChildVizu(
        QStringLiteral("Documentation/QuillmateReadMe.pdf"), FI::g_AppResourcesFolder, false);
    FI::CopyVizu(source, FI::NewFolderItemChildVizu(QStringLiteral("ReadMe.pdf"), folder, false), false, true,
                 false);
}

void QMSession::RefreshInDesignVersions()
{
    if (!IsSetup()) {
        NotifyAllListeners(QStringLiteral("Didn't Rescan InDesign Versions"));
        return;
    }
    VizuModule_Tasks::StartTask(QMTaskKey::kRescanInDesignVersions, QStringLiteral("RescanInDesignVersions"),
                                std::make_shared<Dictionary>(), QStringLiteral("Busy_RescanInDesignVersions"),
                                true);
}
