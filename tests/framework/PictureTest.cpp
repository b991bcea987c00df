// Pictures with masks: black opaque, white transparent, as the program counts,
// turned into Qt's alpha where a picture is drawn.
#include "framework/Picture.h"

#include "framework/Graphics.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>

namespace {

QImage Solid(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Reads from Composed and not from Image, because the mask shows up as alpha only in the composed
// picture.
QRgb ComposedAt(const Picture& picture, int x, int y)
{
    return picture.Composed().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

void FillGrey(Picture& picture, int grey, int x, int y, int width, int height)
{
    Graphics g(picture);
    // qRgb sets the top byte to 255, and the mask removes it to leave a plain RGB number: grey 128
    // becomes 0x808080.
    g.SetForeColor(qRgb(grey, grey, grey) & 0xFFFFFF);
    g.FillRect(x, y, width, height);
}

TEST(PictureTest, NewPicturesAreWhiteAndOpaque)
{
    const PicturePtr picture = Picture::New(3, 2);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Image().format(), QImage::Format_ARGB32);
    EXPECT_EQ(picture->Image().pixel(2, 1), 0xFFFFFFFFu);
    EXPECT_FALSE(picture->Mask(false));
    // A width or height of zero or less gives a null pointer, not an empty picture.
    for (const auto& [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, -1}})
        EXPECT_FALSE(Picture::New(width, height)) << width << " x " << height;
}

TEST(PictureTest, AMaskIsMadeFromThePicturesOwnAlpha)
{
    QImage image = Solid(2, 1, qRgba(200, 10, 10, 255));
    image.setPixel(1, 0, qRgba(0, 0, 200, 51));
    Picture picture(image);
    const PicturePtr mask = picture.Mask(true);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->Image().pixel(0, 0), qRgb(0, 0, 0)) << "opaque: black";
    EXPECT_EQ(mask->Image().pixel(1, 0), qRgb(204, 204, 204)) << "alpha 51: grey 204";
    // The transparency moves into the mask instead of being copied. If the image kept its alpha of
    // 51 as well, drawing would apply it twice, and 51 x 51 / 255 would leave only about 10.
    EXPECT_EQ(qAlpha(picture.Image().pixel(1, 0)), 255) << "the mask alone carries the transparency now";
    EXPECT_EQ(qAlpha(ComposedAt(picture, 1, 0)), 51) << "drawn as before";
    // Compares pointers: the second call has to hand out the same mask object, or drawing on one
    // would miss the other.
    EXPECT_EQ(picture.Mask(true), mask) << "made once";
}

TEST(PictureTest, DrawingOnTheMaskChangesHowThePictureIsDrawn)
{
    Picture picture(Solid(4, 4, qRgb(255, 0, 0)));
    EXPECT_EQ(qAlpha(ComposedAt(picture, 1, 1)), 255);
    const PicturePtr mask = picture.Mask(true);
    // White over columns 0 and 1 gives alpha 0. Grey 128 over columns 2 and 3 gives 255 - 128 =
    // 127.
    FillGrey(*mask, 255, 0, 0, 2, 4);
    FillGrey(*mask, 128, 2, 0, 2, 4);
    const struct
    {
        int x;
        int alpha;
    } cases[] = {{0, 0}, {1, 0}, {2, 127}, {3, 127}};
    for (const auto& c : cases)
        EXPECT_EQ(qAlpha(ComposedAt(picture, c.x, 0)), c.alpha) << "x " << c.x;

    // The pointer taken earlier is still the picture's live mask, so nothing has to be set again
    // after drawing on it.
    FillGrey(*mask, 0, 0, 0, 4, 4);
    EXPECT_EQ(qAlpha(ComposedAt(picture, 0, 0)), 255) << "a later change of the mask shows at once";
}

