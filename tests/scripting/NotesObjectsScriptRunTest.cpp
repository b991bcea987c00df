// The find-or-create functions of the notes objects, run in the layout host on
// a small package: what a first call makes, that a second call finds it as the
// user left it, the failed checks that make nothing, the signals when the host
// gives nothing for an add, and the names of the language current at start-up.
#include "DocumentRunSupport.h"
#include "GoldenText.h"
#include "library/localization/VizuLanguages.h"
#include "ProgramScriptSupport.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/LayoutObjectsPackage.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace QM = QMModule_Extendscript;
namespace VE = VizuModule_Extendscript;

namespace {

// Fixture for scripts run on the package document "doc.indd". SetUp puts the program in English
// and has QM::Setup build the script functions, which carry their names in the language current at
// that moment. A test calls FreshDocument for a clean document and an empty report file, runs
// lines through OnDocument, and then takes the reports to see what was signalled. Script globals
// outlive a single OnDocument call, so a later call can still use an object that an earlier one
// put in a variable.
class NotesObjectsScriptRunTest : public qmtest::DocumentRunTest
{
protected:
    void SetUp() override
    {
        DocumentRunTest::SetUp();
        qmtest::UseProgramLanguages(false);
        // Has to follow UseProgramLanguages, because the localized names are put into the
        // functions here and not when a script runs.
        QM::Setup();
    }
    void TearDown() override
    {
        qmtest::DropProgramLanguages();
        DocumentRunTest::TearDown();
    }

