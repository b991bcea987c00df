/*
 * Checks what the reader keeps from an RTF header: colour, font and style tables, the style
 * descriptions built from them, and where the header stops. Except for the test that parses twice
 * with one reader, the tests pass a literal text to Read, which hands back the reader after
 * parsing so that its lookups can be asked. Styles name fonts and colours by number, so the tests
 * of style descriptions put styleHeader, with two fonts and a red entry, in front of their sheet.
 */
#include "../base/KitTestSupport.h"
#include "RTFRecordingReader.h"
#include "textkit/rtf/RTFCharacterStyle.h"
#include "textkit/rtf/RTFParagraphStyle.h"

#include <gtest/gtest.h>

using rtftest::RecordingReader;

namespace {

// Red is the high byte: \red1\green2\blue3 is expected as 0x010203 further down.
constexpr FTColor black = 0x000000;
constexpr FTColor red = 0xFF0000;
constexpr FTColor blue = 0x0000FF;

// The reader after reading a text whose header holds the table.
std::unique_ptr<RecordingReader> Read(const QByteArray& rtf, bool applyStyles = false)
{
    auto reader = std::make_unique<RecordingReader>(applyStyles);
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so need
    // a void function.
    EXPECT_TRUE(reader->parse(rtf));
    return reader;
}

TEST(RTFReaderHeaderTest, ColourTable)
{
    struct Case
    {
        const char* table;
        std::vector<FTColor> colours; // numbers 0, 1, ...; then one past the end reads black
    };
    // The second table gives number 0 to the empty entry before the first semicolon; the next
    // entry has a space after \red1 and the one after it lacks \blue, so 7, 8, 9 become number 1.
    // In the third there is no empty entry, so number 0 is a real colour, and 999 is held at 255
    // (wrapping would give 231).
    const Case cases[] = {
        {R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})", {black, red, blue}},
        // Entries that do not give the three words one after another add no
        // colour; the next entry takes the number.
        {R"({\colortbl;\red1 \green2\blue3;\red4\green5;\red7\green8\blue9;})", {black, 0x070809}},
        {R"({\colortbl\red999\green0\blue0;})", {red}},
        {R"({\colortbl;})", {black}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const auto reader = Read(QByteArray("{\\rtf1") + c.table + "x}");
        for (size_t n = 0; n < c.colours.size(); ++n)
            EXPECT_EQ(reader->lookUpColor(static_cast<int32_t>(n)), c.colours[n]) << n;
        // The size is the first unused number, which reads as black like a negative one.
        EXPECT_EQ(reader->lookUpColor(static_cast<int32_t>(c.colours.size())), black);
        EXPECT_EQ(reader->lookUpColor(-1), black);
    }
}

TEST(RTFReaderHeaderTest, FontTable)
{
    const auto reader =
        Read(R"({\rtf1{\fonttbl{\f0\fcharset0 Caf\'e9;}{\f1\froman Plain;}{\f2 Old;}{\f2 New;})"
             R"({\f-3\fcharset-1 Minus;}{\fnil NoNumber;}}x})");
    const RTFFont cafe = reader->lookUpFont(0);
    EXPECT_EQ(cafe.font, QStringLiteral("Café"));
    EXPECT_EQ(cafe.characterSet, 0);
    // Character set 0 counts as given; the mark for none is -1, as the missing font below shows.
    EXPECT_TRUE(cafe.hasCharSet());

    const RTFFont plain = reader->lookUpFont(1);
    EXPECT_EQ(plain.font, QStringLiteral("Plain"));
    EXPECT_FALSE(plain.hasCharSet());

    // Two entries use number 2 and the later one wins.
    EXPECT_EQ(reader->lookUpFont(2).font, QStringLiteral("New"));
    EXPECT_EQ(reader->lookUpFont(-3).font, QStringLiteral("Minus"));

    const RTFFont symbol = reader->lookUpFont(RTFReader::symbolFontNumber);
    EXPECT_EQ(symbol.font, QStringLiteral("Symbol"));
    EXPECT_EQ(symbol.characterSet, 77);

    const RTFFont missing = reader->lookUpFont(9);
    EXPECT_TRUE(missing.font.isEmpty());
    EXPECT_EQ(missing.characterSet, -1);
}

TEST(RTFReaderHeaderTest, FontsWithoutBracesAreOneEntry)
{
    // Without inner braces the first \f gives the number, the name parts A and B are joined, and
    // \fcharset77 from the second part counts for the whole, so number 1 stays unknown.
    const auto reader = Read(R"({\rtf1{\fonttbl\f0\fnil A;\f1\fcharset77 B;}x})");
    EXPECT_EQ(reader->lookUpFont(0).font, QStringLiteral("AB"));
    EXPECT_EQ(reader->lookUpFont(0).characterSet, 77);
    EXPECT_TRUE(reader->lookUpFont(1).font.isEmpty());
}

TEST(RTFReaderHeaderTest, TheSymbolEntryComesWithAFontTable)
{
    EXPECT_TRUE(Read(R"({\rtf1{\colortbl;}x})")->lookUpFont(RTFReader::symbolFontNumber).font.isEmpty());
    // An entry in the text that takes the reserved number replaces the supplied Symbol font.
    EXPECT_EQ(Read(R"({\rtf1{\fonttbl{\f2147483647 Mine;}}x})")->lookUpFont(RTFReader::symbolFontNumber).font,
              QStringLiteral("Mine"));
}

TEST(RTFReaderHeaderTest, WhereTheHeaderEnds)
{
    // The colour table ends the header wherever the font table stands.
    const auto colourFirst = Read(R"({\rtf1{\colortbl;\red1\green2\blue3;}{\fonttbl{\f0 A;}}x})");
    EXPECT_EQ(colourFirst->lookUpColor(1), FTColor(0x010203));
    EXPECT_TRUE(colourFirst->lookUpFont(0).font.isEmpty());

    // A file table alone still ends a header, whose preamble is then read.
    const auto fileTable = Read(R"({\rtf1\mac{\filetbl{\file x}}\'e9})");
    // Byte E9 is È in the Mac character set but é in Windows-1252, so the event shows that \mac,
    // written before the file table, is in force.
    EXPECT_EQ(fileTable->events, QStringList{QStringLiteral("esc:È")});
}

TEST(RTFReaderHeaderTest, StyleSheetKeys)
{
    const auto reader = Read(R"({\rtf1{\stylesheet{\s0 Normal;}{\s1\ql\b Heading;}{\*\cs2 \additive Strong;})"
                             R"({\sbasedon0\s3 Late;}{\s1 Again;}Loose;}x})");
    EXPECT_EQ(reader->lookUpStyle("s0"), QByteArray("Normal"));
    // Lookup ignores the case of the key, and the second \s1 entry has replaced Heading.
    EXPECT_EQ(reader->lookUpStyle("S1"), QByteArray("Again"));
    // \sbasedon0 also begins with \s but must not be taken for the entry's number.
    EXPECT_EQ(reader->lookUpStyle("s3"), QByteArray("Late"));
    EXPECT_EQ(reader->lookUpStyle("default"), QByteArray("Loose"));
    // Character styles are ignorable destinations, gone before the header is read.
    EXPECT_TRUE(reader->lookUpStyle("cs2").isEmpty());
    EXPECT_TRUE(reader->lookUpStyle("s9").isEmpty());
}

TEST(RTFReaderHeaderTest, DumpListsTheTables)
{
    const QString dump = Read(R"({\rtf1{\fonttbl{\f1 Arial;}}{\colortbl;\red255\green0\blue0;})"
                              R"({\stylesheet{\s1\b Head;}}x})")
                             ->dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("1: Arial"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("1: 255 0 0"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("s1: \\b Head"))) << dump.toStdString();
}

TEST(RTFReaderHeaderTest, StylesApplyOnlyWhenAsked)
{
    const QByteArray rtf(R"({\rtf1{\stylesheet{\s1 \b \fs28 Heading;}Loose;}\s1 x\plain\s1\i y\plain\s0 z})");
    // \fs28 is in half-points, hence fs14. \plain clears the style's bold and size, the second \s1
    // brings them back beside \i, and \s0, which the sheet does not define, adds nothing.
    EXPECT_EQ(Read(rtf, true)->joined(), QStringLiteral("x[b,fs14] | y[b,i,fs14] | z"));
    EXPECT_EQ(Read(rtf, false)->joined(), QStringLiteral("x | y[i] | z"));
}

TEST(RTFReaderHeaderTest, ASecondParseStartsWithEmptyTablesAndKeepsTheRest)
{
    RecordingReader reader;
    ASSERT_TRUE(reader.parse(R"({\rtf1{\fonttbl{\f0 A;}}{\colortbl;\red255\green0\blue0;}\qc\li720 a})"));
    reader.events.clear();
    ASSERT_TRUE(reader.parse(R"({\rtf1 \f0\cf1 x\par})"));
    // Colour 1 was red in the first text and is black now, and font 0 has no name to show, as both
    // tables were emptied. \qc and \li720 come from the first text and still apply to the
    // paragraph.
    EXPECT_EQ(reader.joined(), QStringLiteral("cmd:\\rtf1  | x[cf=000000] | par[qc,li720]"));
}

// ---- Style sheet to style descriptions ----------------------------------------

const QByteArray
    styleHeader(R"({\rtf1{\fonttbl{\f0 Helvetica;}{\f1 Times;}}{\colortbl;\red255\green0\blue0;})");

TEST(RTFReaderStyleSheetTest, ParagraphStyleWithEveryWord)
{
    const auto reader =
        Read(styleHeader + R"({\stylesheet{\s1 \ql \fi-360 \li720 \ri360 \sb240 \sa120 \sl360 )"
                           R"(\b \f1 \fs24 \cf1 \cb1 Body Text ;}}x})");
    const auto styles = reader->getParagraphStyles();
    ASSERT_EQ(styles.size(), 1u);
    const RTFParagraphStyle& style = *styles[0];
    EXPECT_EQ(style.getStyleName(), QStringLiteral("Body Text"));
    EXPECT_EQ(style.getStyleNumber(), 1);
    EXPECT_EQ(style.getAlignment(), 1);
    // Indents, margins and spacing are in inches, 1440 twips each: -360 / 1440 = -0.25 and 720 /
    // 1440 = 0.5.
    EXPECT_DOUBLE_EQ(style.getFirstIndent(), -0.25);
    EXPECT_DOUBLE_EQ(style.getLeftMargin(), 0.5);
    EXPECT_DOUBLE_EQ(style.getRightMargin(), 0.25);
    EXPECT_DOUBLE_EQ(style.getBeforeSpace(), 240.0 / 1440.0);
    EXPECT_DOUBLE_EQ(style.getAfterSpace(), 120.0 / 1440.0);
    // \sl counts twips with 240 to a single line: 360 / 240 = 1.5.
    EXPECT_DOUBLE_EQ(style.getLineSpacing(), 1.5);
    EXPECT_TRUE(style.getBold());
    EXPECT_EQ(style.getFontName(), QStringLiteral("Times"));
    EXPECT_EQ(style.getFontSize(), 12);
    EXPECT_EQ(style.getTextColor(), red);
    EXPECT_EQ(style.getBackgroundColor(), red);
    EXPECT_FALSE(style.isItalicDefined());
    EXPECT_FALSE(style.isUnderlineDefined());
    EXPECT_FALSE(style.isStrikeThroughDefined());
    EXPECT_FALSE(style.isScriptLevelDefined());
    EXPECT_FALSE(style.isParagraphBackgroundColorDefined());
    EXPECT_TRUE(reader->getCharacterStyles().empty());
}

// Each definition with the attributes it defines, as "name=value" texts.
QStringList Defined(const RTFParagraphStyle& s)
{
    // Attributes left undefined are not listed, so comparing the whole list also proves that none
    // of the others was set; b=0 is bold switched off, no entry means bold not mentioned. The
    // order is that of these lines, and the expected lists have to follow it.
    QStringList out;
    if (s.isAlignmentDefined()) out << QStringLiteral("align=%1").arg(s.getAlignment());
    if (s.isBoldDefined()) out << QStringLiteral("b=%1").arg(int(s.getBold()));
    if (s.isItalicDefined()) out << QStringLiteral("i=%1").arg(int(s.getItalic()));
    if (s.isUnderlineDefined()) out << QStringLiteral("ul=%1").arg(int(s.getUnderline()));
    if (s.isStrikeThroughDefined()) out << QStringLiteral("strike=%1").arg(int(s.getStrikeThrough()));
    if (s.isScriptLevelDefined()) out << QStringLiteral("script=%1").arg(s.getScriptLevel());
    if (s.isFontSizeDefined()) out << QStringLiteral("fs=%1").arg(s.getFontSize());
    if (s.isFontNameDefined()) out << QStringLiteral("f=") + s.getFontName();
    if (s.isLeftMarginDefined()) out << QStringLiteral("li=%1").arg(s.getLeftMargin());
    if (s.isTextColorDefined()) out << QStringLiteral("cf=%1").arg(s.getTextColor(), 0, 16);
    return out;
}

TEST(RTFReaderStyleSheetTest, DefinitionsAndWhatTheyDefine)
{
    struct Case
    {
        const char* entry;
        const char* name;
        QStringList defined;
    };
    // Font sizes are halved and rounded up: 21 half-points give 11. Alignment and script take the
    // last word. \f9 and \cf9 are not in the tables, so they count as defined with an empty name
    // and black. In the last but one entry the name keeps the 4, which leaves \fs2 and so size 1.
    // In Together, where no spaces part the words, only the first one takes effect.
    const Case cases[] = {
        {R"(\s2 \b0 \i0 \ul0 \strike0 Off)", "Off", {"b=0", "i=0", "ul=0", "strike=0"}},
        {R"(\s2 \b \i \ul \strike On)", "On", {"b=1", "i=1", "ul=1", "strike=1"}},
        {R"(\s2 \fs21 Odd)", "Odd", {"fs=11"}},
        {R"(\s2 \b\i\f1 Together)", "Together", {"b=1"}},
        {R"(\s2 \qj Justified)", "Justified", {}},
        {R"(\s2 \qc \qr Last)", "Last", {"align=3"}},
        {R"(\s2 \super Up)", "Up", {"script=1"}},
        {R"(\s2 \sub \super0 Level)", "Level", {"script=0"}},
        {R"(\s2 \f9 \cf9 Missing)", "Missing", {"f=", "cf=0"}},
        {R"(\s2 Caf\'e9)", R"(Caf\'e9)", {}},
        {R"(\s2 \sbasedon0 \snext2 \additive Based)", "Based", {}},
        // The name takes what the words leave: at least the last character.
        {R"(\s2 \b)", R"(\b)", {}},
        {R"(\s2 \fs24)", "4", {"fs=1"}},
        {R"(\s2 \li-5)", "-5", {"li=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto styles =
            Read(styleHeader + "{\\stylesheet{" + QByteArray(c.entry) + ";}}x}")->getParagraphStyles();
        ASSERT_EQ(styles.size(), 1u);
        EXPECT_EQ(styles[0]->getStyleName(), QString::fromUtf8(c.name));
        EXPECT_EQ(styles[0]->getStyleNumber(), 2);
        EXPECT_EQ(Defined(*styles[0]), c.defined);
    }
}

TEST(RTFReaderStyleSheetTest, KindsOfEntries)
{
    // Character-style entries outside an ignorable group reach the table; table
    // styles, the default entry and an entry with nothing after its number
    // give no description.
    const auto reader = Read(styleHeader + R"({\stylesheet{\s0 Normal;}\*\cs4 \qc \li720 \i \cf1 Emphasis;)"
                                           R"(\*\ts5 \b Grid;{\s6;}Loose;{\s7 \b Strong;}}x})");
    const auto paragraphs = reader->getParagraphStyles();
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0]->getStyleName(), QStringLiteral("Normal"));
    EXPECT_EQ(paragraphs[1]->getStyleName(), QStringLiteral("Strong"));
    EXPECT_EQ(paragraphs[1]->getStyleNumber(), 7);

    // \qc and \li720 are paragraph words inside this entry; they must not stop \i and \cf1 behind
    // them from being read.
    const auto characters = reader->getCharacterStyles();
    ASSERT_EQ(characters.size(), 1u);
    const RTFCharacterStyle& emphasis = *characters[0];
    EXPECT_EQ(emphasis.getStyleName(), QStringLiteral("Emphasis"));
    EXPECT_EQ(emphasis.getStyleNumber(), 4);
    EXPECT_TRUE(emphasis.getItalic());
    EXPECT_EQ(emphasis.getTextColor(), red);
    EXPECT_FALSE(emphasis.isBoldDefined());

    // Every call builds new descriptions from the same tables.
    const auto again = reader->getParagraphStyles();
    ASSERT_EQ(again.size(), 2u);
    // paragraphs still holds its objects here, so a different address cannot be a reused one.
    EXPECT_NE(again[1], paragraphs[1]);
    EXPECT_EQ(again[1]->getStyleName(), paragraphs[1]->getStyleName());
}

TEST(RTFReaderStyleSheetTest, NoStyleSheetGivesNoStyles)
{
    const auto reader = Read(R"({\rtf1{\fonttbl{\f0 A;}}x})");
    EXPECT_TRUE(reader->getParagraphStyles().empty());
    EXPECT_TRUE(reader->getCharacterStyles().empty());
}

} // namespace
