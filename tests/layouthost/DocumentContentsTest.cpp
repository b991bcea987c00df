// What scripts reach inside the layout host's documents: stories and their
// text, the labels of documents and colours, the colours with their spaces,
// names, new colours, copies and removal, and the IDML export, each read back from the packages
// the host writes.
#include "InProcessHost.h"
#include "tests/common/SwatchPackages.h"
#include "tests/common/TestPaths.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <QDir>
#include <vector>

using layouthost::ScriptResult;

namespace {

// The entries the tests read back: the designmap names the stories and holds the document's
// labels, the graphic resources hold the swatches.
const QString kDesignMap = QStringLiteral("designmap.xml");
const QString kGraphic = QStringLiteral("Resources/Graphic.xml");

// Scripts reach the test's folder through the variable "dir", the C++ side through Path() and
// Entry(). Variables of one Run() are still there in the next Run() or Fail() of the same test, so
// "d" is often opened once and used in many later calls.
class DocumentContentsTest : public qmtest::InProcessHostTest
{
protected:
    DocumentContentsTest() : InProcessHostTest(QStringLiteral("contents"), QStringLiteral("contents")) {}

    // Writes the packages anew before each test, so no test sees what another has saved. They are
    // the swatches, a small package without swatches, the swatches without stories, and the
    // swatches with a document label "mark".
    void SetUp() override
    {
        ASSERT_TRUE(
            qmtest::WritePackage(Path(QStringLiteral("swatches.indd")), qmtest::SwatchPackageEntries()));
        ASSERT_TRUE(qmtest::WriteSmallPackage(Path(QStringLiteral("plain.indd"))));
        ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("empty.indd")),
                                         qmtest::WithoutStories(qmtest::SwatchPackageEntries())));
        ASSERT_TRUE(qmtest::WritePackage(
            Path(QStringLiteral("labelled.indd")),
            qmtest::WithDocumentLabel(qmtest::SwatchPackageEntries(), "mark", "IMPORTED")));
    }

    void CloseAll()
    {
        // Closing shortens the list, so the first document is taken each time until none is left;
        // an index counting up would skip every second one.
        Run(QStringLiteral("while (app.documents.length > 0) app.documents[0].close(SaveOptions.NO);"));
    }
};

// An entry of a written package as a DOM.
pugi::xml_node Parsed(pugi::xml_document& document, const QByteArray& bytes)
{
    // pugixml copies the buffer, so a temporary will do for the bytes. The returned node is only a
    // handle into the document, which has to outlive it. Looking up a missing child gives an empty
    // handle, so later comparisons fail without a crash.
    EXPECT_TRUE(document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
    return document.document_element();
}

TEST_F(DocumentContentsTest, StoriesAndTheirText)
{
    // The text put in here covers what a story can hold. Read in order it gives "One", a break,
    // "Two", a marker for the processing instruction, "<3", a marker for the table, "x" from the
    // CDATA section, and a marker for the footnote. The 12 of the leading, the cell's text and the
    // note leave no trace.
    std::vector<qmtest::PackageEntry> marked = qmtest::SmallPackageEntries();
    // replace() does nothing when it does not find the text, so the small package must keep this
    // exact content element; otherwise the "marked.indd" row below fails.
    qmtest::FindEntry(marked, QStringLiteral("Stories/Story_u1.xml"))
        ->bytes.replace(
            "<Content>Caf\xC3\xA9 &amp; more</Content>",
            "<Properties><Leading type=\"unit\">12</Leading></Properties>"
            "<Content>One</Content><Br/><Content>Two<?ACE 7?>&lt;3</Content>"
            "<Table Self=\"t\"><Cell><ParagraphStyleRange><Content>cell</Content>"
            "</ParagraphStyleRange></Cell></Table>"
            "<Note><ParagraphStyleRange><Content>note</Content></ParagraphStyleRange></Note>"
            "<XMLElement><Content><![CDATA[x]]></Content></XMLElement>"
            "<Footnote><ParagraphStyleRange><Content>fn</Content></ParagraphStyleRange></Footnote>");
    ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("marked.indd")), marked));

    struct Case
    {
        const char* package;
        const char* expression; // on the document d
        const char* value;      // nullptr: it raises "Invalid object"
    };
    // The length of 11 counts characters, not the 12 bytes of the UTF-8 text. An index past the
    // last story raises its error on use, in a document with stories as in one without.
    const std::vector<Case> cases{
        {"swatches.indd", "d.stories.length", "1"},
        {"swatches.indd", "d.stories[0].contents", "Caf\xC3\xA9 & more"},
        {"swatches.indd", "d.stories.item(0).contents.length", "11"},
        {"swatches.indd", "d.stories[1].contents", nullptr},
        {"empty.indd", "d.stories.length", "0"},
        {"empty.indd", "d.stories[0].contents", nullptr},
        // Breaks as "\r", special characters, tables and footnotes as one marker each; notes and
        // properties are no text of the story.
        {"marked.indd", "d.stories[0].contents.replace(/\\r/g, \"|\").replace(/\\uFFFC/g, \"#\")",
         "One|Two#<3#x#"},
    };
    for (const Case& c : cases) {
        // Leaves just the document the case opens, and after the last case just "marked.indd",
        // which the check after the loop relies on as documents[0].
        CloseAll();
        const QString script = QStringLiteral("var d = app.open(File(dir + \"%1\"), false);\n%2;")
                                   .arg(QString::fromUtf8(c.package), QString::fromUtf8(c.expression));
        if (c.value)
            EXPECT_EQ(Run(script), QString::fromUtf8(c.value)) << c.expression;
        else
            EXPECT_TRUE(Fail(script).contains(QStringLiteral("Invalid object"))) << c.expression;
    }
    // The collection is fetched while the document is open and used after it is closed. It must
    // raise an error then, not answer with the old count.
    EXPECT_TRUE(
        Fail(QStringLiteral("var s = app.documents[0].stories; app.documents[0].close(SaveOptions.NO);\n"
                            "s.length;"))
            .contains(QStringLiteral("Invalid object")));
}

