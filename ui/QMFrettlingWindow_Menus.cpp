// The window's answers to the shared menu bar: its items found by name and
// their states each time the menus are about to show. The File, Edit and View
// commands are the base's; the text commands of the Edit menu are the focused
// field's own, which the menu bar offers them first.
#include "app/session/QMSession.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"

namespace {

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
    UpdateAssignmentFileItems(menuBar);

    QMEditField* field = GetFocusedEditField();
    if (!field) return;
    field->UpdateMenuBar(menuBar);
    SetState(menuBar->Child(QStringLiteral("EditMenu")), QStringLiteral("EditSep_Prefs"), false, true, true);
}
