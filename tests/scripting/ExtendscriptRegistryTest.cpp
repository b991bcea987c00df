// Registry, reference scan and assembly of layout-application scripts.
#include "framework/Edition.h"
#include "framework/EndOfLine.h"
#include "library/files/VizuModule_Log.h"
#include "scripting/VizuModule_Extendscript.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <vector>

namespace VE = VizuModule_Extendscript;
using VizuModule_Log::e_Level;

namespace {

// Pins how script texts are registered, looked up, scanned for %Name% references and joined into
// one script. The fixture builds the registry before a test and drops it afterwards, so a test
// adds its own texts to the library's and leaves none behind. The scan follows references from
// text to text through that registry, and the assembly appends what the scan found behind a
// try/catch frame. A failed lookup gives an empty text plus an error line, so many tests check the
// captured log along with the returned text.
const QString kPrefix = QStringLiteral("Kelderan_Quillmate_");

class ExtendscriptRegistryTest : public ::testing::Test
{
protected:
    // Registering and looking up both need the registry; without it they just log an error and
    // give nothing.
    void SetUp() override { VE::Setup(); }
    void TearDown() override { VE::Takedown(); }

    // A registered text in the common form whose body is the given line.
    static QString Text(const QString& name, const QString& bodyLine)
    {
        // Text("B", "%C%();") gives a line end, the header of Kelderan_Quillmate_B, "{", the body
        // line indented by two spaces, and "}". The line end in front makes the blank line below a
        // separator in the assembled script. None follows the closing brace, because the next
        // separator brings its own.
        const QString E = EndOfLine();
        return E + QStringLiteral("function ") + kPrefix + name + QStringLiteral("()") + E +
               QStringLiteral("{") + E + QStringLiteral("  ") + bodyLine + E + QStringLiteral("}");
    }

