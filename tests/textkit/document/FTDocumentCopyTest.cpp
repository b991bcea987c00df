// Documents as a whole: another control's document appended, copies for
// another control, equality of content, and the diagnostics.
#include "DocumentTestSupport.h"
#include "framework/EndOfLine.h"
#include "library/geometry/VizuBounds.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTSegment.h"
#include "textkit/paragraph/FTTabStop.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <gtest/gtest.h>

namespace {

// Runs two controls, each with its own document, through append, clone, paste, comparison and
// dump. Build always refills the first document, so a test that needs rich content in the second
// one builds it in the first, carries it over as XML and then builds the first anew. BuildOther
// fills the second directly. Results are read back in the notation, often from both documents, so
// that a change to the source of an operation shows up as well as a wrong result.
class FTDocumentCopyTest : public kittest::TwoDocumentFixture
{
protected:
    // The other control's document filled from the notation, items as they stand.
    void BuildOther(const QString& notation)
    {
        // Fill replaces the items of a single paragraph, so paragraphs left by an earlier case
        // have to go first. Pictures and markers still get the fixture's first control as parent,
        // because Item makes them with that one.
        otherDocument->clearParagraphs();
        for (const QString& line : notation.split(QLatin1Char('\n')))
            Fill(otherDocument->addNewParagraph(nullptr), line);
    }

    // Declaring this overload hides the inherited ones; the using declaration below brings them
    // back, so that Describe() without an argument still reads the first document.
    static QString Describe(const FTDocument& from)
    {
        QStringList lines;
        for (int32_t index = 0; index < from.getParagraphCount(); ++index)
            lines << DocumentFixture::Describe(*from.getParagraph(index));
        return lines.join(QLatin1Char('\n'));
    }
    using DocumentFixture::Describe;

    QString Caret() const
    {
        // Paragraphs count from 0 and the offset is the number of characters before the caret:
        // behind "ef" in the second paragraph it reads "(1, 2)".
        const FTInsertionOffsetPtr caret = document->getInsertionOffset();
        return QStringLiteral("(%1, %2)").arg(caret->paragraph).arg(caret->offset);
    }
};

TEST_F(FTDocumentCopyTest, AnotherControlsDocumentIsAppendedAtTheEnd)
{
    auto emphasis = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("Emphasis"));
    emphasis->setId(5);
    document->addCharacterStyle(emphasis);
    const std::vector<FTParagraphPtr> source = Build(QStringLiteral("cd\n/ef"));
    source.front()->setAlignment(3);
    std::dynamic_pointer_cast<FTStyleRun>(source.front()->getItem(0))->changeCharacterStyle(5);
    otherDocument->setXML(document->getXML());
    // The style's definition goes only after the XML was taken, so the second document's run
    // carries id 5 while this document has no style for it.
    document->clearCharacterStyles();

    Build(QStringLiteral("ab"));
    // The caret starts at the very beginning, so finding it behind "ef" afterwards shows that the
    // append moved it.
    document->setInsertionPoint(0, 0, false);
    document->appendFTC(&other);
    // The first paragraph goes onto the end of the last one and brings its
    // attributes; its run keeps its style id, which this document does not hold.
    EXPECT_EQ(Describe(), QStringLiteral("ab|cd\n/ef"));
    EXPECT_EQ(document->getParagraph(0)->getAlignment(), 3);
    EXPECT_EQ(
        std::dynamic_pointer_cast<FTStyleRun>(document->getParagraph(0)->getItem(1))->getCharacterStyle(), 5);
    EXPECT_EQ(Caret(), QStringLiteral("(1, 2)"));
    EXPECT_EQ(Describe(*otherDocument), QStringLiteral("cd\n/ef")) << "the appended document stays as it was";

    // A control without a document fails after the caret went to the end.
    FTHeadlessControl empty;
    // Away from the end again, otherwise the caret check after the two failing calls would pass
    // without any move.
    document->setInsertionPoint(0, 1, false);
    EXPECT_THROW(document->appendFTC(&empty), FTException);
    EXPECT_THROW(document->appendFTC(nullptr), FTException);
    EXPECT_EQ(Caret(), QStringLiteral("(1, 2)"));
    EXPECT_EQ(Describe(), QStringLiteral("ab|cd\n/ef"));

