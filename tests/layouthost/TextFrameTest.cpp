// Text frames on the spreads and master spreads of the layout host's
// documents as scripts make and read them: bounds measured from the ruler's
// zero in the view's units and kept in the spread's own coordinates, the
// frame's story in a file of its own, styles, fill and layer, refusals that
// change nothing, locked layers, removal with the story, the zero point, and
// the drawing of a new frame on its page.
#include "InProcessHost.h"
#include "layouthost/HostPages.h"
#include "layouthost/HostRenderStyles.h"
#include "tests/common/IdmlPackages.h"
#include "tests/common/LayoutPackage.h"
#include "tests/common/PageImages.h"
#include "tests/common/TestPaths.h"
#include "TextPrinters.h"

#include <cmath>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <vector>

using layouthost::HostPages;
using layouthost::ScriptResult;

namespace {

// Runs scripts against the host inside the test process and checks frames from two sides: what a
// script reads back and what a saved package holds in its XML. Most tests call Reopen() first,
// which points the script global d at the layout package as it is on disk. Run() then executes
// scripts that must work and Fail() gives the error text of those that must not. Script variables
// stay between calls, so later steps can use d and f by name. SavedArea() reads files written by
// d.save(), and ExpectNear() compares lengths with a tolerance.
class TextFrameTest : public qmtest::InProcessHostTest
{
protected:
    TextFrameTest() : InProcessHostTest(QStringLiteral("frames"), QStringLiteral("frames")) {}

    void SetUp() override { ASSERT_TRUE(qmtest::WriteLayoutPackage(Path(QStringLiteral("layout.indd")))); }

    // Every document closed and the layout package open again as "d".
    void Reopen()
    {
        // Closing a document shortens the list, so the loop takes the first one until none is
        // left. Changes are dropped without saving, and d is a global that the following scripts
        // of the test go on using.
        Run(QStringLiteral("while (app.documents.length > 0) app.documents[0].close(SaveOptions.NO);\n"
                           "var d = app.open(File(dir + \"layout.indd\"), false);"));
    }

    // The frame's area in its spread's coordinates, as a saved package keeps it.
    static QRectF SavedArea(const QString& package, const QString& entry, const QString& self)
    {
        pugi::xml_document spread;
        const QByteArray bytes = qmtest::PackageEntryBytes(package, entry);
        // An entry that cannot be parsed gives an empty rectangle at 0, 0. No row of the bounds
        // table expects that, so the comparison reports the failure.
        if (!spread.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()))) return {};
        const pugi::xml_node frame = spread.find_node(
            [&](const pugi::xml_node& node) { return self == node.attribute("Self").value(); });
        // The frame's path is in the frame's own coordinates. Its transform carries the path into
        // the spread's, and the bounding box of the result is what the test compares.
        return HostPages::ItemTransform(frame).map(layouthost::ItemPath(frame)).boundingRect();
    }
};

// Splits the output of a script's join(). A part that is no number becomes 0, and an empty text
// gives a single 0, so missing values are caught by the count that ExpectNear() checks.
std::vector<double> Numbers(const QString& joined)
{
    std::vector<double> numbers;
    for (const QString& part : joined.split(QLatin1Char(',')))
        numbers.push_back(part.toDouble());
    return numbers;
}

// The count is asserted first, because a failed assertion leaves this function before the loop
// could read past the end of the shorter list. The tolerance takes up rounding from the conversion
// of millimetres and from number to text and back.
void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, const char* label)
{
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << label << " at " << i;
}

