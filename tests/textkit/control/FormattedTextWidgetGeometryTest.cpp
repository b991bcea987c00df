// The control's geometry: the display picture and the bars along the edges,
// the scroll ranges, the way from a bar's value to the display, the
// coordinates, and keeping the caret and the pointer in view.

#include "ControlTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <QSignalSpy>

namespace {

using namespace controltest;

// Checks the control's layout and scrolling against pixel values worked out by hand. Each test
// makes a control of a chosen size, changes its bars, text, zoom or view, and reads back the
// results. The numbers build on one another: the bars take their strips from the control and leave
// the display, the display and the composed document give the scroll ranges, and a bar's value,
// negated, becomes the display position that the coordinate conversions use. The caret tests at
// the end share a fixture whose display is exactly 200 high, so that the margins fall on known
// pixels.
class FormattedTextWidgetGeometryTest : public ControlFixture
{
protected:
    static QRect Geometry(const QWidget* widget) { return widget->geometry(); }
    static QSize Display(const TestControl& control)
    {
        return {control.getDisplayWidth(), control.getDisplayHeight()};
    }
};

TEST_F(FormattedTextWidgetGeometryTest, TheDisplayFillsWhatTheBarsLeave)
{
    auto control = Open(300, 200);
    FTScrollbar* vertical = control->getVerticalScrollbar();
    FTScrollbar* horizontal = control->getHScrollbar();
    // The bars are 15 thick: the vertical one starts at 300 - 15 = 285, the horizontal one at 200
    // - 15 - 1 = 184. With both showing, the display is the control less 16 across and less 17
    // down, which the other tests use to choose their sizes.
    EXPECT_EQ(Geometry(vertical), QRect(285, 1, 15, 185));
    EXPECT_EQ(Geometry(horizontal), QRect(1, 184, 285, 15));
    EXPECT_EQ(Display(*control), QSize(284, 183));

    control->showHorizontalScrollbar(false);
    EXPECT_EQ(Geometry(vertical), QRect(285, 1, 15, 198)) << "no horizontal bar below it";
    EXPECT_EQ(Display(*control), QSize(284, 198));
    control->showVerticalScrollbar(false);
    EXPECT_EQ(Display(*control), QSize(298, 198)) << "a hidden bar keeps a pixel";

    auto bare = Open(300, 200, Bars{false, false});
    // A control given no bars at all loses one pixel each way, where one whose bars are merely
    // hidden loses two.
    EXPECT_EQ(Display(*bare), QSize(299, 199));
    auto tiny = Open(1, 1, Bars{false, false});
    // Taking that pixel from a size of 1 would leave 0; the display stays at least 1 by 1.
    EXPECT_EQ(Display(*tiny), QSize(1, 1));
}

TEST_F(FormattedTextWidgetGeometryTest, TheDisplayPictureIsMadeAnewOnlyForANewSize)
{
    auto control = Open(300, 200);
    // Qt delivers a resize event at once only to a visible widget and holds it back for a hidden
    // one, so without this the resize below would not reach the control in time.
    control->show();
    // The key changes whenever an image is replaced or written to, so an equal key means the very
    // same picture, untouched.
    const qint64 before = control->getDisplayPicture().cacheKey();
    control->adjustDisplayPicture();
    EXPECT_EQ(control->getDisplayPicture().cacheKey(), before);
    control->QWidget::resize(320, 200);
    EXPECT_NE(control->getDisplayPicture().cacheKey(), before);
    EXPECT_EQ(Display(*control), QSize(304, 183));
    EXPECT_EQ(Geometry(control->getVerticalScrollbar()).left(), 305) << "the bar follows the right edge";
}

TEST_F(FormattedTextWidgetGeometryTest, ScrollRangesFollowTheComposedDocument)
{
    // A display 400 high over a page 990 high and its gap; 500 wide under a
    // page 612 wide and its gap.
    auto control = Open(516, 417);
    ASSERT_EQ(Display(*control), QSize(500, 400));
    control->setPageSize(8.5, 13.75);
    FTScrollbar& vertical = *control->getVerticalScrollbar();
    FTScrollbar& horizontal = *control->getHScrollbar();
    // A page is 72 units to the inch: 13.75 inches are 990, with the gap 1000, less the display's
    // 400 gives 600. Across, 8.5 inches are 612, with the gap 622, less 500 gives 122.
    EXPECT_EQ(vertical.maximum(), 600);
    // Down, the page step is half the range (600 / 2); across, it is half of page and gap together
    // (622 / 2), not half of 122.
    EXPECT_EQ(vertical.pageStep(), 300);
    EXPECT_EQ(horizontal.maximum(), 122);
    EXPECT_EQ(horizontal.pageStep(), 311) << "half the whole width";

    control->setPageSize(5.0, 5.0);
    // Page and gap are now 370 each way, less than the display, so the range stops at 0 instead of
    // going negative.
    EXPECT_EQ(vertical.maximum(), 0);
    EXPECT_EQ(vertical.pageStep(), 0);
    EXPECT_EQ(horizontal.maximum(), 0);
}

TEST_F(FormattedTextWidgetGeometryTest, ScrollRequestsAreClampedAndAnUnchangedValueDoesNothing)
{
    auto control = Open(300, 200);
    control->setText(Lines(200));
    FTScrollbar& vertical = *control->getVerticalScrollbar();
    const int maximum = vertical.maximum();
    ASSERT_GT(maximum, 1000);
    std::vector<std::pair<int32_t, int32_t>> scrolled;
    // The host is given display positions, not bar values: y before x, and both zero or negative.
    control->hostEvents().ScrollChanged = [&](int32_t y, int32_t x) { scrolled.emplace_back(y, x); };

    const struct
    {
        // The cases run in order on one control, each starting from the value the last one left.
        // The final request therefore repeats the current maximum and must raise no event.
        int32_t request;
        int32_t value;
    } cases[] = {{-5, 0}, {40, 40}, {maximum + 100, maximum}, {maximum, maximum}};
    for (const auto& c : cases) {
        scrolled.clear();
        const int32_t before = vertical.value();
        control->vScrollTo(c.request);
        EXPECT_EQ(vertical.value(), c.value) << c.request;
        EXPECT_EQ(control->getYDisplayPosition(), -c.value) << c.request;
        EXPECT_EQ(scrolled.size(), before == c.value ? 0u : 1u) << c.request;
    }
    // The vertical position first.
    control->vScrollTo(10);
    // Widens the range so that 7 is a valid value whatever the page's width.
    control->getHScrollbar()->setMaximum(100);
    control->hScrollTo(7);
    ASSERT_FALSE(scrolled.empty());
    EXPECT_EQ(scrolled.back(), std::make_pair(-10, -7));

    auto bare = Open(300, 200, Bars{false, false});
    bare->setText(Lines(200));
    bare->vScrollTo(50);
    bare->hScrollTo(50);
    EXPECT_EQ(bare->getYDisplayPosition(), 0) << "no bar, no scrolling";
    EXPECT_EQ(bare->getXDisplayPosition(), 0);
}

TEST_F(FormattedTextWidgetGeometryTest, ZoomedOutOutsidePageViewTheVerticalValueCountsAtTheZoom)
{
    const struct
    {
        bool pageView;
        double zoom;
        // Down, the position is -value / zoom when the zoom is below 1 outside page view: 100 /
        // 0.5 = 200. In page view, or at a zoom of 1 or more, it is just -value.
        int32_t expectedY;
    } cases[] = {{false, 0.5, -200}, {true, 0.5, -100}, {false, 1.0, -100}, {false, 2.0, -100}};
    for (const auto& c : cases) {
        auto control = Open(300, 200);
        if (!c.pageView) control->setNormalViewMode();
        control->setScale(c.zoom, false);
        // The ranges are set by hand because the document is empty; otherwise a value of 100 could
        // be cut down to the range.
        control->getVerticalScrollbar()->setMaximum(1000);
        control->getHScrollbar()->setMaximum(1000);
        control->getVerticalScrollbar()->setValue(100);
        control->getHScrollbar()->setValue(100);
        EXPECT_EQ(control->getYDisplayPosition(), c.expectedY) << c.pageView << " " << c.zoom;
        EXPECT_EQ(control->getXDisplayPosition(), -100) << "across never divided";
    }
}

TEST_F(FormattedTextWidgetGeometryTest, TheBarsOrientationDecidesWhatItScrollsAndTheHostHearsAfter)
{
    auto control = Make(300, 200, Bars{false, false});
    auto* across = new FTScrollbar(Qt::Horizontal);
    across->resize(15, 15); // square, yet across
    // Set before open(), so that the control finds the bar when it opens.
    control->hostEvents().GetHorizontalScrollbar = [&] { return across; };
    control->open();
    across->setMaximum(50);
    // Starts at a value no scroll to 20 can give, so a signal that never fires fails the test too.
    int32_t seenX = 1;
    // Qt calls slots in the order they were connected. The test connects after open(), so it
    // stands where a host would and must already see the new position.
    QObject::connect(across, &FTScrollbar::ValueChanged, [&] { seenX = control->getXDisplayPosition(); });
    across->setValue(20);
    EXPECT_EQ(seenX, -20) << "the control scrolled before the host heard of it";
    EXPECT_EQ(control->getYDisplayPosition(), 0);
}

TEST_F(FormattedTextWidgetGeometryTest, PageToDisplayIsTheReverseOfDisplayToPage)
{
    auto control = Open(300, 200);
    control->setText(Lines(300)); // several pages of 792 and the gap of 10
    // Pages count from 0, so page 2 below needs at least three.
    ASSERT_GE(control->getDoc()->getNumberOfPages(), 3);
    control->vScrollTo(300);
    int32_t x = 0;
    int32_t y = 0;
    control->convertPageToDisplayCoordinates(2, 5, 100, x, y);
    // Two pages with their gaps, plus the place on the page, less the scrolled distance: 1604 +
    // 100 - 300 = 1404.
    EXPECT_EQ(y, 2 * 802 + 100 - 300);
    EXPECT_EQ(x, 5);
    int32_t page = 0;
    int32_t pageX = 0;
    int32_t pageY = 0;
    control->convertDisplayToPageCoordinates(x, y, page, pageX, pageY);
    EXPECT_EQ(std::make_tuple(page, pageX, pageY), std::make_tuple(2, 5, 100));
    EXPECT_EQ(control->convertDisplayToAbsoluteCoordinates(10), 310);

    // Zoomed out the answer is at scale 1, gaps and all.
    control->vScrollTo(0);
    control->setScale(0.5, false);
    control->convertPageToDisplayCoordinates(1, 0, 100, x, y);
    // 902, not the 451 that halving would give.
    EXPECT_EQ(y, 100 + 802);
    // The same formulas in normal view; only the page height differs.
    control->setNormalViewMode();
    control->convertPageToDisplayCoordinates(0, 0, 40, x, y);
    EXPECT_EQ(y, 40);
}

TEST_F(FormattedTextWidgetGeometryTest, ARectangleIsClippedToTheVisibleControl)
{
    QWidget window;
    window.resize(400, 300);
    auto control = Make(200, 100);
    control->setParent(&window);
    control->move(20, 30);
    control->open();
    control->showHorizontalScrollbar(false);
    const struct
    {
        // Coordinates are the parent window's. The control covers 20 to 220 across and 30 to 130
        // down. When a negative corner is moved, the far edge stays: -5 + 50 = 45, so the width
        // becomes 45 - 20 = 25 and the height 45 - 30 = 15.
        QRect given;
        QRect clipped;
    } cases[] = {
        {{25, 35, 10, 10}, {25, 35, 10, 10}},    // inside
        {{-5, -5, 50, 50}, {20, 30, 25, 15}},    // a negative corner moves to the control's
        {{10, 35, 10, 10}, {10, 35, 10, 10}},    // left of the control, but not negative: kept
        {{150, 40, 100, 10}, {150, 40, 55, 10}}, // cut at the visible bar (220 - 15)
        {{210, 40, 10, 10}, {210, 40, -5, 10}},  // starting right of it: a negative width
        {{30, 100, 10, 100}, {30, 100, 10, 30}}, // the hidden bar does not count
    };
    for (const auto& c : cases) {
        int32_t x = c.given.x();
        int32_t y = c.given.y();
        int32_t width = c.given.width();
        int32_t height = c.given.height();
        // All four arguments are read and then overwritten with the clipped values.
        control->constrainToDisplay(x, y, width, height);
        EXPECT_EQ(QRect(x, y, width, height), c.clipped) << c.given.x() << "," << c.given.y();
    }
    // The window is the control's Qt parent and deletes its children, so the control has to go
    // first or it would be deleted twice.
    control.reset();
}

// One-line paragraphs on a page without margins: line k from 25 k to 25 k +
// 15 (lines 15 high, 10 after each paragraph), characters 6 wide; a display
// of 284 by 200, so the caret margin of 30 leaves bands at 30 and 170 down
// and at 30 and 254 across.
class CaretInViewTest : public FormattedTextWidgetGeometryTest
{
protected:
    void SetUp() override
    {
        control = Open(300, 217);
        // A failed ASSERT in SetUp keeps the test body from running, so no case is judged against
        // bands that do not apply.
        ASSERT_EQ(Display(*control), QSize(284, 200));
        control->setText(Lines(100));
    }
    // The vertical value after scrollToCaret with the caret in the paragraph
    // at the offset and the view scrolled to the value first.
    int32_t Scrolled(FTScrollbar& bar, int32_t from, int32_t paragraph, int32_t offset)
    {
        // The view is placed before the caret, so the result depends on this start and not on the
        // previous case. The bar passed in may be either one.
        bar.setValue(from);
        control->getDoc()->setInsertionPoint(paragraph, offset, true);
        control->scrollToCaret();
        return bar.value();
    }