TEST_F(DocumentContentsTest, TheSamplesStoriesAreThoseDesignmapNames)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    const QStringList names = samples.entryList({QStringLiteral("*.idml")});
    // Ends the test as skipped, not passed, so a checkout without the samples shows in the
    // results.
    if (names.isEmpty()) GTEST_SKIP() << "no IDML samples here";
    for (const QString& name : names) {
        CloseAll();
        // Counts the references in the raw bytes, apart from the host's own reading of the XML, so
        // both would have to go wrong in the same way to agree.
        const int stories = static_cast<int>(
            qmtest::PackageEntryBytes(samples.filePath(name), kDesignMap).count("<idPkg:Story src="));
        // Adding up the lengths reads each story's contents, so a story that cannot be read raises
        // an error here even though the count is right.
        EXPECT_EQ(
            Run(QStringLiteral(
                    "var d = app.open(File(\"%1\"), false), total = 0;\n"
                    "for (var i = 0; i < d.stories.length; i++) total += d.stories[i].contents.length;\n"
                    "[d.stories.length, total > 0].join(\"|\");")
                    .arg(samples.filePath(name))),
            QStringLiteral("%1|true").arg(stories))
            << name.toStdString();
    }
}

TEST_F(DocumentContentsTest, DocumentLabelsLiveInTheDesignmap)
{
    // The first three reads give "IMPORTED" and two empty texts, since a missing key is no error
    // and "MARK" is not "mark"; reading leaves the document unmodified. The label with quotes,
    // markup and a line break is compared inside the script, and again only after saving and
    // reopening, so its escaping is tested both ways.
    EXPECT_EQ(
        Run(QStringLiteral(
            "var d = app.open(File(dir + \"labelled.indd\"), false);\n"
            "var read = [d.extractLabel(\"mark\"), d.extractLabel(\"missing\"), d.extractLabel(\"MARK\"),\n"
            "            d.modified];\n"
            "d.insertLabel(\"mark\", \"RE-EXPORTED\");\n"
            "d.insertLabel(\"note\", \"a \\\"quoted\\\" <text> & more\\nnext line\");\n"
            "read.push(d.extractLabel(\"mark\"), d.modified);\n"
            "d.save(File(dir + \"relabelled.indd\"));\n"
            "d.close(SaveOptions.NO);\n"
            "var again = app.open(File(dir + \"relabelled.indd\"), false);\n"
            "read.push(again.extractLabel(\"mark\"), again.extractLabel(\"note\") == \"a \\\"quoted\\\" "
            "<text> "
            "& more\\nnext line\");\n"
            "read.join(\"|\");")),
        QStringLiteral("IMPORTED|||false|RE-EXPORTED|true|RE-EXPORTED|true"));

    pugi::xml_document designmap;
    const pugi::xml_node root = Parsed(designmap, Entry(QStringLiteral("relabelled.indd"), kDesignMap));
    const pugi::xml_node pairs = root.child("Properties").child("Label");
    // Two pairs, because the second value of "mark" replaced the first; a label appended beside
    // the old one would make three.
    EXPECT_EQ(std::distance(pairs.children("KeyValuePair").begin(), pairs.children("KeyValuePair").end()), 2);
    EXPECT_STREQ(pairs.find_child_by_attribute("KeyValuePair", "Key", "mark").attribute("Value").value(),
                 "RE-EXPORTED");
}

