// Menu functions of the script library: menus directly under the main menu
// bar and their items, looked up, added and removed.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;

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

QString GetFunction_AddMenu()
{
    return FunctionText(QStringLiteral("AddMenu"), QStringLiteral("in_menuName"),
                        {
                            "  var menu;",
                            "  ",
                            "  do",
                            "  {",
                            "    menu = %GetMenu%(in_menuName);",
                            "    if (menu == null)",
                            "    {",
                            "      menu = app.menus.item(\"$ID/Main\").submenus.add(in_menuName);",
                            "    }",
                            "  }",
                            "  while (false);",
                            "  ",
                            "  return menu;",
                        });
}

QString GetFunction_RemoveMenu()
{
    return FunctionText(QStringLiteral("RemoveMenu"), QStringLiteral("in_menuName"),
                        {
                            "  var result = false;",
                            "  ",
                            "  try",
                            "  {",
                            "    var menu = %GetMenu%(in_menuName);",
                            "    if (menu != null)",
                            "    {",
                            "      menu.remove();",
                            "      result = true;",
                            "    }",
                            "  }",
                            "  catch (g_err) {}",
                            "  ",
                            "  return result;",
                        });
}

QString GetFunction_GetMenuItem()
{
    // A missing menu leaves the result unassigned (undefined), which the
    // callers' loose tests take for null.
    return FunctionText(QStringLiteral("GetMenuItem"), QStringLiteral("in_menuName, in_menuItemName"),
                        {
                            "  var menuItem;",
                            "  try",
                            "  {",
                            "    var menu = %GetMenu%(in_menuName);",
                            "    if (menu != null)",
                            "    {",
                            "      menuItem = menu.menuItems.itemByName(in_menuItemName);",
                            "      menuItem.name;",
                            "    }",
                            "  }",
                            "  catch (g_err)",
                            "  {",
                            "    menuItem = null;",
                            "  }",
                            "  ",
                            "  return menuItem;",
                        });
}

QString GetFunction_AddMenuItem()
{
    // The old item is found again through the menu's title; the new one is made
    // from the action alone.
    return FunctionText(
        QStringLiteral("AddMenuItem"),
        QStringLiteral("in_menu, in_menuRef, in_menuItemName, in_menuItemAction"),
        {
            "  var menuItem;",
            "  ",
            "  do",
            "  {",
            "    var oldMenuItem = %GetMenuItem%(in_menu.title, in_menuItemName);",
            "    if (oldMenuItem != null)",
            "    {",
            "      oldMenuItem.remove();",
            "    }",
            "    ",
            "    if (in_menuRef == null)",
            "    {",
            "      menuItem = in_menu.menuItems.add(in_menuItemAction);",
            "      break;",
            "    }",
            "    ",
            "    menuItem = in_menu.menuItems.add(in_menuItemAction, LocationOptions.after, in_menuRef);",
            "  }",
            "  while (false);",
            "  ",
            "  return menuItem;",
        });
}

QString GetFunction_RemoveMenuItem()
{
    return FunctionText(QStringLiteral("RemoveMenuItem"), QStringLiteral("in_menuName, in_menuItemName"),
                        {
                            "  var result = false;",
                            "  ",
                            "  try",
                            "  {",
                            "    var menuItem = %GetMenuItem%(in_menuName, in_menuItemName);",
                            "    if (menuItem != null)",
                            "    {",
                            "      menuItem.remove();",
                            "      result = true;",
                            "    }",
                            "  }",
                            "  catch (g_err) {}",
                            "  ",
                            "  return result;",
                        });
}

} // namespace VizuModule_Extendscript
