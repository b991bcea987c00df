/*
 * Checks drawing by looking at the pixels it leaves on small white images. Shapes are drawn in one
 * ink colour and compared with masks of the whole image, while ovals, blending and pictures are
 * sampled at chosen points and text is measured by the box its pixels fill. In each test the
 * graphics object lives in an inner block, so that drawing has ended before the image is read.
 */
#include "textkit/graphics/FTGraphics.h"

#include "../base/KitTestSupport.h"
#include "framework/Picture.h"

#include <functional>
#include <gtest/gtest.h>
#include <QImage>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// The three channels differ from one another, so swapped channels would not pass for this colour.
constexpr uint32_t kInk = 0x1E40A0;

QImage WhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// Draws on a 10 × 7 white image in kInk and returns where the ink landed.
QString Drawn(const std::function<void(FTGraphics&)>& draw)
{
    // The image outlives the graphics object drawing on it, which is destroyed at the end of the
    // inner block, before the mask is taken.
    QImage image = WhiteImage(10, 7);
    {
        FTGraphics g(image);
        g.SetForeColor(kInk);
        draw(g);
    }
    return kittest::Mask(image, 0, 0, 10, 7, kInk);
}

TEST(FTGraphicsTest, ShapesLandOnWholePixels)
{
    // Each mask has seven rows of ten characters, one per pixel, with # for ink. Both ends of a
    // line count, so one from x = 2 to x = 7 is six pixels long.
    const struct
    {
        const char* what;
        std::function<void(FTGraphics&)> draw;
        const char* mask;
    } cases[] = {
        {"line covers both ends", [](FTGraphics& g) { g.DrawLine(2, 1, 7, 1); },
         "..........\n"
         "..######..\n"
         "..........\n"
         "..........\n"
         "..........\n"
         "..........\n"
         "..........\n"},
        {"pen height grows a line downwards",
         [](FTGraphics& g) {
             // Three rows starting at the line's own: y = 2, 3 and 4. The line runs from right to
             // left, which must not change the pixels covered.
             g.SetPenHeight(3);
             g.DrawLine(7, 2, 1, 2);
         },
         "..........\n"
         "..........\n"
         ".#######..\n"
         ".#######..\n"
         ".#######..\n"
         "..........\n"
         "..........\n"},
        {"pen width grows a line to the right",
         [](FTGraphics& g) {
             // The extra column lies to the right of x = 3, so columns 3 and 4 are filled.
             g.SetPenWidth(2);
             g.DrawLine(3, 1, 3, 4);
         },
         "..........\n"
         "...##.....\n"
         "...##.....\n"
         "...##.....\n"
         "...##.....\n"
         "..........\n"
         "..........\n"},
        {"diagonal line", [](FTGraphics& g) { g.DrawLine(1, 1, 5, 5); },
         "..........\n"
         ".#........\n"
         "..#.......\n"
         "...#......\n"
         "....#.....\n"
         ".....#....\n"
         "..........\n"},
        {"filled rectangle", [](FTGraphics& g) { g.FillRect(2, 2, 4, 3); },
         "..........\n"
         "..........\n"
         "..####....\n"
         "..####....\n"
         "..####....\n"
         "..........\n"
         "..........\n"},
        {"outline inside its rectangle, pen 2 × 1",
         [](FTGraphics& g) {
             // Only the width is set, so the height stays at 1: the sides are two pixels thick,
             // the top and bottom one. The pen grows inwards and the outline keeps to columns 1 to
             // 7 and rows 1 to 5.
             g.SetPenWidth(2);
             g.DrawRect(1, 1, 7, 5);
         },
         "..........\n"
         ".#######..\n"
         ".##...##..\n"
         ".##...##..\n"
         ".##...##..\n"
         ".#######..\n"
         "..........\n"},
        {"filled polygon: pixels whose centres it covers",
         [](FTGraphics& g) {
             // A pixel's centre lies half a pixel in, so it is covered when x + y + 1 is at most
             // 6. Row 0 therefore has six pixels, and centres exactly on the slanted edge count.
             g.FillPolygon(QPolygon({{0, 0}, {6, 0}, {0, 6}}));
         },
         "######....\n"
         "#####.....\n"
         "####......\n"
         "###.......\n"
         "##........\n"
         "#.........\n"
         "..........\n"},
        {"nothing for an empty rectangle", [](FTGraphics& g) { g.FillRect(2, 2, 0, 3); },
         "..........\n"
         "..........\n"
         "..........\n"
         "..........\n"
         "..........\n"
         "..........\n"
         "..........\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Drawn(c.draw), QString::fromLatin1(c.mask)) << c.what;
}

TEST(FTGraphicsTest, OvalsStayInsideTheirRectangle)
{
    QImage image = WhiteImage(12, 12);
    {
        FTGraphics g(image);
        g.SetForeColor(kInk);
        g.FillOval(1, 1, 9, 9);
    }
    EXPECT_EQ(kittest::RgbAt(image, 5, 5), kInk);
    // The first four points are the corners of the rectangle, which the curve must leave white;
    // the last two lie just outside its left and right sides.
    for (const auto& [x, y] : {std::pair{1, 1}, {9, 1}, {1, 9}, {9, 9}, {0, 5}, {10, 5}})
        EXPECT_EQ(kittest::RgbAt(image, x, y), kWhite) << x << ',' << y;
}

TEST(FTGraphicsTest, TransparencyBlendsEverythingDrawn)
{
    QImage image = WhiteImage(4, 4);
    {
        FTGraphics g(image);
        g.SetForeColor(0x000000);
        // The value is the share that shows through, in percent: at 50, black on white gives about
        // 127.5 in each channel, hence the tolerance, and 0 is opaque.
        g.SetTransparency(50);
        g.FillRect(0, 0, 2, 4);
        g.SetTransparency(0);
        g.FillRect(2, 0, 2, 4);
    }
    const QColor blended = image.pixelColor(0, 0);
    EXPECT_NEAR(blended.red(), 128, 2);
    EXPECT_NEAR(blended.green(), 128, 2);
    EXPECT_EQ(kittest::RgbAt(image, 3, 0), 0x000000u);
}

TEST(FTGraphicsTest, TextStandsOnItsBaseline)
{
    constexpr int baseline = 30;
    QImage image = WhiteImage(80, 40);
    int ascent = 0;
    double width = 0;
    {
        FTGraphics g(image);
        g.SetForeColor(0xC00000);
        g.SetTextSize(20);
        // The ascent and width are read from the graphics object itself, after the text size is
        // set, so they belong to the same font that draws.
        ascent = g.TextAscent();
        width = g.StringWidth(QStringLiteral("HH"));
        g.DrawString(QStringLiteral("HH"), 5, baseline);
    }
    int top = -1;
    int bottom = -1;
    int right = -1;
    // Rows are visited from the top down, so the first coloured pixel fixes the top and the last
    // one seen leaves the bottom.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (kittest::RgbAt(image, x, y) != kWhite) {
                if (top < 0) top = y;
                bottom = y;
                right = std::max(right, x);
            }
    ASSERT_GE(top, 0) << "nothing was drawn";
    // The baseline is the edge below the letters: drawn at 30, the last coloured row is 29. "H"
    // has no part below it.
    EXPECT_EQ(bottom, baseline - 1) << "capitals end on the baseline";
    EXPECT_GT(top, baseline - ascent) << "and reach no higher than the ascent";
    // Text starts at x = 5, and one more pixel is allowed for soft edges.
    EXPECT_LE(right, 5 + width + 1);
}

TEST(FTGraphicsTest, PicturesScaleIntoTheirRectangle)
{
    QImage source(2, 2, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 255, 0));
    source.setPixel(0, 1, qRgb(0, 0, 255));
    source.setPixel(1, 1, qRgb(255, 255, 0));
    const Picture picture(source);

    QImage image = WhiteImage(24, 24);
    {
        FTGraphics g(image);
        // Each source pixel becomes a block of 8 by 8, with the picture covering 4 to 19 both
        // ways. The samples at 5 and 18 lie near the outer corners, away from the borders between
        // blocks at 12, where scaling might mix colours.
        g.DrawPicture(picture, 4, 4, 16, 16);
    }
    EXPECT_EQ(kittest::RgbAt(image, 5, 5), 0xFF0000u);
    EXPECT_EQ(kittest::RgbAt(image, 18, 5), 0x00FF00u);
    EXPECT_EQ(kittest::RgbAt(image, 5, 18), 0x0000FFu);
    EXPECT_EQ(kittest::RgbAt(image, 18, 18), 0xFFFF00u);
    // Positions 3 and 20 are the first ones outside the rectangle on either side.
    for (const auto& [x, y] : {std::pair{3, 3}, {20, 20}, {3, 12}, {12, 20}})
        EXPECT_EQ(kittest::RgbAt(image, x, y), kWhite) << x << ',' << y;
}

} // namespace
