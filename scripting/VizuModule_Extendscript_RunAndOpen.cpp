// Running script files and opening a file with an application: a script
// file's text evaluated inside the running script, and a small AppleScript
// program that has the system open a file with a given application.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;
using detail::FunctionTextFromLines;

QString GetFunction_RunScript()
{
    // Only the evaluation is guarded: an error while the file is made or read
    // reaches the caller.
    return FunctionTextFromLines(
        QStringLiteral("RunScript"), QStringLiteral("in_path"),
        {
            QStringLiteral("  ") +
                GetExtendscriptFile(QStringLiteral("scriptFile"), QStringLiteral("in_path"), true),
            QStringLiteral("  var scriptContents = %GetFileContents%(scriptFile);"),
            QStringLiteral("  try"),
            QStringLiteral("  {"),
            QStringLiteral("    eval(scriptContents);"),
            QStringLiteral("  }"),
            QStringLiteral("  catch (g_err)"),
            QStringLiteral("  {"),
            QStringLiteral("    %ReportMessage%(\"RunScript : Script encountered an error.\");"),
            QStringLiteral("  }"),
        });
}

QString GetFunction_OpenApp()
{
    // The paths go into AppleScript string literals (backslashes and double
    // quotes escaped), and from there to the shell only in quoted form.
    return FunctionText(
        QStringLiteral("OpenApp"), QStringLiteral("in_appPath, in_filePath"),
        {
            R"(  var commandScript = "";)",
            R"(  var appPath = in_appPath.replace(/\\/g, "\\\\").replace(/"/g, "\\\"");)",
            R"(  var filePath = in_filePath.replace(/\\/g, "\\\\").replace(/"/g, "\\\"");)",
            R"(  commandScript += "set apppath to \"" + appPath + "\"\n";)",
            R"(  commandScript += "set filepath to \"" + filePath + "\"\n";)",
            R"(  commandScript += "set command to \"open -a \" & quoted form of apppath & \" \" & quoted form of filepath\n";)",
            R"(  commandScript += "do shell script command\n";)",
            R"(  app.doScript(commandScript, ScriptLanguage.APPLESCRIPT_LANGUAGE);)",
        });
}

} // namespace VizuModule_Extendscript
