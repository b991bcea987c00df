// The PDF and the page previews of the document export.
//
// The PDF goes through a preset named after the program. A preset of that
// name that was there before (a user's) is used and kept; one this call made
// is removed afterwards. The application's viewPDF is set back, and a preset
// made here removed, whatever the export does.
//
// A preview is named by its page's id. The page range that selects a page is
// its section's name, without the section prefix only where the name begins
// with it, and the page's name. Master pages are exported from spreads added
// at the document's end with the master spread applied.
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

#include <QStringList>

namespace QMModule_Extendscript {

namespace {

using VizuModule_Extendscript::detail::FunctionTextFromLines;
using VizuModule_Extendscript::detail::Lines;

// The export of one page into its file and the report of how it went; kind
// is "Page" or "Master Page".
QStringList ExportPage(const QString& indent, const QString& file, const QString& pageString,
                       const QString& kind)
{
    return QStringList{
        indent + QStringLiteral("prefs.pageString = ") + pageString + QLatin1Char(';'),
        indent + QStringLiteral("in_Document.exportFile(ExportFormat.JPG, ") + file +
            QStringLiteral(", false);"),
        indent + QStringLiteral("if (%IsValid%(") + file + QStringLiteral(") && ") + file +
            QStringLiteral(".exists)"),
        indent + QLatin1Char('{'),
        indent + QStringLiteral("  %ReportProgress%(progressAmt, \"Exported ") + kind +
            QStringLiteral(" #\" + ") + pageString + QStringLiteral(");"),
        indent + QLatin1Char('}'),
        indent + QStringLiteral("else"),
        indent + QLatin1Char('{'),
        indent + QStringLiteral("  %ReportMessage%(\"SavePreviews : Failed to export ") + kind +
            QStringLiteral(" #\" + ") + pageString + QStringLiteral(");"),
        indent + QLatin1Char('}'),
    };
}

} // namespace

QString GetFunction_SavePDF()
{
    return FunctionTextFromLines(
        QStringLiteral("SavePDF"), QStringLiteral("in_app, in_Document, in_file"),
        Lines({
            "  var prefs = in_app.pdfExportPreferences;",
            "  var presets = in_app.pdfExportPresets;",
            "  var viewPDF = prefs.viewPDF;",
            "  var preset = null;",
            "  var created = false;",
            "  ",
            "  prefs.viewPDF = false;",
            "  try",
            "  {",
            "    preset = presets.itemByName(\"Quillmate\");",
            "    if (! %IsValid%(preset))",
            "    {",
            "      preset = presets.add({name: \"Quillmate\"});",
            "      created = true;",
            "    }",
            "    ",
            "    in_Document.exportFile(ExportFormat.PDF_TYPE, in_file, false, preset);",
            "    ",
            "    if (! created)",
            "    {",
            "      %ReportMessage%(\"Quillmate PDF preset already existed.\");",
            "    }",
            "  }",
            "  finally",
            "  {",
            "    try",
            "    {",
            "      if (created)",
            "      {",
            "        preset.remove();",
            "      }",
            "    }",
            "    finally",
            "    {",
            "      prefs.viewPDF = viewPDF;",
            "    }",
            "  }",
        }));
}

QString GetFunction_SavePreviews()
{
    const QString version =
        VizuModule_Extendscript::GetExtendscriptTitle(QStringLiteral("g_indesignScriptVersion"));
    QStringList body = Lines({
        "  if (! %CheckIsValid%(\"SavePreviews\", in_folder, \"Previews Folder\"))",
        "  {",
        "    return;",
        "  }",
        "  ",
        "  if (! in_folder.exists)",
        "  {",
        "    in_folder.create();",
        "  }",
        "  if (! in_folder.exists)",
        "  {",
        "    %ReportMessage%(\"SavePreviews : The previews folder does not exist.\");",
        "    return;",
        "  }",
        "  ",
        "  var folderLocation = in_folder.fsName;",
        "  ",
        "  var prefs = app.jpegExportPreferences;",
        "  prefs.jpegRenderingStyle = JPEGOptionsFormat.BASELINE_ENCODING;",
        "  prefs.jpegQuality = JPEGOptionsQuality.MEDIUM;",
    });
    body << QStringLiteral("  if (") + version + QStringLiteral(" >= 7.0)");
    body << Lines({
        "  {",
        "    prefs.exportResolution = 128;",
        "  }",
        "  else",
        "  {",
        "    prefs.resolution = 128;",
        "  }",
        "  prefs.exportingSpread = false;",
        "  prefs.jpegExportRange = ExportRangeOrAllPages.EXPORT_RANGE;",
        "  ",
        "  var pageName = function (in_section, in_page)",
        "  {",
        "    var name = in_section.name;",
        "    if (in_section.includeSectionPrefix && name.indexOf(in_section.sectionPrefix) == 0)",
        "    {",
        "      name = name.substring(in_section.sectionPrefix.length);",
        "    }",
        "    return name + in_page.name;",
        "  };",
        "  ",
        "  var pages = %CollectionToArray%(in_Document.pages);",
        "  var pagesNum = pages.length;",
        "  var progressNum = pagesNum + in_Document.masterSpreads.count();",
        "  var progressAmt = in_progress / progressNum;",
        "  ",
        "  for (var i = 0; i < pagesNum; i++)",
        "  {",
        "    var page = pages[i];",
        "    if (! %CheckIsValid%(\"SavePreviews\", page, \"Page\"))",
        "    {",
        "      continue;",
        "    }",
        "    var pageFile = %NewFile%(folderLocation + \"/\" + page.id + \".jpg\");",
        "    var section = page.appliedSection;",
        "    if (! %CheckIsValid%(\"SavePreviews\", section, \"Section\"))",
        "    {",
        "      continue;",
        "    }",
        "    var pageString = pageName(section, page);",
    });
    body << ExportPage(QStringLiteral("    "), QStringLiteral("pageFile"), QStringLiteral("pageString"),
                       QStringLiteral("Page"));
    body << Lines({
        "  }",
        "  ",
        "  for (var m = 0; m < in_Document.masterSpreads.count(); m++)",
        "  {",
        "    var masterSpread = in_Document.masterSpreads.item(m);",
        "    in_Document.spreads.add(LocationOptions.AT_END);",
        "    var newSpread = in_Document.spreads.add(LocationOptions.AT_END);",
        "    if (! %CheckIsValid%(\"SavePreviews\", newSpread, \"New Spread\"))",
        "    {",
        "      continue;",
        "    }",
        "    newSpread.allowPageShuffle = false;",
        "    var pagesAdd = masterSpread.pages.length - newSpread.pages.length;",
        "    for (var a = 0; a < pagesAdd; a++)",
        "    {",
        "      newSpread.pages.add(LocationOptions.AT_END);",
        "    }",
        "    newSpread.appliedMaster = masterSpread;",
        "    ",
        "    var masterPages = %CollectionToArray%(masterSpread.pages);",
        "    var newPages = %CollectionToArray%(newSpread.pages);",
        "    var pairs = Math.min(masterPages.length, newPages.length);",
        "    for (var p = 0; p < pairs; p++)",
        "    {",
        "      var masterPage = masterPages[p];",
        "      if (! %CheckIsValid%(\"SavePreviews\", masterPage, \"Master Page\"))",
        "      {",
        "        continue;",
        "      }",
        "      var masterFile = %NewFile%(folderLocation + \"/\" + masterPage.id + \".jpg\");",
        "      var newPage = newPages[p];",
        "      if (! %CheckIsValid%(\"SavePreviews\", newPage, \"New Page\"))",
        "      {",
        "        continue;",
        "      }",
        "      var masterSection = newPage.appliedSection;",
        "      if (! %CheckIsValid%(\"SavePreviews\", masterSection, \"Master Section\"))",
        "      {",
        "        continue;",
        "      }",
        "      var masterString = pageName(masterSection, newPage);",
    });
    body << ExportPage(QStringLiteral("      "), QStringLiteral("masterFile"), QStringLiteral("masterString"),
                       QStringLiteral("Master Page"));
    body << Lines({
        "    }",
        "  }",
    });
    return FunctionTextFromLines(QStringLiteral("SavePreviews"),
                                 QStringLiteral("in_Document, in_folder, in_progress"), body);
}

} // namespace QMModule_Extendscript
