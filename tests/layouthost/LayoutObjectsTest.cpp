// Layers, object and paragraph style groups and their styles as scripts see
// them in the layout host: read from the package, added, changed, refused,
// and written on save so that the document opens again with all of them.
#include "InProcessHost.h"
#include "layouthost/HostStyleGroups.h"
#include "tests/common/LayoutObjectsPackage.h"
#include "TextPrinters.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <pugixml.hpp>
#include <QJSEngine>
#include <QSet>
#include <vector>

using layouthost::ScriptResult;

namespace {

// Runs short scripts against a layout host in the test's own process and checks both the values
// they read back and the XML a save writes. Each fixture test starts from a package written as
// doc.indd; Reopen binds the script variable "d" to a freshly opened file. Scripts of one test
// share one named engine, so variables set in one Run call are there in the next, and "d" must be
// bound by Reopen before a script uses it. Tests of persistence save under another name and reopen
// that file. The test of measurement texts calls the conversion directly, without a host.
class LayoutObjectsTest : public qmtest::InProcessHostTest
{
protected:
    LayoutObjectsTest() : InProcessHostTest(QStringLiteral("layout"), QStringLiteral("layoutobjects")) {}

    // The fixture object is made anew for each test, so changes to doc.indd or to open documents
    // do not carry over. If the package cannot be written, the fatal assertion keeps the test body
    // from running.
    void SetUp() override
    {
        ASSERT_TRUE(qmtest::WriteLayoutObjectsPackage(Path(QStringLiteral("doc.indd"))));
    }

