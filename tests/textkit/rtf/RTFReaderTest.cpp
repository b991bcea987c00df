/*
 * Feeds short RTF texts to the reader and compares the exact sequence of events it raises with an
 * expected string. Each table row is completed with a common header unless it brings its own,
 * parsed by a fresh RecordingReader, and checked against the recorded events joined by " | ". The
 * recorder does not merge neighbouring text, so where the reader cuts a run is part of what a row
 * fixes. A separate test covers texts whose outer braces are missing; it ignores the cuts and
 * counts logged errors instead.
 */
#include "../base/KitTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "RTFRecordingReader.h"

#include <gtest/gtest.h>

using rtftest::RecordingReader;

namespace {

// A header with two fonts (the second with a Cyrillic character set) and a
// colour table of automatic, red and blue; the body follows it.
QByteArray Wrap(const char* body)
{
    // The literals leave the outermost group open; the brace added after the body closes it. The
    // colour table starts with an empty entry, so red is number 1 and blue number 2: "\cf1" is
    // recorded as cf=FF0000 and "\cb2" as cb=0000FF. The body is a C string and therefore cannot
    // hold a null byte.
    return QByteArray(R"({\rtf1\ansi{\fonttbl{\f0\fswiss Arial;}{\f1\fcharset204 Cyrillic;}})"
                      R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})") +
           body + '}';
}

struct Snippet
{
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores only.
    const char* name;
    // The body after the header, or the whole text when it starts with "{\rtf".
    const char* rtf;
    // The recorded events joined by " | " (see RTFRecordingReader.h).
    const char* events;
};

// GoogleTest finds this through the namespace of Snippet and shows the row's name in failure
// messages; without it, it would print the raw bytes of the struct.
void PrintTo(const Snippet& snippet, std::ostream* os)
{
    *os << snippet.name;
}

class RTFReaderSnippetTest : public ::testing::TestWithParam<Snippet>
{
};

TEST_P(RTFReaderSnippetTest, RaisesTheEvents)
{
    const Snippet& snippet = GetParam();
    // Rows that test the preamble itself, such as "\mac" or "\ansicpg1252", bring their own
    // header; wrapping them would put a second "{\rtf1" inside the first.
    const QByteArray rtf =
        QByteArray(snippet.rtf).startsWith("{\\rtf") ? QByteArray(snippet.rtf) : Wrap(snippet.rtf);
    // recordGroups stays off, so group starts and ends leave no trace in the expected strings.
    RecordingReader reader;
    EXPECT_TRUE(reader.parse(rtf));
    EXPECT_EQ(reader.joined(), QString::fromUtf8(snippet.events));
    EXPECT_EQ(reader.started, 1);
    EXPECT_EQ(reader.ended, 1);
    // Each group entered must be left again by the end, also in rows with stray or unterminated
    // braces.
    EXPECT_EQ(reader.getStackLevel(), 0);
}