TEST_F(TextFrameTest, BoundsAreMeasuredFromTheRulersZeroAndKeptInSpreadCoordinates)
{
    struct Case
    {
        const char* label;
        const char* spread;
        const char* setup; // on "d" before the frame is placed
        // In the order top, left, bottom, right. The rectangle below is built from points with x
        // first, so [10, 20, 110, 220] has its left edge at 20 and its top edge at 10.
        const char* bounds;
        QRectF area;              // in the spread's coordinates
        // In the view's units and measured from the ruler's zero, as the script sees them, again
        // with the top first.
        std::vector<double> back; // the bounds read back
    };
    // Spread 0: one page at x 0..400, y -300..300; spread 1 and the master:
    // two pages at x -400..400.
    const double mm = 72 / 25.4;
    // The ruler's zero lies at the top left of the spread, so on spread 0 a top of 10 is kept as
    // -300 + 10 = -290, and on the master a left of 20 as -400 + 20 = -380. The spine origin puts
    // zero at x = 0, which keeps 20 as 20. A pica is 12 points, so 1 down is -288. The zero point
    // is given with x first: [36, 18] moves left to 20 + 36 = 56 and top to -290 + 18 = -272.
    const std::vector<Case> cases{
        {"spread origin",
         "d.spreads[0]",
         "",
         "[10, 20, 110, 220]",
         QRectF(QPointF(20, -290), QPointF(220, -190)),
         {10, 20, 110, 220}},
        {"master spread",
         "d.masterSpreads[0]",
         "",
         "[10, 20, 110, 220]",
         QRectF(QPointF(-380, -290), QPointF(-180, -190)),
         {10, 20, 110, 220}},
        {"spread of two pages",
         "d.spreads[1]",
         "",
         "[0, 0, 50, 400]",
         QRectF(QPointF(-400, -300), QPointF(0, -250)),
         {0, 0, 50, 400}},
        {"spine origin",
         "d.spreads[1]",
         "d.viewPreferences.rulerOrigin = RulerOrigin.SPINE_ORIGIN;",
         "[10, 20, 110, 220]",
         QRectF(QPointF(20, -290), QPointF(220, -190)),
         {10, 20, 110, 220}},
        {"millimetres across, picas down",
         "d.spreads[0]",
         "d.viewPreferences.horizontalMeasurementUnits = MeasurementUnits.MILLIMETERS;\n"
         "d.viewPreferences.verticalMeasurementUnits = MeasurementUnits.PICAS;",
         "[1, 10, 2, 20]",
         QRectF(QPointF(10 * mm, -288), QPointF(20 * mm, -276)),
         {1, 10, 2, 20}},
        {"measurement texts",
         "d.spreads[0]",
         "",
         "['1p', '10mm', '1in', 100]",
         QRectF(QPointF(10 * mm, -288), QPointF(100, -228)),
         {12, 10 * mm, 72, 100}},
        {"zero point moved",
         "d.spreads[0]",
         "d.zeroPoint = [36, 18];",
         "[10, 20, 110, 220]",
         QRectF(QPointF(56, -272), QPointF(256, -172)),
         {10, 20, 110, 220}},
        {"no extent",
         "d.spreads[0]",
         "",
         "[5, 5, 5, 5]",
         QRectF(QPointF(5, -295), QPointF(5, -295)),
         {5, 5, 5, 5}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Units, ruler origin and zero point belong to the document, so a row needs it opened
        // afresh or it would measure with the settings of the row before.
        Reopen();
        const QString saved = Path(QStringLiteral("bounds%1.indd").arg(i));
        // The script ends in the frame's own identifier, by which SavedArea() finds the frame
        // again in the saved XML. The four texts are filled in by one call, so a percent sign in
        // one of them could not be taken for a later place.
        const QString self = Run(QStringLiteral("%1\nvar f = %2.textFrames.add();\n"
                                                "f.geometricBounds = %3;\n"
                                                "d.save(File(\"%4\"));\nf._self;")
                                     .arg(QString::fromUtf8(c.setup), QString::fromUtf8(c.spread),
                                          QString::fromUtf8(c.bounds), saved));
        // Read in a run of its own, through the variable the run above left behind. Both views of
        // the frame are checked: these numbers here, the saved area below.
        ExpectNear(Numbers(Run(QStringLiteral("f.geometricBounds.join();"))), c.back, c.label);
        // The package keeps a file for each spread, so the entry follows from the row's spread
        // expression: the master, the spread with index 1, or else the one with index 0.
        const QString entry = QString::fromUtf8(c.spread).contains(QStringLiteral("master"))
                                  ? QStringLiteral("MasterSpreads/MasterSpread_ua0.xml")
                              : QString::fromUtf8(c.spread).contains(QStringLiteral("[1]"))
                                  ? QStringLiteral("Spreads/Spread_uc0.xml")
                                  : QStringLiteral("Spreads/Spread_ub0.xml");
        const QRectF area = SavedArea(saved, entry, self);
        ExpectNear({area.left(), area.top(), area.right(), area.bottom()},
                   {c.area.left(), c.area.top(), c.area.right(), c.area.bottom()}, c.label);
    }
}

TEST_F(TextFrameTest, ANewFrameHoldsItsOwnStoryAndIsSavedWithItsStylesAndLayer)
{
    // The package has one frame on this spread and two stories, so the new frame makes two frames
    // and three stories.
    Reopen();
    // What a new frame is before anything is set.
    EXPECT_EQ(
        Run(QStringLiteral(
            "var f = d.spreads[0].textFrames.add();\n"
            "[d.spreads[0].textFrames.length, f.geometricBounds.join(), f.contents === '', "
            "f.fillColor.name,\n"
            " f.appliedObjectStyle.name, f.itemLayer.name, f.insertionPoints[0].appliedParagraphStyle.name,\n"
            " f.insertionPoints.item(0).appliedCharacterStyle.name, d.stories.length].join('|');")),
        QStringLiteral("2|0,0,0,0|true|None|[None]|Front|[No paragraph style]|[No character style]|3"));

    // The styles are set while the story is still empty, and the text that follows has to take
    // them on. The text mixes the three ways to end a paragraph, "\r", "\n" and "\r\n", and holds
    // a U+2028, which must stay inside its paragraph. The doubled backslashes leave the escapes
    // for the script to read.
    Run(QStringLiteral("var layer = d.layers.itemByName('Back');\n"
                       "var g = d.paragraphStyleGroups.add(); g.name = 'Notes';\n"
                       "var ps = g.paragraphStyles.add(); ps.name = 'Note';\n"
                       "var n = d.spreads[1].textFrames.add(layer);\n"
                       "n.appliedObjectStyle = '[None]';\n"
                       "n.fillColor = d.colors.itemByName('Red');\n"
                       "n.geometricBounds = [10, 20, 110, 220];\n"
                       "n.insertionPoints.item(0).appliedParagraphStyle = ps;\n"
                       "n.insertionPoints.item(0).appliedCharacterStyle = d.characterStyles.item(0);\n"
                       "n.contents = 'First\\rSecond\\nThird\\r\\nFourth & <more>\\u2028end';\n"
                       "d.save(File(dir + 'saved.indd'));"));
    const QString frame = Run(QStringLiteral("n._self;"));
    const QString story = Run(QStringLiteral("var ids = []; for (var i = 0; i < d.stories.length; i++) "
                                             "ids.push(d.stories[i].contents); ids.length;"));
    // Two stories from the package, one of the frame f above and one of n.
    EXPECT_EQ(story, QStringLiteral("4"));
    const QString saved = Path(QStringLiteral("saved.indd"));

    // designmap lists the new story after the others.
    pugi::xml_document designmap;
    const QByteArray mapBytes = qmtest::PackageEntryBytes(saved, QStringLiteral("designmap.xml"));
    ASSERT_TRUE(designmap.load_buffer(mapBytes.constData(), static_cast<size_t>(mapBytes.size())));
    const pugi::xml_node document = designmap.child("Document");
    QStringList sources;
    for (const pugi::xml_node listed : document.children("idPkg:Story"))
        sources << QString::fromUtf8(listed.attribute("src").value());
    ASSERT_EQ(sources.size(), 4);
    // The first two names are those of the package. The identifiers of the new stories are made by
    // the host, so the test takes them from the list and does not expect fixed ones.
    EXPECT_EQ(sources.mid(0, 2), QStringList({QStringLiteral("Stories/Story_u300.xml"),
                                              QStringLiteral("Stories/Story_u310.xml")}));
    // Cuts the identifier out of the entry name: "Stories/Story_" has 14 characters and ".xml" has
    // 4, so "Stories/Story_u300.xml" gives "u300". StoryList has to name the same stories in the
    // same order.
    const QString storySelf = sources.last().mid(QStringLiteral("Stories/Story_").size()).chopped(4);
    EXPECT_EQ(QString::fromUtf8(document.attribute("StoryList").value()),
              QStringLiteral("u300 u310 ") + sources[2].mid(14).chopped(4) + QLatin1Char(' ') + storySelf);

    // The frame in its spread, with its story, layer, style and fill.
    pugi::xml_document spread;
    const QByteArray spreadBytes = qmtest::PackageEntryBytes(saved, QStringLiteral("Spreads/Spread_uc0.xml"));
    ASSERT_TRUE(spread.load_buffer(spreadBytes.constData(), static_cast<size_t>(spreadBytes.size())));
    // Found by the identifier the script reported, so the check does not depend on where in the
    // spread the frame was written.
    const pugi::xml_node element = spread.find_node([&](const pugi::xml_node& node) {
        return frame == QString::fromUtf8(node.attribute("Self").value());
    });
    ASSERT_TRUE(element);
    EXPECT_STREQ(element.name(), "TextFrame");
    EXPECT_EQ(QString::fromUtf8(element.attribute("ParentStory").value()), storySelf);
    EXPECT_STREQ(element.attribute("ItemLayer").value(), "u92");
    EXPECT_STREQ(element.attribute("FillColor").value(), "Color/Red");
    EXPECT_STREQ(element.attribute("AppliedObjectStyle").value(), "ObjectStyle/$ID/[None]");
    // The format writes "n" where there is no frame to refer to; this frame is not threaded to one
    // before it.
    EXPECT_STREQ(element.attribute("PreviousTextFrame").value(), "n");

    // The story: the styles of the first insertion point and the text in paragraphs.
    pugi::xml_document storyXml;
    const QByteArray storyBytes = qmtest::PackageEntryBytes(saved, sources.last());
    ASSERT_TRUE(storyXml.load_buffer(storyBytes.constData(), static_cast<size_t>(storyBytes.size())));
    const pugi::xml_node root = storyXml.child("idPkg:Story").child("Story");
    EXPECT_EQ(QString::fromUtf8(root.attribute("Self").value()), storySelf);
    const pugi::xml_node paragraph = root.child("ParagraphStyleRange");
    // The style lies in a group, so its identifier is asked of the script object and not put
    // together from the name.
    EXPECT_EQ(QString::fromUtf8(paragraph.attribute("AppliedParagraphStyle").value()),
              Run(QStringLiteral("ps._self;")));
    const pugi::xml_node character = paragraph.child("CharacterStyleRange");
    EXPECT_STREQ(character.attribute("AppliedCharacterStyle").value(),
                 "CharacterStyle/$ID/[No character style]");
    QStringList parts;
    // A break becomes a bar, which makes the paragraphs visible in one text. "\r\n" has to give
    // one break; taken as two it would show as "Third||Fourth".
    for (const pugi::xml_node part : character.children())
        parts << (qstrcmp(part.name(), "Br") == 0 ? QStringLiteral("|")
                                                  : QString::fromUtf8(part.text().get()));
    EXPECT_EQ(parts.join(QString()), QStringLiteral("First|Second|Third|Fourth & <more>\u2028end"));
    // The whole text stands in one paragraph range, as no second style was applied; a missing
    // sibling compares equal to an empty node.
    EXPECT_EQ(paragraph.next_sibling("ParagraphStyleRange"), pugi::xml_node());

    // What the document held before is written as it was read.
    for (const char* kept : {"Stories/Story_u300.xml", "Stories/Story_u310.xml",
                             "MasterSpreads/MasterSpread_ua0.xml", "Resources/Graphic.xml"})
        EXPECT_EQ(qmtest::PackageEntryBytes(saved, QString::fromLatin1(kept)),
                  qmtest::PackageEntryBytes(Path(QStringLiteral("layout.indd")), QString::fromLatin1(kept)))
            << kept;

    // Opened again, the frame reads as it was made.
    EXPECT_EQ(Run(QStringLiteral(
                  "var s = app.open(File(dir + 'saved.indd'), false);\n"
                  "var t = s.spreads[1].textFrames[2];\n"
                  "[s.spreads[1].textFrames.length, t.contents, t.fillColor.name, t.itemLayer.name,\n"
                  " t.geometricBounds.join(), t.insertionPoints[0].appliedParagraphStyle.name].join('|');")),
              QStringLiteral("3|First\rSecond\rThird\rFourth & <more>\u2028end|Red|Back|10,20,110,220|Note"));
}

TEST_F(TextFrameTest, RefusedValuesLeaveTheFrameAsItWas)
{
    Reopen();
    // state() joins everything the refused assignments could touch into one text, so a single
    // comparison with before tells whether something moved.
    Run(QStringLiteral(
        "var f = d.spreads[0].textFrames.add();\n"
        "f.geometricBounds = [10, 20, 110, 220];\n"
        "f.contents = 'Kept';\n"
        "function state(frame) {\n"
        "  return [frame.geometricBounds.join(), frame.contents, frame.fillColor.name,\n"
        "          frame.appliedObjectStyle.name, frame.insertionPoints[0].appliedParagraphStyle.name,\n"
        "          frame.insertionPoints[0].appliedCharacterStyle.name].join('|');\n"
        "}\n"
        "var before = state(f);"));
    // A second document from the same package has a swatch and layers of the same names. Its
    // objects must be refused for belonging to another document, which a lookup by name would
    // miss.
    ASSERT_TRUE(qmtest::WriteLayoutPackage(Path(QStringLiteral("other.indd"))));
    Run(QStringLiteral("var other = app.open(File(dir + 'other.indd'), false);"));
    struct Case
    {
        const char* assignment;
        const char* error;
    };
    const std::vector<Case> cases{
        {"f.geometricBounds = [NaN, 20, 110, 220]", "is not a length"},
        {"f.geometricBounds = [parseFloat(''), 20, 110, 220]", "is not a length"},
        {"f.geometricBounds = [10, 20, 110]", "array of four lengths"},
        {"f.geometricBounds = '10, 20, 110, 220'", "array of four lengths"},
        {"f.geometricBounds = [10, 20, 'wide', 220]", "is not a length"},
        {"f.geometricBounds = [110, 20, 10, 220]", "before its top or left"},
        {"f.geometricBounds = [10, 220, 110, 20]", "before its top or left"},
        {"f.geometricBounds = [10, 20, 110, 20000]", "beyond the pasteboard"},
        {"f.contents = 'a\\u0001b'", "control characters"},
        {"f.contents = 'a\\ud800b'", "broken surrogate"},
        {"f.contents = 42", "Expected a text"},
        {"f.fillColor = 'Purple'", "a swatch of the document"},
        {"f.fillColor = other.colors.itemByName('Red')", "a swatch of the document"},
        {"f.appliedObjectStyle = 'Missing'", "an object style of the document"},
        {"f.insertionPoints[0].appliedParagraphStyle = 'Missing'", "a paragraph style of the document"},
        {"f.insertionPoints[0].appliedCharacterStyle = other.characterStyles.item(0).name + 'x'",
         "a character style of the document"},
        {"f.insertionPoints.item(1).appliedParagraphStyle = 'Body'", "only the first insertion point"},
        {"d.spreads[0].textFrames.add('Front')", "Expected a layer of the document"},
        {"d.spreads[0].textFrames.add(other.layers[0])", "Expected a layer of the document"},
        {"d.spreads[0].textFrames[0].geometricBounds = [0, 0, 10, 10]", "turned, skewed or scaled"},
        {"d.viewPreferences.rulerOrigin = RulerOrigin.PAGE_ORIGIN; f.geometricBounds = [0, 0, 1, 1]",
         "ruler origin \"PageOrigin\""},
        {"d.viewPreferences.horizontalMeasurementUnits = MeasurementUnits.CICEROS; f.geometricBounds = [0, "
         "0, 1, 1]",
         "measurement units \"Ciceros\""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Fail(QString::fromUtf8(c.assignment)).contains(QString::fromUtf8(c.error)))
            << c.assignment;
        // The last two rows set a ruler origin or unit before the refused bounds, and that setting
        // stays. It is put back first, because state() reads the bounds through it. The count of
        // two shows that the refused add() calls left no frame behind.
        EXPECT_EQ(
            Run(QStringLiteral("d.viewPreferences.rulerOrigin = RulerOrigin.SPREAD_ORIGIN;\n"
                               "d.viewPreferences.horizontalMeasurementUnits = MeasurementUnits.POINTS;\n"
                               "state(f) === before && d.spreads[0].textFrames.length === 2;")),
            QStringLiteral("true"))
            << c.assignment;
    }
}

TEST_F(TextFrameTest, NewContentsKeepTheStylesAndSettingsOfTheStorysFirstText)
{
    struct Case
    {
        const char* label;
        QString package;
        QString frame;     // script expression on "d"
        QString story;     // the entry of the frame's story
        QString paragraph; // the first paragraph range's attributes as written
        QString character; // the first character range's
    };
    // The frame is the second of a threaded story, so setting its contents replaces the text of
    // the whole story, whose first text is set in 14 points.
    std::vector<Case> cases{
        {"a threaded story", Path(QStringLiteral("layout.indd")),
         QStringLiteral("d.spreads[1].textFrames[1]"), QStringLiteral("Stories/Story_u310.xml"),
         QStringLiteral("AppliedParagraphStyle=\"ParagraphStyle/Body\""),
         QStringLiteral(
             "AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\" PointSize=\"14\"")},
    };
    const QString sample = qmtest::paths::Samples(u"/idml/four-pages-layers.idml");
    // The sample is not part of what the test writes itself, so its row is added only where the
    // file is found.
    if (QFileInfo::exists(sample))
        cases.push_back(
            {"text tagged with XML elements", sample, QStringLiteral("d.spreads[0].textFrames[0]"),
             QStringLiteral("Stories/Story_u10f.xml"),
             QStringLiteral("AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\" "
                            "Justification=\"LeftJustified\""),
             QStringLiteral("AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\"")});
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QString saved = Path(QStringLiteral("contents%1.indd").arg(i));
        // The contents are read before the document is closed, since the frame goes with it, and
        // the variable's name at the end makes them the value of the script. Closing in each pass
        // keeps the rows apart.
        EXPECT_EQ(Run(QStringLiteral("var d = app.open(File(\"%1\"), false);\n"
                                     "%2.contents = 'New\\rtext';\n"
                                     "d.save(File(\"%3\"));\n"
                                     "var read = %2.contents;\n"
                                     "d.close(SaveOptions.NO);\n"
                                     "read;")
                          .arg(c.package, c.frame, saved)),
                  QStringLiteral("New\rtext"))
            << c.label;
        const QString story = QString::fromUtf8(qmtest::PackageEntryBytes(saved, c.story));
        // Both paragraphs are expected in one paragraph range and one character range, with a
        // break between them. The comparison is on the raw text, so it also fixes the order of the
        // attributes and the absence of white space between the elements.
        EXPECT_TRUE(
            story.contains(QStringLiteral("<ParagraphStyleRange %1><CharacterStyleRange %2><Content>New"
                                          "</Content><Br/><Content>text</Content></CharacterStyleRange>"
                                          "</ParagraphStyleRange>")
                               .arg(c.paragraph, c.character)))
            << c.label << "\n"
            << story.toStdString();
        // The ranges that followed the first one are gone with the old text.
        EXPECT_EQ(story.count(QStringLiteral("<ParagraphStyleRange")), 1) << c.label;
        // Matters for the sample, whose text was wrapped in such elements; the new text must stand
        // directly in the range, as the pattern above has it.
        EXPECT_FALSE(story.contains(QStringLiteral("XMLElement"))) << c.label;
    }
}

