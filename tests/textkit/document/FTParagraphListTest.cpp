/*
 * Checks how a document keeps its list of paragraphs through adding, splitting, removing,
 * combining and composing. Build turns a short notation into paragraphs and Describe turns them
 * back: a line feed separates paragraphs, a bar separates runs, an arrow is a tab and a star marks
 * a bold run. Besides the text, the tests follow three things that must stay in step with the
 * list: each paragraph's absolute index, its line ending of type and style, and the hyperlink of
 * its break. The operations differ in which of these they renumber, hand over or drop.
 */
#include "DocumentTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

class FTParagraphListTest : public kittest::DocumentFixture
{
protected:
    using Ending = std::pair<int32_t, int32_t>; // type, style

    // Gives the paragraphs from the first on the listed endings. The list must not be longer than
    // the document, because each looked-up paragraph is dereferenced without a check.
    void SetEndings(const std::vector<Ending>& endings)
    {
        for (size_t index = 0; index < endings.size(); ++index)
            QMModule_FTC::SetLineEnding(*document->getParagraph(static_cast<int32_t>(index)),
                                        endings[index].first, endings[index].second);
    }
    std::vector<Ending> Endings()
    {
        std::vector<Ending> endings;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index) {
            FTParagraph& paragraph = *document->getParagraph(index);
            endings.emplace_back(QMModule_FTC::GetLineEnding(paragraph),
                                 QMModule_FTC::GetLineEndingStyle(paragraph));
        }
        return endings;
    }
};

TEST_F(FTParagraphListTest, LookupsStartsAndLengths)
{
    struct Case
    {
        QString notation;
        std::vector<int32_t> starts; // for every index up to the count
    };
    // A start is the sum of the lengths before it. A tab counts as one character and a paragraph
    // break as none, so "ab", tab, "cd" puts the next paragraph at 5, and an empty paragraph
    // shares its start with the one after it.
    const Case cases[] = {
        {QStringLiteral("abcde\n\nabcd\nabc"), {0, 5, 5, 9, 12}},
        {QStringLiteral("\n"), {0, 0, 0}},
        {QStringLiteral("ab|→|cd\nx"), {0, 5, 6}},
    };
    for (const Case& c : cases) {
        Build(c.notation);
        const int32_t count = document->getParagraphCount();
        // The index equal to the count is allowed and gives the document's length; one further
        // throws.
        for (int32_t index = 0; index <= count; ++index)
            EXPECT_EQ(document->getParagraphStart(index), c.starts[static_cast<size_t>(index)])
                << c.notation.toStdString() << " index " << index;
        EXPECT_EQ(document->getLength(), c.starts.back());
        EXPECT_THROW(document->getParagraphStart(count + 1), FTException);
        for (int32_t index = 0; index < count; ++index)
            EXPECT_EQ(document->getParagraphStart(*document->getParagraph(index)),
                      c.starts[static_cast<size_t>(index)]);
        // Unlike getParagraphStart, the lookups answer an index outside the list with null rather
        // than an exception.
        EXPECT_FALSE(document->getParagraph(-1) || document->getParagraph(count));
        EXPECT_FALSE(document->getNextParagraph(count - 1) || document->getPreviousParagraph(0));
        EXPECT_EQ(document->getNextParagraph(0), document->getParagraph(1));
    }
    // A paragraph that is not in the list gets no error: its start is the full length, as if it
    // stood behind the last one.
    const FTParagraphPtr outside = std::make_shared<FTParagraph>(&control, -1, 0);
    EXPECT_EQ(document->getParagraphStart(*outside), document->getLength());
    EXPECT_EQ(document->getLineCount(), 0) << "nothing composed yet";
}

