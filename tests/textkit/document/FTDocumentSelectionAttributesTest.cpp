/*
 * Checks which value a document reports for its selection, from bold, font and colour to alignment
 * and line spacing. The answer comes from the selected runs or paragraphs if there is a selection,
 * from the caret's place if there is none, and from fixed defaults if the caret has no position
 * either. Where the values differ, the numeric queries give zero and the font name is empty,
 * unless a sought value turns up first. The colour queries return the first run's colour instead
 * and report through a flag whether all share it.
 */
#include "EditingTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr FTColor kRed = 0xFF0000;
constexpr FTColor kBlue = 0x0000FF;

class FTDocumentSelectionAttributesTest : public kittest::EditingFixture
{
protected:
    // Returns the document's own run, so a test can change it in place. The cast to a reference
    // throws if the item is a tab or a picture, which fails the test at once.
    FTStyleRun& RunAt(int32_t paragraph, int32_t item)
    {
        return dynamic_cast<FTStyleRun&>(*document->getParagraph(paragraph)->getItem(item));
    }
    // One paragraph of runs "a", "b", "c"... selected whole.
    void SelectRuns(const QString& line)
    {
        Build(line);
        Select(0, 0, 0, document->getParagraph(0)->getLength());
    }
};

TEST_F(FTDocumentSelectionAttributesTest, FlagsAskForAnyOrAll)
{
    // The argument true asks whether any run has the flag, false whether all have it: "*a|b|*c" is
    // bold for the first question and not for the second.
    struct Case
    {
        QString line;
        bool any;
        bool all;
    };
    const Case cases[] = {
        {QStringLiteral("*a|b|*c"), true, false},
        {QStringLiteral("*a|*b"), true, true},
        {QStringLiteral("a|b"), false, false},
        {QStringLiteral("a|") + kTab + QStringLiteral("|b"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        SelectRuns(c.line);
        EXPECT_EQ(document->selectionBold(true), c.any);
        EXPECT_EQ(document->selectionBold(false), c.all);
    }
    // A selection ending at the start of a paragraph takes that paragraph's first run, emptied.
    Build(QStringLiteral("*ab\ncd"));
    Select(0, 0, 1, 0);
    EXPECT_FALSE(document->selectionBold(false));
}

TEST_F(FTDocumentSelectionAttributesTest, ACollapsedSelectionExaminesNothing)
{
    Build(QStringLiteral("*ab"));
    Select(0, 1, 0, 1);
    // The two ends coincide, yet this counts as a selection. If it did not, the caret's bold run
    // could answer and the checks below would test something else.
    ASSERT_TRUE(document->isSelected(false));
    // With no run to look at, "all" holds and "any" does not.
    EXPECT_TRUE(document->selectionBold(false));
    EXPECT_FALSE(document->selectionBold(true));
    EXPECT_EQ(document->selectionFontName(QString()), QString());
    EXPECT_EQ(document->selectionFontSize(-1), 0);
    EXPECT_EQ(document->selectionAlignment(-1), 0);
    EXPECT_EQ(document->selectionLineSpacing(-1.0), 0.0);
    // Starts as false so that the true expected below must have been written by the call.
    bool single = false;
    EXPECT_EQ(document->selectionFontColor(single), 0u);
    EXPECT_TRUE(single);
    single = false;
    EXPECT_EQ(document->selectionBackgroundColor(single), 0u);
    EXPECT_TRUE(single);
}

TEST_F(FTDocumentSelectionAttributesTest, TheCaretsRunAnswersWithoutASelection)
{
    Build(QStringLiteral("a|*bc|d"));
    // Offset 2 lies between "b" and "c", inside the bold run that is item 1 of the paragraph.
    document->setInsertionPoint(0, 2, false);
    EXPECT_TRUE(document->selectionBold(true));
    EXPECT_TRUE(document->selectionBold(false));
    RunAt(0, 1).textColor = kRed;
    bool single = false;
    EXPECT_EQ(document->selectionFontColor(single), kRed);
    EXPECT_TRUE(single);

    Build(QString());
    document->setInsertionPoint(0, 0, false);
    // Even an empty paragraph has a run, which carries the style at the caret.
    RunAt(0, 0).italic = true;
    EXPECT_TRUE(document->selectionItalic(false));

    // From here on there is neither a selection nor a caret position. Line spacing then falls back
    // to 1.0, not to the 0.0 of a collapsed selection, and the flag, still true from above, must
    // be set to false.
    document->getInsertionPoint()->reset();
    EXPECT_FALSE(document->selectionItalic(true));
    EXPECT_EQ(document->selectionAlignment(-1), 0);
    EXPECT_EQ(document->selectionLineSpacing(-1.0), 1.0);
    EXPECT_EQ(document->selectionFontColor(single), 0u);
    EXPECT_FALSE(single);
    EXPECT_EQ(document->selectionBackgroundColor(single), 0xFFFFFFu);
    EXPECT_FALSE(single);
}

TEST_F(FTDocumentSelectionAttributesTest, SoughtValuesAndMixedSizes)
{
    struct Case
    {
        std::vector<int32_t> sizes;
        int32_t sought;
        int32_t result;
    };
    // Runs are taken in order, and a match with the sought size is tried before a difference from
    // the first run. With 14, 12 and 12 sought, the second run differs but matches, so 12 is
    // returned. With 14, 16, 12 the 16 ends the search before the 12 is reached, which gives 0. If
    // the sought size does not occur, a size shared by all is returned, as 14 is in the last case.
    const Case cases[] = {
        {{12, 14}, -1, 0}, {{12, 12}, -1, 12}, {{14, 12}, 12, 12}, {{14, 16, 12}, 12, 0}, {{14, 14}, 12, 14},
    };
    for (const Case& c : cases) {
        QStringList line;
        for (size_t index = 0; index < c.sizes.size(); ++index)
            line << QString(QChar('a' + static_cast<int>(index)));
        SelectRuns(line.join(QLatin1Char('|')));
        for (size_t index = 0; index < c.sizes.size(); ++index)
            RunAt(0, static_cast<int32_t>(index)).setFontSize(c.sizes.at(index));
        EXPECT_EQ(document->selectionFontSize(c.sought), c.result) << c.sizes.size() << " " << c.sought;
    }

    SelectRuns(QStringLiteral("a|b|c"));
    RunAt(0, 0).setFont(QStringLiteral("Helvetica"));
    RunAt(0, 1).setFont(QStringLiteral("HELVETICA"));
    RunAt(0, 2).setFont(QStringLiteral("helvetica"));
    // Names are compared without regard to case. The answer has the spelling of the first run, or
    // that of the sought name if one is given.
    EXPECT_EQ(document->selectionFontName(QString()), QStringLiteral("Helvetica"));
    EXPECT_EQ(document->selectionFontName(QStringLiteral("hELVETICA")), QStringLiteral("hELVETICA"));
    RunAt(0, 2).setFont(QStringLiteral("Courier"));
    EXPECT_EQ(document->selectionFontName(QString()), QString());
}

TEST_F(FTDocumentSelectionAttributesTest, ParagraphValuesAcrossTheSelection)
{
    Build(QStringLiteral("ab\ncd\nef"));
    document->getParagraph(0)->setAlignment(2);
    document->getParagraph(1)->setAlignment(2);
    document->getParagraph(2)->setAlignment(3);
    document->getParagraph(2)->setLineSpacing(2.0);
    // Covers only parts of paragraphs 0 and 1, but paragraph values count for each paragraph the
    // selection touches. The third, with its own alignment and spacing, stays outside.
    Select(0, 1, 1, 1);
    EXPECT_EQ(document->selectionAlignment(-1), 2);
    EXPECT_EQ(document->selectionLineSpacing(-1.0), 1.0);
    Select(0, 1, 2, 1);
    EXPECT_EQ(document->selectionAlignment(-1), 0);
    // The sought value comes before the first difference is seen.
    EXPECT_EQ(document->selectionAlignment(3), 3);
    document->getParagraph(0)->setAlignment(1);
    // The alignments are now 1, 2 and 3, so the second paragraph differs before the sought 3 is
    // reached.
    EXPECT_EQ(document->selectionAlignment(3), 0);
    EXPECT_EQ(document->selectionLineSpacing(-1.0), 0.0);
    // The first paragraph already has the sought spacing, so the 2.0 of the third is not reached.
    EXPECT_EQ(document->selectionLineSpacing(1.0), 1.0);
}

TEST_F(FTDocumentSelectionAttributesTest, ColoursAreSingleOnlyWhenAllRunsShareThem)
{
    bool single = false;
    SelectRuns(QStringLiteral("a|b"));
    RunAt(0, 0).textColor = kRed;
    RunAt(0, 1).textColor = kBlue;
    EXPECT_EQ(document->selectionFontColor(single), kRed);
    EXPECT_FALSE(single);
    RunAt(0, 1).textColor = kRed;
    EXPECT_EQ(document->selectionFontColor(single), kRed);
    EXPECT_TRUE(single);
    RunAt(0, 1).changeBackgroundColor(kBlue);
    // As with the text colour, a mixed selection answers with the first run's value, and only the
    // flag tells that others differ.
    EXPECT_EQ(document->selectionBackgroundColor(single), RunAt(0, 0).getBackgroundColor());
    EXPECT_FALSE(single);
}

TEST_F(FTDocumentSelectionAttributesTest, SelectedParagraphsAreTheFirstBlock)
{
    Build(QStringLiteral("a\nb\nc\nd\ne\nf"));
    document->setInsertionPoint(4, 0, false);
    EXPECT_EQ(document->getSelectedParagraphs(), std::vector<FTParagraphPtr>{document->getParagraph(4)});
    // Selects paragraphs directly, leaving a gap at 4, where the caret stands. The block 1 to 3
    // ends at the gap, so 5 is left out, and the caret's paragraph no longer counts.
    for (const int32_t index : {1, 2, 3, 5})
        document->getParagraph(index)->selectAll();
    const std::vector<FTParagraphPtr> expected = {document->getParagraph(1), document->getParagraph(2),
                                                  document->getParagraph(3)};
    EXPECT_EQ(document->getSelectedParagraphs(), expected);
    for (const int32_t index : {1, 2, 3, 5})
        document->getParagraph(index)->deselectAll();
    document->getInsertionPoint()->reset();
    // With nothing selected and no caret position the list holds one null pointer and is not
    // empty, so callers must check the entry and not just the size.
    EXPECT_EQ(document->getSelectedParagraphs(), std::vector<FTParagraphPtr>{nullptr});
}

TEST_F(FTDocumentSelectionAttributesTest, StyleRunAtTheCaret)
{
    struct Case
    {
        QString line;
        int32_t offset;
        QString run;
    };
    // Offset 3 in the third case lies right behind the picture, and the run before the picture
    // answers, not "cd" after it. A paragraph whose only item is a tab gives no run at its end.
    const Case cases[] = {
        {QStringLiteral("ab|*cd"), 0, QStringLiteral("ab")},
        {QStringLiteral("ab|*cd"), 3, QStringLiteral("*cd")},
        {QStringLiteral("ab|") + kPicture + QStringLiteral("|cd"), 3, QStringLiteral("ab")},
        {kTab, 1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        Build(c.line);
        document->setInsertionPoint(0, c.offset, false);
        const auto run = document->getCurrentStyleRun();
        EXPECT_EQ(run ? Describe(*run) : QString(), c.run);
    }
    Build(QStringLiteral("*ab|") + kTab + QStringLiteral("|cd"));
    // Behind the tab the copy leaves bold off; at offset 2, the end of the bold run, it turns it
    // on.
    document->setInsertionPoint(0, 3, false);
    auto target = Run(QString());
    document->copyStyleAtInsertion(*target);
    EXPECT_FALSE(target->bold);
    document->setInsertionPoint(0, 2, false);
    document->copyStyleAtInsertion(*target);
    EXPECT_TRUE(target->bold);
}

} // namespace