TEST_F(DocumentContentsTest, AFirstLabelMakesItsPropertiesFirstAndKeepsTheRest)
{
    Run(QStringLiteral("var d = app.open(File(dir + \"swatches.indd\"), false);\n"
                       "d.insertLabel(\"k\", \"v\");\n"
                       "d.save(File(dir + \"first label.indd\"));"));
    const QByteArray before = Entry(QStringLiteral("swatches.indd"), kDesignMap);
    const QByteArray after = Entry(QStringLiteral("first label.indd"), kDesignMap);
    pugi::xml_document designmap;
    const pugi::xml_node root = Parsed(designmap, after);
    // Steps over whatever is not an element, such as text between the tags. The loop relies on the
    // root having at least one element child.
    pugi::xml_node first = root.first_child();
    while (first.type() != pugi::node_element)
        first = first.next_sibling();
    EXPECT_STREQ(first.name(), "Properties");
    EXPECT_STREQ(root.child("Properties").child("Label").child("KeyValuePair").attribute("Value").value(),
                 "v");
    // Everything else stands as it stood.
    QByteArray without = after;
    // Taking out exactly the inserted text must give the old entry byte for byte. The new label
    // may therefore not cause the rest to be indented, reordered or written with other quotes.
    without.replace("<Properties><Label><KeyValuePair Key=\"k\" Value=\"v\"/></Label></Properties>", "");
    EXPECT_EQ(without, before) << after.toStdString();

    // A package that has labels already keeps them beside the new one.
    const QString sample = qmtest::paths::Samples(u"/idml/interview.idml");
    // Returns instead of skipping: the checks above have already run and should count as a result.
    if (!QFile::exists(sample)) return;
    // Lists the labels as "key=value" in the order of the file. The texts are copied into the list
    // before the local document, which the nodes point into, is destroyed.
    const auto keysOf = [](const QByteArray& designmapBytes) {
        pugi::xml_document designmap;
        QStringList keys;
        for (const pugi::xml_node pair :
             Parsed(designmap, designmapBytes).child("Properties").child("Label").children("KeyValuePair"))
            keys << QString::fromUtf8(pair.attribute("Key").value()) + QLatin1Char('=') +
                        QString::fromUtf8(pair.attribute("Value").value());
        return keys;
    };
    const QStringList held = keysOf(qmtest::PackageEntryBytes(sample, kDesignMap));
    // The lines below take held[0], so a sample without a label has to stop the test.
    ASSERT_EQ(held.size(), 1);
    // Splits at the first "=" only. The value is later taken as everything behind it, so a value
    // with an "=" of its own stays whole: "a=b=c" gives the key "a" and the value "b=c".
    const QString key = held[0].section(QLatin1Char('='), 0, 0);
    EXPECT_EQ(Run(QStringLiteral("var s = app.open(File(\"%1\"), false);\n"
                                 "var held = s.extractLabel(\"%2\");\n"
                                 "s.insertLabel(\"k\", \"v\"); s.save(File(dir + \"interview.indd\"));\n"
                                 "held;")
                      .arg(sample, key)),
              held[0].section(QLatin1Char('='), 1));
    // The label from the sample comes first and unchanged, the new one after it.
    EXPECT_EQ(keysOf(Entry(QStringLiteral("interview.indd"), kDesignMap)), held + QStringList{"k=v"});
}

