// Interim: least versions of the file, folder and menu script functions
// until their own module files replace them.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;
using detail::FunctionTextFromLines;

namespace {

#ifdef QM_RECIPIENT_EDITION
const QString kProgramName = QStringLiteral("Parcelmate");
#else
const QString kProgramName = QStringLiteral("Quillmate");
#endif

} // namespace

QString GetFunction_AppendFileContents()
{
    return FunctionText(QStringLiteral("AppendFileContents"), QStringLiteral("in_file, in_contents, in_top"),
                        {
                            "  do",
                            "  {",
                            "    if (in_file == null)",
                            "    {",
                            "      %ReportMessage%(\"AppendFileContents : The file is null.\");",
                            "      break;",
                            "    }",
                            "    ",
                            "    if (in_contents == null)",
                            "    {",
                            "      %ReportMessage%(\"AppendFileContents : The contents are null.\");",
                            "      break;",
                            "    }",
                            "    ",
                            "    if (in_top)",
                            "    {",
                            "      in_file.open(\"e\");",
                            "      in_file.encoding = \"UTF8\";",
                            "      var contents = in_contents + in_file.read();",
                            "      in_file.seek(0, 0);",
                            "      in_file.lineFeed = \"UNIX\";",
                            "      in_file.write(contents);",
                            "      in_file.close();",
                            "    }",
                            "    else",
                            "    {",
                            "      in_file.open(\"a\");",
                            "      in_file.encoding = \"UTF8\";",
                            "      in_file.lineFeed = \"UNIX\";",
                            "      in_file.write(in_contents);",
                            "      in_file.close();",
                            "    }",
                            "  }",
                            "  while (false);",
                        });
}

QString GetFunction_GetFileContents()
{
    return FunctionText(QStringLiteral("GetFileContents"), QStringLiteral("in_file"),
                        {
                            "  var contents = \"\";",
                            "  ",
                            "  do",
                            "  {",
                            "    if (in_file == null)",
                            "    {",
                            "      %ReportMessage%(\"GetFileContents : The file is null.\");",
                            "      break;",
                            "    }",
                            "    ",
                            "    if (! in_file.exists)",
                            "    {",
                            "      %ReportMessage%(\"GetFileContents : The file does not exist.\");",
                            "      break;",
                            "    }",
                            "    ",
                            "    in_file.open(\"r\");",
                            "    contents = in_file.read();",
                            "    if (contents.length == 0)",
                            "    {",
                            "      %ReportMessage%(\"GetFileContents : The file is empty.\");",
                            "    }",
                            "    ",
                            "    in_file.close();",
                            "  }",
                            "  while (false);",
                            "  ",
                            "  return contents;",
                        });
}

QString GetFunction_SetFileContents()
{
    return FunctionText(QStringLiteral("SetFileContents"), QStringLiteral("in_file, in_contents"),
                        {
                            "  do",
                            "  {",
                            "    if (in_file == null)",
                            "    {",
                            "      %ReportMessage%(\"SetFileContents : The file is null.\");",
                            "      break;",
                            "    }",
                            "    ",
                            "    if (in_contents == null)",
                            "    {",
                            "      %ReportMessage%(\"SetFileContents : The contents are null.\");",
                            "      break;",
                            "    }",
                            "    ",
                            "    in_file.open(\"w\");",
                            "    in_file.encoding = \"UTF8\";",
                            "    in_file.write(in_contents);",
                            "    in_file.close();",
                            "  }",
                            "  while (false);",
                        });
}

QString GetFunction_GetFilePath()
{
    return FunctionText(QStringLiteral("GetFilePath"), QStringLiteral("in_file"),
                        {
                            "  var path = \"\";",
                            "  ",
                            "  do",
                            "  {",
                            "    if (in_file == null)",
                            "    {",
                            "      %ReportMessage%(\"GetFilePath : The file is null.\");",
                            "      break;",
                            "    }",
                            "    ",
                            "    path = in_file.fsName;",
                            "  }",
                            "  while (false);",
                            "  ",
                            "  return path;",
                        });
}