TEST_F(TextFrameTest, NothingOnALockedLayerChangesUntilItIsUnlocked)
{
    Reopen();
    // The layer is locked last, after the frame has been put on it and filled; neither would be
    // possible afterwards.
    Run(QStringLiteral("var layer = d.layers.itemByName('Back');\n"
                       "var f = d.spreads[0].textFrames.add(layer);\n"
                       "f.contents = 'Before';\n"
                       "layer.locked = true;"));
    // Text, bounds, fill, removal and paragraph style go through the frame, while the last change
    // comes from the spread and names the layer itself. The lock has to stop them all with an
    // error that names the layer.
    for (const char* change :
         {"f.contents = 'After'", "f.geometricBounds = [0, 0, 10, 10]", "f.fillColor = 'Red'", "f.remove()",
          "f.insertionPoints[0].appliedParagraphStyle = 'Body'", "d.spreads[0].textFrames.add(layer)"})
        EXPECT_TRUE(Fail(QString::fromUtf8(change)).contains(QStringLiteral("locked layer \"Back\"")))
            << change;
    // The package's frame and f make two, so neither the refused remove() nor the refused add()
    // had an effect.
    EXPECT_EQ(Run(QStringLiteral("[f.contents, d.spreads[0].textFrames.length].join('|');")),
              QStringLiteral("Before|2"));
    // The same kinds of change work once the lock is off, so it was the lock that stopped them.
    EXPECT_EQ(Run(QStringLiteral("layer.locked = false;\n"
                                 "f.contents = 'After';\n"
                                 "d.spreads[0].textFrames.add(layer);\n"
                                 "[f.contents, d.spreads[0].textFrames.length].join('|');")),
              QStringLiteral("After|3"));
}

