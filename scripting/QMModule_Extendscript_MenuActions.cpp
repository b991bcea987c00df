// What the program's two menu items do in the layout application: each checks
// that the program is still where it was installed from, asks the user what
// only the user can choose, writes a command file ("Quillmate.qmcm", one
// "key=value" line per value) into a new random folder and has the system open
// it with the program. They do not wait for the program.
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "scripting/QMCommandFile.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

#include <QStringList>

namespace QMModule_Extendscript {

namespace {

namespace VE = VizuModule_Extendscript;
using VE::detail::QuotedScriptString;

// The program's path for scripts; empty (with the check's error line) while
// the program's application file is not known.
QString ProgramPath(const QString& generator)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMModule_Extendscript.") + generator,
                                              Variant(VizuModule_FolderItem::g_AppFile),
                                              QStringLiteral("Application File"), false))
        return {};
    return VizuModule_FolderItem::GetScriptPath(VizuModule_FolderItem::g_AppFile);
}

// Steps shared by both items: the program must still be there.
QStringList ProgramCheckLines(const QString& programPath)
{
    return {
        QStringLiteral("  ") + VE::GetExtendscriptFile(QStringLiteral("appFile"), programPath, false),
        QStringLiteral("  if (! appFile.exists)"),
        QStringLiteral("  {"),
        QStringLiteral("    %ForceAlert%(") +
            QuotedScriptString(
                VizuConstUtil_Language::GetTextMessage(QStringLiteral("Script>>ReinstallMenus"), false)) +
            QStringLiteral(");"),
        QStringLiteral("    return;"),
        QStringLiteral("  }"),
        QStringLiteral("  "),
    };
}

// The command lines, each "key=value" and a line feed, in the order given.
QStringList CommandLines(const QStringList& keysAndValues)
{
    QStringList lines{QStringLiteral("  var command = \"\";")};
    for (qsizetype i = 0; i + 1 < keysAndValues.size(); i += 2)
        lines << QStringLiteral("  command += \"") + keysAndValues[i] + QStringLiteral("=\" + ") +
                     keysAndValues[i + 1] + QStringLiteral(" + \"\\n\";");
    return lines;
}

// Writes the command into its own random folder and opens it with the program.
QStringList HandOverLines(const QString& programPath)
{
    return {
        QStringLiteral("  "),
        QStringLiteral("  var tempFolder = %GetRandomTempFolder%();"),
        QStringLiteral("  var commandFile = %NewFile%(tempFolder.fsName + \"/Quillmate.qmcm\");"),
        QStringLiteral("  %SetFileContents%(commandFile, command);"),
        QStringLiteral("  "),
        QStringLiteral("  var appPath = ") + QuotedScriptString(programPath) + QLatin1Char(';'),
        QStringLiteral("  var commandFilePath = %GetFilePath%(commandFile);"),
        QStringLiteral("  %OpenApp%(appPath, commandFilePath);"),
    };
}

} // namespace

QString GetFunction_SaveAssignment_Invoke()
{
    const QString programPath = ProgramPath(QStringLiteral("GetFunction_SaveAssignment_Invoke"));
    if (programPath.isEmpty()) return {};
    const QString needsSaving = QuotedScriptString(
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("DocumentNeedsSaving"), false));
    QStringList body = ProgramCheckLines(programPath);
    body << QStringList{
        QStringLiteral("  if (! %HasActiveDocument%())"),
        QStringLiteral("  {"),
        QStringLiteral("    %ReportMessage%(\"SaveAssignment : No open visible documents.\");"),
        QStringLiteral("    return;"),
        QStringLiteral("  }"),
        QStringLiteral("  "),
        QStringLiteral("  if (! app.activeDocument.saved)"),
        QStringLiteral("  {"),
        QStringLiteral("    var docTitle = %GetDocumentTitle%(app.activeDocument);"),
        QStringLiteral(
            "    var desktopFile = %NewFile%(Folder.desktop.fsName + \"/\" + docTitle + \".indd\");"),
        QStringLiteral("    var saveFile = desktopFile.saveDlg(") + needsSaving + QStringLiteral(");"),
        QStringLiteral("    if (%IsValid%(saveFile))"),
        QStringLiteral("    {"),
        QStringLiteral("      app.activeDocument.save(%NewFile%(saveFile));"),
        QStringLiteral("    }"),
        QStringLiteral("  }"),
        QStringLiteral("  "),
        QStringLiteral("  if (! app.activeDocument.saved)"),
        QStringLiteral("  {"),
        QStringLiteral("    %ReportMessage%(\"SaveAssignment : Document has not been saved.\");"),
        QStringLiteral("    return;"),
        QStringLiteral("  }"),
        QStringLiteral("  "),
        QStringLiteral(
            "  var assignmentFolder = Folder.selectDialog(\"Please choose where you want to save the "
            "Assignment.\");"),
        QStringLiteral("  if (assignmentFolder == null)"),
        QStringLiteral("  {"),
        QStringLiteral("    return;"),
        QStringLiteral("  }"),
        QStringLiteral("  "),
        // Taken again: a name given in the save dialog is the one written.
        QStringLiteral("  docTitle = %GetDocumentTitle%(app.activeDocument);"),
        QStringLiteral("  var assignmentLoc = %GetFilePath%(assignmentFolder) + \"/\" + docTitle;"),
        QStringLiteral("  var task = \"") + QString::fromLatin1(QMCommandFile::kSaveAssignment) +
            QStringLiteral("\";"),
        QStringLiteral("  "),
    };
    body << CommandLines({QString::fromLatin1(QMCommandFile::kTask), QStringLiteral("task"),
                          QString::fromLatin1(QMCommandFile::kDocTitle), QStringLiteral("docTitle"),
                          QString::fromLatin1(QMCommandFile::kIDVersion), QStringLiteral("app.version"),
                          QString::fromLatin1(QMCommandFile::kSaveLoc), QStringLiteral("assignmentLoc")});
    body << HandOverLines(programPath);
    return VE::detail::FunctionTextFromLines(QStringLiteral("SaveAssignment_Invoke"), QString(), body);
}

QString GetFunction_LoadAssignment_Invoke()
{
    const QString programPath = ProgramPath(QStringLiteral("GetFunction_LoadAssignment_Invoke"));
    if (programPath.isEmpty()) return {};
    QStringList body = ProgramCheckLines(programPath);
    body << QStringList{
        QStringLiteral(
            "  var assignmentFile = File.openDialog(\"Please select the Assignment file you want to "
            "load.\");"),
        QStringLiteral("  if (assignmentFile == null)"),
        QStringLiteral("  {"),
        QStringLiteral("    return;"),
        QStringLiteral("  }"),
        QStringLiteral("  "),
        QStringLiteral("  var assignmentFileLoc = %GetFilePath%(assignmentFile);"),
        QStringLiteral("  var task = \"") + QString::fromLatin1(QMCommandFile::kLoadAssignment) +
            QStringLiteral("\";"),
        QStringLiteral("  "),
    };
    body << CommandLines({QString::fromLatin1(QMCommandFile::kTask), QStringLiteral("task"),
                          QString::fromLatin1(QMCommandFile::kIDVersion), QStringLiteral("app.version"),
                          QString::fromLatin1(QMCommandFile::kSaveLoc), QStringLiteral("assignmentFileLoc")});
    body << HandOverLines(programPath);
    return VE::detail::FunctionTextFromLines(QStringLiteral("LoadAssignment_Invoke"), QString(), body);
}

} // namespace QMModule_Extendscript
