// Saving a document under another file. With keepOpen the copy is written
// with the application's save-a-copy, so the document stays open on its own
// file with its window state and unsaved changes, and it is the result. A
// save that raises gives null, so that callers see the failure.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

using detail::FunctionText;

QString GetFunction_SaveDocumentCopy()
{
    return FunctionText(QStringLiteral("SaveDocumentCopy"),
                        QStringLiteral("in_document, in_destFile, in_keepOpen"),
                        {
                            "  in_keepOpen = ((in_keepOpen == undefined) ? true : in_keepOpen);",
                            "  var document = null;",
                            "  ",
                            "  do",
                            "  {",
                            "    if (! %CheckIsValid%(\"SaveDocumentCopy\", in_document, \"Document\"))",
                            "    {",
                            "      break;",
                            "    }",
                            "    ",
                            "    var keepOpen = in_keepOpen;",
                            "    if (! in_document.saved)",
                            "    {",
                            "      keepOpen = false;",
                            "    }",
                            "    ",
                            "    try",
                            "    {",
                            "      if (keepOpen)",
                            "      {",
                            "        in_document.saveACopy(in_destFile);",
                            "        document = in_document;",
                            "      }",
                            "      else",
                            "      {",
                            "        document = in_document.save(in_destFile);",
                            "      }",
                            "    }",
                            "    catch (g_err)",
                            "    {",
                            "      %ReportMessage%(\"SaveDocumentCopy : Failed to save document.\");",
                            "      break;",
                            "    }",
                            "    ",
                            "    if (! in_destFile.exists)",
                            "    {",
                            "      %ReportMessage%(\"SaveDocumentCopy : Saved document doesn't exist.\");",
                            "      break;",
                            "    }",
                            "  }",
                            "  while (false);",
                            "  ",
                            "  return document;",
                        });
}

} // namespace VizuModule_Extendscript
