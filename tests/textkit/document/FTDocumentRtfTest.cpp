// The document's RTF: the whole document and ranges written, read back into
// a document of another control, RTF that is not inserted, and RTF read only
// as far as the memory limit allows.

#include "DocumentTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/rtf/FtcRtfReader.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <gtest/gtest.h>

namespace {

class FTDocumentRtfTest : public kittest::TwoDocumentFixture
{
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with one added paragraph
    // in the other document and the caret at its start.
    FTDocumentRtfTest()
    {
        otherDocument->addNewParagraph(nullptr);
        otherDocument->setInsertionPoint(0, 0, false);
    }

    // The RTF read into the other control's document, in the notation
    // without empty runs (a tab group read back leaves empty runs beside it).
    QString ReadBack(const QString& rtf)
    {
        // A failed read is recorded but does not stop the helper, so the caller's comparison still
        // runs and shows what did arrive.
        EXPECT_TRUE(otherDocument->setRTF(rtf));
        QStringList lines;
        for (int32_t index = 0; index < otherDocument->getParagraphCount(); ++index) {
            // "a||→||b" splits into five items and comes back as "a|→|b". A paragraph with no text
            // loses its only item but still adds an empty line, so the number of lines stays the
            // number of paragraphs.
            QStringList items = Describe(*otherDocument->getParagraph(index)).split(QLatin1Char('|'));
            items.removeAll(QString());
            lines << items.join(QLatin1Char('|'));
        }
        return lines.join(QLatin1Char('\n'));
    }

    FTInsertionOffsetPtr At(int32_t paragraph, int32_t offset)
    {
        return document->newInsertionOffset(paragraph, offset);
    }
};

TEST_F(FTDocumentRtfTest, WholeDocumentReadsBackWithItsEmphasis)
{
    // The characters are of three kinds: é is in Latin-1, € is in Windows-1252 but not in Latin-1,
    // and the Chinese ones are in neither. The empty paragraph in the middle must survive too, or
    // the line spacing set on paragraph 2 would be looked for in the wrong place.
    Build(QStringLiteral("Plain |*bold|→|/italic| end\n\n*/Caf\u00E9 \u20AC5 \u4E2D\u6587"));
    document->getParagraph(0)->setAlignment(2);
    document->getParagraph(2)->setLineSpacing(1.5);
    const QString rtf = document->getRTF();
    EXPECT_EQ(ReadBack(rtf), Describe());
    EXPECT_EQ(otherDocument->getParagraph(0)->getAlignment(), 2);
    EXPECT_DOUBLE_EQ(otherDocument->getParagraph(2)->getLineSpacing(), 1.5);
}

TEST_F(FTDocumentRtfTest, ParagraphStylesAndPageArriveInTheOtherDocument)
{
    Build(QStringLiteral("text"));
    auto heading = std::make_shared<FTParagraphStyle>(&control, QStringLiteral("Heading"));
    heading->setAlignment(3);
    document->addParagraphStyle(heading);
    // All six measures differ, so swapping any two of them shows. They are also whole numbers of
    // twips (0.75 inch is 1080), so nothing is lost to rounding and the values can be compared as
    // exact doubles.
    document->setPageSize(6, 9);
    document->setMargins(0.5, 0.75, 1.25, 1.5);

    ReadBack(document->getRTF());
    // Asserted because the next line dereferences the style found by this name.
    ASSERT_TRUE(otherDocument->hasParagraphStyle(QStringLiteral("Heading")));
    EXPECT_EQ(otherDocument->getParagraphStyle(QStringLiteral("Heading"))->getAlignment(), 3);
    EXPECT_DOUBLE_EQ(otherDocument->getPageWidth(), 6);
    EXPECT_DOUBLE_EQ(otherDocument->getPageHeight(), 9);
    EXPECT_DOUBLE_EQ(otherDocument->getLeftMargin(), 0.5);
    EXPECT_DOUBLE_EQ(otherDocument->getRightMargin(), 0.75);
    EXPECT_DOUBLE_EQ(otherDocument->getTopMargin(), 1.25);
    EXPECT_DOUBLE_EQ(otherDocument->getBottomMargin(), 1.5);
}

TEST_F(FTDocumentRtfTest, NoCharacterStyleAndNeverTheDefaultParagraphStyle)
{
    Build(QStringLiteral("text"));
    const QString rtf = document->getRTF();
    // These are plain substring searches: "\s1" would also match "\s10" or "\s12", but not "\cs1",
    // where a "c" follows the backslash.
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\cs"))) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\s0"))) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\s1"))) << rtf.toStdString();
}