    // Closes every document and opens the file again as "d".
    void Reopen(const QString& name)
    {
        // Closing index 0 until none is left works because the remaining documents move down.
        // Unsaved changes are dropped, so what "d" shows next comes from the file and not from a
        // document still held in memory. "dir" already ends in a slash, so the name is simply
        // appended.
        Run(QStringLiteral("while (app.documents.length > 0) app.documents[0].close(SaveOptions.NO);\n"
                           "var d = app.open(File(dir + \"%1\"));")
                .arg(name));
    }
};

// Every "Self" of the package's XML entries; duplicates are reported.
QStringList DuplicateSelfs(const std::vector<qmtest::PackageEntry>& entries)
{
    // The set spans all entries of the package, so an id used once in each of two XML files also
    // counts as a duplicate. A value that occurs three times is listed twice.
    QSet<QString> seen;
    QStringList duplicates;
    for (const qmtest::PackageEntry& entry : entries) {
        if (!entry.name.endsWith(QLatin1String(".xml"))) continue;
        pugi::xml_document xml;
        xml.load_buffer(entry.bytes.constData(), static_cast<size_t>(entry.bytes.size()));
        // The XPath takes elements at any depth that carry the attribute, whatever their element
        // name, so ids of different kinds of objects are checked against each other.
        for (const pugi::xpath_node node : xml.select_nodes("//*[@Self]")) {
            const QString self = QString::fromUtf8(node.node().attribute("Self").value());
            if (seen.contains(self)) duplicates << self;
            seen.insert(self);
        }
    }
    return duplicates;
}

TEST_F(LayoutObjectsTest, LayersAsThePackageHoldsThem)
{
    Reopen(QStringLiteral("doc.indd"));
    // Index 0 is the topmost layer. item() takes an index or a name, and the same layer reached in
    // different ways has to be the identical object under ===. itemByName returns null for an
    // unknown name.
    EXPECT_EQ(Run(QStringLiteral("var L = d.layers;\n"
                                 "[L.length, L[0].name, L[0].locked, L[0].printable, L[0].visible,\n"
                                 " L.item(1).name, L[1].locked, L[1].printable, d.activeLayer.name,\n"
                                 " d.activeLayer === L[1], L.itemByName(\"Text\") === L.item(\"Text\"),\n"
                                 " L.itemByName(\"Gone\") === null, String(L[0])].join(\"|\");")),
              QStringLiteral("2|Remarks|true|false|true|Text|false|true|Text|true|true|true|[object Layer]"));
}

TEST_F(LayoutObjectsTest, AnAddedLayerIsOnTopAndActiveAndComesBackAfterSaving)
{
    Reopen(QStringLiteral("doc.indd"));
    // Array elements are evaluated from left to right, so the length 3 is read before the second
    // add() at the end. After this script there are four layers: "Layer 2" on top and n, no longer
    // at index 0, just below it.
    EXPECT_EQ(
        Run(QStringLiteral("var n = d.layers.add();\n"
                           "[d.layers.length, d.layers[0] === n, n.name, n.printable, n.locked, n.visible,\n"
                           " d.activeLayer === n, d.modified, d.layers.add().name].join(\"|\");")),
        QStringLiteral("3|true|Layer 1|true|false|true|true|true|Layer 2"));
    // "Text" is made active on purpose before saving: the last added layer would otherwise be the
    // active one, and the check after reopening could not tell a stored choice from that default.
    Run(QStringLiteral("n.name = \"Notes - Chapter 3\";\n"
                       "n.printable = false;\n"
                       "n.locked = true;\n"
                       "n.visible = false;\n"
                       "d.activeLayer = d.layers.itemByName(\"Text\");\n"
                       "d.save(File(dir + \"saved.indd\"));"));

    Reopen(QStringLiteral("saved.indd"));
    // The expected order from the top is Layer 2, the renamed layer, Remarks, Text. That gives
    // four layers with the renamed one at index 1, each of its three flags being the opposite of
    // what add() gave it.
    EXPECT_EQ(Run(QStringLiteral("var n = d.layers.itemByName(\"Notes - Chapter 3\");\n"
                                 "[d.layers.length, d.layers[1] === n, n.printable, n.locked, n.visible,\n"
                                 " d.activeLayer.name, d.layers[0].name].join(\"|\");")),
              QStringLiteral("4|true|false|true|false|Text|Layer 2"));

    const std::vector<qmtest::PackageEntry> saved = qmtest::ReadPackage(Path(QStringLiteral("saved.indd")));
    // The ids made for the two new layers must differ from each other and from those of every
    // other element in the package. Comparing with an empty list makes a failure print the ids
    // that clash.
    EXPECT_EQ(DuplicateSelfs(saved), QStringList());
    // Only the entry that keeps the layers was written anew.
    for (const qmtest::PackageEntry& entry : qmtest::LayoutObjectsPackageEntries()) {
        // designmap.xml holds the layers and so has to change. The other entries are compared byte
        // for byte, which also catches XML that was parsed and written again with the same meaning
        // but different formatting.
        if (entry.name != QLatin1String("designmap.xml")) {
            EXPECT_EQ(Entry(QStringLiteral("saved.indd"), entry.name), entry.bytes)
                << entry.name.toStdString();
        }
    }
    const QByteArray designmap = Entry(QStringLiteral("saved.indd"), QStringLiteral("designmap.xml"));
    // These match raw text, attribute order included, so the layer that was there before must keep
    // its id, its attributes and its place in the markup.
    EXPECT_TRUE(designmap.contains("<Layer Self=\"ua1\" Name=\"Remarks\" Visible=\"true\" Locked=\"true\""));
    // No script in this test touches the layer colour; it shows that content the scripts did not
    // set survives the rewriting of the entry.
    EXPECT_TRUE(designmap.contains("<Properties><LayerColor type=\"enumeration\">LightBlue</LayerColor>"));
}

TEST_F(LayoutObjectsTest, ChangingALayerToWhatItHoldsLeavesTheDocumentUnmodified)
{
    Reopen(QStringLiteral("doc.indd"));
    // The first four assignments repeat what the package holds, so "before" must be false.
    // Unlocking the layer is a real change and turns the flag to true, which shows that the flag
    // does work. The active layer can also be given by its name.
    EXPECT_EQ(Run(QStringLiteral("var L = d.layers[0];\n"
                                 "L.name = \"Remarks\"; L.locked = true; L.printable = false;\n"
                                 "d.activeLayer = \"Text\";\n"
                                 "var before = d.modified;\n"
                                 "L.locked = false;\n"
                                 "[before, d.modified].join(\"|\");")),
              QStringLiteral("false|true"));
}

TEST_F(LayoutObjectsTest, AnActiveLayerThatNamesNoLayerStaysSoUnlessAScriptMakesAnotherActive)
{
    struct Case
    {
        const char* label;
        const char* attribute; // as the Document element holds it
    };
    // Three ways in which the document names no existing layer. The attribute text starts with its
    // own space, so the empty string in the first case removes the attribute without leaving a gap
    // in the tag.
    const std::vector<Case> cases{
        {"no attribute", ""},
        {"an empty one", " ActiveLayer=\"\""},
        {"a layer that is gone", " ActiveLayer=\"ub9\""},
    };
    // Cuts out the start tag of the Document element without its closing '>'. The result therefore
    // ends with the last attribute, which lets the checks below compare the end of the tag.
    const auto documentTag = [](const QByteArray& designmap) {
        const qsizetype start = designmap.indexOf("<Document ");
        return designmap.mid(start, designmap.indexOf('>', start) - start);
    };
    for (const Case& c : cases) {
        std::vector<qmtest::PackageEntry> entries = qmtest::LayoutObjectsPackageEntries();
        for (qmtest::PackageEntry& entry : entries)
            if (entry.name == QLatin1String("designmap.xml"))
                entry.bytes.replace(" ActiveLayer=\"ua2\"", c.attribute);
        ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("unnamed.indd")), entries));
        // With no valid active layer named, activeLayer reads as the topmost layer, Remarks.
        // Adding a layer makes that one active, and assigning "kept" goes back to Remarks.
        Reopen(QStringLiteral("unnamed.indd"));
        // As the notes layer is made: the active layer kept, the new layer added, the kept one made active.
        EXPECT_EQ(Run(QStringLiteral("var kept = d.activeLayer, n = d.layers.add();\n"
                                     "n.name = \"Notes\";\n"
                                     "var whileAdded = d.activeLayer.name;\n"
                                     "d.activeLayer = kept;\n"
                                     "d.save(File(dir + \"kept.indd\"));\n"
                                     "[kept.name, whileAdded, d.activeLayer.name].join(\"|\");")),
                  QStringLiteral("Remarks|Notes|Remarks"))
            << c.label;
        // Putting the fallback layer back must not write it into the file. In the third case, for
        // example, the tag still ends with ActiveLayer="ub9" after the save, although scripts read
        // Remarks.
        EXPECT_EQ(documentTag(Entry(QStringLiteral("kept.indd"), QStringLiteral("designmap.xml"))),
                  QByteArray("<Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
                             "DOMVersion=\"7.0\" Self=\"d\"") +
                      c.attribute)
            << c.label;
        // Another layer made active is the document's from then on.
        Run(QStringLiteral(
            "d.activeLayer = d.layers.itemByName(\"Text\"); d.save(File(dir + \"set.indd\"));"));
        // "ua2" is the id of the layer Text. An explicit choice replaces an empty or dangling
        // value, and in the case without the attribute it is added at the end of the tag.
        EXPECT_TRUE(documentTag(Entry(QStringLiteral("set.indd"), QStringLiteral("designmap.xml")))
                        .endsWith(" ActiveLayer=\"ua2\""))
            << c.label;
    }
}

