// The control's conversion of display points into pages and page points.

#include "../runs/RunTestSupport.h"

#include <gtest/gtest.h>

namespace {

class FTPageCoordinatesTest : public kittest::RunFixture
{
};

TEST_F(FTPageCoordinatesTest, DisplayPointsOnPages)
{
    // Letter pages: 792 high, a gap of 10.
    struct Case
    {
        int32_t mode;
        double scale;
        QPoint scrolled; // the display positions (0 or negative)
        QPoint display;
        int32_t page;
        QPoint onPage;
    };
    const Case cases[] = {
        {0, 0.5, {0, 0}, {20, 405}, 0, {40, 810}},
        {0, 0.5, {0, 0}, {20, 406}, 1, {40, 0}},
        {0, 1.0, {-5, -300}, {20, 600}, 1, {25, 98}}, // scale 1 takes the unscaled branch
        {0, 2.0, {0, 0}, {20, 1600}, 1, {20, 6}},
        {1, 0.5, {-10, -100}, {20, 50}, 0, {50, 200}}, // the offsets are not divided
        {1, 1.0, {0, -100}, {20, 5000}, 0, {20, 5100}},
    };
    for (const Case& c : cases) {
        control.Mode = c.mode;
        control.setScale(c.scale, false);
        control.setDisplayPosition(c.scrolled.x(), c.scrolled.y());
        int32_t page = -1;
        int32_t x = 0;
        int32_t y = 0;
        control.convertDisplayToPageCoordinates(c.display.x(), c.display.y(), page, x, y);
        EXPECT_EQ(page, c.page) << c.mode << " at " << c.scale << ": " << c.display.y();
        EXPECT_EQ(QPoint(x, y), c.onPage) << c.mode << " at " << c.scale << ": " << c.display.y();
    }
}

} // namespace
