// Packages that the stand-in layout application saves, read by two readers
// that share nothing with it: unzip and the program's IDML model, also after
// scripts made the notes objects and note frames in them.
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "idml/IDML_Style.h"
#include "IdmlTestSupport.h"
#include "scripting/LayoutHostProcess.h"
#include "tests/common/FrettledPackage.h"
#include "tests/common/IdmlPackages.h"
#include "tests/common/LayoutObjectsPackage.h"
#include "tests/common/TestHome.h"
#include "tests/common/TestPaths.h"

#include <QDir>
#include <QProcess>

using namespace idmltest;

TEST(HostSavedPackages, ASampleOpenedAndSavedUnchangedReadsAsTheSample)
{
    // The samples may be absent, in which case the test is skipped and no host is started.
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    const QStringList packages = samples.entryList({QStringLiteral("*.idml")});
    if (packages.isEmpty()) GTEST_SKIP() << "no IDML samples";
    // One host process serves all samples, so the script closes its document each time and leaves
    // nothing open for the next package.
    qmtest::LayoutHostProcess host;
    ASSERT_TRUE(host.IsReady()) << "the layouthost program did not start: "
                                << qmtest::paths::LayoutHost().toStdString();
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("hostsaved"));

    for (const QString& package : packages) {
        // completeBaseName cuts off just the last ending: "a.b.idml" is saved as "a.b.indd". The
        // saved file is still a ZIP package, whatever its ending, and is read as one below.
        const QString saved = folder + QLatin1Char('/') + QFileInfo(package).completeBaseName() + ".indd";
        // arg with two strings fills both places in one pass, so a "%2" that happens to stand in
        // the first path is left alone. With two separate calls it would be replaced.
        const qmtest::HostReply reply = host.Run(QStringLiteral("var doc = app.open(File(\"%1\"), false);\n"
                                                                "doc.save(File(\"%2\"));\n"
                                                                "doc.close(SaveOptions.NO);")
                                                     .arg(samples.filePath(package), saved));
        ASSERT_TRUE(reply.ok) << qPrintable(package) << ": " << qPrintable(reply.error);

        const std::vector<qmtest::PackageEntry> original = qmtest::ReadPackage(samples.filePath(package));
        const std::vector<qmtest::PackageEntry> written = qmtest::ReadPackage(saved);
        // Checked with ASSERT because the loop below uses one index for both lists. Pairing by
        // index also means that the order of the entries has to be the same, not only their names
        // and bytes.
        ASSERT_EQ(written.size(), original.size()) << qPrintable(package);
        for (size_t i = 0; i < written.size(); ++i)
            EXPECT_TRUE(written[i].name == original[i].name && written[i].bytes == original[i].bytes)
                << qPrintable(package) << ": " << qPrintable(original[i].name);
        // The helper describes a problem as text, so an empty string is the good result.
        EXPECT_EQ(qmtest::MimetypeHeaderProblem(saved), QString()) << qPrintable(package);

        QProcess unzip;
        // With -t unzip unpacks each entry in memory and compares it with its checksum. Exit code
        // 0 means that no entry had an error.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), saved});
        // Also fails when unzip cannot be started, so a missing tool does not pass as a good
        // package.
        ASSERT_TRUE(unzip.waitForFinished(30000));
        EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();

        const QList<StoryFile> stories = StoryFiles(saved);
        EXPECT_FALSE(stories.isEmpty()) << qPrintable(package);
        for (const StoryFile& file : stories) {
            // The second reader: each story is loaded into the model and written out again, and
            // has to match its input. A package that a ZIP tool accepts could still hold stories
            // that the model does not take.
            const RoundTrip trip = LoadAndWriteBack(file.bytes);
            ASSERT_TRUE(trip.story) << qPrintable(file.name);
            EXPECT_TRUE(trip.story->IsValid()) << qPrintable(file.name);
            EXPECT_EQ(trip.output, trip.input) << qPrintable(file.name);
        }
    }
}

