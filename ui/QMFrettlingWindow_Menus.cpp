// The window's answers to the shared menu bar: the File, Edit and View
// commands it handles itself, and the states of the items each time the menus
// are about to show. The text commands of the Edit menu are the focused
// field's own, which the menu bar offers them first.
#include "app/session/QMSession.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindowIDs.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"
#include "model/notes/QMActions.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"

namespace {

const QString kClass = QStringLiteral("QMFrettlingWindow.");

constexpr int32_t kPreferencesWindow = VizuWindowID::kPreferences;
constexpr int32_t kPropertiesWindow = VizuWindowID::kProperties;
constexpr int32_t kPreviewWindow = VizuWindowID::kPreview;
constexpr int32_t kStoryListWindow = VizuWindowID::kStoryList;
constexpr int32_t kStyleListWindow = VizuWindowID::kStyleList;
constexpr int32_t kSpreadListWindow = VizuWindowID::kSpreadList;

MenuItemPtr FindItem(const MenuItemPtr& menu, const QString& name)
{
    if (!menu) return nullptr;
    if (const MenuItemPtr child = menu->Child(name)) return child;
    for (int32_t i = 0; i < menu->Count(); ++i)
        if (const MenuItemPtr found = FindItem(menu->Item(i), name)) return found;
    return nullptr;
}

} // namespace

MenuItemPtr QMFrettlingWindow::MenuBarItem(const char* name) const
{
    return FindItem(MenuBar(), QString::fromLatin1(name));
}

// ---- Menu handlers: each answers True, whatever its outcome ------------------------------------

bool QMFrettlingWindow::_EditPreferences_Action()
{
    if (const auto session = cp_Session())
        VizuModule_WindowManager::ShowWindowAndNotify(session.get(), kPreferencesWindow, true, true);
    return true;
}

bool QMFrettlingWindow::_EditRedo_Action()
{
    if (p_Assignment && p_Assignment->cp_Actions()) p_Assignment->cp_Actions()->Redo();
    return true;
}

bool QMFrettlingWindow::_EditUndo_Action()
{
    if (p_Assignment && p_Assignment->cp_Actions()) p_Assignment->cp_Actions()->Undo();
    return true;
}

bool QMFrettlingWindow::_FileClearRecentFrettleSets_Action()
{
    if (const auto session = cp_Session()) session->ClearRecentFrettleSets();
    return true;
}

bool QMFrettlingWindow::_FileCloseFrettleSet_Action()
{
#ifdef QM_RECIPIENT_EDITION
    VizuModule_Log::LogWarning(
        kClass +
        QStringLiteral("FileCloseFrettleSet : CloseFrettleSet is not a valid operation in Parcelmate."));
    return true;
#endif
    const auto session = cp_Session();
    const auto set = session ? session->GetCurrentFrettleSet() : nullptr;
    close();
    if (set && set->IsOpen() && !set->Close(false))
        VizuModule_Log::LogError(kClass +
                                 QStringLiteral("FileCloseFrettleSet : Failed to close Frettle Set."));
    return true;
}

bool QMFrettlingWindow::_FileCreateFrettleSet_Action()
{
    if (const auto session = cp_Session()) session->CreateFrettleSet();
    return true;
}

bool QMFrettlingWindow::_FileGenerateDocument_Action()
{
    if (const auto session = cp_Session()) session->GenerateDocument();
    return true;
}

bool QMFrettlingWindow::_FileImportFrettleSet_Action()
{
    if (const auto session = cp_Session()) session->ImportFrettleSet();
    return true;
}

bool QMFrettlingWindow::_FileOpenFrettleSet_Action()
{
    if (const auto session = cp_Session()) session->OpenFrettleSet(nullptr);
    return true;
}

bool QMFrettlingWindow::_FileProperties_Action()
{
    if (p_Assignment)
        VizuModule_WindowManager::ShowWindowAndNotify(p_Assignment.get(), kPropertiesWindow, true, true);
    return true;
}

bool QMFrettlingWindow::_FileRevertAssignment_Action()
{
    // Typing of the last moments belongs to what is reverted.
    FlushTyping();
    if (p_Assignment && !p_Assignment->Revert())
        VizuModule_Log::LogError(kClass +
                                 QStringLiteral("FileRevertAssignment : Failed to revert Assignment."));
    return true;
}

bool QMFrettlingWindow::_FileSaveAssignment_Action()
{
    // The keystrokes of the last moments are saved too.
    FlushTyping();
    if (const auto session = cp_Session()) session->SaveAssignment();
    return true;
}

bool QMFrettlingWindow::_ViewPreviewWindow_Action()
{
    if (p_Assignment) VizuModule_WindowManager::ToggleShowWindow(p_Assignment.get(), kPreviewWindow);
    return true;
}

bool QMFrettlingWindow::_ViewSpreadListWindow_Action()
{
    if (p_Assignment) VizuModule_WindowManager::ToggleShowWindow(p_Assignment.get(), kSpreadListWindow);
    return true;
}

bool QMFrettlingWindow::_ViewStoryListWindow_Action()
{
    if (p_Assignment) VizuModule_WindowManager::ToggleShowWindow(p_Assignment.get(), kStoryListWindow);
    return true;
}

bool QMFrettlingWindow::_ViewStyleListWindow_Action()
{
    if (p_Assignment) VizuModule_WindowManager::ToggleShowWindow(p_Assignment.get(), kStyleListWindow);
    return true;
}

// ---- Item states --------------------------------------------------------------------------------

void QMFrettlingWindow::UpdateMenuBar(const MenuItemPtr& menuBar)
{
    HandleEvent_UpdateMenuBar(menuBar);
}

void QMFrettlingWindow::HandleEvent_UpdateMenuBar(const MenuItemPtr& menuBar)
{
    using VizuGUIConstUtil_Menu::SetState;
    const auto session = cp_Session();
    if (!session || !menuBar || !p_Assignment) return;
    session->UpdateMenuBar(menuBar);

    const bool running = VizuModule_Tasks::IsTaskRunning();
    const bool loaded = p_Assignment->IsLoaded();
    const bool open = p_Assignment->IsOpen();
    const bool propertiesShowing =
        VizuModule_WindowManager::IsWindowShowing(p_Assignment.get(), kPropertiesWindow);
    const MenuItemPtr file = menuBar->Child(QStringLiteral("FileMenu"));
#ifdef QM_RECIPIENT_EDITION
    SetState(file, QStringLiteral("FileSepSaveAssignment"), false, false, true);
#else
    SetState(file, QStringLiteral("FileSepSaveAssignment"), loaded, true, true);
#endif
    SetState(file, QStringLiteral("FileSaveAssignment"), loaded, !running, true);
    SetState(file, QStringLiteral("FileRevertAssignment"), loaded, !running, true);
    SetState(file, QStringLiteral("FileSepProperties"), loaded, true, true);
    SetState(file, QStringLiteral("FileProperties"), loaded, open && !propertiesShowing, true);

    QMEditField* field = GetFocusedEditField();
    if (!field) return;
    field->UpdateMenuBar(menuBar);
    SetState(menuBar->Child(QStringLiteral("EditMenu")), QStringLiteral("EditSep_Prefs"), false, true, true);
}
