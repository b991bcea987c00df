// The selection: making a range, the whole document or nothing the selection
// with the paragraphs' marks and the host's SelectionChanged, and what the
// selection holds (length, range, paragraphs, lines, positions).

#include "PagedTestSupport.h"

namespace {

using kittest::PagedFixture;

class FTSelectionTest : public PagedFixture
{
protected:
    FTInsertionOffsetPtr At(int32_t paragraph, int32_t offset, bool bias = false) const
    {
        return std::make_shared<FTInsertionOffset>(document, paragraph, offset, bias);
    }
    // Which paragraphs carry marks, as "0110...".
    QString Marks() const
    {
        QString marks;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            marks += document->getParagraph(index)->hasSelection() ? QLatin1Char('1') : QLatin1Char('0');
        return marks;
    }
    QString Lines()
    {
        Recompose();
        int32_t startParagraph = -1;
        int32_t startLine = -1;
        int32_t endParagraph = -1;
        int32_t endLine = -1;
        document->findSelectionLines(startParagraph, startLine, endParagraph, endLine);
        return QStringLiteral("%1:%2-%3:%4")
            .arg(startParagraph)
            .arg(startLine)
            .arg(endParagraph)
            .arg(endLine);
    }
};

TEST_F(FTSelectionTest, NothingSelected)
{
    caret().setInsertionPoint(3, 30, false, false);
    EXPECT_FALSE(document->isSelected(false));
    EXPECT_EQ(document->getSelectionLength(), 0);
    int32_t first = -1;
    int32_t last = -1;
    document->getSelectedParagraphIndexes(first, last);
    EXPECT_EQ(QStringLiteral("%1-%2").arg(first).arg(last), QStringLiteral("3-3"));
    EXPECT_EQ(Lines(), QStringLiteral("3:1-3:1")) << "the caret's line";
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    document->getSelectionRange(start, end);
    EXPECT_EQ(start->paragraph + start->offset + end->paragraph + end->offset, 0);
    EXPECT_FALSE(document->isPositionSelected(At(0, 0).get()));
}

TEST_F(FTSelectionTest, RangesAndWhatTheyHold)
{
    struct Case
    {
        int32_t startParagraph, start, endParagraph, end;
        const char* range;
        int32_t length;
        const char* marks;
        const char* lines;
    };
    const Case cases[] = {
        {2, 1, 2, 3, "(2, 1, False)(2, 3, False)", 2, "00100", "2:0-2:0"},
        {2, 3, 2, 1, "(2, 1, False)(2, 3, False)", 2, "00100", "2:0-2:0"}, // reversed ends
        {2, 3, 2, 3, "none", 0, "00000", "2:0-2:0"},                       // empty: the caret's line
        {2, 7, 2, 8, "none", 0, "00000", "2:0-2:0"}, // one past the text: nothing either
        {0, 40, 2, 2, "(0, 40, False)(2, 2, False)", 6, "11100", "0:1-2:0"}, // the empty paragraph counts 1
        {0, 0, 3, 0, "(0, 0, True)(3, 0, True)", 51, "11100", "0:0-2:0"},    // an end at a paragraph's start
        {2, 7, 3, 30, "(2, 7, False)(3, 30, False)", 30, "00010", "2:-1-3:1"}, // only P2's end mark
    };
    for (const Case& c : cases) {
        document->selectSegment(c.startParagraph, c.start, c.endParagraph, c.end);
        EXPECT_EQ(Selection(), QLatin1String(c.range)) << c.range;
        EXPECT_EQ(document->getSelectionLength(), c.length) << c.range;
        EXPECT_EQ(Marks(), QLatin1String(c.marks)) << c.range;
        EXPECT_EQ(Lines(), QLatin1String(c.lines)) << c.range;
    }
    document->selectSegment(2, 1, 2, 3);
    struct Asked
    {
        int32_t paragraph, offset;
        bool selected;
    };
    const Asked asked[] = {{2, 0, false}, {2, 1, true},  {2, 2, true},
                           {2, 3, true},  {2, 4, false}, {3, 0, false}};
    for (const Asked& a : asked)
        EXPECT_EQ(document->isPositionSelected(At(a.paragraph, a.offset).get()), a.selected) << a.offset;
    FTInsertionOffset unset(document);
    unset.clear();
    EXPECT_FALSE(document->isPositionSelected(&unset));
}

TEST_F(FTSelectionTest, TheEndsPassedGetTheirParagraphsBiases)
{
    const FTInsertionOffsetPtr start = At(2, 0, false);
    const FTInsertionOffsetPtr end = At(2, 7, true);
    document->selectSegment(end, start);
    EXPECT_EQ(start->dump() + end->dump(), QStringLiteral("(2, 0, True)(2, 7, False)"));
    EXPECT_FALSE(caret().getCaretState()) << "the caret is drawn off";
}

TEST_F(FTSelectionTest, SelectionChangedOncePerWriteOfTheEnds)
{
    QStringList seen;
    control.hostEvents().SelectionChanged = [&] { seen << Selection(); };
    caret().setInsertionPoint(4, 1, false, false);

    document->deselectAll();
    EXPECT_TRUE(seen.isEmpty()) << "nothing was selected";
    document->selectSegment(0, 1, 0, 4);
    document->selectSegment(2, 1, 2, 3);
    EXPECT_EQ(seen, QStringList({QStringLiteral("(0, 1, False)(0, 4, False)"), QStringLiteral("none"),
                                 QStringLiteral("(2, 1, False)(2, 3, False)")}))
        << "a replaced selection is first removed";
    seen.clear();
    document->deselectAll();
    EXPECT_EQ(seen, QStringList{QStringLiteral("none")});
    EXPECT_EQ(Marks(), QStringLiteral("00000"));
    EXPECT_EQ(Caret(), QStringLiteral("(4, 1, False)")) << "the caret stays where it was";

    seen.clear();
    document->selectSegment(At(0, 1), nullptr);
    const auto unset = std::make_shared<FTInsertionOffset>(document);
    unset->clear();
    document->selectSegment(At(0, 1), unset);
    control.InhibitSelections = true;
    document->selectSegment(0, 1, 0, 4);
    document->selectAll();
    EXPECT_TRUE(seen.isEmpty()) << "refused";
}

TEST_F(FTSelectionTest, SelectingEverything)
{
    document->selectAll();
    EXPECT_EQ(Selection(), QStringLiteral("(0, 0, True)(4, 3, False)"));
    EXPECT_EQ(Marks(), QStringLiteral("11111"));
    EXPECT_EQ(document->getSelectionLength(), 98 + 1);
    int32_t first = -1;
    int32_t last = -1;
    document->getSelectedParagraphIndexes(first, last);
    EXPECT_EQ(QStringLiteral("%1-%2").arg(first).arg(last), QStringLiteral("0-4"));

    Build(QString());
    document->selectAll();
    EXPECT_EQ(Selection(), QStringLiteral("none")) << "an empty document holds nothing to select";
    EXPECT_EQ(document->getSelectionLength(), 0);
}

TEST_F(FTSelectionTest, TheRangeRebuiltFromTheMarks)
{
    document->getParagraph(0)->selectSegment(FTItemPosition(5), FTItemPosition(44));
    document->getParagraph(1)->selectAll();
    document->getParagraph(4)->selectAll();
    EXPECT_TRUE(document->isSelected(true)) << "marks alone";
    EXPECT_FALSE(document->isSelected(false));
    document->findSelectionRange();
    EXPECT_EQ(Selection(), QStringLiteral("(0, 4, False)(1, 0, False)"))
        << "the marks after the gap are left out";

    document->deselectAll();
    document->findSelectionRange();
    EXPECT_EQ(Selection(), QStringLiteral("none"));
}

} // namespace
