// Script log functions: lines in the program's log file, written by scripts
// with the fixed run identifier "{ID:SCRPT}".
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;

QString GetFunction_Log()
{
    return FunctionText(QStringLiteral("Log"), QStringLiteral("in_logEntryPrefix, in_LogEntry"),
                        {
                            "  try",
                            "  {",
                            "    if (! %IsValid%(g_logFile))",
                            "    {",
                            "      return;",
                            "    }",
                            "    ",
                            "    var date = new Date();",
                            "    var year = (date.getFullYear()+\"\").substring(2);",
                            "    var month = %PadString%((date.getMonth()+1)+\"\", \"0\", 2);",
                            "    var day = %PadString%(date.getDate()+\"\", \"0\", 2);",
                            "    var hour = %PadString%(date.getHours()+\"\", \"0\", 2);",
                            "    var minute = %PadString%(date.getMinutes()+\"\", \"0\", 2);",
                            "    var second = %PadString%(date.getSeconds()+\"\", \"0\", 2);",
                            "    var dateString = year + \"-\" + month + \"-\" + day + \" \" + hour + \":\" "
                            "+ minute + \":\" + second;",
                            "    ",
                            "    var logMsg = in_logEntryPrefix + \" {ID:SCRPT} \" + dateString + \" \" + "
                            "in_LogEntry + \"\\n\";",
                            "    %AppendFileContents%(g_logFile, logMsg);",
                            "  }",
                            "  catch (g_err) {}",
                        });
}

QString GetFunction_LogWarning()
{
    return FunctionText(QStringLiteral("LogWarning"), QStringLiteral("in_LogEntry"),
                        {"  %Log%(\"[warning]\", in_LogEntry);"});
}

QString GetFunction_LogError()
{
    return FunctionText(QStringLiteral("LogError"), QStringLiteral("in_LogEntry"),
                        {"  %Log%(\"[error  ]\", in_LogEntry);"});
}

QString GetFunction_LogInfo()
{
    return FunctionText(QStringLiteral("LogInfo"), QStringLiteral("in_LogEntry"),
                        {"  %Log%(\"[info   ]\", in_LogEntry);"});
}

} // namespace VizuModule_Extendscript
