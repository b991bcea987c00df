// The generate-document and load-assignment scripts, as the program's script
// module assembles them, run in the layout host on an assignment's edited
// package: a table of notes files, each generated document opened again to
// see its notes layer, frames, swatches, labels and view settings; a failed
// open; two loads into one document; the notes drawn on the page previews;
// and the exact texts of the four functions.
#include "framework/FolderItem.h"
#include "GoldenText.h"
#include "library/files/VizuModule_FolderItem.h"
#include "ProgramRunSupport.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/Es3Script.h"
#include "tests/common/FrettledPackage.h"
#include "tests/common/PageImages.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>
#include <vector>

namespace QM = QMModule_Extendscript;
namespace VE = VizuModule_Extendscript;

namespace {

// The "Chapter 3" at the end is the name the tests hand to the scripts, so another name there
// needs another layer name here.
const QString kLayer = QStringLiteral("Quillmate Notes - Chapter 3");
const QString kBackground = QStringLiteral("Quillmate Notes Background Color ");

// What a document holds of the notes, read in points from each spread's top
// left corner; the view settings it had are read first, as it has them.
const QString kInspect = QStringLiteral(R"JS(
function inspect(doc) {
  var view = doc.viewPreferences;
  var units = [view.horizontalMeasurementUnits, view.verticalMeasurementUnits, view.rulerOrigin];
  var seen = {
    units: [view.horizontalMeasurementUnits == MeasurementUnits.MILLIMETERS,
            view.verticalMeasurementUnits == MeasurementUnits.PICAS,
            view.rulerOrigin == RulerOrigin.PAGE_ORIGIN].join(),
    zero: doc.zeroPoint.join(),
    modified: doc.modified,
    layers: [], frames: [], swatches: [], labels: []
  };
  view.horizontalMeasurementUnits = MeasurementUnits.POINTS;
  view.verticalMeasurementUnits = MeasurementUnits.POINTS;
  view.rulerOrigin = RulerOrigin.SPREAD_ORIGIN;
  var zero = doc.zeroPoint;
  doc.zeroPoint = [0, 0];
  for (var i = 0; i < doc.layers.length; i++) {
    var layer = doc.layers[i];
    if (layer.name.indexOf("Quillmate") == 0)
      seen.layers.push([layer.name, layer.locked, layer.printable].join("|"));
  }
  var spreads = doc.masterSpreads.everyItem().getElements().concat(doc.spreads.everyItem().getElements());
  for (var s = 0; s < spreads.length; s++) {
    var frames = spreads[s].textFrames.everyItem().getElements();
    for (var f = 0; f < frames.length; f++) {
      var t = frames[f];
      if (t.itemLayer.name.indexOf("Quillmate") != 0) continue;
      var point = t.insertionPoints.item(0);
      seen.frames.push([s, t.geometricBounds.join(","), t.fillColor.name, t.appliedObjectStyle.name,
                        point.appliedParagraphStyle.name, point.appliedCharacterStyle.name, t.contents].join("|"));
    }
  }
  for (var c = 0; c < doc.colors.length; c++) {
    var color = doc.colors[c];
    if (color.name.indexOf("Quillmate Notes Background") == 0) seen.swatches.push(color.name);
    var label = color.extractLabel("QM_RGB_VAL");
    if (label.length > 0) seen.labels.push(color.name + "=" + label);
  }
  doc.zeroPoint = zero;
  view.horizontalMeasurementUnits = units[0];
  view.verticalMeasurementUnits = units[1];
  view.rulerOrigin = units[2];
  return seen;
}
)JS");

// Mirrors the object that inspect() returns. Inspect() fills it by position, so a field added or
// moved here must be added or moved there as well.
struct Seen
{
    // Three answers joined by commas: horizontal unit is millimetres, vertical unit is picas,
    // ruler origin is the page.
    QString units;
    // Read before inspect() switches to points, so it is in the document's own units.
    QString zero;
    // Taken before inspect() touches the view settings, so that its own changes cannot show up
    // here.
    bool modified = false;
    // Name, locked and printable joined by bars, for layers whose name begins with "Quillmate".
    QStringList layers;
    // One line per text frame on such a layer, in the order of the spreads. The number in front
    // counts the master spreads first, and the bounds run top, left, bottom, right.
    QStringList frames;
    // Background colours only; the text colour swatch has another prefix and is not counted.
    QStringList swatches;
    // Colours that carry a QM_RGB_VAL label, as name=label. The tests expect none in a finished
    // document.
    QStringList labels;
};

// A value that is missing or not an array gives an empty list, not an error.
QStringList Texts(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& item : value.toArray())
        texts << item.toString();
    return texts;
}

