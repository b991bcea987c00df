// The picture and drawing helpers, probed pixel by pixel on pictures drawn
// offscreen with the installed fonts.

#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"
#include "library/ui/VizuModule_Graphics.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

// GoogleTest finds these printers through the argument's type, which for Qt's types means a search
// of the global namespace, so they stand outside the unnamed namespace below. Failures then show
// the values readably.
static inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[' << texts.join(QStringLiteral(" | ")).toStdString() << ']';
}

static inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height();
}

namespace {

using VizuModule_Log::e_Level;
namespace G = VizuModule_Graphics;

// Opaque ARGB values, alpha in the top byte. QImage::pixel() is compared with them exactly, so a
// blended pixel doesn't count.
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

PicturePtr Solid(int width, int height, QRgb colour = kRed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return std::make_shared<Picture>(image);
}

// A 16 × 16 disc: opaque inside, transparent in the corners.
PicturePtr Disc()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Without a pen or antialiasing each pixel of the disc is either wholly red or wholly clear,
    // so alpha can be checked for exactly 0 and 255.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kRed));
    painter.drawEllipse(0, 0, 16, 16);
    return std::make_shared<Picture>(image);
}

// The picture with its transparency as one ARGB32 image, for the tests that look at a picture's
// alpha; Image() serves where colours alone matter.
QImage Drawn(const Picture& picture)
{
    return picture.Composed().convertToFormat(QImage::Format_ARGB32);
}

// The smallest rectangle holding every pixel of the colour.
QRect BoxOf(const QImage& image, QRgb colour)
{
    // A null QRect united with another gives the other, so the first match starts the box. With no
    // match it stays null, which the tests use as proof that nothing was drawn.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) box |= QRect(x, y, 1, 1);
    return box;
}

// Both conditions are needed: a clear pixel may hold black, and the pale fringe of antialiased
// letters is no ink.
bool Inked(QRgb pixel)
{
    return qAlpha(pixel) > 128 && qGray(pixel) < 128;
}

// The rows below each band of dark pixels: the baselines of text drawn in
// black letters without descenders.
std::vector<int> Baselines(const QImage& image)
{
    std::vector<int> baselines;
    bool inked = false;
    // The extra pass at y = height counts as a blank row and closes a band that touches the bottom
    // edge; the inner loop's first condition keeps that pass from reading a pixel.
    for (int y = 0; y <= image.height(); ++y) {
        bool dark = false;
        for (int x = 0; y < image.height() && x < image.width() && !dark; ++x)
            dark = Inked(image.pixel(x, y));
        // Ink in rows 5 to 11 gives 12, the first blank row, which is where the text's baseline
        // was set.
        if (inked && !dark) baselines.push_back(y);
        inked = dark;
    }
    return baselines;
}

int RightmostInk(const QImage& image)
{
    // Stays -1 when no pixel is inked, so a test that expects ink beyond some column fails.
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Inked(image.pixel(x, y))) right = std::max(right, x);
    return right;
}

