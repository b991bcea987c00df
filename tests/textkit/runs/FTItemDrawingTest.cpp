// Pixel probes of what items paint: selection highlights, backgrounds, the
// decoration lines and the misspelling line, on screen and in print.

#include "RunTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <QRect>

namespace {

constexpr uint32_t kInk = 0x0000FF;
constexpr uint32_t kMark = 0x00FF00;
constexpr uint32_t kMisspelled = 0xFF7F7F;
// The selection highlight while the control has no focus; the tests here never give it focus.
constexpr uint32_t kUnfocused = 0xDADADA;
constexpr uint32_t kBackground = 0xFFFF00;
constexpr int kX = 10;
constexpr int kBaseline = 50;
constexpr int kTop = 40;
constexpr int kLineHeight = 15;

// Where a colour landed: the rectangle around it and whether it fills it.
struct Area
{
    QRect bounds;
    bool solid = false;
    bool operator==(const Area&) const = default;
};

void PrintTo(const Area& area, std::ostream* os)
{
    *os << "x " << area.bounds.x() << " y " << area.bounds.y() << " w " << area.bounds.width() << " h "
        << area.bounds.height() << (area.solid ? " solid" : " with gaps");
}

Area AreaOf(const QImage& image, uint32_t colour)
{
    // Starts as a null rectangle, which |= replaces with the first pixel found, so the origin does
    // not slip into the bounds.
    QRect bounds;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (kittest::RgbAt(image, x, y) == colour) {
                bounds |= QRect(x, y, 1, 1);
                ++count;
            }
    // The count must be above 0, or a colour that was not found would pass as solid, 0 pixels
    // filling a 0 by 0 rectangle. As it is, such a colour gives a result equal to Area{}, which
    // the tables use for "not painted".
    return {bounds, count > 0 && count == bounds.width() * bounds.height()};
}

Area Solid(int x, int y, int width, int height)
{
    return {QRect(x, y, width, height), true};
}

class FTItemDrawingTest : public kittest::RunFixture
{
protected:
    // Four blanks: 24 pixels wide at size 12, and no glyph pixels.
    std::shared_ptr<FTStyleRun> Blanks()
    {
        auto run = Run(QStringLiteral("    "));
        run->textColor = kInk;
        return run;
    }