// A note element; an attribute given as nullptr is left out.
QString Note(const char* spread, const char* left, const char* top, const char* right, const char* bottom,
             const char* red, const char* green, const char* blue, const char* text, const char* tag = "Note")
{
    // The id is the same for each note built here, so notes in one file share it.
    QString note = QStringLiteral("<%1 id=\"7\"").arg(QString::fromLatin1(tag));
    // The bounds are given as left, top, right, bottom, whereas Frame() and the document state
    // them as top, left, bottom, right. Note("2", "20", "30", "220", "130", ...) therefore comes
    // back as "30,20,130,220".
    const std::pair<const char*, const char*> attributes[]{
        {"SpreadIdx", spread}, {"left", left}, {"top", top},     {"right", right},
        {"bottom", bottom},    {"Red", red},   {"Green", green}, {"Blue", blue}};
    for (const auto& [name, value] : attributes)
        if (value)
            note += QStringLiteral(" %1=\"%2\"").arg(QString::fromLatin1(name), QString::fromLatin1(value));
    // The text goes in unescaped, so a caller must not pass characters that XML reserves. Both
    // values are filled in by one arg() call, which keeps a percent sign in the text from being
    // taken for a place marker.
    return note + QStringLiteral(">%1</%2>").arg(QString::fromUtf8(text), QString::fromLatin1(tag));
}

QString Notes(const QStringList& notes)
{
    // An empty list still gives a well-formed file with a Notes element that holds only white
    // space. That is a different case from a file of no bytes, which the scripts report as an
    // error.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Notes>\n  ") +
           notes.join(QStringLiteral("\n  ")) + QStringLiteral("\n</Notes>\n");
}

// A note as the document shows it: spread, bounds, swatch, styles and text.
QString Frame(int spread, const char* bounds, const char* rgb, const char* text)
{
    // The parts and bars must match the join in inspect() exactly, since the lines are compared as
    // whole strings. Line breaks must be written as the document holds them: a "\n" in the notes
    // file is expected as "\r" here.
    return QStringLiteral("%1|%2|Quillmate Notes Background Color [%3]|Quillmate Notes Object Style|"
                          "Quillmate Notes Paragraph Style|[No character style]|%4")
        .arg(spread)
        .arg(QString::fromLatin1(bounds), QString::fromLatin1(rgb), QString::fromUtf8(text));
}

