#include "app/session/QMSession.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindowIDs.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"
#include "model/notes/QMActions.h"
#include "ui/QMPreviewWindow.h"

namespace {

namespace WM = VizuModule_WindowManager;
using VizuGUIConstUtil_Menu::SetState;

constexpr int32_t kPropertiesWindow = VizuWindowID::kProperties;
constexpr int32_t kStoryListWindow = VizuWindowID::kStoryList;
constexpr int32_t kStyleListWindow = VizuWindowID::kStyleList;
constexpr int32_t kSpreadListWindow = VizuWindowID::kSpreadList;
constexpr int32_t kPreferencesWindow = VizuWindowID::kPreferences;

} // namespace

// ---- Menu update ------------------------------------------------------------------------------

void QMPreviewWindow::HandleEvent_UpdateMenuBar(const MenuItemPtr& menuBar)
{
    if (!menuBar) return;
    if (const auto session = cp_Session()) session->UpdateMenuBar(menuBar);
    const bool task = VizuModule_Tasks::IsTaskRunning();
    const bool loaded = p_Assignment->IsLoaded();
    const bool open = p_Assignment->IsOpen();
    const bool properties = WM::IsWindowShowing(p_Assignment.get(), kPropertiesWindow);
    const int32_t zoom = p_ZoomNumber;

    const MenuItemPtr file = menuBar->Child(QStringLiteral("FileMenu"));
#ifdef QM_RECIPIENT_EDITION
    // The main window closes by quitting: no Close Window here.
    SetState(file, QStringLiteral("FileSepSaveAssignment"), false, false, true);
    SetState(file, QStringLiteral("FileSepQuit"), false, false, true);
    SetState(file, QStringLiteral("FileCloseWindow"), false, false, true);
#else
    SetState(file, QStringLiteral("FileSepSaveAssignment"), loaded, true, true);
#endif
    SetState(file, QStringLiteral("FileSaveAssignment"), loaded, !task, true);
    SetState(file, QStringLiteral("FileRevertAssignment"), loaded, !task, true);
    SetState(file, QStringLiteral("FileSepProperties"), loaded, true, true);
    SetState(file, QStringLiteral("FileProperties"), loaded, open && !properties, true);

    const MenuItemPtr edit = menuBar->Child(QStringLiteral("EditMenu"));
    SetState(edit, QStringLiteral("EditUndo"), true,
             VizuGUIConstUtil_Menu::IsEnabled(edit, QStringLiteral("EditUndo")), true);
    SetState(edit, QStringLiteral("EditRedo"), true,
             VizuGUIConstUtil_Menu::IsEnabled(edit, QStringLiteral("EditRedo")), true);
    SetState(edit, QStringLiteral("EditSep_Prefs"), false, false, true);

    const MenuItemPtr view = menuBar->Child(QStringLiteral("ViewMenu"));
    SetState(view, QStringLiteral("ViewZoomIn"), true, zoom < kMaxZoomNumber, true);
    SetState(view, QStringLiteral("ViewZoomOut"), true, zoom > 0, true);
    SetState(view, QStringLiteral("ViewZoomToFit"), true, zoom > 0, true);
    SetState(view, QStringLiteral("ViewSep_Windows"), true, true, true);
}

// ---- Handlers ---------------------------------------------------------------------------------

bool QMPreviewWindow::_EditPreferences_Action()
{
    if (const auto session = cp_Session())
        WM::ShowWindowAndNotify(session.get(), kPreferencesWindow, true, true);
    return true;
}

bool QMPreviewWindow::_EditRedo_Action()
{
    if (const auto actions = cp_Actions()) actions->Redo();
    return true;
}

bool QMPreviewWindow::_EditUndo_Action()
{
    if (const auto actions = cp_Actions()) actions->Undo();
    return true;
}

bool QMPreviewWindow::_FileClearRecentFrettleSets_Action()
{
    if (const auto session = cp_Session()) session->ClearRecentFrettleSets();
    return true;
}

bool QMPreviewWindow::_FileCloseFrettleSet_Action()
{
#ifdef QM_RECIPIENT_EDITION
    VizuModule_Log::LogWarning(QStringLiteral(
        "QMPreviewWindow.FileCloseFrettleSet : CloseFrettleSet is not a valid operation in Parcelmate."));
    return true;
#endif
    const auto session = cp_Session();
    const auto set = session ? session->GetCurrentFrettleSet() : nullptr;
    // Closing the set takes this window down: the close of the window comes first.
    close();
    if (set && set->IsOpen() && !set->Close(false))
        VizuModule_Log::LogError(
            QStringLiteral("QMPreviewWindow.FileCloseFrettleSet : Failed to close Frettle Set."));
    return true;
}

bool QMPreviewWindow::_FileCreateFrettleSet_Action()
{
    if (const auto session = cp_Session()) session->CreateFrettleSet();
    return true;
}

bool QMPreviewWindow::_FileGenerateDocument_Action()
{
    if (const auto session = cp_Session()) session->GenerateDocument();
    return true;
}

bool QMPreviewWindow::_FileImportFrettleSet_Action()
{
    if (const auto session = cp_Session()) session->ImportFrettleSet();
    return true;
}

bool QMPreviewWindow::_FileOpenFrettleSet_Action()
{
    if (const auto session = cp_Session()) session->OpenFrettleSet(nullptr);
    return true;
}

bool QMPreviewWindow::_FileProperties_Action()
{
    WM::ShowWindowAndNotify(p_Assignment.get(), kPropertiesWindow, true, true);
    return true;
}

bool QMPreviewWindow::_FileRevertAssignment_Action()
{
    if (!p_Assignment->Revert())
        VizuModule_Log::LogError(
            QStringLiteral("QMPreviewWindow.FileRevertAssignment : Failed to revert Assignment."));
    return true;
}

bool QMPreviewWindow::_FileSaveAssignment_Action()
{
    SaveAssignment();
    return true;
}

bool QMPreviewWindow::_ViewPreviewWindow_Action()
{
    WM::ToggleShowWindow(p_Assignment.get(), kWindowID);
    return true;
}

bool QMPreviewWindow::_ViewSpreadListWindow_Action()
{
    WM::ToggleShowWindow(p_Assignment.get(), kSpreadListWindow);
    return true;
}

bool QMPreviewWindow::_ViewStoryListWindow_Action()
{
    WM::ToggleShowWindow(p_Assignment.get(), kStoryListWindow);
    return true;
}

bool QMPreviewWindow::_ViewStyleListWindow_Action()
{
    WM::ToggleShowWindow(p_Assignment.get(), kStyleListWindow);
    return true;
}

bool QMPreviewWindow::_ViewZoomIn_Action()
{
    HandleEvent_ZoomIn();
    return true;
}

bool QMPreviewWindow::_ViewZoomOut_Action()
{
    HandleEvent_ZoomOut();
    return true;
}

bool QMPreviewWindow::_ViewZoomToFit_Action()
{
    HandleEvent_ZoomToFit();
    return true;
}