TEST_F(LayoutObjectsTest, LayerValuesThatAreRefused)
{
    Reopen(QStringLiteral("doc.indd"));
    Run(QStringLiteral("var other = app.open(File(dir + \"doc.indd\"));"));
    struct Case
    {
        const char* statement;
        const char* error;
    };
    // Values are not converted: a number is no name, and neither "yes" nor 0 is a boolean.
    // activeLayer accepts a name but not an index. Reading a property through item() with an
    // unknown index or name raises an error, whereas itemByName gives null.
    const std::vector<Case> cases{
        {"d.layers[0].name = \"Text\";", "already in use by another layer"},
        {"d.layers[0].name = 7;", "Invalid value for set property 'name'"},
        {"d.layers[0].locked = \"yes\";", "Invalid value for set property 'locked'"},
        {"d.layers[0].printable = 0;", "Invalid value for set property 'printable'"},
        {"d.activeLayer = \"Gone\";", "Invalid value for set property 'activeLayer'"},
        {"d.activeLayer = 1;", "Invalid value for set property 'activeLayer'"},
        {"d.layers.item(5).name;", "Invalid object"},
        {"d.layers.item(\"Gone\").locked;", "Invalid object"},
    };
    for (const Case& c : cases) {
        const QString error = Fail(QString::fromUtf8(c.statement));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.statement << ": " << error.toStdString();
    }
    // A refused assignment must leave no trace: every value is still the one from the package, and
    // the document does not count as modified.
    EXPECT_EQ(
        Run(QStringLiteral("[d.layers[0].name, d.layers[0].locked, d.layers[0].printable, d.activeLayer.name,"
                           " d.modified].join(\"|\");")),
        QStringLiteral("Remarks|true|false|Text|false"));
}

