// Points of the control turned into text positions and caret places, in both
// views and at zooms below, at and above 100 %, and the look-ups by line,
// page, paragraph id and character count.

#include "PagedTestSupport.h"
#include "textkit/lines/FTLine.h"
#include "textkit/runs/FTStyleRun.h"

namespace {

using kittest::PagedFixture;

class FTHitTestingTest : public PagedFixture
{
protected:
    QString At(int32_t x, int32_t y)
    {
        const FTInsertionOffsetPtr found = document->findXYOffset(x, y);
        return found ? found->dump() : QStringLiteral("none");
    }
};

TEST_F(FTHitTestingTest, PointsInPageView)
{
    struct Case
    {
        const char* where;
        int32_t x, y;
        const char* position;
    };
    const Case cases[] = {
        {"top margin", 60, 10, "none"},
        {"left of the line's text", 10, 75, "(0, 0, True)"},
        {"on a character boundary", kLeft + 24, 75, "(0, 4, False)"},
        {"past a midpoint", kLeft + 28, 75, "(0, 5, False)"},
        {"right of a wrapped line", 170, 75, "(0, 20, False)"},
        {"on the boundary of two lines", kLeft + 6, 87, "(0, 1, False)"},
        {"right of a paragraph's last line", 200, 95, "(0, 44, False)"},
        // The caret shows on that line, not at the end of the line above.
        {"on the first letter of a wrapped line, before its middle", kLeft + 2, 95, "(0, 20, True)"},
        {"on the page's right edge", 216, 95, "(0, 44, False)"},
        {"right of the page", 217, 95, "none"},
        {"an empty paragraph", 60, 110, "(1, 0, False)"},
        {"below the page's last slice", 60, 200, "none"},
        {"in the gap under page 0", 60, 797, "none"},
        {"page 1", kLeft + 24, kPitch + 75, "(2, 4, False)"},
        {"a slice continuing a paragraph", kLeft + 6, 2 * kPitch + 75, "(3, 24, False)"},
        {"past the last page", 60, 3 * kPitch + 75, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(c.x, c.y), QLatin1String(c.position)) << c.where;
}

TEST_F(FTHitTestingTest, ZoomAndViewChangeOnlyTheConversion)
{
    // Character 4 of "one two": page 1 in page view, the third slice in
    // normal view, at 100 % page point (kLeft + 24, kTop + 3).
    struct Case
    {
        FormattedText::ViewMode mode;
        double zoom;
        int32_t scrolled; // the vertical display position
        int32_t x, y;
    };
    const Case cases[] = {
        {FormattedText::ViewMode::Page, 0.5, 0, 30, 406 + 37},
        {FormattedText::ViewMode::Page, 1.0, 0, 60, kPitch + 75},
        {FormattedText::ViewMode::Page, 1.0, -kPitch, 60, 75},
        {FormattedText::ViewMode::Page, 2.0, 0, 120, 1594 + 150},
        {FormattedText::ViewMode::Normal, 0.5, 0, 30, 60},
        {FormattedText::ViewMode::Normal, 0.5, -20, 30, 50}, // the scroll offset is not divided
        {FormattedText::ViewMode::Normal, 1.0, 0, 60, 120},
        {FormattedText::ViewMode::Normal, 1.0, -100, 60, 20},
        {FormattedText::ViewMode::Normal, 2.0, 0, 120, 240},
    };
    for (const Case& c : cases) {
        if (c.mode == FormattedText::ViewMode::Normal && document->getNumberOfPages() > 1) NormalLayout();
        View(c.mode, c.zoom);
        control.setDisplayPosition(0, c.scrolled);
        EXPECT_EQ(At(c.x, c.y), QStringLiteral("(2, 4, False)"))
            << static_cast<int>(c.mode) << " at " << c.zoom;
    }
}

TEST_F(FTHitTestingTest, PlacingTheCaretAtPointsOffTheText)
{
    struct Case
    {
        const char* where;
        int32_t x, y;
        bool placed;
        const char* caret;
    };
    const Case cases[] = {
        {"on a line", kLeft + 24, 75, true, "(0, 4, False)"},
        {"right of the page, by the height alone", 400, 95, true, "(0, 44, False)"},
        {"the gap under a page ending with a whole paragraph", 60, 797, true, "(1, 0, False)"},
        {"the gap under a page whose paragraph goes on", 60, kPitch + 797, true, "(3, 22, False)"},
        {"the top margin of a page continuing a paragraph", 60, 2 * kPitch + 10, true, "(3, 23, False)"},
        {"past the last page", 60, 3 * kPitch + 10, false, "(3, 23, False)"},
    };
    for (const Case& c : cases) {
        bool bias = false;
        EXPECT_EQ(document->findInsertionPoint(c.x, c.y, bias), c.placed) << c.where;
        EXPECT_EQ(Caret(), QLatin1String(c.caret)) << c.where;
    }
    EXPECT_EQ(Raised(QStringLiteral("InsertionPointChanged")), 5);
}

TEST_F(FTHitTestingTest, OffsetsOnALine)
{
    const FTParagraph& first = *document->getParagraph(0);
    struct Case
    {
        int32_t x, line, offset;
    };
    const Case cases[] = {
        {10, -1, 0}, {-5, 0, 0},   {24, 0, 4},   {500, 0, 20},
        {6, 1, 21},  {137, 1, 43}, {138, 1, 44}, {10, 2, 44},
    };
    for (const Case& c : cases)
        EXPECT_EQ(document->findLineOffset(first, c.x, c.line, 1.0), c.offset) << c.x << " on " << c.line;
}

TEST_F(FTHitTestingTest, PagesOfPositions)
{
    const FTParagraph& split = *document->getParagraph(3);
    EXPECT_EQ(document->findParagraphPage(split, 5, false, -1), 1);
    EXPECT_EQ(document->findParagraphPage(split, 23, false, -1), 1) << "the end of the earlier line";
    EXPECT_EQ(document->findParagraphPage(split, 23, true, 2), 2) << "the start of the later line";
    EXPECT_EQ(document->findParagraphPage(split, 30, false, 0), 2) << "found past the hint's window";
    EXPECT_EQ(document->findParagraphPage(*document->getParagraph(4), 1, false, 2), 2);

    // Letter pages: 802 apart at 100 %, a display 500 high.
    struct Case
    {
        int32_t page, top;
        bool visible;
    };
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, -700, true}, {1, -700, true}, {2, -700, false}};
    for (const Case& c : cases)
        EXPECT_EQ(document->isPageVisible(c.page, c.top, 500), c.visible) << c.page << " at " << c.top;
}