    // Built with the fixture object and so before SetUp; it also holds what registering the
    // library logs.
    VizuModule_Log::TestCapture log;
};

TEST_F(ExtendscriptRegistryTest, SetupRegistersTheLibraryFunctions)
{
    for (const char* name : {"AddMenu", "Report", "ReportMessage", "Log", "CheckIsValid", "PadString",
                             "GetXMLNodeAttribute", "StringStartsWith", "OpenDocument", "SetUILevel"})
        EXPECT_FALSE(VE::GetExtendscriptFunction(QString::fromLatin1(name)).isEmpty()) << name;
    // Lookups ignore letter case.
    EXPECT_EQ(VE::GetExtendscriptFunction(QStringLiteral("reportmessage")),
              VE::GetExtendscriptFunction(QStringLiteral("ReportMessage")));
    // Covers two things at once: a failed lookup above would log an error, and so would a name
    // registered twice during Setup.
    EXPECT_TRUE(log.Messages(e_Level::Error).isEmpty());
}

TEST_F(ExtendscriptRegistryTest, RegisteringANameTwiceKeepsTheFirstText)
{
    VE::RegisterExtendscriptFunction(QStringLiteral("Mine"), QStringLiteral("first"));
    // Same key as "Mine", since letter case does not count. The second text is dropped, not merged
    // or swapped in.
    VE::RegisterExtendscriptFunction(QStringLiteral("MINE"), QStringLiteral("second"));
    EXPECT_EQ(VE::GetExtendscriptFunction(QStringLiteral("Mine")), QStringLiteral("first"));
    // The whole list is compared, so exactly one line is allowed. It quotes the name as the second
    // call spelled it, not as first registered.
    EXPECT_EQ(
        log.Messages(e_Level::Error),
        QStringList{"VizuModule_Extendscript.RegisterExtendscriptFunction : Extendscript function already "
                    "defined: MINE"});

    // An empty name and an empty text are stored like any other.
    VE::RegisterExtendscriptFunction(QString(), QStringLiteral("empty name"));
    // A stored empty text and an unknown name both look up as empty; what tells them apart is the
    // error line that the unknown name causes.
    VE::RegisterExtendscriptFunction(QStringLiteral("EmptyText"), QString());
    EXPECT_EQ(VE::GetExtendscriptFunction(QString()), QStringLiteral("empty name"));
    // Drops the "already defined" line from above, because the check below wants no message of any
    // level.
    log.Clear();
    EXPECT_TRUE(VE::GetExtendscriptFunction(QStringLiteral("EmptyText")).isEmpty());
    EXPECT_TRUE(log.Messages().isEmpty());
}

TEST_F(ExtendscriptRegistryTest, UnknownNamesAndAMissingRegistryGiveEmptyTextAndAnErrorLine)
{
    EXPECT_TRUE(VE::GetExtendscriptFunction(QStringLiteral("Nope")).isEmpty());
    // The key is quoted as it was asked for.
    EXPECT_EQ(
        log.Messages(e_Level::Error),
        QStringList{"VizuModule_Extendscript.GetExtendscriptFunction : Dictionary does not have key: Nope"});

    // From here there is no registry at all, which is reported differently from a missing key. The
    // second call, and the third one in TearDown, must find that harmless.
    VE::Takedown();
    VE::Takedown(); // nothing left to drop
    log.Clear();
    // Without a registry the text is lost, so the lookup below fails too and logs its own line.
    VE::RegisterExtendscriptFunction(QStringLiteral("Late"), QStringLiteral("x"));
    EXPECT_TRUE(VE::GetExtendscriptFunction(QStringLiteral("Late")).isEmpty());
    EXPECT_EQ(
        log.Messages(e_Level::Error),
        (QStringList{"VizuModule_Extendscript.RegisterExtendscriptFunction : Extendscript Functions Is nil.",
                     "VizuModule_Extendscript.GetExtendscriptFunction : Extendscript Functions Is nil."}));

    // Assembly still gives a script: a separator without a text.
    const QString script = VE::GetExtendscript(QStringLiteral("%Report%();"));
    // The separator is written before the text is known to be empty, so nothing follows it.
    EXPECT_TRUE(script.endsWith(QStringLiteral("// ******************************\n")));
    // With no registered spelling to look up, the reference takes the name as written in the body.
    EXPECT_TRUE(script.contains(kPrefix + QStringLiteral("Report();")));
}

TEST_F(ExtendscriptRegistryTest, SetupAgainStartsFromTheLibraryFunctionsAlone)
{
    VE::RegisterExtendscriptFunction(QStringLiteral("Mine"), QStringLiteral("x"));
    // Called on a live registry, without Takedown in between: the old entries must go, or "Mine"
    // would survive.
    VE::Setup();
    log.Clear();
    EXPECT_TRUE(VE::GetExtendscriptFunction(QStringLiteral("Mine")).isEmpty());
    EXPECT_FALSE(VE::GetExtendscriptFunction(QStringLiteral("Report")).isEmpty());
}

TEST_F(ExtendscriptRegistryTest, TitleAndEngine)
{
    EXPECT_EQ(VE::GetExtendscriptTitle(QStringLiteral("Report")),
              QStringLiteral("Kelderan_Quillmate_Report"));
    // An empty name gives the bare prefix. The reference "%%" turns into the same text when a
    // script is assembled.
    EXPECT_EQ(VE::GetExtendscriptTitle(QString()), kPrefix);
    EXPECT_EQ(VE::GetExtendscriptEngine(), QStringLiteral("com.kelderan.quillmate"));
    EXPECT_TRUE(VE::DebugCheckSelf());
}

TEST_F(ExtendscriptRegistryTest, TheRecipientsNamesAreItsOwn)
{
    // The fixture's Setup has already run under the other edition, so title and engine must be
    // worked out at the call and not kept from Setup. The other tests expect the Quillmate names,
    // so the change has to end with this object's scope.
    const Edition::Scoped edition(Edition::e_Program::Parcelmate);
    EXPECT_EQ(VE::GetExtendscriptTitle(QStringLiteral("Report")),
              QStringLiteral("Kelderan_Parcelmate_Report"));
    EXPECT_EQ(VE::GetExtendscriptEngine(), QStringLiteral("com.kelderan.parcelmate"));
}

// One body for the scan, with what the scan must find and log for it.
struct ScanCase
{
    const char* label;
    const char* text;
    // In the order found and in the spelling found; unregistered names are listed as well.
    std::vector<const char*> expected;
    // Number of error lines, one for each listed name that has no registered text.
    int errorLines;
};

TEST_F(ExtendscriptRegistryTest, ReferenceScan)
{
    // The four texts form a small graph: A refers to B, B to C and back to A, C to itself, and D
    // to a name that is not registered. The loops would make the scan run forever if it entered a
    // name already listed.
    VE::RegisterExtendscriptFunction(QStringLiteral("A"),
                                     Text(QStringLiteral("A"), QStringLiteral("%B%();")));
    VE::RegisterExtendscriptFunction(QStringLiteral("B"),
                                     Text(QStringLiteral("B"), QStringLiteral("%C%(); %A%();")));
    VE::RegisterExtendscriptFunction(QStringLiteral("C"),
                                     Text(QStringLiteral("C"), QStringLiteral("%C%();")));
    VE::RegisterExtendscriptFunction(QStringLiteral("D"),
                                     Text(QStringLiteral("D"), QStringLiteral("%Gone%();")));

    // Percent signs are paired from left to right, whatever stands between them. In "x = 7 % 2;
    // %A%();" the first two enclose " 2; ", which is taken as an unknown name, and the third has
    // no partner, so A is missed. In "%a%(); %A%(); %b%();" the result has "B" and not "b",
    // because the text of A is scanned before the rest of the body.
    const std::vector<ScanCase> cases{
        {"no reference", "var x = 1;", {}, 0},
        {"nested, depth first", "%A%();", {"A", "B", "C"}, 0},
        {"cycle from the middle", "%B%();", {"B", "C", "A"}, 0},
        {"self reference", "%C%(); %c%();", {"C"}, 0},
        {"each name once, any case", "%a%(); %A%(); %b%();", {"a", "B", "C"}, 0},
        {"unregistered name", "%Nope%();", {"Nope"}, 1},
        {"unregistered below a registered one", "%D%();", {"D", "Gone"}, 1},
        {"two signs in a row", "x = %%;", {""}, 1},
        {"a lone sign", "x = 7 % 2;", {}, 0},
        {"a remainder shifts the pairs", "x = 7 % 2; %A%();", {" 2; "}, 1},
        {"a sign inside a quoted path", "var p = \"/tmp/100%\"; %C%();", {"\"; "}, 1},
        {"the odd last sign stays", "%C% 50%", {"C"}, 0},
    };
    for (const ScanCase& c : cases) {
        // The error count below is for this case alone.
        log.Clear();
        QStringList names;
        // Names are added to the list passed in, so it starts empty here.
        VE::GetRequiredFunctionNames(names, QString::fromUtf8(c.text));
        QStringList expected;
        for (const char* name : c.expected)
            expected << QString::fromUtf8(name);
        EXPECT_EQ(names, expected) << c.label;
        EXPECT_EQ(log.Messages(e_Level::Error).size(), c.errorLines) << c.label;
    }
}

TEST_F(ExtendscriptRegistryTest, ScanKeepsTheCallersNames)
{
    VE::RegisterExtendscriptFunction(QStringLiteral("A"),
                                     Text(QStringLiteral("A"), QStringLiteral("%B%();")));
    QStringList names{QStringLiteral("a")};
    VE::GetRequiredFunctionNames(names, QStringLiteral("%A%(); %Report%();"));
    // "a" is neither added again nor scanned, so B does not come in through it.
    ASSERT_GE(names.size(), 2);
    // The caller's entry keeps its place and spelling. Only the first two places are fixed, as
    // names that Report itself refers to may follow.
    EXPECT_EQ(names[0], QStringLiteral("a"));
    EXPECT_EQ(names[1], QStringLiteral("Report"));
    EXPECT_FALSE(names.contains(QStringLiteral("B")));
}

TEST_F(ExtendscriptRegistryTest, BodyLinesOfAnyLineEndAreIndentedInsideTheFrame)
{
    // "\r\n" has to count as one line end; taken as two, it would put an extra line between "a"
    // and "b". The script itself uses "\n" for all three inputs.
    for (const char* body : {"a\nb", "a\rb", "a\r\nb"}) {
        const QString script = VE::GetExtendscript(QString::fromLatin1(body));
        EXPECT_TRUE(script.contains(QStringLiteral("try\n{\n  a\n  b\n}\ncatch (g_err)\n"))) << body;
    }
    // An empty body still counts as one line and gets its two spaces.
    EXPECT_TRUE(VE::GetExtendscript(QString()).contains(QStringLiteral("{\n  \n}\ncatch")));
}

// A reference in other letter case ("%alpha%") calls the function under its
// registered spelling, which is the one its text defines.
TEST_F(ExtendscriptRegistryTest, FunctionsAreAppendedOnceInNameOrderAndEveryReferenceReplaced)
{
    // Registered before Alpha, so that name order and registration order differ.
    VE::RegisterExtendscriptFunction(QStringLiteral("Zed"),
                                     Text(QStringLiteral("Zed"), QStringLiteral("%alpha%();")));
    VE::RegisterExtendscriptFunction(QStringLiteral("Alpha"),
                                     Text(QStringLiteral("Alpha"), QStringLiteral("return 1;")));
    // The body names Zed twice in different case and Alpha not at all: Zed must be appended once,
    // and Alpha must come in through Zed's text.
    const QString script = VE::GetExtendscript(QStringLiteral("%Zed%();\n%ZED%();"));
    // Each appended function is a separator followed by its registered text with the references
    // replaced. "%alpha%" inside Zed becomes Kelderan_Quillmate_Alpha.
    const QString expected = QStringLiteral("#targetengine \"com.kelderan.quillmate\"\n"
                                            "\n"
                                            "var g_err;\n"
                                            "\n"
                                            "try\n"
                                            "{\n"
                                            "  Kelderan_Quillmate_Zed();\n"
                                            "  Kelderan_Quillmate_Zed();\n"
                                            "}\n"
                                            "catch (g_err)\n"
                                            "{\n"
                                            "  alert(\"Script failed with error: \" + g_err);\n"
                                            "}\n"
                                            "\n"
                                            "// ******************************\n"
                                            "\n"
                                            "function Kelderan_Quillmate_Alpha()\n"
                                            "{\n"
                                            "  return 1;\n"
                                            "}\n"
                                            "\n"
                                            "// ******************************\n"
                                            "\n"
                                            "function Kelderan_Quillmate_Zed()\n"
                                            "{\n"
                                            "  Kelderan_Quillmate_Alpha();\n"
                                            "}");
    EXPECT_EQ(script, expected);
}

TEST_F(ExtendscriptRegistryTest, UnregisteredReferencesAreReplacedButDefineNothing)
{
    // Five signs make two pairs, "Nope" and the empty name. The fifth has no partner and stays in
    // the script as it is.
    const QString script = VE::GetExtendscript(QStringLiteral("%Nope%(); %% %unscanned"));
    EXPECT_TRUE(
        script.contains(QStringLiteral("  Kelderan_Quillmate_Nope(); Kelderan_Quillmate_ %unscanned\n")));
    // Two error lines per unknown name: the scan and the appending.
    EXPECT_EQ(log.Messages(e_Level::Error).size(), 4);
    // Two separators, one for each unknown name, with an empty text behind them.
    EXPECT_TRUE(script.endsWith(QStringLiteral("}\n\n// ******************************\n\n\n"
                                               "// ******************************\n")));
}

} // namespace