TEST_F(LayoutObjectsTest, LayersOfAClosedDocumentRaise)
{
    Reopen(QStringLiteral("doc.indd"));
    // The variables outlive the document because the engine keeps them between scripts. They cover
    // a layer and a collection taken before the close, next to properties read from the closed
    // document itself.
    Run(QStringLiteral(
        "var kept = d.layers[0]; var groups = d.paragraphStyleGroups; d.close(SaveOptions.NO);"));
    // Every use has to raise an error, so an object kept from a closed document cannot hand out
    // its old values.
    for (const char* use : {"d.layers", "kept.name", "groups.length", "d.activeLayer", "d.objectStyleGroups"})
        EXPECT_TRUE(Fail(QString::fromUtf8(use)).contains(QStringLiteral("Invalid object"))) << use;
}

TEST_F(LayoutObjectsTest, StyleGroupsAndTheirStylesAsThePackageHoldsThem)
{
    // In the expected text, join() turns null into an empty field. Both lookups of "Quillmate
    // Notes" give null because that group lies inside "Other". For the same reason
    // O[0].objectStyles.length is 0: only styles directly in a group count, not those in groups
    // below it.
    Reopen(QStringLiteral("doc.indd"));
    // The groups of the document are those at the top level; a style is seen
    // under its own name, without the names of the groups around it.
    EXPECT_EQ(Run(QStringLiteral(
                  "var P = d.paragraphStyleGroups, O = d.objectStyleGroups;\n"
                  "var other = P.itemByName(\"Other\");\n"
                  "[P.length, P[0] === other, String(other), P.itemByName(\"Quillmate Notes\"),\n"
                  " other.paragraphStyles.length, other.paragraphStyles[0].name,\n"
                  " other.paragraphStyles[0].pointSize,\n"
                  " O.length, O[0].name, O.itemByName(\"Quillmate Notes\"), O[0].objectStyles.length\n"
                  "].join(\"|\");")),
              QStringLiteral(
                  "1|true|[object ParagraphStyleGroup]||1|Quillmate Notes Paragraph Style|9|1|Other||0"));
}

TEST_F(LayoutObjectsTest, AParagraphStyleMadeInANewGroupComesBackAfterSaving)
{
    Reopen(QStringLiteral("doc.indd"));
    // "first" collects the defaults before the script changes them: a numbered name, 12 points and
    // Black. The group count is 2 because the package already holds "Other". The font does not
    // have to exist, and the size is given as text with a unit.
    EXPECT_EQ(
        Run(QStringLiteral("var g = d.paragraphStyleGroups.add();\n"
                           "var first = [g.name, d.paragraphStyleGroups.length, d.modified];\n"
                           "g.name = \"Notes\";\n"
                           "var s = g.paragraphStyles.add();\n"
                           "first.push(s.name, g.paragraphStyles.itemByName(s.name) === s, s.pointSize,\n"
                           "           s.fillColor.name);\n"
                           "s.name = \"Note Text\";\n"
                           "s.appliedFont = \"Nowhere Sans Pro\";\n"
                           "s.pointSize = \"14pt\";\n"
                           "s.fillColor = \"Orange\";\n"
                           "first.join(\"|\");")),
        QStringLiteral("Style Group 1|2|true|Paragraph Style 1|true|12|Black"));
    Run(QStringLiteral("d.save(File(dir + \"saved.indd\"));"));

    Reopen(QStringLiteral("saved.indd"));
    // The size comes back as the number 14, and the fill colour as a Color object although it was
    // set by name. The new group follows "Other", so it is at index 1.
    EXPECT_EQ(
        Run(QStringLiteral("var s = d.paragraphStyleGroups.itemByName(\"Notes\").paragraphStyles[0];\n"
                           "[s.name, s.appliedFont, s.pointSize, s.fillColor.name, String(s.fillColor),\n"
                           " d.paragraphStyleGroups[1].name].join(\"|\");")),
        QStringLiteral("Note Text|Nowhere Sans Pro|14|Orange|[object Color]|Notes"));
    const QByteArray styles = Entry(QStringLiteral("saved.indd"), QStringLiteral("Resources/Styles.xml"));
    // In the file a style's name carries its group in front, joined by a colon, while scripts see
    // only "Note Text". The colour is stored as the id of the swatch, not as its name.
    EXPECT_TRUE(styles.contains("Name=\"Notes:Note Text\"")) << styles.toStdString();
    EXPECT_TRUE(styles.contains("FillColor=\"Color/u90\""));
    EXPECT_TRUE(styles.contains("<AppliedFont type=\"string\">Nowhere Sans Pro</AppliedFont>"));
    EXPECT_EQ(DuplicateSelfs(qmtest::ReadPackage(Path(QStringLiteral("saved.indd")))), QStringList());
}