TEST_F(TextFrameTest, ARemovedFrameTakesItsStoryUnlessAnotherFrameShowsIt)
{
    Reopen();
    // Covers both outcomes: gone is the sole frame of its story and takes it along, while the
    // threaded story still has a frame that shows it.
    Run(QStringLiteral("var kept = d.spreads[0].textFrames.add();\n"
                       "kept.contents = 'Kept';\n"
                       "var gone = d.spreads[0].textFrames.add();\n"
                       "gone.contents = 'Gone';\n"
                       "gone.remove();\n"
                       // The first frame of the threaded story goes; the story stays with the second.
                       "d.spreads[1].textFrames[0].remove();\n"
                       "d.save(File(dir + 'removed.indd'));"));
    // The script variable outlives the frame, and reading through it has to raise instead of
    // giving old text.
    EXPECT_TRUE(Fail(QStringLiteral("gone.contents")).contains(QStringLiteral("no longer exists")));
    EXPECT_EQ(Run(QStringLiteral("var texts = []; for (var i = 0; i < d.stories.length; i++) "
                                 "texts.push(d.stories[i].contents.substring(0, 6)); texts.join('|');")),
              QStringLiteral("Turned|Line 1|Kept"));
    const QString saved = Path(QStringLiteral("removed.indd"));
    QStringList entries;
    // Counts the story files themselves, because a file left behind would not show in the
    // document's own list of stories.
    for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(saved))
        if (entry.name.startsWith(QStringLiteral("Stories/"))) entries << entry.name;
    EXPECT_EQ(entries.size(), 3) << entries.join(QLatin1Char(' ')).toStdString();
    const QByteArray designmap = qmtest::PackageEntryBytes(saved, QStringLiteral("designmap.xml"));
    // The list in designmap has to agree with the files counted above. The space after the name
    // keeps longer element names out of the count.
    EXPECT_EQ(designmap.count("<idPkg:Story "), 3);
    EXPECT_EQ(
        Run(QStringLiteral("app.open(File(dir + 'removed.indd'), false).spreads[1].textFrames.length;")),
        QStringLiteral("1"));
}

