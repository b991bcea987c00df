// File path and removal: the platform path of a File or Folder object, and the
// removal of a file with the reason reported when it does not go.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;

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

} // namespace VizuModule_Extendscript
