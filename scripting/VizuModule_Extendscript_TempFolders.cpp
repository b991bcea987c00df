// Temporary folders and random names: the program's own script temp folder
// inside the system's temporary folder, fresh random folders inside it, and
// the random names they get.
#include "library/localization/VizuLocalizationSymbols.h"
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;
using detail::FunctionTextFromLines;
using detail::QuotedScriptString;

QString GetFunction_GetTempFolder()
{
    // The maker's and the program's names are fixed when the text is made; the
    // script joins the path when it runs.
    return FunctionTextFromLines(
        QStringLiteral("GetTempFolder"), QString(),
        {
            QStringLiteral("  var tempFolder = Folder.temp;"),
            QStringLiteral("  "),
            QStringLiteral("  do"),
            QStringLiteral("  {"),
            QStringLiteral("    var folder = %NewFolder%(Folder.temp.fsName + \"/\" + ") +
                QuotedScriptString(VizuLocalizationSymbols::Company()) + QStringLiteral(" + \"/\" + ") +
                QuotedScriptString(VizuLocalizationSymbols::ProgramTitle()) +
                QStringLiteral(" + \"_Extendscript\");"),
            QStringLiteral("    if (! folder.exists)"),
            QStringLiteral("    {"),
            QStringLiteral("      folder.create();"),
            QStringLiteral("    }"),
            QStringLiteral("    "),
            QStringLiteral("    if (! folder.exists)"),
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
        QStringLiteral("GetRandomTempFolder"), QString(),
        {
            "  var tempFolder = Folder.temp;",
            "  ",
            "  do",
            "  {",
            "    var parentFolder = %GetTempFolder%();",
            "    if (! %CheckIsValid%(\"GetRandomTempFolder\", parentFolder, \"Temp Folder\"))",
            "    {",
            "      break;",
            "    }",
            "    ",
            "    if (! parentFolder.exists)",
            "    {",
            "      parentFolder.create();",
            "    }",
            "    ",
            "    if (! parentFolder.exists)",
            "    {",
            "      %ReportMessage%(\"GetRandomTempFolder : The temp folder couldn't be created.\");",
            "      break;",
            "    }",
            "    ",
            "    var folder;",
            "    do",
            "    {",
            "      var folderName = %GetRandomString%();",
            "      folder = %NewFolder%(parentFolder.fsName + \"/\" + folderName);",
            "    }",
            "    while (folder.exists);",
            "    ",
            "    folder.create();",
            "    if (! folder.exists)",
            "    {",
            "      %ReportMessage%(\"GetRandomTempFolder : The random temp folder couldn't be created.\");",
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
            "  if (in_length == undefined)",
            "  {",
            "    in_length = 10;",
            "  }",
            "  ",
            "  in_length = Math.max(1, in_length);",
            "  if (! in_charSet)",
            "  {",
            "    in_charSet = \"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789\";",
            "  }",
            "  ",
            "  var randomString = \"\";",
            "  var charSetLength = in_charSet.length;",
            "  for (var charIdx = 0; charIdx < in_length; charIdx++)",
            "  {",
            "    var charPos = Math.floor(Math.random() * charSetLength);",
            "    randomString += in_charSet.substring(charPos, charPos + 1);",
            "  }",
            "  ",
            "  return randomString;",
        });
}

} // namespace VizuModule_Extendscript