TEST_F(LayoutObjectsTest, AnObjectStyleMadeInANewGroupComesBackAfterSaving)
{
    Reopen(QStringLiteral("doc.indd"));
    // A new style's settings before the script sets them.
    EXPECT_EQ(Run(QStringLiteral("var g = d.objectStyleGroups.add(); g.name = \"Notes\";\n"
                                 "var s = g.objectStyles.add();\n"
                                 "[s.name, s.appliedParagraphStyle.name, s.enableTextFrameGeneralOptions,\n"
                                 " s.textFramePreferences.insetSpacing.join(\",\"),\n"
                                 " s.transparencySettings.dropShadowSettings.mode == ShadowMode.NONE,\n"
                                 " s.fillTransparencySettings.blendingSettings.opacity].join(\"|\");")),
              QStringLiteral("Object Style 1|[No paragraph style]|false|0,0,0,0|true|100"));
    // null differs from the default, which reads as the style "[No paragraph style]". One length
    // sets all four insets. The second style, left under its default name, shows that a paragraph
    // style can be given by name.
    Run(QStringLiteral("s.name = \"Note Frame\";\n"
                       "s.appliedParagraphStyle = null;\n"
                       "s.textFramePreferences.insetSpacing = \"5px\";\n"
                       "s.enableTextFrameGeneralOptions = true;\n"
                       "s.transparencySettings.dropShadowSettings.mode = ShadowMode.DROP;\n"
                       "s.fillTransparencySettings.blendingSettings.opacity = 40;\n"
                       "var plain = g.objectStyles.add();\n"
                       "plain.appliedParagraphStyle = \"Body\";\n"
                       "d.save(File(dir + \"saved.indd\"));"));

    Reopen(QStringLiteral("saved.indd"));
    // The empty second field is the null paragraph style, so it survives the save as null and does
    // not fall back to the default. ShadowMode.drop must equal the ShadowMode.DROP that was set.
    EXPECT_EQ(Run(QStringLiteral("var styles = d.objectStyleGroups.itemByName(\"Notes\").objectStyles;\n"
                                 "var s = styles.itemByName(\"Note Frame\");\n"
                                 "[styles.length, s.appliedParagraphStyle, s.enableTextFrameGeneralOptions,\n"
                                 " s.textFramePreferences.insetSpacing.join(\",\"),\n"
                                 " s.transparencySettings.dropShadowSettings.mode == ShadowMode.drop,\n"
                                 " s.fillTransparencySettings.blendingSettings.opacity,\n"
                                 " styles[1].appliedParagraphStyle.name].join(\"|\");")),
              QStringLiteral("2||true|5,5,5,5|true|40|Body"));
    const QByteArray styles = Entry(QStringLiteral("saved.indd"), QStringLiteral("Resources/Styles.xml"));
    for (const char* written :
         {"Name=\"Notes:Note Frame\"", "AppliedParagraphStyle=\"n\"", "<DropShadowSetting Mode=\"Drop\"/>",
          "<BlendingSetting Opacity=\"40\"/>", "<ListItem type=\"unit\">5</ListItem>"})
        EXPECT_TRUE(styles.contains(written)) << written;
}