TEST_F(DocumentContentsTest, RefusedLabelsChangeNothing)
{
    Run(QStringLiteral("var d = app.open(File(dir + \"swatches.indd\"), false);"));
    // The calls cover an empty key, characters that XML 1.0 cannot hold (a control character, half
    // of a surrogate pair, a null) and missing arguments. The last one goes to a colour, whose
    // labels follow the same rule.
    for (const char* call :
         {"d.insertLabel(\"\", \"v\")", "d.insertLabel(\"k\", \"bell\\u0007\")",
          "d.insertLabel(\"k\", \"broken \\uD800 half\")", "d.insertLabel(\"k\")", "d.extractLabel()",
          "d.colors.itemByName(\"Leaf\").insertLabel(\"k\", \"\\u0000\")"}) {
        const QString error = Fail(QString::fromUtf8(call));
        EXPECT_TRUE(error.contains(QStringLiteral("label"))) << call << ": " << error.toStdString();
    }
    // The document is still unmodified after all the refusals, so an argument is checked before
    // anything is changed.
    EXPECT_EQ(Run(QStringLiteral("d.modified;")), QStringLiteral("false"));
}

TEST_F(DocumentContentsTest, ColoursInThePackagesOrder)
{
    // The comparisons use ===, so looking up a colour by name or by index must return the very
    // same object. A name that is not there gives null from itemByName(), and a missing label an
    // empty text.
    EXPECT_EQ(
        Run(QStringLiteral(
            "var d = app.open(File(dir + \"swatches.indd\"), false), c = d.colors, names = [];\n"
            "for (var i = 0; i < c.length; i++) names.push(c[i].name);\n"
            "[names.join(), c.itemByName(\"Leaf\") === c[3], c.item(\"Sand\") === c.item(5),\n"
            " c.itemByName(\"Gone\") === null, c.itemByName(\"Leaf\").space == ColorSpace.RGB,\n"
            " c[1].space == ColorSpace.CMYK, c[5].space == ColorSpace.lab, c[1].colorValue.join(\" \"),\n"
            " c[5].extractLabel(\"origin\"), c[5].extractLabel(\"QM_RGB_VAL\") === \"\"].join(\"|\");")),
        QStringLiteral(
            "Black,Ocean,Paper,Leaf,Registration,Sand,None|true|true|true|true|true|true|100 0 0 50|"
            "desert|true"));
    // Unlike itemByName(), item() with an unknown name or a negative index gives no null: the
    // error comes when a property is read. Index 7 is the first past the seven swatches.
    for (const char* use :
         {"d.colors[7].name", "d.colors.item(\"Gone\").space", "d.colors.item(-1).colorValue"})
        EXPECT_TRUE(Fail(QString::fromUtf8(use)).contains(QStringLiteral("Invalid object"))) << use;
    // "None" is listed among the colours but has no space, so the error differs from that for a
    // colour that does not exist.
    EXPECT_TRUE(Fail(QStringLiteral("d.colors[6].space")).contains(QStringLiteral("no colour space")));
    // A package without swatches has an empty collection, not a missing one.
    EXPECT_EQ(Run(QStringLiteral("app.open(File(dir + \"plain.indd\"), false).colors.length;")),
              QStringLiteral("0"));
}

