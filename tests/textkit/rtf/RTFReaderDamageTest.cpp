// Damaged and hostile RTF: each text is read to its end or given up, with one
// logged error per kind of damage, and the reader stays usable.

#include "../base/KitTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "RTFRecordingReader.h"

#include <gtest/gtest.h>

using rtftest::RecordingReader;
using VizuModule_Log::e_Level;

namespace {

QByteArray Repeat(const char* piece, int times)
{
    return QByteArray(piece).repeated(times);
}

struct Damage
{
    // Also becomes the test's name suffix, so it has to be unique and hold only letters, digits or
    // underscores.
    const char* name;
    QByteArray rtf;
    bool applyStyles;
    bool read;          // what parse answers
    const char* events; // nullptr: not compared
    QString error;      // the one error line logged
};

// GoogleTest finds this overload by argument lookup; without it a failing case would be shown as
// the struct's raw bytes.
void PrintTo(const Damage& damage, std::ostream* os)
{
    *os << damage.name;
}

class RTFReaderDamageTest : public ::testing::TestWithParam<Damage>
{
};

TEST_P(RTFReaderDamageTest, IsReadOrGivenUpWithOneLoggedError)
{
    const Damage& damage = GetParam();
    VizuModule_Log::TestCapture log;
    RecordingReader reader(damage.applyStyles);
    // Adds { and } events, so the expected texts can show where groups open and close.
    reader.recordGroups = true;
    EXPECT_EQ(reader.parse(damage.rtf), damage.read);
    // The whole list is compared, so a repeated damage must be logged once: StrayClosingBraces has
    // two stray braces and GiantNumbers two numbers out of range, yet both expect a single line.
    EXPECT_EQ(log.Messages(e_Level::Error), QStringList{damage.error});
    EXPECT_EQ(reader.ended, damage.read ? 1 : 0);
    // Holds for texts given up too: the groups entered before the depth limit have to be unwound.
    EXPECT_EQ(reader.getStackLevel(), 0);
    if (damage.events) {
        EXPECT_EQ(reader.joined(), QString::fromUtf8(damage.events));
    }
}

// Has to stand above damages, which copies it: objects of one source file are initialised in the
// order of their definitions.
const QString tooDeep = QStringLiteral(
    "RTFReader.processGroupStart : Groups nest deeper than 1000 levels; the text is not read.");

// Sizes follow from the literal texts. After \bin99999999999 and its space the bytes abc} are
// left, 4 in all, so the closing brace becomes data as 7D. \fs99999999999999999999 is held at
// 2147483647 half-points, whose half, 1073741823.5, rounds up to 1073741824. In GiantSkipCount the
// character 65 is A, and abc is used up as its fallback.
const Damage damages[] = {
    {"DeepNesting", "{\\rtf1 " + Repeat("{", 100000) + "x" + Repeat("}", 100000) + "}", false, false, nullptr,
     tooDeep},
    {"DeepNestingUnterminated", "{\\rtf1 " + Repeat("{\\b ", 100000), false, false, nullptr, tooDeep},
    {"RepeatedUpr", "{\\rtf1 " + Repeat("{\\upr", 100000) + "x" + Repeat("}", 100000) + "}", false, false,
     nullptr, tooDeep},
    {"BinaryGiantSize", R"({\rtf1 \plain\bin99999999999 abc})", false, true, "cmd:\\rtf1  | 6162637D",
     QStringLiteral("RTFReader.convertBinaryCommands : \\bin99999999999 claims more than the 4 bytes left; "
                    "its data is cut to them.")},
    {"BinaryLongerThanTheRest", R"({\rtf1 \plain\bin10 ab})", false, true, "cmd:\\rtf1  | 61627D",
     QStringLiteral("RTFReader.convertBinaryCommands : \\bin10 claims more than the 3 bytes left; "
                    "its data is cut to them.")},
    {"GiantSkipCount", R"({\rtf1 \uc2000000000\u65 abc})", false, true, "cmd:\\rtf1  | A[uc2000000000]",
     QStringLiteral("RTFReader.calculateSkip : The fallback characters of a \\u word run past the end of the "
                    "text.")},
    {"UnicodeBeyondTheRange", R"({\rtf1 \u99999999 x})", false, true, "cmd:\\rtf1  | \uFFFD",
     QStringLiteral("RTFReader.processUnicode : \\u99999999 is no character; U+FFFD stands for it.")},
    {"SelfReferencingStyle", R"({\rtf1{\stylesheet{\s1\b\s1 Loop;}}\s1 x})", true, true, "x[b]",
     QStringLiteral("RTFReader.command_s : A style definition names a style (\\s1); the word is ignored.")},
    {"StyleCycle", R"({\rtf1{\stylesheet{\s1\b\s2 One;}{\s2\i\s1 Two;}}\s1 x\s2 y})", true, true,
     "x[b] | y[b,i]",
     QStringLiteral("RTFReader.command_s : A style definition names a style (\\s2); the word is ignored.")},
    {"UnterminatedGroups", R"({\rtf1 {\b x{\i y})", false, true,
     "cmd:\\rtf1  | { | x[b] | { | y[b,i] | } | }",
     QStringLiteral("RTFReader.parseDocument : 2 unterminated groups are closed at the end of the text.")},
    {"StrayClosingBraces", R"({\rtf1 {\b a}}}b})", false, true, "cmd:\\rtf1  | { | a[b] | } | b",
     QStringLiteral("RTFReader.processGroupEnd : A closing brace without its group is ignored.")},
    {"GiantNumbers", R"({\rtf1 \fs99999999999999999999 x\li-99999999999 \par})", false, true,
     "cmd:\\rtf1  | x[fs1073741824] | par[li-2147483648]",
     QStringLiteral("RTFReader.numberOf : The number 99999999999999999999 is beyond the 32-bit range; "
                    "2147483647 is used.")},
};

INSTANTIATE_TEST_SUITE_P(Damages, RTFReaderDamageTest, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RTFReaderRecoveryTest, AReaderThatGaveUpReadsTheNextText)
{
    VizuModule_Log::TestCapture log;
    RecordingReader reader;
    // 2000 open groups pass the limit of 1000, so this parse stops in the middle with groups still
    // entered.
    ASSERT_FALSE(reader.parse("{\\rtf1 " + Repeat("{\\b ", 2000) + "}"));
    reader.events.clear();
    EXPECT_TRUE(reader.parse(R"({\rtf1{\fonttbl{\f0 A;}}x})"));
    EXPECT_EQ(reader.events, QStringList{QStringLiteral("x")});
    // Still 1 after two parses, because the one that gave up did not report an end.
    EXPECT_EQ(reader.ended, 1);
}

TEST(RTFReaderRecoveryTest, TheLastTokenBelongsToOneParse)
{
    // The first text ends right after a group start; the second begins with a
    // starred word, which only a group start just before it would skip.
    const QByteArray endsAtGroupStart(R"({\rtf1 a{x})");
    const QByteArray startsStarred(R"({\*\foo bar})");
    const QString expected = QStringLiteral("cmd:\\*\\foo  | bar");
    VizuModule_Log::TestCapture log;

    // This reader sees both texts and the other only the second; equal events show that nothing is
    // carried over from the first.
    RecordingReader same;
    same.parse(endsAtGroupStart);
    same.events.clear();
    same.parse(startsStarred);
    EXPECT_EQ(same.joined(), expected);

    RecordingReader other;
    other.parse(startsStarred);
    EXPECT_EQ(other.joined(), expected);
}

TEST(RTFReaderRecoveryTest, TextAroundStrayBracesIsKeptOnce)
{
    VizuModule_Log::TestCapture log;
    RecordingReader reader;
    reader.recordGroups = true;
    ASSERT_TRUE(reader.parse(R"({\rtf1 a}b{{c}d})"));
    // The stray brace after a gives no event, and the text on both sides of it comes out once and
    // in order.
    EXPECT_EQ(reader.joined(), QStringLiteral("cmd:\\rtf1  | a | b | { | { | c | } | d | }"));
    EXPECT_EQ(log.Messages(e_Level::Error).size(), 2);
}

TEST(RTFReaderRecoveryTest, EscapedBracesAreNoGroups)
{
    RecordingReader reader;
    reader.recordGroups = true;
    // In \\{ the second backslash is already escaped, so the brace after it opens a real group,
    // unlike the one in \{ before a.
    ASSERT_TRUE(reader.parse(R"({\rtf1{\fonttbl{\f0 A;}}\{a\\{b}})"));
    EXPECT_EQ(reader.joined(), QStringLiteral("esc:{ | a | esc:\\ | { | b | }"));
}

} // namespace