namespace {

// The element of that name whose attribute holds the value, at any depth.
XmlNode FindWith(const XmlNode& node, const QString& name, const QString& attribute, const QString& value)
{
    // Depth first in document order: a child is compared before its own descendants, and those
    // before its next sibling. The node passed in is not compared itself.
    for (XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (!child.IsElement()) continue;
        if (child.Name() == name && child.GetAttribute(attribute) == value) return child;
        if (const XmlNode found = FindWith(child, name, attribute, value); !found.IsNull()) return found;
    }
    // A null node says that nothing matched. Callers check IsNull before they read attributes, so
    // a missing element is reported as such and not as a wrong value.
    return {};
}

QByteArray EntryOf(const QString& package, const QString& entry)
{
    return qmtest::PackageEntryBytes(package, entry);
}

} // namespace

TEST(HostSavedPackages, ThePackageSavedWithTheNotesObjectsReadsWithItsStylesAndSwatches)
{
    qmtest::LayoutHostProcess host;
    ASSERT_TRUE(host.IsReady()) << "the layouthost program did not start: "
                                << qmtest::paths::LayoutHost().toStdString();
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("hostnotes"));
    // The script opens doc.indd but saves as notes.indd, so the first file stays as the reference
    // that the story is compared with at the end.
    ASSERT_TRUE(qmtest::WriteLayoutObjectsPackage(folder + QStringLiteral("/doc.indd")));
    // What the notes functions make, made through the same scripting model.
    const qmtest::HostReply reply = host.Run(
        QStringLiteral("var doc = app.open(File(\"%1/doc.indd\"), false);\n"
                       "var text = doc.colors.add();\n"
                       "text.name = \"Quillmate Notes Text Color [0,0,0]\";\n"
                       "text.space = ColorSpace.RGB;\n"
                       "text.colorValue = [0, 0, 0];\n"
                       "var active = doc.activeLayer, layer = doc.layers.add();\n"
                       "layer.name = \"Quillmate Notes - Chapter 3\";\n"
                       "layer.printable = false;\n"
                       "layer.locked = true;\n"
                       "doc.activeLayer = active;\n"
                       "var og = doc.objectStyleGroups.add(); og.name = \"Quillmate Notes\";\n"
                       "var os = og.objectStyles.add(); os.name = \"Quillmate Notes Object Style\";\n"
                       "os.appliedParagraphStyle = null;\n"
                       "os.textFramePreferences.insetSpacing = \"5px\";\n"
                       "os.enableTextFrameGeneralOptions = true;\n"
                       "os.transparencySettings.dropShadowSettings.mode = ShadowMode.DROP;\n"
                       "os.fillTransparencySettings.blendingSettings.opacity = 70;\n"
                       "var pg = doc.paragraphStyleGroups.add(); pg.name = \"Quillmate Notes\";\n"
                       "var ps = pg.paragraphStyles.add(); ps.name = \"Quillmate Notes Paragraph Style\";\n"
                       "ps.appliedFont = \"Courier New\";\n"
                       "ps.fillColor = text;\n"
                       "ps.pointSize = 12;\n"
                       "doc.save(File(\"%1/notes.indd\"));\n"
                       "doc.close(SaveOptions.NO);")
            .arg(folder));
    ASSERT_TRUE(reply.ok) << qPrintable(reply.error);
    // From here on the saved file alone is examined. It is read in three parts: styles, swatches
    // and the designmap with its layers.
    const QString saved = folder + QStringLiteral("/notes.indd");

    const XmlDocumentPtr styles = LoadXml(EntryOf(saved, QStringLiteral("Resources/Styles.xml")));
    // In the file a style's name carries its group in front, joined by a colon, while the script
    // named the group and the style separately.
    const XmlNode paragraphElement =
        FindWith(styles->DocumentElement(), QStringLiteral("ParagraphStyle"), QStringLiteral("Name"),
                 QStringLiteral("Quillmate Notes:Quillmate Notes Paragraph Style"));
    ASSERT_FALSE(paragraphElement.IsNull());
    // The group shows twice, in the style's full name and as the element around it. Both have to
    // agree.
    EXPECT_EQ(paragraphElement.Parent().GetAttribute(QStringLiteral("Name")),
              QStringLiteral("Quillmate Notes"));
    const IDML_StylePtr paragraph = IDML_Style::New(paragraphElement);
    ASSERT_TRUE(paragraph && paragraph->IsValid());
    EXPECT_EQ(paragraph->Attrib(QStringLiteral("FontName")).ToText(), QStringLiteral("Courier New"));
    EXPECT_EQ(paragraph->Attrib(QStringLiteral("PointSize")).ToInt32(), 12);
    // The script sets no base style, so this is what the host fills in by itself.
    EXPECT_EQ(paragraph->Attrib(QStringLiteral("BaseID")).ToText(),
              QStringLiteral("$ID/[No paragraph style]"));
    // A style refers to its colour by ID, not by name. The value read here is looked up as Self in
    // Graphic.xml, and the swatch found there has to be the one the script made and assigned with
    // fillColor.
    const QString fill = paragraph->Attrib(QStringLiteral("FillColor")).ToText();

    const XmlDocumentPtr graphic = LoadXml(EntryOf(saved, QStringLiteral("Resources/Graphic.xml")));
    const XmlNode swatch =
        FindWith(graphic->DocumentElement(), QStringLiteral("Color"), QStringLiteral("Self"), fill);
    ASSERT_FALSE(swatch.IsNull()) << qPrintable(fill);
    EXPECT_EQ(swatch.GetAttribute(QStringLiteral("Name")),
              QStringLiteral("Quillmate Notes Text Color [0,0,0]"));
    EXPECT_EQ(swatch.GetAttribute(QStringLiteral("Space")), QStringLiteral("RGB"));
    // The script's list [0, 0, 0] is stored as numbers separated by blanks.
    EXPECT_EQ(swatch.GetAttribute(QStringLiteral("ColorValue")), QStringLiteral("0 0 0"));

    const XmlNode objectStyle =
        FindWith(styles->DocumentElement(), QStringLiteral("ObjectStyle"), QStringLiteral("Name"),
                 QStringLiteral("Quillmate Notes:Quillmate Notes Object Style"));
    ASSERT_FALSE(objectStyle.IsNull());
    // The script sets the applied paragraph style to null, and the file writes that as the single
    // letter n. A missing attribute would read differently, so this shows that the value was
    // stored.
    EXPECT_EQ(objectStyle.GetAttribute(QStringLiteral("AppliedParagraphStyle")), QStringLiteral("n"));
    // The script's ShadowMode.DROP ends up in the file as the word Drop, and the opacity of 70 as
    // plain text.
    EXPECT_EQ(
        FindElement(objectStyle, QStringLiteral("DropShadowSetting")).GetAttribute(QStringLiteral("Mode")),
        QStringLiteral("Drop"));
    EXPECT_EQ(
        FindElement(objectStyle, QStringLiteral("BlendingSetting")).GetAttribute(QStringLiteral("Opacity")),
        QStringLiteral("70"));

    const XmlDocumentPtr designmap = LoadXml(EntryOf(saved, QStringLiteral("designmap.xml")));
    const XmlNode layer = FindWith(designmap->DocumentElement(), QStringLiteral("Layer"),
                                   QStringLiteral("Name"), QStringLiteral("Quillmate Notes - Chapter 3"));
    ASSERT_FALSE(layer.IsNull());
    EXPECT_EQ(layer.GetAttribute(QStringLiteral("Printable")), QStringLiteral("false"));
    EXPECT_EQ(layer.GetAttribute(QStringLiteral("Locked")), QStringLiteral("true"));
    // The script remembers the active layer before it adds its own and sets it back afterwards.
    // The document's earlier layer ua2 must therefore still be the active one, not the notes
    // layer.
    EXPECT_EQ(designmap->DocumentElement().GetAttribute(QStringLiteral("ActiveLayer")),
              QStringLiteral("ua2"));

    // The story is as it was, and the model reads it.
    const QList<StoryFile> stories = StoryFiles(saved);
    ASSERT_EQ(stories.size(), 1);
    // Compared byte for byte with the same entry of doc.indd: adding styles, a swatch and a layer
    // must not touch the text.
    EXPECT_EQ(stories.first().bytes, EntryOf(folder + QStringLiteral("/doc.indd"), stories.first().name));
    const RoundTrip trip = LoadAndWriteBack(stories.first().bytes);
    ASSERT_TRUE(trip.story);
    EXPECT_TRUE(trip.story->IsValid());
}