TEST_F(TextFrameTest, TheZeroPointIsKeptInPointsAndReadInTheViewsUnits)
{
    Reopen();
    EXPECT_EQ(Run(QStringLiteral("d.zeroPoint.join();")), QStringLiteral("0,0"));
    // Setting the point it has changes nothing.
    EXPECT_EQ(Run(QStringLiteral("d.zeroPoint = [0, 0]; d.modified;")), QStringLiteral("false"));
    // The point is given with x first: 25.4 mm across are 72 points and 2 picas down are 24. Read
    // in the units it was set in it gives the same numbers back, and after the switch to points it
    // gives 72 and 24, so a change of units changes the reading and not the point.
    EXPECT_EQ(
        Run(QStringLiteral("d.viewPreferences.horizontalMeasurementUnits = MeasurementUnits.MILLIMETERS;\n"
                           "d.viewPreferences.verticalMeasurementUnits = MeasurementUnits.PICAS;\n"
                           "d.zeroPoint = [25.4, 2];\n"
                           "var inUnits = d.zeroPoint.join();\n"
                           "d.viewPreferences.horizontalMeasurementUnits = MeasurementUnits.POINTS;\n"
                           "d.viewPreferences.verticalMeasurementUnits = MeasurementUnits.POINTS;\n"
                           "d.save(File(dir + 'zero.indd'));\n"
                           "[inUnits, d.zeroPoint.join()].join('|');")),
        QStringLiteral("25.4,2|72,24"));
    EXPECT_TRUE(qmtest::PackageEntryBytes(Path(QStringLiteral("zero.indd")), QStringLiteral("designmap.xml"))
                    .contains("ZeroPoint=\"72 24\""));
    // Too few values, a text, no number, an object and null all have to fail, and the check after
    // the loop finds the point still at 72, 24.
    for (const char* refused : {"[1]", "'0 0'", "[NaN, 0]", "[0, {}]", "null"})
        EXPECT_TRUE(Fail(QStringLiteral("d.zeroPoint = %1;").arg(QString::fromUtf8(refused)))
                        .contains(QStringLiteral("Expected an array of two lengths")))
            << refused;
    EXPECT_EQ(Run(QStringLiteral("d.zeroPoint.join();")), QStringLiteral("72,24"));
}

