// The functions that bring an assignment back into the layout application:
// the load action that opens the edited package and places the notes, the
// generate action that saves the result as a new document, and the two that
// place the notes of a notes file, one frame per note.
//
// Whatever goes wrong after the package is open, the document is left as the
// user had it set up: the notes layer locked, the colour labels empty, units,
// ruler origin and zero point as they were. A note the application refuses
// is reported and skipped; the others are placed.
#include "framework/EndOfLine.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

#include <QStringList>

namespace QMModule_Extendscript {

namespace {

namespace VE = VizuModule_Extendscript;
using VE::detail::FunctionText;
using VE::detail::FunctionTextFromLines;

} // namespace

// The script function returns nothing: its result is g_ActiveDoc, null when the package was
// invalid or could not be opened, otherwise the open document. An error after the opening is
// reported and not raised again, so the caller finds g_ActiveDoc set even when the notes failed. A
// notes file that does not exist ends the notes part without a report, and the document stays open
// with no notes added. GenerateDocument_Action calls this with in_showDoc false, the
// LoadAssignment main script with true.
QString GetFunction_LoadAssignment_Action()
{
    // The do ... while (false) gives break a target, so a failed check leaves the notes part and
    // still passes through finally. savedZeroPoint starts as null because the switch of units may
    // raise before the zero point is read; finally then leaves the zero point alone.
    // ignoreWhitespace has to be false before new XML parses the text, or blanks in the notes
    // could be dropped. The colour loop empties the QM_RGB_VAL labels that SaveExportFiles writes;
    // an error on one label is swallowed so that the remaining colours and the settings still get
    // their turn.
    return FunctionText(
        QStringLiteral("LoadAssignment_Action"),
        QStringLiteral("in_importFile, in_notesFile, in_showDoc, in_NoteShadows, in_NoteOpacity"),
        {
            // A document of an earlier run is never worked on.
            "  g_ActiveDoc = null;",
            "  if (! %IsValid%(in_importFile))",
            "  {",
            "    %ReportCode%(-1, \"LoadAssignment : Invalid in_importFile\");",
            "    return;",
            "  }",
            "  ",
            "  try",
            "  {",
            "    g_ActiveDoc = app.open(in_importFile, in_showDoc);",
            "  }",
            "  catch (g_err)",
            "  {",
            "    g_ActiveDoc = null;",
            "    %ReportCode%(-1, \"LoadAssignment : Invalid in_importFile: \" + g_err);",
            "    return;",
            "  }",
            "  ",
            "  var savedMeasurementUnitsHorizontal = %GetMeasurementUnitsHorizontal%(g_ActiveDoc);",
            "  var savedMeasurementUnitsVertical = %GetMeasurementUnitsVertical%(g_ActiveDoc);",
            "  var savedRulerOrigin = %GetRulerOrigin%(g_ActiveDoc);",
            "  var savedZeroPoint = null;",
            "  ",
            "  try",
            "  {",
            "    %SetMeasurementUnits%(g_ActiveDoc, MeasurementUnits.points, MeasurementUnits.points);",
            "    %SetRulerOrigin%(g_ActiveDoc, RulerOrigin.SPREAD_ORIGIN);",
            // Notes are measured from the spread's top left corner.
            "    savedZeroPoint = g_ActiveDoc.zeroPoint;",
            "    g_ActiveDoc.zeroPoint = [0, 0];",
            "    ",
            "    do",
            "    {",
            "      if (! %CheckIsValid%(\"LoadAssignment\", in_notesFile, \"Notes File\"))",
            "      {",
            "        break;",
            "      }",
            "      ",
            "      if (! in_notesFile.exists)",
            "      {",
            "        break;",
            "      }",
            "      ",
            "      var notesXMLString = %GetFileContents%(in_notesFile);",
            "      XML.prettyPrinting = false;",
            "      XML.ignoreWhitespace = false;",
            "      var notesXML = new XML(notesXMLString);",
            "      %LoadNotes%(notesXML, g_ActiveDoc, in_NoteShadows, in_NoteOpacity);",
            "    }",
            "    while (false);",
            "  }",
            "  catch (g_err)",
            "  {",
            "    %ReportCode%(-1, \"LoadAssignment : \" + g_err);",
            "  }",
            "  finally",
            "  {",
            "    var colorsBound = g_ActiveDoc.colors.length - 1;",
            "    for (var colorIdx = colorsBound; colorIdx >= 0; colorIdx--)",
            "    {",
            "      var color = g_ActiveDoc.colors[colorIdx];",
            "      if (! %IsValid%(color))",
            "      {",
            "        continue;",
            "      }",
            "      ",
            "      try",
            "      {",
            "        var val = color.extractLabel(\"QM_RGB_VAL\");",
            "        if (val.length <= 0)",
            "        {",
            "          continue;",
            "        }",
            "        ",
            "        color.insertLabel(\"QM_RGB_VAL\", \"\");",
            "      }",
            "      catch (g_err){}",
            "    }",
            "    ",
            // The zero point was read in points: it goes back before the units do.
            "    if (savedZeroPoint != null)",
            "    {",
            "      g_ActiveDoc.zeroPoint = savedZeroPoint;",
            "    }",
            "    ",
            "    %SetMeasurementUnits%(g_ActiveDoc, savedMeasurementUnitsHorizontal, "
            "savedMeasurementUnitsVertical);",
            "    %SetRulerOrigin%(g_ActiveDoc, savedRulerOrigin);",
            "  }",
        });
}

// Runs the load without showing the document, then saves under in_destFile and closes. The load
// hands its document over through the global g_ActiveDoc, not through a return value, so the
// validity test after the call is what tells a failed opening from a successful one. Notes that
// were refused do not stop the saving, because the load reports them and returns normally.
QString GetFunction_GenerateDocument_Action()
{
    // save gives back the document under its new file, and g_ActiveDoc has to take that result so
    // that the close at the end reaches the saved document. The first progress report, 1005, is
    // made here; the LoadAssignment main script makes the same report itself before its action
    // call, so moving it into the shared load would report it twice.
    return FunctionText(
        QStringLiteral("GenerateDocument_Action"),
        QStringLiteral("in_importFile, in_notesFile, in_destFile, in_NoteShadows, in_NoteOpacity"),
        {
            "  %Report%(1005, \"\", 1);",
            "  var showDoc = false;",
            "  %LoadAssignment_Action%(in_importFile, in_notesFile, showDoc, in_NoteShadows, "
            "in_NoteOpacity);",
            // The load has told why there is no document; there is nothing to save.
            "  if (! %IsValid%(g_ActiveDoc))",
            "  {",
            "    return;",
            "  }",
            "  ",
            "  try",
            "  {",
            "    %Report%(1025, \"\", 90);",
            "    g_ActiveDoc = g_ActiveDoc.save(in_destFile);",
            "  }",
            "  catch (g_err)",
            "  {",
            "    %ReportMessage%(\"GenerateDocument : Failed to save document.\");",
            "    return;",
            "  }",
            "  ",
            "  g_ActiveDoc.close();",
        });
}

// Places the notes one by one through LoadNote and owns the lock of the notes layer: it unlocks
// the layer once before the loop and locks it again in finally. LoadNote fetches the same layer
// but does no unlocking, so it depends on being called from here. With no Note elements the
// function leaves before the layer is fetched, so a document without notes does not gain a notes
// layer from this call.
QString GetFunction_LoadNotes()
{
    // contents is an XML list, whose length is a method and needs the parentheses, unlike the
    // length of an array. The inner try stands inside the loop so that one refused note costs only
    // that note; the outer try has no catch, and an error it lets through reaches the handler in
    // LoadAssignment_Action after the layer is locked again.
    return FunctionText(QStringLiteral("LoadNotes"),
                        QStringLiteral("in_notesXML, in_Document, in_NoteShadows, in_NoteOpacity"),
                        {
                            "  do",
                            "  {",
                            "    if (! %CheckIsValid%(\"LoadNotes\", in_notesXML, \"XML Notes\"))",
                            "    {",
                            "      break;",
                            "    }",
                            "    ",
                            "    var contents = in_notesXML.child(\"Note\");",
                            "    var contentsLength = contents.length();",
                            "    if (contentsLength <= 0)",
                            "    {",
                            "      break;",
                            "    }",
                            "    ",
                            "    var notesLayer = %GetOrCreateNotesLayer%(in_Document);",
                            "    if (! %CheckIsValid%(\"LoadNotes\", notesLayer, \"Notes Layer\"))",
                            "    {",
                            "      break;",
                            "    }",
                            "    ",
                            "    notesLayer.locked = false;",
                            "    try",
                            "    {",
                            "      for (var contentIdx = 0; contentIdx < contentsLength; contentIdx++)",
                            "      {",
                            "        var noteXML = contents[contentIdx];",
                            "        var noteName = %GetXMLNodeName%(noteXML);",
                            "        if (noteName != \"Note\")",
                            "        {",
                            "          %ReportMessage%(\"LoadNotes : Unrecognized tag: \" + noteName);",
                            "          continue;",
                            "        }",
                            "        ",
                            // A note the application refuses is told and left out; the rest go on.
                            "        try",
                            "        {",
                            "          %LoadNote%(noteXML, in_Document, in_NoteShadows, in_NoteOpacity);",
                            "        }",
                            "        catch (g_err)",
                            "        {",
                            "          %ReportCode%(-1, \"LoadNote : \" + g_err);",
                            "        }",
                            "      }",
                            "    }",
                            "    finally",
                            "    {",
                            "      notesLayer.locked = true;",
                            "    }",
                            "  }",
                            "  while (false);",
                        });
}

// Turns one Note element into a text frame on its spread. SpreadIdx counts the master spreads
// first and the ordinary spreads after them: with 2 master spreads, 1 is the second master and 3
// is spreads[3 - 2], the second ordinary spread. All lookups that can fail on their own come
// before the frame is added, the background colour excepted. Failed checks leave by break, errors
// travel on to LoadNotes, which reports them and takes the next note.
QString GetFunction_LoadNote()
{
    // The colour's name comes from a title looked up while the script is generated, not from the
    // notes file. The line has to declare notesBackgroundColorName, because the GetOrCreateColor
    // call further down uses that variable.
    QString colorNameLine =
        VE::GetExtendscriptTextTitle(QStringLiteral("notesBackgroundColorName"),
                                     QStringLiteral("Script>>NotesBackgroundColorName"), false);
    // The line is set between others in the list, so a line end of its own would leave a blank
    // line in the script. A line that comes without one is kept as it is.
    if (colorNameLine.endsWith(EndOfLine())) colorNameLine.chop(EndOfLine().size());

    // An unreadable SpreadIdx parses to NaN. NaN is not less than any length, so it takes the else
    // branch and finds no spread there; the Spread check that follows then ends the note. The same
    // check catches an index beyond the last ordinary spread.
    QStringList lines{
        QStringLiteral("  do"),
        QStringLiteral("  {"),
        QStringLiteral("    var text = %GetXMLNodeContent%(in_noteXML);"),
        QStringLiteral("    var spreadIdx = parseInt(%GetXMLNodeAttribute%(in_noteXML, \"SpreadIdx\"));"),
        QStringLiteral("    "),
        QStringLiteral("    var spreads = %CollectionToArray%(in_Document.spreads);"),
        QStringLiteral("    var spreadsLength = spreads.length;"),
        QStringLiteral("    var mSpreads = %CollectionToArray%(in_Document.masterSpreads);"),
        QStringLiteral("    var mSpreadsLength = mSpreads.length;"),
        QStringLiteral("    "),
        QStringLiteral("    var spread = null;"),
        QStringLiteral("    if (spreadIdx < mSpreadsLength)"),
        QStringLiteral("    {"),
        QStringLiteral("      spread = mSpreads[spreadIdx];"),
        QStringLiteral("    }"),
        QStringLiteral("    else"),
        QStringLiteral("    {"),
        QStringLiteral("      spread = spreads[spreadIdx - mSpreadsLength];"),
        QStringLiteral("    }"),
        QStringLiteral("    "),
    };
    // Appends the validity test for one script variable. The break in it leaves the enclosing do
    // ... while (false), so a check may stand only inside that loop and after the line that
    // declares its variable. Both texts go into the script as they are, so the label must not
    // contain a quotation mark or a backslash.
    const auto check = [&lines](const char* object, const char* label) {
        lines << QStringLiteral("    if (! %CheckIsValid%(\"LoadNote\", ") + QString::fromLatin1(object) +
                     QStringLiteral(", \"") + QString::fromLatin1(label) + QStringLiteral("\"))")
              << QStringLiteral("    {") << QStringLiteral("      break;") << QStringLiteral("    }")
              << QStringLiteral("    ");
    };
    check("spread", "Spread");
    // Writes seven declarations. The attribute keeps its spelling while the variable is lower
    // case: Red gives var red = parseFloat(...) on the attribute "Red". The later lines rely on
    // these names in [red,green,blue] and [top, left, bottom, right]. The two-argument arg
    // replaces %1 and %2 and leaves the percent signs around the function name alone, since no
    // digit follows them.
    for (const char* bound : {"left", "top", "right", "bottom", "Red", "Green", "Blue"})
        lines << QStringLiteral("    var %1 = parseFloat(%GetXMLNodeAttribute%(in_noteXML, \"%2\"));")
                     .arg(QString::fromLatin1(bound).toLower(), QString::fromLatin1(bound));
    lines << QStringLiteral("    ");
    check("text", "Text");
    // An empty note is reported by its own code and left before anything is created for it, so
    // there is no frame to take away.
    lines << QStringLiteral("    if (text.length == 0)") << QStringLiteral("    {")
          << QStringLiteral("      %ReportCode%(-11003);") << QStringLiteral("      break;")
          << QStringLiteral("    }") << QStringLiteral("    ");
    lines << QStringLiteral("    var notesLayer = %GetOrCreateNotesLayer%(in_Document);");
    check("notesLayer", "Notes Layer");
    // Shadows and opacity go to the object style, not to the single frame; the frame receives them
    // when the style is applied.
    lines << QStringLiteral("    var notesObjectStyle = %GetOrCreateNotesObjectStyle%(in_Document, "
                            "in_NoteShadows, in_NoteOpacity);");
    check("notesObjectStyle", "Notes Object Style");
    lines << QStringLiteral("    var notesParagraphStyle = %GetOrCreateNotesParagraphStyle%(in_Document);");
    check("notesParagraphStyle", "Notes Content Paragraph Style");
    lines << QStringLiteral("    var defaultCharacterStyle = %GetDefaultCharacterStyle%(in_Document);");
    check("defaultCharacterStyle", "Default Character Style");
    // The frame exists from the first of these lines on, so everything after it runs under try,
    // and placed turns true only as the last step. A break for an invalid colour or a raised error
    // both find placed false in finally, and the frame is removed. There is no catch, so the error
    // still reaches LoadNotes. The object style is applied before the fill colour, because a style
    // applied afterwards could replace the note's own colour. The text styles are set on the empty
    // frame's first insertion point so that the text put in last takes them on.
    lines << QStringLiteral("    var textFrame = spread.textFrames.add(notesLayer);")
          << QStringLiteral("    var placed = false;")
          // A frame that cannot be finished does not stay behind.
          << QStringLiteral("    try") << QStringLiteral("    {") << QStringLiteral("      ") + colorNameLine
          << QStringLiteral("      var notesBackgroundColor = %GetOrCreateColor%(in_Document, "
                            "notesBackgroundColorName, [red,green,blue]);")
          << QStringLiteral(
                 "      if (! %CheckIsValid%(\"LoadNote\", notesBackgroundColor, \"Notes Background "
                 "Color\"))")
          << QStringLiteral("      {") << QStringLiteral("        break;") << QStringLiteral("      }")
          << QStringLiteral("      ")
          << QStringLiteral("      textFrame.appliedObjectStyle = notesObjectStyle;")
          << QStringLiteral("      textFrame.fillColor = notesBackgroundColor;")
          << QStringLiteral("      textFrame.geometricBounds = [top, left, bottom, right];")
          << QStringLiteral(
                 "      textFrame.insertionPoints.item(0).appliedParagraphStyle = notesParagraphStyle;")
          << QStringLiteral(
                 "      textFrame.insertionPoints.item(0).appliedCharacterStyle = defaultCharacterStyle;")
          << QStringLiteral("      textFrame.contents = text;") << QStringLiteral("      placed = true;")
          << QStringLiteral("    }") << QStringLiteral("    finally") << QStringLiteral("    {")
          << QStringLiteral("      if (! placed)") << QStringLiteral("      {")
          << QStringLiteral("        textFrame.remove();") << QStringLiteral("      }")
          << QStringLiteral("    }") << QStringLiteral("  }") << QStringLiteral("  while (false);");
    // The parameter names must match those used inside the lines, and their order must match the
    // call in LoadNotes.
    return FunctionTextFromLines(QStringLiteral("LoadNote"),
                                 QStringLiteral("in_noteXML, in_Document, in_NoteShadows, in_NoteOpacity"),
                                 lines);
}

} // namespace QMModule_Extendscript