TEST(VizuModuleGraphicsTest, CenteredPicturesFitTheBoxAtTheZoom)
{
    // The box lies at 150, 150 in a larger canvas, so what reaches past it shows.
    const struct
    {
        // The fit comes first: 200 × 100 in the box of 100 gives 100 × 50, with its top at 150 +
        // 25 = 175. At zoom 3 the 300 pixels start at 150 + (100 - 300) / 2 = 50, outside the box.
        int width, height;
        double zoom;
        QRect drawn;
    } cases[] = {
        {200, 100, 1.0, {150, 175, 100, 50}}, {200, 100, 0.5, {175, 187, 50, 25}}, // 37.5 drops its fraction
        {100, 200, 1.0, {175, 150, 50, 100}}, {50, 50, 1.0, {150, 150, 100, 100}},
        {100, 100, 3.0, {50, 50, 300, 300}},  {200, 100, 0.005, {}}, // below the least zoom
    };
    for (const auto& c : cases) {
        VizuModule_Log::TestCapture log;
        const PicturePtr canvas = Picture::New(400, 400);
        {
            Graphics g(*canvas);
            G::DrawCenteredPicture(&g, Solid(c.width, c.height), c.zoom, 150, 150, 100, 100);
        }
        EXPECT_EQ(BoxOf(canvas->Image(), kRed), c.drawn) << c.width << " x " << c.height << " at " << c.zoom;
        // Ties the log to the drawing: a refused zoom must leave a message, and a drawn picture
        // must leave none.
        EXPECT_EQ(log.Messages().isEmpty(), c.drawn.isValid()) << log.Messages().join('\n').toStdString();
    }
    VizuModule_Log::TestCapture log;
    const PicturePtr canvas = Picture::New(40, 20);
    Graphics g(*canvas);
    G::DrawCenteredPicture(&g, Solid(200, 100), 0.005, 0, 0, 100, 100);
    EXPECT_TRUE(log.Contains(
        e_Level::Warning,
        QStringLiteral("VizuModule_Graphics.DrawCenteredPicture : Zoom is less than the minimum [0.01].")));
    G::DrawCenteredPicture(&g, Solid(20, 10), 1.0, 0, 0, -1, -1);
    EXPECT_EQ(BoxOf(canvas->Image(), kRed), QRect(0, 0, 40, 20)) << "a size below 0: the whole graphics";
}

TEST(VizuModuleGraphicsTest, NothingIsDrawnWithoutPictureGraphicsOrHeight)
{
    VizuModule_Log::TestCapture log;
    const PicturePtr canvas = Picture::New(40, 40);
    {
        Graphics g(*canvas);
        // A height of 0 is skipped without an error. Of the two calls without a usable picture
        // below, only one is logged as an error, so the five calls leave three messages.
        G::DrawCenteredPicture(&g, Solid(10, 10), 1.0, 0, 0, 20, 0);
        G::DrawCenteredPicture(&g, std::make_shared<Picture>(QImage()), 1.0, 0, 0, 20, 20);
        G::DrawCenteredPicture(&g, nullptr, 1.0, 0, 0, 20, 20);
        G::DrawMultiLineString(nullptr, QStringLiteral("text"), 0, 0, 20, 12, 0);
        G::DrawCenteredPicture(nullptr, Solid(10, 10), 1.0, 0, 0, 20, 20);
    }
    EXPECT_FALSE(BoxOf(canvas->Image(), kRed).isValid());
    // The makers report a nil source and answer with a null pointer, which callers have to check.
    EXPECT_FALSE(G::GetBevelIconPicture(nullptr, 20, 20, 0xEDEDED, 0xFFFFFF, 0xFFFFFF, 10));
    EXPECT_FALSE(G::GetShadowIconPicture(nullptr, 20, 20, 0xFFFFFF, 0));
    EXPECT_FALSE(G::GetIconFamily(Variant()));
    EXPECT_EQ(log.Messages(e_Level::Error),
              (QStringList{"VizuModule_Graphics.DrawCenteredPicture : Picture Is nil.",
                           "VizuModule_Graphics.DrawMultiLineString : Graphics Object Is nil.",
                           "VizuModule_Graphics.DrawCenteredPicture : Graphics Object Is nil.",
                           "VizuModule_Graphics.GetBevelIconPicture : Icon Is nil.",
                           "VizuModule_Graphics.GetShadowIconPicture : Icon Is nil.",
                           "VizuModule_Graphics.GetIconFamily : Source Is nil."}));
}

