// What a composed paragraph answers about its lines: the line of an offset
// with its bias, item positions, caret places, the lines that fit a page,
// heights and page slices.

#include "../lines/LineTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/pictures/QMModule_FTC.h"

namespace {

using kittest::LineFixture;

// Asks paragraphs about their lines, items and slices and compares the answers with numbers worked
// out by hand. Answers about lines need composeLines first, and caret places also need the lines
// drawn once, which Draw does off screen. ThreeLines gives the paging and height tests lines of
// 40, 40 and 30 pixels, while the caret tests count on 6 pixels per character. Slices are the runs
// of lines a paragraph lays on pages; the tests add them by hand and read back which lines they
// hold.
class FTParagraphLinesTest : public LineFixture
{
protected:
    // Draws the paragraph's one slice so that its lines know their baselines.
    void Draw(const FTParagraphPtr& paragraph)
    {
        paragraph->addFullProxy(0, 0.0);
        // The picture itself is never looked at; drawing matters only for the baselines it leaves
        // in the lines.
        QImage image(200, 200, QImage::Format_ARGB32);
        FTGraphics g(image);
        paragraph->getProxyItem(0)->drawNormalView(g, false, 0.0, nullptr);
    }

    // The caret standing at the offset with the bias.
    FTInsertionPoint& CaretAt(int32_t offset, bool bias)
    {
        FTInsertionPoint& caret = *document->getInsertionPoint();
        caret.setInsertionPoint(0, offset, false, bias);
        return caret;
    }