TEST_F(FTParagraphListTest, AddingAndInsertingKeepIndexesEqualToPlaces)
{
    document->clearParagraphs();
    const FTParagraphPtr first = document->addNewParagraph(nullptr);
    EXPECT_EQ(first->getAbsoluteIndex(), 0);
    EXPECT_EQ(first->getParagraphStyle(), 0);
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{0}));

    Build(QStringLiteral("a\nb\nc"));
    // The new paragraph goes directly behind the given one and the later ones move up by one
    // index. Only the new one becomes dirty, not those that were merely renumbered.
    const FTParagraphPtr added = document->addNewParagraph(document->getParagraph(0).get());
    EXPECT_EQ(Describe(), QStringLiteral("a\n\nb\nc"));
    EXPECT_EQ(added, document->getParagraph(1));
    EXPECT_EQ(Indexes(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{1}));

    // Without arguments the new paragraph goes to the top of the list, so all the others are
    // renumbered.
    const FTParagraphPtr top = document->insertNewParagraph();
    EXPECT_EQ(document->getParagraph(0), top);
    EXPECT_EQ(Describe(), QStringLiteral("\na\n\nb\nc"));
    EXPECT_EQ(Indexes(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(document->getNextAbsoluteIndex(), 5);

    // The place to add at comes from the given paragraph's own index. Here that is 7 in a list of
    // five, so the call throws and must leave the list as it was.
    const FTParagraphPtr stray = std::make_shared<FTParagraph>(&control, 7, 0);
    EXPECT_THROW(document->addNewParagraph(stray.get()), FTException) << "an index past the list";
    EXPECT_EQ(document->getParagraphCount(), 5);

    document->setDefaultParagraphStyle(nullptr);
    EXPECT_THROW(document->addNewParagraph(nullptr), FTException);
    EXPECT_THROW(document->insertNewParagraph(), FTException);
    EXPECT_EQ(document->getParagraphCount(), 5) << "the failure comes before the list changes";
}

TEST_F(FTParagraphListTest, SplittingAParagraph)
{
    struct Case
    {
        QString notation;
        int32_t paragraph;
        // Counted in UTF-16 units from the paragraph's start. An offset past the end, such as 9 in
        // "abcde", acts like the end and leaves an empty second half.
        int32_t offset;
        QString after;
    };
    const Case cases[] = {
        {QStringLiteral("abcde"), 0, 2, QStringLiteral("ab\ncde")},
        {QStringLiteral("abcde"), 0, 0, QStringLiteral("\nabcde")},
        {QStringLiteral("abcde"), 0, 5, QStringLiteral("abcde\n")},
        {QStringLiteral("abcde"), 0, 9, QStringLiteral("abcde\n")},
        // Before a tab the second half starts with an empty run of the look
        // before the split, which typing there takes.
        {QStringLiteral("ab|→|cd"), 0, 2, QStringLiteral("ab\n|→|cd")},
        {QStringLiteral("ab|→|cd"), 0, 3, QStringLiteral("ab|→|\ncd")},
        // Runs of one look are merged before the split.
        {QStringLiteral("ab|cd"), 0, 2, QStringLiteral("ab\ncd")},
        {QStringLiteral("ab|*cd"), 0, 2, QStringLiteral("ab|*\n|*cd")},
        {QStringLiteral("x\nabc\ny"), 1, 1, QStringLiteral("x\na\nbc\ny")},
        // Never between the halves of a surrogate pair: the split moves behind it.
        {QStringLiteral("a\U0001F600b"), 0, 2, QStringLiteral("a\U0001F600\nb")},
        {QStringLiteral("ab|*\U0001F600c"), 0, 3, QStringLiteral("ab|*\U0001F600\n*c")},
        {QStringLiteral("\U0001F600"), 0, 1, QStringLiteral("\U0001F600\n")},
    };
    // The paragraph passed in stays in the list as the first half, and the returned one is the
    // second half, directly behind it. Where the split falls between two looks, as in "ab|*cd" at
    // 2, each half gets an empty run in the look of the other side.
    for (const Case& c : cases) {
        Build(c.notation);
        control.clearRaisedEvents();
        FTParagraph& split = *document->getParagraph(c.paragraph);
        const FTParagraphPtr second = document->insertNewParagraph(split, c.offset);
        EXPECT_EQ(Describe(), c.after) << c.notation.toStdString() << " at " << c.offset;
        EXPECT_EQ(second, document->getParagraph(c.paragraph + 1));
        // The last index equals the count less one only if the paragraphs behind the split were
        // renumbered.
        EXPECT_EQ(Indexes().back(), document->getParagraphCount() - 1);
        EXPECT_EQ(document->getInsertionOffset()->dump(),
                  QStringLiteral("(%1, 0, False)").arg(c.paragraph + 1))
            << "the caret at the second half's start";
    }

    // What nothing follows is an empty run in the style of the last run.
    Build(QStringLiteral("ab|cd"));
    auto last = std::dynamic_pointer_cast<FTStyleRun>(document->getParagraph(0)->getItem(1));
    // A different look keeps this run from being merged with "ab" before the split, so the empty
    // run must take its style from "cd" and not from the paragraph's first run.
    last->bold = true;
    last->setFont(QStringLiteral("Other Face"));
    const FTParagraphPtr second = document->insertNewParagraph(*document->getParagraph(0), 4);
    const auto empty = std::dynamic_pointer_cast<FTStyleRun>(second->getItem(0));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->bold);
    EXPECT_EQ(empty->font(), QStringLiteral("Other Face"));
    EXPECT_EQ(Describe(*document->getParagraph(0)), QStringLiteral("ab|*cd")) << "the first half is whole";
}

