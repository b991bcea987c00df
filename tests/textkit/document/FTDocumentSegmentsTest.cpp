/*
 * Checks how content leaves a document, as plain text, as single characters and as segments of
 * cloned paragraphs, and how plain text replaces it. The range tests build a few paragraphs, mark
 * the ends with offsets and compare the result with tables of expected text. A range that is
 * reversed, collapsed, lacks its start or reaches past the last paragraph gives an empty result,
 * not an error. Paragraph texts are compared joined with a slash, both for a segment and for the
 * document.
 */
#include "EditingTestSupport.h"
#include "textkit/paragraph/FTSegment.h"
#include "textkit/pictures/FTSpecialChar.h"

#include <gtest/gtest.h>

namespace {

class FTDocumentSegmentsTest : public kittest::EditingFixture
{
protected:
    // Declaring this overload hides the fixture's own Texts(), which reads the document; the using
    // declaration below makes it visible again. A segment with no paragraphs and one with a single
    // empty paragraph both give an empty string.
    static QString Texts(const FTSegment& segment)
    {
        QStringList texts;
        for (int32_t index = 0; index < segment.getNumberOfParagraphs(); ++index)
            texts << segment.getParagraph(index)->getText(false);
        return texts.join(QLatin1Char('/'));
    }
    using EditingFixture::Texts;
};

TEST_F(FTDocumentSegmentsTest, PlainTextJoinsParagraphsWithACarriageReturn)
{
    BuildWithEndings(QStringLiteral("ab\ncd"), QStringLiteral("100/1 0/-1"));
    EXPECT_EQ(document->getText(), QStringLiteral("ab\rcd"));
    // A tab and a marker each fill one place in the text, so positions in it still match the
    // offsets in the paragraph.
    Build(QStringLiteral("a|") + kTab + QStringLiteral("|") + kMarker + QStringLiteral("|b"));
    EXPECT_EQ(document->getText(), QStringLiteral("a\t b"));
    document->clearParagraphs();
    EXPECT_EQ(document->getText(), QString());
}

TEST_F(FTDocumentSegmentsTest, TextOfARange)
{
    Build(QStringLiteral("abc\nxy\ndef"));
    struct Case
    {
        int32_t fromParagraph, fromOffset, toParagraph, toOffset;
        QString text;
    };
    // The return belongs to the step from one paragraph to the next: from (1, 0) to (2, 0) gives
    // "xy" and its return, though nothing of paragraph 2 is taken. In the last case paragraph 3
    // does not exist, and the range is refused as a whole, not cut to what is there.
    const Case cases[] = {
        {0, 1, 2, 2, QStringLiteral("bc\rxy\rde")},
        {0, 1, 0, 3, QStringLiteral("bc")},
        {1, 0, 2, 0, QStringLiteral("xy\r")},
        {0, 0, 3, 1, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            document->getText(At(c.fromParagraph, c.fromOffset).get(), At(c.toParagraph, c.toOffset).get()),
            c.text);
    EXPECT_EQ(document->getText(nullptr, At(0, 1).get()), QString());
}

TEST_F(FTDocumentSegmentsTest, CharacterAfterAPosition)
{
    Build(QStringLiteral("a|") + kTab + QStringLiteral("|") + kMarker + QStringLiteral("|b"));
    // Indexed by offset. The marker answers with a string of one null character, which differs
    // from the empty string given at the end of the paragraph.
    const QString expected[] = {QStringLiteral("a"), QStringLiteral("\t"), QString(QChar(0)),
                                QStringLiteral("b"), QString()};
    for (int32_t offset = 0; offset < 5; ++offset)
        EXPECT_EQ(document->getCharacter(*At(0, offset)), expected[offset]) << offset;
}

TEST_F(FTDocumentSegmentsTest, SegmentsHoldCutClones)
{
    Build(QStringLiteral("abc\nxy\ndef"));
    struct Case
    {
        int32_t fromParagraph, fromOffset, toParagraph, toOffset;
        QString texts;
    };
    // An end at the start of a paragraph still adds that paragraph, emptied: (0, 2) to (1, 0)
    // gives "c" and an empty one, written "c/".
    const Case cases[] = {
        {0, 1, 0, 1, QString()},
        {0, 2, 0, 1, QString()},
        {0, 1, 0, 3, QStringLiteral("bc")},
        {0, 1, 2, 2, QStringLiteral("bc/xy/de")},
        {0, 2, 1, 0, QStringLiteral("c/")},
        {0, 0, 5, 0, QString()},
    };
    for (const Case& c : cases) {
        const auto segment = document->getSegment(At(c.fromParagraph, c.fromOffset).get(),
                                                  At(c.toParagraph, c.toOffset).get());
        // Even a range that holds nothing yields a segment object, just one without text.
        ASSERT_TRUE(segment);
        EXPECT_EQ(Texts(*segment), c.texts);
    }
    EXPECT_EQ(document->getSegment(nullptr, At(0, 1).get())->getNumberOfParagraphs(), 0);

    const auto whole = document->getSegment(At(0, 0).get(), At(2, 3).get());
    ASSERT_EQ(whole->getNumberOfParagraphs(), 3);
    for (int32_t index = 0; index < 3; ++index) {
        EXPECT_NE(whole->getParagraph(index), document->getParagraph(index));
        // Writes into the clones; the document's own texts, compared below, must not change with
        // them.
        whole->getParagraph(index)->insertString(FTParagraphOffset(0), QStringLiteral("z"));
    }
    EXPECT_EQ(Texts(), QStringLiteral("abc/xy/def"));
}

TEST_F(FTDocumentSegmentsTest, SegmentStringCutsTextAndLineEndings)
{
    const struct
    {
        QString text;
        // The chunks joined together give back the text. "\r\n" stays one chunk, while "\n\n" is
        // cut into two.
        QStringList chunks;
    } cases[] = {
        {QStringLiteral("ab\n\ncd"),
         {QStringLiteral("ab"), QStringLiteral("\n"), QStringLiteral("\n"), QStringLiteral("cd")}},
        {QStringLiteral("ab\r\ncd"), {QStringLiteral("ab"), QStringLiteral("\r\n"), QStringLiteral("cd")}},
        {QStringLiteral("\rab\r"), {QStringLiteral("\r"), QStringLiteral("ab"), QStringLiteral("\r")}},
        {QStringLiteral("ab"), {QStringLiteral("ab")}},
        {QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(document->segmentString(c.text), c.chunks) << c.text.toStdString();
}

TEST_F(FTDocumentSegmentsTest, SetTextMakesOneParagraphPerLine)
{
    // In "ab\r\n\rcd" the pair counts as one line ending and the lone "\r" as a second, which
    // leaves an empty paragraph between "ab" and "cd". An empty text still makes one paragraph.
    // The control character in the last case is dropped, while the tab becomes an item of its own.
    const struct
    {
        QString text;
        QString texts;
        int32_t tabItems;
    } cases[] = {
        {QString(), QString(), 0},
        {QStringLiteral("ab\ncd"), QStringLiteral("ab/cd"), 0},
        {QStringLiteral("ab\r\n\rcd"), QStringLiteral("ab//cd"), 0},
        {QStringLiteral("ab\n"), QStringLiteral("ab/"), 0},
        {QStringLiteral("a\tb\x01"), QStringLiteral("a\tb"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        BuildWithEndings(QStringLiteral("old\ntext"), QStringLiteral("101/1 100/1"));
        // Puts the caret in a paragraph that some of the texts do not have, so its return to the
        // start can be seen.
        document->setInsertionPoint(1, 2, false);
        document->setText(c.text);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(document->getParagraphCount(), c.texts.count(QLatin1Char('/')) + 1);
        EXPECT_EQ(Caret(), QStringLiteral("(0, 0)"));
        // Every new paragraph carries this ending, so none of the endings built above is left
        // over.
        EXPECT_EQ(Endings().count(QStringLiteral("0/-1")), document->getParagraphCount());
        int32_t tabs = 0;
        for (int32_t index = 0; index < document->getParagraph(0)->getItemCount(); ++index)
            tabs += dynamic_cast<FTTab*>(document->getParagraph(0)->getItem(index).get()) ? 1 : 0;
        EXPECT_EQ(tabs, c.tabItems);
    }
}

TEST_F(FTDocumentSegmentsTest, SpecialCharsAreTheDocumentsOwnMarkers)
{
    Build(QStringLiteral("abc\ndef"));
    EXPECT_TRUE(document->getSpecialChars().empty());
    const auto footnote =
        FTSpecialChar::CreateFootnoteSpecialChar(nullptr, 1, &control, QStringLiteral("u9"));
    const auto pageNumber = FTSpecialChar::CreateIDMLSpecialChar(
        nullptr, 1, &control, IDML_Global::e_IDML_ContentType::AutoPageNumber);
    // The later paragraph gets its marker first, which shows that the list follows the order of
    // the document and not that of insertion. The comparison is of pointers, so clones would fail.
    document->getParagraph(1)->insertObject(1, pageNumber, true);
    document->getParagraph(0)->insertObject(0, footnote, true);
    const std::vector<std::shared_ptr<FTSpecialChar>> expected = {footnote, pageNumber};
    EXPECT_EQ(document->getSpecialChars(), expected);
}

} // namespace
