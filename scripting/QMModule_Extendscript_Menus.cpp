// The layout application's menu startup script: the add-menus script gives the
// application the program's two menu items (in its File menu, or in an own
// menu when it has none), the remove-menus script takes them away again; each
// may delete a script file when its menu work is done. The items' actions call
// the menu action functions (QMModule_Extendscript_MenuActions.cpp) after the
// script has ended, in the program's persistent engine.
#include "framework/EndOfLine.h"
#include "library/localization/VizuModule_Localization.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/QMModule_Extendscript_Support.h"
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

#include <QStringList>

namespace QMModule_Extendscript {

namespace {

namespace VE = VizuModule_Extendscript;
using VE::detail::FunctionTextFromLines;
using VE::detail::QuotedScriptString;

const QString kSaveTitleKey = QStringLiteral("InDesignSaveQuillmateAssignment>>MenuItemTitle");
const QString kLoadTitleKey = QStringLiteral("InDesignLoadQuillmateAssignment>>MenuItemTitle");

// The languages the program has. Menus installed under any of them are found
// again by the remove-menus script.
const QStringList kLanguageCodes{QStringLiteral("en_US"), QStringLiteral("de_DE")};

QString Quoted(const QString& text)
{
    return QuotedScriptString(text);
}

// The titles an item may have been installed under: the fixed English name
// first, then the title in each of the program's languages, each once.
QString TitlesArray(const QString& fixedEnglish, const QString& key)
{
    QStringList titles{fixedEnglish};
    for (const QString& code : kLanguageCodes) {
        const QString title = VizuModule_Localization::GetLocalizedString(key, code);
        if (!title.isEmpty() && !titles.contains(title)) titles << title;
    }
    QStringList quoted;
    for (const QString& title : titles)
        quoted << Quoted(title);
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QStringList ForEachName(const QString& array, const QString& call)
{
    return {
        QStringLiteral("  for (var nameIdx = 0; nameIdx < ") + array + QStringLiteral(".length; nameIdx++)"),
        QStringLiteral("  {"),
        QStringLiteral("    ") + call,
        QStringLiteral("  }"),
    };
}

QStringList RemoveScriptFileLines()
{
    return {
        QStringLiteral("  if (%IsValid%(in_removeScript))"),
        QStringLiteral("  {"),
        QStringLiteral("    %RemoveFile%(in_removeScript);"),
        QStringLiteral("  }"),
    };
}

// The add-menus and remove-menus scripts differ only in the call at their end.
QString MenusScript(const QString& function, const QString& path)
{
    const QString E = EndOfLine();
    QString body = GetScriptConstants();
    body += VE::GetExtendscriptFile(QStringLiteral("g_logFile"), detail::LogFile()) + E;
    QString argument = QStringLiteral("null");
    if (!path.isEmpty()) {
        body += VE::GetExtendscriptFile(QStringLiteral("scriptFile"), path, false) + E;
        argument = QStringLiteral("scriptFile");
    }
    body += QLatin1Char('%') + function + QStringLiteral("%(") + argument + QStringLiteral(");") + E;
    return VE::GetExtendscript(body);
}

} // namespace

QString GetExtendscript_AddQuillmateMenus(const QString& path)
{
    return MenusScript(QStringLiteral("AddQuillmateMenus"), path);
}

QString GetExtendscript_RemoveQuillmateMenus(const QString& path)
{
    return MenusScript(QStringLiteral("RemoveQuillmateMenus"), path);
}

QString GetFunction_AddQuillmateMenus()
{
    // The titles are those of the preferred language when the text is made.
    const QString saveTitle = VizuModule_Localization::GetLocalizedString(kSaveTitleKey, QString());
    const QString loadTitle = VizuModule_Localization::GetLocalizedString(kLoadTitleKey, QString());
    QStringList body{
        QStringLiteral("  var actionName_SaveAssignment = ") + Quoted(saveTitle) + QLatin1Char(';'),
        QStringLiteral("  var actionName_LoadAssignment = ") + Quoted(loadTitle) + QLatin1Char(';'),
        QStringLiteral("  var menuName_File = \"$ID/&File\";"),
        QStringLiteral("  var menuName_Quillmate = \"Quillmate\";"),
        QStringLiteral("  var menuItemName_SaveAs = \"$ID/Save &As...\";"),
        QStringLiteral("  var menuItemName_Open = \"$ID/&Open...\";"),
        QStringLiteral("  "),
        QStringLiteral("  var action_SaveAssignment = %AddMenuAction%(actionName_SaveAssignment, "
                       "%SaveAssignment_Invoke%, %SaveAssignment_Display%);"),
        QStringLiteral("  var action_LoadAssignment = %AddMenuAction%(actionName_LoadAssignment, "
                       "%LoadAssignment_Invoke%, %LoadAssignment_Display%);"),
        QStringLiteral("  "),
        QStringLiteral("  var menuItem_Ref_Save;"),
        QStringLiteral("  var menuItem_Ref_Open;"),
        QStringLiteral("  var menu_Parent = %GetMenu%(menuName_File);"),
        QStringLiteral("  if (menu_Parent != null)"),
        QStringLiteral("  {"),
        QStringLiteral("    menuItem_Ref_Save = menu_Parent.menuItems.item(menuItemName_SaveAs);"),
        QStringLiteral("    menuItem_Ref_Open = menu_Parent.menuItems.item(menuItemName_Open);"),
        QStringLiteral("    if (%GetMenu%(menuName_Quillmate) != null)"),
        QStringLiteral("    {"),
        QStringLiteral("      %RemoveMenu%(menuName_Quillmate);"),
        QStringLiteral("    }"),
        QStringLiteral("  }"),
        QStringLiteral("  else"),
        QStringLiteral("  {"),
        QStringLiteral("    menu_Parent = %AddMenu%(menuName_Quillmate);"),
        QStringLiteral("    menuItem_Ref_Save = null;"),
        QStringLiteral("    menuItem_Ref_Open = null;"),
        QStringLiteral("  }"),
        QStringLiteral("  "),
        QStringLiteral("  var menuItem_LoadAssignment = %AddMenuItem%(menu_Parent, menuItem_Ref_Open, "
                       "actionName_LoadAssignment, action_LoadAssignment);"),
        QStringLiteral("  var menuItem_SaveAssignment = %AddMenuItem%(menu_Parent, menuItem_Ref_Save, "
                       "actionName_SaveAssignment, action_SaveAssignment);"),
        QStringLiteral("  "),
    };
    body << RemoveScriptFileLines();
    return FunctionTextFromLines(QStringLiteral("AddQuillmateMenus"), QStringLiteral("in_removeScript"),
                                 body);
}

QString GetFunction_RemoveQuillmateMenus()
{
    // Menus installed while another language was chosen carry that language's
    // titles, so every title the program has is tried.
    QStringList body{
        QStringLiteral("  var actionNames_SaveAssignment = ") +
            TitlesArray(QStringLiteral("Save As Quillmate Assignment..."), kSaveTitleKey) + QLatin1Char(';'),
        QStringLiteral("  var actionNames_LoadAssignment = ") +
            TitlesArray(QStringLiteral("Open Quillmate Assignment..."), kLoadTitleKey) + QLatin1Char(';'),
        QStringLiteral("  var menuName_File = \"$ID/&File\";"),
        QStringLiteral("  var menuName_Quillmate = \"Quillmate\";"),
        QStringLiteral("  "),
    };
    body << ForEachName(QStringLiteral("actionNames_SaveAssignment"),
                        QStringLiteral("%RemoveMenuAction%(actionNames_SaveAssignment[nameIdx]);"));
    body << ForEachName(QStringLiteral("actionNames_LoadAssignment"),
                        QStringLiteral("%RemoveMenuAction%(actionNames_LoadAssignment[nameIdx]);"));
    body << QStringLiteral("  %RemoveMenu%(menuName_Quillmate);");
    body << ForEachName(
        QStringLiteral("actionNames_SaveAssignment"),
        QStringLiteral("%RemoveMenuItem%(menuName_File, actionNames_SaveAssignment[nameIdx]);"));
    body << ForEachName(
        QStringLiteral("actionNames_LoadAssignment"),
        QStringLiteral("%RemoveMenuItem%(menuName_File, actionNames_LoadAssignment[nameIdx]);"));
    body << QStringLiteral("  ") << RemoveScriptFileLines();
    return FunctionTextFromLines(QStringLiteral("RemoveQuillmateMenus"), QStringLiteral("in_removeScript"),
                                 body);
}

QString GetFunction_SaveAssignment_Display()
{
    return VE::detail::FunctionText(QStringLiteral("SaveAssignment_Display"), QStringLiteral("in_ev"),
                                    {"  in_ev.target.enabled = %HasActiveDocument%();"});
}

QString GetFunction_LoadAssignment_Display()
{
    return VE::detail::FunctionText(QStringLiteral("LoadAssignment_Display"), QStringLiteral("in_ev"),
                                    {"  in_ev.target.enabled = true;"});
}

} // namespace QMModule_Extendscript