TEST_F(FTHitTestingTest, ParagraphsByIdAndCharacterCounts)
{
    const int32_t third = document->getParagraph(2)->getId();
    EXPECT_EQ(document->findParagraphIndex(third), 2);
    EXPECT_EQ(document->findParagraphOffset(third), 43);
    EXPECT_EQ(document->findParagraphHeightOffset(document->getParagraph(0)->getId()), 0);
    EXPECT_EQ(document->findParagraphHeightOffset(third), 45);
    for (const int32_t unknown : {-1, 999999}) {
        EXPECT_EQ(document->findParagraphIndex(unknown), -1);
        EXPECT_EQ(document->findParagraphOffset(unknown), -1);
        EXPECT_EQ(document->findParagraphHeightOffset(unknown), -1);
    }

    struct Case
    {
        int32_t paragraph, offset, characters;
    };
    const Case cases[] = {{-1, 5, 0}, {0, -3, 0}, {0, 50, 43}, {2, 3, 46}, {5, 0, 98}, {9, 2, 98}};
    for (const Case& c : cases)
        EXPECT_EQ(document->insertionPointToOffset(c.paragraph, c.offset), c.characters)
            << c.paragraph << ", " << c.offset;
}

TEST_F(FTHitTestingTest, LineBoundaries)
{
    struct Case
    {
        int32_t paragraph, offset;
        bool between;
    };
    const Case cases[] = {{0, 0, true},   {0, 20, true}, {0, 5, false},
                          {0, 43, false}, {1, 0, true},  {3, 23, true}};
    for (const Case& c : cases)
        EXPECT_EQ(document->isOffsetBetweenLines(FTInsertionOffset(document, c.paragraph, c.offset, false)),
                  c.between)
            << c.paragraph << ", " << c.offset;
}

TEST_F(FTHitTestingTest, TheItemAfterAPosition)
{
    const auto text = [&](int32_t paragraph, int32_t offset) -> QString {
        const FTObjectPtr item =
            document->getObjectAtOffset(FTInsertionOffset(document, paragraph, offset, false));
        return item ? QStringLiteral("[%1]").arg(item->getText(false)) : QStringLiteral("none");
    };
    EXPECT_EQ(text(2, 3), QStringLiteral("[ ]")) << "the fourth character, alone";
    EXPECT_EQ(text(2, 0), QStringLiteral("[o]"));
    EXPECT_EQ(text(2, 7), QStringLiteral("[]")) << "at the paragraph's end";
    EXPECT_EQ(text(7, 0), QStringLiteral("none"));

    Build(QStringLiteral("ab|→|cd"));
    EXPECT_EQ(text(0, 2), QStringLiteral("[\t]")) << "the later item at a boundary";
    const FTObjectPtr copy = document->getObjectAtOffset(FTInsertionOffset(document, 0, 3, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getText(false), QStringLiteral("c"));
    EXPECT_NE(copy, document->getParagraph(0)->getItem(2)) << "a copy";
}

} // namespace
