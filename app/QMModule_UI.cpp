#include "app/QMModule_UI.h"

#include "library/ui/VizuGUIConstUtil_Menu.h"

namespace QMModule_UI {

void InsertMenuGroup_InsertChars(const MenuItemPtr& menu, const QString& separatorName)
{
    namespace Menu = VizuGUIConstUtil_Menu;
    if (!menu) return;
    int32_t at = Menu::IndexOf(menu, separatorName);
    if (at < 0) return;
    // The submenus fill with the characters once the story field offers them.
    Menu::InsertMenuSeparator(menu, at++, QStringLiteral("EditSep_Insert"), true);
    for (const char* name : {"InsertSpecialCharMenu", "InsertWhitespaceMenu", "InsertBreakCharMenu"})
        Menu::InsertMenu(menu, at++, QString::fromLatin1(name), true, false, true);
}

} // namespace QMModule_UI
