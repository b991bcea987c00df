// Report protocol functions: one report line per call, newest first in the
// report file, "<code>;;<message>;;<progress>" and a line feed.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;

// The message field is made safe before it is written: line breaks become
// blanks and a blank goes between neighbouring semicolons and after a last
// one, so every line splits into exactly its three fields.
QString GetFunction_Report()
{
    return FunctionText(
        QStringLiteral("Report"), QStringLiteral("in_signal, in_message, in_progress"),
        {
            "  try",
            "  {",
            "    if (in_signal == -10000)",
            "    {",
            "      %LogWarning%(in_message);",
            "    }",
            "    else if (in_signal < -10000)",
            "    {",
            "      %LogWarning%(\"Sending Signal #\" + in_signal + \" - \" + in_message);",
            "    }",
            "    else if (in_signal == -1)",
            "    {",
            "      %LogError%(in_message);",
            "    }",
            "    else if (in_signal < -1)",
            "    {",
            "      %LogError%(\"Sending Signal #\" + in_signal + \" - \" + in_message);",
            "    }",
            "    else if (in_signal == 1)",
            "    {",
            "      %LogInfo%(in_message);",
            "    }",
            "    else if (in_signal > 1)",
            "    {",
            "      %LogInfo%(\"Sending Signal #\" + in_signal + \" - \" + in_message);",
            "    }",
            "    ",
            "    if (! %IsValid%(g_reportFile))",
            "    {",
            "      return;",
            "    }",
            "    ",
            "    if (%IsValid%(g_progress) && in_progress > 0.0)",
            "    {",
            "      g_progress += in_progress;",
            "      if (g_progress > 100)",
            "      {",
            "        g_progress = 100;",
            "      }",
            "    }",
            "    ",
            "    var safeMessage = (in_message + \"\").replace(/\\r\\n|\\r|\\n|\\u2028|\\u2029/g, \" \");",
            "    safeMessage = safeMessage.replace(/;(?=;)|;$/g, \"; \");",
            "    ",
            "    var reportMsg = \"\";",
            "    reportMsg += in_signal + \";;\";",
            "    reportMsg += safeMessage + \";;\";",
            "    reportMsg += %GetRoundedValue%(g_progress) + \"\\n\";",
            "    ",
            "    %AppendFileContents%(g_reportFile, reportMsg, true);",
            "  }",
            "  catch (g_err) {}",
        });
}

QString GetFunction_ReportMessage()
{
    return FunctionText(QStringLiteral("ReportMessage"), QStringLiteral("in_message, in_code"),
                        {
                            "  in_code = ((in_code == undefined) ? -10000 : in_code);",
                            "  %Report%(in_code, in_message, 0);",
                        });
}

QString GetFunction_ReportCode()
{
    return FunctionText(QStringLiteral("ReportCode"), QStringLiteral("in_code, in_message"),
                        {
                            "  in_message = ((in_message == undefined) ? \"\" : in_message);",
                            "  %Report%(in_code, in_message, 0);",
                        });
}

QString GetFunction_ReportProgress()
{
    return FunctionText(QStringLiteral("ReportProgress"), QStringLiteral("in_progress, in_message, in_code"),
                        {
                            "  in_code = ((in_code == undefined) ? 1 : in_code);",
                            "  in_message = ((in_message == undefined) ? \"\" : in_message);",
                            "  %Report%(in_code, in_message, in_progress);",
                        });
}

QString GetFunction_GetRoundedValue()
{
    return FunctionText(QStringLiteral("GetRoundedValue"), QStringLiteral("in_value, in_places"),
                        {
                            "  in_places = ((in_places == undefined) ? 3 : in_places);",
                            "  var shiftAmt = Math.pow(10, Math.max(1, in_places));",
                            "  return Math.round(in_value * shiftAmt)/shiftAmt;",
                        });
}

} // namespace VizuModule_Extendscript