    // Three lines of 40, 40 and 30 pixels in a text area an inch wide.
    FTParagraphPtr ThreeLines()
    {
        SetTextArea(1.0);
        FTParagraphPtr paragraph = Paragraph(QStringLiteral("aaaa bbbb |cccccc"));
        Plain(*paragraph);
        for (const int32_t index : {0, 1}) {
            auto* run = dynamic_cast<FTStyleRun*>(paragraph->getItem(index).get());
            run->setFontSize(index == 0 ? 32 : 24);
        }
        // The sizes were set on the runs and not through the paragraph, so it is made dirty here;
        // composeLines would leave a clean paragraph as it is.
        paragraph->makeDirty();
        paragraph->composeLines(0);
        return paragraph;
    }
};

TEST_F(FTParagraphLinesTest, TheLineOfAnOffsetFollowsTheBias)
{
    SetTextArea(0.5);
    const FTParagraphPtr paragraph = Composed(QStringLiteral("abcd efgh"));
    ASSERT_EQ(Lines(*paragraph), QStringLiteral("abcd /efgh"));
    struct Case
    {
        int32_t startLine, offset;
        bool bias;
        int32_t line, inLine;
    };
    const Case cases[] = {
        {0, 5, false, 0, 5},  {0, 5, true, 1, 0},   {0, 9, true, 1, 4},
        {0, 12, false, 1, 4}, {1, 3, false, 1, -2}, {0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t line = -1;
        int32_t inLine = -1;
        paragraph->findLine(c.startLine, FTParagraphOffset(c.offset), c.bias, line, inLine);
        EXPECT_EQ(line, c.line) << c.offset << (c.bias ? " with" : " without") << " bias from "
                                << c.startLine;
        EXPECT_EQ(inLine, c.inLine) << c.offset << (c.bias ? " with" : " without") << " bias";
        if (c.startLine == 0) {
            int32_t again = -1;
            EXPECT_EQ(paragraph->getInsertionLine(FTParagraphOffset(c.offset), c.bias, again), c.line);
        }
    }
    EXPECT_EQ(paragraph->getLineLength(0, 1), 9);
    EXPECT_EQ(paragraph->getLineLength(1, 0), 0);
    // 13 pixels into "efgh" lie just past its second character, which ends at 12.
    EXPECT_EQ(paragraph->findOffsetInLine(1, 13, 1.0), 2);
}

TEST_F(FTParagraphLinesTest, ItemPositionsAndOffsets)
{
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("ab||cd"));
    struct Case
    {
        int32_t offset, index, inItem;
    };
    // Offset 2 lies on a border and counts as the end of the first item, not as a place in the
    // empty one or the start of the last. Offset 3 is one character into item 2, and 5 is past the
    // four characters, which gives -1 for both results.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 2, 1}, {4, 2, 2}, {5, -1, -1}};
    for (const Case& c : cases) {
        int32_t index = 9;
        int32_t inItem = 9;
        paragraph->getIndexOffsetFromPosition(FTParagraphOffset(c.offset), index, inItem);
        EXPECT_EQ(index, c.index) << c.offset;
        EXPECT_EQ(inItem, c.inItem) << c.offset;
        if (index >= 0) {
            EXPECT_EQ(paragraph->getPosition(index, inItem), c.offset) << "back to " << c.offset;
        }
    }
    EXPECT_EQ(paragraph->getItem(1)->getStartPosition(), 3) << "the empty item starts where the next does";
    EXPECT_EQ(paragraph->getItem(2)->getStartPosition(), 3);
    EXPECT_EQ(paragraph->getPosition(7, 1), -1);
}

TEST_F(FTParagraphLinesTest, CaretPlacesByAlignment)
{
    // An inch of text, a first indent of 18 pixels (the first line 54 wide):
    // "abcdefg " (48 pixels) and "hijklmnop" (54); right aligned the blank
    // goes to the second line: "abcdefg" (42) and " hijklmnop" (60).
    SetTextArea(1.0);
    struct Case
    {
        int32_t alignment, offset;
        bool bias;
        double x, y;
        int32_t caretOffset;
    };
    // The caret offset is the text width from the line's start, and x adds the indent and the
    // shift of the alignment. Centred, the first line has (54 - 48) / 2 = 3 pixels in front, its
    // blank counted in, and the second (72 - 54) / 2 = 9. Right aligned, offset 10 is three
    // characters into a line that starts at 7 and has 72 - 60 = 12 pixels in front, so x is 12 +
    // 18 = 30.
    const Case cases[] = {
        {1, 3, false, 18 + 18, 0, 18}, {1, 10, false, 12, 15, 12},        {1, 8, true, 0, 15, 0},
        {1, 8, false, 18 + 48, 0, 48}, {2, 3, false, 18 + 18 + 3, 0, 18}, {2, 10, false, 12 + 9, 15, 12},
        {2, 8, true, 9, 15, 0},        {3, 3, false, 18 + 30, 0, 18},     {3, 10, false, 18 + 12, 15, 18},
        {3, 7, true, 12, 15, 0},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(QStringLiteral("abcdefg hijklmnop"));
        Plain(*paragraph, c.alignment);
        paragraph->setFirstIndent(0.25);
        paragraph->composeLines(0);
        ASSERT_EQ(Lines(*paragraph), c.alignment == 3 ? QStringLiteral("abcdefg/ hijklmnop")
                                                      : QStringLiteral("abcdefg /hijklmnop"));
        Draw(paragraph);
        double x = 0.0;
        double y = -1.0;
        double ascent = -1.0;
        paragraph->getInsertionPoint(0, CaretAt(c.offset, c.bias), x, y, ascent);
        const std::string name = QStringLiteral("alignment %1 at %2%3")
                                     .arg(c.alignment)
                                     .arg(c.offset)
                                     .arg(c.bias ? QStringLiteral(" biased") : QString())
                                     .toStdString();
        EXPECT_EQ(x, c.x) << name;
        EXPECT_EQ(y, c.y) << name;
        EXPECT_EQ(ascent, 10.0) << name;
        EXPECT_EQ(paragraph->getCaretOffset(FTParagraphOffset(c.offset), c.bias), c.caretOffset) << name;
    }
}

TEST_F(FTParagraphLinesTest, CaretPlaceCountsTheBeforeSpaceAndTheAscentOfItsItem)
{
    SetTextArea(1.0);
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("abcdefg |*hijk"));
    Plain(*paragraph);
    paragraph->setBeforeSpace(0.25);
    dynamic_cast<FTStyleRun&>(*paragraph->getItem(1)).setFontSize(16); // ascent 13
    paragraph->composeLines(0);
    ASSERT_EQ(Lines(*paragraph), QStringLiteral("abcdefg /hijk"));
    Draw(paragraph);
    double x = 0.0;
    double y = 0.0;
    double ascent = 0.0;
    paragraph->getInsertionPoint(0, CaretAt(10, false), x, y, ascent);
    // y counts from the first baseline: the first line's descent of 5 and the larger run's ascent
    // of 13 make 18, and the before space adds another 18.
    EXPECT_EQ(y, 18 + 18) << "the second baseline 18 below the first, and the before space";
    EXPECT_EQ(ascent, 13.0);
    // In a slice that starts at the second line the before space is still there.
    paragraph->getInsertionPoint(1, CaretAt(10, false), x, y, ascent);
    EXPECT_EQ(y, 18.0);
    // With the bias at the soft break: the next line's first item.
    paragraph->getInsertionPoint(0, CaretAt(8, true), x, y, ascent);
    EXPECT_EQ(ascent, 13.0);

