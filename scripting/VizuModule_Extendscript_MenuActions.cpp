// Script menu action functions of the script library: an action of a name
// with exactly one "onInvoke" and one "beforeDisplay" listener, found by name
// and removed with its listeners. The listeners are functions of the calling
// script; the layout application calls them after that script has ended, in
// the persistent engine every assembled script runs in.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;

QString GetFunction_AddMenuAction()
{
    return FunctionText(QStringLiteral("AddMenuAction"),
                        QStringLiteral("in_actionName, in_FunctionInvoke, in_FunctionDisplay"),
                        {
                            "  var menuAction;",
                            "  ",
                            "  do",
                            "  {",
                            "    menuAction = %GetMenuAction%(in_actionName);",
                            "    if (menuAction == null)",
                            "    {",
                            "      menuAction = app.scriptMenuActions.add(in_actionName);",
                            "    }",
                            "    ",
                            "    try",
                            "    {",
                            "      while (menuAction.eventListeners.length > 0)",
                            "      {",
                            "        menuAction.eventListeners.firstItem().remove();",
                            "      }",
                            "    }",
                            "    catch (g_err) {}",
                            "    ",
                            "    menuAction.eventListeners.add(\"onInvoke\", in_FunctionInvoke);",
                            "    menuAction.eventListeners.add(\"beforeDisplay\", in_FunctionDisplay);",
                            "  }",
                            "  while (false);",
                            "  ",
                            "  return menuAction;",
                        });
}

QString GetFunction_GetMenuAction()
{
    return FunctionText(QStringLiteral("GetMenuAction"), QStringLiteral("in_actionName"),
                        {
                            "  var menuAction;",
                            "  try",
                            "  {",
                            "    menuAction = app.scriptMenuActions.itemByName(in_actionName);",
                            "    menuAction.name;",
                            "  }",
                            "  catch (g_err)",
                            "  {",
                            "    menuAction = null;",
                            "  }",
                            "  ",
                            "  return menuAction;",
                        });
}

QString GetFunction_RemoveMenuAction()
{
    return FunctionText(QStringLiteral("RemoveMenuAction"), QStringLiteral("in_actionName"),
                        {
                            "  var result = false;",
                            "  ",
                            "  try",
                            "  {",
                            "    var menuAction = %GetMenuAction%(in_actionName);",
                            "    if (menuAction != null)",
                            "    {",
                            "      try",
                            "      {",
                            "        while (menuAction.eventListeners.length > 0)",
                            "        {",
                            "          menuAction.eventListeners.firstItem().remove();",
                            "        }",
                            "      }",
                            "      catch (g_err) {}",
                            "      ",
                            "      menuAction.remove();",
                            "      result = true;",
                            "    }",
                            "  }",
                            "  catch (g_err) {}",
                            "  ",
                            "  return result;",
                        });
}

} // namespace VizuModule_Extendscript
