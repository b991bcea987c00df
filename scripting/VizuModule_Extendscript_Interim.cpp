// Interim: least versions of the menu, document and settings script
// functions until their own module files replace them.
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

QString GetFunction_GetDocumentTitle()
{
    return FunctionText(QStringLiteral("GetDocumentTitle"), QStringLiteral("in_doc"),
                        {
                            "  var name = in_doc.name;",
                            "  var extension = %GetDocumentExtension%(in_doc);",
                            "  var titleLength = name.length;",
                            "  if (extension.length > 0)",
                            "  {",
                            "    titleLength = name.length - extension.length - 1;",
                            "  }",
                            "  ",
                            "  return name.substring(0, titleLength);",
                        });
}

QString GetFunction_GetDocumentExtension()
{
    return FunctionText(QStringLiteral("GetDocumentExtension"), QStringLiteral("in_doc"),
                        {
                            "  var name = in_doc.name;",
                            "  var extension = \"\";",
                            "  for (var charIdx = name.length - 1; charIdx >= 0; charIdx--)",
                            "  {",
                            "    if (name.charAt(charIdx) == \".\")",
                            "    {",
                            "      return extension;",
                            "    }",
                            "    ",
                            "    extension = name.charAt(charIdx) + extension;",
                            "  }",
                            "  ",
                            "  return \"\";",
                        });
}

QString GetFunction_HasActiveDocument()
{
    return FunctionText(QStringLiteral("HasActiveDocument"), QStringLiteral(""),
                        {
                            "  var hasDocument = false;",
                            "  if (app.documents.length == 0)",
                            "  {",
                            "    return false;",
                            "  }",
                            "  ",
                            "  var docCount = app.documents.length;",
                            "  for (var docIdx = 0; docIdx < docCount; docIdx++)",
                            "  {",
                            "    if (app.documents[docIdx].visible)",
                            "    {",
                            "      hasDocument = true;",
                            "      break;",
                            "    }",
                            "  }",
                            "  ",
                            "  return hasDocument;",
                        });
}

QString GetFunction_OpenDocument()
{
    return FunctionTextFromLines(
        QStringLiteral("OpenDocument"), QStringLiteral("in_path"),
        {
            QStringLiteral("  ") +
                GetExtendscriptFile(QStringLiteral("docFile"), QStringLiteral("in_path"), true),
            QStringLiteral("  if (docFile == null)"),
            QStringLiteral("  {"),
            QStringLiteral("    %ReportMessage%(\"OpenDocument : The doc file is null.\");"),
            QStringLiteral("    return;"),
            QStringLiteral("  }"),
            QStringLiteral("  "),
            QStringLiteral("  app.open(docFile);"),
        });
}

QString GetFunction_CloseInvisibleDocuments()
{
    return FunctionText(QStringLiteral("CloseInvisibleDocuments"), QStringLiteral(""),
                        {
                            "  if (app.documents.length == 0)",
                            "  {",
                            "    return;",
                            "  }",
                            "  ",
                            "  var docCount = app.documents.length;",
                            "  for (var docIdx = docCount - 1; docIdx >= 0; docIdx--)",
                            "  {",
                            "    var doc = app.documents[docIdx];",
                            "    if (! doc.visible)",
                            "    {",
                            "      doc.close(SaveOptions.NO);",
                            "    }",
                            "  }",
                        });
}

QString GetFunction_SaveDocumentCopy()
{
    return FunctionText(QStringLiteral("SaveDocumentCopy"),
                        QStringLiteral("in_document, in_destFile, in_keepOpen"),
                        {
                            "  var retDoc = null;",
                            "  ",
                            "  do",
                            "  {",
                            "    if (! %CheckIsValid%(\"SaveDocumentCopy\", in_document, \"Document\"))",
                            "    {",
                            "      break;",
                            "    }",
                            "    ",
                            "    var keepOpen = ((in_keepOpen == undefined) ? true : in_keepOpen);",
                            "    if (! in_document.saved)",
                            "    {",
                            "      keepOpen = false;",
                            "    }",
                            "    ",
                            "    var oldFile = (in_document.saved ? in_document.fullName : null);",
                            "    var wasVisible = in_document.visible;",
                            "    var savedDoc = null;",
                            "    try",
                            "    {",
                            "      savedDoc = in_document.save(in_destFile);",
                            "    }",
                            "    catch (g_err)",
                            "    {",
                            "      %ReportMessage%(\"SaveDocumentCopy : Failed to save document.\");",
                            "      break;",
                            "    }",
                            "    ",
                            "    if (! in_destFile.exists)",
                            "    {",
                            "      %ReportMessage%(\"SaveDocumentCopy : Saved document doesn't exist.\");",
                            "      break;",
                            "    }",
                            "    ",
                            "    retDoc = savedDoc;",
                            "    if (! keepOpen)",
                            "    {",
                            "      break;",
                            "    }",
                            "    ",
                            "    try",
                            "    {",
                            "      savedDoc.close(SaveOptions.NO);",
                            "    }",
                            "    catch (g_err)",
                            "    {",
                            "      %ReportMessage%(\"SaveDocumentCopy : Failed to close active document.\");",
                            "      break;",
                            "    }",
                            "    ",
                            "    retDoc = app.open(oldFile, wasVisible);",
                            "  }",
                            "  while (false);",
                            "  ",
                            "  return retDoc;",
                        });
}