TEST_F(DocumentContentsTest, OnlyEditableColoursTakeTheirOwnSpace)
{
    struct Case
    {
        const char* name;
        const char* error; // nullptr: editable
    };
    // Assigning a colour its own space is how a script can find out whether it is editable: the
    // protected swatches refuse even a value that would change nothing.
    const std::vector<Case> cases{
        {"Black", "cannot be edited"},
        {"Ocean", nullptr},
        {"Paper", "cannot be edited"},
        {"Leaf", nullptr},
        {"Sand", nullptr},
        {"Registration", "cannot be edited"},
        {"None", "has no colour space"}, // already its space cannot be read
    };
    Run(QStringLiteral("var d = app.open(File(dir + \"swatches.indd\"), false);"));
    for (const Case& c : cases) {
        const QString assign =
            QStringLiteral("var c = d.colors.itemByName(\"%1\"); c.space = c.space; c.name;")
                .arg(QString::fromUtf8(c.name));
        if (!c.error)
            EXPECT_EQ(Run(assign), QString::fromUtf8(c.name));
        else
            EXPECT_TRUE(Fail(assign).contains(QString::fromUtf8(c.error))) << c.name;
    }
    // In the loop "None" fails while its space is read, before the assignment is reached. With a
    // constant on the right the assignment itself is tested, and it is refused for being not
    // editable.
    EXPECT_TRUE(Fail(QStringLiteral("d.colors.itemByName(\"None\").space = ColorSpace.RGB;"))
                    .contains(QStringLiteral("cannot be edited")));
    // Assigning the space a colour has changes nothing.
    EXPECT_EQ(Run(QStringLiteral("d.modified;")), QStringLiteral("false"));
}

TEST_F(DocumentContentsTest, TheExportsLabelWalkLeavesThreeLabelsAndNoCopies)
{
    // The walk runs from the end because a copy is put right behind its original: it moves only
    // colours already visited and is gone before the next step. For the protected swatches the
    // assignment of their own space raises first, so they get neither a copy nor a label. For
    // Ocean the copy turns RGB, gives "0 105 145" and is removed, and the text goes on the
    // original.
    Run(QStringLiteral(
        "var d = app.open(File(dir + \"swatches.indd\"), false), g_err;\n"
        "for (var i = d.colors.length - 1; i >= 0; i--) {\n"
        "  var color = d.colors[i];\n"
        "  try {\n"
        "    color.space = color.space;\n"
        "    var dup = color.duplicate();\n"
        "    dup.space = ColorSpace.RGB;\n"
        "    var text = dup.colorValue[0] + \" \" + dup.colorValue[1] + \" \" + dup.colorValue[2];\n"
        "    dup.remove();\n"
        "    color.insertLabel(\"QM_RGB_VAL\", text);\n"
        "  } catch (g_err) {}\n"
        "}\n"
        "d.save(File(dir + \"walked.indd\"));"));
    pugi::xml_document graphic;
    const pugi::xml_node root = Parsed(graphic, Entry(QStringLiteral("walked.indd"), kGraphic));
    QStringList labels;
    int elements = 0;
    for (const pugi::xml_node swatch : root.children()) {
        // The inks share the file with the swatches but are none, so they are left out of the
        // count.
        if (swatch.type() != pugi::node_element || qstrcmp(swatch.name(), "Ink") == 0) continue;
        ++elements;
        const pugi::xml_node pair = swatch.child("Properties")
                                        .child("Label")
                                        .find_child_by_attribute("KeyValuePair", "Key", "QM_RGB_VAL");
        labels << QStringLiteral("%1=%2").arg(QString::fromUtf8(swatch.attribute("Name").value()),
                                              QString::fromUtf8(pair.attribute("Value").value()));
    }
    // Seven as before the walk: no copy was left behind in the saved file.
    EXPECT_EQ(elements, 7);
    // As a screen proof of the press shows them: Ocean's cyan and black through
    // the CMYK profile, Sand's LAB under D50.
    EXPECT_EQ(labels, QStringList({"Black=", "Ocean=0 105 145", "Paper=", "Leaf=0 128 0",
                                   "Registration=", "Sand=218 194 161", "None="}));
    // The colours keep their own values, and the label beside the new one.
    EXPECT_STREQ(root.find_child_by_attribute("Color", "Name", "Ocean").attribute("ColorValue").value(),
                 "100 0 0 50");
    // Sand had a label of its own before the walk, so the insert must add to a swatch's labels and
    // not replace them.
    EXPECT_STREQ(root.find_child_by_attribute("Color", "Name", "Sand")
                     .child("Properties")
                     .child("Label")
                     .find_child_by_attribute("KeyValuePair", "Key", "origin")
                     .attribute("Value")
                     .value(),
                 "desert");
}

