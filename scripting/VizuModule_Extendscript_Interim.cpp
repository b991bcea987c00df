// Interim: least versions of the menu script functions until their own
// module file replaces them.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;
using detail::FunctionTextFromLines;

QString GetFunction_AddMenu()
{
    return FunctionText(QStringLiteral("AddMenu"), QStringLiteral("in_menuName"),
                        {
                            "  var menu = %GetMenu%(in_menuName);",
                            "  if (menu == null)",
                            "  {",
                            "    menu = app.menus.item(\"$ID/Main\").submenus.add(in_menuName);",
                            "  }",
                            "  ",
                            "  return menu;",
                        });
}

QString GetFunction_AddMenuAction()
{
    return FunctionText(QStringLiteral("AddMenuAction"),
                        QStringLiteral("in_actionName, in_FunctionInvoke, in_FunctionDisplay"),
                        {
                            "  var action = %GetMenuAction%(in_actionName);",
                            "  if (action == null)",
                            "  {",
                            "    action = app.scriptMenuActions.add(in_actionName);",
                            "  }",
                            "  ",
                            "  try",
                            "  {",
                            "    action.eventListeners.everyItem().remove();",
                            "  }",
                            "  catch (g_err) {}",
                            "  ",
                            "  action.eventListeners.add(\"onInvoke\", in_FunctionInvoke);",
                            "  action.eventListeners.add(\"beforeDisplay\", in_FunctionDisplay);",
                            "  return action;",
                        });
}

QString GetFunction_AddMenuItem()
{
    return FunctionText(
        QStringLiteral("AddMenuItem"),
        QStringLiteral("in_menu, in_menuRef, in_menuItemName, in_menuItemAction"),
        {
            "  try",
            "  {",
            "    var oldItem = in_menu.menuItems.item(in_menuItemName);",
            "    oldItem.title;",
            "    oldItem.remove();",
            "  }",
            "  catch (g_err) {}",
            "  ",
            "  var menuItem;",
            "  if (in_menuRef != null)",
            "  {",
            "    menuItem = in_menu.menuItems.add(in_menuItemAction, LocationOptions.after, in_menuRef);",
            "  }",
            "  else",
            "  {",
            "    menuItem = in_menu.menuItems.add(in_menuItemAction);",
            "  }",
            "  ",
            "  return menuItem;",
        });
}

QString GetFunction_GetMenu()
{
    return FunctionText(QStringLiteral("GetMenu"), QStringLiteral("in_menuName"),
                        {
                            "  var menu;",
                            "  try",
                            "  {",
                            "    menu = app.menus.item(\"$ID/Main\").submenus.item(in_menuName);",
                            "    menu.title;",
                            "  }",
                            "  catch (g_err)",
                            "  {",
                            "    menu = null;",
                            "  }",
                            "  ",
                            "  return menu;",
                        });
}

QString GetFunction_GetMenuAction()
{
    return FunctionText(QStringLiteral("GetMenuAction"), QStringLiteral("in_actionName"),
                        {
                            "  var action;",
                            "  try",
                            "  {",
                            "    action = app.scriptMenuActions.item(in_actionName);",
                            "    action.name;",
                            "  }",
                            "  catch (g_err)",
                            "  {",
                            "    action = null;",
                            "  }",
                            "  ",
                            "  return action;",
                        });
}

QString GetFunction_GetMenuItem()
{
    return FunctionText(QStringLiteral("GetMenuItem"), QStringLiteral("in_menuName, in_menuItemName"),
                        {
                            "  var menuItem;",
                            "  try",
                            "  {",
                            "    menuItem = %GetMenu%(in_menuName).menuItems.item(in_menuItemName);",
                            "    menuItem.name;",
                            "  }",
                            "  catch (g_err)",
                            "  {",
                            "    menuItem = null;",
                            "  }",
                            "  ",
                            "  return menuItem;",
                        });
}

QString GetFunction_RemoveMenu()
{
    return FunctionText(QStringLiteral("RemoveMenu"), QStringLiteral("in_menuName"),
                        {
                            "  var removed = false;",
                            "  try",
                            "  {",
                            "    var menu = %GetMenu%(in_menuName);",
                            "    if (menu != null)",
                            "    {",
                            "      menu.remove();",
                            "      removed = true;",
                            "    }",
                            "  }",
                            "  catch (g_err)",
                            "  {",
                            "    removed = false;",
                            "  }",
                            "  ",
                            "  return removed;",
                        });
}

QString GetFunction_RemoveMenuAction()
{
    return FunctionText(QStringLiteral("RemoveMenuAction"), QStringLiteral("in_actionName"),
                        {
                            "  var removed = false;",
                            "  try",
                            "  {",
                            "    var action = %GetMenuAction%(in_actionName);",
                            "    if (action != null)",
                            "    {",
                            "      action.eventListeners.everyItem().remove();",
                            "      action.remove();",
                            "      removed = true;",
                            "    }",
                            "  }",
                            "  catch (g_err)",
                            "  {",
                            "    removed = false;",
                            "  }",
                            "  ",
                            "  return removed;",
                        });
}

QString GetFunction_RemoveMenuItem()
{
    return FunctionText(QStringLiteral("RemoveMenuItem"), QStringLiteral("in_menuName, in_menuItemName"),
                        {
                            "  var removed = false;",
                            "  try",
                            "  {",
                            "    var menuItem = %GetMenuItem%(in_menuName, in_menuItemName);",
                            "    if (menuItem != null)",
                            "    {",
                            "      menuItem.remove();",
                            "      removed = true;",
                            "    }",
                            "  }",
                            "  catch (g_err)",
                            "  {",
                            "    removed = false;",
                            "  }",
                            "  ",
                            "  return removed;",
                        });
}

} // namespace VizuModule_Extendscript
