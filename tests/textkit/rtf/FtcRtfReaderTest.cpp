// RTF read into an editor document: text, tabs, escapes and paragraph marks,
// pictures, paragraph attributes, the page and the styles, each looked at in
// the kit XML the document writes afterwards.

#include "../document/DocumentTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "RTFPictureSupport.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/rtf/RTFReader.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <gtest/gtest.h>
#include <QStringList>

using VizuModule_Log::e_Level;

namespace {

using rtftest::Encoded;
using rtftest::Hex;

// Hexadecimal data in lines of 32 digits with CRLF, as writers wrap it.
QByteArray Wrapped(const QByteArray& hex)
{
    return rtftest::Wrapped(hex, 32, "\r\n");
}

class FtcRtfReaderTest : public kittest::DocumentFixture
{
protected:
    // An import goes in at the insertion point, so each test begins with the caret in an empty
    // paragraph. Without a paragraph there setRTF throws, as the last test shows.
    FtcRtfReaderTest()
    {
        Build(QString());
        document->setInsertionPoint(0, 0, false);
    }

    // Adds the header and the closing brace, so cases give just the content. The space ends the
    // ansi word and is not text; without it a body starting with a letter would become part of
    // that word. The result is false when the text was given up before its end.
    bool Import(const QByteArray& body) { return document->setRTF("{\\rtf1\\ansi " + body + "}"); }

    // The document's kit XML, its root element.
    XmlNode Kit()
    {
        // Written and parsed again at each call, so the nodes show the document as it is now, not
        // as it was at an earlier call.
        xml = XmlDocument::Create(document->getXML());
        return xml->DocumentElement();
    }

    // The paragraphs of the document's kit XML in the fixture's notation; a
    // picture is "▣" with its size.
    QString KitText()
    {
        QStringList paragraphs;
        const XmlNode container = Kit().FirstChildNamed(QStringLiteral("Paragraphs"));
        for (XmlNode paragraph = container.FirstChild(); paragraph; paragraph.MoveToNextSibling()) {
            QStringList items;
            // Elements of other names add nothing. An empty run does add an empty item, which
            // shows as a bar with nothing beside it: an empty run before a tab and "b" reads
            // "|→|b".
            for (XmlNode item = paragraph.FirstChild(); item; item.MoveToNextSibling()) {
                const QString name = item.Name();
                if (name == QLatin1String("FTTab")) {
                    items << kTab;
                } else if (name == QLatin1String("FTPicture")) {
                    items << kPicture + item.GetAttribute(QStringLiteral("w")) + QLatin1Char('x') +
                                 item.GetAttribute(QStringLiteral("h"));
                } else if (name == QLatin1String("FTStyleRun")) {
                    QString text;
                    if (item.GetAttribute(QStringLiteral("b")) == QLatin1String("true"))
                        text += QLatin1Char('*');
                    if (item.GetAttribute(QStringLiteral("i")) == QLatin1String("true"))
                        text += QLatin1Char('/');
                    // The run's text is stored as base64 over UTF-8, and is decoded here so that
                    // the expectations can be written as plain text.
                    items << text + QString::fromUtf8(QByteArray::fromBase64(
                                        item.GetAttribute(QStringLiteral("t")).toLatin1()));
                }
            }
            paragraphs << items.join(QLatin1Char('|'));
        }
        return paragraphs.join(QLatin1Char('\n'));
    }

    // Paragraph n's element in the kit XML.
    XmlNode KitParagraph(int n)
    {
        XmlNode paragraph = Kit().FirstChildNamed(QStringLiteral("Paragraphs")).FirstChild();
        // Ends early when there are too few paragraphs, giving a node that tests false.
        for (int i = 0; i < n && paragraph; ++i)
            paragraph.MoveToNextSibling();
        return paragraph;
    }

    double Number(const XmlNode& element, const char* name)
    {
        return element.GetAttribute(QString::fromLatin1(name)).toDouble();
    }