    const FTParagraphPtr uncomposed = Paragraph(QStringLiteral("abc"));
    x = 5.0;
    uncomposed->getInsertionPoint(0, CaretAt(1, false), x, y, ascent);
    EXPECT_EQ(x, 5.0) << "no lines: nothing written";
}

TEST_F(FTParagraphLinesTest, LinesThatFitTheRoomLeftOnAPage)
{
    const FTParagraphPtr paragraph = ThreeLines();
    ASSERT_EQ(Lines(*paragraph), QStringLiteral("aaaa /bbbb /cccccc"));
    struct Case
    {
        int32_t room;
        bool fits;
        int32_t first, last;
    };
    // The page holds 648 pixels; a line exactly as tall as the room fits.
    const Case cases[] = {{100, true, 0, 1}, {80, true, 0, 1},  {79, true, 0, 0},
                          {40, true, 0, 0},  {39, false, 0, 0}, {110, true, 0, 2}};
    for (const Case& c : cases) {
        int32_t first = -1;
        int32_t last = -1;
        EXPECT_EQ(paragraph->getProxyLines(c.room, first, last, true), c.fits) << c.room;
        EXPECT_EQ(first, c.first) << c.room;
        if (c.fits) {
            EXPECT_EQ(last, c.last) << c.room;
        }
    }

    // Page by page: the run goes on after the last slice.
    int32_t first = -1;
    int32_t last = -1;
    ASSERT_TRUE(paragraph->getProxyLines(50, first, last, true));
    // Position 598 is where 50 of the page's 648 pixels are left. The slice has to be listed,
    // because the next call, with false, goes on from the line after it.
    paragraph->addPartialProxy(0, first, last, 598.0);
    ASSERT_TRUE(paragraph->getProxyLines(648, first, last, false));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    paragraph->addPartialProxy(1, first, last, 0.0);
    EXPECT_FALSE(paragraph->getProxyLines(648, first, last, false)) << "no line left";
}

TEST_F(FTParagraphLinesTest, AWholePageTakesALineTallerThanThePage)
{
    const FTParagraphPtr paragraph = ThreeLines();
    // The page shrinks after composing, so the lines keep their heights and the first two, at 40,
    // cannot fit. Room equal to the whole page takes one line anyway, since no later page would
    // offer more; 35 is refused because the next page does.
    SetTextArea(1.0, 0.5); // 36 pixels of page
    int32_t first = -1;
    int32_t last = -1;
    EXPECT_FALSE(paragraph->getProxyLines(35, first, last, true)) << "some of the page is taken";
    ASSERT_TRUE(paragraph->getProxyLines(36, first, last, true));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    paragraph->addPartialProxy(0, first, last, 0.0);
    ASSERT_TRUE(paragraph->getProxyLines(36, first, last, false));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1) << "every line gets a slice";
}

TEST_F(FTParagraphLinesTest, SliceForTheRoomAtTheDisplayScale)
{
    const FTParagraphPtr paragraph = ThreeLines();
    // getProxy answers null until the paragraph has a slice, which is why a full one is added
    // before the cases.
    EXPECT_FALSE(paragraph->getProxy(0, 40, false, 0.0)) << "no slices yet";
    paragraph->addFullProxy(0, 0.0);
    struct Case
    {
        int32_t startLine, room;
        bool made;
        int32_t last;
    };
    const Case cases[] = {{0, 40, true, 0}, {0, 39, false, 0}, {0, 79, true, 0}, {0, 80, true, 0},
                          {0, 81, true, 1}, {2, 30, true, -1}, {1, 0, false, 0}};
    for (const Case& c : cases) {
        const auto slice = paragraph->getProxy(c.startLine, c.room, false, 5.0);
        ASSERT_EQ(static_cast<bool>(slice), c.made) << c.startLine << " in " << c.room;
        if (!slice) continue;
        EXPECT_EQ(slice->getLineStart(), c.startLine);
        EXPECT_EQ(slice->getLineEnd(), c.last) << c.startLine << " in " << c.room;
        EXPECT_EQ(slice->getComposePosition(), 5.0);
    }
    EXPECT_EQ(paragraph->getProxyItemCount(), 1) << "made slices are not listed";
}

