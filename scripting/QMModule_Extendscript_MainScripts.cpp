// The four main scripts. Each is one frame: the constants block, the globals,
// the file variables, a call of the main function and its definition, which
// declares the action's inputs, switches off interaction, the application's
// own scripting version and redraw, makes one action call and sets the three
// back whether or not the action returned normally.
#include "framework/AppBundle.h"
#include "framework/EndOfLine.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/QMModule_Extendscript_Support.h"
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

#include <QStringList>

namespace QMModule_Extendscript {

namespace {

namespace VE = VizuModule_Extendscript;
using VizuModule_Extendscript::detail::QuotedScriptString;

const QString I = QStringLiteral("  ");

// What a main script puts into the frame.
struct MainScript
{
    // Goes through the title lookup in Assemble; the result names both the call and the function.
    QString mainName;
    // After "var g_progress = 0;".
    QStringList globals;
    // The file variables before g_reportFile and g_logFile.
    QStringList fileLines;
    FolderItemPtr reportFile;
    // Complete declarations without indentation; Assemble sets them one step in, as locals of the
    // main function.
    QStringList inputs;
    QString prefsObject; // empty: no preference object
    // Read only when prefsObject is not empty, and must not be null then. The two functions that
    // set it check it first.
    DictionaryPtr prefs;
    // The number of blank lines after the preference object; it affects the layout of the script,
    // not its working.
    int prefsIndentLines = 2;
    // Between the settings switch and the action call.
    QStringList beforeAction;
    // A whole statement with its semicolon. It may use what inputs, prefsObject and beforeAction
    // declare, as all of these stand before it.
    QString actionCall;
};

// Writes the preference object property by property, for example frettleSetPrefs.Name = "Spring";.
// The key follows the dot unquoted, so it has to be a valid script identifier and must match the
// name the action reads, such as DocumentFile or PDFFile. Values arrive as text: a MinStoryLength
// of 20 becomes "20", which the script turns into a number when it compares it with a length.
QStringList PrefsLines(const MainScript& script)
{
    QStringList lines{I + QStringLiteral("var ") + script.prefsObject + QStringLiteral(" = {};")};
    for (const auto& [key, value] : *script.prefs)
        lines << I + script.prefsObject + QLatin1Char('.') + key.ToText() + QStringLiteral(" = ") +
                     QuotedScriptString(value.ToText()) + QLatin1Char(';');
    for (int i = 0; i < script.prefsIndentLines; ++i)
        lines << I;
    return lines;
}

// An error escaping the action is reported as Err_General before it goes on
// to the frame's handler; the settings come back in any case.
QStringList ActionLines(const QString& actionCall)
{
    const QString errGeneral = VE::GetExtendscriptTitle(QStringLiteral("Err_General"));
    // The settings are put back in the reverse order of their change. The three old values are
    // variables that Assemble declares before this block, so their names must agree in both
    // places.
    return {
        I + QStringLiteral("try"),
        I + QStringLiteral("{"),
        I + I + actionCall,
        I + QStringLiteral("}"),
        I + QStringLiteral("catch (g_err)"),
        I + QStringLiteral("{"),
        I + I + QStringLiteral("%ReportCode%(") + errGeneral + QStringLiteral(", g_err);"),
        I + I + QStringLiteral("throw g_err;"),
        I + QStringLiteral("}"),
        I + QStringLiteral("finally"),
        I + QStringLiteral("{"),
        I + I + QStringLiteral("%EnableRedraw%(oldRedraw);"),
        I + I + QStringLiteral("%SetScriptVersion%(oldScriptVersion);"),
        I + I + QStringLiteral("%SetUILevel%(oldUILevel);"),
        I + QStringLiteral("}"),
        I,
    };
}

// Puts a main script together in the order it needs at run time. The call may stand above the
// function, since a function declaration is known before the script's first statement runs. The
// values of variables are not: constants, globals and file variables have to come before the call,
// or the action would find them undefined.
QString Assemble(const MainScript& script)
{
    const QString E = EndOfLine();
    const QString title = VE::GetExtendscriptTitle(script.mainName);

    // A named engine keeps its globals between runs: the document of an earlier
    // run must not become this run's document.
    QStringList lines{QString(), QStringLiteral("var g_ActiveDoc = null;"),
                      QStringLiteral("var g_progress = 0;")};
    lines << script.globals;
    lines << script.fileLines;
    lines << VE::GetExtendscriptFile(QStringLiteral("g_reportFile"), script.reportFile);
    lines << VE::GetExtendscriptFile(QStringLiteral("g_logFile"), detail::LogFile());
    lines << QString();

    lines << title + QStringLiteral("();");
    lines << QStringLiteral("function ") + title + QStringLiteral("()") << QStringLiteral("{") << I;
    for (const QString& input : script.inputs)
        lines << I + input;
    lines << I;
    if (!script.prefsObject.isEmpty()) lines << PrefsLines(script);

    // Each old value is read before the new one is set. The first setting switches off dialogs,
    // which could otherwise halt a run that nobody attends.
    lines << I + QStringLiteral("var oldUILevel = %GetUILevel%();")
          << I + QStringLiteral("%SetUILevel%(UserInteractionLevels.NEVER_INTERACT);") << I
          << I + QStringLiteral("var oldScriptVersion = %GetScriptVersion%();")
          << I + QStringLiteral("%SetScriptVersionToAppVersion%();") << I
          << I + QStringLiteral("var oldRedraw = %IsRedrawEnabled%();")
          << I + QStringLiteral("%EnableRedraw%(false);") << I;
    for (const QString& line : script.beforeAction)
        lines << I + line;
    lines << ActionLines(script.actionCall);
    lines << QStringLiteral("}");

    // The line end goes in front of each line, so the text does not end with one, and the empty
    // first entry of lines leaves a blank line after the constants.
    QString body = E + GetScriptConstants();
    for (const QString& line : lines)
        body += E + line;
    return VE::GetExtendscript(body);
}

QString NameLine(const QString& name)
{
    return QStringLiteral("var g_name = ") + QuotedScriptString(name) + QLatin1Char(';');
}

QString OpacityLine(int32_t noteOpacity)
{
    // Values outside 0 to 100 are moved to the nearer end: 130 gives 100, -5 gives 0, 42 stays.
    // The result is cast back to an integer so that plain digits reach the script.
    const double opacity = VizuConstUtil_Number::KeepValueInRange(noteOpacity, 0, 100);
    return QStringLiteral("var noteOpacity = ") + QString::number(static_cast<int32_t>(opacity)) +
           QLatin1Char(';');
}

} // namespace

// Gives back an empty text when the document, the folder or the preferences do not pass their
// check, so the caller must test for that before running the result.
QString GetExtendscript_CreateFrettleSet(const FolderItemPtr& documentFile,
                                         const FolderItemPtr& frettleSetFolder, const DictionaryPtr& prefs,
                                         const FolderItemPtr& reportFile)
{
    const QString method = QStringLiteral("QMModule_Extendscript.GetExtendscript_CreateFrettleSet");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(documentFile), QStringLiteral("Document"),
                                              false))
        return {};
    if (!VizuModule_FolderItem::CheckFolder(method, frettleSetFolder, QStringLiteral("Folder"),
                                            VizuModule_FolderItem::e_FolderItem_State::Writable))
        return {};
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(prefs), QStringLiteral("Preferences"), false))
        return {};

    MainScript script;
    script.mainName = QStringLiteral("CreateFrettleSet");
    // The document file is a global and not an input, because CreateFrettleSetAction takes no
    // parameter for it and reads g_DocumentFile.
    script.fileLines << VE::GetExtendscriptFile(QStringLiteral("g_DocumentFile"), documentFile);
    script.reportFile = reportFile;
    script.inputs << VE::GetExtendscriptFolder(QStringLiteral("frettleSetContentsFolder"), frettleSetFolder);
    script.prefsObject = QStringLiteral("frettleSetPrefs");
    script.prefs = prefs;
    script.actionCall =
        QStringLiteral("%CreateFrettleSetAction%(frettleSetContentsFolder, frettleSetPrefs);");
    return Assemble(script);
}