TEST_F(TextFrameTest, FramesAPackageHoldsAreListedAndRead)
{
    Reopen();
    // Strict equality between item(1) and the index 1 requires both ways to give the same script
    // object, not two wrappers of one frame. The two bounds at the end are read from frames that
    // the package holds, the last of them the turned one.
    EXPECT_EQ(Run(QStringLiteral(
                  "[d.spreads[0].textFrames.length, d.spreads[1].textFrames.count(), "
                  "d.masterSpreads[0].textFrames.length,\n"
                  " d.spreads[1].textFrames.everyItem().getElements().length,\n"
                  " d.spreads[1].textFrames.item(1) === d.spreads[1].textFrames[1],\n"
                  " d.spreads[0].textFrames[0].contents, d.spreads[1].textFrames[0].geometricBounds.join(),\n"
                  " d.spreads[0].textFrames[0].geometricBounds.join()].join('|');")),
              QStringLiteral("1|2|0|2|true|Turned|50,50,160,350|100,300,300,360"));
    // The spread has frames 0 and 1, so item(2) is one past the end and has to raise.
    EXPECT_TRUE(
        Fail(QStringLiteral("d.spreads[1].textFrames.item(2)")).contains(QStringLiteral("no text frame")));
    // getElements() has to give a real array, on which slice() works, holding the same objects
    // that indexing gives.
    EXPECT_EQ(
        Run(QStringLiteral("[d.masterSpreads.everyItem().getElements().length, "
                           "d.spreads.everyItem().getElements().slice(0)[1] === d.spreads[1]].join();")),
        QStringLiteral("1,true"));
}