    // The canvas is 20 pixels wider than the right edge of 200 passed to the item, so paint
    // running past that edge would still be seen.
    static QImage Foreground(FTObject& item, bool printing = false, double printScale = 1.0)
    {
        return Drawn(220, 80, [&](FTGraphics& g) {
            item.drawForeground(g, 0, kX, kBaseline, 0, 200, 0.0, 0.0, printing, printScale);
        });
    }
    static QImage Background(FTObject& item, int x = kX, int rightEdge = 200)
    {
        return Drawn(220, 80, [&](FTGraphics& g) {
            item.drawBackground(g, x, kTop, 0, rightEdge, kTop, kLineHeight, false, 1.0);
        });
    }
};

// Each case sets up one run of blanks, draws its foreground and looks for one colour. On screen
// the lines are 25 pixels long, the 24 of the blanks and one more. In print at scale 4 the mark
// covers 24 * 4 = 96 pixels plus the 8 of its pen, from 50 + 4 = 54 down.
TEST_F(FTItemDrawingTest, DecorationLinesOfARun)
{
    const struct
    {
        const char* what;
        std::function<void(FTStyleRun&)> setUp;
        bool printing;
        double printScale;
        uint32_t colour;
        Area expected;
    } cases[] = {
        {"underline one pixel below the baseline", [](FTStyleRun& r) { r.underline = true; }, false, 1.0,
         kInk, Solid(kX, 51, 25, 1)},
        {"mark two pixels high", [](FTStyleRun& r) { r.changeMark(kMark); }, false, 1.0, kMark,
         Solid(kX, 51, 25, 2)},
        {"mark over the underline",
         [](FTStyleRun& r) {
             // Both lines start at y 51 and the mark is two pixels high, so it hides the underline
             // completely and no ink pixel is left to find.
             r.underline = true;
             r.changeMark(kMark);
         },
         false, 1.0, kInk, Area{}},
        {"strikethrough a third of the ascent up", [](FTStyleRun& r) { r.strikeThrough = true; }, false, 1.0,
         kInk, Solid(kX, 46, 25, 1)},
        {"misspelling line", [](FTStyleRun& r) { r.changeMisspelledWord(true); }, false, 1.0, kMisspelled,
         Solid(kX, 51, 25, 2)},
        {"no misspelling line in print", [](FTStyleRun& r) { r.changeMisspelledWord(true); }, true, 1.0,
         kMisspelled, Area{}},
        {"mark in print at scale 4: an 8 by 8 pen at baseline + 4",
         [](FTStyleRun& r) { r.changeMark(kMark); }, true, 4.0, kMark, Solid(kX, 54, 96 + 8, 8)},
        {"underline of a superscript: 0.3 of the unreduced ascent up",
         [](FTStyleRun& r) {
             // Style kind 5 raises the run and kind 6 in the next case lowers it. Both draw the
             // text smaller, hence a line of 15 pixels instead of 25.
             r.changeStyle(5, true);
             r.underline = true;
         },
         false, 1.0, kInk, Solid(kX, 48, 15, 1)},
        {"underline of a subscript: 0.7 of the unreduced descent down",
         [](FTStyleRun& r) {
             r.changeStyle(6, true);
             r.underline = true;
         },
         false, 1.0, kInk, Solid(kX, 54, 15, 1)},
    };
    for (const auto& c : cases) {
        auto run = Blanks();
        // The size is set before the case's own set-up, so the script styles start from size 12.
        run->setFontSize(12);
        c.setUp(*run);
        EXPECT_EQ(AreaOf(Foreground(*run, c.printing, c.printScale), c.colour), c.expected) << c.what;
    }
}

// With 6 pixels to a blank, characters 2 to 3 start at 10 + 6 = 16 and take 12 pixels, plus one
// because the selection ends inside the run. A selection reaching the run's end gets no extra
// pixel and stays at 24.
TEST_F(FTItemDrawingTest, SelectionHighlightAndBackgroundOfARun)
{
    const struct
    {
        const char* what;
        std::function<void(FTStyleRun&)> setUp;
        // Where the run starts and where painting must stop: from 100 to 110 the 24 pixels are cut
        // to 10, while an own background starting right at the edge still shows 5.
        int x, rightEdge;
        uint32_t colour;
        Area expected;
    } cases[] = {
        {"part selected", [](FTStyleRun& r) { r.selectSegment(2, 3); }, kX, 200, kUnfocused,
         Solid(16, kTop, 13, kLineHeight)},
        {"all selected", [](FTStyleRun& r) { r.selectAll(); }, kX, 200, kUnfocused,
         Solid(kX, kTop, 24, kLineHeight)},
        {"cut at the right edge", [](FTStyleRun& r) { r.selectAll(); }, 100, 110, kUnfocused,
         Solid(100, kTop, 10, kLineHeight)},
        {"own background, one pixel wider", [](FTStyleRun& r) { r.changeBackgroundColor(kBackground); }, kX,
         200, kBackground, Solid(kX, kTop, 25, kLineHeight)},
        {"own background at the right edge is 5 wide",
         [](FTStyleRun& r) { r.changeBackgroundColor(kBackground); }, 100, 100, kBackground,
         Solid(100, kTop, 5, kLineHeight)},
        {"selected over own background is darker",
         [](FTStyleRun& r) {
             // The highlight of 0xDADADA loses 50 in each channel over an own background: 218 - 50
             // = 168, which is 0xA8.
             r.changeBackgroundColor(kBackground);
             r.selectAll();
         },
         kX, 200, 0xA8A8A8, Solid(kX, kTop, 24, kLineHeight)},
    };
    for (const auto& c : cases) {
        auto run = Blanks();
        c.setUp(*run);
        EXPECT_EQ(AreaOf(Background(*run, c.x, c.rightEdge), c.colour), c.expected) << c.what;
    }

    // The selected background is asked for directly, as drawBackground does not call the paint
    // hook of an item of length 0.
    auto empty = Run(QString());
    empty->selectAll();
    const QImage image = Drawn(
        220, 80, [&](FTGraphics& g) { empty->drawSelectedBackground(g, kX, 200, kTop, kLineHeight, false); });
    EXPECT_EQ(AreaOf(image, kUnfocused), Solid(kX, kTop, 5, kLineHeight)) << "an empty selection is 5 wide";
}

TEST_F(FTItemDrawingTest, CutPiecesHighlightOnlyTheirOwnSelectedCharacters)
{
    // A selection that began on an earlier piece and ends on a later one.
    auto middle = Run(QStringLiteral("abcdefghij"));
    // deleteLeft(4) drops the three characters before the fourth, and deleteRight(5) keeps the
    // first five of the rest. Five characters of 6 pixels give the 30 expected, with no extra
    // pixel because the selection runs on past the piece.
    middle->selectAll();
    middle->deleteLeft(4);
    middle->deleteRight(5); // "defgh", selected from before its start to past its end
    EXPECT_EQ(AreaOf(Background(*middle), kUnfocused), Solid(kX, kTop, 30, kLineHeight));
    int32_t x = 0, y = 0, width = 0, height = 0;
    // Answers the rectangle recorded by the drawing just above, so the drawing has to come first.
    middle->getSelectionDimensions(x, y, width, height);
    EXPECT_EQ(QRect(x, y, width, height), QRect(kX, kTop, 30, kLineHeight));

    // A selection that began on an earlier piece and ends inside this one.
    auto last = Run(QStringLiteral("abcdefghij"));
    last->selectSegment(2, 5);
    // Three characters go, and a plain shift of the start would give 2 - 3 = -1, the value that
    // stands for no selection. The two characters still selected must be highlighted all the same:
    // 2 * 6 + 1 = 13 pixels.
    last->deleteLeft(4); // "defghij" with "de" selected
    EXPECT_EQ(AreaOf(Background(*last), kUnfocused), Solid(kX, kTop, 13, kLineHeight));
}

TEST_F(FTItemDrawingTest, PrintingDrawsNoHighlightAndKeepsTheRecordedOne)
{
    auto run = Blanks();
    run->selectAll();
    // Drawing on screen first records a rectangle for the printing below to leave alone.
    Background(*run);
    const QImage printed = Drawn(220, 80, [&](FTGraphics& g) {
        // The place and scale differ from the screen drawing, so a record overwritten by printing
        // would show up in the dimensions.
        run->drawBackground(g, 70, kTop, 0, 200, kTop + 5, kLineHeight, true, 2.0);
    });
    EXPECT_EQ(AreaOf(printed, kUnfocused), Area{});
    int32_t x = 0, y = 0, width = 0, height = 0;
    run->getSelectionDimensions(x, y, width, height);
    EXPECT_EQ(QRect(x, y, width, height), QRect(kX, kTop, 24, kLineHeight));
}

TEST_F(FTItemDrawingTest, TabFillsToTheRightEdgeAndRecordsItsFullWidth)
{
    auto tab = Tab();
    tab->setTabPosition(1.0); // 72 pixels from the paragraph's left edge at 0
    tab->selectAll();
    const QImage image = Drawn(220, 80, [&](FTGraphics& g) {
        tab->drawBackground(g, 20, kTop, 0, 50, kTop, kLineHeight, false, 1.0);
    });
    // Paint stops at the right edge, 50 - 20 = 30 pixels, though the tab itself reaches on to 72.
    EXPECT_EQ(AreaOf(image, kUnfocused), Solid(20, kTop, 30, kLineHeight));
    int32_t x = 0, y = 0, width = 0, height = 0;
    tab->getSelectionDimensions(x, y, width, height);
    EXPECT_EQ(width, 53) << "72 less the 19 pixels before the tab, not cut";

    auto plain = Tab();
    plain->setTabPosition(1.0);
    EXPECT_EQ(AreaOf(Drawn(220, 80,
                           [&](FTGraphics& g) {
                               plain->drawBackground(g, 20, kTop, 0, 200, kTop, kLineHeight, false, 1.0);
                           }),
                     kUnfocused),
              Area{})
        << "an unselected tab without a background paints nothing";
}

TEST_F(FTItemDrawingTest, TabMarkShowsOnlyOnScreenWithInvisibles)
{
    // Counts every pixel that is not white, since the test asks only whether a tab mark appears,
    // not its shape or colour.
    const auto inked = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (kittest::RgbAt(image, x, y) != 0xFFFFFF) ++count;
        return count;
    };
    auto tab = Tab();
    tab->setTabPosition(1.0);
    EXPECT_EQ(inked(Foreground(*tab)), 0) << "invisibles are off";
    control.ShowInvisibles = true;
    EXPECT_GT(inked(Foreground(*tab)), 0);
    // Invisibles are still switched on here, so it is printing alone that keeps the mark away.
    EXPECT_EQ(inked(Foreground(*tab, true, 1.0)), 0) << "never in print";
}

} // namespace