    // The tree parsed last by Kit, held until the next call replaces it or the test ends.
    XmlDocumentPtr xml;
};

struct TextCase
{
    // Becomes part of the test's name, so GoogleTest needs it to be unique in its table and made
    // of letters, digits and underscores.
    const char* name;
    // The content alone; Import puts the header and the braces around it.
    const char* rtf;
    // UTF-8, in the notation KitText writes.
    const char* kit;
};

// GoogleTest finds this through the argument's namespace and prints the case's name in its
// messages instead of the bytes of the struct. It has to stay in the same namespace as the type.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class FtcRtfReaderTextTest : public FtcRtfReaderTest, public testing::WithParamInterface<TextCase>
{
};

TEST_P(FtcRtfReaderTextTest, ArrivesInTheKitXml)
{
    ASSERT_TRUE(Import(GetParam().rtf));
    EXPECT_EQ(KitText(), QString::fromUtf8(GetParam().kit));
}

const TextCase textCases[] = {
    {"NoParagraphMark", "plain text", "plain text"},
    {"ParagraphMarks", "one\\par two\\par three", "one\ntwo\nthree"},
    {"EndingWithAMark", "one\\par", "one\n"},
    {"TwoMarksInARow", "one\\par\\par two", "one\n\ntwo"},
    {"LineEndsAreNoText", "one\r\ntwo\\par\r\nthree", "onetwo\nthree"},
    {"TabWord", "a\\tab b", "a|→|b"},
    {"TwoTabs", "a\\tab\\tab b", "a|→|→|b"},
    {"TabAtTheStart", "\\tab b", "|→|b"},
    {"NonbreakingSpaceAndHyphen", "a\\~b\\_c", "a b-c"},
    {"OptionalHyphenIsNothing", "ab\\-cd", "abcd"},
    {"Emphasis", "plain {\\b bold} {\\i italic}{\\b\\i both}", "plain |*bold| |/italic|*/both"},
    {"EmphasisOverAMark", "{\\b one\\par two}", "*one\n*two"},
    {"Escapes", "caf\\'e9 \\u8364?5 \\{x\\}", "café €5 {x}"},
    {"Quotes", "\\lquote a\\rquote  \\ldblquote b\\rdblquote", "'a' \"b\""},
    // A size beyond any run's reads as no size, so both characters share a run.
    {"SizeBeyondAnyRun", "a{\\fs99999999999 b}", "ab"},
    // Escaped backslashes before table words are text, not the header's end.
    {"TableWordsAsText", "a\\\\stylesheet{b}\\\\fonttbl\\par c", "a\\stylesheetb\\fonttbl\nc"},
    {"SkippedGroupsAddNothing", "a{\\header head}{\\*\\unknown x}b", "ab"},
};

INSTANTIATE_TEST_SUITE_P(Texts, FtcRtfReaderTextTest, testing::ValuesIn(textCases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             // Names each test after its case; without this GoogleTest would
                             // number them.
                             return std::string(info.param.name);
                         });

TEST_F(FtcRtfReaderTest, CharacterAttributesReachTheRuns)
{
    // Font sizes are in half points, so \fs30 is 15. The colour table begins with an empty entry 0
    // before its first semicolon, which makes \cf1 the red one.
    ASSERT_TRUE(Import("{\\fonttbl{\\f1 Courier;}}{\\colortbl;\\red255\\green0\\blue0;}"
                       "\\f1\\fs30\\cf1\\ul\\strike x{\\super\\fs24 y}"));
    const XmlNode runs = KitParagraph(0);
    const XmlNode x = runs.FirstChild();
    EXPECT_EQ(x.GetAttribute(QStringLiteral("f")), QStringLiteral("Courier"));
    EXPECT_EQ(x.GetAttribute(QStringLiteral("s")), QStringLiteral("15"));
    const auto* run = dynamic_cast<FTStyleRun*>(document->getParagraph(0)->getItem(0).get());
    // Stops the test here if the first item is no style run, since the lines below dereference the
    // pointer.
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->underline);
    EXPECT_TRUE(run->strikeThrough);
    EXPECT_EQ(run->textColor, FTColor(0xFF0000));
    // A superscript is set at two thirds of its size, fraction dropped.
    XmlNode y = x;
    y.MoveToNextSibling();
    EXPECT_EQ(y.GetAttribute(QStringLiteral("sps")), QStringLiteral("true"));
    EXPECT_EQ(y.GetAttribute(QStringLiteral("s")), QStringLiteral("7"));
    // The size before the reduction is kept beside the reduced one: \fs24 is 24 half points, so
    // 12.
    EXPECT_EQ(y.GetAttribute(QStringLiteral("os")), QStringLiteral("12"));
}

