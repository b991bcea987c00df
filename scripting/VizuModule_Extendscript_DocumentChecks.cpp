// Small questions about a document and the application: a document's file
// name extension, whether a document reference can still be used, and whether
// the application has the expected version.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;

QString GetFunction_GetDocumentExtension()
{
    return FunctionText(QStringLiteral("GetDocumentExtension"), QStringLiteral("in_doc"),
                        {
                            "  var extension = \"\";",
                            "  var name = in_doc.name;",
                            "  var nameLength = name.length;",
                            "  var segment = \"\";",
                            "  for (var charIdx = nameLength - 1; charIdx >= 0; charIdx--)",
                            "  {",
                            "    var character = name.charAt(charIdx);",
                            "    if (character == \".\")",
                            "    {",
                            "      extension = segment;",
                            "      break;",
                            "    }",
                            "    ",
                            "    segment = character + segment;",
                            "  }",
                            "  ",
                            "  return extension;",
                        });
}

QString GetFunction_IsValidDocument()
{
    return FunctionText(QStringLiteral("IsValidDocument"), QStringLiteral("in_Document"),
                        {
                            "  var result = false;",
                            "  ",
                            "  do",
                            "  {",
                            "    if (! %IsValid%(in_Document))",
                            "    {",
                            "      break;",
                            "    }",
                            "    ",
                            "    try",
                            "    {",
                            "      in_Document.name;",
                            "    }",
                            "    catch (g_err)",
                            "    {",
                            "      break;",
                            "    }",
                            "    ",
                            "    result = true;",
                            "  }",
                            "  while (false);",
                            "  ",
                            "  return result;",
                        });
}

// The mismatch message begins with the function's own name, as every other
// report of the library does.
QString GetFunction_CheckInDesignVersion()
{
    return FunctionText(
        QStringLiteral("CheckInDesignVersion"), QStringLiteral("in_Version"),
        {
            "  var retVal = false;",
            "  ",
            "  do",
            "  {",
            "    var expectedVersion = parseFloat(in_Version);",
            "    var inDesignVersion = parseFloat(app.version);",
            "    if (inDesignVersion != expectedVersion)",
            "    {",
            "      %ReportMessage%(\"CheckInDesignVersion : InDesign version is \" + inDesignVersion "
            "+ \" but was expected to be \" + expectedVersion);",
            "      break;",
            "    }",
            "    ",
            "    retVal = true;",
            "  }",
            "  while (false);",
            "  ",
            "  return retVal;",
        });
}

} // namespace VizuModule_Extendscript