// Each test writes its input files into the test folder, runs a whole script through Generate() or
// Load(), and checks the report lines it returns. Inspect() or Reopened() then tells what the
// document really holds, independently of what the script reported.
class AssignmentLoadScriptRunTest : public qmtest::ProgramRunTest
{
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        // A failure here is fatal, so GoogleTest skips the test body rather than running it
        // without its package.
        ASSERT_TRUE(qmtest::WriteFrettledPackage(Path(QStringLiteral("Frettled.idml"))));
    }
    void TearDown() override
    {
        // Undone before the base class tears down, the reverse of the order in SetUp().
        QM::Takedown();
        ProgramRunTest::TearDown();
    }

    // The notes file as given; none for a null text.
    void WriteNotes(const QString* notes)
    {
        // Several cases share this file name, so the file of the case before has to go first;
        // otherwise a case without notes would read the old ones.
        QFile::remove(Path(QStringLiteral("Notes.xml")));
        if (!notes) return;
        QFile file(Path(QStringLiteral("Notes.xml")));
        // A failed assertion leaves only this helper; the test is marked as failed but its body
        // runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // An empty string is not the same as a null pointer: it leaves a file of no bytes. The
        // file is closed when this function returns, so the text is on disk before a script reads
        // it.
        file.write(notes->toUtf8());
    }

    // Runs the whole generate script; the report lines, newest first.
    QStringList Generate(const QString& import, const QString& destination)
    {
        const QString script = QM::GetExtendscript_GenerateDocument(
            QStringLiteral("Chapter 3"), Item(import), Item(QStringLiteral("Notes.xml")), Item(destination),
            FolderItem::FromPath(m_reportPath), false, 100);
        // The checks on the reply do not stop the run, so the caller still gets the report lines
        // to print. A script that meets bad input must neither throw out of the host nor raise an
        // alert; it may only write to the report.
        const qmtest::HostReply reply = m_host.Run(script);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
        // Callers compare exact line counts after each run, so the lines of an earlier run must
        // not be among these.
        return TakeReports();
    }
    QStringList Load(const QString& import)
    {
        // Unlike the generate script this one gets no destination: the document stays open and
        // unsaved, and the caller inspects it in place.
        const QString script = QM::GetExtendscript_LoadAssignment(
            QStringLiteral("Chapter 3"), Item(import), Item(QStringLiteral("Notes.xml")),
            FolderItem::FromPath(m_reportPath), false, 100);
        const qmtest::HostReply reply = m_host.Run(script);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
        return TakeReports();
    }

    // What the document of that expression holds of the notes.
    Seen Inspect(const QString& document)
    {
        // The function, its helpers and the call go to the host as one script, whose value is the
        // JSON text. The document expression is pasted in as it stands and is evaluated once, so
        // it may also open a file.
        const QString json = Value(kInspect + qmtest::Es3Helpers() + QStringLiteral("t_json(inspect(") +
                                   document + QStringLiteral("));"));
        // Text that is not JSON gives an empty object, and so empty fields. Cases that expect no
        // notes still notice this, because they also compare the units with "true,true,true".
        const QJsonObject seen = QJsonDocument::fromJson(json.toUtf8()).object();
        return {seen[QStringLiteral("units")].toString(),  seen[QStringLiteral("zero")].toString(),
                seen[QStringLiteral("modified")].toBool(), Texts(seen[QStringLiteral("layers")]),
                Texts(seen[QStringLiteral("frames")]),     Texts(seen[QStringLiteral("swatches")]),
                Texts(seen[QStringLiteral("labels")])};
    }
    // The saved document opened again, inspected and closed.
    Seen Reopened(const QString& name)
    {
        // Opened without a window. The name must be that of a file in the test folder, and it also
        // finds the open document again for closing.
        const Seen seen = Inspect(QStringLiteral("app.open(File(dir + \"%1\"), false)").arg(name));
        // Closed without saving, so the view changes inspect() made on the way cannot reach the
        // file.
        Value(QStringLiteral("app.documents.itemByName(\"%1\").close(SaveOptions.NO);").arg(name));
        return seen;
    }
};

// The view the package was made with, as the document shows it again:
// millimetres and picas from the page origin, the zero point 36 and 18 points.
const QString kUnits = QStringLiteral("true,true,true");
// 36 points are 36 / 72 * 25.4 = 12.7 millimetres across, and 18 points are 18 / 12 = 1.5 picas
// down.
const QString kZero = QStringLiteral("12.7,1.5");