TEST(VizuModuleGraphicsTest, OverlaysFillAtTheOpacityAndKeepTheForeColour)
{
    // Black over white shows the overlay's alpha as the grey left behind.
    const struct
    {
        int32_t opacity;
        int grey;
    } cases[] = {{100, 0}, {50, 127}, {0, 255}};
    for (const auto& c : cases) {
        const PicturePtr picture = Picture::New(10, 10);
        Graphics g(*picture);
        // An unusual colour and alpha, so that a fore colour left over from the overlay, or reset
        // to a default, shows below.
        g.SetForeColor(0x123456, 9);
        // Sizes of -1 run to the right and bottom edges, so 9, 9 is covered, while 1, 9 and 9, 2
        // lie just left of and just above the start at 2, 3.
        G::ApplyOverlay(&g, 0x000000, c.opacity, 2, 3, -1, -1);
        EXPECT_EQ(qRed(picture->Image().pixel(9, 9)), c.grey) << "opacity " << c.opacity;
        EXPECT_EQ(picture->Image().pixel(1, 9), kWhite) << "the rectangle starts at x";
        EXPECT_EQ(picture->Image().pixel(9, 2), kWhite) << "and at y";
        EXPECT_EQ(g.ForeColor(), 0x123456u);
        EXPECT_EQ(g.ForeAlpha(), 9);
    }

    const PicturePtr picture = Picture::New(20, 20);
    {
        Graphics g(*picture);
        // The numbers act as left, top, right and bottom. The size is taken before its fraction is
        // dropped: 11.7 - 1.9 = 9.8 gives width 9, where whole edges would give 11 - 1 = 10; 8.99
        // - 2.5 = 6.49 gives height 6.
        G::ApplyOverlay(&g, 0xFF0000, 100, VizuBounds::New(1.9, 2.5, 11.7, 8.99));
    }
    EXPECT_EQ(BoxOf(picture->Image(), kRed), QRect(1, 2, 9, 6))
        << "left, top, width, height, fractions dropped";
    G::ApplyOverlay(picture, 0x0000FF, 100, 0, 0, -1, -1);
    EXPECT_EQ(BoxOf(picture->Image(), 0xFF0000FFu), QRect(0, 0, 20, 20)) << "the picture form";
}

TEST(VizuModuleGraphicsTest, OpacitiesOutsideThePercentagesAreRefused)
{
    VizuModule_Log::TestCapture log;
    const PicturePtr picture = Picture::New(5, 5);
    {
        Graphics g(*picture);
        G::ApplyOverlay(&g, 0x000000, 101, 0, 0, -1, -1);
        G::ApplyOverlay(&g, 0x000000, -1, 0, 0, -1, -1);
        // An empty typed pointer selects the overload that takes bounds, and the cast below the
        // one that takes a Graphics; a bare nullptr wouldn't say which is meant.
        G::ApplyOverlay(&g, 0x000000, 50, std::shared_ptr<VizuBounds>());
        G::ApplyOverlay(static_cast<Graphics*>(nullptr), 0x000000, 50, 0, 0, 5, 5);
    }
    G::ApplyTransparency(picture, 101, 0, 0, -1, -1);
    G::ApplyOpacity(picture, -5, 0, 0, -1, -1);
    EXPECT_FALSE(BoxOf(picture->Image(), 0xFF000000u).isValid());
    EXPECT_FALSE(picture->Mask(false)) << "the mask is left alone";
    EXPECT_EQ(
        log.Messages(),
        (QStringList{
            "VizuModule_Graphics.ApplyOverlay : Opacity is more than the maximum [100].",
            "VizuModule_Graphics.ApplyOverlay : Opacity isn't positive.",
            "VizuModule_Graphics.ApplyOverlay : Bounds Is nil.",
            "VizuModule_Graphics.ApplyOverlay : Graphics Object Is nil.",
            "VizuModule_Graphics.ApplyTransparency : Transparency Percent is more than the maximum [100].",
            "VizuModule_Graphics.ApplyOpacity : Opacity isn't positive."}));
}

TEST(VizuModuleGraphicsTest, TransparencyAndOpacityWorkOnTheMask)
{
    const struct
    {
        const char* label;
        void (*apply)(const PicturePtr&);
        // A part 5 wide covers columns 0 to 4, so the probe at x 2 lies inside and the one at x 8
        // outside. 70 percent transparency leaves 255 × 0.3 = 76.5, which the tolerance of 1 lets
        // fall either way.
        int alphaInside;
        int alphaOutside;
    } cases[] = {
        {"transparency 100", [](const PicturePtr& p) { G::ApplyTransparency(p, 100, 0, 0, -1, -1); }, 0, 0},
        {"transparency 0", [](const PicturePtr& p) { G::ApplyTransparency(p, 0, 0, 0, -1, -1); }, 255, 255},
        {"transparency 70 in part", [](const PicturePtr& p) { G::ApplyTransparency(p, 70, 0, 0, 5, -1); }, 76,
         255},
        {"opacity 100", [](const PicturePtr& p) { G::ApplyOpacity(p, 100, 0, 0, -1, -1); }, 255, 255},
        {"opacity 0 in part", [](const PicturePtr& p) { G::ApplyOpacity(p, 0, 0, 0, 5, -1); }, 0, 255},
    };
    for (const auto& c : cases) {
        const PicturePtr picture = Solid(10, 4);
        c.apply(picture);
        const QImage drawn = Drawn(*picture);
        EXPECT_NEAR(qAlpha(drawn.pixel(2, 2)), c.alphaInside, 1) << c.label;
        EXPECT_EQ(qAlpha(drawn.pixel(8, 2)), c.alphaOutside) << c.label;
    }
}

