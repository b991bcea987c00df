// Line breaks are read where they stand: CR, LF and CRLF placed anywhere in
// an RTF text read exactly as the same text with each one written as the
// word it stands for ("\null ", or "\par " for one after a backslash) - the
// events, the header tables, the document's kit XML and the problems logged.

#include "../base/KitTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "RTFPictureSupport.h"
#include "RTFRecordingReader.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/rtf/RTFWriter.h"

#include <gtest/gtest.h>
#include <random>

using rtftest::RecordingReader;

namespace {

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The text as it read with its line breaks written out: trimmed, each line
// break after a backslash with that backslash "\par ", every other "\null ".
QByteArray WrittenOut(const QByteArray& rtf)
{
    // Trimmed first, so breaks at either end disappear and stand for no word.
    const QByteArray text = rtf.trimmed();
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (!IsLineBreak(c)) {
            out += c;
            continue;
        }
        const bool escaped = i > 0 && text.at(i - 1) == '\\';
        // CR and LF together are one break; a CR alone or an LF alone is one as well.
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') ++i;
        if (escaped) {
            // The backslash is already in out and \par brings its own, so a, one backslash, CRLF
            // and b give a\par b.
            out.chop(1);
            out += "\\par ";
        } else {
            out += "\\null ";
        }
    }
    return out;
}

// Everything a reading shows.
struct Reading
{
    bool read = false;
    QString events;
    QString tables;
    QStringList problems;
    QString kitXml;
    QStringList documentProblems;
};

Reading Read(const QByteArray& rtf)
{
    Reading reading;
    {
        // The inner block ends this capture before the document is built, which keeps the reader's
        // problems apart from the document's.
        VizuModule_Log::TestCapture log;
        RecordingReader reader(true);
        reader.recordGroups = true;
        reading.read = reader.parse(rtf);
        reading.events = reader.joined();
        reading.tables = reader.dump();
        reading.problems = log.Messages();
    }
    // Declared before the control and the document, so it is destroyed after them and stays in
    // place for as long as they are used.
    kittest::FakeMeasurerScope measurer;
    FTHeadlessControl control;
    control.setDefaultFontSize(12);
    const FTDocumentPtr document = FTDocument::create(&control, control.BackgroundColor);
    control.setDoc(document);
    document->addNewParagraph(nullptr);
    {
        // Starts after the set-up, so only what setRTF logs is compared.
        VizuModule_Log::TestCapture log;
        document->setRTF(rtf);
        reading.documentProblems = log.Messages();
    }
    // Taken while the document is alive, before its threads are released and it is disposed of.
    reading.kitXml = document->getXML();
    document->releaseThreads();
    document->dispose();
    return reading;
}

// Uses EXPECT throughout, so one run shows every part in which the two readings differ.
void ExpectSame(const Reading& actual, const Reading& expected)
{
    EXPECT_EQ(actual.read, expected.read);
    EXPECT_EQ(actual.events, expected.events);
    EXPECT_EQ(actual.tables, expected.tables);
    EXPECT_EQ(actual.problems, expected.problems);
    EXPECT_EQ(actual.kitXml, expected.kitXml);
    EXPECT_EQ(actual.documentProblems, expected.documentProblems);
}

// Three paragraphs of three runs: the second paragraph is centred, the middle run is bold
// Helvetica, and the last holds a tab and characters beyond ASCII. It runs while fixtures is
// initialised, before main, so it cannot count on an application object made there.
QByteArray WriterRtf()
{
    RTFWriter writer;
    for (int p = 0; p < 3; ++p) {
        writer.newParagraph();
        writer.setAlignment(p == 1 ? RTFUtilities::RTFAlignment::Center : RTFUtilities::RTFAlignment::Left);
        writer.setLeftMargin(0.25);
        writer.addTabStop(1.0);
        for (int r = 0; r < 3; ++r) {
            writer.startGroup();
            writer.setFont(r % 2 ? QStringLiteral("Helvetica") : QStringLiteral("Times"));
            writer.setFontSize(12);
            if (r == 1) writer.setBold();
            writer.setText(r == 2 ? QStringLiteral("caf\u00E9 \u20AC\u4E2D\t")
                                  : QStringLiteral("quick fox "));
            writer.endGroup();
        }
    }
    // Latin-1 has no place for the euro sign or the Chinese character, so they survive only if the
    // writer has written them as escapes.
    return writer.getRTF().toLatin1();
}

QByteArray PictureRtf()
{
    return "{\\rtf1\\ansi {\\pict\\pngblip\\picw2\\pich2 " + rtftest::Hex(rtftest::Encoded("PNG")) + "}x}";
}

// rtftest has a function of the same name; there is no clash because the using declaration brings
// in RecordingReader alone.
struct Fixture
{
    const char* name;
    QByteArray rtf;
};

