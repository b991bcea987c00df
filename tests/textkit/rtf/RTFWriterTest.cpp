/*
 * Exercises the RTF writer through the document text it returns, comparing exact strings so that
 * word order, blanks and braces are fixed along with the values. Calls on the writer collect
 * styles, paragraphs and their groups; getRTF then builds the font, colour and style tables and
 * writes them, the page settings and the paragraphs. Body cuts out what follows the page settings
 * and Group cuts out a single table, so a test can check one part without repeating the rest. Body
 * calls getRTF itself, so tests that use both depend on repeated calls giving the same text.
 */
#include "textkit/rtf/RTFWriter.h"

#include "../base/KitTestSupport.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>
#include <QImage>

using RTFUtilities::RTFAlignment;

namespace {

constexpr FTColor red = 0xFF0000;
constexpr FTColor green = 0x00FF00;
constexpr FTColor blue = 0x0000FF;
constexpr FTColor white = 0xFFFFFF;

// The lone semicolon is colour entry 0, the automatic colour, which is why black has number 1.
// Black is present even when nothing uses it, while the font table may be empty.
const QString emptyTables =
    QStringLiteral("{\\rtf1 \\ansi \\deff0 {\\fonttbl }{\\colortbl ;\\red0\\green0\\blue0;}");
// Margins of one inch on a page of 8.5 by 11 inches, in twips: 8.5 * 1440 = 12240 and 11 * 1440 =
// 15840.
const QString defaultPage =
    QStringLiteral("\\margl1440 \\margr1440 \\margt1440 \\margb1440 \\paperw12240 \\paperh15840 ");

// The body of the writer's text: what follows the page settings, without the
// closing brace of the document.
QString Body(RTFWriter& writer)
{
    const QString rtf = writer.getRTF();
    // \paperh is the last page word, so the first blank after it ends the head. For an empty
    // writer the position after that blank is the closing brace itself, and the length below comes
    // out as 0.
    const qsizetype start = rtf.indexOf(QStringLiteral("\\paperh"));
    const qsizetype end = rtf.indexOf(QLatin1Char(' '), start) + 1;
    return rtf.mid(end, rtf.size() - end - 1);
}

// The text between the first occurrence of the opening text and its group's end.
QString Group(const QString& rtf, const QString& opening)
{
    const qsizetype start = rtf.indexOf(opening);
    if (start < 0) return {};
    int depth = 0;
    for (qsizetype i = start; i < rtf.size(); ++i) {
        // A backslash is skipped together with the character after it, so the escaped braces of a
        // font or style name do not change the depth. An escaped backslash is used up as a pair
        // and cannot hide a real brace behind it.
        if (rtf[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (rtf[i] == QLatin1Char('{')) ++depth;
        // The opening text has to start with a brace: that brace raises the depth to 1, and the
        // group ends where the depth returns to 0. The result includes both braces.
        if (rtf[i] == QLatin1Char('}') && --depth == 0) return rtf.mid(start, i - start + 1);
    }
    return {};
}

TEST(RTFWriterTest, EmptyWriter)
{
    RTFWriter writer;
    EXPECT_EQ(writer.getRTF(), emptyTables + defaultPage + QStringLiteral("}"));
}

TEST(RTFWriterTest, AskedTwiceWritesTheSameText)
{
    RTFWriter writer;
    writer.addParagraphStyle(std::make_shared<RTFParagraphStyle>(QStringLiteral("Body")));
    writer.newParagraph();
    writer.setText(QStringLiteral("Once"));
    // Tables and style numbers are made while the text is written, so a second call must neither
    // add entries again nor shift the numbers.
    const QString first = writer.getRTF();
    EXPECT_EQ(writer.getRTF(), first);
}

TEST(RTFWriterTest, StyleSheetNumbersParagraphStylesFirst)
{
    RTFWriter writer;
    auto emphasis = std::make_shared<RTFCharacterStyle>(QStringLiteral("Emphasis"));
    emphasis->setItalic(true);
    emphasis->setTextColor(red);
    auto body = std::make_shared<RTFParagraphStyle>(QStringLiteral("Body"));
    body->setAlignment(2);
    auto heading = std::make_shared<RTFParagraphStyle>(QStringLiteral("Heading"));
    heading->setBold(true);
    heading->setFontName(QStringLiteral("Futura"));
    // Added first, yet numbered last: the sheet counts paragraph styles before character styles,
    // giving Body 0, Heading 1 and Emphasis 2.
    writer.addCharacterStyle(emphasis);
    writer.addParagraphStyle(body);
    writer.addParagraphStyle(heading);

    writer.newParagraph();
    writer.setParagraphStyle(QStringLiteral("HEADING"));
    writer.startGroup();
    writer.setCharacterStyle(QStringLiteral("emphasis"));
    writer.setText(QStringLiteral("x"));

    const QString rtf = writer.getRTF();
    EXPECT_EQ(Group(rtf, QStringLiteral("{\\fonttbl")), QStringLiteral("{\\fonttbl {\\f0\\fnil Futura;}}"))
        << "a font only a style uses is in the table";
    EXPECT_EQ(Group(rtf, QStringLiteral("{\\stylesheet")),
              QStringLiteral("{\\stylesheet {\\s0 \\qc Body;}{\\s1 \\f0 \\b Heading;}"
                             "{\\*\\cs2 \\additive \\i \\cf2 Emphasis;}}"));
    // A reference is the style's number followed by the style's own words. \additive and the
    // leading \* belong to the sheet entry only.
    EXPECT_EQ(Body(writer), QStringLiteral("{\\pard \\s1 \\f0 \\b {\\cs2 \\i \\cf2 x}}"));
    // The number is stored in the style object the caller shares with the writer, so writing the
    // document changes that object.
    EXPECT_EQ(emphasis->getStyleNumber(), 2);
}

TEST(RTFWriterTest, NoStylesNoStyleSheet)
{
    RTFWriter writer;
    writer.newParagraph();
    // An unknown style name is dropped silently and the text is still written, unlike an unknown
    // font or colour, whose lookup throws.
    writer.setParagraphStyle(QStringLiteral("Missing"));
    writer.setCharacterStyle(QStringLiteral("Missing too"));
    writer.setText(QStringLiteral("x"));
    const QString rtf = writer.getRTF();
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\stylesheet")));
    EXPECT_EQ(Body(writer), QStringLiteral("{\\pard x}")) << "an unknown style writes no reference";
}

TEST(RTFWriterTest, StyleLookupsByName)
{
    RTFWriter writer;
    auto first = std::make_shared<RTFParagraphStyle>(QStringLiteral("Twin"));
    first->setAlignment(3);
    auto second = std::make_shared<RTFParagraphStyle>(QStringLiteral("twin"));
    writer.addParagraphStyle(first);
    writer.addParagraphStyle(second);
    // Style numbers are given out while the text is built, so this comes before the lookups that
    // return them.
    writer.getRTF();
    // Both names match when case is ignored, and the style added first wins: \s0 with its right
    // alignment, not the second one, which has no words.
    EXPECT_EQ(writer.getParagraphStyle(QStringLiteral("TWIN")), QStringLiteral("\\s0 \\qr "));
    EXPECT_EQ(writer.getParagraphStyle(QStringLiteral("Other")), QString());
    EXPECT_EQ(writer.getCharacterStyle(QStringLiteral("Twin")), QString())
        << "paragraph styles are not searched";
}

TEST(RTFWriterTest, DefaultContextFontIsFontZero)
{
    RTFWriter writer;
    // Set before the first paragraph, the font belongs to the document's default context. It takes
    // number 0, the one \deff0 in the head points to, and puts no word into the body.
    writer.setFont(QStringLiteral("Times"));
    writer.setForegroundColor(green); // enters the colour table, never written
    writer.newParagraph();
    writer.startGroup();
    writer.setFont(QStringLiteral("Arial"));
    writer.setText(QStringLiteral("a"));
    writer.newParagraph();
    writer.startGroup();
    writer.setFont(QStringLiteral("TIMES"));
    writer.setText(QStringLiteral("b"));

    const QString rtf = writer.getRTF();
    EXPECT_EQ(Group(rtf, QStringLiteral("{\\fonttbl")),
              QStringLiteral("{\\fonttbl {\\f0\\fnil Times;}{\\f1\\fnil Arial;}}"));
    EXPECT_EQ(Group(rtf, QStringLiteral("{\\colortbl")),
              QStringLiteral("{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green255\\blue0;}"));
    // Asking for the default font inside a group still writes its number. \par follows the groups
    // of the first paragraph, and the last paragraph has none.
    EXPECT_EQ(Body(writer), QStringLiteral("{\\pard {\\f1 a}\\par}{\\pard {\\f0 b}}"));
}

TEST(RTFWriterTest, FontNamesDifferingInCaseShareAnEntry)
{
    RTFWriter writer;
    // The three spellings of Arial share number 0 under the spelling met first, so Courier gets 1
    // and not 3.
    for (const char* name : {"Arial", "ARIAL", "arial", "Courier"}) {
        writer.newParagraph();
        writer.setFont(QString::fromLatin1(name));
    }
    const QString rtf = writer.getRTF();
    EXPECT_EQ(Group(rtf, QStringLiteral("{\\fonttbl")),
              QStringLiteral("{\\fonttbl {\\f0\\fnil Arial;}{\\f1\\fnil Courier;}}"));
    EXPECT_EQ(Body(writer),
              QStringLiteral("{\\pard \\f0 \\par}{\\pard \\f0 \\par}{\\pard \\f0 \\par}{\\pard \\f1 }"));
}

TEST(RTFWriterTest, ColourTableHoldsBlackAndEachUsedColourOnce)
{
    RTFWriter writer;
    auto style = std::make_shared<RTFParagraphStyle>(QStringLiteral("Quote"));
    style->setTextColor(blue);                    // used by no paragraph
    style->setParagraphBackgroundColor(0x123456); // never a table colour
    writer.addParagraphStyle(style);
    writer.newParagraph();
    writer.setParagraphBackgroundColor(white);
    writer.startGroup();
    writer.setForegroundColor(red);
    writer.setBackgroundColor(red);
    writer.startGroup();
    writer.setForegroundColor(0); // black is there already
    writer.newParagraph();
    writer.setParagraphStyle(QStringLiteral("Quote"));

    // Black is 1, then come the colours set directly, white as 2 and red as 3, and after them blue
    // from the style as 4.
    const QString rtf = writer.getRTF();
    EXPECT_EQ(Group(rtf, QStringLiteral("{\\colortbl")),
              QStringLiteral("{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green255\\blue255;"
                             "\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"));
    // A character background takes three words, with the same number after \chcbpat and \cb, while
    // a paragraph background needs \cbpat alone.
    EXPECT_EQ(Body(writer),
              QStringLiteral("{\\pard \\cbpat2 {\\cf3 \\chshdng0\\chcbpat3 \\cb3 }{\\cf1 }\\par}"
                             "{\\pard \\s0 \\cf4 }"));
}

TEST(RTFWriterTest, LookupsOutsideTheTablesFail)
{
    RTFWriter writer;
    writer.newParagraph();
    writer.setFont(QStringLiteral("Arial"));
    // Has to run before the first getRTF: naming a font in a paragraph only records it and gives
    // it no number yet.
    EXPECT_THROW(writer.getFontNumber(QStringLiteral("Arial")), KeyNotFoundException)
        << "no table before getRTF";
    writer.getRTF();
    EXPECT_EQ(writer.getFontNumber(QStringLiteral("arial")), QStringLiteral("\\f0"));
    // The colour lookup returns the bare number because several words use it, while the font
    // lookup returns the whole word.
    EXPECT_EQ(writer.getColorNumber(0), QStringLiteral("1"));
    EXPECT_THROW(writer.getFontNumber(QStringLiteral("Helvetica")), KeyNotFoundException);
    EXPECT_THROW(writer.getColorNumber(red), KeyNotFoundException);
}

TEST(RTFWriterTest, PageSizeAndMarginsInTwips)
{
    RTFWriter writer;
    // Fractions of a twip are dropped: 8.27 * 1440 = 11908.8 gives 11908, and 11.69 * 1440 =
    // 16833.6 gives 16833.
    writer.setPageSize(8.27, 11.69);
    // The arguments are left, right, top and bottom; four different values would expose any two
    // being swapped.
    writer.setDocumentMargins(0.75, 0.5, 1.25, 2);
    EXPECT_EQ(writer.getRTF(), emptyTables + QStringLiteral("\\margl1080 \\margr720 \\margt1800 \\margb2880 "
                                                            "\\paperw11908 \\paperh16833 }"));
}

TEST(RTFWriterTest, ParagraphWordsInTheirOrder)
{
    RTFWriter writer;
    writer.newParagraph();
    // Set in reverse of the written order.
    writer.setText(QStringLiteral("T"));
    // Tab stops add up instead of replacing each other, and are written in the order they were
    // added: 720, then 1800.
    writer.addTabStop(0.5);
    writer.addTabStop(1.25);
    // The argument is a font size: 8 is written as \fs16 in the place of the size, and \super
    // follows after the colours.
    writer.setSuperscript(8);
    writer.setBackgroundColor(green);
    writer.setForegroundColor(red);
    writer.setStrikeThrough();
    writer.setUnderline();
    writer.setItalic();
    writer.setBold();
    writer.setFont(QStringLiteral("Arial"));
    writer.setParagraphBackgroundColor(white);
    writer.setFirstIndent(-0.25);
    writer.setRightMargin(0.5);
    writer.setLeftMargin(1);
    writer.setLineSpacing(1.5);
    writer.setAfterSpace(0.1);
    writer.setBeforeSpace(0.2);
    writer.setAlignment(RTFAlignment::Full);
    writer.setPlain();
    writer.setPageBreak();
    EXPECT_EQ(Body(writer),
              QStringLiteral("{\\pard \\pagebb\\qf \\sb288 \\sa144 \\sl360 \\slmult1 \\li1440 \\ri720 "
                             "\\fi-360 \\cbpat4 \\f0 \\fs16 \\b \\i \\ul \\strike \\cf3 "
                             "\\chshdng0\\chcbpat2 \\cb2 \\super \\tx720 \\tx1800 T}"));
}

TEST(RTFWriterTest, TheWorkedParagraph)
{
    RTFWriter writer;
    writer.newParagraph();
    writer.setAlignment(RTFAlignment::Left);
    writer.setLineSpacing(1);
    writer.setParagraphBackgroundColor(white);
    // Alignment, spacing and paragraph background stay outside the group; font and size go inside
    // and so end at its closing brace.
    writer.startGroup();
    writer.setFont(QStringLiteral("Helvetica"));
    writer.setFontSize(12);
    writer.setText(QStringLiteral("Hi"));
    writer.endGroup();
    EXPECT_EQ(Body(writer), QStringLiteral("{\\pard \\ql \\sl240 \\slmult1 \\cbpat2 {\\f0 \\fs24 Hi}}"));
}

TEST(RTFWriterTest, GroupsArePlainSiblingsOfTheirParagraph)
{
    RTFWriter writer;
    writer.newParagraph();
    writer.setBold();
    writer.startGroup();
    writer.setText(QStringLiteral("a"));
    writer.startGroup(); // the open group stays, the new one is its sibling
    writer.addTabStop(1);
    writer.setText(QStringLiteral("b"));
    writer.setText(QStringLiteral("c")); // replaces b
    writer.endGroup();
    writer.endGroup(); // nothing open: no change
    // With no group open this applies to the paragraph. Its word is written ahead of groups made
    // earlier, because the writer gathers the settings first and puts them in order later.
    writer.setItalic();
    // This group stays empty and is still written, as a bare pair of braces.
    writer.startGroup();
    writer.newParagraph(); // closes the open group
    writer.setText(QStringLiteral("d"));
    writer.newParagraph();
    EXPECT_EQ(Body(writer),
              QStringLiteral("{\\pard \\b \\i {a}{\\tx1440 c}{}\\par}{\\pard d\\par}{\\pard }"));
}

TEST(RTFWriterTest, PictureTakesThePlaceOfText)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString picture = RTFUtilities::convertPNG(std::make_shared<Picture>(image));

    RTFWriter writer;
    writer.newParagraph();
    writer.startGroup();
    writer.setText(QStringLiteral("hidden"));
    // The picture is finished RTF and goes in as it is; the escaping done for text would break its
    // braces and backslashes.
    writer.setPicture(picture);
    writer.endGroup();
    const QString body = Body(writer);
    EXPECT_EQ(body, QStringLiteral("{\\pard {") + picture + QStringLiteral("}}"));
    // The check above compares against the same converter's output, so this one fixes the start of
    // the picture independently.
    EXPECT_TRUE(body.startsWith(QStringLiteral("{\\pard {{\\pict \\pngblip \\picw2 \\pich1 89504E47")));
}

TEST(RTFWriterTest, TextIsEscaped)
{
    const struct
    {
        const char* what;
        QString text;
        // Unicode words carry signed 16-bit numbers, with 32768 still written as positive: U+8001
        // is 32769 - 65536 = -32767. An astral character gives one word per surrogate: 0xD83D is
        // 55357 - 65536 = -10179.
        const char* rtf;
    } cases[] = {
        {"ASCII, tab and line break as they are", QStringLiteral("Plain text.\tx\n"), "Plain text.\tx\n"},
        {"braces and backslashes", QStringLiteral("{a\\b}"), "\\{a\\\\b\\}"},
        {"Latin-1", QStringLiteral("\u00E9\u00A0\u00FF"), "\\'E9\\'A0\\'FF"},
        {"C1 controls as Unicode words", QStringLiteral("\u0085\u0080\u009F"),
         "\\uc0\\u133 \\uc0\\u128 \\uc0\\u159 "},
        {"euro", QStringLiteral("\u20AC"), "\\uc0\\u8364 "},
        {"CJK", QStringLiteral("\u4E2D"), "\\uc0\\u20013 "},
        {"U+8000 still positive", QStringLiteral("\u8000"), "\\uc0\\u32768 "},
        {"U+8001 negative", QStringLiteral("\u8001"), "\\uc0\\u-32767 "},
        {"U+FFFD", QStringLiteral("\uFFFD"), "\\uc0\\u-3 "},
        {"astral as a surrogate pair", QString::fromUcs4(U"\U0001F600"), "\\uc0\\u-10179 \\uc0\\u-8704 "},
        {"semicolon in text stays", QStringLiteral("a;b"), "a;b"},
    };
    for (const auto& c : cases) {
        RTFWriter writer;
        writer.newParagraph();
        writer.setText(c.text);
        EXPECT_EQ(Body(writer), QStringLiteral("{\\pard ") + QString::fromLatin1(c.rtf) + QLatin1Char('}'))
            << c.what;
    }
}

TEST(RTFWriterTest, FontAndStyleNamesAreEscaped)
{
    const QString name = QStringLiteral("A{b}\\c;\u00E9\u20AC");
    // In a name the semicolon must be escaped, here as \'3B, because a plain one ends the table
    // entry; in running text it can stay.
    const QString escaped = QStringLiteral("A\\{b\\}\\\\c\\'3B\\'E9\\uc0\\u8364 ");

    RTFWriter writer;
    writer.addParagraphStyle(std::make_shared<RTFParagraphStyle>(name));
    writer.addCharacterStyle(std::make_shared<RTFCharacterStyle>(name));
    writer.setFont(name);
    writer.newParagraph();
    // Lookups take the name as the caller knows it, unescaped. The body then holds only numbers,
    // so no name has to be escaped there.
    writer.setParagraphStyle(name);
    writer.setFont(name);

    const QString rtf = writer.getRTF();
    EXPECT_EQ(Group(rtf, QStringLiteral("{\\fonttbl")),
              QStringLiteral("{\\fonttbl {\\f0\\fnil ") + escaped + QStringLiteral(";}}"));
    EXPECT_EQ(Group(rtf, QStringLiteral("{\\stylesheet")), QStringLiteral("{\\stylesheet {\\s0 ") + escaped +
                                                               QStringLiteral(";}{\\*\\cs1 \\additive ") +
                                                               escaped + QStringLiteral(";}}"));
    EXPECT_EQ(Body(writer), QStringLiteral("{\\pard \\s0 \\f0 }"));
}

} // namespace