TEST_F(AssignmentLoadScriptRunTest, GeneratedDocumentsShowThePlaceableNotesOfTheirNotesFile)
{
    // Stands last in the rows with faulty notes, so that its frame proves that the script went on
    // after them.
    const QString valid = Note("2", "20", "30", "220", "130", "255", "233", "22", "Check this");
    struct Case
    {
        // Printed with each failure, since all rows run within one test.
        const char* label;
        // An empty string is a third state beside no file and a file with text: the file exists
        // but has no content.
        std::optional<QString> notes; // nothing: no notes file
        QStringList frames;
        QStringList reports; // besides 1005 and 1025, newest first; a line begins so
        // The number of different background colours, not of notes. Four notes in two colours make
        // 2, because notes of one colour share a swatch.
        int swatches;
        // False in the rows where the script finds no note at all; there it must not leave an
        // empty layer behind.
        bool layer;
    };
    // The package has four spreads, masters at 0 and 1 and document spreads at 2 and 3, so index 4
    // is the first one beyond. The note with index 9 and no text is reported for its spread, not
    // for its text, which fixes the order of the two checks. Frames are listed by spread: the
    // valid note comes last in its file but third among the four frames. Of the two notes with
    // refused bounds, the later one is reported first, since the newest line leads.
    const std::vector<Case> cases{
        {"a valid note",
         Notes({valid}),
         {Frame(2, "30,20,130,220", "255,233,22", "Check this")},
         {},
         1,
         true},
        {"notes on every spread, master spreads first",
         Notes({Note("0", "10", "10", "110", "60", "1", "2", "3", "On A"),
                Note("1", "10", "10", "110", "60", "1", "2", "3", "On B"),
                Note("3", "450", "100", "650", "200", "1", "2", "3", "Second line\nand more"), valid}),
         {Frame(0, "10,10,60,110", "1,2,3", "On A"), Frame(1, "10,10,60,110", "1,2,3", "On B"),
          Frame(2, "30,20,130,220", "255,233,22", "Check this"),
          Frame(3, "100,450,200,650", "1,2,3", "Second line\rand more")},
         {},
         2,
         true},
        {"an empty text",
         Notes({Note("2", "1", "1", "9", "9", "0", "0", "0", ""), valid}),
         {Frame(2, "30,20,130,220", "255,233,22", "Check this")},
         {"-11003;;;;1"},
         1,
         true},
        {"bad spread indexes",
         Notes({Note("4", "1", "1", "9", "9", "0", "0", "0", "Beyond"),
                Note("-1", "1", "1", "9", "9", "0", "0", "0", "Minus"),
                Note("x", "1", "1", "9", "9", "0", "0", "0", "Not a number"),
                Note(nullptr, "1", "1", "9", "9", "0", "0", "0", "Missing"),
                Note("9", "1", "1", "9", "9", "0", "0", "0", ""), valid}),
         {Frame(2, "30,20,130,220", "255,233,22", "Check this")},
         {"-10000;;LoadNote : Spread is null.;;1", "-10000;;LoadNote : Spread is null.;;1",
          "-10000;;LoadNote : Spread is null.;;1", "-10000;;LoadNote : Spread is null.;;1",
          "-10000;;LoadNote : Spread is null.;;1"},
         1,
         true},
        {"a child that is not a note",
         Notes({Note("2", "1", "1", "9", "9", "0", "0", "0", "Other", "Comment"), valid}),
         {Frame(2, "30,20,130,220", "255,233,22", "Check this")},
         {},
         1,
         true},
        {"two notes of one colour",
         Notes({Note("2", "0", "0", "50", "50", "9", "9", "9", "One"),
                Note("3", "0", "0", "50", "50", "9", "9", "9", "Two")}),
         {Frame(2, "0,0,50,50", "9,9,9", "One"), Frame(3, "0,0,50,50", "9,9,9", "Two")},
         {},
         1,
         true},
        {"bounds the host refuses",
         Notes({Note("2", "abc", "1", "9", "9", "0", "0", "0", "Not a number"),
                Note("2", "9", "9", "1", "1", "0", "0", "0", "Inside out"), valid}),
         {Frame(2, "30,20,130,220", "255,233,22", "Check this")},
         {"-1;;LoadNote : Error: Invalid value for set property 'geometricBounds': its bottom or right",
          "-1;;LoadNote : Error: Invalid value for set property 'geometricBounds': NaN is not a length"},
         2, // the swatch made before the bounds were refused stays, as any object made on the way does
         true},
        {"a colour the host refuses, twice",
         Notes({Note("2", "1", "1", "9", "9", "300", "0", "0", "Too red"),
                Note("3", "1", "1", "9", "9", "300", "0", "0", "Too red again"), valid}),
         {Frame(2, "30,20,130,220", "255,233,22", "Check this")},
         {"-1;;LoadNote : Error: ", "-1;;LoadNote : Error: "},
         1,
         true},
        {"no notes file", std::nullopt, {}, {}, 0, false},
        {"no notes in the file", Notes({}), {}, {}, 0, false},
        {"an empty notes file", QString(), {}, {"-10000;;GetFileContents : The file is empty.;;1"}, 0, false},
        {"a notes file that is not well-formed",
         QStringLiteral("<Notes><Note SpreadIdx=\"2\">"),
         {},
         {"-1;;LoadAssignment : SyntaxError: "},
         0,
         false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Points into the table row, or is null for a row without a file.
        WriteNotes(c.notes ? &*c.notes : nullptr);
        // A name for each row, so that a run that saved nothing cannot pass on the file of the row
        // before.
        const QString destination = QStringLiteral("Generated%1.indd").arg(i);
        const QStringList reports = Generate(QStringLiteral("Frettled.idml"), destination);
        // The two extra lines are 1005 and 1025. This has to be fatal, as the loop below indexes
        // the list by the expected count.
        ASSERT_EQ(reports.size(), c.reports.size() + 2)
            << c.label << ": " << reports.join(QLatin1Char('\n')).toStdString();
        // Newest first: the line that ends the run leads the list, and the one that began it comes
        // last.
        EXPECT_EQ(reports.first(), QStringLiteral("1025;;;;91")) << c.label;
        EXPECT_EQ(reports.last(), QStringLiteral("1005;;;;1")) << c.label;
        // Index r + 1 steps over the 1025 line. For the empty text the list is 1025, -11003, 1005,
        // so its one expected line is compared with reports[1].
        for (int r = 0; r < c.reports.size(); ++r)
            EXPECT_TRUE(reports[r + 1].startsWith(c.reports[r]))
                << c.label << ": " << reports[r + 1].toStdString();
        // Nothing stays open.
        EXPECT_EQ(Value(QStringLiteral("app.documents.length;")), QStringLiteral("0")) << c.label;

        // Reads the saved file, not the document the script had in memory, so it shows what was
        // really written.
        const Seen seen = Reopened(destination);
        // The whole list is compared, so a frame too many fails as well as one missing.
        EXPECT_EQ(seen.frames, c.frames) << c.label;
        // The layer must be saved locked and non-printing.
        EXPECT_EQ(seen.layers, c.layer ? QStringList{kLayer + QStringLiteral("|true|false")} : QStringList())
            << c.label;
        EXPECT_EQ(seen.swatches.size(), c.swatches)
            << c.label << ": " << seen.swatches.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(seen.labels, QStringList()) << c.label;
        // The units and the zero point must come out as the package had them, whatever the script
        // sets while it places notes.
        EXPECT_EQ(seen.units, kUnits) << c.label;
        EXPECT_EQ(seen.zero, kZero) << c.label;
    }
}

TEST_F(AssignmentLoadScriptRunTest, AFailedOpenReportsAnErrorSavesNothingAndLeavesAnEarlierDocumentAlone)
{
    // A document an earlier run left open, with its window, in the engine's g_ActiveDoc.
    ASSERT_TRUE(qmtest::WriteFrettledPackage(Path(QStringLiteral("Earlier.indd"))));
    // Without notes the earlier document holds no frames, so a frame found in it later can only
    // come from one of the failed runs.
    QFile::remove(Path(QStringLiteral("Notes.xml")));
    const QStringList loaded = Load(QStringLiteral("Earlier.indd"));
    EXPECT_EQ(loaded, QStringList{QStringLiteral("1005;;;;1")});
    QFile broken(Path(QStringLiteral("Broken.idml")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a package");
    // Closed here so that the bytes are on disk before the host tries to open the file.
    broken.close();
    const QString notes = Notes({Note("2", "20", "30", "220", "130", "255", "233", "22", "Check this")});
    // Placeable notes, so that a script that went on after the failed open would leave visible
    // traces.
    WriteNotes(&notes);
    // Taken once, after the load; each case below is compared with this same state.
    const Seen before = Inspect(QStringLiteral("app.documents.itemByName(\"Earlier.indd\")"));

    struct Case
    {
        const char* label;
        const char*
            import; // nullptr: the action is called with null, g_ActiveDoc holding the earlier document
        // The beginning of the newest line. With no file there is nothing to open, so the third
        // text carries no host error.
        const char* report;
    };
    const std::vector<Case> cases{
        {"a missing file", "Missing.idml", "-1;;LoadAssignment : Invalid in_importFile: Error: Cannot open"},
        {"not a package", "Broken.idml", "-1;;LoadAssignment : Invalid in_importFile: Error: Cannot open"},
        {"no file at all", nullptr, "-1;;LoadAssignment : Invalid in_importFile;;1"},
    };
    for (const Case& c : cases) {
        QStringList reports;
        if (c.import) {
            // Generate() also checks that the failed open neither escapes from the script nor
            // raises an alert.
            reports = Generate(QString::fromLatin1(c.import), QStringLiteral("Never.indd"));
        } else {
            // The action is called directly, so the globals that the full script would set are set
            // by hand. With g_ActiveDoc holding the earlier document, an action that fell back on
            // it would put the notes there and save it as Never.indd.
            const QString call =
                QStringLiteral("var g_name = \"Chapter 3\";\n"
                               "var g_ActiveDoc = app.documents.itemByName(\"Earlier.indd\");\n"
                               "%GenerateDocument_Action%(null, %NewFile%(dir + \"Notes.xml\"), "
                               "%NewFile%(dir + \"Never.indd\"), "
                               "false, 100);");
            EXPECT_TRUE(RunLines(call).alerts.isEmpty()) << c.label;
            reports = TakeReports();
        }
        // Only the start and the error: no 1025 line, because no document was generated.
        ASSERT_EQ(reports.size(), 2) << c.label << ": " << reports.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(reports[0].startsWith(QString::fromLatin1(c.report)))
            << c.label << ": " << reports[0].toStdString();
        EXPECT_EQ(reports[1], QStringLiteral("1005;;;;1")) << c.label;
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Never.indd")))) << c.label;
        // The failed run must neither close the earlier document, nor hide its window, nor leave
        // another one open.
        EXPECT_EQ(Value(QStringLiteral(
                      "[app.documents.length, app.documents[0].name, app.documents[0].visible].join();")),
                  QStringLiteral("1,Earlier.indd,true"))
            << c.label;
        // Frames and the modified flag together show that the run did not write into the earlier
        // document.
        const Seen after = Inspect(QStringLiteral("app.documents.itemByName(\"Earlier.indd\")"));
        EXPECT_EQ(after.frames, before.frames) << c.label;
        EXPECT_EQ(after.modified, before.modified) << c.label;
    }
}

TEST_F(AssignmentLoadScriptRunTest, TheLoadScriptLeavesTheDocumentOpenAndASecondLoadAddsItsNotesBeside)
{
    ASSERT_TRUE(qmtest::WriteFrettledPackage(Path(QStringLiteral("Chapter.indd"))));
    // One note on each document spread, in different colours, so that frames and swatches can be
    // told apart after the second load.
    const QString notes = Notes({Note("2", "20", "30", "220", "130", "255", "233", "22", "First"),
                                 Note("3", "0", "0", "50", "50", "9", "9", "9", "Second")});
    WriteNotes(&notes);
    const QStringList frames{Frame(2, "30,20,130,220", "255,233,22", "First"),
                             Frame(3, "0,0,50,50", "9,9,9", "Second")};
    const QString document = QStringLiteral("app.documents.itemByName(\"Chapter.indd\")");

    // A load that succeeds reports only its start; the 1025 line belongs to generating.
    EXPECT_EQ(Load(QStringLiteral("Chapter.indd")), QStringList{QStringLiteral("1005;;;;1")});
    EXPECT_EQ(Value(QStringLiteral("[app.documents.length, app.activeDocument.name, %1.visible].join();")
                        .arg(document)),
              QStringLiteral("1,Chapter.indd,true"));
    const Seen first = Inspect(document);
    EXPECT_EQ(first.frames, frames);
    EXPECT_EQ(first.units, kUnits);
    EXPECT_EQ(first.zero, kZero);
    EXPECT_EQ(first.labels, QStringList());
    // The notes are in the document but not saved, which is left to the person who has it open.
    EXPECT_TRUE(first.modified);

    // The same file again while its document is still open: this must use that document and not
    // open a second one.
    EXPECT_EQ(Load(QStringLiteral("Chapter.indd")), QStringList{QStringLiteral("1005;;;;1")});
    const Seen second = Inspect(document);
    // The notes are added, not replaced. The list goes by spread, so both copies of the first note
    // come before those of the second.
    EXPECT_EQ(second.frames, QStringList({frames[0], frames[0], frames[1], frames[1]}));
    // One layer holds both loads, locked again after the second.
    EXPECT_EQ(second.layers, QStringList{kLayer + QStringLiteral("|true|false")});
    // Still two, as the second load finds the swatches of the first.
    EXPECT_EQ(second.swatches.size(), 2);
    // The styles are shared too: after two loads each group holds one style. The text colour is
    // looked up by name because the swatch list above leaves it out.
    EXPECT_EQ(
        Value(QStringLiteral("var d = %1;\n"
                             "[app.documents.length, d.objectStyleGroups.itemByName('Quillmate "
                             "Notes').objectStyles.length,\n"
                             " d.paragraphStyleGroups.itemByName('Quillmate Notes').paragraphStyles.length,\n"
                             " d.colors.itemByName('Quillmate Notes Text Color [0,0,0]') !== null].join();")
                  .arg(document)),
        QStringLiteral("1,1,1,true"));
}

TEST_F(AssignmentLoadScriptRunTest, ThePagePreviewsShowEachNoteWhereItsBoundsSay)
{
    // Page 1 is the spread of index 2 alone; page 3 the right half of the spread of index 3;
    // both are right pages of A-Master, the master spread of index 0, and show what stands
    // on its right page. Light colours, so that the dark pixels are those of the text.
    const QString notes =
        Notes({Note("2", "40", "300", "240", "420", "160", "255", "160", "On page one"),
               Note("3", "450", "100", "650", "200", "255", "255", "0", "On page three"),
               Note("0", "450", "520", "650", "560", "160", "255", "255", "On the master")});
    WriteNotes(&notes);
    // The reports are not looked at here; if the run failed, the pictures would be missing or lack
    // the notes.
    Generate(QStringLiteral("Frettled.idml"), QStringLiteral("Previewed.indd"));
    // Pages are chosen by the names the package gives them, "tro1" for page one and "PartBv" for
    // page three. The document is opened without a window and closed without saving.
    Value(QStringLiteral("var d = app.open(File(dir + \"Previewed.indd\"), false);\n"
                         "var p = app.jpegExportPreferences;\n"
                         "p.exportResolution = %1;\n"
                         "p.jpegExportRange = ExportRangeOrAllPages.EXPORT_RANGE;\n"
                         "p.pageString = \"tro1\";\n"
                         "d.exportFile(ExportFormat.JPG, File(dir + \"one.jpg\"), false);\n"
                         "p.pageString = \"PartBv\";\n"
                         "d.exportFile(ExportFormat.JPG, File(dir + \"three.jpg\"), false);\n"
                         "d.close(SaveOptions.NO);")
              .arg(qmtest::kPreviewResolution));
    struct Case
    {
        const char* file;
        // In points from the page's top left corner, whereas the notes are given from that of the
        // spread.
        QPointF inside;  // away from the note's text
        // Beside or just below the note, so that a frame drawn too large is noticed.
        QPointF outside; // on blank paper
        QColor color;
        // A strip where the first line of text stands, beginning 6 points in from the frame's left
        // and top edges.
        QRectF text;
    };
    // Page three begins 400 points into its spread, so the note from 450 to 650 covers 50 to 250
    // on the page and its text begins at 56. The master's note shifts in the same way and must
    // appear at the same place on both pages. On page one, the spread's only page, nothing shifts:
    // the left edge 40 gives a text start of 46.
    const std::vector<Case> cases{
        {"one.jpg", QPointF(200, 400), QPointF(20, 350), QColor(160, 255, 160),
         QRectF(QPointF(46, 306), QPointF(200, 322))},
        {"three.jpg", QPointF(200, 190), QPointF(200, 210), QColor(255, 255, 0),
         QRectF(QPointF(56, 106), QPointF(240, 122))},
        {"one.jpg", QPointF(200, 552), QPointF(20, 540), QColor(160, 255, 255),
         QRectF(QPointF(56, 526), QPointF(200, 542))},
        {"three.jpg", QPointF(200, 552), QPointF(20, 540), QColor(160, 255, 255),
         QRectF(QPointF(56, 526), QPointF(200, 542))},
    };
    for (const Case& c : cases) {
        const QImage page(Path(QString::fromLatin1(c.file)));
        ASSERT_FALSE(page.isNull()) << c.file;
        // JPEG does not keep colours exactly, so they are compared for nearness and not for
        // equality.
        EXPECT_TRUE(qmtest::Near(page.pixelColor(qmtest::Pixel(c.inside.x(), c.inside.y())), c.color))
            << c.file;
        EXPECT_TRUE(qmtest::Near(page.pixelColor(qmtest::Pixel(c.outside.x(), c.outside.y())), Qt::white))
            << c.file;
        // A filled frame without its text would pass the two colour checks; the dark pixels show
        // that the words were drawn as well.
        EXPECT_GT(qmtest::DarkPixels(page, c.text), 20) << c.file;
    }
}

TEST_F(AssignmentLoadScriptRunTest, NullNotesAreReportedOnceAndMakeNothing)
{
    // Opened without a window; the script below takes it as the first open document.
    Value(QStringLiteral("app.open(File(dir + \"Frettled.idml\"), false);"));
    // Three is the number of layers without one for notes, so the null must be caught before the
    // layer is made.
    EXPECT_EQ(Value(QStringLiteral("var g_name = \"Chapter 3\";\n"
                                   "var d = app.documents[0];\n"
                                   "%LoadNotes%(null, d, false, 100);\n"
                                   "d.layers.length;")),
              QStringLiteral("3"));
    // One line for the whole call, not one per note, and no start line, as LoadNotes is called
    // without the action around it.
    EXPECT_EQ(TakeReports(), QStringList{QStringLiteral("-10000;;LoadNotes : XML Notes is null.;;0")});
}

// Needs neither the host nor a test folder, so it does without the fixture and sets up the
// language and both modules itself.
TEST(AssignmentLoadScriptTexts, TheTextsWithTheEnglishNames)
{
    qmtest::UseProgramLanguages(false);
    VE::Setup();
    QM::Setup();
    // Pairs each function's name with the generator of its text; a function added to the module's
    // note loading belongs in this list too.
    const qmtest::NamedGenerators functions{
        {"LoadAssignment_Action", QM::GetFunction_LoadAssignment_Action},
        {"GenerateDocument_Action", QM::GetFunction_GenerateDocument_Action},
        {"LoadNotes", QM::GetFunction_LoadNotes},
        {"LoadNote", QM::GetFunction_LoadNote},
    };
    qmtest::ExpectGoldenAndRegistered(functions);
    // The module goes before the languages it was set up with.
    QM::Takedown();
    qmtest::DropProgramLanguages();
}

} // namespace