TEST_F(FtcRtfReaderTest, EmptyParagraphKeepsTheFormatAtItsMark)
{
    // The group holds a mark and no text, so its bold and its size of 20 points can only be kept
    // by an empty run, which reads as a lone star. The group's end restores the format, so "two"
    // is plain again.
    ASSERT_TRUE(Import("one\\par{\\b\\fs40\\par}two"));
    const XmlNode empty = KitParagraph(1).FirstChild();
    EXPECT_EQ(empty.GetAttribute(QStringLiteral("b")), QStringLiteral("true"));
    EXPECT_EQ(empty.GetAttribute(QStringLiteral("s")), QStringLiteral("20"));
    EXPECT_EQ(KitText(), QStringLiteral("one\n*\ntwo"));
}

// ---- Pictures -------------------------------------------------------------------------------

struct PictureCase
{
    const char* name;
    // A byte array and not a C string, because the binary cases hold raw picture bytes, and a zero
    // among them would cut a C string short.
    QByteArray group;
    const char* kit;
};

void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

class FtcRtfReaderPictureTest : public FtcRtfReaderTest, public testing::WithParamInterface<PictureCase>
{
};

TEST_P(FtcRtfReaderPictureTest, ArrivesInTheKitXml)
{
    // The letters on both sides show that the text before the picture is kept and that reading
    // goes on at the right place after it, which for binary data depends on the byte count.
    ASSERT_TRUE(Import("a" + GetParam().group + "b"));
    EXPECT_EQ(KitText(), QString::fromUtf8(GetParam().kit));
}

// These two must stand above the table: objects at namespace scope in one source file are
// initialised in the order they are written, so below it they would still be empty when the cases
// are built.
const QByteArray png = Encoded("PNG", 100);
const QByteArray jpeg = Encoded("JPEG", 100);

// The pictures arrive as 2x2 with fitting size words, with none and with enormous ones. After \bin
// comes the number of bytes, one space and then exactly that many bytes, so the number is taken
// from the array itself. The metafile gives no picture, and the text around it joins into one run.
// A picture right before a mark is followed by an empty run, hence the bar at the end of that
// line.
const PictureCase pictureCases[] = {
    {"PngOnOneLine", "{\\pict\\pngblip " + Hex(png) + "}", "a|▣2x2|b"},
    {"PngWrapped", "{\\pict\\pngblip\\picw2\\pich2" + Wrapped(Hex(png)) + "}", "a|▣2x2|b"},
    {"JpegOnOneLine", "{\\pict\\jpegblip " + Hex(jpeg) + "}", "a|▣2x2|b"},
    {"JpegWrapped", "{\\pict\\jpegblip" + Wrapped(Hex(jpeg)) + "}", "a|▣2x2|b"},
    {"PngAsBinary", "{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png + "}", "a|▣2x2|b"},
    {"JpegAsBinary", "{\\pict\\jpegblip\\bin" + QByteArray::number(jpeg.size()) + " " + jpeg + "}",
     "a|▣2x2|b"},
    {"HugeSizeWords", "{\\pict\\pngblip\\picw2147483647\\pich2147483647 " + Hex(png) + "}", "a|▣2x2|b"},
    {"Metafile",
     "{\\pict\\wmetafile8\\picw100\\pich100 0100090000036e00000000000400000003010800050000000b0200}", "ab"},
    {"PictureThenMark", "{\\pict\\pngblip " + Hex(png) + "}\\par ", "a|▣2x2|\nb"},
};

INSTANTIATE_TEST_SUITE_P(Pictures, FtcRtfReaderPictureTest, testing::ValuesIn(pictureCases),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FtcRtfReaderTest, PicturesAreLeftOutWhereTheControlTakesNone)
{
    // Has to be set before the import, which is when pictures are taken or left out.
    control.AllowPictures = false;
    ASSERT_TRUE(Import("ab{\\pict\\pngblip " + Hex(png) + "}cd\\par ef"));
    // There is no bar between "ab" and "cd": the text on both sides of the dropped picture ends up
    // in one run.
    EXPECT_EQ(KitText(), QStringLiteral("abcd\nef"));
}

