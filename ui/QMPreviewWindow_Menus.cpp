/*
 * Brings the menu bar in line with this window and runs the View menu's zoom commands through the
 * same handlers as the toolbar. The session and the assignment's file items are applied first, so
 * the window's own settings come last and decide.
 */
#include "app/session/QMSession.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "ui/QMPreviewWindow.h"

namespace {

using VizuGUIConstUtil_Menu::SetState;

} // namespace

// ---- Menu update ------------------------------------------------------------------------------

void QMPreviewWindow::HandleEvent_UpdateMenuBar(const MenuItemPtr& menuBar)
{
    if (!menuBar) return;
    if (const auto session = cp_Session()) session->UpdateMenuBar(menuBar);
    UpdateAssignmentFileItems(menuBar);
    if (IsMainWindow()) {
        // The main window closes by quitting: no Close Window here.
        const MenuItemPtr file = menuBar->Child(QStringLiteral("FileMenu"));
        SetState(file, QStringLiteral("FileSepQuit"), false, false, true);
        SetState(file, QStringLiteral("FileCloseWindow"), false, false, true);
    }

    const MenuItemPtr edit = menuBar->Child(QStringLiteral("EditMenu"));
    // Undo and Redo get their present enabled state passed back in, so this step keeps what was
    // decided about them before.
    SetState(edit, QStringLiteral("EditUndo"), true,
             VizuGUIConstUtil_Menu::IsEnabled(edit, QStringLiteral("EditUndo")), true);
    SetState(edit, QStringLiteral("EditRedo"), true,
             VizuGUIConstUtil_Menu::IsEnabled(edit, QStringLiteral("EditRedo")), true);
    SetState(edit, QStringLiteral("EditSep_Prefs"), false, false, true);

    const MenuItemPtr view = menuBar->Child(QStringLiteral("ViewMenu"));
    // The same canvas queries drive the toolbar in UpdateZoomButtons, so menu and buttons agree on
    // which zoom steps are possible.
    SetState(view, QStringLiteral("ViewZoomIn"), true, m_cnvPreview->CanZoomIn(), true);
    SetState(view, QStringLiteral("ViewZoomOut"), true, m_cnvPreview->CanZoomOut(), true);
    SetState(view, QStringLiteral("ViewZoomToFit"), true, m_cnvPreview->CanZoomToFit(), true);
    SetState(view, QStringLiteral("ViewSep_Windows"), true, true, true);
}

// ---- Handlers beyond the base's -----------------------------------------------------------------

bool QMPreviewWindow::_ViewZoomIn_Action()
{
    // The result is true whether or not the canvas could change its zoom; the other two zoom
    // actions do the same.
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