// What a silhouette is made of: a partly transparent picture loses a share of
// its own opacity, and an overlay over the picture changes its colours only.
TEST(VizuModuleGraphicsTest, APartlyTransparentPictureLosesAShareOfItsOpacityAndKeepsItUnderAnOverlay)
{
    const struct
    {
        int32_t percent;
        int alphaInside;
    } cases[] = {{50, 100}, {25, 150}, {100, 0}, {0, 200}};
    for (const auto& c : cases) {
        const PicturePtr picture = Solid(10, 10, qRgba(10, 20, 30, 200));
        G::ApplyTransparency(picture, c.percent, 0, 0, 5, 5);
        // At opacity 100 the overlay replaces the colour, 0xC0 being 192, but must leave the
        // lowered alpha alone: 25 percent off 200 stays 150 and doesn't return to 255.
        G::ApplyOverlay(picture, 0xC0C0C0, 100, 0, 0, -1, -1);
        const QImage drawn = Drawn(*picture);
        EXPECT_NEAR(qAlpha(drawn.pixel(2, 2)), c.alphaInside, 1) << c.percent;
        EXPECT_NEAR(qAlpha(drawn.pixel(8, 8)), 200, 1) << c.percent;
        // A wholly clear pixel need not keep a colour, so none is expected of it.
        if (c.alphaInside > 0) {
            EXPECT_NEAR(qGreen(drawn.pixel(2, 2)), 192, 2) << c.percent;
        }
        EXPECT_NEAR(qGreen(drawn.pixel(8, 8)), 192, 2) << c.percent;
    }
}

TEST(VizuModuleGraphicsTest, BevelPicturesCentreTheIconOnTheRoundedFace)
{
    const struct
    {
        int iconWidth, iconHeight, width, height;
        // The centring drops halves: (25 - 16) / 2 = 4.5 gives 4, and (9 - 8) / 2 = 0.5 gives 0. A
        // side longer than the face is squeezed to it, so 30 × 10 becomes 20 × 10.
        QRect icon;
    } cases[] = {
        {16, 16, 25, 20, {4, 2, 16, 16}},
        {30, 10, 20, 20, {0, 5, 20, 10}}, // squeezed in one direction only
        {8, 8, 9, 9, {0, 0, 8, 8}},       // centred, rounded toward the top left
    };
    for (const auto& c : cases) {
        // The last colour is white, which holds the overlay back, so the icon's red stays exact
        // for BoxOf().
        const PicturePtr picture = G::GetBevelIconPicture(Solid(c.iconWidth, c.iconHeight), c.width, c.height,
                                                          0x00FF00, 0xFFFFFF, 0xFFFFFF, 10);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Image().size(), QSize(c.width, c.height));
        EXPECT_FALSE(picture->Mask(false)) << "opaque";
        EXPECT_EQ(BoxOf(Drawn(*picture), kRed), c.icon) << c.iconWidth << " x " << c.iconHeight;
    }

    // The overlay shows only inside the rounded rectangle, a third of it through #AAAAAA.
    const PicturePtr picture = G::GetBevelIconPicture(Solid(2, 2), 30, 30, 0x00FF00, 0x0000FF, 0xAAAAAA, 10);
    const QImage drawn = Drawn(*picture);
    EXPECT_EQ(drawn.pixel(0, 0), 0xFFEDEDEDu) << "the corner shows the UI colour";
    // This point is clear of the rounded corners and of the 2 × 2 icon in the middle. #AA is 170
    // of 255, so two thirds of the green face stay, 170, and one third of the blue overlay shows,
    // 85.
    const QColor face = QColor(drawn.pixel(5, 20));
    EXPECT_NEAR(face.green(), 170, 2);
    EXPECT_NEAR(face.blue(), 85, 2);
}

