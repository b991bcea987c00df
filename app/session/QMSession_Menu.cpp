// The session's share of every menu update: the state each entry of the menu
// bar has whatever window is in front, the Open Recent submenu rebuilt from
// the recent Frettle Sets, and the current assignment's own share last.
#include "app/application/QMOpenRecentFrettleSetMenuItem.h"
#include "app/session/QMSession.h"
#include "app/session/QMSessionMenus.h"
#include "framework/Exceptions.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Update.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/tasks/VizuInDesignExecutables.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindowIDs.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"

#include <utility>
#include <vector>

namespace {

using VizuGUIConstUtil_Menu::SetState;

// Undo and Redo under their own titles: a focused text field names its step
// again after this, while in any other window they undo what that window does.
void SetPlainTitle(const MenuItemPtr& menu, const QString& name)
{
    const MenuItemPtr item = menu ? menu->Child(name) : nullptr;
    const QString title =
        VizuModule_Localization::GetLocalizedString(name + QStringLiteral(">>MenuItemTitle"), {});
    if (item && !title.isEmpty() && item->Text() != title) item->SetText(title);
}

} // namespace

namespace QMSessionMenus {

void SetStates(const MenuItemPtr& menu, std::initializer_list<const char*> names, bool visible, bool enabled)
{
    for (const char* name : names)
        SetState(menu, QString::fromLatin1(name), visible, enabled, true);
}

// The Edit menu as no window has it: every item hidden but Preferences,
// which is enabled as asked.
void SetEditStates(const MenuItemPtr& edit, bool preferencesEnabled)
{
    if (edit) edit->SetAutoEnable(true);
    SetPlainTitle(edit, QStringLiteral("EditUndo"));
    SetPlainTitle(edit, QStringLiteral("EditRedo"));
    SetStates(edit,
              {"EditUndo",
               "EditRedo",
               "EditSep_Copy",
               "EditCopy",
               "EditCut",
               "EditPaste",
               "EditClear",
               "EditSep_CopyStyle",
               "EditCopyStyle",
               "EditPasteStyle",
               "EditSep_Select",
               "EditSelectAll",
               "EditSep_Insert",
               "InsertSpecialCharMenu",
               "InsertWhiteSpaceMenu",
               "InsertBreakCharMenu",
               "EditSep_Lock",
               "EditLock",
               "EditSep_HiddenChars",
               "EditShowHiddenChars",
               "EditSep_Prefs"},
              false, false);
    SetState(edit, QStringLiteral("EditPreferences"), true, preferencesEnabled, true);
}

} // namespace QMSessionMenus

namespace {

using QMSessionMenus::SetEditStates;
using QMSessionMenus::SetStates;

bool UpdaterIsSetUp()
{
    return VizuModule_Update::IsGlintModeSetup();
}

} // namespace