const Snippet snippets[] = {
    // Text and emphasis.
    {"PlainText", "Hello world", "Hello world"},
    {"Toggles", R"(\b bold\b0 \i it\i0 \ul u\ulnone \strike s\strike0 plain)",
     "bold[b] | it[i] | u[ul] | s[strike] | plain"},
    {"ToggleNumbers", R"(\b1 a\b-1 b\b0 c\i1\i0 d\ul1 e\ul0 f)", "a[b] | b[b] | c | d | e[ul] | f"},
    {"CapitalsAreLetters", R"(\B x\PAR\Fs24 y)", "x[b] | par | y[b,fs12]"},
    {"FontsAndSizes", R"(\f0\fs23 a\f7\fs b)", "a[fs12,f=Arial] | b"},
    {"Colours", R"(\cf1 r\cb2 b\cf9 x)", "r[cf=FF0000] | b[cf=FF0000,cb=0000FF] | x[cf=000000,cb=0000FF]"},
    {"CharacterStyleNumber", R"(\cs3 x)", "x[cs3]"},

    // Group attributes.
    {"GroupsNestAttributes", R"({\b x{\i y}z}w)", "x[b] | y[b,i] | z[b] | w"},
    {"PlainResetsEverything", R"({\b\i\ul\strike\fs40\f0\cs2\cf1\cb2\super\uc2 a\plain b})",
     "a[b,i,ul,strike,sup,fs20,f=Arial,cs2,cf=FF0000,cb=0000FF,uc2] | b"},
    {"ScriptLevelReachesNestedGroups", R"({\super x{y}}{\sub z\nosupersub w}{\super 2\super0 0})",
     "x[sup] | y[sup] | z[sub] | w | 2[sup] | 0"},
    {"SkipCountIsPerGroup", R"({\uc2\u8226 ab}c\u8226 d)", "•[uc2] | c | •"},
    {"PlainKeepsTheFontTable", R"(\f0 a\plain b\f0 c)", "a[f=Arial] | b | c[f=Arial]"},

    // "\u" and its fallback characters.
    {"UnicodeSkipsOneFallback", R"(\u8226?x)", "• | x"},
    {"UnicodeNegative", R"(\u-3913?)", "\uF0B7"},
    {"UnicodeSkipsTwoEscapes", R"(\uc2\u233\'65\'66x)", "é[uc2] | x[uc2]"},
    {"UnicodeWithoutFallback", R"(\uc0\u233 x)", "é[uc0] | x[uc0]"},
    {"UnicodeFallbackWordIsCutShort", R"(\u8226\par x)", "• | ar x"},
    {"SurrogatePairIsJoined", R"(\u-10179?\u-8704?)", "😀"},
    {"SurrogatePairAcrossSilentWords", R"(\uc0\u-10179 \uc0\u-8704 x)", "😀[uc0] | x[uc0]"},
    {"LoneHighSurrogate", R"(\u-10179?a)", "\uFFFD | a"},
    {"LoneLowSurrogate", R"(\u-8704?)", "\uFFFD"},
    {"NoCharacter", R"(\u99999999?\u-70000?x)", "\uFFFD | \uFFFD | x"},
    {"NoncharacterNumber", R"(\u-2?)", "\uFFFD"},

    // "\'" escapes and the character set that decodes them.
    {"EscapeUsesTheFontCharacterSet", R"(\'e9\f1\'e9)", "esc:é | esc:й"},
    {"EscapeWithOneDigitIsText", R"(a\'e b)", R"(a\'e b)"},
    {"EscapeUnderMac", R"({\rtf1\mac{\fonttbl{\f0 X;}}\'e9})", "esc:È"},
    {"EscapeUnderPc", R"({\rtf1\pc{\fonttbl{\f0 X;}}\'e9})", "esc:Θ"},
    {"CodePage1252BeatsMac", R"({\rtf1\mac\ansicpg1252{\fonttbl{\f0 X;}}\'e9})", "esc:é"},
    {"OtherCodePageFallsThrough", R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0 X;}}\'e9})", "esc:é"},
    {"PreambleSkipCount", R"({\rtf1\ansi\uc0{\fonttbl{\f0 X;}}\u233 x})", "é[uc0] | x[uc0]"},
    {"NoHeaderTableLeavesThePreamble", R"({\rtf1\mac \'e9})", "cmd:\\rtf1 | cmd:\\mac  | esc:é"},

    // Symbols and text words.
    {"EscapedSymbols", R"(a\\b\{c\}d)", R"(a | esc:\ | b | esc:{ | c | esc:} | d)"},
    {"SpecialCharacters", R"(\~\_\-)", "nbsp | nbhy | hyph"},
    {"QuotesAndTab", R"(\lquote\rquote\ldblquote\rdblquote\tab)", "' | ' | \" | \" | \t"},

    // Binary data and symbol fields.
    {"BinaryDataBecomesHex", "\\plain\\bin3 {\n}x", "7B0A7Dx"},
    {"BinaryThatIsNoWord", R"(\\\bin3 ab\bin0 c)", "esc:\\ | cmd:\\bin3  | ab | cmd:\\bin0  | c"},
    {"SymbolField", R"({\field{\*\fldinst SYMBOL 183 \\f "Symbol" \\s 10}{\fldrslt x}})",
     "cmd:\\field | •[fs10,f=Symbol,uc0] | cmd:\\fldrslt  | x"},
    {"SymbolFieldAboveU8000", R"({\*\fldinst SYMBOL 240 \\f "Symbol" \\s 12})", "\uF8FF[fs12,f=Symbol,uc0]"},
    {"OtherFieldKeepsItsResult", R"({\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}})",
     "cmd:\\field | cmd:\\fldrslt  | link"},

    // Skipped groups and destinations.
    {"NestedHeaderIsSkipped", R"({\b{\header h\par}x})", R"(par | skipped:\header h\par} | x[b])"},
    {"UnicodeInsideASkippedGroup", R"({{\footerr f\u233?g}})", R"(é | skipped:\footerr f\u233g})"},
    {"IgnorableDestinationIsRemoved", R"({\*\generator x;}y)", "y"},
    {"AnEscapedBraceDoesNotEndAnIgnorableGroup", R"({\*\comment x\}y\{z} after)", " after"},
    {"StarredWordStartsASkippedGroup", R"({ \*\foo bar}z)", R"(  | skipped:\*\foo bar} | z)"},
    {"InformationGroup", R"({\info{\title T}}x)", R"(info:{\info{\title T}} | x)"},
    {"TopLevelHeaderAndFooter", R"({\footerl f}{\header h}x)", "x"},
    // Pieces taken out join the text on either side, and information
    // groups arrive first, the last one first.
    {"CommentGroupsJoinTheTextAround", R"({\rtf1{\*\y}{\*\z} a{\*\w}})", R"(cmd:\rtf1  | a)"},
    {"InformationGroupsArriveLastFirst",
     R"({\rtf1 {\info{\title A}}{\header h}{\info{\author B}}{\footer f}{\info{\subject C}}x})",
     R"(info:{\info{\subject C}} | info:{\info{\author B}} | info:{\info{\title A}} | cmd:\rtf1  | x)"},
    {"DroppedPiecesAmongTheText",
     R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\info{\title A}}{\*\comment x\}y{nested}}text one{\info{\author B}})"
     R"(\par {\header h}{\footer f} after {\*\gen unterminated {x} more)",
     R"(info:{\info{\author B}} | info:{\info{\title A}} | text one | par |  after  | )"
     R"(skipped:\*\gen unterminated {x} more)"},
    {"StrayBracesBetweenTopLevelGroups", R"({\rtf1 }} stray { {\b x}} \info text {\*\c} end})",
     R"(cmd:\rtf1  |  stray  |   | x[b] |   | cmd:\info  | text  end)"},
    {"WrappedInformationAndHeader",
     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}} \\upr{{\\info x}} {\\upr{\\header y}} body}  \n\n",
     "  | cmd:\\upr | cmd:\\info  | x |   body"},
    {"TopLevelRunNamedLikeAHeader", R"(\headery720 text)", ""},
    {"WordWithoutHandler", R"(\foo-5 x)", R"(cmd:\foo-5  | x)"},

    // Line breaks.
    {"LineBreaks", "a\nb\\\nc\r\nd", "a | cmd:\\null  | b | par | c | cmd:\\null  | d"},
    {"EveryKindOfLineBreak",
     "{\\rtf1\\ansi\r\n{\\fonttbl{\\f0 Arial;}}\r\n\\b bold\\\r\nnext\\\\\nline\r\rx\n\\par\n}",
     "cmd:\\null  | bold[b] | par | next[b] | esc:\\ | par line[b] | cmd:\\null  | cmd:\\null  | x[b] | "
     "cmd:\\null  | par | cmd:\\null "},
    {"LineBreaksInsideWordsAndFallbacks", "\\fs2\n4 a\\b\r\n\\uc2\\u228\nxy\\\\\\\n\n\r\\\r\\\n",
     "cmd:\\null  | 4 a[fs1] | cmd:\\null  | ä[b,fs1,uc2] | esc:\\ | par | cmd:\\null  | cmd:\\null  | par | "
     "par"},
    // A break is no fallback character: the count goes on past it.
    {"BreakAfterUnicodeWord", "\\u228\n?xy", "ä | xy"},
    {"BreakAfterUnicodeWordWithTwoFallbacks", "\\uc2\\u228\n?!xy", "ä[uc2] | xy[uc2]"},
    {"BreakInsideTheFallback", "\\uc2\\u228?\n!xy", "ä[uc2] | xy[uc2]"},
    {"CrLfAroundTheFallback", "\\uc2\\u228\r\n?\r\n!xy", "ä[uc2] | xy[uc2]"},
    {"LoneCrAfterUnicodeWord", "\\u228\r?xy", "ä | xy"},
    {"BreaksInARowBeforeTheFallback", "\\u228\n\r\n\r?xy", "ä | xy"},
    {"BreakBeforeAnEscapedFallback", "\\u228\n\\'e4x", "ä | x"},
    {"BreakInsideACommentGroupInTheFallback", "\\u228{\\*\\c a\nb}?x", "ä | x"},
    {"BreakInsideASurrogatePair", "\\u-10179\n?\\u-8704\r\n?x", "😀 | x"},
    {"BreakAfterTheFallbackStillEndsTheText", "\\u228?\nxy", "ä | cmd:\\null  | xy"},

    // Paragraph words.
    {"ParagraphWords", R"(\pard\qc\li720\ri-10\fi-360\sb240\sa120\sl360\tx720\tx360\tx720 x\par\pard y\par)",
     "x | par[qc,li720,ri-10,fi-360,sb240,sa120,sl360,tx720/360/720] | y | par[qnone]"},
    {"Alignments", R"(\par\qr\par\qf\par\pard\par\ql\par)", "par | par[qr] | par[qf] | par[qnone] | par"},
    {"PageBreakLastsOneParagraph", R"(\page\par\par\pagebb\par)", "par[page] | par | par[page]"},
    {"ParagraphBackground", R"(\cbpat2\par\pard\par)", "par[bg=0000FF] | par[qnone]"},
};