TEST(VizuModuleGraphicsTest, TextPicturesLeaveTheirCornersOut)
{
    const PicturePtr picture = G::GetBevelTextIconPicture(QStringLiteral("Rescan"), 60, 20, 0x000000,
                                                          0xEDEDED, 0xFFFFFF, 0xFFFFFF, 10);
    ASSERT_TRUE(picture);
    const QImage drawn = Drawn(*picture);
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0) << "white corners are left out";
    EXPECT_EQ(drawn.pixel(30, 1), 0xFFEDEDEDu) << "the face";
    const int right = RightmostInk(drawn);
    EXPECT_GT(right, 30) << "text drawn across the middle";
    EXPECT_LT(right, 59);
}

TEST(VizuModuleGraphicsTest, ShadowPicturesPutIconAndShadowOnTransparency)
{
    const PicturePtr picture = G::GetShadowIconPicture(Solid(16, 16), 20, 20, 0xFFFFFF, 0);
    ASSERT_TRUE(picture);
    const QImage drawn = Drawn(*picture);
    // The icon covers 1 to 16 in both directions; the point 18, 18 probed next lies past it, where
    // only the shadow is left.
    EXPECT_EQ(BoxOf(drawn, kRed), QRect(1, 1, 16, 16)) << "the icon, untinted at opacity 0";
    const QColor shadow = QColor::fromRgba(drawn.pixel(18, 18));
    EXPECT_EQ(shadow.alpha(), 255);
    EXPECT_NEAR(shadow.red(), 179, 2) << "black at 70 % transparency on white";
    EXPECT_EQ(shadow.red(), shadow.blue());
    // The first two points are margin. The others lie beside the icon but outside the shadow,
    // which is shifted to the lower right and so doesn't reach them.
    for (const QPoint& p : {QPoint(0, 0), QPoint(19, 19), QPoint(2, 18), QPoint(18, 2), QPoint(17, 0)})
        EXPECT_EQ(qAlpha(drawn.pixel(p)), 0) << p.x() << ", " << p.y();

    const QImage disc = Drawn(*G::GetShadowIconPicture(Disc(), 20, 20, 0x000000, 20));
    EXPECT_EQ(qAlpha(disc.pixel(1, 1)), 0) << "outside the outline stays transparent";
    EXPECT_EQ(qAlpha(disc.pixel(9, 9)), 255);
    const QColor tinted = QColor::fromRgba(disc.pixel(9, 9));
    EXPECT_NEAR(tinted.red(), 204, 2) << "red under black at opacity 20";
    // Row 17 is below the icon's last row, so an opaque pixel here can only be shadow.
    EXPECT_EQ(qAlpha(disc.pixel(10, 17)), 255) << "the shadow's outline";
}