TEST_F(TextFrameTest, ANewFrameIsDrawnOnItsPageWhereItsBoundsSay)
{
    Reopen();
    // The page string of the first page goes into the export range below, so that the image shows
    // that page alone.
    const qmtest::LayoutPage first = qmtest::LayoutDocumentPages().front();
    // The bounds have the top first, so the frame covers x 220 to 380 and y 400 to 560 on the
    // page. The points probed below are written with x first.
    Run(QStringLiteral("var f = d.spreads[0].textFrames.add();\n"
                       "f.fillColor = 'Yellow';\n"
                       "f.geometricBounds = [400, 220, 560, 380];\n"
                       "f.contents = 'MMMM MMMM MMMM';\n"
                       "var p = app.jpegExportPreferences;\n"
                       "p.exportResolution = %1;\n"
                       "p.jpegExportRange = ExportRangeOrAllPages.EXPORT_RANGE;\n"
                       "p.pageString = '%2';\n"
                       "d.exportFile(ExportFormat.JPG, File(dir + 'page.jpg'), false);")
            .arg(qmtest::kPreviewResolution)
            .arg(QString::fromUtf8(first.pageString)));
    const QImage page(Path(QStringLiteral("page.jpg")));
    // Reading the pixels of an image that failed to load would tell nothing, so the test stops
    // here if the export gave no usable file.
    ASSERT_FALSE(page.isNull());
    // Inside the frame, below its text: its fill; just outside it: the page.
    EXPECT_TRUE(qmtest::Near(page.pixelColor(qmtest::Pixel(300, 540)), QColor(255, 255, 0)));
    // Five points below the frame's bottom edge at 560; the next point lies ten points left of its
    // left edge at 220. Together they catch a frame drawn too large or shifted that way.
    EXPECT_TRUE(qmtest::Near(page.pixelColor(qmtest::Pixel(300, 565)), Qt::white));
    EXPECT_TRUE(qmtest::Near(page.pixelColor(qmtest::Pixel(210, 540)), Qt::white));
    // Its text stands in its first line.
    EXPECT_GT(qmtest::DarkPixels(page, QRectF(QPointF(222, 402), QPointF(378, 420))), 20);
    EXPECT_EQ(qmtest::DarkPixels(page, QRectF(QPointF(222, 500), QPointF(378, 555))), 0);
}

} // namespace