struct RangeCase
{
    const char* name;
    int fromParagraph, fromOffset, toParagraph, toOffset;
    // The expected text in the notation of ReadBack, held as UTF-8 because it may contain the tab
    // arrow.
    const char* read;
};

// GoogleTest finds this overload through the namespace of RangeCase, so it has to stay beside the
// struct; without it a failing parameter is printed as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already brings in testing::Test, so only the parameter interface is added;
// testing::TestWithParam would bring in a second Test base.
class FTDocumentRtfRangeTest : public FTDocumentRtfTest, public testing::WithParamInterface<RangeCase>
{
};

TEST_P(FTDocumentRtfRangeTest, ReadsBackAsTheRange)
{
    const RangeCase& c = GetParam();
    Build(QStringLiteral("abc|*def\nghi\njk|→|lm"));
    document->getParagraph(0)->setAlignment(3);
    // The offsets are temporaries whose raw pointers are handed over; they live until the end of
    // this statement, which is as long as getRTF runs.
    const QString rtf =
        document->getRTF(At(c.fromParagraph, c.fromOffset).get(), At(c.toParagraph, c.toOffset).get());
    EXPECT_EQ(ReadBack(rtf), QString::fromUtf8(c.read));
    // A range inside the first paragraph keeps that paragraph's attributes.
    if (c.fromParagraph == 0 && c.toParagraph == 0 && c.fromOffset < c.toOffset) {
        // Among the cases below only InsideOneParagraph gets here; the others reach another
        // paragraph, lie outside the first or run backwards.
        EXPECT_EQ(otherDocument->getParagraph(0)->getAlignment(), 3);
    }
}

// Offsets count characters, with a tab as one. From (0, 4) to (2, 3) the range drops "abcd", keeps
// "ef" in bold, takes "ghi" whole and ends behind the tab, which is the third character of
// "jk→lm". The empty and the reversed range both read back as no text.
const RangeCase rangeCases[] = {
    {"InsideOneParagraph", 0, 1, 0, 5, "bc|*de"},
    {"AcrossParagraphs", 0, 4, 2, 3, "*ef\nghi\njk|→"},
    {"WholeParagraphs", 0, 0, 1, 3, "abc|*def\nghi"},
    {"Empty", 1, 1, 1, 1, ""},
    {"Reversed", 2, 0, 0, 0, ""},
};

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Ranges, FTDocumentRtfRangeTest, testing::ValuesIn(rangeCases),
                         [](const testing::TestParamInfo<RangeCase>& info) {
                             return std::string(info.param.name);
                         });

// The paragraph marks counted ahead of reading stand anywhere: at the very
// end, beside words that begin like them, in groups the reader skips, or
// written as text.
TEST_F(FTDocumentRtfTest, ParagraphMarksReadWhereverTheyStand)
{
    // Each mark that counts ends a paragraph, so n marks give n + 1 lines: in the fourth case
    // three \par make "one", "two", an empty line and "three", while \pard adds none. In the sixth
    // the RTF holds two backslashes, an escaped one, so "par" behind it is text.
    const std::pair<const char*, const char*> cases[] = {
        {"{\\rtf1 one\\par two}", "one\ntwo"},
        {"{\\rtf1 one\\par}", "one\n"},
        {"{\\rtf1 one\\par", "one\n"},
        {"{\\rtf1 \\pard\\plain one\\par\\pard two\\par\\par three}", "one\ntwo\n\nthree"},
        {"{\\rtf1 one{\\*\\note \\par\\par}two}", "onetwo"},
        {"{\\rtf1 one\\\\par two}", "one\\par two"},
        {"{\\rtf1 no mark at all}", "no mark at all"},
        {"\\par", "\n"},
    };
    for (const auto& [rtf, expected] : cases) {
        // Brings the document back to the state the constructor leaves, so that no case depends on
        // the one before it.
        otherDocument->clearParagraphs();
        otherDocument->addNewParagraph(nullptr);
        otherDocument->setInsertionPoint(0, 0, false);
        EXPECT_EQ(ReadBack(QString::fromLatin1(rtf)), QString::fromLatin1(expected)) << rtf;
    }
}

