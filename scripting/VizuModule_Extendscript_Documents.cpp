// Document functions of the script library: a document's title, whether a
// visible document is open, opening a document by path and closing the
// documents that have no window.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;
using detail::FunctionTextFromLines;

QString GetFunction_GetDocumentTitle()
{
    return FunctionText(QStringLiteral("GetDocumentTitle"), QStringLiteral("in_doc"),
                        {
                            "  var name = in_doc.name;",
                            "  var extension = %GetDocumentExtension%(in_doc);",
                            "  var titleLength = name.length;",
                            "  if (extension.length > 0)",
                            "  {",
                            "    titleLength = name.length - extension.length - 1;",
                            "  }",
                            "  ",
                            "  return name.substring(0, titleLength);",
                        });
}

QString GetFunction_HasActiveDocument()
{
    return FunctionText(QStringLiteral("HasActiveDocument"), QStringLiteral(""),
                        {
                            "  var result = false;",
                            "  ",
                            "  do",
                            "  {",
                            "    if (app.documents.length == 0)",
                            "    {",
                            "      break;",
                            "    }",
                            "    ",
                            "    var docCount = app.documents.length;",
                            "    for (var docIdx = 0; docIdx < docCount; docIdx++)",
                            "    {",
                            "      if (app.documents[docIdx].visible)",
                            "      {",
                            "        result = true;",
                            "        break;",
                            "      }",
                            "    }",
                            "  }",
                            "  while (false);",
                            "  ",
                            "  return result;",
                        });
}

QString GetFunction_OpenDocument()
{
    return FunctionTextFromLines(
        QStringLiteral("OpenDocument"), QStringLiteral("in_path"),
        {
            QStringLiteral("  ") +
                GetExtendscriptFile(QStringLiteral("docFile"), QStringLiteral("in_path"), true),
            QStringLiteral("  if (docFile == null)"),
            QStringLiteral("  {"),
            QStringLiteral("    %ReportMessage%(\"OpenDocument : The doc file is null.\");"),
            QStringLiteral("    return;"),
            QStringLiteral("  }"),
            QStringLiteral("  "),
            QStringLiteral("  app.open(docFile);"),
        });
}

QString GetFunction_CloseInvisibleDocuments()
{
    return FunctionText(QStringLiteral("CloseInvisibleDocuments"), QStringLiteral(""),
                        {
                            "  if (app.documents.length == 0)",
                            "  {",
                            "    return;",
                            "  }",
                            "  ",
                            "  var docCount = app.documents.length;",
                            "  for (var docIdx = docCount - 1; docIdx >= 0; docIdx--)",
                            "  {",
                            "    var doc = app.documents[docIdx];",
                            "    if (! doc.visible)",
                            "    {",
                            "      doc.close(SaveOptions.NO);",
                            "    }",
                            "  }",
                        });
}

} // namespace VizuModule_Extendscript
