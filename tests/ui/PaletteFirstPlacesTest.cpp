// Where the assignment's palettes open while no frame of theirs is saved: side by side, within
// the first screen, none over another; the preview within the first screen too.

#include "library/ui/VizuModule_WindowManager.h"
#include "ui/QMModule_Windows.h"

#include <gtest/gtest.h>
#include <QRect>
#include <QSize>
#include <vector>

namespace {

namespace WM = VizuModule_WindowManager;

struct Palette
{
    int32_t id;
    int32_t left;
    int32_t top;
    QSize size;
};

// The palettes with their default places and design sizes.
const std::vector<Palette> kPalettes = {
    {102, 555, 70, {300, 180}},
    {103, 700, 70, {250, 400}},
    {104, 680, 90, {250, 440}},
    {105, 680, 90, {265, 355}},
};

class PaletteFirstPlaces : public ::testing::Test
{
protected:
    void TearDown() override { WM::Testing::SetScreenAreas(std::nullopt); }
};

TEST_F(PaletteFirstPlaces, LieSideBySideWithinTheFirstScreen)
{
    const QRect screens[] = {QRect(0, 0, 1280, 1024), QRect(0, 0, 1024, 768), QRect(100, 30, 1920, 1050)};
    for (const QRect& screen : screens) {
        SCOPED_TRACE(screen.width());
        WM::Testing::SetScreenAreas(WM::ScreenAreas{screen, QRect(screen.right() + 1, 0, 800, 600)});
        std::vector<QRect> frames;
        for (const Palette& palette : kPalettes)
            frames.emplace_back(QMModule_Windows::FirstOpenPlace(palette.id, palette.left, palette.top),
                                palette.size);
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_GE(frames[i].left(), screen.left()) << kPalettes[i].id;
            EXPECT_LE(frames[i].right(), screen.right()) << kPalettes[i].id;
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(frames[i].intersects(frames[j]))
                    << kPalettes[i].id << " over " << kPalettes[j].id;
        }
    }
}

// The preview, 810 wide, keeps its toolbar's end on the first screen.
TEST_F(PaletteFirstPlaces, OtherWindowsOpenWhereTheyAreToldThePreviewWithinTheFirstScreen)
{
    struct Case
    {
        QRect screen;
        int32_t id;
        QPoint told;
        QPoint expected;
    };
    const Case cases[] = {
        {QRect(0, 0, 1920, 1080), 101, {535, 50}, {535, 50}},
        {QRect(0, 0, 1280, 1024), 101, {535, 50}, {460, 50}},
        {QRect(100, 30, 800, 600), 101, {535, 50}, {100, 50}},
        {QRect(0, 0, 1280, 1024), 106, {15, 300}, {15, 300}},
        {QRect(0, 0, 1024, 768), 106, {15, 300}, {15, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        WM::Testing::SetScreenAreas(WM::ScreenAreas{c.screen});
        EXPECT_EQ(QMModule_Windows::FirstOpenPlace(c.id, c.told.x(), c.told.y()), c.expected) << c.id;
    }
}

} // namespace