TEST_F(FTParagraphLinesTest, HeightsOfLineRanges)
{
    const FTParagraphPtr paragraph = ThreeLines();
    paragraph->setBeforeSpace(0.25);
    paragraph->setAfterSpace(0.5);
    EXPECT_EQ(paragraph->getBeforeParagraphSpaceLength(), 18.0) << "the setter dropped the cache";
    EXPECT_EQ(paragraph->getAfterParagraphSpaceLength(), 36.0);
    paragraph->composeLines(0);
    EXPECT_EQ(paragraph->getHeight(true, 0, 2, 1.0), 18 + 110 + 36);
    EXPECT_EQ(paragraph->getHeight(false, 1, 1, 1.0), 40.0);
    EXPECT_EQ(paragraph->getHeight(true, 1, 1, 2.0), 36 + 80) << "the before space whatever the first line";
    EXPECT_EQ(paragraph->getHeight(false, 2, 1, 1.0), 0.0);
    EXPECT_EQ(paragraph->getHeight(true), 164.0);
    EXPECT_EQ(paragraph->getHeight(false), 146.0);
    // Line 0's descent (14) and line 1's ascent (26); then line 1's descent
    // (14) and line 2's ascent (19).
    EXPECT_EQ(paragraph->getBaseLineOffset(1, 1), 14 + 26);
    EXPECT_EQ(paragraph->getBaseLineOffset(1, 2), 14 + 26 + 14 + 19);
    EXPECT_EQ(paragraph->getBaseLineOffset(2, 1), 0.0);
}

// The whole paragraph's heights kept from its composition hold only for the
// tag band they were measured with.
TEST_F(FTParagraphLinesTest, KeptSliceHeightsFollowTheTagBand)
{
    struct Restore
    {
        // The flag is static and outlives the test, so the destructor turns it off again however
        // the test is left.
        ~Restore() { QMModule_FTC::g_EnableStyleRunTags = false; }
    } restore;
    const struct
    {
        bool composed;
        bool asked;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& [composed, asked] : cases) {
        QMModule_FTC::g_EnableStyleRunTags = composed;
        const FTParagraphPtr paragraph = ThreeLines();
        // Switching the flag between composing and asking can make the kept heights out of date,
        // and getSliceHeight must still agree with a fresh measurement. Each of the three lines
        // has its own band, hence three tag heights on top of 110.
        QMModule_FTC::g_EnableStyleRunTags = asked;
        for (const bool before : {false, true}) {
            const double measured = paragraph->getHeight(before, 0, 2, 1.0);
            EXPECT_EQ(paragraph->getSliceHeight(before, 0, 2), measured)
                << "composed with tags " << composed << ", asked with tags " << asked;
            EXPECT_EQ(measured, 110.0 + (asked ? 3 * QMModule_FTC::GetStyleRunTagHeight() : 0.0));
        }
    }
}

TEST_F(FTParagraphLinesTest, SlicesByPageAndFirstLine)
{
    const FTParagraphPtr paragraph = ThreeLines();
    EXPECT_FALSE(paragraph->hasLineId(paragraph->getLine(0)->getId()));
    paragraph->addPartialProxy(2, 0, 0, 0.0);
    paragraph->addPartialProxy(3, 1, 2, 0.0);
    EXPECT_TRUE(paragraph->hasLineId(paragraph->getLine(1)->getId()));
    EXPECT_FALSE(paragraph->hasLineId(paragraph->getLine(2)->getId()));
    EXPECT_TRUE(paragraph->hasPageProxy(3));
    EXPECT_FALSE(paragraph->hasPageProxy(1));
    EXPECT_EQ(paragraph->getFirstProxyPage(), 2);
    EXPECT_EQ(paragraph->getLastProxyPage(), 3);
    const int32_t id = paragraph->getProxyItem(1)->getProxyId();
    EXPECT_EQ(paragraph->getProxyById(id), paragraph->getProxyItem(1));
    paragraph->removeProxy(id);
    // Removing an id that is already gone changes nothing, so the slice of page 2 is left.
    paragraph->removeProxy(id);
    EXPECT_EQ(paragraph->getProxyItemCount(), 1);
    EXPECT_FALSE(paragraph->getProxyById(id));
}

} // namespace
