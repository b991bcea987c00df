/*
 * Checks how a document takes content away: one character at the caret, a range between two
 * points, the selection, or everything. A test builds paragraphs from a notation that separates
 * them by newlines, with their breaks listed in the same order as type/style pairs, makes the
 * deletion, and compares texts, breaks and caret as strings. The common rule is that when
 * paragraphs become one, the break of the last one survives.
 */
#include "EditingTestSupport.h"
#include "textkit/document/FTStyleTable.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <gtest/gtest.h>

namespace {

class FTDocumentDeletingTest : public kittest::EditingFixture
{
};

TEST_F(FTDocumentDeletingTest, DeleteCharacterJoinsAtParagraphEdges)
{
    struct Case
    {
        QString notation;
        QString endings;
        int32_t paragraph;
        int32_t offset;
        bool forward;
        QString texts;
        QString after;
        QString caret;
        bool joined;
    };
    // The bars set the marker apart as an item of its own. It fills one position, so in the last
    // case offset 2 stands right after it and deleting backward takes the caret to 1.
    const QString marker = QStringLiteral("|") + kMarker + QStringLiteral("|");
    // The first two cases make the same join from either side: backward at (1, 0) and forward at
    // (0, 2) both give "abcd", with 100/1 from "cd" and the caret where the texts met. At the
    // outer ends of the document there is nothing to join, so text, breaks and caret stay.
    const Case cases[] = {
        {QStringLiteral("ab\ncd"), QStringLiteral("101/2 100/1"), 1, 0, false, QStringLiteral("abcd"),
         QStringLiteral("100/1"), QStringLiteral("(0, 2)"), true},
        {QStringLiteral("ab\ncd"), QStringLiteral("101/2 100/1"), 0, 2, true, QStringLiteral("abcd"),
         QStringLiteral("100/1"), QStringLiteral("(0, 2)"), true},
        // A caret one past the text stands at its end.
        {QStringLiteral("ab\ncd"), QStringLiteral("101/2 100/1"), 0, 3, true, QStringLiteral("abcd"),
         QStringLiteral("100/1"), QStringLiteral("(0, 2)"), true},
        {QStringLiteral("ab\ncd"), QStringLiteral("101/2 100/1"), 0, 3, false, QStringLiteral("a/cd"),
         QStringLiteral("101/2 100/1"), QStringLiteral("(0, 1)"), false},
        {QStringLiteral("ab\ncd"), QStringLiteral("101/2 100/1"), 0, 0, false, QStringLiteral("ab/cd"),
         QStringLiteral("101/2 100/1"), QStringLiteral("(0, 0)"), false},
        {QStringLiteral("ab\ncd"), QStringLiteral("101/2 100/1"), 1, 2, true, QStringLiteral("ab/cd"),
         QStringLiteral("101/2 100/1"), QStringLiteral("(1, 2)"), false},
        {QStringLiteral("abc"), QStringLiteral("0/-1"), 0, 1, true, QStringLiteral("ac"),
         QStringLiteral("0/-1"), QStringLiteral("(0, 1)"), false},
        {QStringLiteral("a") + marker + QStringLiteral("b"), QStringLiteral("0/-1"), 0, 2, false,
         QStringLiteral("ab"), QStringLiteral("0/-1"), QStringLiteral("(0, 1)"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 (%2, %3) %4")
                         .arg(c.notation)
                         .arg(c.paragraph)
                         .arg(c.offset)
                         .arg(c.forward)
                         .toStdString());
        BuildWithEndings(c.notation, c.endings);
        document->setInsertionPoint(c.paragraph, c.offset, false);
        // Must start non-null: otherwise the null check below would pass even if deleteCharacter
        // left it alone when nothing was joined.
        FTParagraphPtr removed = document->getParagraph(0);
        EXPECT_EQ(document->deleteCharacter(c.forward, removed), c.joined);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(Endings(), c.after);
        EXPECT_EQ(Caret(), c.caret);
        EXPECT_EQ(removed != nullptr, c.joined);
        EXPECT_EQ(document->getParagraph(0)->getAbsoluteIndex(), 0);
    }
}

// It holds what an undo needs to split the paragraphs again: the gone one's
// attributes and the break that stood between the two.
TEST_F(FTDocumentDeletingTest, TheRemovedParagraphKeepsTheGoneOnesAttributesAndTheBreakBetween)
{
    BuildWithEndings(QStringLiteral("ab\ncd"), QStringLiteral("101/2 100/1"));
    // Set on the second paragraph alone, so the alignment tells whose attributes the removed
    // paragraph carries.
    document->getParagraph(1)->setAlignment(3);
    document->setInsertionPoint(1, 0, false);
    FTParagraphPtr removed;
    ASSERT_TRUE(document->deleteCharacter(false, removed));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->getLength(), 0);
    EXPECT_EQ(removed->getAlignment(), 3);
    // The 101/2 stood after "ab", so the removed paragraph pairs the alignment of "cd" with the
    // break of its neighbour, while the joined one ends with the 100 that "cd" brought along.
    EXPECT_EQ(QMModule_FTC::GetLineEnding(*removed), 101);
    EXPECT_EQ(QMModule_FTC::GetLineEndingStyle(*removed), 2);
    EXPECT_EQ(QMModule_FTC::GetLineEnding(*document->getParagraph(0)), 100);
}

TEST_F(FTDocumentDeletingTest, DeleteSegmentLeavesOneParagraphWithTheLastBreak)
{
    struct Case
    {
        QString notation;
        QString endings;
        int32_t fromParagraph;
        int32_t fromOffset;
        int32_t toParagraph;
        int32_t toOffset;
        QString texts;
        QString after;
    };
    // In the fourth case "a" and "ef" join, 101/1 and 104/3 go with the deleted text, 100/2 stays
    // and "gh" is not touched. Deleting from the first position to the last still leaves one empty
    // paragraph. Paragraph 5 in the final case does not exist, and then nothing is deleted.
    const Case cases[] = {
        {QStringLiteral("abcdef"), QStringLiteral("101/1"), 0, 1, 0, 3, QStringLiteral("adef"),
         QStringLiteral("101/1")},
        {QStringLiteral("abc\ndef"), QStringLiteral("101/1 100/2"), 0, 1, 1, 3, QStringLiteral("a"),
         QStringLiteral("100/2")},
        {QStringLiteral("abc\ndef"), QStringLiteral("101/1 100/2"), 0, 1, 1, 1, QStringLiteral("aef"),
         QStringLiteral("100/2")},
        {QStringLiteral("abc\nxy\ndef\ngh"), QStringLiteral("101/1 104/3 100/2 0/-1"), 0, 1, 2, 1,
         QStringLiteral("aef/gh"), QStringLiteral("100/2 0/-1")},
        {QStringLiteral("abc\nxy\ndef"), QStringLiteral("101/1 104/3 100/2"), 0, 0, 2, 3, QString(),
         QStringLiteral("100/2")},
        // Reversed ends delete the same range.
        {QStringLiteral("abc\ndef"), QStringLiteral("101/1 100/2"), 1, 1, 0, 1, QStringLiteral("aef"),
         QStringLiteral("100/2")},
        {QStringLiteral("abc\ndef"), QStringLiteral("101/1 100/2"), 0, 1, 5, 1, QStringLiteral("abc/def"),
         QStringLiteral("101/1 100/2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation.toStdString());
        BuildWithEndings(c.notation, c.endings);
        document->deleteSegment(At(c.fromParagraph, c.fromOffset).get(), At(c.toParagraph, c.toOffset).get());
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(Endings(), c.after);
        // The numbering has to close the gap that removed paragraphs leave.
        EXPECT_EQ(Indexes().back(), document->getParagraphCount() - 1);
    }
    Build(QStringLiteral("abc"));
    document->deleteSegment(nullptr, At(0, 2).get());
    EXPECT_EQ(Texts(), QStringLiteral("abc"));
}

TEST_F(FTDocumentDeletingTest, DeleteSelectedLeavesTheCaretAtTheStart)
{
    Build(QStringLiteral("abc\ndef"));
    document->setInsertionPoint(1, 2, false);
    // Without a selection this changes neither the text nor the caret.
    document->deleteSelected();
    EXPECT_EQ(Texts(), QStringLiteral("abc/def"));
    EXPECT_EQ(Caret(), QStringLiteral("(1, 2)"));

    Select(0, 2, 1, 1);
    document->deleteSelected();
    EXPECT_EQ(Texts(), QStringLiteral("abef"));
    EXPECT_EQ(Caret(), QStringLiteral("(0, 2)"));
    EXPECT_FALSE(document->isSelected(true));
}

TEST_F(FTDocumentDeletingTest, KitXmlInsertionReplacesTheSelection)
{
    Build(QStringLiteral("q"));
    // Read out before the next Build, which replaces the content. Its single paragraph goes in as
    // text between "x" and "z" and adds no paragraph.
    const QString xml = document->getXML();
    Build(QStringLiteral("xyz"));
    Select(0, 1, 0, 2);
    document->insertXmlString(xml, false, false);
    EXPECT_EQ(Texts(), QStringLiteral("xqz"));
    EXPECT_FALSE(document->isSelected(false));
}

TEST_F(FTDocumentDeletingTest, DeleteAllLeavesOneComposedEmptyParagraphAndTheStyles)
{
    auto style = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("Kept"));
    document->addCharacterStyle(style);
    Build(QStringLiteral("abc\ndef\nghi"));
    Select(0, 1, 2, 1);
    document->deleteAll();
    EXPECT_EQ(document->getParagraphCount(), 1);
    EXPECT_EQ(Texts(), QString());
    EXPECT_EQ(document->getNumberOfPages(), 1);
    // Clean and with one line: the remaining paragraph is already composed when deleteAll returns,
    // so no later pass is needed to give it a line for the caret.
    EXPECT_FALSE(document->getParagraph(0)->isDirty());
    EXPECT_EQ(document->getParagraph(0)->getLineCount(), 1);
    EXPECT_FALSE(document->isSelected(true));
    EXPECT_EQ(Caret(), QStringLiteral("(0, 0)"));
    EXPECT_EQ(document->getCharacterStyle(style->getId()), style);
}

} // namespace