void PrintTo(const Fixture& fixture, std::ostream* os)
{
    *os << fixture.name;
}

// Texts of the shapes writers give, the reader's own fixtures and damaged
// ones; none holds "\bin" data or a symbol field, whose bytes are taken as
// they stand before line breaks are read.
const Fixture fixtures[] = {
    {"Writer", WriterRtf()},
    {"RunPerWord", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}\\b w\\b0 x \\b w\\b0 x \\par\\b w\\b0 x }"},
    {"ParagraphPerLine", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}a line of text\\par a line\\par}"},
    {"Manuscript",
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 \\fswiss Helvetica;}{\\f1 \\fmodern Courier;}}{\\colortbl;"
     "\\red255\\green0\\blue0;}\\widowctrl\\hyphauto{\\pard \\ql \\f0 \\sa180 \\li0 \\fi0 Die F\\u228?hre "
     "\\u8222\"Anf\\u252?hrung\\u8220\" \\u-10179?\\u-8704? \\uc2\\u12411??x\\par}{\\pard \\f0 \\b "
     "Kapitel\\b0\\par}}"},
    {"WordProcessor",
     "{\\rtf1\\ansi\\deff3\\adeflang1025{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
     "{\\f3\\froman\\fprq2\\fcharset0 Serif{\\*\\falt Times New Roman};}}{\\colortbl;\\red0\\green0\\blue0;}"
     "{\\stylesheet{\\s0\\snext0\\ltrch\\f3\\fs24 Normal;}{\\s20\\sbasedon0\\loch\\f3\\fs20 Pre;}}"
     "{\\*\\generator Writer/1.0}{\\info{\\creatim\\yr0\\mo0}{\\revtim\\yr0}}{\\*\\userprops}\\deftab709"
     "{\\*\\pgdsctbl{\\pgdsc0\\pgwsxn11906 Default;}}\\paperh16838\\paperw11906\\margl1134"
     "{\\*\\ftnsep\\chftnsep}\\pard\\plain \\s20\\ltrch\\f3\\fs20\\ql{\\loch\\b\\loch w1}{\\loch x}\\par "
     "\\pard\\plain \\s20 {\\loch a line of text}\\par }"},
    {"HeaderFooterAndSkipped",
     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\header head}{\\footer foot}a{\\*\\bkmkstart b}"
     "{\\headerl x}{\\*\\unknown y\\par z}b\\par c}"},
    {"EscapesAndSpecials", "{\\rtf1\\ansi a\\\\b\\{c\\}d\\~e\\_f\\-g\\'e9\\'4\\tab h\\lquote\\rquote}"},
    {"Styles", "{\\rtf1{\\stylesheet{\\s1\\qc\\b Head;}{\\*\\cs2\\i Emph;}}\\s1 Title\\par\\pard{\\cs2 e}}"},
    {"Picture", PictureRtf()},
    {"Fallbacks", "{\\rtf1\\uc1\\u228\\'e4x\\u228\\\\y\\u228{z}\\uc0\\u228 w\\uc3\\u228ab}"},
    {"EscapedBackslashRuns", "{\\rtf1 a\\\\\\\\b\\\\\\par c\\*\\d}"},
    {"CommentGroupAfterEscape", "{\\rtf1 a\\{\\*\\x}b\\{\\*\\y}\\\\c}"},
    {"Unterminated", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\b bold {\\i more"},
    {"StrayBraces", "{\\rtf1 a}}b}{c"},
    {"UnclosedTable", "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;{\\b x}"},
    {"FallbackPastEnd", "{\\rtf1\\uc5\\u228ab}"},
    {"NoOuterGroup", "\\b bold\\par plain"},
    {"InfoUnwrapped", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}} \\upr{{\\info x}} {\\upr{\\header y}} body}"},
};

class RTFReaderLineBreakTest : public ::testing::TestWithParam<Fixture>
{
};

// Where line breaks go: anywhere inside the text, more often right after a
// backslash, a star or a brace, where they meet a word's start.
QByteArray WithLineBreaks(const QByteArray& rtf, std::mt19937& random)
{
    static const char* const breaks[] = {"\n", "\r", "\r\n"};
    QByteArray text = rtf;
    const int count = 1 + static_cast<int>(random() % 6);
    for (int n = 0; n < count && text.size() > 1; ++n) {
        // The range is 1 to size - 1, so a break never lands before the first character or after
        // the last, where trimming would remove it. The loop's check on the size keeps the divisor
        // above zero.
        qsizetype at = 1 + static_cast<qsizetype>(random() % static_cast<unsigned>(text.size() - 1));
        // About half the breaks move forward to the next place behind a backslash, star or opening
        // brace; if none follows, the random place stays.
        if (random() % 2 == 0) {
            for (qsizetype k = at; k < text.size(); ++k) {
                if (text.at(k - 1) == '\\' || text.at(k - 1) == '*' || text.at(k - 1) == '{') {
                    at = k;
                    break;
                }
            }
        }
        // Later places are drawn from the grown text, so a break can fall inside an earlier CRLF:
        // an LF between the two gives CR LF LF, which counts as two breaks.
        text.insert(at, breaks[random() % 3]);
    }
    return text;
}