TEST_F(DocumentContentsTest, ACopyIsAnEditableColourOfItsOwn)
{
    // Each copy goes directly behind its original, so the second one takes index 2 and pushes the
    // first to 3. Changing the first to RGB converts its values and leaves Ocean's alone. The
    // count is 9 after two copies and 9 again at the end, because Black's copy was added and the
    // first one removed.
    EXPECT_EQ(
        Run(QStringLiteral("var d = app.open(File(dir + \"swatches.indd\"), false), ocean = "
                           "d.colors.itemByName(\"Ocean\");\n"
                           "var first = ocean.duplicate(), second = ocean.duplicate();\n"
                           "var seen = [first.name, second.name, d.colors.length, d.colors[2] === second, "
                           "d.colors[3] === first,\n"
                           "            first.colorValue.join(\" \")];\n"
                           "first.space = ColorSpace.RGB;\n"
                           "seen.push(first.colorValue.join(\" \"), ocean.colorValue.join(\" \"), "
                           "ocean.space == ColorSpace.CMYK);\n"
                           "var black = d.colors.itemByName(\"Black\").duplicate();\n"
                           "black.space = black.space;\n"
                           "seen.push(black.name);\n"
                           "d.save(File(dir + \"copies.indd\"));\n"
                           "first.remove();\n"
                           "seen.push(d.colors.length, d.colors.itemByName(\"Ocean copy\") === null);\n"
                           "seen.join(\"|\");")),
        QStringLiteral(
            "Ocean copy|Ocean copy 2|9|true|true|100 0 0 50|0 105 145|100 0 0 50|true|Black copy|9|true"));
    // The script's variable still refers to the removed colour, and using it must raise an error.
    EXPECT_TRUE(Fail(QStringLiteral("first.name;")).contains(QStringLiteral("Invalid object")));

    pugi::xml_document graphic;
    const pugi::xml_node root = Parsed(graphic, Entry(QStringLiteral("copies.indd"), kGraphic));
    // The file was saved before the removal, so it holds all three copies. Ids count up in
    // hexadecimal in the order of creation, from the highest one, u7a: u7b is the first copy, u7c
    // the second and u7d that of Black, whatever their place in the list.
    QStringList selves;
    for (const pugi::xml_node color : root.children("Color"))
        selves << QString::fromUtf8(color.attribute("Self").value());
    // New ids follow the highest of the swatches; a copy belongs to no colour group.
    EXPECT_EQ(selves, QStringList({"Color/Black", "Color/u7d", "Color/Ocean", "Color/u7c", "Color/u7b",
                                   "Color/Paper", "Color/Leaf", "Color/Registration", "Color/u7a"}));
    const pugi::xml_node copy = root.find_child_by_attribute("Color", "Name", "Ocean copy");
    // An attribute that is absent converts to false, so this fails for an empty reference as well.
    EXPECT_FALSE(copy.attribute("SwatchColorGroupReference"));
    // Black itself refuses edits while its copy accepted one above; in the saved file the copy is
    // marked by a normal override.
    EXPECT_STREQ(
        root.find_child_by_attribute("Color", "Name", "Black copy").attribute("ColorOverride").value(),
        "Normal");
}