TEST_F(FTParagraphListTest, SplittingAtAPositionOutsideTheListChangesNothing)
{
    Build(QStringLiteral("ab\ncd"));
    // Paragraph 2 is one past the end of a list of two. This overload reports that with a null
    // result, not an exception.
    const FTInsertionOffset past(document, 2, 0, false);
    EXPECT_FALSE(document->insertNewParagraph(past));
    EXPECT_EQ(Describe(), QStringLiteral("ab\ncd"));
    const FTInsertionOffset inside(document, 1, 1, false);
    ASSERT_TRUE(document->insertNewParagraph(inside));
    EXPECT_EQ(Describe(), QStringLiteral("ab\nc\nd"));
}

TEST_F(FTParagraphListTest, SplittingHandsTheLineEndingTypeToTheSecondHalf)
{
    Build(QStringLiteral("abcd"));
    FTParagraph& first = *document->getParagraph(0);
    // Type 104 goes to both halves, but style 5 stays with the first and the second gets -1. The
    // page break and the alignment are copied.
    QMModule_FTC::SetLineEnding(first, 104, 5);
    const auto link = std::make_shared<Dictionary>();
    QMModule_FTC::SetHyperlinkInfo(first, link);
    first.setPageBreak(true);
    first.setAlignment(3);
    first.addTabStop(1, 2.0);
    const FTParagraphPtr second = document->insertNewParagraph(first, 2);
    EXPECT_EQ(Endings(), (std::vector<Ending>{{104, 5}, {104, -1}}));
    EXPECT_FALSE(QMModule_FTC::GetHyperlinkInfo(*second))
        << "the break's hyperlink stays with the first half";
    EXPECT_EQ(QMModule_FTC::GetHyperlinkInfo(first), link);
    EXPECT_TRUE(second->getPageBreak());
    EXPECT_EQ(second->getAlignment(), 3);
    // If both halves shared one tag dictionary, a later change to one would show up in the other.
    EXPECT_NE(first.tag().ToObject(), second->tag().ToObject()) << "a dictionary of its own";
}

TEST_F(FTParagraphListTest, RemovingAParagraph)
{
    struct Case
    {
        int32_t index;
        QString after;
        std::vector<int32_t> indexes;
        std::vector<Ending> endings;
    };
    // The paragraph before the removed one takes over its ending: removing "b" turns the ending of
    // "a" from {101, 1} into {104, 2}. Removing the first has no such neighbour, so its ending is
    // lost and the others keep theirs.
    const Case cases[] = {
        {1, QStringLiteral("a\nc"), {0, 2}, {{104, 2}, {102, 3}}},
        {0, QStringLiteral("b\nc"), {1, 2}, {{104, 2}, {102, 3}}},
        {2, QStringLiteral("a\nb"), {0, 1}, {{101, 1}, {102, 3}}},
    };
    for (const Case& c : cases) {
        Build(QStringLiteral("a\nb\nc"));
        SetEndings({{101, 1}, {104, 2}, {102, 3}});
        const auto hyperlink = std::make_shared<Dictionary>();
        QMModule_FTC::SetHyperlinkInfo(*document->getParagraph(c.index), hyperlink);
        // This pointer keeps the removed paragraph alive, so its items can still be counted after
        // it has left the list.
        const FTParagraphPtr removed = document->getParagraph(c.index);
        document->removeParagraph(c.index);
        EXPECT_EQ(Describe(), c.after) << c.index;
        // The remaining paragraphs keep their old indexes, so a gap such as 0, 2 is left. Callers
        // that rely on index and place being equal must renumber afterwards; deleteParagraph does.
        EXPECT_EQ(Indexes(), c.indexes) << "no renumbering";
        EXPECT_EQ(Endings(), c.endings);
        EXPECT_EQ(removed->getItemCount(), 0) << "cleared";
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            EXPECT_FALSE(QMModule_FTC::GetHyperlinkInfo(*document->getParagraph(index)))
                << "the break's hyperlink is not handed over";
    }
    EXPECT_THROW(document->removeParagraph(2), FTException);
    EXPECT_THROW(document->removeParagraph(-1), FTException);
    EXPECT_EQ(document->getParagraphCount(), 2);
}