TEST(VizuModuleGraphicsTest, MultiLineTextWrapsAtBlanksOneLineHeightApart)
{
    const PicturePtr probe = Picture::New(1, 1);
    const Graphics measure(*probe);
    // Holds the first two words with the blank between them, not all three.
    const double twoWords = measure.StringWidth(QStringLiteral("aaa bbb")) + 1;
    const struct
    {
        const char* label;
        QString text;
        double width;
        double lineHeight;
        // A line is drawn only while its baseline stays within this height: 20 admits the one at
        // 12 but not the one at 24, and 11 admits none. 0 means no limit.
        int32_t maximumHeight;
        // The rows just below the letters. The line height loses its fraction before lines are
        // added up, so 12.5 steps 12, 24, 36 and not 12, 25, 37. An empty line takes its height
        // but leaves no ink, hence 12 and 36 for the double break.
        std::vector<int> baselines;
    } cases[] = {
        {"three words", "aaa bbb ccc", twoWords, 12, 0, {12, 24}},
        {"fractional line height", "aaa bbb ccc aaa bbb", twoWords, 12.5, 0, {12, 24, 36}},
        {"breaks", "aaa\n\nccc", 200, 12, 0, {12, 36}},
        {"CR LF is one break", "aaa\r\nccc\rbbb", 200, 12, 0, {12, 24, 36}},
        {"maximum below the line height", "aaa bbb ccc", twoWords, 12, 11, {}},
        {"maximum of one line height", "aaa bbb ccc", twoWords, 12, 12, {12}},
        {"maximum before the last line", "aaa bbb ccc", twoWords, 12, 20, {12}},
        {"no maximum", "aaa bbb ccc aaa bbb ccc", twoWords, 12, 0, {12, 24, 36}},
    };
    for (const auto& c : cases) {
        const PicturePtr picture = Picture::New(300, 80);
        {
            Graphics g(*picture);
            G::DrawMultiLineString(&g, c.text, 3.7, 0, c.width, c.lineHeight, c.maximumHeight);
        }
        EXPECT_EQ(Baselines(picture->Image()), c.baselines) << c.label;
    }
}

TEST(VizuModuleGraphicsTest, AWordWiderThanTheLineStandsAloneCondensed)
{
    const PicturePtr picture = Picture::New(300, 60);
    {
        Graphics g(*picture);
        G::DrawMultiLineString(&g, QStringLiteral("aaa extraordinarily ccc"), 0, 0, 40, 14, 0);
    }
    // The long word is shortened to fit, which also drops its final y; that letter's tail would
    // move the end of the second band below 28.
    EXPECT_EQ(Baselines(picture->Image()), (std::vector<int>{14, 28, 42}));
    EXPECT_LE(RightmostInk(picture->Image()), 40);
}

// Measures 6.6 pixels per character and keeps what is drawn.
class RecordingGraphics : public Graphics
{
public:
    using Graphics::Graphics;
    // A fixed width per character keeps the line breaks below independent of the installed fonts.
    double StringWidth(const QString& text) const override { return 6.6 * text.size(); }
    void DrawString(const QString& text, double x, double y) override
    {
        // Recorded with its position and not passed on, so no text is painted.
        drawn << QStringLiteral("%1 at %2, %3").arg(text).arg(x).arg(y);
    }
    QStringList drawn;
};

TEST(VizuModuleGraphicsTest, LinesAreFilledWordByWordAndMeasuredWhole)
{
    const QString ellipsis = QString(QChar(0x2026));
    const struct
    {
        const char* label;
        QString text;
        // Measured widths count without their fraction: 11 characters are 72.6, which fits in 72
        // but not in 71.5. In a width of 40 the long word keeps five letters and the ellipsis, 6 ×
        // 6.6 = 39.6; one more would make 46.2.
        double width;
        QStringList drawn;
    } cases[] = {
        // "aaa bbb ccc" is 72.6 wide; its words added up with their widths'
        // fractions dropped make 71, which would keep them on one line and
        // condense it to "aaa bbb c…".
        {"measured whole", "aaa bbb ccc", 71.5, {"aaa bbb at 3, 12", "ccc at 3, 24"}},
        {"a line exactly as wide fits", "aaa bbb ccc", 72, {"aaa bbb ccc at 3, 12"}},
        {"runs of blanks are one", "aaa   bbb ", 100, {"aaa bbb at 3, 12"}},
        {"a word wider than the line",
         "aaa extraordinarily b",
         40,
         {"aaa at 3, 12", "extra" + ellipsis + " at 3, 24", "b at 3, 36"}},
        {"a break draws the empty line too", "\naaa", 100, {" at 3, 12", "aaa at 3, 24"}},
        {"no text", "", 100, {}},
    };
    for (const auto& c : cases) {
        const PicturePtr picture = Picture::New(1, 1);
        RecordingGraphics g(*picture);
        G::DrawMultiLineString(&g, c.text, 3.7, 0.5, c.width, 12, 0);
        EXPECT_EQ(g.drawn, c.drawn) << c.label;
    }
}