QString GetFunction_IsValidDocument()
{
    return FunctionText(QStringLiteral("IsValidDocument"), QStringLiteral("in_Document"),
                        {
                            "  var isValid = false;",
                            "  try",
                            "  {",
                            "    if (%IsValid%(in_Document))",
                            "    {",
                            "      in_Document.name;",
                            "      isValid = true;",
                            "    }",
                            "  }",
                            "  catch (g_err)",
                            "  {",
                            "    isValid = false;",
                            "  }",
                            "  ",
                            "  return isValid;",
                        });
}

QString GetFunction_CheckInDesignVersion()
{
    return FunctionText(
        QStringLiteral("CheckInDesignVersion"), QStringLiteral("in_Version"),
        {
            "  if (parseFloat(app.version) == parseFloat(in_Version))",
            "  {",
            "    return true;",
            "  }",
            "  ",
            "  %ReportMessage%(\"CheckInDesignVersion : The application version (\" + app.version + \") does "
            "not match the expected version (\" + in_Version + \").\");",
            "  return false;",
        });
}

QString GetFunction_GetUILevel()
{
    return FunctionText(QStringLiteral("GetUILevel"), QStringLiteral(""),
                        {
                            "  ",
                            "  return app.scriptPreferences.userInteractionLevel;",
                            "  ",
                        });
}

QString GetFunction_SetUILevel()
{
    return FunctionText(QStringLiteral("SetUILevel"), QStringLiteral("in_interaction"),
                        {
                            "  ",
                            "  try",
                            "  {",
                            "    app.scriptPreferences.userInteractionLevel = in_interaction;",
                            "  }",
                            "  catch (g_err)",
                            "  {",
                            "    %ReportMessage%(\"SetUILevel : Couldn't set user interaction level to: \" + "
                            "in_interaction);",
                            "    return;",
                            "  }",
                            "  ",
                        });
}

QString GetFunction_SetMeasurementUnits()
{
    return FunctionText(QStringLiteral("SetMeasurementUnits"),
                        QStringLiteral("in_Document, in_horizontal, in_vertical"),
                        {
                            "  try",
                            "  {",
                            "    in_Document.viewPreferences.horizontalMeasurementUnits = in_horizontal;",
                            "    in_Document.viewPreferences.verticalMeasurementUnits = in_vertical;",
                            "  }",
                            "  catch (g_err)",
                            "  {",
                            "    %ReportMessage%(\"SetMeasurementUnits : Couldn't set measurement units to: "
                            "(horizontal=\" + in_horizontal + \", vertical=\" + in_vertical + \")\");",
                            "  }",
                        });
}

QString GetFunction_GetMeasurementUnitsHorizontal()
{
    return FunctionText(QStringLiteral("GetMeasurementUnitsHorizontal"), QStringLiteral("in_Document"),
                        {
                            "  return in_Document.viewPreferences.horizontalMeasurementUnits;",
                        });
}

QString GetFunction_GetMeasurementUnitsVertical()
{
    return FunctionText(QStringLiteral("GetMeasurementUnitsVertical"), QStringLiteral("in_Document"),
                        {
                            "  return in_Document.viewPreferences.verticalMeasurementUnits;",
                        });
}