    // A document without paragraphs fails before anything changes.
    document->clearParagraphs();
    // The other document still holds its two paragraphs, so the failure comes from the empty
    // receiver.
    EXPECT_THROW(document->appendFTC(&other), FTException);
    EXPECT_EQ(document->getParagraphCount(), 0);
}

TEST_F(FTDocumentCopyTest, ACopyIsIndependentAndStartsFromTheDefaults)
{
    // Style, default tab stops and margins are set on the source alone; the copy must show none of
    // them, only the paragraphs' own content and attributes.
    document->addParagraphStyle(std::make_shared<FTParagraphStyle>(&control, QStringLiteral("Heading")));
    document->addDefaultTabStops(1, 0.5);
    document->setMargins(2, 2, 2, 2);
    const std::vector<FTParagraphPtr> built = Build(QStringLiteral("ab|→|*cd\nef"));
    built.front()->setAlignment(2);
    built.front()->addTabStop(1, 1.25);

    const FTDocumentPtr copy = document->clone(&other);
    ASSERT_EQ(copy->getParagraphCount(), 2);
    EXPECT_EQ(Describe(*copy), Describe());
    for (int32_t index = 0; index < 2; ++index) {
        const FTParagraph& original = *document->getParagraph(index);
        const FTParagraph& duplicate = *copy->getParagraph(index);
        EXPECT_NE(duplicate.getId(), original.getId());
        EXPECT_EQ(duplicate.getParagraphAttributes(), original.getParagraphAttributes());
        EXPECT_EQ(duplicate.getAbsoluteIndex(), index);
        EXPECT_EQ(duplicate.parentControl(), &other);
        // Different item pointers mean the runs themselves were duplicated, not shared between the
        // two documents.
        EXPECT_NE(duplicate.getItem(0), original.getItem(0));
    }
    EXPECT_FALSE(copy->hasParagraphStyle(QStringLiteral("Heading")));
    EXPECT_TRUE(copy->getDefaultTabStops().empty());
    EXPECT_EQ(copy->getDisplayMargins(), (FTUtilities::DisplayMargins{1, 1, 1, 1}));

    // Offset 2 is the end of "ef", so the copy's paragraph grows while the original must still
    // read "ef".
    copy->getParagraph(1)->insertString(FTParagraphOffset(2), QStringLiteral("gh"));
    EXPECT_EQ(Describe(), QStringLiteral("ab|→|*cd\nef"));

    // The interface's copy is one for the document's own control.
    const auto own = std::dynamic_pointer_cast<FTDocument>(document->Clone());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->parentControl(), &control);
    EXPECT_TRUE(own->Equals(document));
}

TEST_F(FTDocumentCopyTest, ASegmentIsInsertedIntoAnotherControlsDocumentAsAPaste)
{
    Build(QStringLiteral("xyz"));
    otherDocument->setXML(document->getXML());
    const std::vector<FTParagraphPtr> source = Build(QStringLiteral("abcd\n*ef"));
    source.back()->setAlignment(3);
    FTSegment segment;
    // Item positions count from 1 and include both ends: 3 to 4 of "abcd" is "cd".
    segment.addParagraph(*source.front(), FTItemPosition(3), FTItemPosition(4));
    segment.addParagraph(*source.back());

    otherDocument->setInsertionPoint(0, 1, false);
    otherDocument->insertSegment(segment);
    // The caret splits "xyz" after "x". "cd" joins the "x" in one run, and "yz" follows the
    // fragment's last paragraph, as a run of its own because "ef" is bold.
    EXPECT_EQ(Describe(*otherDocument), QStringLiteral("xcd\n*ef|yz"));
    EXPECT_EQ(otherDocument->getParagraph(1)->getAlignment(), 3);
    EXPECT_EQ(Describe(), QStringLiteral("abcd\n*ef"));
    // The fragment is left with the receiving control, not the one that wrote it.
    EXPECT_EQ(segment.getParagraph(0)->parentControl(), &other);

    // An empty fragment is one empty paragraph, which adds nothing.
    FTSegment empty;
    otherDocument->setInsertionPoint(0, 1, false);
    otherDocument->insertSegment(empty);
    EXPECT_EQ(Describe(*otherDocument), QStringLiteral("xcd\n*ef|yz"));
}

