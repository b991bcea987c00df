// Notes in the running layout host: the notes file written from the valid
// cases of the file table is placed by the program's generate-document
// script, each note a frame on its spread at its bounds with its colour and
// text; and note boxes in their states drawn over a sample spread's page
// previews, saved under screenshots/notes and probed.
#include "framework/Graphics.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/notes/QMNotePreview.h"
#include "model/NotesPreferences.h"
#include "model/RecordingSession.h"
#include "model/SpreadFixtures.h"
#include "model/spreads/QMSpreads.h"
#include "scripting/ExportRunSupport.h"
#include "tests/common/FileContents.h"
#include "tests/common/FrettledPackage.h"
#include "tests/common/TestPaths.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

using namespace notestest;

namespace {

// The bytes are decoded as UTF-8 here, whatever encoding the XML itself may declare, and the text
// goes on to Load as a string.
QString Fixture(const char* name)
{
    return QString::fromUtf8(
        qmtest::ReadBytes(qmtest::paths::TestData(u"/model/notes/") + QString::fromLatin1(name)));
}

// Each notes frame of the document as "spread|top,left,bottom,right|swatch|contents",
// in points from each spread's top left corner.
const QString kNoteFrames = QStringLiteral(R"JS(
var d = app.open(File(dir + "%1"), false);
var view = d.viewPreferences;
view.horizontalMeasurementUnits = MeasurementUnits.POINTS;
view.verticalMeasurementUnits = MeasurementUnits.POINTS;
view.rulerOrigin = RulerOrigin.SPREAD_ORIGIN;
d.zeroPoint = [0, 0];
var spreads = d.masterSpreads.everyItem().getElements().concat(d.spreads.everyItem().getElements());
var out = [];
for (var s = 0; s < spreads.length; s++) {
  var frames = spreads[s].textFrames.everyItem().getElements();
  for (var f = 0; f < frames.length; f++) {
    var t = frames[f];
    if (t.itemLayer.name.indexOf("Quillmate Notes") != 0) continue;
    out.push([s, t.geometricBounds.join(","), t.fillColor.name, t.contents].join("|"));
  }
}
d.close(SaveOptions.NO);
out.join("\n");
)JS");

// The assignment is made with the session, and both live as fixture members, so each test starts
// with a new pair. The base class brings the running host, the working folder and the report
// handling that the tests call.
class NotesHostTest : public qmtest::ExportRunTest
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last. The load info is not a member but is
        // reached through static calls, so it is cleared on both sides of a test to keep one
        // test's entries out of the next.
        ExportRunTest::SetUp();
        QMModule_LoadInfo::Clear();
    }
    void TearDown() override
    {
        // This is an ordinary method call, not the C++ destructor. It runs while the session and
        // the base fixture still exist; the shared pointer gives up the object itself only when
        // the fixture is destroyed, after TearDown.
        assignment->Destructor();
        QMModule_LoadInfo::Clear();
        ExportRunTest::TearDown();
    }

    NotePreferences preferences;
    std::shared_ptr<modeltest::RecordingSession> session = std::make_shared<modeltest::RecordingSession>();
    // Must stay declared below session: members are initialised in declaration order, and this
    // initialiser reads it.
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
};

// The frame each note of the file must give, as kNoteFrames lists it.
QStringList FramesOf(const QString& notesFile)
{
    QStringList frames;
    const auto parsed = modeltest::Parse(notesFile);
    for (const XmlNode& note : parsed.element.Children()) {
        // Text between the note elements, such as line breaks, is a child too and gives no frame.
        if (!note.IsElement()) continue;
        // Attributes are compared as the text they were written in, with no conversion to numbers,
        // so the file and the script must write a coordinate with the same digits.
        const auto number = [&note](const char* name) {
            return note.GetAttribute(QString::fromLatin1(name));
        };
        QString text;
        for (const XmlNode& child : note.Children())
            text += child.Value();
        // Bounds follow the order of geometricBounds. A note with SpreadIdx 1, top 36, left 40,
        // bottom 126, right 180, colour 255, 233, 22 and text Hi gives "1|36,40,126,180|Quillmate
        // Notes Background Color [255,233,22]|Hi". All nine values go into one arg call, which
        // replaces in a single pass, so a "%1" inside a note's text stays as it is. Line feeds
        // become carriage returns because the script separates its frames with line feeds.
        frames << QStringLiteral("%1|%2,%3,%4,%5|Quillmate Notes Background Color [%6,%7,%8]|%9")
                      .arg(number("SpreadIdx"), number("top"), number("left"), number("bottom"),
                           number("right"), number("Red"), number("Green"), number("Blue"),
                           text.replace(QLatin1Char('\n'), QLatin1Char('\r')));
    }
    return frames;
}

} // namespace

