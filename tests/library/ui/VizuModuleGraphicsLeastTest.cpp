// The interim picture helpers on QPainter and QImage: overlays over a
// graphics and over a picture's colours, transparency taken from a part of
// a picture, and pictures fitted and centred in a box.
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuModule_Graphics_Least.h"
#include "library/ui/VizuResourcePictures.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <vector>

using VizuModule_Log::e_Level;

namespace {

// Format_ARGB32 keeps colour and alpha unmultiplied, so a part-transparent colour reads back
// exactly: the transparency test relies on green 20 at alpha 200.
QImage Filled(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(VizuModuleGraphicsLeast, ApplyOverlayTintsTheRectangleAtTheOpacity)
{
    struct Case
    {
        int opacity;
        int x, y, width, height;
        QPoint inside, outside;
        int red; // of a red tint over white, inside
    };
    // The second row probes the last pixel inside and the first outside: x 10 and width 20 cover
    // columns 10 to 29. A size of -1 reaches to the image's edge, so the fourth row covers columns
    // 5 to 14 down to row 39. The third covers everything, and its outside point stands for no
    // point at all.
    const std::vector<Case> cases{
        {100, 10, 10, 20, 20, {15, 15}, {5, 5}, 255},
        {20, 10, 10, 20, 20, {29, 29}, {30, 30}, 255},
        {0, 0, 0, -1, -1, {39, 39}, {-1, -1}, 255},
        {50, 5, 0, 10, -1, {14, 39}, {15, 0}, 255},
    };
    for (const Case& c : cases) {
        QImage image = Filled(40, 40, Qt::white);
        QPainter g(&image);
        g.setPen(QPen(Qt::blue, 3));
        VizuModule_Graphics::ApplyOverlay(&g, 0xFF0000, c.opacity, c.x, c.y, c.width, c.height);
        // The pen stays as it was.
        EXPECT_EQ(g.pen().color(), QColor(Qt::blue));
        g.end();
        const QColor inside = image.pixelColor(c.inside);
        // The overlay's alpha, with the uncovered share cut to a whole number: at opacity 50,
        // 127.5 becomes 127 and the alpha 128, leaving green at 127; at 20 the alpha is 51 and
        // green 204.
        const int alpha = 255 - static_cast<int>((100 - c.opacity) * 255.0 / 100.0);
        EXPECT_NEAR(inside.green(), 255 - alpha, 1) << c.opacity;
        EXPECT_EQ(inside.red(), c.red);
        if (image.valid(c.outside)) {
            EXPECT_EQ(image.pixelColor(c.outside), QColor(Qt::white)) << c.opacity;
        }
    }
}

TEST(VizuModuleGraphicsLeast, OnAPictureOnlyTheColoursChange)
{
    QImage picture = Filled(20, 20, QColor(0, 0, 0, 0));
    QPainter(&picture).fillRect(0, 0, 10, 20, QColor(0, 0, 0, 128));
    VizuModule_Graphics::ApplyOverlay(&picture, 0xC0C0C0, 100, 0, 0, -1, -1);
    const QColor half = picture.pixelColor(5, 5);
    // The overlay takes the picture's own alpha even at opacity 100; its colour 0xC0 is 192. The
    // tolerances allow for rounding when colours are multiplied by alpha and divided back.
    EXPECT_NEAR(half.alpha(), 128, 1);
    EXPECT_NEAR(half.red(), 192, 2);
    EXPECT_EQ(picture.pixelColor(15, 5).alpha(), 0);
}

TEST(VizuModuleGraphicsLeast, ApplyTransparencyTakesAShareOfEachPixelsOpacity)
{
    struct Case
    {
        int percent;
        int x, y, width, height;
        int alphaInside, alphaOutside;
    };
    // Each result is 200 times the share left: 25 percent leaves 150. In the first row the part is
    // the whole picture, so the outside probe drops to 100 as well.
    const std::vector<Case> cases{
        {50, 0, 0, -1, -1, 100, 100},
        {25, 0, 0, 5, 5, 150, 200},
        {100, 0, 0, 5, 5, 0, 200},
        {0, 0, 0, 5, 5, 200, 200},
    };
    for (const Case& c : cases) {
        QImage picture = Filled(10, 10, QColor(10, 20, 30, 200));
        VizuModule_Graphics::ApplyTransparency(&picture, c.percent, c.x, c.y, c.width, c.height);
        EXPECT_EQ(picture.pixelColor(2, 2).alpha(), c.alphaInside) << c.percent;
        EXPECT_EQ(picture.pixelColor(8, 8).alpha(), c.alphaOutside) << c.percent;
        // The colour has to survive even at alpha 0, so only the alpha may change.
        EXPECT_EQ(picture.pixelColor(2, 2).green(), 20);
    }
}

TEST(VizuModuleGraphicsLeast, ChecksItsArguments)
{
    VizuModule_Log::TestCapture log;
    QImage picture = Filled(10, 10, Qt::black);
    VizuModule_Graphics::ApplyTransparency(&picture, 101, 0, 0, -1, -1);
    VizuModule_Graphics::ApplyTransparency(nullptr, 50, 0, 0, -1, -1);
    // The cast picks the QPainter overload; a bare nullptr would fit the QImage one too.
    VizuModule_Graphics::ApplyOverlay(static_cast<QPainter*>(nullptr), 0, 50, 0, 0, 1, 1);
    VizuModule_Graphics::ApplyOverlay(&picture, 0, -1, 0, 0, 1, 1);
    QPainter g(&picture);
    VizuModule_Graphics::DrawCenteredPicture(&g, QImage(), 1, 0, 0, 5, 5);
    // The picture is source and target at once here; the zoom of 0.005 is refused, so it isn't
    // drawn onto itself.
    VizuModule_Graphics::DrawCenteredPicture(&g, picture, 0.005, 0, 0, 5, 5);
    EXPECT_EQ(
        log.Messages(e_Level::Warning),
        QStringList(
            {"VizuModule_Graphics.ApplyTransparency : Transparency Percent is more than the maximum [100].",
             "VizuModule_Graphics.ApplyOverlay : Opacity isn't positive.",
             "VizuModule_Graphics.DrawCenteredPicture : Zoom is less than the minimum [0.01]."}));
    EXPECT_EQ(log.Messages(e_Level::Error),
              QStringList({"VizuModule_Graphics.ApplyTransparency : Picture Is nil.",
                           "VizuModule_Graphics.ApplyOverlay : Graphics Object Is nil.",
                           "VizuModule_Graphics.DrawCenteredPicture : Picture Is nil."}));
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 255);
}

TEST(VizuModuleGraphicsLeast, DrawCenteredPictureFitsKeepsProportionsAndZooms)
{
    // The picture is scaled to fit, then zoomed, then centred. In the second row the fit of 100 ×
    // 50 halves to 50 × 25, and the top of 37.5 is given as 37. In the last row 20 × 10 doubles to
    // 40 × 20, so the left edge is 40 + (20 - 40) / 2 = 30: the box centres the picture but
    // doesn't clip it.
    struct Case
    {
        double zoom;
        QRect box;
        QRect drawn; // where the picture's pixels land
    };
    // A red picture of 20 × 10 into a white surface of 100 × 100.
    const std::vector<Case> cases{
        {1, QRect(0, 0, 100, 100), QRect(0, 25, 100, 50)},
        {0.5, QRect(0, 0, 100, 100), QRect(25, 37, 50, 25)},
        {1, QRect(10, 10, 20, 60), QRect(10, 35, 20, 10)},
        {1, QRect(0, 0, -1, -1), QRect(0, 25, 100, 50)},
        {2, QRect(40, 40, 20, 20), QRect(30, 40, 40, 20)},
    };
    const QImage red = Filled(20, 10, Qt::red);
    for (const Case& c : cases) {
        QImage surface = Filled(100, 100, Qt::white);
        QPainter g(&surface);
        VizuModule_Graphics::DrawCenteredPicture(&g, red, c.zoom, c.box.x(), c.box.y(), c.box.width(),
                                                 c.box.height());
        g.end();
        // White has green 255 and red has 0, so green below 128 marks a pixel that is mostly
        // picture. The box starts null and grows by each such pixel.
        QRect found;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (surface.pixelColor(x, y).green() < 128) found |= QRect(x, y, 1, 1);
        EXPECT_LE(std::abs(found.left() - c.drawn.left()), 1) << c.zoom;
        EXPECT_LE(std::abs(found.top() - c.drawn.top()), 1) << c.zoom;
        EXPECT_LE(std::abs(found.width() - c.drawn.width()), 1) << c.zoom;
        EXPECT_LE(std::abs(found.height() - c.drawn.height()), 1) << c.zoom;
    }
}

TEST(VizuResourcePictures, TheLockIsADarkPadlockOnAClearGround)
{
    const QImage& lock = VizuResourcePictures::img_locked();
    ASSERT_FALSE(lock.isNull());
    EXPECT_EQ(lock.size(), QSize(96, 96));
    // The same address twice: the picture is kept once and handed out by reference.
    EXPECT_EQ(&lock, &VizuResourcePictures::img_locked());
    EXPECT_EQ(lock.pixelColor(2, 2).alpha(), 0);
    // The body below, the shackle above, the keyhole clear.
    EXPECT_EQ(lock.pixelColor(30, 80).alpha(), 255);
    EXPECT_LT(lock.pixelColor(30, 80).lightness(), 60);
    EXPECT_EQ(lock.pixelColor(48, 19).alpha(), 255);
    EXPECT_EQ(lock.pixelColor(48, 62).alpha(), 0);
}
