// The check, alert, string and XML functions run in the layout host.
#include "ScriptRunSupport.h"
#include "tests/common/Es3Script.h"

namespace {

using qmtest::HostReply;

// The fixture adds nothing to its base, which supplies Evaluate, RunBody, RunWithFiles and the
// report and log readers used below. Scripts name the functions between percent signs. Where a
// test hands Evaluate a list, results are compared by position, so an expression and its expected
// value have to be added or removed together.
class CheckStringXmlScriptTest : public qmtest::ScriptRunTest
{
};

// Passes three values that count as missing and four that are falsy or empty but usable, then
// checks the verdicts, the report texts and the number of log lines.
TEST_F(CheckStringXmlScriptTest, CheckIsValidReportsOnceWhyAValueCannotBeUsed)
{
    const QStringList values = Evaluate(
        {
            QStringLiteral("%CheckIsValid%(\"LoadNote\", undefined, \"Spread\")"),
            QStringLiteral("%CheckIsValid%(\"LoadNote\", null, \"Layer\")"),
            QStringLiteral("%CheckIsValid%(\"LoadNote\", NothingEnum.nothing, \"Style\")"),
            QStringLiteral("%CheckIsValid%(\"LoadNote\", 0, \"Zero\")"),
            QStringLiteral("%CheckIsValid%(\"LoadNote\", \"\", \"Empty\")"),
            QStringLiteral("%CheckIsValid%(\"LoadNote\", false, \"False\")"),
            QStringLiteral("%CheckIsValid%(\"LoadNote\", {}, \"Object\")"),
        },
        true);
    // 0, the empty string and false pass, so the check cannot be replaced by a plain truth test of
    // the value.
    EXPECT_EQ(values, (QStringList{"false", "false", "false", "true", "true", "true", "true"}));
    // Reports are listed newest first: Style was checked last and leads, Spread was checked first
    // and closes. An undefined value is worded "is null" like a real null; NothingEnum.nothing has
    // a wording of its own.
    EXPECT_EQ(ReportLines(),
              (QStringList{"-10000;;LoadNote : Style is NothingEnum.nothing.;;0",
                           "-10000;;LoadNote : Layer is null.;;0", "-10000;;LoadNote : Spread is null.;;0"}));
    // One log line for each of the three failed checks; the four usable values add none.
    EXPECT_EQ(LogLines().size(), 3);
}

// Gives the same verdicts as CheckIsValid for the same values but leaves no report, so it suits
// callers for whom a missing value is normal.
TEST_F(CheckStringXmlScriptTest, IsValidNeverReports)
{
    const QStringList values = Evaluate(
        {
            QStringLiteral("%IsValid%(null)"),
            QStringLiteral("%IsValid%(undefined)"),
            QStringLiteral("%IsValid%(NothingEnum.nothing)"),
            QStringLiteral("%IsValid%(0)"),
            QStringLiteral("%IsValid%(\"\")"),
            QStringLiteral("%IsValid%(false)"),
        },
        true);
    EXPECT_EQ(values, (QStringList{"false", "false", "false", "true", "true", "true"}));
    EXPECT_TRUE(ReportLines().isEmpty());
}

// The stub answers everyItem().getElements() with its own array, and the script then pushes onto
// the result to find out whether that array was handed out or copied.
TEST_F(CheckStringXmlScriptTest, CollectionToArray)
{
    const QStringList values = Evaluate(
        {
            QStringLiteral("%CollectionToArray%(null)"),
            QStringLiteral("(function () {\n"
                           "  var items = [\"p1\", \"p2\"];\n"
                           "  var pages = { everyItem: function () { return { getElements: function () { "
                           "return items; } }; } };\n"
                           "  var copy = %CollectionToArray%(pages);\n"
                           "  copy.push(\"p3\");\n"
                           "  return copy.join(\",\") + \"/\" + items.join(\",\");\n"
                           "})()"),
        },
        true);
    // The half after the slash is the stub's array after the push. It still reads p1,p2; had the
    // function returned that same array, it would read p1,p2,p3.
    EXPECT_EQ(values, (QStringList{"null", "p1,p2,p3/p1,p2"}));
    EXPECT_EQ(ReportLines(), QStringList{"-10000;;CollectionToArray : Collection is null.;;0"});

    // A value that is no collection raises to the frame, which shows the alert.
    const HostReply reply = RunBody(QStringLiteral("%CollectionToArray%(5);"));
    // The run still counts as ok because the frame catches the error, so the alert is the only
    // sign of the failure here.
    EXPECT_TRUE(reply.ok);
    // This has to stop the test on a wrong count, since the next line reads the first alert.
    ASSERT_EQ(reply.alerts.size(), 1);
    EXPECT_TRUE(reply.alerts[0].startsWith(QStringLiteral("Script failed with error: TypeError")));
}

// Covers values outside, inside and exactly on the bounds, then text, reversed bounds and a
// missing upper bound.
TEST_F(CheckStringXmlScriptTest, KeepValueInRange)
{
    const QStringList values = Evaluate({
        QStringLiteral("%KeepValueInRange%(150, 0, 100)"),
        QStringLiteral("%KeepValueInRange%(-5, 0, 100)"),
        QStringLiteral("%KeepValueInRange%(55.9, 0, 100)"),
        QStringLiteral("%KeepValueInRange%(0, 0, 100)"),
        QStringLiteral("%KeepValueInRange%(100, 0, 100)"),
        QStringLiteral("%KeepValueInRange%(\"42px\", 0, 100)"),
        QStringLiteral("%KeepValueInRange%(\"abc\", 0, 100)"),
        QStringLiteral("%KeepValueInRange%(50, 100, 0)"),
        QStringLiteral("%KeepValueInRange%(50, 0)"),
    });
    // Numbers are cut to their leading integer, so 55.9 gives 55 and "42px" gives 42, while "abc"
    // gives NaN. With reversed bounds the lower one wins: 50 limited to at most 0 is 0, and raised
    // to at least 100 it is 100. A missing upper bound gives NaN, not an open range.
    EXPECT_EQ(values, (QStringList{"100", "0", "55", "0", "100", "42", "NaN", "100", "NaN"}));
}

TEST_F(CheckStringXmlScriptTest, ForceAlertShowsTheMessageAtAnyLevelAndRestoresIt)
{
    // The plain alerts before and after ForceAlert are probes: both must be swallowed by
    // NEVER_INTERACT. The last expression becomes the result and reads the level back directly.
    const HostReply reply =
        RunBody(QStringLiteral("%SetUILevel%(UserInteractionLevels.NEVER_INTERACT);\n"
                               "alert(\"suppressed\");\n"
                               "%ForceAlert%(\"Please re-install the menus.\");\n"
                               "alert(\"suppressed again\");\n"
                               "%GetUILevel%() == UserInteractionLevels.NEVER_INTERACT;"));
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    // If ForceAlert left the raised level in place, "suppressed again" would be listed here as
    // well.
    EXPECT_EQ(reply.alerts, QStringList{"Please re-install the menus."});
    EXPECT_EQ(reply.result, QStringLiteral("true"));
}

// The third argument is the separator, tried as given, left out, null and empty, and then with one
// or both texts empty.
TEST_F(CheckStringXmlScriptTest, AppendString)
{
    const QStringList values = Evaluate({
        QStringLiteral("%AppendString%(\"a\", \"b\", \", \")"),
        QStringLiteral("%AppendString%(\"a\", \"b\")"),
        QStringLiteral("%AppendString%(\"a\", \"b\", null)"),
        QStringLiteral("%AppendString%(\"a\", \"b\", \"\")"),
        QStringLiteral("%AppendString%(\"\", \"b\", \"-\")"),
        QStringLiteral("%AppendString%(\"a\", \"\", \"-\")"),
        QStringLiteral("%AppendString%(\"\", \"\", \"-\")"),
    });
    // A missing or null separator becomes one blank, but an empty one is respected and gives "ab".
    // The separator appears only between two non-empty texts, so no result starts or ends with a
    // stray "-".
    EXPECT_EQ(values, (QStringList{"a, b", "a b", "a b", "ab", "b", "a", ""}));
}

// Pads on the left up to the given length and never shortens a text that is already longer.
TEST_F(CheckStringXmlScriptTest, PadString)
{
    const QStringList values = Evaluate({
        QStringLiteral("%PadString%(\"5\", \"0\", 2)"),
        QStringLiteral("%PadString%(\"12\", \"0\", 2)"),
        QStringLiteral("%PadString%(\"123\", \"0\", 2)"),
        QStringLiteral("%PadString%(\"\", \"0\", 2)"),
        QStringLiteral("%PadString%(\"7\", \"\", 5)"),
        QStringLiteral("%PadString%(\"7\", \"xy\", 4)"),
        QStringLiteral("%PadString%(\"7\", \"0\", 0)"),
        QStringLiteral("%PadString%(\"7\", \"0\", -3)"),
    });
    // Only the first character of the padding is used: "7" to length 4 needs three, so "xy" gives
    // "xxx7". Empty padding can never reach length 5, so the text comes back as it is, as it does
    // for zero and negative lengths.
    EXPECT_EQ(values, (QStringList{"05", "12", "123", "00", "7", "xxx7", "7", "7"}));
}

TEST_F(CheckStringXmlScriptTest, StringStartsWith)
{
    const QStringList values = Evaluate(
        {
            QStringLiteral("%StringStartsWith%(\"/Volumes/Disk/x\", \"/Volumes/Disk\")"),
            QStringLiteral("%StringStartsWith%(\"abc\", \"\")"),
            QStringLiteral("%StringStartsWith%(\"\", \"\")"),
            QStringLiteral("%StringStartsWith%(\"Abc\", \"abc\")"),
            QStringLiteral("%StringStartsWith%(\"ab\", \"abc\")"),
            QStringLiteral("%StringStartsWith%(null, \"a\")"),
            QStringLiteral("%StringStartsWith%(\"a\", undefined)"),
            QStringLiteral("%StringStartsWith%(\"a\", NothingEnum.nothing)"),
        },
        true);
    // The comparison is case-sensitive, and an empty prefix matches even an empty text. An
    // unusable value on either side gives false, without the report that CheckIsValid would make.
    EXPECT_EQ(values, (QStringList{"true", "true", "true", "false", "false", "false", "false", "false"}));
    EXPECT_TRUE(ReportLines().isEmpty());
}

TEST_F(CheckStringXmlScriptTest, XmlNodeNameContentAndAttributes)
{
    // Both settings must be off before the text is parsed and printed, because the expected
    // strings keep the blanks at the edges of the notes and the markup on one line.
    const QString notes =
        QStringLiteral("XML.prettyPrinting = false;\n"
                       "XML.ignoreWhitespace = false;\n"
                       "var notes = new XML(\"<Notes><Note SpreadIdx=\\\"3\\\" left=\\\"12.5\\\">  Fix the "
                       "<b>&amp;</b> here </Note>"
                       "<Note SpreadIdx=\\\"4\\\">Plain note\\ntwo lines </Note></Notes>\");\n"
                       "var first = notes.Note[0];\n"
                       "var second = notes.Note[1];\n");
    // The answers return as one JSON array, so empty strings and the line break in the second note
    // stay separate entries. Numbers are wrapped in String() because the reader below turns a
    // value that is not a string into an empty one.
    const HostReply reply =
        RunWithFiles(notes +
                     QStringLiteral("var r = [];\n"
                                    "r.push(%GetXMLNodeName%(first));\n"
                                    "r.push(%GetXMLNodeName%(notes.children()[0]));\n"
                                    "r.push(%GetXMLNodeName%(second.children()[0]));\n"
                                    "r.push(%GetXMLNodeName%(null));\n"
                                    "r.push(%GetXMLNodeAttribute%(first, \"SpreadIdx\"));\n"
                                    "r.push(%GetXMLNodeAttribute%(first, \"left\"));\n"
                                    "r.push(%GetXMLNodeAttribute%(first, \"top\"));\n"
                                    "r.push(%GetXMLNodeAttribute%(first, \"spreadidx\"));\n"
                                    "r.push(String(parseFloat(%GetXMLNodeAttribute%(first, \"right\"))));\n"
                                    "r.push(%GetXMLNodeContent%(second));\n"
                                    "r.push(%GetXMLNodeContent%(first));\n"
                                    "r.push(String(notes.Note.length()));\n"
                                    "t_json(r);") +
                     qmtest::Es3Helpers());
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    ASSERT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
    QStringList values;
    for (const auto& value : QJsonDocument::fromJson(reply.result.toUtf8()).array())
        values << value.toString();
    // A text child and null both have the name "". An absent attribute gives "", as does one in
    // the wrong case, and parseFloat turns that into NaN. A node with only text yields the text,
    // trailing blank included; the first note holds a child element and yields its whole markup,
    // its own tag included.
    EXPECT_EQ(values,
              (QStringList{"Note", "Note", "", "", "3", "12.5", "", "", "NaN", "Plain note\ntwo lines ",
                           "<Note SpreadIdx=\"3\" left=\"12.5\">  Fix the <b>&amp;</b> here </Note>", "2"}));
    // Only the null node was reported.
    EXPECT_EQ(ReportLines(), QStringList{"-10000;;GetXMLNodeName : XML Node is null.;;0"});
}

} // namespace