// Names each case after its row, as in "Snippets/RTFReaderSnippetTest.RaisesTheEvents/PlainText",
// so one row can be picked with a test filter and keeps its name when rows are added above it.
INSTANTIATE_TEST_SUITE_P(Snippets, RTFReaderSnippetTest, ::testing::ValuesIn(snippets),
                         [](const auto& info) { return std::string(info.param.name); });

// A text cut short, or no RTF at all, loses none of its bytes to braces that
// are not there.
TEST(RTFReaderTest, OnlyBracesAreTakenForTheEnclosingGroup)
{
    // The reader may drop the first and last byte only where they really are braces: the "x" and
    // "y" in the second row would vanish if both ends were cut blindly. One missing brace is
    // logged as an error, but a text with neither brace is not. In the last row the single "{"
    // counts as the opening brace, leaving an empty text.
    const struct
    {
        const char* rtf;
        const char* text;
        bool logged;
    } cases[] = {
        {"{Hello world}", "Hello world", false},
        {"xHello worldy", "xHello worldy", false},
        {"{Hello world", "Hello world", true},
        {"Hello world}", "Hello world", true},
        {"{", "", true},
    };
    for (const auto& c : cases) {
        RecordingReader reader;
        // A new capture for each row keeps messages of earlier rows out of the count below.
        VizuModule_Log::TestCapture log;
        EXPECT_TRUE(reader.parse(c.rtf)) << c.rtf;
        // Joined without a separator, so the result does not depend on how many segments the text
        // arrives in. The text is plain, so the recorder adds no attribute list to it.
        EXPECT_EQ(reader.events.join(QString()), QString::fromUtf8(c.text)) << c.rtf;
        // Exactly one error is expected for an unbalanced text; messages of other levels are not
        // looked at.
        EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Error).size(), c.logged ? 1 : 0) << c.rtf;
    }
}

} // namespace