TEST_F(FTDocumentCopyTest, DocumentsAreEqualByTextAndRunStyles)
{
    struct Case
    {
        QString one;
        QString another;
        // Expected to make no difference to the result.
        bool alignAnother; // the other's paragraphs aligned right, with a tab stop
        int32_t expected;
        // Left empty where the documents are not read back.
        QString merged; // both documents afterwards
    };
    // Equal despite differences are letter case, a marker against a picture, and text cut into
    // several runs of one style. Comparing also joins such runs: "a|b" reads "ab" afterwards.
    const Case cases[] = {
        {QStringLiteral("ab\ncd"), QStringLiteral("ab\ncd"), false, 0, QStringLiteral("ab\ncd")},
        {QStringLiteral("AB\ncd"), QStringLiteral("ab\nCD"), true, 0, QString()},
        {QStringLiteral("a|b\nc|d"), QStringLiteral("ab\ncd"), false, 0, QStringLiteral("ab\ncd")},
        {QStringLiteral("ab|◆|cd"), QStringLiteral("ab|▣|cd"), false, 0, QString()},
        {QStringLiteral("ab"), QStringLiteral("ab\ncd"), false, -1, QString()},
        {QStringLiteral("*ab"), QStringLiteral("ab"), false, -1, QString()},
        {QStringLiteral("ab|→|cd"), QStringLiteral("ab|cd"), false, -1, QString()},
        {QStringLiteral("ab|→|cd"), QStringLiteral("ab|▣|cd"), false, -1, QString()},
        {QStringLiteral("ab|cd"), QStringLiteral("ab|*cd"), false, -1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.one + QStringLiteral(" / ") + c.another).toStdString());
        Build(c.one);
        BuildOther(c.another);
        if (c.alignAnother)
            for (int32_t index = 0; index < otherDocument->getParagraphCount(); ++index) {
                otherDocument->getParagraph(index)->setAlignment(3);
                otherDocument->getParagraph(index)->addTabStop(1, 2.0);
            }
        // Compared once in each direction, before the notation is read.
        EXPECT_EQ(document->operator_compare(otherDocument.get()), c.expected);
        EXPECT_EQ(otherDocument->Equals(document), c.expected == 0);
        if (!c.merged.isEmpty()) {
            EXPECT_EQ(Describe(), c.merged);
            EXPECT_EQ(Describe(*otherDocument), c.merged);
        }
    }
    EXPECT_EQ(document->operator_compare(document.get()), 0);
    EXPECT_FALSE(document->Equals(nullptr));
    EXPECT_FALSE(document->Equals(VizuBounds::New(0, 0, 1, 1)));
    // Null is handled differently by each call: Equals answers false, the document's comparison
    // throws, and a paragraph's comparison gives -1.
    EXPECT_THROW(document->operator_compare(nullptr), FTException);
    EXPECT_EQ(document->getParagraph(0)->operator_compare(nullptr), -1);
}

TEST_F(FTDocumentCopyTest, DumpsAndTheStructureWalk)
{
    const std::vector<FTParagraphPtr> built = Build(QStringLiteral("ab\ncd\nef"));
    const QString rule(39, QLatin1Char('-'));
    const QString third = built.at(2)->dump();
    EXPECT_TRUE(
        third.startsWith(rule + QStringLiteral("\nParagraph index: 2\n") + rule + QStringLiteral("\n\n")))
        << third.toStdString();
    EXPECT_TRUE(third.contains(QStringLiteral("Start Position: 1")));

    QString blocks;
    for (const FTParagraphPtr& paragraph : built)
        blocks += paragraph->dump() + EndOfLine() + EndOfLine();
    // Each block is followed by two line ends here, but the document's dump stops one short after
    // the last, hence the one added.
    EXPECT_EQ(document->dump() + EndOfLine(), blocks) << "every block followed by an empty line";

    // Paragraphs never laid out on a page cannot be reached from one.
    EXPECT_THROW(document->audit(), FTException);
    document->addNewPage(0, false);
    // Every paragraph needs its proxy on the page before the audit can pass.
    for (const FTParagraphPtr& paragraph : built)
        paragraph->addFullProxy(0, 0.0);
    EXPECT_NO_THROW(document->audit());
    document->clearParagraphs();
    // Without paragraphs there is nothing the walk could fail to reach.
    EXPECT_NO_THROW(document->audit());
}

} // namespace
