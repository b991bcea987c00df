// The kit XML of a range and of the selection: the paragraphs of the range,
// the ends cut, each with all attributes of its source paragraph, inside the
// document's whole tree.

#include "DocumentTestSupport.h"
#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"
#include "textkit/base/FTKitXml.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <gtest/gtest.h>

namespace {

class FTDocumentXmlRangeTest : public kittest::DocumentFixture
{
protected:
    FTDocumentXmlRangeTest()
    {
        // The alignments come out as 1, 2, 3, 1, 2, so a paragraph written with a neighbour's
        // attributes shows up in the expected strings.
        Build(QStringLiteral("abcde\nfghij\nklm\nnop\nqrstu"));
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            document->getParagraph(index)->setAlignment(index % 3 + 1);
    }

    // Each written paragraph as its alignment and text: "2:hij".
    static QStringList Written(const QString& xml)
    {
        QStringList written;
        const XmlDocumentPtr tree = FTKitXml::parse(xml);
        for (XmlNode container = tree->DocumentElement().FirstChild(); container;
             container.MoveToNextSibling()) {
            if (!container.NameIs(QLatin1StringView("Paragraphs"))) continue;
            for (XmlNode paragraph = container.FirstChild(); paragraph; paragraph.MoveToNextSibling()) {
                QString text;
                // The t attribute holds base64 of the UTF-8 text. Joining the items hides how a
                // paragraph is split into runs, so the tests compare text and alignment only.
                for (XmlNode item = paragraph.FirstChild(); item; item.MoveToNextSibling())
                    text += QString::fromUtf8(
                        QByteArray::fromBase64(item.GetAttribute(QStringLiteral("t")).toUtf8()));
                written << paragraph.GetAttribute(QStringLiteral("a")) + QLatin1Char(':') + text;
            }
        }
        return written;
    }
};

TEST_F(FTDocumentXmlRangeTest, RangesWriteTheirParagraphsWithTheirAttributes)
{
    struct Case
    {
        int32_t fromParagraph, fromOffset, toParagraph, toOffset;
        QStringList expected;
    };
    // The character at the start offset is included, the one at the end offset is not: 1.2 to 4.3
    // drops "fg" from "fghij" and "tu" from "qrstu", while the paragraphs between stay whole. The
    // last row runs backwards and gives no paragraphs.
    const std::vector<Case> cases = {
        {0, 1, 0, 3, {"1:bc"}},
        {1, 2, 4, 3, {"2:hij", "3:klm", "1:nop", "2:qrs"}},
        // An empty range: its paragraph's look without text.
        {0, 0, 0, 5, {"1:abcde"}},
        {2, 1, 2, 1, {"3:"}},
        {3, 2, 1, 0, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.fromParagraph << "." << row.fromOffset << "-"
                                        << row.toParagraph << "." << row.toOffset);
        const FTInsertionOffsetPtr from = document->newInsertionOffset(row.fromParagraph, row.fromOffset);
        const FTInsertionOffsetPtr to = document->newInsertionOffset(row.toParagraph, row.toOffset);
        const QString xml = document->getXML(from.get(), to.get());
        EXPECT_EQ(Written(xml), row.expected);
        // The whole tree around them: version, page and styles.
        EXPECT_TRUE(xml.contains(QLatin1String("<FTDocument ")));
    }
    // A null start gives no paragraphs either; it does not stand for the document's beginning.
    EXPECT_TRUE(Written(document->getXML(nullptr, document->newInsertionOffset(1, 1).get())).isEmpty());
}

TEST_F(FTDocumentXmlRangeTest, TheSelectionOrTheCaret)
{
    FTInsertionOffsetPtr from;
    FTInsertionOffsetPtr to;
    document->setInsertionPoint(1, 3, false);
    // With nothing selected the caret counts as an empty range, so its paragraph is written with
    // its alignment 2 and no text.
    EXPECT_EQ(Written(document->getSelectedXML(from, to)), QStringList{"2:"});
    ASSERT_TRUE(from && to);
    // The pointers differ though the positions are equal: each end is an object of its own.
    EXPECT_NE(from, to);
    EXPECT_EQ(*from, *document->newInsertionOffset(1, 3));
    EXPECT_EQ(*to, *document->newInsertionOffset(1, 3));

    document->selectSegment(1, 2, 2, 1);
    // Both pointers still hold the ends from the first call, and the call has to bring them up to
    // date.
    EXPECT_EQ(Written(document->getSelectedXML(from, to)), (QStringList{"2:hij", "3:k"}));
    EXPECT_EQ(*from, *document->newInsertionOffset(1, 2));
    EXPECT_EQ(*to, *document->newInsertionOffset(2, 1));
}

} // namespace