TEST(VizuModuleGraphicsTest, IconFamiliesFromPicturesOrData)
{
    using e_Element = IconFamily::e_Element;
    const IconFamilyPtr family = G::GetIconFamily(Variant(Disc()));
    ASSERT_TRUE(family);
    EXPECT_TRUE(family->Dither());
    EXPECT_EQ(family->IconImageSizes(), (QList<int>{128, 256, 512}));
    EXPECT_EQ(qAlpha(family->IconImage(512).pixel(0, 0)), 0) << "the mask travels with the images";
    EXPECT_EQ(qAlpha(family->IconImage(512).pixel(256, 256)), 255);
    const struct
    {
        e_Element element;
        int size;
    } elements[] = {{e_Element::Thumbnail32BitData, 128}, {e_Element::Thumbnail8BitMask, 128},
                    {e_Element::Large1BitData, 32},       {e_Element::Large1BitMask, 32},
                    {e_Element::Large4BitData, 32},       {e_Element::Large8BitData, 32},
                    {e_Element::Large8BitMask, 32},       {e_Element::Large32BitData, 32}};
    for (const auto& e : elements) {
        const PicturePtr element = family->Element(e.element);
        ASSERT_TRUE(element) << static_cast<int>(e.element);
        EXPECT_EQ(element->Image().size(), QSize(e.size, e.size));
    }
    // In a mask white stands for clear: this is the disc's corner.
    EXPECT_EQ(family->Element(e_Element::Large8BitMask)->Image().pixel(0, 0), qRgb(255, 255, 255));
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(family->Data(), "PNG")) << "stored as the largest image";
    EXPECT_EQ(stored.size(), QSize(512, 512));

    // A zero and a character beyond ASCII: the text must become one byte per character, neither
    // ending at the zero nor turning 0xE9 into the two bytes of UTF-8. The expected array states
    // its length of 6 because of the same zero.
    const QString raw = QStringLiteral("icns") + QChar(0) + QChar(0xE9);
    const IconFamilyPtr fromText = G::GetIconFamily(Variant(raw));
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->Data(), QByteArray("icns\0\xE9", 6));
    EXPECT_TRUE(fromText->IconImageSizes().isEmpty());
    EXPECT_FALSE(fromText->Element(e_Element::Large32BitData));
    EXPECT_FALSE(fromText->Dither());
}

// The windows are laid out in pixels: a label keeps its pixel size on a
// desktop with a larger font, in the desktop's face or the named one, and is
// bold only when asked, also inside a bold parent.
TEST(VizuModuleGraphicsTest, LabelFontsKeepTheirPixelsFaceAndWeight)
{
    const QFont desktop = QApplication::font();
    QFont larger = desktop;
    larger.setPointSize(desktop.pointSize() + 5);
    // The application font is shared by the whole test program, so it is put back at the end.
    QApplication::setFont(larger);
    const struct
    {
        int pixels;
        bool bold;
        QString face;
    } cases[] = {{10, false, QString()},
                 {13, true, QString()},
                 {11, false, QString::fromLatin1(VizuModule_Graphics::kDesignFace)},
                 {13, true, QStringLiteral("sans-serif")}};
    QLabel parent;
    QFont boldParent = parent.font();
    // A child label takes from its parent each font property its own font doesn't set. A regular
    // label stays regular here only if LabelFont() sets the weight explicitly.
    boldParent.setBold(true);
    parent.setFont(boldParent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face.toStdString() + " " + std::to_string(c.pixels));
        const QFont font = VizuModule_Graphics::LabelFont(c.pixels, c.bold, c.face);
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_EQ(font.bold(), c.bold);
        // Without a face the label follows the desktop font of the moment, which is the enlarged
        // one.
        EXPECT_EQ(font.family(), c.face.isEmpty() ? larger.family() : c.face);
        if (!c.face.isEmpty()) {
            EXPECT_EQ(font.styleHint(), QFont::SansSerif);
        }
        QLabel label(&parent);
        label.setFont(font);
        EXPECT_EQ(label.font().bold(), c.bold);
        EXPECT_EQ(label.font().pixelSize(), c.pixels);
    }
    QApplication::setFont(desktop);
}

} // namespace
