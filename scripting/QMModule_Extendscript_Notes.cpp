// The find-or-create functions of the notes objects: the colour swatches, the
// notes layer, the notes object style with its group and the notes paragraph
// style with its group. Each looks its object up by its exact name and makes
// it, with its settings, only when the document has none of that name; an
// object that is found comes back as the user left it. The localized names
// are written into the texts when they are generated, at start-up.
#include "framework/EndOfLine.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

#include <initializer_list>
#include <QStringList>

namespace QMModule_Extendscript {

namespace {

namespace VE = VizuModule_Extendscript;
using VE::detail::FunctionTextFromLines;

// The codes go to %ReportCode% through ReportIfStillInvalid, each for one kind of object. The
// colour function has no code here: when its swatch is not valid, it ends in a Check instead.
constexpr int kErrCouldNotCreateNotesLayer = -1004;
constexpr int kErrCouldNotCreateNotesParagraphStyleGroup = -1101;
constexpr int kErrCouldNotCreateNotesParagraphStyle = -1102;
constexpr int kErrCouldNotCreateNotesObjectStyleGroup = -1103;
constexpr int kErrCouldNotCreateNotesObjectStyle = -1104;

// Two spaces per level. The generated function's body is at depth 1 and the inside of its "do"
// block at depth 2, so Indent(2) gives four spaces.
QString Indent(int depth)
{
    return QString(2 * depth, QLatin1Char(' '));
}

// The declaration of a variable holding a localized title, in the language
// current now, as the library writes it (without its own line end: the
// function text puts one before every line).
QString TitleLine(int depth, const QString& variable, const QString& key)
{
    QString line = VE::GetExtendscriptTextTitle(variable, key, false);
    // The size is asked for rather than taken as one, so a line end of two characters is removed
    // whole. A line end left here would put a blank line into the script.
    if (line.endsWith(EndOfLine())) line.chop(EndOfLine().size());
    return Indent(depth) + line;
}

// Lines of a block at a depth below the function body's.
void Add(QStringList& lines, int depth, std::initializer_list<const char*> block)
{
    // Each entry becomes one script line, so an empty entry gives a line of indentation alone,
    // used to set steps apart. Deeper nesting inside a block is written as leading spaces in the
    // entry itself.
    for (const char* line : block)
        lines << Indent(depth) + QString::fromUtf8(line);
}

// A check that leaves the function's block when it fails.
void Check(QStringList& lines, const QString& function, const QString& object, const QString& label)
{
    // The object is inserted as a script expression, while function and label are put between
    // quotes as they are, so those two must hold no quote or backslash. With "GetOrCreateColor",
    // "colors" and "Colors" the line reads: if (! %CheckIsValid%("GetOrCreateColor", colors,
    // "Colors")).
    lines << Indent(2) + QStringLiteral("if (! %CheckIsValid%(\"") + function + QStringLiteral("\", ") +
                 object + QStringLiteral(", \"") + label + QStringLiteral("\"))");
    // The break leaves the "do" block that FindOrCreate writes, so this text only works inside
    // that block. Put into a loop nested there, it would leave just the loop and the steps after
    // it would still run.
    Add(lines, 2, {"{", "  break;", "}", ""});
}

// The signal with the object's name when the object is still not valid.
void ReportIfStillInvalid(QStringList& lines, const QString& object, int code, const QString& name)
{
    // An object that was found passes this test as well as one just made, so the signal is sent
    // only when neither the lookup nor the creation gave a usable object.
    lines << Indent(2) + QStringLiteral("if (! %IsValid%(") + object + QStringLiteral("))");
    lines << Indent(2) + QStringLiteral("{");
    // The name is a script variable and goes in without quotes, so the signal carries the
    // localized name the variable holds when the script runs.
    lines << Indent(3) + QStringLiteral("%ReportCode%(") + QString::number(code) + QStringLiteral(", ") +
                 name + QStringLiteral(");");
    Add(lines, 2, {"  break;", "}", ""});
}

// The text around the block: the result, "do", the block, "while (false);",
// the result returned.
QString FindOrCreate(const QString& name, const QString& parameters, const QStringList& before,
                     const QStringList& block)
{
    // The lines in "before" stand ahead of the block and cannot use break. The layer function uses
    // them to give a parameter its default.
    QStringList lines = before;
    // The result starts as null and the blocks assign it in their last line, so any break on the
    // way makes the function return null. Callers therefore check what they get before using it.
    Add(lines, 1, {"var result = null;", "", "do", "{"});
    lines << block;
    // The condition is false, so the block runs once. The loop is there only to give break a place
    // to go: straight to the return.
    Add(lines, 1, {"}", "while (false);", "", "return result;"});
    return FunctionTextFromLines(name, parameters, lines);
}

// A group at the top level of the document's groups of one kind, found or
// made under its localized name.
QString GetOrCreateGroup(const QString& name, const QString& collection, const QString& collectionLabel,
                         const QString& variable, const QString& titleKey, int signal)
{
    // The title variable must end in "Name", since its last four characters are cut to name the
    // variable for the group: "notesObjectStyleGroupName" gives "notesObjectStyleGroup".
    const QString group = variable.chopped(4); // "...GroupName" -> "...Group"
    QStringList block;
    Check(block, name, QStringLiteral("in_Document"), QStringLiteral("Document"));
    // The collection's name serves twice, as the script variable and as the document's property,
    // so it must be spelled as the property is: var objectStyleGroups =
    // in_Document.objectStyleGroups;
    block << Indent(2) + QStringLiteral("var ") + collection + QStringLiteral(" = in_Document.") +
                 collection + QLatin1Char(';');
    Check(block, name, collection, collectionLabel);
    block << TitleLine(2, variable, titleKey);
    block << Indent(2) + QStringLiteral("var ") + group + QStringLiteral(" = ") + collection +
                 QStringLiteral(".itemByName(") + variable + QStringLiteral(");");
    block << Indent(2) + QStringLiteral("if (! %IsValid%(") + group + QStringLiteral("))");
    block << Indent(2) + QStringLiteral("{");
    // The group is added first and named in a second step. The name must be the same variable the
    // lookup used, or the next call would not find the group and would make another.
    block << Indent(3) + group + QStringLiteral(" = ") + collection + QStringLiteral(".add();");
    block << Indent(3) + group + QStringLiteral(".name = ") + variable + QLatin1Char(';');
    Add(block, 2, {"}", ""});
    ReportIfStillInvalid(block, group, signal, variable);
    block << Indent(2) + QStringLiteral("result = ") + group + QLatin1Char(';');
    return FindOrCreate(name, QStringLiteral("in_Document"), {}, block);
}

} // namespace

QString GetFunction_GetOrCreateColor()
{
    const QString name = QStringLiteral("GetOrCreateColor");
    QStringList block;
    Check(block, name, QStringLiteral("in_Document"), QStringLiteral("Document"));
    // The values become part of the swatch name, so one base name can stand for several colours:
    // "Text" with [0, 0, 0] is looked up as "Text [0,0,0]". A swatch found under that name is
    // returned without comparing its actual values.
    Add(block, 2,
        {
            "if (in_RGBValues.length != 3)",
            "{",
            "  %ReportMessage%(\"GetOrCreateColor : Incorrect number of color values: \" + "
            "in_RGBValues.length);",
            "  break;",
            "}",
            "",
            "var red = in_RGBValues[0];",
            "var green = in_RGBValues[1];",
            "var blue = in_RGBValues[2];",
            "var colorName = in_Name + \" [\" + red + \",\" + green + \",\" + blue + \"]\";",
            "",
            "var colors = in_Document.colors;",
        });
    Check(block, name, QStringLiteral("colors"), QStringLiteral("Colors"));
    // The swatch is in the document as soon as add() returns, before its name and values are set.
    // If one of those settings throws, the unfinished swatch is removed and the error thrown on,
    // so this failure reaches the caller as an exception and not as null. The colour space is set
    // before the values so that the three numbers are taken as RGB.
    Add(block, 2,
        {
            "var color = colors.itemByName(colorName);",
            "if (! %IsValid%(color))",
            "{",
            "  color = colors.add();",
            "  try",
            "  {",
            "    color.name = colorName;",
            "    color.space = ColorSpace.RGB;",
            "    color.colorValue = in_RGBValues;",
            "  }",
            "  catch (g_err)",
            "  {",
            "    color.remove();",
            "    throw g_err;",
            "  }",
            "}",
            "",
        });
    Check(block, name, QStringLiteral("color"), QStringLiteral("Color"));
    Add(block, 2, {"result = color;"});
    return FindOrCreate(name, QStringLiteral("in_Document, in_Name, in_RGBValues"), {}, block);
}

QString GetFunction_GetOrCreateNotesLayer()
{
    const QString name = QStringLiteral("GetOrCreateNotesLayer");
    QStringList before;
    // The loose comparison also matches null, so a caller may leave the argument out or pass null
    // and gets an unlocked layer.
    Add(before, 1, {"if (in_LockLayer == undefined)", "{", "  in_LockLayer = false;", "}", ""});
    QStringList block;
    Check(block, name, QStringLiteral("in_Document"), QStringLiteral("Document"));
    Add(block, 2, {"var layers = in_Document.layers;"});
    Check(block, name, QStringLiteral("layers"), QStringLiteral("Layers"));
    block << TitleLine(2, QStringLiteral("notesLayerName"), QStringLiteral("Script>>NotesLayerName"));
    // g_name is read when the script runs, unlike the title, so each value of g_name has its own
    // layer. Adding a layer makes it the active one, hence the user's active layer is remembered
    // before and put back after. The lock is set last, once the layer has its name and is
    // non-printing. in_LockLayer has no effect on a layer that already exists.
    Add(block, 2,
        {
            "notesLayerName += \" - \" + g_name;",
            "var notesLayer = layers.itemByName(notesLayerName);",
            "if (! %IsValid%(notesLayer))",
            "{",
            "  var activeLayer = in_Document.activeLayer;",
            "  notesLayer = layers.add();",
            "  notesLayer.name = notesLayerName;",
            "  notesLayer.printable = false;",
            "  notesLayer.locked = in_LockLayer;",
            "  in_Document.activeLayer = activeLayer;",
            "}",
            "",
        });
    ReportIfStillInvalid(block, QStringLiteral("notesLayer"), kErrCouldNotCreateNotesLayer,
                         QStringLiteral("notesLayerName"));
    Add(block, 2, {"result = notesLayer;"});
    return FindOrCreate(name, QStringLiteral("in_Document, in_LockLayer"), before, block);
}

QString GetFunction_GetOrCreateNotesObjectStyleGroup()
{
    return GetOrCreateGroup(
        QStringLiteral("GetOrCreateNotesObjectStyleGroup"), QStringLiteral("objectStyleGroups"),
        QStringLiteral("Object Style Groups"), QStringLiteral("notesObjectStyleGroupName"),
        QStringLiteral("Script>>NotesObjectStyleGroupName"), kErrCouldNotCreateNotesObjectStyleGroup);
}

QString GetFunction_GetOrCreateNotesObjectStyle()
{
    const QString name = QStringLiteral("GetOrCreateNotesObjectStyle");
    QStringList block;
    Check(block, name, QStringLiteral("in_Document"), QStringLiteral("Document"));
    Check(block, name, QStringLiteral("in_NoteShadows"), QStringLiteral("Enable Note Drop Shadow"));
    Check(block, name, QStringLiteral("in_NoteOpacity"), QStringLiteral("Note Opacity"));
    // The group function returns null when it fails, and the check that follows then ends this
    // function too, before a style is looked up.
    Add(block, 2, {"var objectStyleGroup = %GetOrCreateNotesObjectStyleGroup%(in_Document);"});
    Check(block, name, QStringLiteral("objectStyleGroup"), QStringLiteral("Notes Object Style Group"));
    Add(block, 2, {"var objectStyles = objectStyleGroup.objectStyles;"});
    Check(block, name, QStringLiteral("objectStyles"), QStringLiteral("Object Styles"));
    block << TitleLine(2, QStringLiteral("notesObjectStyleName"),
                       QStringLiteral("Script>>NotesObjectStyleName"));
    // Shadow and opacity are applied only while the style is being made, so other arguments on a
    // later call do not change an existing style. An opacity of 40 is written to the fill, while
    // 100 writes nothing and leaves the new style's own setting. The inset carries its unit, so it
    // does not depend on the document's measurement units.
    Add(block, 2,
        {
            "var notesObjectStyle = objectStyles.itemByName(notesObjectStyleName);",
            "if (! %IsValid%(notesObjectStyle))",
            "{",
            "  notesObjectStyle = objectStyles.add();",
            "  notesObjectStyle.name = notesObjectStyleName;",
            "  notesObjectStyle.appliedParagraphStyle = null;",
            "  notesObjectStyle.textFramePreferences.insetSpacing = \"5px\";",
            "  notesObjectStyle.enableTextFrameGeneralOptions = true;",
            "  if (in_NoteShadows)",
            "  {",
            "    notesObjectStyle.transparencySettings.dropShadowSettings.mode = ShadowMode.DROP;",
            "  }",
            "  ",
            "  var noteOpacity = %KeepValueInRange%(in_NoteOpacity, 0, 100);",
            "  if (noteOpacity < 100)",
            "  {",
            "    notesObjectStyle.fillTransparencySettings.blendingSettings.opacity = noteOpacity;",
            "  }",
            "}",
            "",
        });
    ReportIfStillInvalid(block, QStringLiteral("notesObjectStyle"), kErrCouldNotCreateNotesObjectStyle,
                         QStringLiteral("notesObjectStyleName"));
    Add(block, 2, {"result = notesObjectStyle;"});
    return FindOrCreate(name, QStringLiteral("in_Document, in_NoteShadows, in_NoteOpacity"), {}, block);
}

QString GetFunction_GetOrCreateNotesParagraphStyleGroup()
{
    return GetOrCreateGroup(
        QStringLiteral("GetOrCreateNotesParagraphStyleGroup"), QStringLiteral("paragraphStyleGroups"),
        QStringLiteral("Paragraph Style Groups"), QStringLiteral("notesParagraphStyleGroupName"),
        QStringLiteral("Script>>NotesParagraphStyleGroupName"), kErrCouldNotCreateNotesParagraphStyleGroup);
}

QString GetFunction_GetOrCreateNotesParagraphStyle()
{
    const QString name = QStringLiteral("GetOrCreateNotesParagraphStyle");
    QStringList block;
    Check(block, name, QStringLiteral("in_Document"), QStringLiteral("Document"));
    block << TitleLine(2, QStringLiteral("notesTextColorName"), QStringLiteral("Script>>NotesTextColorName"));
    // The swatch is fetched on every call, even when the style already exists, and comes before
    // the group: without a valid colour, neither group nor style is made. Its full name is the
    // localized title followed by " [0,0,0]".
    Add(block, 2, {"var notesTextColor = %GetOrCreateColor%(in_Document, notesTextColorName, [0, 0, 0]);"});
    Check(block, name, QStringLiteral("notesTextColor"), QStringLiteral("Notes Text Color"));
    Add(block, 2, {"var notesParagraphStyleGroup = %GetOrCreateNotesParagraphStyleGroup%(in_Document);"});
    Check(block, name, QStringLiteral("notesParagraphStyleGroup"),
          QStringLiteral("Notes Paragraph Style Group"));
    // The style is looked up in the notes group's own collection, so a style of the same name
    // elsewhere in the document is not taken for it.
    Add(block, 2, {"var notesParagraphStyles = notesParagraphStyleGroup.paragraphStyles;"});
    Check(block, name, QStringLiteral("notesParagraphStyles"), QStringLiteral("Notes Paragraph Styles"));
    block << TitleLine(2, QStringLiteral("notesParagraphStyleName"),
                       QStringLiteral("Script>>NotesParagraphStyleName"));
    Add(block, 2,
        {
            "var notesParagraphStyle = notesParagraphStyles.itemByName(notesParagraphStyleName);",
            "if (! %IsValid%(notesParagraphStyle))",
            "{",
            "  notesParagraphStyle = notesParagraphStyles.add();",
            "  notesParagraphStyle.name = notesParagraphStyleName;",
            "  notesParagraphStyle.appliedFont = \"Courier New\";",
            "  notesParagraphStyle.fillColor = notesTextColor;",
            "  notesParagraphStyle.pointSize = 12;",
            "}",
            "",
        });
    ReportIfStillInvalid(block, QStringLiteral("notesParagraphStyle"), kErrCouldNotCreateNotesParagraphStyle,
                         QStringLiteral("notesParagraphStyleName"));
    Add(block, 2, {"result = notesParagraphStyle;"});
    return FindOrCreate(name, QStringLiteral("in_Document"), {}, block);
}

} // namespace QMModule_Extendscript