TEST_F(LayoutObjectsTest, RenamingAGroupKeepsTheOwnNamesInsideIt)
{
    Reopen(QStringLiteral("doc.indd"));
    // An object style group and a paragraph style group may have the same name, since names are
    // unique only among groups of one kind. The style inside keeps its own name for scripts.
    EXPECT_EQ(Run(QStringLiteral("var other = d.objectStyleGroups[0];\n"
                                 "other.name = \"Elsewhere\";\n"
                                 "var p = d.paragraphStyleGroups[0]; p.name = \"Elsewhere\";\n"
                                 "[other.name, p.paragraphStyles[0].name].join(\"|\");")),
              QStringLiteral("Elsewhere|Quillmate Notes Paragraph Style"));
    Run(QStringLiteral("d.save(File(dir + \"saved.indd\"));"));
    const QByteArray styles = Entry(QStringLiteral("saved.indd"), QStringLiteral("Resources/Styles.xml"));
    // The stored names contain the whole path, so the rename has to reach every level below the
    // group: "Other:Quillmate Notes" and the style inside that nested group both get the new first
    // part.
    for (const char* written : {"Name=\"Elsewhere:Quillmate Notes\"",
                                "Name=\"Elsewhere:Quillmate Notes:Quillmate Notes Object Style\"",
                                "Name=\"Elsewhere:Quillmate Notes Paragraph Style\"",
                                // The id stays, so every reference to the style still finds it.
                                "Self=\"ParagraphStyle/Other%3aQuillmate Notes Paragraph Style\""})
        EXPECT_TRUE(styles.contains(written)) << written;
}

TEST_F(LayoutObjectsTest, StyleAndGroupValuesThatAreRefused)
{
    Reopen(QStringLiteral("doc.indd"));
    // These variables serve all the cases below and the final check: a style from the package, a
    // new object style with its defaults, and a new group called "Style Group 1".
    Run(QStringLiteral("var pg = d.paragraphStyleGroups[0], ps = pg.paragraphStyles[0];\n"
                       "var og = d.objectStyleGroups.add(), os = og.objectStyles.add();\n"
                       "var before = d.paragraphStyleGroups.add();"));
    struct Case
    {
        const char* statement;
        const char* error;
    };
    // A colon is refused in a name because stored names use it between group and style, so "A:B"
    // would read as a nested path. Opacity must be a number and 101 is too high, so the text "50"
    // fails although point sizes accept text. Insets take neither a negative length nor a list of
    // two.
    const std::vector<Case> cases{
        {"before.name = \"Other\";", "already in use by another paragraph style group"},
        {"before.name = \"\";", "Invalid value for set property 'name'"},
        {"before.name = \"A:B\";", "Invalid value for set property 'name'"},
        {"pg.paragraphStyles.add().name = ps.name;", "already in use by another paragraph style"},
        {"ps.pointSize = 0;", "Invalid value for set property 'pointSize'"},
        {"ps.pointSize = \"big\";", "Invalid value for set property 'pointSize'"},
        {"ps.appliedFont = 12;", "Invalid value for set property 'appliedFont'"},
        {"ps.fillColor = \"Nowhere\";", "Invalid value for set property 'fillColor'"},
        {"os.fillTransparencySettings.blendingSettings.opacity = 101;",
         "Invalid value for set property 'opacity'"},
        {"os.fillTransparencySettings.blendingSettings.opacity = \"50\";",
         "Invalid value for set property 'opacity'"},
        {"os.transparencySettings.dropShadowSettings.mode = 3;", "Invalid value for set property 'mode'"},
        {"os.textFramePreferences.insetSpacing = \"-1pt\";", "Invalid value for set property 'insetSpacing'"},
        {"os.textFramePreferences.insetSpacing = [1, 2];", "Invalid value for set property 'insetSpacing'"},
        {"os.appliedParagraphStyle = \"Nowhere\";", "Invalid value for set property 'appliedParagraphStyle'"},
        {"os.enableTextFrameGeneralOptions = 1;",
         "Invalid value for set property 'enableTextFrameGeneralOptions'"},
        {"pg.paragraphStyles.item(\"Gone\").pointSize;", "Invalid object"},
    };
    for (const Case& c : cases) {
        const QString error = Fail(QString::fromUtf8(c.statement));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.statement << ": " << error.toStdString();
    }
    // The values are still the package's 9 points and Black, and the defaults of the new objects,
    // so a refused value does not replace the one before it.
    EXPECT_EQ(Run(QStringLiteral("[before.name, ps.pointSize, ps.fillColor.name,\n"
                                 " os.fillTransparencySettings.blendingSettings.opacity,\n"
                                 " os.textFramePreferences.insetSpacing.join()].join(\"|\");")),
              QStringLiteral("Style Group 1|9|Black|100|0,0,0,0"));
}

