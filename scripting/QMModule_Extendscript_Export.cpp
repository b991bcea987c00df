// The document export: the export of a document's files into a folder, and
// the two actions that run it, for a new Frettle Set's "Base" and for an
// assignment saved from the layout application.
//
// Both actions work only on documents they opened themselves: a document the
// user has open is copied to the script temp folder and the copy is exported.
// Whatever happens, even when the export raises, they close what they opened
// without saving and remove the temporary copy they wrote. A copy that cannot
// be written stops the work with Err_CouldNotSaveDocument.
//
// A file's path is the folder's platform path (fsName), "/" and the name, never
// the folder's URI form: NewFile takes a text as a platform path, so a title
// with a percent sign reaches the file of that name.
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

#include <QStringList>

namespace QMModule_Extendscript {

namespace {

using VizuModule_Extendscript::detail::FunctionTextFromLines;
using VizuModule_Extendscript::detail::Lines;
using VizuModule_Extendscript::detail::QuotedScriptString;

// The clean-up both actions end with: every document this call opened
// (g_ActiveDoc and its own copy, unless the user had them open before) is
// closed without saving, then the temporary copy is removed. A step that
// fails is reported and the next one still runs.
QStringList CleanUp(const QString& name)
{
    // Made into a quoted script literal once, since both handlers below append g_err to it. For
    // SaveAssignment_Action the report begins with "SaveAssignment_Action : Could not clean up: ".
    const QString failed = QuotedScriptString(name + QStringLiteral(" : Could not clean up: "));
    // Two variables are needed because SaveExportFiles puts the exported copy into g_ActiveDoc,
    // while ownDocument still holds the document the action opened. Both may also name the same
    // document, so validity is tested anew at each turn, after the earlier close. The documents
    // are closed before the file is removed, as the temporary copy may be one of them. tempCreated
    // guards the removal: tempDoc is set before the copy is written, and without the flag a file
    // this run did not write could be deleted. The lines begin with finally and must directly
    // follow a try or catch block.
    return QStringList{
        QStringLiteral("  finally"),
        QStringLiteral("  {"),
        QStringLiteral("    var ownDocuments = [g_ActiveDoc, ownDocument];"),
        QStringLiteral("    for (var d = 0; d < ownDocuments.length; d++)"),
        QStringLiteral("    {"),
        QStringLiteral("      try"),
        QStringLiteral("      {"),
        QStringLiteral(
            "        if (%IsValidDocument%(ownDocuments[d]) && ! isUserDocument(ownDocuments[d]))"),
        QStringLiteral("        {"),
        QStringLiteral("          ownDocuments[d].close(SaveOptions.NO);"),
        QStringLiteral("        }"),
        QStringLiteral("      }"),
        QStringLiteral("      catch (g_err)"),
        QStringLiteral("      {"),
        QStringLiteral("        %ReportMessage%(") + failed + QStringLiteral(" + g_err);"),
        QStringLiteral("      }"),
        QStringLiteral("    }"),
        QStringLiteral("    try"),
        QStringLiteral("    {"),
        QStringLiteral("      if (tempCreated)"),
        QStringLiteral("      {"),
        QStringLiteral("        tempDoc.remove();"),
        QStringLiteral("      }"),
        QStringLiteral("    }"),
        QStringLiteral("    catch (g_err)"),
        QStringLiteral("    {"),
        QStringLiteral("      %ReportMessage%(") + failed + QStringLiteral(" + g_err);"),
        QStringLiteral("    }"),
        QStringLiteral("  }"),
    };
}

// What the clean-up reads: the documents open before the action, the one it
// opened itself, and its temporary copy. The layout application's script
// dialect has no indexOf on arrays, so a loop tells a user's document.
QStringList ActionLocals()
{
    // The starting values let the clean-up run after a break at any point, even before a document
    // was opened. isUserDocument is nested in the action so that it sees that action's own
    // userDocuments; the list is empty again at each call.
    return Lines({
        "  var userDocuments = [];",
        "  var ownDocument = null;",
        "  var tempDoc = null;",
        "  var tempCreated = false;",
        "  ",
        "  function isUserDocument(in_doc)",
        "  {",
        "    for (var u = 0; u < userDocuments.length; u++)",
        "    {",
        "      if (userDocuments[u] == in_doc)",
        "      {",
        "        return true;",
        "      }",
        "    }",
        "    return false;",
        "  }",
        "  ",
    });
}

// The documents open before the action, so that it never closes one of them.
QStringList RememberUserDocuments(const char* indent)
{
    // These lines must come before the action's own app.open. Run later, they would count the
    // action's document as one of the user's, and the clean-up would leave it open.
    const QString I = QString::fromLatin1(indent);
    // The documents are copied into an array because app.documents changes as documents are opened
    // and closed, while the array keeps the state at this moment.
    return QStringList{
        I + QStringLiteral("for (var u = 0; u < app.documents.length; u++)"),
        I + QStringLiteral("{"),
        I + QStringLiteral("  userDocuments.push(app.documents[u]);"),
        I + QStringLiteral("}"),
    };
}

} // namespace

// Exports g_ActiveDoc and replaces it on the way: after SaveDocumentCopy the global holds the copy
// in the export folder, and labels, colours, markup, PDF and previews all work on that copy. The
// function returns nothing; a failed check is reported and leaves by break, and a raised error
// outside the colour loop goes to the calling action's catch. The caller therefore needs its own
// reference to the document it opened, which is what ownDocument is for.
QString GetFunction_SaveExportFiles()
{
    // The first part of the label key is fixed when the script is generated; the rest, made from
    // the title in in_prefs.Name, is known only when the script runs.
    const QString labelPrefix =
        QuotedScriptString(VizuModule_Extendscript::GetExtendscriptEngine().toLower() + QLatin1Char('-'));
    // The name of a script constant, not its value: the choice it controls is made when the script
    // runs, so one generated text serves both cases.
    const QString isInCopy = VizuModule_Extendscript::GetExtendscriptTitle(QStringLiteral("k_isInCopy"));
    // The folder is tested a second time because create tells a failure by its return value and
    // does not raise. A document without stories, or without one that is long enough, is reported
    // and still exported; so is a document whose file name is already taken. The story scan stops
    // at the first story of at least minStoryLength characters, counted from the end: with a
    // minimum of 20 and lengths 5, 20 and 12 it passes over 12 and stops at 20, while 5 and 12
    // alone lead to -11007.
    QStringList body = Lines({
        "  do",
        "  {",
        "    if (! %IsValidDocument%(g_ActiveDoc))",
        "    {",
        "      %ReportMessage%(\"SaveExportFiles : No activate document.\");",
        "      break;",
        "    }",
        "    ",
        "    if (g_ActiveDoc.stories.length < 1)",
        "    {",
        "      %ReportCode%(-11006);",
        "    }",
        "    ",
        "    if (! %CheckIsValid%(\"SaveExportFiles\", in_exportFolder, \"Export Folder\"))",
        "    {",
        "      break;",
        "    }",
        "    if (! in_exportFolder.exists)",
        "    {",
        "      in_exportFolder.create();",
        "    }",
        "    if (! in_exportFolder.exists)",
        "    {",
        "      %ReportMessage%(\"SaveExportFiles : The export folder does not exist.\");",
        "      break;",
        "    }",
        "    ",
        "    var title = in_prefs.Name;",
        "    var documentFileName = in_prefs.DocumentFile;",
        "    var pdfFileName = in_prefs.PDFFile;",
        "    var includeShortStories = in_prefs.IncludeShortStories;",
        "    var minStoryLength = in_prefs.MinStoryLength;",
        "    var assignmentName = title + \"-quillmate-assignment\";",
        "    var idmlFileName = \"Original.idml\";",
        "    var previewsFolderName = \"Previews\";",
        "    ",
        "    if (! includeShortStories && g_ActiveDoc.stories.length > 0)",
        "    {",
        "      var storyFound = false;",
        "      for (var s = g_ActiveDoc.stories.length - 1; s >= 0; s--)",
        "      {",
        "        if (g_ActiveDoc.stories[s].contents.length < minStoryLength)",
        "        {",
        "          continue;",
        "        }",
        "        storyFound = true;",
        "        break;",
        "      }",
        "      if (! storyFound)",
        "      {",
        "        %ReportCode%(-11007);",
        "      }",
        "    }",
        "    ",
        "    var documentFile = %NewFile%(in_exportFolder.fsName + \"/\" + documentFileName);",
        "    if (documentFile.exists)",
        "    {",
        "      %ReportMessage%(\"Document at export location already exists.\");",
        "    }",
        "    %Report%(1025, \"\", 1);",
        "    g_ActiveDoc = %SaveDocumentCopy%(g_ActiveDoc, documentFile);",
        "    if (! %IsValidDocument%(g_ActiveDoc))",
        "    {",
        "      %ReportCode%(-1022);",
        "      break;",
        "    }",
        "    ",
    });
    // Stands between the two blocks because it joins a generated literal to assignmentName, which
    // the block above declares and the block below needs through labelKey.
    body << QStringLiteral("    var labelKey = ") + labelPrefix + QStringLiteral(" + assignmentName;");
    // Each colour is converted on a duplicate, so the original keeps its colour space and only
    // gains a label such as "255 0 0". A colour whose space cannot be set raises at the first
    // assignment and stays without a label. duplicate goes back to null after its removal, so that
    // an error from insertLabel does not make the handler remove it twice. The loop runs downwards
    // because colours are added and removed inside it. The labels must be written before
    // exportFile, or the markup file would not carry them to LoadAssignment_Action.
    body << Lines({
        "    if (g_ActiveDoc.extractLabel(labelKey) == \"IMPORTED\")",
        "    {",
        "      g_ActiveDoc.insertLabel(labelKey, \"RE-EXPORTED\");",
        "    }",
        "    ",
        "    %Report%(1028, \"\", 30);",
        "    ",
        "    for (var c = g_ActiveDoc.colors.length - 1; c >= 0; c--)",
        "    {",
        "      var color = g_ActiveDoc.colors[c];",
        "      if (! %IsValid%(color))",
        "      {",
        "        continue;",
        "      }",
        "      var duplicate = null;",
        "      try",
        "      {",
        "        color.space = color.space;",
        "        duplicate = color.duplicate();",
        "        if (! %IsValid%(duplicate))",
        "        {",
        "          continue;",
        "        }",
        "        duplicate.space = ColorSpace.RGB;",
        "        var colorRGB = duplicate.colorValue[0] + \" \" + duplicate.colorValue[1] + \" \" + "
        "duplicate.colorValue[2];",
        "        duplicate.remove();",
        "        duplicate = null;",
        "        color.insertLabel(\"QM_RGB_VAL\", colorRGB);",
        "      }",
        "      catch (g_err)",
        "      {",
        "        // A copy left by a failed conversion must not reach the package.",
        "        try",
        "        {",
        "          if (%IsValid%(duplicate))",
        "          {",
        "            duplicate.remove();",
        "          }",
        "        }",
        "        catch (g_err)",
        "        {",
        "        }",
        "      }",
        "    }",
        "    ",
        "    var idmlFile = %NewFile%(in_exportFolder.fsName + \"/\" + idmlFileName);",
        "    g_ActiveDoc.exportFile(ExportFormat.INDESIGN_MARKUP, idmlFile, false);",
        "    ",
    });
    // Only the condition is written here; its opening brace is the first line of the next block,
    // so nothing may be put between the two.
    body << QStringLiteral("    if (! ") + isInCopy + QLatin1Char(')');
    body << Lines({
        "    {",
        "      %Report%(1026, \"\", 20);",
        "      var pdfFile = %NewFile%(in_exportFolder.fsName + \"/\" + pdfFileName);",
        "      %SavePDF%(app, g_ActiveDoc, pdfFile);",
        "      ",
        "      %Report%(1027, \"\", 20);",
        "      var previewsFolder = %NewFolder%(in_exportFolder.fsName + \"/\" + previewsFolderName);",
        "      %SavePreviews%(g_ActiveDoc, previewsFolder, 20);",
        "    }",
        "  }",
        "  while (false);",
    });
    return FunctionTextFromLines(QStringLiteral("SaveExportFiles"),
                                 QStringLiteral("in_exportFolder, in_prefs"), body);
}

// Exports the file in the global g_DocumentFile into the folder "Base" under in_folder. A saved
// document the user does not have open is exported directly. One the user has open goes through a
// temporary copy, opened unseen; one that was not open but counts as unsaved goes through a copy
// that is shown, since the second argument of app.open is ! userHasItOpen. Units and ruler origin
// are set on the document chosen this way, so the user's own settings are not touched.
QString GetFunction_CreateFrettleSetAction()
{
    const QString name = QStringLiteral("CreateFrettleSetAction");
    QStringList body = ActionLocals();
    // The inner try covers only the checking and opening of the file, which gives that failure its
    // own message. Its break and its return both leave through the finally added further down, so
    // the clean-up runs for them too.
    body << Lines({
        "  do",
        "  {",
        "    try",
        "    {",
        "      %ReportCode%(1030);",
        "      ",
        "      try",
        "      {",
    });
    body << QStringLiteral("        if (! %CheckIsValid%(") + QuotedScriptString(name) +
                QStringLiteral(", g_DocumentFile, \"g_DocumentFile\"))");
    body << Lines({
        "        {",
        "          break;",
        "        }",
    });
    // Filled just before app.open, because isUserDocument compares the opened document with this
    // list to decide whether a copy is needed.
    body << RememberUserDocuments("        ");
    body << Lines({
        "        g_ActiveDoc = app.open(g_DocumentFile, false);",
        "      }",
        "      catch (g_err)",
        "      {",
        "        %ReportMessage%(\"CreateFrettleSet : Failed to open g_DocumentFile.\");",
        "        return;",
        "      }",
        "      ",
        "      // A document the user has open is neither changed nor closed: its copy is exported.",
        "      var userHasItOpen = isUserDocument(g_ActiveDoc);",
        "      if (! userHasItOpen)",
        "      {",
        "        ownDocument = g_ActiveDoc;",
        "      }",
        "      ",
        "      var tempFolder = %GetTempFolder%();",
        "      tempDoc = %NewFile%(tempFolder.fsName + \"/\" + g_ActiveDoc.name);",
        "      ",
        "      if (userHasItOpen || ! g_ActiveDoc.saved)",
        "      {",
        "        if (! g_ActiveDoc.saved)",
        "        {",
        "          %ReportMessage%(\"Document needs to be saved.\", 1);",
        "        }",
        "        if (! %IsValidDocument%(%SaveDocumentCopy%(g_ActiveDoc, tempDoc, true)))",
        "        {",
        "          %ReportCode%(-1022);",
        "          break;",
        "        }",
        "        tempCreated = true;",
        "        g_ActiveDoc = app.open(tempDoc, ! userHasItOpen);",
        "        ownDocument = g_ActiveDoc;",
        "      }",
        "      ",
        "      %SetMeasurementUnits%(g_ActiveDoc, MeasurementUnits.points, MeasurementUnits.points);",
        "      %SetRulerOrigin%(g_ActiveDoc, RulerOrigin.SPREAD_ORIGIN);",
        "      ",
        "      var exportFolder = %NewFolder%(in_folder.fsName + \"/\" + \"Base\");",
        "      %SaveExportFiles%(exportFolder, in_prefs);",
        "    }",
        "    catch (g_err)",
        "    {",
        "      %ReportCode%(-1, g_err);",
        "    }",
    });
    // In this action the try stands inside the do loop, so the clean-up is set one step deeper and
    // the loop is closed after it. SaveAssignment_Action nests them the other way round and takes
    // the lines unshifted.
    for (const QString& line : CleanUp(name))
        body << QStringLiteral("  ") + line;
    body << Lines({
        "  }",
        "  while (false);",
    });
    return FunctionTextFromLines(name, QStringLiteral("in_folder, in_prefs"), body);
}

// Exports the document in front. It must have been saved, and its title must equal in_prefs.Name,
// so that an assignment is not written from another document; otherwise -1024 is reported with the
// title that was found. The work then goes through a temporary copy in every case, opened unseen,
// and SaveExportFiles writes straight into in_folder without a "Base" folder.
QString GetFunction_SaveAssignment_Action()
{
    const QString name = QStringLiteral("SaveAssignment_Action");
    QStringList body = ActionLocals();
    body << Lines({
        "  try",
        "  {",
        "    do",
        "    {",
        "      if (! %HasActiveDocument%())",
        "      {",
        "        %ReportMessage%(\"SaveAssignment : No open visible documents.\", -1);",
        "        break;",
        "      }",
        "      ",
    });
    // From the next line until the copy is opened, g_ActiveDoc is the user's own document. An
    // early break in that stretch reaches the clean-up with it, and this list is what keeps it
    // from being closed.
    body << RememberUserDocuments("      ");
    // tempCreated is set between the writing and the opening of the copy, so a copy that was
    // written but could not be opened is still removed.
    body << Lines({
        "      g_ActiveDoc = app.activeDocument;",
        "      if (! g_ActiveDoc.saved)",
        "      {",
        "        %ReportMessage%(\"SaveAssignment : Document has not been saved.\");",
        "        break;",
        "      }",
        "      ",
        "      var activeDocumentTitle = %GetDocumentTitle%(g_ActiveDoc);",
        "      var documentTitle = in_prefs.Name;",
        "      if (documentTitle != activeDocumentTitle)",
        "      {",
        "        %ReportCode%(-1024, activeDocumentTitle);",
        "        break;",
        "      }",
        "      ",
        "      %ReportCode%(1030);",
        "      ",
        "      var tempFolder = %GetTempFolder%();",
        "      tempDoc = %NewFile%(tempFolder.fsName + \"/\" + g_ActiveDoc.name);",
        "      if (! %IsValidDocument%(%SaveDocumentCopy%(g_ActiveDoc, tempDoc, true)))",
        "      {",
        "        %ReportCode%(-1022);",
        "        break;",
        "      }",
        "      tempCreated = true;",
        "      ",
        "      g_ActiveDoc = app.open(tempDoc, false);",
        "      ownDocument = g_ActiveDoc;",
        "      %SaveExportFiles%(in_folder, in_prefs);",
        "    }",
        "    while (false);",
        "  }",
        "  catch (g_err)",
        "  {",
        "    %ReportCode%(-1, g_err);",
        "  }",
    });
    body << CleanUp(name);
    return FunctionTextFromLines(name, QStringLiteral("in_folder, in_prefs"), body);
}

} // namespace QMModule_Extendscript
