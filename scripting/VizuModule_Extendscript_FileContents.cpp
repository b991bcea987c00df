// File contents: whole texts read from, written to and put in front of or
// behind the text of a file. The readers and writers report a failed check
// and never raise one of their own.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;

QString GetFunction_GetFileContents()
{
    // No encoding is set: the text is read as the File object is set up.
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

QString GetFunction_AppendFileContents()
{
    // With in_top the new text goes in front: the report file holds its newest line first.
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

} // namespace VizuModule_Extendscript