QString GetFunction_RemoveFile()
{
    return FunctionText(QStringLiteral("RemoveFile"), QStringLiteral("in_file"),
                        {
                            "  do",
                            "  {",
                            "    if (in_file == null)",
                            "    {",
                            "      %ReportMessage%(\"RemoveFile : The file is null.\");",
                            "      break;",
                            "    }",
                            "    ",
                            "    if (! in_file.exists)",
                            "    {",
                            "      %ReportMessage%(\"RemoveFile : The file does not exist.\");",
                            "      break;",
                            "    }",
                            "    ",
                            "    if (! in_file.remove())",
                            "    {",
                            "      %ReportMessage%(\"RemoveFile : The file could not be removed.\");",
                            "      break;",
                            "    }",
                            "  }",
                            "  while (false);",
                        });
}

QString GetFunction_OpenApp()
{
    return FunctionText(
        QStringLiteral("OpenApp"), QStringLiteral("in_appPath, in_filePath"),
        {
            "  var script = \"do shell script \\\"open -a \\\" & quoted form of \\\"\" + in_appPath + \"\\\" "
            "& \\\" \\\" & quoted form of \\\"\" + in_filePath + \"\\\"\";",
            "  app.doScript(script, ScriptLanguage.APPLESCRIPT_LANGUAGE);",
        });
}

QString GetFunction_RunScript()
{
    return FunctionTextFromLines(
        QStringLiteral("RunScript"), QStringLiteral("in_path"),
        {
            QStringLiteral("  try"),
            QStringLiteral("  {"),
            QStringLiteral("    ") +
                GetExtendscriptFile(QStringLiteral("scriptFile"), QStringLiteral("in_path"), true),
            QStringLiteral("    eval(%GetFileContents%(scriptFile));"),
            QStringLiteral("  }"),
            QStringLiteral("  catch (g_err)"),
            QStringLiteral("  {"),
            QStringLiteral("    %ReportMessage%(\"RunScript : Script encountered an error.\");"),
            QStringLiteral("  }"),
        });
}

QString GetFunction_NewFile()
{
    return FunctionText(
        QStringLiteral("NewFile"), QStringLiteral("in_path"),
        {
            "  var file;",
            "  ",
            "  try",
            "  {",
            "    do",
            "    {",
            "      var path = in_path;",
            "      if (in_path instanceof File)",
            "      {",
            "        path = in_path.absoluteURI;",
            "      }",
            "      else if (in_path instanceof Folder)",
            "      {",
            "        path = in_path.absoluteURI;",
            "      }",
            "      ",
            "      file = new File(path);",
            "      if (File.fs != \"Macintosh\")",
            "      {",
            "        break;",
            "      }",
            "      ",
            "      var filePath = file.fsName;",
            "      if (filePath == path) // File path wasn't changed by Extendscript",
            "      {",
            "        break;",
            "      }",
            "      ",
            "      if (filePath.match(/^\\/Volumes\\//i) == null) // File path isn't a Volumes path",
            "      {",
            "        break;",
            "      }",
            "      ",
            "      var rootVolumeName = File(\"/\").parent.displayName;",
            "      filePath = filePath.replace(/^\\/Volumes\\//, \"/\" + rootVolumeName + \"/\");",
            "      file = new File(filePath);",
            "    }",
            "    while (false);",
            "  }",
            "  catch (g_err) {}",
            "  ",
            "  return file;",
        });
}