// Takes no document file: the action works on the document in front when the script runs. A folder
// or preferences that fail their check give an empty text, as above.
QString GetExtendscript_SaveAssignment(const FolderItemPtr& folder, const DictionaryPtr& prefs,
                                       const FolderItemPtr& reportFile)
{
    const QString method = QStringLiteral("QMModule_Extendscript.GetExtendscript_SaveAssignment");
    if (!VizuModule_FolderItem::CheckFolder(method, folder, QStringLiteral("Folder"),
                                            VizuModule_FolderItem::e_FolderItem_State::Writable))
        return {};
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(prefs), QStringLiteral("Preferences"), false))
        return {};

    MainScript script;
    script.mainName = QStringLiteral("SaveAssignment");
    script.fileLines << QString();
    script.reportFile = reportFile;
    script.inputs << VE::GetExtendscriptFolder(QStringLiteral("saveAssignmentFolder"), folder);
    script.prefsObject = QStringLiteral("saveAssignmentPrefs");
    script.prefs = prefs;
    script.prefsIndentLines = 1;
    script.actionCall = QStringLiteral("%SaveAssignment_Action%(saveAssignmentFolder, saveAssignmentPrefs);");
    return Assemble(script);
}

// Checks none of the files here. The package is tested inside the script, where a failure is
// reported, so this function does not answer a bad file with an empty text.
QString GetExtendscript_LoadAssignment(const QString& name, const FolderItemPtr& importFile,
                                       const FolderItemPtr& notesFile, const FolderItemPtr& reportFile,
                                       bool noteShadows, int32_t noteOpacity)
{
    MainScript script;
    script.mainName = QStringLiteral("LoadAssignment");
    script.globals << NameLine(name);
    script.reportFile = reportFile;
    script.inputs << VE::GetExtendscriptFile(QStringLiteral("importFile"), importFile)
                  << VE::GetExtendscriptFile(QStringLiteral("notesFile"), notesFile);
    // These names are used by the action call below. The progress report belongs here because
    // LoadAssignment_Action does not make it.
    script.beforeAction << VE::GetExtendscriptBoolean(QStringLiteral("noteShadows"), noteShadows)
                        << OpacityLine(noteOpacity) << QStringLiteral("var showDoc = true;") << QString()
                        << QStringLiteral("%Report%(1005, \"\", 1);");
    script.actionCall =
        QStringLiteral("%LoadAssignment_Action%(importFile, notesFile, showDoc, noteShadows, noteOpacity);");
    return Assemble(script);
}

