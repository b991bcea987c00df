// The layout-application checks at start: the installations loaded, found or
// located; menus another copy installed offered for reinstalling; old startup
// scripts removed; the first-run offer of the menus. And task kRescanInDesignVersions's rescan.
#include "app/application/QMModule_WindowFactory.h"
#include "app/installations/QMInDesignExecutable.h"
#include "app/installations/QMInDesignExecutables.h"
#include "app/session/QMSession.h"
#include "framework/OpenDialog.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMTaskKeys.h"

namespace {

using VizuConstUtil_Dialog::e_DialogResult;

// Menus are examined from this preferences version on, old scripts removed from the next.
constexpr int32_t kFirstMenusCheckVersion = 190;
constexpr int32_t kFirstOldMenusCheckVersion = 196;

QString Message(const char* key)
{
    return VizuConstUtil_Language::GetTextMessage(QString::fromLatin1(key), false);
}

std::shared_ptr<QMInDesignExecutables> ListOf(const std::shared_ptr<VizuInDesignExecutables>& list)
{
    return std::dynamic_pointer_cast<QMInDesignExecutables>(list);
}

} // namespace

bool QMSession::RefreshInDesignVersions_TaskCallback()
{
    if (!IsSetup() || !p_InDesignExecutables) return false;
    p_InDesignExecutables->Rescan();
    SetChanged(kChangedInDesign, true);
    NotifyAllListeners(QStringLiteral("Rescanned InDesign Executables"));
    return true;
}

void QMSession::LoadInDesignVersions()
{
    if (!IsSetup() || !p_InDesignExecutables) return;
    p_InDesignExecutables->Load();
    if (p_Foreground) CheckInDesignSettings();
}

void QMSession::CheckInDesignSettings()
{
    CheckInDesignExecutables();
    CheckInDesignMenus();
    CheckOldInDesignMenus();
    VizuModule_Preferences::SaveUserPrefs();
}

void QMSession::CheckInDesignExecutables()
{
    const QString method = QStringLiteral("QMSession.CheckInDesignExecutables");
    const auto list = ListOf(p_InDesignExecutables);
    if (!list) return;
    while (!list->HasInDesignExecutables()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : No InDesign installations found!"));
        const bool remembered = QMPrefs::kNeverShowNoInDesign.Get() != 0;
        const e_DialogResult answer = VizuGUIConstUtil_UI::ShowOptionalDialog(
            600, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("NoInDesignFound"), true,
            QStringLiteral("Find"), QStringLiteral("Cancel"), QStringLiteral("Open"),
            QMPrefs::kNeverShowNoInDesign.Key(), false);
        if (answer == e_DialogResult::Alternate) break;
        if (answer == e_DialogResult::OK) {
            SetStartupScreenText(Message("DetectingInDesignVersions"), true);
            VizuModule_Tasks::StartTask(
                QMTaskKey::kRescanInDesignVersions, QStringLiteral("RescanInDesignVersions"),
                std::make_shared<Dictionary>(), Message("Busy_RescanInDesignVersions"), false);
            // A remembered Find would ask nobody again and again.
            if (remembered && !list->HasInDesignExecutables()) {
                VizuModule_Log::LogWarning(method +
                                           QStringLiteral(" : The remembered answer Find found no InDesign "
                                                          "installation, searching no further."));
                break;
            }
        } else if (const FolderItemPtr picked = OpenDialog::ShowModal({}); picked) {
            list->AddInDesignExecutableAsPath(VizuModule_FolderItem::GetPath(picked), true);
        }
    }
    if (list->HasInDesignExecutables()) {
        if (list->GetPreferredInDesignExecutable()) {
            VizuModule_Log::LogInfo(method + QStringLiteral(" : User has preferred InDesign Executable."));
        } else {
            VizuModule_Log::LogWarning(method + QStringLiteral(" : InDesign version string needs updating."));
            list->Rescan();
            if (!list->GetBestInDesignExecutable(-1, false))
                VizuModule_Log::LogError(method + QStringLiteral(" : Couldn't find best InDesign version."));
        }
    }
    VizuModule_Preferences::SaveUserPrefs();
}

void QMSession::CheckInDesignMenus()
{
    const auto list = ListOf(p_InDesignExecutables);
    if (!list || VizuModule_Preferences::GetPrefsVersion() < kFirstMenusCheckVersion ||
        !list->HasInDesignExecutables() || !list->MenusInstalled())
        return;
    bool allValid = true;
    for (const auto& data : list->GetDataValues()) {
        const auto entry = std::dynamic_pointer_cast<QMInDesignExecutable>(data);
        if (entry && !entry->MenusValid()) {
            allValid = false;
            break;
        }
    }
    if (allValid) return;
    const e_DialogResult answer = VizuGUIConstUtil_UI::ShowOptionalDialog(
        550, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("InDesignMenusBad"), true,
        QStringLiteral("Yes"), QStringLiteral("No"), QString(), QMPrefs::kNeverShowReinstallMenus.Key(),
        false);
    if (answer == e_DialogResult::OK) {
        SetStartupScreenText(Message("InstallingInDesignMenus"), true);
        list->ReInstallAllMenus(false);
    }
    VizuModule_Preferences::SaveUserPrefs();
}

void QMSession::CheckOldInDesignMenus()
{
    const QString method = QStringLiteral("QMSession.CheckOldInDesignMenus");
    const auto list = ListOf(p_InDesignExecutables);
    if (!list || VizuModule_Preferences::GetPrefsVersion() < kFirstOldMenusCheckVersion ||
        !list->HasInDesignExecutables())
        return;
    for (const auto& data : list->GetDataValues()) {
        const auto entry = std::dynamic_pointer_cast<QMInDesignExecutable>(data);
        if (!entry) continue;
        const FolderItemPtr application = VizuModule_FolderItem::NewFolderItemVizu(entry->GetPath(), true);
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(application),
                                                  QStringLiteral("InDesign File"), true))
            continue;
        const FolderItemPtr old = VizuModule_FolderItem::NewFolderItemChildVizu(
            QStringLiteral("Scripts/Startup Scripts/QuillmateMenusScript.jsx"), application->Parent(), true);
        if (!old || !old->Exists()) continue;
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Removing old Quillmate menu script: ") +
                                   VizuModule_FolderItem::GetPath(old));
        old->Delete();
    }
}

bool QMSession::InstallInDesignMenusFirstTime()
{
    const auto list = ListOf(p_InDesignExecutables);
    if (!list || list->MenusInstallRequested() || !list->HasInDesignExecutables()) return false;
    // The program's menus dialog: 1 Yes, 2 No, 0 closed without an answer (taken as No).
    const int32_t answer = QMModule_WindowFactory::RunMenusDialog();
    list->SetMenusInstallRequested(true);
    if (answer != 1) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMSession.InstallInDesignMenusFirstTime : User chooses not to install menus."));
        return false;
    }
    ShowStartupScreen(false);
    if (list->InstallAllMenus(false))
        VizuGUIConstUtil_UI::ShowDialog(600, VizuGUIConstUtil_UI::g_Icon_Info,
                                        QStringLiteral("InDesignMenusInstalledOnLaunch"), true,
                                        QStringLiteral("OK"), QString(), QString());
    return true;
}