TEST_F(FTDocumentRtfTest, RangeWithoutEndsHasNoParagraph)
{
    Build(QStringLiteral("abc"));
    // A cleared offset is an object without a position, unlike the null pointer also tried here;
    // both must count as a missing start even though the end is valid.
    FTInsertionOffset unset(document);
    unset.clear();
    for (const QString& rtf :
         {document->getRTF(nullptr, At(0, 2).get()), document->getRTF(&unset, At(0, 2).get())}) {
        EXPECT_FALSE(rtf.contains(QStringLiteral("\\pard"))) << rtf.toStdString();
        // The page is still written: 8.5 inches at 1440 twips each are 12240.
        EXPECT_TRUE(rtf.contains(QStringLiteral("\\paperw12240"))) << rtf.toStdString();
    }
}

TEST_F(FTDocumentRtfTest, RtfIsNeverInserted)
{
    Build(QStringLiteral("abc"));
    document->setInsertionPoint(0, 1, false);
    // Taken after the caret is moved, so that any later difference can come only from the two
    // refused insertions.
    const QString before = document->getXML();
    EXPECT_FALSE(document->insertRtfString(QStringLiteral("{\\rtf1 x\\par y}")));
    EXPECT_FALSE(document->insertRtfString(QString()));
    EXPECT_EQ(document->getXML(), before);
}

TEST_F(FTDocumentRtfTest, TextThatWouldTakeMoreThanTheMemoryLimitIsReadOnlySoFar)
{
    // With the limit at 8 MB, a paragraph or a run every few bytes of 1 MB
    // would take more; the same bytes of plain words are read whole.
    const FtcRtfReader::ScopedMemoryLimit limit(8 << 20);
    const qsizetype size = 1 << 20;
    // Repeats the unit until the text has at least 1,048,576 characters, then closes the group.
    // With "\par " of five characters that makes some 209,700 paragraphs, which leaves each about
    // 40 bytes of the limit.
    const auto rtf = [size](const char* unit) {
        QString text = QStringLiteral("{\\rtf1\\ansi ");
        while (text.size() < size)
            text += QLatin1String(unit);
        return text + QLatin1Char('}');
    };
    const struct
    {
        const char* name;
        QString text;
        bool whole;
    } cases[] = {
        {"empty paragraphs", rtf("\\par "), false},
        {"a run a word", rtf("\\b w\\b0 x "), false},
        {"plain words", rtf("the ferry left at eight "), true},
    };
    for (const auto& c : cases) {
        // Done before the capture starts, so the log holds only what reading this case reports.
        otherDocument->deleteAll();
        VizuModule_Log::TestCapture log;
        const bool read = otherDocument->setRTF(c.text);
        EXPECT_EQ(read, c.whole) << c.name;
        const QStringList errors = log.Messages(VizuModule_Log::e_Level::Error);
        // A read cut short reports the limit exactly once, not again for each piece left out.
        EXPECT_EQ(errors.filter(QStringLiteral("MB of memory; the rest of it is not read")).size(),
                  c.whole ? 0 : 1)
            << c.name << ": " << errors.join(QLatin1Char('\n')).toStdString();
        // What was read stays a document to edit.
        EXPECT_GE(otherDocument->getParagraphCount(), 1) << c.name;
        EXPECT_EQ(otherDocument->getInsertionOffset()->paragraph, 0) << c.name;
    }
}

} // namespace