// Differs from the load script by the destination file and by what it leaves out:
// GenerateDocument_Action sets showDoc and makes the first progress report itself.
QString GetExtendscript_GenerateDocument(const QString& name, const FolderItemPtr& importFile,
                                         const FolderItemPtr& notesFile, const FolderItemPtr& destFile,
                                         const FolderItemPtr& reportFile, bool noteShadows,
                                         int32_t noteOpacity)
{
    MainScript script;
    script.mainName = QStringLiteral("GenerateDocument");
    script.globals << NameLine(name);
    script.reportFile = reportFile;
    script.inputs << VE::GetExtendscriptFile(QStringLiteral("importFile"), importFile)
                  << VE::GetExtendscriptFile(QStringLiteral("notesFile"), notesFile)
                  << VE::GetExtendscriptFile(QStringLiteral("destFile"), destFile);
    script.beforeAction << VE::GetExtendscriptBoolean(QStringLiteral("noteShadows"), noteShadows)
                        << OpacityLine(noteOpacity) << QString();
    script.actionCall = QStringLiteral(
        "%GenerateDocument_Action%(importFile, notesFile, destFile, noteShadows, noteOpacity);");
    return Assemble(script);
}

// Assemble asks for this file for each main script, so they share one log, named after the
// program: a program called Sample would get "Sample Log.xml".
FolderItemPtr detail::LogFile()
{
    return VizuModule_FolderItem::NewFolderItemChildVizu(
        AppBundle::ProgramName() + QStringLiteral(" Log.xml"), VizuModule_FolderItem::g_LogFolder, true);
}

} // namespace QMModule_Extendscript