TEST_F(DocumentContentsTest, AnAddedColourTakesItsNameSpaceAndValuesAndIsSaved)
{
    // A new colour starts as CMYK without ink and goes in at index 6, ahead of "None", which moves
    // to 7. The name with brackets and commas must be found again as it was given. Renaming the
    // first colour frees "Color 1", so the second add takes that name again.
    EXPECT_EQ(
        Run(QStringLiteral("var d = app.open(File(dir + \"swatches.indd\"), false), c = d.colors.add();\n"
                           "var seen = [c.name, c.space == ColorSpace.CMYK, c.colorValue.join(\" \"),\n"
                           "            d.colors.length, d.colors[6] === c, d.modified];\n"
                           "c.name = \"Highlight [12.5,0,100]\";\n"
                           "c.space = ColorSpace.RGB;\n"
                           "c.colorValue = [12.5, 0, 100];\n"
                           "seen.push(d.colors.itemByName(\"Highlight [12.5,0,100]\") === c,\n"
                           "          c.colorValue.join(\" \"), d.colors.add().name);\n"
                           "d.save(File(dir + \"added.indd\"));\n"
                           "seen.join(\"|\");")),
        QStringLiteral("Color 1|true|0 0 0 0|8|true|true|true|12.5 0 100|Color 1"));
    // Without closing, the check below could not show that the colours come from the saved file.
    CloseAll();
    // Nine are the seven of the package and the two added ones. The 12.5 shows that a fraction is
    // saved without being rounded.
    EXPECT_EQ(
        Run(QStringLiteral("var c = app.open(File(dir + \"added.indd\"), false).colors;\n"
                           "var h = c.itemByName(\"Highlight [12.5,0,100]\");\n"
                           "[c.length, h.space == ColorSpace.RGB, h.colorValue.join(\" \")].join(\"|\");")),
        QStringLiteral("9|true|12.5 0 100"));
    pugi::xml_document graphic;
    const pugi::xml_node added = Parsed(graphic, Entry(QStringLiteral("added.indd"), kGraphic))
                                     .find_child_by_attribute("Color", "Name", "Highlight [12.5,0,100]");
    // The first id after u7a, the highest in the package. Saved as editable, the colour can still
    // be changed when the file is opened again.
    EXPECT_STREQ(added.attribute("Self").value(), "Color/u7b");
    EXPECT_STREQ(added.attribute("Model").value(), "Process");
    EXPECT_STREQ(added.attribute("ColorEditable").value(), "true");
}

TEST_F(DocumentContentsTest, RefusedNamesAndAdds)
{
    Run(QStringLiteral("var d = app.open(File(dir + \"swatches.indd\"), false);\n"
                       "function color(name) { return d.colors.itemByName(name); }"));
    struct Case
    {
        const char* change;
        const char* error;
    };
    // The rows reach different checks: a name in use, an empty one, a number, which is refused and
    // not turned into text, and two swatches that keep their names. The last row opens another
    // document, which has no place to keep a colour; "d" still stands for the first.
    const std::vector<Case> cases{
        {"color(\"Ocean\").name = \"Leaf\"", "already in use by another swatch"},
        {"color(\"Ocean\").name = \"\"", "needs a name"},
        {"color(\"Ocean\").name = 5", "Invalid value for set property 'name'"},
        {"color(\"Black\").name = \"Ink\"", "cannot be edited"},
        {"color(\"None\").name = \"Nothing\"", "cannot be edited"},
        {"app.open(File(dir + \"plain.indd\"), false).colors.add()", "keeps no swatches"},
    };
    for (const Case& c : cases) {
        const QString error = Fail(QString::fromUtf8(c.change));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.change << ": " << error.toStdString();
    }
    // Giving a colour the name it has is accepted, since the only swatch using it is the colour
    // itself, and does not count as a change. The other two values show that the refusals above
    // left the document as it was.
    EXPECT_EQ(Run(QStringLiteral("color(\"Ocean\").name = \"Ocean\";\n"
                                 "[d.modified, d.colors.length, color(\"Leaf\").name].join(\"|\");")),
              QStringLiteral("false|7|Leaf"));
}

TEST_F(DocumentContentsTest, RefusedChangesOfColours)
{
    Run(QStringLiteral("var d = app.open(File(dir + \"swatches.indd\"), false);\n"
                       "function color(name) { return d.colors.itemByName(name); }"));
    struct Case
    {
        const char* change;
        const char* error;
    };
    // Leaf is editable, so its rows fail for other reasons: it is in use, the count of values is
    // wrong, 300 is above 255, or the value is of the wrong type. A string with three numbers is
    // not taken for an array.
    const std::vector<Case> cases{
        {"color(\"Leaf\").remove()", "is used in the document"},
        {"color(\"Black\").remove()", "cannot be removed"},
        {"color(\"Paper\").remove()", "cannot be removed"},
        {"color(\"None\").duplicate()", "cannot be duplicated"},
        {"color(\"Black\").colorValue = [0, 0, 0, 50]", "cannot be edited"},
        {"color(\"Leaf\").colorValue = [1, 2]", "colorValue"},
        {"color(\"Leaf\").colorValue = [300, 0, 0]", "colorValue"},
        {"color(\"Leaf\").colorValue = \"1 2 3\"", "colorValue"},
        {"color(\"Leaf\").space = 5", "Invalid value for set property 'space'"},
    };
    for (const Case& c : cases) {
        const QString error = Fail(QString::fromUtf8(c.change));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.change << ": " << error.toStdString();
    }
    // Still seven colours and no modification, so the refused removals and the refused copy did
    // nothing in part.
    EXPECT_EQ(Run(QStringLiteral("[d.modified, d.colors.length].join(\"|\");")), QStringLiteral("false|7"));
    // The counterpart to the refusals: three values within the range are accepted for the same
    // colour, with the fraction kept, and only now does the document count as modified.
    EXPECT_EQ(Run(QStringLiteral("color(\"Leaf\").colorValue = [1, 2.5, 3];\n"
                                 "[color(\"Leaf\").colorValue.join(\" \"), d.modified].join(\"|\");")),
              QStringLiteral("1 2.5 3|true"));
}