    std::unique_ptr<TestControl> control;
};

TEST_F(CaretInViewTest, TheCaretsLineIsKeptAMarginFromTheTopAndBottom)
{
    const struct
    {
        // Paragraph 20 spans 500 to 515; from 320 it would end at 195 on the display, past 170, so
        // the value becomes 515 - 170 = 345. Paragraph 9 spans 225 to 240 and ends at 30 when seen
        // from 210, which counts as too high, so its top is brought to 30: 225 - 30 = 195.
        // Paragraph 0 would need -30 and stops at 0.
        int32_t paragraph;
        int32_t from;
        int32_t expected;
        const char* why;
    } cases[] = {
        {19, 320, 320, "ending exactly a margin above the bottom: stays"},
        {20, 320, 345, "ending below that: its bottom a margin above the bottom"},
        {9, 210, 195, "ending exactly a margin below the top: its top a margin below the top"},
        {10, 210, 210, "ending below the top band: stays"},
        {2, 210, 20, "far above: its top a margin below the top"},
        {0, 210, 0, "the first line: as far up as the range goes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scrolled(*control->getVerticalScrollbar(), c.from, c.paragraph, 0), c.expected) << c.why;
}

TEST_F(CaretInViewTest, TheCaretIsKeptAMarginFromTheSides)
{
    // One line of 45 * 6 = 270 pixels, long enough to pass the right band at 254: 270 - 254 = 16.
    control->setText(QString(45, QLatin1Char('x')));
    FTScrollbar& across = *control->getHScrollbar();
    EXPECT_EQ(Scrolled(across, 0, 0, 42), 0) << "at 252, short of the band at 254";
    EXPECT_EQ(Scrolled(across, 0, 0, 45), 16) << "at 270: a margin left of the right edge";
    EXPECT_EQ(Scrolled(across, 16, 0, 0), 0) << "at 0, inside the left band";

    auto bare = Open(300, 217, Bars{false, false});
    bare->setText(Lines(100));
    // Paragraph 90 starts at 2250, far below the display, so a control that did follow the caret
    // would have to scroll.
    bare->getDoc()->setInsertionPoint(90, 0, true);
    bare->scrollToCaret();
    EXPECT_EQ(bare->getYDisplayPosition(), 0) << "without a bar the caret is not followed";
}

TEST_F(FormattedTextWidgetGeometryTest, DraggingBeyondAnEdgeScrollsByTheDistance)
{
    auto control = Open(300, 217);
    control->setText(Lines(100));
    control->vScrollTo(100);
    const int32_t height = control->getDisplayHeight();
    const struct
    {
        // The distance past the edge is added to the value: -10 gives 100 - 10, and 10 below the
        // bottom gives 100 + 10. A pointer exactly on an edge, at 0 or at the height, counts as
        // inside.
        int32_t y;
        int32_t expected;
    } cases[] = {{-10, 90}, {height + 10, 110}, {0, 100}, {height, 100}, {50, 100}};
    for (const auto& c : cases) {
        // Each case starts again from 100, since the one before may have scrolled.
        control->vScrollTo(100);
        control->scrollToMouse(10, c.y);
        EXPECT_EQ(control->getVerticalScrollbar()->value(), c.expected) << c.y;
    }
}

} // namespace