// ---- Paragraph attributes ------------------------------------------------------------------

struct AttributeCase
{
    const char* name;
    // Control words placed before the text; may be empty, to check a default.
    const char* words;
    const char* attribute;
    double value;
};

void PrintTo(const AttributeCase& c, std::ostream* os)
{
    *os << c.name;
}

class FtcRtfReaderAttributeTest : public FtcRtfReaderTest, public testing::WithParamInterface<AttributeCase>
{
};

TEST_P(FtcRtfReaderAttributeTest, ArrivesInTheKitXml)
{
    const AttributeCase& c = GetParam();
    // The space ends the last control word. Where a case has no words it is part of the text,
    // which does not matter as just an attribute is compared.
    ASSERT_TRUE(Import(QByteArray(c.words) + " text\\par"));
    EXPECT_DOUBLE_EQ(Number(KitParagraph(0), c.attribute), c.value);
}

// Lengths are in twips, 1440 to the inch: \sb720 gives 0.5 and \fi-360 gives -0.25. Line spacing
// counts 240 to a single line, so \sl360 gives 1.5. For alignment 1 is left, 2 centred and 3
// right, and justified text reads as left. A margin no page could hold gives 0, not a margin cut
// to the page.
const AttributeCase attributeCases[] = {
    {"Centred", "\\qc", "a", 2},
    {"RightAligned", "\\qr", "a", 3},
    {"JustifiedIsLeft", "\\qj", "a", 1},
    {"NoAlignmentIsLeft", "", "a", 1},
    {"LineSpacing", "\\sl360", "ls", 1.5},
    {"NoLineSpacingIsSingle", "", "ls", 1},
    {"BeforeSpace", "\\sb720", "bs", 0.5},
    {"AfterSpace", "\\sa360", "as", 0.25},
    {"LeftMargin", "\\li1440", "lm", 1},
    {"RightMargin", "\\ri720", "rm", 0.5},
    {"FirstIndent", "\\fi-360", "fi", -0.25},
    {"MarginBeyondAnyPage", "\\li2147483647", "lm", 0},
};