QString GetFunction_SetScriptVersion()
{
    return FunctionTextFromLines(
        QStringLiteral("SetScriptVersion"), QStringLiteral("in_version"),
        {
            QStringLiteral("  try"),
            QStringLiteral("  {"),
            QStringLiteral("    app.scriptPreferences.version = in_version;"),
            QStringLiteral("    ") + GetExtendscriptTitle(QStringLiteral("g_indesignScriptVersion")) +
                QStringLiteral(" = in_version;"),
            QStringLiteral("  }"),
            QStringLiteral("  catch (g_err)"),
            QStringLiteral("  {"),
            QStringLiteral(
                "    %ReportMessage%(\"SetScriptVersion : Couldn't set script version to: \" + in_version);"),
            QStringLiteral("    return;"),
            QStringLiteral("  }"),
        });
}

QString GetFunction_GetScriptVersion()
{
    return FunctionText(QStringLiteral("GetScriptVersion"), QStringLiteral(""),
                        {
                            "  return app.scriptPreferences.version;",
                        });
}

QString GetFunction_SetScriptVersionToAppVersion()
{
    return FunctionText(QStringLiteral("SetScriptVersionToAppVersion"), QStringLiteral(""),
                        {
                            "  %SetScriptVersion%(parseFloat(app.version));",
                        });
}

QString GetFunction_GetDefaultCharacterStyle()
{
    return FunctionText(
        QStringLiteral("GetDefaultCharacterStyle"), QStringLiteral("in_Document"),
        {
            "  var style = null;",
            "  ",
            "  do",
            "  {",
            "    if (! %CheckIsValid%(\"GetDefaultCharacterStyle\", in_Document, \"Document\"))",
            "    {",
            "      break;",
            "    }",
            "    ",
            "    var styles = in_Document.characterStyles;",
            "    if (! %CheckIsValid%(\"GetDefaultCharacterStyle\", styles, \"Character Styles\"))",
            "    {",
            "      break;",
            "    }",
            "    ",
            "    var defaultStyle = styles.item(0);",
            "    if (! %CheckIsValid%(\"GetDefaultCharacterStyle\", defaultStyle, \"Default Character "
            "Style\"))",
            "    {",
            "      break;",
            "    }",
            "    ",
            "    style = defaultStyle;",
            "  }",
            "  while (false);",
            "  ",
            "  return style;",
        });
}

QString GetFunction_GetDefaultParagraphStyle()
{
    return FunctionText(
        QStringLiteral("GetDefaultParagraphStyle"), QStringLiteral("in_Document"),
        {
            "  var style = null;",
            "  ",
            "  do",
            "  {",
            "    if (! %CheckIsValid%(\"GetDefaultParagraphStyle\", in_Document, \"Document\"))",
            "    {",
            "      break;",
            "    }",
            "    ",
            "    var styles = in_Document.paragraphStyles;",
            "    if (! %CheckIsValid%(\"GetDefaultParagraphStyle\", styles, \"Paragraph Styles\"))",
            "    {",
            "      break;",
            "    }",
            "    ",
            "    var defaultStyle = styles.item(0);",
            "    if (! %CheckIsValid%(\"GetDefaultParagraphStyle\", defaultStyle, \"Default Paragraph "
            "Style\"))",
            "    {",
            "      break;",
            "    }",
            "    ",
            "    style = defaultStyle;",
            "  }",
            "  while (false);",
            "  ",
            "  return style;",
        });
}

QString GetFunction_SetRulerOrigin()
{
    return FunctionText(
        QStringLiteral("SetRulerOrigin"), QStringLiteral("in_Document, in_RulerOrigin"),
        {
            "  try",
            "  {",
            "    in_Document.viewPreferences.rulerOrigin = in_RulerOrigin;",
            "  }",
            "  catch (g_err)",
            "  {",
            "    %ReportMessage%(\"SetRulerOrigin : Couldn't set ruler origin to: \" + in_RulerOrigin);",
            "    return;",
            "  }",
        });
}

QString GetFunction_GetRulerOrigin()
{
    return FunctionText(QStringLiteral("GetRulerOrigin"), QStringLiteral("in_Document"),
                        {
                            "  return in_Document.viewPreferences.rulerOrigin;",
                        });
}

QString GetFunction_EnableRedraw()
{
    return FunctionText(QStringLiteral("EnableRedraw"), QStringLiteral("in_EnableRedraw"),
                        {
                            "  app.scriptPreferences.enableRedraw = in_EnableRedraw;",
                        });
}

QString GetFunction_IsRedrawEnabled()
{
    return FunctionText(QStringLiteral("IsRedrawEnabled"), QStringLiteral(""),
                        {
                            "  return app.scriptPreferences.enableRedraw;",
                        });
}

} // namespace VizuModule_Extendscript