TEST_F(FTParagraphListTest, DeletingByIdRenumbers)
{
    Build(QStringLiteral("a\nb\nc"));
    SetEndings({{101, 1}, {104, 2}, {102, 3}});
    // An id that belongs to no paragraph is ignored without an exception.
    document->deleteParagraph(-5);
    EXPECT_EQ(Describe(), QStringLiteral("a\nb\nc"));
    // The id is not the place in the list, so it is read from the paragraph. The ending moves to
    // the paragraph before, as with removeParagraph, but here the indexes are closed up as well.
    document->deleteParagraph(document->getParagraph(1)->getId());
    EXPECT_EQ(Describe(), QStringLiteral("a\nc"));
    EXPECT_EQ(Indexes(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Endings(), (std::vector<Ending>{{104, 2}, {102, 3}}));
}

TEST_F(FTParagraphListTest, CombiningParagraphs)
{
    struct Case
    {
        int32_t index;
        QString after;
        std::vector<Ending> endings;
    };
    // The paragraph at the index takes in the one behind it and that one's ending: "a" and "b"
    // become one paragraph ending in {104, 2}. Runs of one look merge, and an empty run follows a
    // tab left at the end. For the last paragraph there is nothing to take in, so all stays as it
    // was.
    const Case cases[] = {
        {0, QStringLiteral("ab|→|\nc"), {{104, 2}, {102, 3}}},
        {1, QStringLiteral("a\nb|→|c"), {{101, 1}, {102, 3}}},
        {2, QStringLiteral("a\nb|→\nc"), {{101, 1}, {104, 2}, {102, 3}}},
    };
    for (const Case& c : cases) {
        Build(QStringLiteral("a\nb|→\nc"));
        SetEndings({{101, 1}, {104, 2}, {102, 3}});
        const auto ownLink = std::make_shared<Dictionary>();
        QMModule_FTC::SetHyperlinkInfo(*document->getParagraph(std::min(c.index, 2)), ownLink);
        document->combineParagraphs(c.index);
        EXPECT_EQ(Describe(), c.after) << c.index;
        EXPECT_EQ(Endings(), c.endings);
        EXPECT_EQ(Indexes().back(), document->getParagraphCount() - 1);
        EXPECT_EQ(QMModule_FTC::GetHyperlinkInfo(*document->getParagraph(std::min(c.index, 2))), ownLink)
            << "the merged paragraph keeps its own break hyperlink";
    }
    // Only a negative index throws here; the last index was accepted above.
    EXPECT_THROW(document->combineParagraphs(-1), FTException);
}

TEST_F(FTParagraphListTest, CompositionPutsAnEmptyParagraphAheadOfAFirstOneThatStartsAPage)
{
    document->clearParagraphs();
    // Composing an empty list must not create a paragraph.
    document->compose(0);
    EXPECT_EQ(document->getParagraphCount(), 0);

    Build(QStringLiteral("a\nb"));
    const FTParagraphPtr former = document->getParagraph(0);
    former->setPageBreak(true);
    // Build leaves no paragraph dirty, so this one is marked by hand to give composition something
    // to do.
    former->makeDirty();
    document->compose(0);
    EXPECT_EQ(Describe(), QStringLiteral("\na\nb"));
    // The former first paragraph is still the same object and keeps its page break. The empty one
    // ahead of it fills the first page, which makes two pages.
    EXPECT_EQ(document->getParagraph(1), former);
    EXPECT_FALSE(document->getParagraph(0)->getPageBreak());
    EXPECT_FALSE(document->hasDirtyParagraphs()) << "all three composed";
    EXPECT_EQ(document->getNumberOfPages(), 2);

    // A second composition must not add another empty paragraph: the first one now has no page
    // break.
    document->getParagraph(2)->makeDirty();
    document->compose(0);
    EXPECT_EQ(document->getParagraphCount(), 3);
    EXPECT_FALSE(document->hasDirtyParagraphs());
}

TEST_F(FTParagraphListTest, WordsAreCountedPerParagraph)
{
    // A paragraph break and a tab end a word, but a border between runs does not: "a|b" is one
    // word. Punctuation and a trailing blank add none.
    const std::pair<QString, int32_t> cases[] = {
        {QStringLiteral("ab\ncd"), 2}, {QStringLiteral("x ab\ncd y"), 4}, {QStringLiteral("\n"), 0},
        {QStringLiteral("a|b"), 1},    {QStringLiteral("a|→|b"), 2},      {QStringLiteral("one, two. "), 2},
    };
    for (const auto& [notation, words] : cases) {
        Build(notation);
        EXPECT_EQ(document->getWordCount(), words) << notation.toStdString();
    }
}

TEST_F(FTParagraphListTest, OptimizingMergesRunsOfEveryParagraph)
{
    // Empty runs next to text disappear and neighbours of one look join, but a paragraph that ends
    // in a tab gets an empty run behind it.
    Build(QStringLiteral("a||b\n|a|→\nx|y"));
    document->optimizeAllParagraphs();
    EXPECT_EQ(Describe(), QStringLiteral("ab\na|→|\nxy"));
}

} // namespace