INSTANTIATE_TEST_SUITE_P(Attributes, FtcRtfReaderAttributeTest, testing::ValuesIn(attributeCases),
                         [](const testing::TestParamInfo<AttributeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FtcRtfReaderTest, EachParagraphTakesTheAttributesAtItsMark)
{
    // The tab stops at 720 and 2160 twips are 0.5 and 1.5 inches. \pard clears them, so the second
    // paragraph has none, and it clears \qr before the third, which is back at 1. The third has no
    // mark of its own and must still get its \pagebb when the text ends.
    ASSERT_TRUE(Import("\\qc\\tx720\\tx2160 one\\par\\pard\\qr two\\par\\pard\\pagebb three"));
    EXPECT_EQ(KitParagraph(0).GetAttribute(QStringLiteral("ts")), QStringLiteral("1:0.5 1:1.5"));
    EXPECT_EQ(KitParagraph(0).GetAttribute(QStringLiteral("a")), QStringLiteral("2"));
    EXPECT_EQ(KitParagraph(1).GetAttribute(QStringLiteral("a")), QStringLiteral("3"));
    EXPECT_TRUE(KitParagraph(1).GetAttribute(QStringLiteral("ts")).isEmpty());
    EXPECT_EQ(KitParagraph(2).GetAttribute(QStringLiteral("pb")), QStringLiteral("true"));
    EXPECT_EQ(KitParagraph(2).GetAttribute(QStringLiteral("a")), QStringLiteral("1"));
}

TEST_F(FtcRtfReaderTest, ImportInTheMiddleOfAParagraph)
{
    Build(QStringLiteral("headtail"));
    // Right alignment differs from both the default 1 and the 2 that \qc brings, so the check
    // below can tell whose attributes the paragraph has.
    document->getParagraph(0)->setAlignment(3);
    // Between "head" and "tail", so the import has to split the paragraph and join its first and
    // last lines to the two halves.
    document->setInsertionPoint(0, 4, false);
    ASSERT_TRUE(Import("\\qc one\\par two"));
    EXPECT_EQ(KitText(), QStringLiteral("headone\ntwotail"));
    // The first paragraph keeps its own attributes; the second takes the text's.
    EXPECT_EQ(KitParagraph(0).GetAttribute(QStringLiteral("a")), QStringLiteral("3"));
    EXPECT_EQ(KitParagraph(1).GetAttribute(QStringLiteral("a")), QStringLiteral("2"));
    // The caret is expected at the beginning, not behind the text just read.
    EXPECT_TRUE(document->getInsertionOffset()->isBeginning());
}

// ---- Page -------------------------------------------------------------------------------

struct PageCase
{
    const char* name;
    const char* words;
    // Expected values in inches, in the order the table lists them.
    double width, height, left, right, top, bottom;
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

class FtcRtfReaderPageTest : public FtcRtfReaderTest, public testing::WithParamInterface<PageCase>
{
};

TEST_P(FtcRtfReaderPageTest, ArrivesInTheKitXml)
{
    const PageCase& c = GetParam();
    // A size unlike the 8.5 x 11 used when no page words are given, so the table can tell a
    // default page from one whose size was ignored and left at 5 x 6.
    document->setPageSize(5, 6);
    ASSERT_TRUE(Import(QByteArray(c.words) + " x"));
    const XmlNode page = Kit().FirstChildNamed(QStringLiteral("FTDocument"));
    EXPECT_DOUBLE_EQ(Number(page, "pw"), c.width);
    EXPECT_DOUBLE_EQ(Number(page, "ph"), c.height);
    EXPECT_DOUBLE_EQ(Number(page, "lm"), c.left);
    EXPECT_DOUBLE_EQ(Number(page, "rm"), c.right);
    EXPECT_DOUBLE_EQ(Number(page, "tm"), c.top);
    EXPECT_DOUBLE_EQ(Number(page, "bm"), c.bottom);
    // Whatever the margins asked for, some area for text must be left in both directions.
    EXPECT_GT(document->getMarginWidth(), 0.0);
    EXPECT_GT(document->getMarginHeight(), 0.0);
}

// Worked in inches, 1440 twips each. MarginsWiderThanThePage: 5 + 5 on a page 5 wide shrink to a
// sum of 4, so 2 and 2; above and below, 10 and 0 become 4 and 0.
// MarginsOnAPageWhoseHeightIsIgnored: the page stays 5 wide, and 9 with the default 1 shrink from
// 10 to 4, so 3.6 and 0.4. HugeMarginsOnASmallPage: a page of 0.5 has no inch to leave, so half of
// it is kept and each margin gets 0.125.
const PageCase pageCases[] = {
    {"NoPageWordsGiveLetter", "", 8.5, 11, 1, 1, 1, 1},
    {"A5", "\\paperw8391\\paperh11906\\margl720\\margr1080\\margt360\\margb1440", 8391 / 1440.0,
     11906 / 1440.0, 0.5, 0.75, 0.25, 1},
    {"ZeroWidthIsIgnored", "\\paperw0\\paperh7200", 5, 6, 1, 1, 1, 1},
    {"NegativeHeightIsIgnored", "\\paperh-7200", 5, 6, 1, 1, 1, 1},
    {"AbsurdSizeIsIgnored", "\\paperw2147483647\\paperh2147483647", 5, 6, 1, 1, 1, 1},
    // Margins that leave no text area shrink in proportion until 1 inch is left.
    {"MarginsWiderThanThePage", "\\paperw7200\\paperh7200\\margl7200\\margr7200\\margt14400\\margb0", 5, 5, 2,
     2, 4, 0},
    {"NegativeMarginsAreZero", "\\margl-1440\\margt-99999", 8.5, 11, 0, 1, 0, 1},
    // A width given with a height that is ignored is ignored too, for the margins as well.
    {"MarginsOnAPageWhoseHeightIsIgnored", "\\paperw72000\\paperh\\margl12960", 5, 6, 3.6, 0.4, 1, 1},
    {"HugeMarginsOnASmallPage", "\\paperw720\\paperh720\\margl2147483647\\margr2147483647", 0.5, 0.5, 0.125,
     0.125, 0.125, 0.125},
};

INSTANTIATE_TEST_SUITE_P(Pages, FtcRtfReaderPageTest, testing::ValuesIn(pageCases),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FtcRtfReaderTest, IgnoredPageSizeIsLogged)
{
    VizuModule_Log::TestCapture log;
    // With no height given the default of 11 inches counts, which is the 15840 twips in the
    // message. One bad measure is enough to have the whole size ignored.
    ASSERT_TRUE(Import("\\paperw0 x"));
    EXPECT_TRUE(log.Messages(e_Level::Warning)
                    .contains(QStringLiteral("FtcRtfReader.Event_EndOfParsing : A page size of "
                                             "0 x 15840 twips is ignored.")));
}

// ---- Styles ----------------------------------------------------------------------------------

TEST_F(FtcRtfReaderTest, StyleSheetReachesTheDocumentWithoutBeingApplied)
{
    // The character style stands directly in the style sheet, without a group of its own, and must
    // still be found. The names end at the semicolon, which is not part of them.
    ASSERT_TRUE(Import("{\\stylesheet{\\s0 Normal;}{\\s1 \\qc \\sa240 \\b Heading;}\\*\\cs4 \\i Emphasis;}"
                       "\\s1 title\\par\\pard\\s0 body"));
    // Stops here if the style is missing, as the pointer fetched next is dereferenced.
    ASSERT_TRUE(document->hasParagraphStyle(QStringLiteral("Heading")));
    const FTParagraphStylePtr heading = document->getParagraphStyle(QStringLiteral("Heading"));
    EXPECT_TRUE(heading->getBold());
    EXPECT_EQ(heading->getAlignment(), 2);
    const FTCharacterStylePtr emphasis = document->getCharacterStyle(QStringLiteral("Emphasis"));
    ASSERT_NE(emphasis, nullptr);
    EXPECT_TRUE(emphasis->getItalic());
    // A style reference in the text does not format it.
    EXPECT_EQ(KitText(), QStringLiteral("title\nbody"));
    // The style must be written out even though no paragraph uses it.
    const XmlNode styles = Kit().FirstChildNamed(QStringLiteral("ParagraphStyles"));
    EXPECT_TRUE(styles.ToString().contains(QStringLiteral("n=\"Heading\"")))
        << styles.ToString().toStdString();
}

// ---- Damage ----------------------------------------------------------------------------------

TEST_F(FtcRtfReaderTest, TextGivenUpKeepsWhatWasReadAndOneParagraph)
{
    VizuModule_Log::TestCapture log;
    // Opens five groups more than the reader allows, so it gives up partway through the braces,
    // before the "x".
    const QByteArray deep = QByteArray(RTFReader::maxGroupDepth + 5, '{');
    EXPECT_FALSE(document->setRTF("{\\rtf1 kept\\par lost " + deep + "x}"));
    // "kept" was closed by its mark and stays. "lost" had no mark yet when reading stopped, so its
    // text is dropped and one empty paragraph is left after "kept".
    EXPECT_EQ(KitText(), QStringLiteral("kept\n"));
    EXPECT_TRUE(log.Messages(e_Level::Error)
                    .contains(QStringLiteral("FTDocument.setRTF : The RTF text could not be read to "
                                             "its end; the document keeps what was read.")));
}

TEST_F(FtcRtfReaderTest, ErrorWhileReadingLeavesOneEmptyParagraph)
{
    // Without a paragraph at the caret there is nowhere to read into.
    document->clearParagraphs();
    // Unlike text that is given up, which returns false, this error reaches the caller. The
    // document must be usable all the same, so the checks below want one empty paragraph with the
    // caret at its beginning.
    EXPECT_THROW(document->setRTF(QByteArray("{\\rtf1 text\\par more}")), FTException);
    // Has to hold before paragraph 0 is asked for.
    ASSERT_EQ(document->getParagraphCount(), 1);
    EXPECT_EQ(document->getParagraph(0)->getLength(), 0);
    EXPECT_TRUE(document->getInsertionOffset()->isBeginning());
}

} // namespace