TEST_F(DocumentContentsTest, TheIdmlExportWritesThePackageAndTheDocumentStaysOnItsFile)
{
    // Read before the export, to show afterwards that the document's own file was not written to.
    const QByteArray own = Entry(QStringLiteral("swatches.indd"), kDesignMap);
    // The export carries the new label although the document was never saved with it. The document
    // keeps its name and stays modified, since its own file still lacks the label. The exported
    // file opens as an untitled document, so a later save cannot be mistaken for one to the
    // export.
    EXPECT_EQ(Run(QStringLiteral(
                  "var d = app.open(File(dir + \"swatches.indd\"), false);\n"
                  "d.insertLabel(\"mark\", \"exported\");\n"
                  "d.exportFile(ExportFormat.INDESIGN_MARKUP, File(dir + \"Original.idml\"), false);\n"
                  "var back = app.open(File(dir + \"Original.idml\"), false);\n"
                  "[d.name, d.saved, d.modified, ExportFormat.indesignMarkup == "
                  "ExportFormat.INDESIGN_MARKUP,\n"
                  " back.name, back.extractLabel(\"mark\")].join(\"|\");")),
              QStringLiteral("swatches.indd|true|true|true|Untitled-1|exported"));
    EXPECT_EQ(qmtest::MimetypeHeaderProblem(Path(QStringLiteral("Original.idml"))), QString());
    // The document was on this file during the export, so only equal bytes show that the label
    // went to the new package alone.
    EXPECT_EQ(Entry(QStringLiteral("swatches.indd"), kDesignMap), own);
    // Unchanged entries keep their bytes.
    EXPECT_EQ(Entry(QStringLiteral("Original.idml"), kGraphic),
              Entry(QStringLiteral("swatches.indd"), kGraphic));

    struct Case
    {
        const char* call;
        const char* error;
    };
    // The first row names the file of the open document itself, which an export may not replace.
    // The others have a folder that does not exist, no file at all, and two values that are no
    // export format.
    const std::vector<Case> cases{
        {"d.exportFile(ExportFormat.INDESIGN_MARKUP, File(dir + \"swatches.indd\"), false)", "is open"},
        {"d.exportFile(ExportFormat.INDESIGN_MARKUP, File(dir + \"missing/x.idml\"), false)",
         "Cannot export"},
        {"d.exportFile(ExportFormat.INDESIGN_MARKUP)", "Bad argument"},
        {"d.exportFile(42, File(dir + \"x.idml\"), false)", "Invalid value for parameter 'format'"},
        {"d.exportFile(undefined, File(dir + \"x.idml\"), false)", "Invalid value for parameter 'format'"},
    };
    for (const Case& c : cases) {
        const QString error = Fail(QString::fromUtf8(c.call));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.call << ": " << error.toStdString();
    }
    // The two calls with a wrong format named this file. That it does not exist shows that the
    // format is checked before the file is created.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("x.idml"))));
}

TEST_F(DocumentContentsTest, TheApplicationIsNoInCopy)
{
    // The length is asked for as well, because an empty name would also pass the second check.
    EXPECT_EQ(Run(QStringLiteral("[app.name.length > 0, app.name.match(/InCopy/i) == null].join();")),
              QStringLiteral("true,true"));
}

} // namespace
