// The caret over composed paragraphs: the slice it stands on, its x, the
// height down to its line, and which requests move it and report a change.

#include "LineTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"

namespace {

using kittest::LineFixture;

class FTCaretTest : public LineFixture
{
protected:
    // "ab" on page 0; "abc def ghi jkl" in four lines, two on page 0 and two
    // on page 1; reports raised from here on.
    void SetUp() override
    {
        SetTextArea(0.5);
        const auto paragraphs = Build(QStringLiteral("ab\nabc def ghi jkl"));
        for (const FTParagraphPtr& paragraph : paragraphs) {
            Plain(*paragraph);
            paragraph->composeLines(0);
        }
        paragraphs.front()->addFullProxy(0, 0.0);
        split = paragraphs.back();
        split->addPartialProxy(0, 0, 1, 15.0);
        split->addPartialProxy(1, 2, 3, 0.0);
        control.setInitialized(true);
        control.clearRaisedEvents();
    }

    FTInsertionPoint& caret() { return *document->getInsertionPoint(); }
    QString Caret() { return caret().getOffset()->dump(); }
    int Reports() const
    {
        return static_cast<int>(control.raisedEventNames().count(QStringLiteral("InsertionPointChanged")));
    }
    // The page of the slice the caret stands on.
    int32_t SlicePage()
    {
        const auto slice = caret().getCurrentProxyParagraph();
        return slice ? slice->getPage() : -1;
    }

    FTParagraphPtr split;
};

TEST_F(FTCaretTest, TheBiasChoosesTheSliceAtABreakBetweenPages)
{
    // Offset 8 ends line 1 (page 0) and starts line 2 (page 1).
    caret().setInsertionPoint(1, 8, false, false);
    EXPECT_EQ(SlicePage(), 0);
    EXPECT_EQ(Reports(), 1);
    caret().setInsertionPoint(1, 8, false, true);
    EXPECT_EQ(SlicePage(), 1) << "the other bias is another place";
    EXPECT_EQ(Reports(), 1) << "a change of bias alone is not reported";

    // After setBias (and a slice search, as a composition makes) the same
    // offset with the bias it had before is asked for again: the caret goes
    // back to the line that ends there.
    caret().setInsertionPoint(1, 8, false, false);
    caret().setBias(true);
    caret().findProxy();
    ASSERT_EQ(SlicePage(), 1);
    caret().setInsertionPoint(1, 8, false, false);
    EXPECT_FALSE(caret().getBias());
    EXPECT_EQ(SlicePage(), 0);
    EXPECT_EQ(Reports(), 1);

    // A slice given by hand is kept, whatever the bias.
    caret().setInsertionPoint(split->getProxyItem(1).get(), 0, false, false);
    EXPECT_EQ(Caret(), QStringLiteral("(1, 8, False)"));
    EXPECT_EQ(SlicePage(), 1);
}

TEST_F(FTCaretTest, UnchangedRequestsAndCorrectedOnes)
{
    caret().setInsertionPoint(1, 5, false, false);
    const int32_t standing = caret().getCurrentProxyParagraph()->getProxyId();
    // A repeat looks for no slice: the slice it stands on stays even when
    // the paragraph's slices are replaced.
    split->clearProxies(-1);
    split->addFullProxy(0, 15.0);
    caret().setInsertionPoint(1, 5, false, false);
    EXPECT_EQ(Reports(), 1);
    EXPECT_FALSE(split->getProxyById(standing));
    caret().setInsertionPoint(1, 6, false, false);
    EXPECT_EQ(caret().getCurrentProxyParagraph(), split->getProxyItem(0));

    // A negative offset is never a repeat; corrected to where the caret
    // stands, it reports nothing.
    caret().setInsertionPoint(1, 0, false, false);
    const int reports = Reports();
    caret().setInsertionPoint(1, -4, false, false);
    EXPECT_EQ(Caret(), QStringLiteral("(1, 0, False)"));
    EXPECT_EQ(Reports(), reports);
    caret().setInsertionPoint(-2, 5, false, false);
    EXPECT_EQ(Caret(), QStringLiteral("(0, 0, True)"));
    EXPECT_EQ(Reports(), reports + 1);
}

TEST_F(FTCaretTest, XIsTheCaretsPlaceInItsParagraph)
{
    // Centred, with an indent of 18 in a column of 36: the first line "abc "
    // (24) stands at 18 + (18 - 24) / 2 = 15, so its third character at 27.
    split->setAlignment(2);
    split->setFirstIndent(0.25);
    split->composeLines(0);
    split->addFullProxy(0, 15.0);
    caret().setInsertionPoint(1, 2, true, false);
    EXPECT_EQ(caret().getCaretOffset(false), 27);
    caret().setInsertionPoint(1, 6, false, false);
    EXPECT_EQ(caret().getCaretOffset(false), 27) << "kept until calculated again";
    // "def " (24) centred in 36: at 6, its second character at 12.
    EXPECT_EQ(caret().getCaretOffset(true), 18);
    caret().setInsertionPoint(1, 5, true, false);
    EXPECT_EQ(caret().getCaretOffset(false), 12);

    document->resetInsertionCaret();
    EXPECT_EQ(Caret(), QStringLiteral("(0, 0, True)"));
    EXPECT_EQ(caret().getCaretOffset(false), 0);
    EXPECT_EQ(caret().getCurrentProxyParagraph(), document->getParagraph(0)->getProxyItem(0));
}

TEST_F(FTCaretTest, HeightFromTheSlicesFirstLineToTheCaretsLine)
{
    EXPECT_EQ(caret().getHeightToOffset(), 0) << "no slice chosen yet";
    struct Case
    {
        int32_t offset;
        bool bias;
        int32_t height;
    };
    // Lines of 15: on page 0 lines 0 and 1, on page 1 lines 2 and 3, counted
    // from each slice's own first line.
    const Case cases[] = {{2, false, 15}, {5, false, 30}, {8, false, 30}, {8, true, 15}, {13, false, 30}};
    for (const Case& c : cases) {
        caret().setInsertionPoint(1, c.offset, false, c.bias);
        EXPECT_EQ(caret().getHeightToOffset(), c.height)
            << c.offset << (c.bias ? " with" : " without") << " bias";
    }
}

} // namespace
