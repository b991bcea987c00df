// The drawing model: a fore colour whose alpha counts transparency, shapes
// inside their rectangles, and one line of text condensed to a width.
#include "framework/Graphics.h"

#include "framework/Picture.h"

#include <gtest/gtest.h>
#include <QColor>

namespace {

// Measures 6.3 pixels per character, so widths are known exactly.
class EvenGraphics : public Graphics
{
public:
    using Graphics::Graphics;
    // The size counts UTF-16 units, so a character outside the basic plane measures 12.6.
    double StringWidth(const QString& text) const override { return 6.3 * text.size(); }
};

TEST(GraphicsTest, TheForeColoursAlphaCountsTransparency)
{
    const struct
    {
        uint8_t alpha;
        int grey;
    } cases[] = {{0, 0}, {127, 127}, {255, 255}};
    // Black over white leaves a grey equal to the alpha: 0 covers the white and gives 0, 127 lets
    // 127 of 255 through, and 255 leaves the white as it was.
    for (const auto& c : cases) {
        const PicturePtr picture = Picture::New(2, 2);
        Graphics g(*picture);
        g.SetForeColor(0x000000, c.alpha);
        g.FillRect(0, 0, 2, 2);
        EXPECT_EQ(qRed(picture->Image().pixel(1, 1)), c.grey)
            << "black at alpha " << int(c.alpha) << " on white";
        EXPECT_EQ(g.ForeAlpha(), c.alpha);
    }
    const PicturePtr picture = Picture::New(1, 1);
    Graphics g(*picture);
    // No alpha is passed, so the default of 0, opaque, applies and the top byte 0xFF is dropped.
    g.SetForeColor(0xFF123456);
    EXPECT_EQ(g.ForeColor(), 0x123456u) << "bits above the colour are no alpha";
    EXPECT_EQ(g.ForeAlpha(), 0);
}

TEST(GraphicsTest, TextIsCondensedOnlyWhenItsWholePixelsDoNotFit)
{
    const PicturePtr picture = Picture::New(1, 1);
    EvenGraphics g(*picture);
    const QString ellipsis = QString(QChar(0x2026));
    const QString astral = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b");
    // Widths are compared in whole pixels. In 40, five letters and the ellipsis take 37.8 and fit,
    // while six letters would take 44.1. The ellipsis alone takes 6.3, so it fits in 6 but not in
    // 5, where nothing is drawn.
    const struct
    {
        QString text;
        double width;
        QString drawn;
    } cases[] = {
        {QStringLiteral("Footnote"), 50, QStringLiteral("Footnote")}, // 50.4 pixels, 50 whole
        {QStringLiteral("Footnote"), 40, QStringLiteral("Footn") + ellipsis},
        {QStringLiteral("Footnote"), 6, ellipsis},
        {QStringLiteral("Footnote"), 5, QString()},
        {QStringLiteral("Footnote"), 0, QStringLiteral("Footnote")}, // no wrap width
        {astral, 14, QStringLiteral("a") + ellipsis},                // a surrogate pair goes whole
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.CondensedText(c.text, c.width), c.drawn) << c.text.toStdString() << " in " << c.width;
}

TEST(GraphicsTest, RoundRectanglesLieInsideTheirRectangle)
{
    const PicturePtr picture = Picture::New(30, 20);
    {
        Graphics g(*picture);
        g.SetForeColor(0x000000);
        // The height of 10 from row 5 covers rows 5 to 14, and column 15 is clear of the rounded
        // corners. Rows 4 and 15 must therefore stay white.
        g.DrawRoundRect(5, 5, 20, 10, 4, 4);
    }
    const QImage& image = picture->Image();
    EXPECT_LT(qRed(image.pixel(15, 5)), 128) << "top edge on the first row";
    EXPECT_LT(qRed(image.pixel(15, 14)), 128) << "bottom edge on the last row";
    EXPECT_EQ(image.pixel(15, 4), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(15, 15), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(15, 10), qRgb(255, 255, 255)) << "an outline only";
}

TEST(GraphicsTest, FontSizesArePixels)
{
    const PicturePtr picture = Picture::New(1, 1);
    Graphics g(*picture);
    EXPECT_EQ(g.TextSize(), 0);
    const int standard = g.TextHeight();
    g.SetTextSize(12);
    EXPECT_EQ(g.TextHeight(), standard) << "0 draws at 12";
    g.SetTextSize(24);
    // Twice the size should give about twice the height; 1.9 times leaves room for rounding to
    // whole pixels.
    EXPECT_GT(g.TextHeight(), standard * 19 / 10);
    // This one keeps the size 0, so its width is the standard one to compare with.
    const PicturePtr scratch = Picture::New(1, 1);
    const Graphics standardGraphics(*scratch);
    EXPECT_NEAR(g.StringWidth(QStringLiteral("mmmm")),
                2 * standardGraphics.StringWidth(QStringLiteral("mmmm")), 2.0);
}

} // namespace