    // Every document closed and a fresh copy of the package open; the report
    // file starts again empty.
    void FreshDocument()
    {
        // Closing comes before writing, so that itemByName("doc.indd") can only find the new copy
        // and no count or change from the previous round is carried over.
        CloseAll();
        // ASSERT_TRUE returns without a value on failure, which is why this helper is void.
        ASSERT_TRUE(qmtest::WriteLayoutObjectsPackage(Path(QStringLiteral("doc.indd"))));
        Value(QStringLiteral("app.open(File(dir + \"doc.indd\")).name;"));
        // Drops whatever opening the package may have reported, so the next TakeReports holds only
        // lines from the test's own calls.
        TakeReports();
    }
    // The value of the lines after "doc" (the package's document) and
    // g_name, the assignment's name, are declared.
    QString OnDocument(const QString& lines)
    {
        // The two declarations are repeated on every call, since the document may have been closed
        // and opened again in between. The name set here ends up in the layer's name: "Quillmate
        // Notes - Chapter 3".
        return Value(QStringLiteral("var g_name = \"Chapter 3\";\n"
                                    "var doc = app.documents.itemByName(\"doc.indd\");\n") +
                     lines);
    }
    // The language current at start-up, with the program's texts set up again.
    void StartInLanguage(bool german)
    {
        qmtest::UseProgramLanguages(german);
        // Changing the language alone leaves the functions with their old names; only this second
        // Setup gives them the new ones. Documents that are open stay open.
        QM::Setup();
    }
};

// What the document holds besides the notes objects.
const QString kCounts = QStringLiteral("[doc.layers.length, doc.objectStyleGroups.length, "
                                       "doc.paragraphStyleGroups.length, doc.modified].join(\"|\")");

// Each row makes an object, describes it, changes it as a user would, calls again and describes
// the result. The second description has to show the user's values, which proves that finding an
// object never resets it to the defaults.
TEST_F(NotesObjectsScriptRunTest, AFirstCallMakesTheObjectAndASecondFindsItAsTheUserLeftIt)
{
    struct Row
    {
        const char* label;
        const char* call; // gives the object
        // A script expression that reads the global "o"; the same text is evaluated after the
        // first call and after the second.
        const char* describe;
        const char* made;
        const char* edit; // the user's change
        // The second call may carry other arguments than the first, to show that they have no
        // effect on an object that exists.
        const char* again;
        const char* kept; // whether the second call gave the same object, and its description
    };
    // In "Quillmate Notes - Chapter 3|false|false|Text|3|true" the layer does not print, is not
    // locked, has not become the active layer, is the third beside the package's Remarks and Text,
    // and lies in front of them.
    const char* const layer = "[o.name, o.printable, o.locked, doc.activeLayer.name, doc.layers.length, "
                              "doc.layers[0] === o].join(\"|\")";
    // The group count of 2 is the package's own group plus the new one. The comparison with ===
    // proves that the style lies inside the notes group and not at the top level of the document.
    const char* const objectStyle =
        "[o.name, doc.objectStyleGroups.length,\n"
        " doc.objectStyleGroups.itemByName(\"Quillmate Notes\").objectStyles[0] === o,\n"
        " o.appliedParagraphStyle, o.textFramePreferences.insetSpacing.join(), "
        "o.enableTextFrameGeneralOptions,\n"
        " o.transparencySettings.dropShadowSettings.mode == ShadowMode.DROP,\n"
        " o.fillTransparencySettings.blendingSettings.opacity].join(\"|\")";
    // The package holds four colours, so a count of 5 means that the style brought exactly one,
    // its text colour, along. After the user picks "Orange" the count is still 5 and the fill
    // stays 255 128 0: the second call neither makes the text colour again nor puts it back.
    const char* const paragraphStyle =
        "[o.name, o.appliedFont, o.pointSize,\n"
        " o.fillColor === doc.colors.itemByName(\"Quillmate Notes Text Color [0,0,0]\"),\n"
        " o.fillColor.colorValue.join(\" \"),\n"
        " doc.paragraphStyleGroups.itemByName(\"Quillmate Notes\").paragraphStyles[0] === o,\n"
        " doc.paragraphStyleGroups.length, doc.colors.length].join(\"|\")";
    // The arguments of the second calls are chosen to clash with the edits. The first layer is
    // locked by the user and asked for with false, yet stays locked; the second is unlocked and
    // asked for with true, yet stays unlocked. The first object style is made with opacity 60, set
    // to 80 and asked for with 30, and keeps 80. A lock of null counts as no lock.
    const std::vector<Row> rows{
        {"layer", "%GetOrCreateNotesLayer%(doc)", layer,
         "Quillmate Notes - Chapter 3|false|false|Text|3|true",
         "o.printable = true; o.locked = true; doc.activeLayer = o;", "%GetOrCreateNotesLayer%(doc, false)",
         "true|Quillmate Notes - Chapter 3|true|true|Quillmate Notes - Chapter 3|3|true"},
        {"layer locked on request", "%GetOrCreateNotesLayer%(doc, true)", layer,
         "Quillmate Notes - Chapter 3|false|true|Text|3|true", "o.locked = false;",
         "%GetOrCreateNotesLayer%(doc, true)", "true|Quillmate Notes - Chapter 3|false|false|Text|3|true"},
        {"layer without a lock", "%GetOrCreateNotesLayer%(doc, null)", layer,
         "Quillmate Notes - Chapter 3|false|false|Text|3|true", "", "%GetOrCreateNotesLayer%(doc)",
         "true|Quillmate Notes - Chapter 3|false|false|Text|3|true"},
        {"object style group", "%GetOrCreateNotesObjectStyleGroup%(doc)",
         "[o.name, doc.objectStyleGroups.length, o.objectStyles.length].join(\"|\")", "Quillmate Notes|2|0",
         "o.objectStyles.add().name = \"Mine\";", "%GetOrCreateNotesObjectStyleGroup%(doc)",
         "true|Quillmate Notes|2|1"},
        {"object style with a shadow, see-through", "%GetOrCreateNotesObjectStyle%(doc, true, 60)",
         objectStyle, "Quillmate Notes Object Style|2|true||5,5,5,5|true|true|60",
         "o.fillTransparencySettings.blendingSettings.opacity = 80;\n"
         "o.transparencySettings.dropShadowSettings.mode = ShadowMode.NONE;\n"
         "o.textFramePreferences.insetSpacing = 2;",
         "%GetOrCreateNotesObjectStyle%(doc, true, 30)",
         "true|Quillmate Notes Object Style|2|true||2,2,2,2|true|false|80"},
        {"object style without a shadow, opaque", "%GetOrCreateNotesObjectStyle%(doc, false, 100)",
         objectStyle, "Quillmate Notes Object Style|2|true||5,5,5,5|true|false|100",
         "o.transparencySettings.dropShadowSettings.mode = ShadowMode.DROP;",
         "%GetOrCreateNotesObjectStyle%(doc, false, 100)",
         "true|Quillmate Notes Object Style|2|true||5,5,5,5|true|true|100"},
        {"colour", "%GetOrCreateColor%(doc, \"Highlight\", [255, 128, 0])",
         "[o.name, o.space == ColorSpace.RGB, o.colorValue.join(\" \"), doc.colors.length].join(\"|\")",
         "Highlight [255,128,0]|true|255 128 0|5", "o.colorValue = [1, 2, 3];",
         "%GetOrCreateColor%(doc, \"Highlight\", [255, 128, 0])", "true|Highlight [255,128,0]|true|1 2 3|5"},
        {"paragraph style", "%GetOrCreateNotesParagraphStyle%(doc)", paragraphStyle,
         "Quillmate Notes Paragraph Style|Courier New|12|true|0 0 0|true|2|5",
         "o.pointSize = 9; o.appliedFont = \"Mono Nowhere\"; o.fillColor = \"Orange\";",
         "%GetOrCreateNotesParagraphStyle%(doc)",
         "true|Quillmate Notes Paragraph Style|Mono Nowhere|9|false|255 128 0|true|2|5"},
        {"paragraph style group", "%GetOrCreateNotesParagraphStyleGroup%(doc)",
         "[o.name, doc.paragraphStyleGroups.length, o.paragraphStyles.length].join(\"|\")",
         "Quillmate Notes|2|0", "o.paragraphStyles.add().name = \"Mine\";",
         "%GetOrCreateNotesParagraphStyleGroup%(doc)", "true|Quillmate Notes|2|1"},
    };
    for (const Row& row : rows) {
        // The expected counts (3 layers, 2 groups, 5 colours) hold only when each row starts from
        // an untouched package.
        FreshDocument();
        const QString describe = QString::fromUtf8(row.describe);
        // "o" is declared as a script global here, since the edit and the comparison in the next
        // script need it.
        EXPECT_EQ(OnDocument(QStringLiteral("var o = ") + QString::fromUtf8(row.call) +
                             QStringLiteral(";\n") + describe + QLatin1Char(';')),
                  QString::fromUtf8(row.made))
            << row.label;
        // "same" is worked out before "o" takes the new object; the other way round the comparison
        // would be true whatever the call gave. Describing "o" afterwards then reads what the
        // second call returned.
        EXPECT_EQ(OnDocument(QString::fromUtf8(row.edit) + QStringLiteral("\nvar again = ") +
                             QString::fromUtf8(row.again) +
                             QStringLiteral(";\nvar same = again === o;\no = again;\nsame + \"|\" + ") +
                             describe + QLatin1Char(';')),
                  QString::fromUtf8(row.kept))
            << row.label;
        // Covers both calls: neither making nor finding an object may leave a line in the report
        // file.
        EXPECT_EQ(TakeReports(), QStringList()) << row.label;
    }
}

// The group is made first, and the style has to go into it: the count of groups stays at 2 and the
// style is the group's first. The rows then show how loosely typed arguments are turned into a
// shadow switch and an opacity.
TEST_F(NotesObjectsScriptRunTest, ShadowAndOpacityOfANewObjectStyleInTheGroupThatIsThere)
{
    struct Row
    {
        const char* arguments; // shadows, opacity
        const char* made;      // shadow, opacity
    };
    // The shadow follows the script's own truth rules: "yes" and 1 switch it on, 0 switches it
    // off. The opacity is cut to a whole number and kept within 0 to 100, so 99.9 gives 99, 150
    // gives 100 and -5 gives 0. Of "42abc" the leading 42 counts, and a text without a number,
    // "abc", gives 100.
    const std::vector<Row> rows{
        {"true, 100", "true|100"},     {"false, 0", "false|0"}, {"\"yes\", 150", "true|100"},
        {"0, 99.9", "false|99"},       {"\"\", -5", "false|0"}, {"1, \"42abc\"", "true|42"},
        {"true, \"abc\"", "true|100"},
    };
    for (const Row& row : rows) {
        // With the style of the previous row still there, the call would find it and ignore the
        // new arguments.
        FreshDocument();
        // QString::arg replaces only a percent sign followed by a number, here %1, so the function
        // names between percent signs pass through untouched.
        EXPECT_EQ(
            OnDocument(QStringLiteral("var group = %GetOrCreateNotesObjectStyleGroup%(doc);\n"
                                      "var o = %GetOrCreateNotesObjectStyle%(doc, %1);\n"
                                      "[group.objectStyles[0] === o, doc.objectStyleGroups.length,\n"
                                      " o.transparencySettings.dropShadowSettings.mode == ShadowMode.DROP,\n"
                                      " o.fillTransparencySettings.blendingSettings.opacity].join(\"|\");")
                           .arg(QString::fromUtf8(row.arguments))),
            QStringLiteral("true|2|") + QString::fromUtf8(row.made))
            << row.arguments;
    }
}

// A swatch is looked up by its full name, the base name followed by the components in brackets.
// The name alone decides: space and values of a colour that is found are not compared with those
// asked for.
TEST_F(NotesObjectsScriptRunTest, SwatchNamesShowTheComponentsAndAColourOfThatNameIsTakenAsItIs)
{
    // One document serves all rows on purpose: the last number of each row counts on from the row
    // before.
    FreshDocument();
    // Raises the package's four colours to five before the first row. Only the name is set, so
    // this colour keeps the host's defaults, which the last row reads back as CMYK 0 0 0 0.
    OnDocument(QStringLiteral("doc.colors.add().name = \"Sky [0,0,255]\"; 1;"));
    struct Row
    {
        const char* arguments; // base name, components
        const char* made;      // name, space (with the values when not RGB), colours held afterwards
    };
    // The count climbs from 6 to 9 while the names are new. The fifth row repeats the first and
    // stays at 9, because it finds that swatch. The fraction in 12.5 is kept in the name.
    const std::vector<Row> rows{
        {"\"Highlight\", [255, 128, 0]", "Highlight [255,128,0]|RGB|6"},
        {"\"Highlight\", [0, 0, 0]", "Highlight [0,0,0]|RGB|7"},
        {"\"Highlight\", [12.5, 0, 100]", "Highlight [12.5,0,100]|RGB|8"},
        {"\"\", [0, 0, 0]", " [0,0,0]|RGB|9"},
        {"\"Highlight\", [255, 128, 0]", "Highlight [255,128,0]|RGB|9"},
        // The colour of that name is there already, in another space and with other values.
        {"\"Sky\", [0, 0, 255]", "Sky [0,0,255]|CMYK 0 0 0 0|9"},
    };
    for (const Row& row : rows) {
        // The values are printed only for a colour that is not RGB, which is enough to show that
        // "Sky" was neither converted nor given 0 0 255.
        EXPECT_EQ(OnDocument(QStringLiteral("var o = %GetOrCreateColor%(doc, %1);\n"
                                            "[o.name, o.space == ColorSpace.RGB ? \"RGB\" : \"CMYK \" + "
                                            "o.colorValue.join(\" \"),\n"
                                            " doc.colors.length].join(\"|\");")
                                 .arg(QString::fromUtf8(row.arguments))),
                  QString::fromUtf8(row.made))
            << row.arguments;
    }
    // Finding a colour with another space and other values is not worth a warning.
    EXPECT_EQ(TakeReports(), QStringList());
}

TEST_F(NotesObjectsScriptRunTest, AColourArrayOfAnotherLengthIsAWarningAndMakesNothing)
{
    // One document is enough, since no round may change it; a colour made by mistake would also
    // show in the counts of the rounds after it.
    FreshDocument();
    // The first pair is spelled out because the list's type is deduced from it; the braced ones
    // after it are converted to that type.
    for (const auto& [values, length] : {std::pair{"[1, 2]", "2"}, {"[1, 2, 3, 4]", "4"}, {"[]", "0"}}) {
        // join writes null and undefined as nothing, so the leading "|" means that the call gave
        // no object. Behind it stand the package's four colours and a document that is still
        // unmodified.
        EXPECT_EQ(OnDocument(QStringLiteral("[%GetOrCreateColor%(doc, \"Base\", %1), doc.colors.length, "
                                            "doc.modified].join(\"|\");")
                                 .arg(QString::fromUtf8(values))),
                  QStringLiteral("|4|false"))
            << values;
        // The warning states the length it found: "[1, 2]" reports 2 and "[]" reports 0. Taking
        // the reports in each round also keeps one round's line out of the next.
        EXPECT_EQ(
            TakeReports(),
            QStringList{QStringLiteral("-10000;;GetOrCreateColor : Incorrect number of color values: ") +
                        QString::fromUtf8(length) + QStringLiteral(";;0")})
            << values;
    }
}

// A missing argument ends the call with one warning and leaves the document as it was, with no
// layer, group or colour begun.
TEST_F(NotesObjectsScriptRunTest, AFailedCheckReportsOnceAndMakesNothing)
{
    struct Row
    {
        const char* call;
        const char* warning;
    };
    // undefined is reported with the same words as null, while NothingEnum.nothing has its own.
    // With all three arguments null only the document is named, so the checks run in the order of
    // the arguments and stop at the first that fails.
    const std::vector<Row> rows{
        {"%GetOrCreateNotesLayer%(null, true)", "GetOrCreateNotesLayer : Document is null."},
        {"%GetOrCreateNotesLayer%(NothingEnum.nothing)",
         "GetOrCreateNotesLayer : Document is NothingEnum.nothing."},
        {"%GetOrCreateNotesObjectStyleGroup%(undefined)",
         "GetOrCreateNotesObjectStyleGroup : Document is null."},
        {"%GetOrCreateNotesObjectStyle%(null, null, null)",
         "GetOrCreateNotesObjectStyle : Document is null."},
        {"%GetOrCreateNotesObjectStyle%(doc, undefined, 50)",
         "GetOrCreateNotesObjectStyle : Enable Note Drop Shadow is null."},
        {"%GetOrCreateNotesObjectStyle%(doc, true, null)",
         "GetOrCreateNotesObjectStyle : Note Opacity is null."},
        {"%GetOrCreateNotesParagraphStyleGroup%(null)",
         "GetOrCreateNotesParagraphStyleGroup : Document is null."},
        {"%GetOrCreateNotesParagraphStyle%(null)", "GetOrCreateNotesParagraphStyle : Document is null."},
        // The document is checked before the values are looked at.
        {"%GetOrCreateColor%(null, \"Base\", [1, 2])", "GetOrCreateColor : Document is null."},
    };
    FreshDocument();
    for (const Row& row : rows) {
        // Array elements are evaluated from left to right, so kCounts is read after the call.
        // "|2|1|1|false" means no object, the package's two layers, one group of each kind, and no
        // modification.
        EXPECT_EQ(OnDocument(QStringLiteral("[") + QString::fromUtf8(row.call) + QStringLiteral(", ") +
                             kCounts + QStringLiteral("].join(\"|\");")),
                  QStringLiteral("|2|1|1|false"))
            << row.call;
        EXPECT_EQ(TakeReports(), qmtest::WarningLines({row.warning})) << row.call;
    }
}

// The collection's add is replaced for the length of one call, since the real host would make the
// object. The function under test has to notice the useless result, signal the name it wanted to
// make, and return nothing.
TEST_F(NotesObjectsScriptRunTest, AnAddThatGivesNothingIsSignalledWithTheObjectsName)
{
    // What a host's add may give instead of an object: nothing, or an
    // object that counts as nothing and still takes the settings.
    const char* const nothing = "NothingEnum.nothing";
    // The empty inner objects let the shadow mode and the opacity be written without an error, so
    // the call gets past the settings. valueOf is what makes the object count as nothing when it
    // is compared.
    const char* const invalidStyle =
        "{ textFramePreferences: {}, transparencySettings: { dropShadowSettings: {} },\n"
        "  fillTransparencySettings: { blendingSettings: {} },\n"
        "  valueOf: function () { return NothingEnum.nothing; } }";
    struct Row
    {
        // Only used to reach the prototype behind the collection. That is why the package's own
        // group at index 0 will do for the styles, although the call adds to the new notes group.
        const char* collection; // whose add gives nothing
        const char* given;
        const char* call;
        std::vector<const char*> reports; // newest first
    };
    // A refused group gives two lines: the group function signals -1103 with the group's name, and
    // the style function that called it then warns that its group is null. A refused style gives
    // only -1104, because its group was made as usual.
    const std::vector<Row> rows{
        {"doc.layers", nothing, "%GetOrCreateNotesLayer%(doc)", {"-1004;;Quillmate Notes - Chapter 3;;0"}},
        {"doc.objectStyleGroups",
         nothing,
         "%GetOrCreateNotesObjectStyle%(doc, true, 50)",
         {"-10000;;GetOrCreateNotesObjectStyle : Notes Object Style Group is null.;;0",
          "-1103;;Quillmate Notes;;0"}},
        {"doc.objectStyleGroups[0].objectStyles",
         invalidStyle,
         "%GetOrCreateNotesObjectStyle%(doc, true, 50)",
         {"-1104;;Quillmate Notes Object Style;;0"}},
        {"doc.paragraphStyleGroups",
         nothing,
         "%GetOrCreateNotesParagraphStyleGroup%(doc)",
         {"-1101;;Quillmate Notes;;0"}},
    };
    for (const Row& row : rows) {
        FreshDocument();
        // The replacement sits on the prototype, so it also applies to collections reached inside
        // the function, and "finally" removes it even when the call raises. The three texts go
        // into one arg call, which fills all places in a single pass and never searches the
        // inserted texts for places. "|Text" shows that nothing was returned and that the active
        // layer did not change.
        EXPECT_EQ(OnDocument(QStringLiteral("var kind = %1.__proto__;\n"
                                            "kind.add = function () { return %2; };\n"
                                            "try { var o = %3; } finally { delete kind.add; }\n"
                                            "[o, doc.activeLayer.name].join(\"|\");")
                                 .arg(QString::fromUtf8(row.collection), QString::fromUtf8(row.given),
                                      QString::fromUtf8(row.call))),
                  QStringLiteral("|Text"))
            << row.collection;
        // Whatever was made before the refusal stays.
        if (QString::fromUtf8(row.call).contains(QLatin1String("ParagraphStyle%"))) {
            EXPECT_EQ(OnDocument(QStringLiteral(
                          "doc.colors.itemByName(\"Quillmate Notes Text Color [0,0,0]\").name;")),
                      QStringLiteral("Quillmate Notes Text Color [0,0,0]"));
        }
        QStringList reports;
        for (const char* report : row.reports)
            reports << QString::fromUtf8(report);
        EXPECT_EQ(TakeReports(), reports) << row.collection;
    }
}

// Objects are found by their localized names, so after a change of language the ones made earlier
// are not recognised and a second set is made. Changing back finds the first set again.
TEST_F(NotesObjectsScriptRunTest, NamesOfTheOtherLanguageMakeASecondSetBesideTheFirst)
{
    FreshDocument();
    // The group of the object styles is not asked for by name here; the style function makes it on
    // the way.
    const QString makeAll = QStringLiteral("%GetOrCreateNotesLayer%(doc);\n"
                                           "%GetOrCreateNotesObjectStyle%(doc, true, 50);\n"
                                           "%GetOrCreateNotesParagraphStyleGroup%(doc);\n");
    // Index 2 is the third group, the German one, which exists only after the second language has
    // run; this text is therefore not used in the first, English call.
    const QString names = QStringLiteral(
        "function names(c) { var n = []; for (var i = 0; i < c.length; ++i) n.push(c[i].name); return "
        "n.join(); }\n"
        "[names(doc.layers), names(doc.objectStyleGroups), names(doc.objectStyleGroups[2].objectStyles),\n"
        " names(doc.paragraphStyleGroups)].join(\"|\");");
    OnDocument(makeAll + QStringLiteral("1;"));

    // The document stays open with its English set; only the functions are built anew.
    StartInLanguage(true);
    // New layers go to the front and new groups to the end, so the German layer stands first while
    // the German groups stand last. "Chapter 3" comes from g_name and is the same in both
    // languages.
    const QString both =
        QStringLiteral("Quillmate Notizen - Chapter 3,Quillmate Notes - Chapter 3,Remarks,Text|"
                       "Other,Quillmate Notes,Quillmate Notizen|Quillmate Notizen Objektstil|"
                       "Other,Quillmate Notes,Quillmate Notizen");
    EXPECT_EQ(OnDocument(makeAll + names), both);
    // Each language's set is made once.
    EXPECT_EQ(OnDocument(makeAll + names), both);
    StartInLanguage(false);
    // Had the English functions missed their own set, a third layer or group name would appear
    // here.
    EXPECT_EQ(OnDocument(makeAll + names), both);
    EXPECT_EQ(TakeReports(), QStringList());
}

// The first half makes everything and saves it, the second opens the file and runs the same calls.
// The same description has to come out, which covers both what the file keeps and that the objects
// are found by name after loading.
TEST_F(NotesObjectsScriptRunTest, ASavedDocumentOpensWithEverythingMadeAndNothingIsMadeTwice)
{
    FreshDocument();
    // The results are kept in an array so that the description reads what the calls returned and
    // does not look the objects up itself.
    const QString makeAll =
        QStringLiteral("var made = [%GetOrCreateNotesLayer%(doc, true),\n"
                       "            %GetOrCreateNotesObjectStyle%(doc, true, 70),\n"
                       "            %GetOrCreateNotesParagraphStyle%(doc),\n"
                       "            %GetOrCreateColor%(doc, \"Background\", [255, 255, 0])];\n");
    const QString describe = QStringLiteral(
        "var layer = made[0], object = made[1], paragraph = made[2], background = made[3];\n"
        "[doc.layers.length, layer.name, layer.printable, layer.locked, doc.activeLayer.name,\n"
        " doc.objectStyleGroups.length, object.name, object.textFramePreferences.insetSpacing.join(),\n"
        " object.transparencySettings.dropShadowSettings.mode == ShadowMode.DROP,\n"
        " object.fillTransparencySettings.blendingSettings.opacity, object.appliedParagraphStyle,\n"
        " doc.paragraphStyleGroups.length, paragraph.name, paragraph.appliedFont, paragraph.pointSize,\n"
        " paragraph.fillColor.name, doc.colors.length, background.name, background.colorValue.join(\" \")\n"
        "].join(\"|\");");
    // Six colours are the package's four, the text colour that came with the paragraph style, and
    // the background. The gap in "70||2" is the style's applied paragraph style.
    const QString expected = QStringLiteral(
        "3|Quillmate Notes - Chapter 3|false|true|Text|2|Quillmate Notes Object Style|5,5,5,5|true|70||2|"
        "Quillmate Notes Paragraph Style|Courier New|12|Quillmate Notes Text Color [0,0,0]|6|"
        "Background [255,255,0]|255 255 0");
    EXPECT_EQ(OnDocument(makeAll + describe), expected);
    OnDocument(QStringLiteral("doc.save(File(dir + \"notes.indd\")); 1;"));

    // Without closing, the objects could still be those in memory and not the ones read from the
    // file.
    CloseAll();
    Value(QStringLiteral("app.open(File(dir + \"notes.indd\")).name;"));
    // OnDocument looks for "doc.indd", so the declarations are written out for the saved name.
    // "modified" is read right after the four calls and must be false: finding objects does not
    // touch the document. chopped(1) takes off the closing semicolon so that the expression can go
    // on with + modified.
    EXPECT_EQ(Value(QStringLiteral("var g_name = \"Chapter 3\";\n"
                                   "var doc = app.documents.itemByName(\"notes.indd\");\n") +
                    makeAll + QStringLiteral("var modified = doc.modified;\n") + describe.chopped(1) +
                    QStringLiteral(" + \"|\" + modified;")),
              expected + QStringLiteral("|false"));
    EXPECT_EQ(TakeReports(), QStringList());
}

TEST_F(NotesObjectsScriptRunTest, ALocalizedNameReachesTheDocumentAsItIs)
{
    // Quotes, a backslash and a percent sign come through the literal escaper;
    // a line end becomes a blank.
    VizuLanguages::GetCurrentLanguage()->SetText(QStringLiteral("#Text>>Title>>Script>>NotesLayerName"),
                                                 QStringLiteral("Notes \"A\" \\ 50% off\nlater"));
    // SetUp has already built the functions with the usual name, so they have to be built again to
    // take in the changed text.
    QM::Setup();
    FreshDocument();
    // Only the line end differs from the text that was set: "off", line end, "later" arrives as
    // "off later". The assignment's name is added after it as usual.
    EXPECT_EQ(OnDocument(QStringLiteral("%GetOrCreateNotesLayer%(doc).name;")),
              QStringLiteral("Notes \"A\" \\ 50% off later - Chapter 3"));
}

// Works on the script texts alone, without the fixture and without a document, so it sets up the
// language and the modules itself.
TEST(NotesObjectsScriptTexts, TheTextsWithTheEnglishNames)
{
    // Comes before both Setup calls, so that the texts are built with the English names.
    qmtest::UseProgramLanguages(false);
    VE::Setup();
    QM::Setup();
    const qmtest::NamedGenerators functions{
        {"GetOrCreateColor", QM::GetFunction_GetOrCreateColor},
        {"GetOrCreateNotesLayer", QM::GetFunction_GetOrCreateNotesLayer},
        {"GetOrCreateNotesObjectStyle", QM::GetFunction_GetOrCreateNotesObjectStyle},
        {"GetOrCreateNotesObjectStyleGroup", QM::GetFunction_GetOrCreateNotesObjectStyleGroup},
        {"GetOrCreateNotesParagraphStyle", QM::GetFunction_GetOrCreateNotesParagraphStyle},
        {"GetOrCreateNotesParagraphStyleGroup", QM::GetFunction_GetOrCreateNotesParagraphStyleGroup},
    };
    qmtest::ExpectGoldenAndRegistered(functions);
    // Undone in reverse order: the module goes before the languages its names came from.
    QM::Takedown();
    qmtest::DropProgramLanguages();
}

} // namespace