void QMSession::UpdateMenuBar(const MenuItemPtr& menuBar)
{
    if (!IsSetup() || !p_Foreground) return;
    const bool task = VizuModule_Tasks::IsTaskRunning();
    const bool installation = p_InDesignExecutables && p_InDesignExecutables->HasInDesignExecutables();
    const auto set = GetCurrentFrettleSet();
    const MenuItemPtr bar = menuBar;

    const MenuItemPtr file = bar->Child(QStringLiteral("FileMenu"));
    SetStates(file, {"FileOpenFrettleSet", "FileImportFrettleSet", "FileOpenRecentFrettleSets"}, true, !task);
    SetState(file, QStringLiteral("FileCloseFrettleSet"), true, !task && set->IsOpen(), true);
    SetState(file, QStringLiteral("FileSepCreateFrettleSet"), true, true, true);
    SetState(file, QStringLiteral("FileCreateFrettleSet"), true, !task && installation, true);
    SetState(file, QStringLiteral("FileGenerateDocument"), true,
             !task && installation && set->HasSingleSelection(), true);
    UpdateRecentFrettleSetsMenu(file->Child(QStringLiteral("FileOpenRecentFrettleSets")), task);
    SetStates(file,
              {"FileSepSaveAssignment", "FileSaveAssignment", "FileRevertAssignment", "FileSepProperties",
               "FileProperties"},
              false, false);
    SetStates(file, {"FileSepQuit", "FileCloseWindow", "FileQuit"}, true, true);

    const MenuItemPtr assignments = bar->Child(QStringLiteral("AssignmentsMenu"));
    SetStates(
        assignments,
        {"AssignmentsAdd", "AssignmentsRemove", "AssignmentsEdit", "AssignmentsExport", "AssignmentsImport"},
        true, false);
    SetStates(assignments, {"AssignmentsSepRemove", "AssignmentsSepExport"}, true, true);

    SetEditStates(bar->Child(QStringLiteral("EditMenu")),
                  !task && !VizuModule_WindowManager::IsWindowShowing(this, VizuWindowID::kPreferences));

    const MenuItemPtr view = bar->Child(QStringLiteral("ViewMenu"));
    SetStates(view, {"ViewZoomIn", "ViewZoomOut", "ViewZoomToFit", "ViewSep_Windows"}, false, false);
    SetState(view, QStringLiteral("ViewPreviewWindow"), true, false, true);
    SetStates(view, {"ViewStoryListWindow", "ViewStyleListWindow", "ViewSpreadListWindow"}, false, false);

    const MenuItemPtr help = bar->Child(QStringLiteral("HelpMenu"));
    SetState(help, QStringLiteral("HelpAbout"), true,
             !VizuModule_WindowManager::IsWindowShowing(this, VizuWindowID::kAbout), true);
    SetState(help, QStringLiteral("HelpInfo"), true,
             !VizuModule_WindowManager::IsWindowShowing(this, VizuWindowID::kInformation), true);
    SetState(help, QStringLiteral("HelpSep_Updates"), true, true, true);
    SetState(help, QStringLiteral("HelpCheckForUpdates"), true, UpdaterIsSetUp(), true);

    if (set->HasCurrent())
        if (const auto assignment = set->GetCurrentAssignment()) assignment->UpdateMenuBar(bar);
}

void QMSession::UpdateRecentFrettleSetsMenu(const MenuItemPtr& submenu, bool taskRunning)
{
    if (!submenu) throw NilObjectException(QStringLiteral("The File menu has no Open Recent submenu."));
    if (taskRunning) {
        submenu->SetEnabled(false);
        return;
    }
    submenu->SetEnabled(true);
    // Everything above the separator and "Clear Menu", lowest first.
    for (int32_t i = submenu->Count() - 3; i >= 0; --i)
        submenu->Remove(i);

    // The folders are checked outside the list's lock; an entry that a task
    // replaced meanwhile is not the one that failed.
    std::vector<std::pair<QString, FolderItemPtr>> failed;
    const auto self = shared_from_this();
    // The list holds the newest first, and so does the menu.
    int32_t place = 0;
    for (const auto& [title, folder] : GetRecentFrettleSets()) {
        if (VizuModule_FolderItem::CheckFolderItem(QStringLiteral("QMSession.UpdateMenuBar"), folder,
                                                   QStringLiteral("Recent Frettle Set"),
                                                   VizuModule_FolderItem::e_FolderItem_State::Readable,
                                                   VizuModule_FolderItem::e_FolderItem_Type::Any))
            submenu->Insert(place++, std::make_shared<QMOpenRecentFrettleSetMenuItem>(self, title, folder));
        else
            failed.emplace_back(title, folder);
    }
    if (!failed.empty()) {
        const std::lock_guard lock(m_RecentLock);
        for (const auto& [title, folder] : failed)
            if (p_RecentFrettleSets && p_RecentFrettleSets->Value(title).ToObjectAs<FolderItem>() == folder)
                p_RecentFrettleSets->Remove(title);
    }
    SetState(submenu, QStringLiteral("FileClearRecentFrettleSets"), true, true, true);
}