TEST_P(RTFReaderLineBreakTest, ReadsAsWithItsLineBreaksWrittenOut)
{
    const Fixture& fixture = GetParam();
    // The text as it stands goes first, so a fixture that fails without added breaks shows up on
    // its own.
    ExpectSame(Read(fixture.rtf), Read(WrittenOut(fixture.rtf)));
    for (unsigned seed = 0; seed < 40; ++seed) {
        // Seeds are fixed and the mt19937 sequence is set by the C++ standard, so the seed in the
        // trace brings back the same text.
        std::mt19937 random(seed);
        const QByteArray text = WithLineBreaks(fixture.rtf, random);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << text.toStdString());
        ExpectSame(Read(text), Read(WrittenOut(text)));
        // Stops at the first failing seed; a failure before the loop also ends it after seed 0.
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, RTFReaderLineBreakTest, ::testing::ValuesIn(fixtures),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a line break meets a word, a group or fallback characters; each is
// compared with its written-out form too.
struct Meeting
{
    const char* name;
    QByteArray rtf;
};

void PrintTo(const Meeting& meeting, std::ostream* os)
{
    *os << meeting.name;
}

class RTFReaderLineBreakMeetingTest : public ::testing::TestWithParam<Meeting>
{
};

TEST_P(RTFReaderLineBreakMeetingTest, ReadsAsWrittenOut)
{
    const Meeting& meeting = GetParam();
    ExpectSame(Read(meeting.rtf), Read(WrittenOut(meeting.rtf)));
}

// InsideAWord is written out as \pa\null r x\fs2\null 4 y: the break ends the word, so neither
// \par nor \fs24 arises. BreaksOnly gives three \null (LF, CR, CRLF), a \par and one more \null.
// The surrogates -10179 and -8704 are D83D and DE00, the halves of U+1F600, with a CRLF after the
// first one's fallback. The picture's lines have 7 digits, so line ends also fall inside a byte.
const Meeting meetings[] = {
    {"InsideAWord", "{\\rtf1 \\pa\nr x\\fs2\r\n4 y}"},
    {"AfterAnEscapedBackslash", "{\\rtf1 a\\\\\nb\\\\\r\nc}"},
    {"AfterABackslash", "{\\rtf1 a\\\nb\\\r\nc\\\rd}"},
    {"AfterAStar", "{\\rtf1 {\\*\nx} {\\*\\\ny} a}"},
    {"StarGroupOpensAComment", "{\\rtf1 a{\\*\n\\x hidden}b{\\*\\\r\nc}d}"},
    {"AfterACommentGroupBehindABackslash", "{\\rtf1 a\\{\\*\\x}\nb\\{\\*\\y}\r\n\\\\c}"},
    {"AfterAnInfoGroupBehindABackslash", "{\\rtf1{\\fonttbl{\\f0 A;}} a\\{\\info x}\nb}"},
    {"InTheFallback", "{\\rtf1\\uc2\\u228\\'\nab\\u228\\\ncd\\u228\n\\'e4ef\\uc1\\u228\\\\\ngh}"},
    {"AfterAnEscapedBackslashInTheFallback", "{\\rtf1\\uc3\\u228\\\\\nab\\uc2\\u228\\\\\r\ncd}"},
    {"BeforeAWordOutsideGroups", "{\\rtf1{\\fonttbl{\\f0 A;}}\n\\info x{\\b y}\n\\header z}"},
    {"InsideAGroupBeforeItsWord",
     "{\\rtf1{\\fonttbl{\\f0 A;}}{\n\\info x}{\\upr\r\n{\\info y}}{\\header\nz}\n}"},
    {"BetweenSurrogates", "{\\rtf1\\u-10179?\r\n\\u-8704?x}"},
    {"AroundGroups", "{\n\\rtf1\n{\n\\fonttbl\n{\\f0\nArial;}\n}\n{\n\\info\n{\\title t}}\nx\n}"},
    {"InsideHexData", "{\\rtf1 {\\pict\\pngblip " +
                          rtftest::Wrapped(rtftest::Hex(rtftest::Encoded("PNG")), 7, "\r\n") + "\\\n}x}"},
    {"BreaksOnly", "{\\rtf1\n\r\r\n\\\n\n}"},
};

INSTANTIATE_TEST_SUITE_P(Meetings, RTFReaderLineBreakMeetingTest, ::testing::ValuesIn(meetings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