TEST(HostSavedPackages, StoriesOfFramesTheHostAddedReadInTheModel)
{
    qmtest::LayoutHostProcess host;
    ASSERT_TRUE(host.IsReady()) << "the layouthost program did not start: "
                                << qmtest::paths::LayoutHost().toStdString();
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("hostframes"));
    // The package brings two stories, u300 and u310. Two new frames add one story each, which
    // makes the four expected below.
    ASSERT_TRUE(qmtest::WriteFrettledPackage(folder + QStringLiteral("/doc.indd")));
    // Frames as the notes are placed, one on a master spread and one on a spread.
    const qmtest::HostReply reply = host.Run(
        QStringLiteral(
            "var doc = app.open(File(\"%1/doc.indd\"), false);\n"
            "doc.viewPreferences.rulerOrigin = RulerOrigin.SPREAD_ORIGIN;\n"
            "var group = doc.paragraphStyleGroups.add(); group.name = \"Quillmate Notes\";\n"
            "var style = group.paragraphStyles.add(); style.name = \"Quillmate Notes Paragraph Style\";\n"
            "var texts = [\"First & <second>\\rNext\\tafter a tab\", \"Alone\"];\n"
            "var spreads = [doc.masterSpreads[1], doc.spreads[0]];\n"
            "for (var i = 0; i < 2; i++) {\n"
            "  var frame = spreads[i].textFrames.add(doc.layers[0]);\n"
            "  frame.geometricBounds = [10, 10, 60, 110];\n"
            "  frame.insertionPoints.item(0).appliedParagraphStyle = style;\n"
            "  frame.insertionPoints.item(0).appliedCharacterStyle = doc.characterStyles.item(0);\n"
            "  frame.contents = texts[i];\n"
            "}\n"
            "doc.save(File(\"%1/frames.indd\"));\n"
            "var selfOf = style._self;\n"
            "doc.close(SaveOptions.NO);\n"
            "selfOf;")
            .arg(folder));
    ASSERT_TRUE(reply.ok) << qPrintable(reply.error);
    // The value of the script's last expression comes back as the result. The script reads the
    // style's ID into a variable before it closes the document, because the style cannot be asked
    // afterwards.
    const QString styleSelf = reply.result;

    const QList<StoryFile> stories = StoryFiles(folder + QStringLiteral("/frames.indd"));
    ASSERT_EQ(stories.size(), 4);
    int added = 0;
    for (const StoryFile& file : stories) {
        // Runs for the package's own stories as well. The first added text holds an ampersand,
        // angle brackets, a paragraph end and a tab, so escaping and special characters have to
        // come through the round trip.
        const RoundTrip trip = LoadAndWriteBack(file.bytes);
        ASSERT_TRUE(trip.story) << qPrintable(file.name);
        EXPECT_TRUE(trip.story->IsValid()) << qPrintable(file.name);
        EXPECT_EQ(trip.output, trip.input) << qPrintable(file.name);
        // The package's own stories have other styles and ranges, so the checks on the added
        // frames leave them out.
        if (file.name == QLatin1String("Stories/Story_u300.xml") ||
            file.name == QLatin1String("Stories/Story_u310.xml"))
            continue;
        ++added;
        // The entry's file name has to carry the story's own ID: a story with the ID u400 would
        // have to lie in Stories/Story_u400.xml.
        EXPECT_EQ(QStringLiteral("Stories/Story_") + trip.story->cp_ID() + QStringLiteral(".xml"), file.name);
        const auto paragraphs = trip.story->GetParargaphStyleRuns();
        // One range even for the text with two paragraphs: both have the same style, so they share
        // a range. The style was applied to the empty frame's insertion point before the text was
        // set, and the text has to take it on.
        ASSERT_EQ(paragraphs.size(), 1) << qPrintable(file.name);
        EXPECT_EQ(paragraphs.at(0)->cp_ID(), styleSelf);
        const auto ranges = trip.story->GetCharacterStyleRuns();
        ASSERT_EQ(ranges.size(), 1) << qPrintable(file.name);
        EXPECT_EQ(ranges.at(0)->cp_ID(), QStringLiteral("CharacterStyle/$ID/[No character style]"));
    }
    // Makes sure that the checks above ran for both new stories and were not skipped by the names.
    EXPECT_EQ(added, 2);
}