QString GetFunction_NewFolder()
{
    return FunctionText(QStringLiteral("NewFolder"), QStringLiteral("in_path"),
                        {
                            "  var folder;",
                            "  ",
                            "  try",
                            "  {",
                            "    do",
                            "    {",
                            "      var path = in_path;",
                            "      if (in_path instanceof File)",
                            "      {",
                            "        path = in_path.absoluteURI;",
                            "      }",
                            "      else if (in_path instanceof Folder)",
                            "      {",
                            "        path = in_path.absoluteURI;",
                            "      }",
                            "      ",
                            "      folder = new Folder(path);",
                            "      if (File.fs != \"Macintosh\")",
                            "      {",
                            "        break;",
                            "      }",
                            "      ",
                            "      var folderPath = folder.fsName;",
                            "      if (folderPath == path) // Folder path wasn't changed by Extendscript",
                            "      {",
                            "        break;",
                            "      }",
                            "      ",
                            "      var rootVolumeName = File(\"/\").parent.displayName;",
                            "      var rootVolumePath = File(\"/Volumes/\" + rootVolumeName).absoluteURI;",
                            "      if (%StringStartsWith%(path, rootVolumePath))",
                            "      {",
                            "        path = path.substr(rootVolumePath.length);",
                            "      }",
                            "      ",
                            "      if (path.charAt(0) == \"~\")",
                            "      {",
                            "        path = File(\"~\").fsName + path.substr(1);",
                            "      }",
                            "      ",
                            "      if (path.charAt(0) != \"/\") // Not an absolute path",
                            "      {",
                            "        break;",
                            "      }",
                            "      ",
                            "      folder = new Folder(\"/Volumes/\" + rootVolumeName + path);",
                            "    }",
                            "    while (false);",
                            "  }",
                            "  catch (g_err) {}",
                            "  ",
                            "  return folder;",
                        });
}

QString GetFunction_GetTempFolder()
{
    return FunctionTextFromLines(
        QStringLiteral("GetTempFolder"), QStringLiteral(""),
        {
            QStringLiteral("  var tempFolder = Folder.temp;"),
            QStringLiteral("  "),
            QStringLiteral("  do"),
            QStringLiteral("  {"),
            QStringLiteral(
                "    var folder = %NewFolder%(Folder.temp.fsName + \"/\" + \"Kelderan\" + \"/\" + \"") +
                kProgramName + QStringLiteral("\" + \"_Extendscript\");"),
            QStringLiteral("    if (! folder.exists && ! folder.create())"),
            QStringLiteral("    {"),
            QStringLiteral(
                "      %ReportMessage%(\"GetTempFolder : The temp folder couldn't be created.\");"),
            QStringLiteral("      break;"),
            QStringLiteral("    }"),
            QStringLiteral("    "),
            QStringLiteral("    tempFolder = folder;"),
            QStringLiteral("  }"),
            QStringLiteral("  while (false);"),
            QStringLiteral("  "),
            QStringLiteral("  return tempFolder;"),
        });
}

QString GetFunction_GetRandomTempFolder()
{
    return FunctionText(
        QStringLiteral("GetRandomTempFolder"), QStringLiteral("in_Name"),
        {
            "  var tempFolder = Folder.temp;",
            "  ",
            "  do",
            "  {",
            "    var parentFolder = %GetTempFolder%();",
            "    if (! %CheckIsValid%(\"GetRandomTempFolder\", parentFolder, \"Temp Folder\") || ! "
            "parentFolder.exists)",
            "    {",
            "      %ReportMessage%(\"GetRandomTempFolder\" + \" : The temp folder couldn't be created.\");",
            "      break;",
            "    }",
            "    ",
            "    var folder = %NewFolder%(parentFolder.fsName + \"/\" + %GetRandomString%(10));",
            "    while (folder.exists)",
            "    {",
            "      folder = %NewFolder%(parentFolder.fsName + \"/\" + %GetRandomString%(10));",
            "    }",
            "    ",
            "    if (! folder.create())",
            "    {",
            "      %ReportMessage%(\"GetRandomTempFolder\" + \" : The random temp folder couldn't be "
            "created.\");",
            "      break;",
            "    }",
            "    ",
            "    tempFolder = folder;",
            "  }",
            "  while (false);",
            "  ",
            "  return tempFolder;",
        });
}

QString GetFunction_GetRandomString()
{
    return FunctionText(
        QStringLiteral("GetRandomString"), QStringLiteral("in_length, in_charSet"),
        {
            "  var length = ((in_length == undefined) ? 10 : in_length);",
            "  length = Math.max(1, length);",
            "  var charSet = in_charSet;",
            "  if (! charSet)",
            "  {",
            "    charSet = \"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789\";",
            "  }",
            "  ",
            "  var randomString = \"\";",
            "  for (var charIdx = 0; charIdx < length; charIdx++)",
            "  {",
            "    randomString += charSet.charAt(Math.floor(Math.random() * charSet.length));",
            "  }",
            "  ",
            "  return randomString;",
        });
}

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