TEST_F(LayoutObjectsTest, APackageWithoutPlacesForTheObjectsRefusesToAddThem)
{
    ASSERT_TRUE(qmtest::WriteSmallPackage(Path(QStringLiteral("small.indd"))));
    Reopen(QStringLiteral("small.indd"));
    // Collections the package has no place for read as empty instead of raising an error; the
    // empty middle field is the null from itemByName.
    EXPECT_EQ(Run(QStringLiteral("[d.objectStyleGroups.length, d.objectStyleGroups.itemByName(\"A\"),\n"
                                 " d.layers.length].join(\"|\");")),
              QStringLiteral("0||0"));
    // There is no topmost layer to fall back on here, so reading the active layer is an error and
    // not null.
    EXPECT_TRUE(Fail(QStringLiteral("d.activeLayer;")).contains(QStringLiteral("has no layers")));
    EXPECT_TRUE(
        Fail(QStringLiteral("d.objectStyleGroups.add();"))
            .contains(QStringLiteral("keeps no object styles, so no object style group can be added")));
    // The group and the style are added before the last statement fails, so this package does take
    // paragraph styles. Only the colour is refused, since the name "Black" finds nothing in it.
    EXPECT_TRUE(Fail(QStringLiteral("var s = d.paragraphStyleGroups.add().paragraphStyles.add();\n"
                                    "s.fillColor = \"Black\";"))
                    .contains(QStringLiteral("Invalid value for set property 'fillColor'")));
    // The first layer of a package without any goes before its stories.
    EXPECT_EQ(Run(QStringLiteral("var n = d.layers.add(); [d.activeLayer === n, d.layers.length].join();")),
              QStringLiteral("true,1"));
    Run(QStringLiteral("d.save(File(dir + \"saved.indd\"));"));
    const QByteArray designmap = Entry(QStringLiteral("saved.indd"), QStringLiteral("designmap.xml"));
    EXPECT_LT(designmap.indexOf("<Layer "), designmap.indexOf("<idPkg:Story "));
}

TEST(LayoutObjectLengths, MeasurementTextsInPoints)
{
    QJSEngine engine;
    struct Case
    {
        QJSValue value;
        std::optional<double> points;
    };
    // Results are in points, 72 to the inch, so 25.4mm and 2.54cm both give 72. In pica notation
    // the number before the "p" counts 12 points each: "1p6" is 12 + 6 = 18 and "2p" is 24. A
    // pixel equals a point, and a number without a unit is taken as points. Unknown units, empty
    // text, a lone "p", booleans and NaN give no value.
    const std::vector<Case> cases{
        {QJSValue(QStringLiteral("5px")), 5},
        {QJSValue(QStringLiteral("5 pt")), 5},
        {QJSValue(QStringLiteral("1in")), 72},
        {QJSValue(QStringLiteral("25.4mm")), 72},
        {QJSValue(QStringLiteral("2.54cm")), 72},
        {QJSValue(QStringLiteral("1p6")), 18},
        {QJSValue(QStringLiteral("p6")), 6},
        {QJSValue(QStringLiteral("2p")), 24},
        {QJSValue(QStringLiteral(".5")), 0.5},
        {QJSValue(7.25), 7.25},
        {QJSValue(QStringLiteral("5 furlongs")), std::nullopt},
        {QJSValue(QStringLiteral("")), std::nullopt},
        {QJSValue(QStringLiteral("p")), std::nullopt},
        {QJSValue(true), std::nullopt},
        {QJSValue(std::nan("")), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> points = layouthost::HostStyleGroups::Points(c.value);
        // The fatal form is needed here: when only one side has a value the test stops, so the
        // code below never reads an empty optional.
        ASSERT_EQ(points.has_value(), c.points.has_value()) << c.value.toString().toStdString();
        if (points) {
            // The tolerance allows for rounding in floating-point conversions such as millimetres
            // to points.
            EXPECT_NEAR(*points, *c.points, 1e-9) << c.value.toString().toStdString();
        }
    }
}

} // namespace