TEST_F(NotesHostTest, TheSavedNotesArePlacedOnTheirSpreadsAtTheirBoundsWithTheirColourAndText)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Assignment"))));
    // The package is written twice: the copy in the assignment folder feeds the model, the one
    // beside it is the document the generating script places the notes in.
    ASSERT_TRUE(qmtest::WriteFrettledPackage(Path(QStringLiteral("Assignment/Original.idml"))));
    ASSERT_TRUE(qmtest::WriteFrettledPackage(Path(QStringLiteral("Frettled.idml"))));
    assignment->OpenAssignmentFolder(FolderItem::FromPath(Path(QStringLiteral("Assignment"))), nullptr);
    ASSERT_TRUE(assignment->LoadIDML(assignment->GetFolderItem(QStringLiteral("OriginalFile")), nullptr));
    ASSERT_EQ(assignment->cp_Spreads()->GetDataBound(), 3);

    // The valid cases of the file table in one collection (IDs taken twice
    // are kept under fresh ones).
    const auto notes = assignment->cp_Notes();
    for (const char* file : {"valid.xml", "fractional.xml", "colour.xml", "missing.xml", "text.xml"})
        ASSERT_TRUE(notes->Load(Fixture(file))) << file;
    ASSERT_EQ(notes->GetDataBound(), 8);
    // This one text is both what the script reads and what the expected frames are worked out
    // from, so the comparison is between the file and the document.
    const QString saved = SavedText(*notes);
    {
        // The inner block ends the QFile's life, which flushes and closes it before the host opens
        // the same path.
        QFile file(Path(QStringLiteral("Notes.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(saved.toUtf8());
    }

    const QString script = QMModule_Extendscript::GetExtendscript_GenerateDocument(
        QStringLiteral("Chapter 3"), Item(QStringLiteral("Frettled.idml")), Item(QStringLiteral("Notes.xml")),
        Item(QStringLiteral("Generated.indd")), FolderItem::FromPath(m_reportPath), true, 100);
    const qmtest::HostReply reply = m_host.Run(script);
    // A reply that is ok says only that the script ran to its end; alerts and reports are checked
    // apart from it. The report list must match exactly and in order, so one further entry fails
    // the test.
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(TakeReports(), (QStringList{"1025;;;;91", "1005;;;;1"})) << "no note refused";

    // The script numbers master spreads first and the other spreads after them, so SpreadIdx has
    // to count the same way for the lines to agree.
    QStringList placed = Value(kNoteFrames.arg(QStringLiteral("Generated.indd"))).split(QLatin1Char('\n'));
    QStringList wanted = FramesOf(saved);
    // One saved element gives one line, so nine lines stand beside the bound of 8 checked above:
    // the bound is not the number of notes saved.
    EXPECT_EQ(wanted.size(), 9);
    // The order of frames on a spread need not be that of the file, so both lists are sorted. A
    // missing or doubled frame still shows, as whole lists are compared.
    placed.sort();
    wanted.sort();
    EXPECT_EQ(placed, wanted);
}

TEST_F(NotesHostTest, BoxesInTheirStatesOverASamplesPagePreviews)
{
    const QString title = QStringLiteral("magazine-edito");
    const QString sample = qmtest::paths::Samples(u"/idml/") + title + QStringLiteral(".idml");
    if (!QFileInfo::exists(sample)) GTEST_SKIP() << "no IDML samples here";
    ASSERT_TRUE(QFile::copy(sample, Path(title + QStringLiteral(".indd"))));
    const QString set = title + QStringLiteral(".qmts");
    RunScript(CreateScript(title + QStringLiteral(".indd"), set, Prefs(title)));
    assignment->OpenAssignmentFolder(FolderItem::FromPath(Path(set + QStringLiteral("/Base"))), nullptr);
    ASSERT_TRUE(assignment->LoadIDML(assignment->GetFolderItem(QStringLiteral("OriginalFile")), nullptr));
    const QMSpreadPtr spread = assignment->cp_Spreads()->GetSpreadByIdx(1);
    ASSERT_TRUE(spread);
    const QImage picture = spread->GetSpreadPicture();
    // The canvas takes its size from this picture, so nothing below can work with a null one.
    ASSERT_FALSE(picture.isNull());

    // Plain, under the mouse, the mouse on its delete button, and selected;
    // a fifth at half opacity over the text.
    struct Box
    {
        const char* text;
        // Pixels of the canvas, the same units the probes at the end use.
        double left, top;
        QMNotes::e_HoverType hover;
        QMNotes::e_SelectedType selected;
        int32_t opacity;
        Color colour;
    };
    const std::vector<Box> boxes{
        {"Plain note", 40, 30, QMNotes::HoverNone, QMNotes::SelectedNone, 100, Color::FromPacked(0xFFE916)},
        {"The mouse is over this note", 200, 30, QMNotes::HoverNote, QMNotes::SelectedNone, 100,
         Color::FromPacked(0xFFE916)},
        {"The mouse is on its delete button", 360, 30, QMNotes::HoverDelete, QMNotes::SelectedNone, 100,
         Color::FromPacked(0x9FD7FF)},
        {"Selected note, which can be dragged", 40, 420, QMNotes::HoverNote, QMNotes::SelectedNote, 100,
         Color::FromPacked(0xFFB3C8)},
        {"Half opaque over the text", 300, 400, QMNotes::HoverNone, QMNotes::SelectedNone, 50,
         Color::FromPacked(0xB7F0A0)},
    };
    QImage canvas(picture.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    canvas.fill(Qt::white);
    {
        // The block ends the drawing before the canvas is saved and probed. The page picture goes
        // down first so that the boxes lie over it.
        Graphics g(canvas);
        g.DrawPicture(Picture(picture), 0, 0);
        for (const Box& b : boxes) {
            const QMNotePreviewPtr box = QMNotePreview::New();
            // The box is told the canvas size before it is placed.
            box->SetGraphicsWidth(canvas.width());
            box->SetGraphicsHeight(canvas.height());
            box->MoveTo(b.left, b.top);
            box->ResizeTo(140, 90);
            box->cp_Background(b.colour);
            box->cp_Text(QString::fromLatin1(b.text));
            box->cp_HoverType(b.hover);
            box->cp_SelectedType(b.selected);
            box->Draw(&g, 0, 0, b.opacity, true);
        }
    }
    const QString folder = qmtest::paths::Screenshots(u"/notes");
    QDir().mkpath(folder);
    EXPECT_TRUE(canvas.save(folder + QStringLiteral("/") + title + QStringLiteral("-notes.png")));

    // The boxes' colour, the delete disc on the third, the selected border of
    // the fourth, the shadows, and the page showing through the fifth.
    EXPECT_EQ(canvas.pixelColor(150, 100), QColor(0xFF, 0xE9, 0x16));
    // One pixel left of and five above the third box's corner at 360, 30: the disc reaches beyond
    // the box.
    EXPECT_EQ(canvas.pixelColor(359, 25), QColor(102, 102, 102));
    // On the fourth box's top edge, where each channel is 140 darker than the fill: 255, 179, 200
    // become 115, 39, 60.
    EXPECT_EQ(canvas.pixelColor(100, 420), QColor(0xFF - 140, 0xB3 - 140, 0xC8 - 140));
    // Two pixels right of the first box's edge at 180, where the shadow must darken the page.
    EXPECT_LT(canvas.pixelColor(182, 100).lightness(), picture.pixelColor(182, 100).lightness());
    EXPECT_NE(canvas.pixelColor(420, 470), QColor(0xB7, 0xF0, 0xA0));
}