TEST(PictureTest, TransparentLeavesOnlyPureWhiteOut)
{
    QImage image = Solid(2, 1, qRgb(255, 255, 255));
    // Red is one step below white here, which is enough to keep the pixel opaque: there is no
    // tolerance.
    image.setPixel(1, 0, qRgb(254, 255, 255));
    Picture picture(image);
    picture.SetTransparent(1);
    EXPECT_EQ(qAlpha(ComposedAt(picture, 0, 0)), 0);
    EXPECT_EQ(qAlpha(ComposedAt(picture, 1, 0)), 255);
    // Switching the mode off brings the white pixel back, so the setting must not change the
    // stored colours.
    picture.SetTransparent(0);
    EXPECT_EQ(qAlpha(ComposedAt(picture, 0, 0)), 255);
}

TEST(PictureTest, ApplyMaskTakesTheGreyLevelsOfTheColours)
{
    Picture picture(Solid(2, 2, qRgb(0, 0, 255)));
    Picture source(Solid(2, 2, qRgb(0, 0, 0)));
    // The source is black, which means opaque, but has a white mask. A composed source would give
    // alpha 0, so the 255 below shows that only its colours were read.
    source.SetMask(std::make_shared<Picture>(Solid(2, 2, qRgb(255, 255, 255))));
    picture.ApplyMask(source);
    EXPECT_EQ(qAlpha(ComposedAt(picture, 0, 0)), 255) << "the source's own mask does not count";

    picture.ApplyMask(Picture(Solid(1, 1, qRgb(255, 255, 255))));
    EXPECT_EQ(picture.Mask(false)->Width(), 2) << "scaled to the picture";
    // This pixel lies outside the 1 x 1 source, so it turns transparent only if the mask was
    // stretched.
    EXPECT_EQ(qAlpha(ComposedAt(picture, 1, 1)), 0);
}

TEST(PictureTest, CopiesKeepOrDropTheMaskAsNamed)
{
    Picture picture(Solid(4, 2, qRgb(10, 20, 30)));
    // The left half becomes transparent and the right half stays opaque, so the copies below can
    // be checked on both sides.
    FillGrey(*picture.Mask(true), 255, 0, 0, 2, 2);

    const PicturePtr clone = picture.Clone();
    FillGrey(*clone->Mask(true), 0, 0, 0, 4, 2);
    EXPECT_EQ(qAlpha(ComposedAt(picture, 0, 0)), 0) << "the clone's mask is its own";
    EXPECT_EQ(qAlpha(ComposedAt(*clone, 0, 0)), 255);

    EXPECT_FALSE(picture.Bitmap()->Mask(false));
    EXPECT_EQ(picture.Bitmap()->Image().pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_FALSE(picture.Inverted()->Mask(false));
    // Each channel is taken from 255: 10, 20, 30 become 245, 235, 225.
    EXPECT_EQ(picture.Inverted()->Image().pixel(0, 0), qRgb(245, 235, 225));
    EXPECT_EQ(Picture::New(1, 1)->Inverted()->Image().pixel(0, 0), qRgb(0, 0, 0)) << "white becomes black";

    // Doubling the size stretches the transparent columns 0 and 1 to 0 to 3, so x 0 is clear and x
    // 7 is opaque.
    const PicturePtr scaled = picture.Scaled(8, 4);
    ASSERT_TRUE(scaled->Mask(false));
    EXPECT_EQ(scaled->Mask(false)->Image().size(), QSize(8, 4));
    EXPECT_EQ(qAlpha(ComposedAt(*scaled, 0, 0)), 0);
    EXPECT_EQ(qAlpha(ComposedAt(*scaled, 7, 3)), 255);
}

TEST(PictureTest, APictureIsDrawnThroughItsMask)
{
    const PicturePtr target = Picture::New(4, 1);
    Picture red(Solid(4, 1, qRgb(255, 0, 0)));
    FillGrey(*red.Mask(true), 255, 0, 0, 2, 1);
    {
        // The inner block ends the Graphics before the target's pixels are read.
        Graphics g(*target);
        g.DrawPicture(red, 0, 0);
    }
    // Where the mask is white, the target's own white shows through; where it is black, red
    // replaces it.
    EXPECT_EQ(target->Image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(target->Image().pixel(3, 0), qRgb(255, 0, 0));
}

} // namespace
