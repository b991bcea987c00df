/*
 * Checks the colour helpers against tables of worked cases, and the Color type against Qt's own
 * colour values. Each table row holds an input with its expected results, and the loop puts the
 * row's input into the failure trace before comparing, so a failing row can be told from the
 * others. The tests share no state and can run in any order. Two conventions run through the
 * expected values: channels are clamped to 0 to 255, and alpha counts the opposite way from Qt's.
 */
#include "library/files/VizuModule_Log.h"
#include "model/ModelTestSupport.h"
#include "model/styles/QMModule_Color.h"

namespace {

struct ColorCase
{
    Color color;
    bool bright;
    Color darkened;
};

} // namespace

// Darkening takes 50 off each channel per pass until the colour no longer reads as bright: 255
// goes to 205 and then 155, while 237 stops at 187. A colour that isn't bright to begin with comes
// back unchanged.
TEST(QMModule_Color, BrightnessAndDarkening)
{
    const ColorCase cases[] = {
        // Two passes: 615 is still bright.
        {Color::FromRGB(255, 255, 255), true, Color::FromRGB(155, 155, 155)},
        {Color::FromRGB(200, 200, 200), true, Color::FromRGB(150, 150, 150)},
        // A mean of 199.67 reads as 199.
        {Color::FromRGB(199, 200, 200), false, Color::FromRGB(199, 200, 200)},
        // A dark channel, whatever the mean.
        {Color::FromRGB(255, 255, 49), false, Color::FromRGB(255, 255, 49)},
        {Color::FromRGB(255, 255, 90), true, Color::FromRGB(205, 205, 40)},
        {Color(), false, Color()},
        // The interface grey of the menus dialog.
        {Color::FromRGB(237, 237, 237), true, Color::FromRGB(187, 187, 187)},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(QMModule_Color::ColorToString(c.color).toStdString());
        EXPECT_EQ(QMModule_Color::IsBrightColor(c.color), c.bright);
        EXPECT_EQ(QMModule_Color::DarkenColor(c.color), c.darkened);
    }
}

TEST(QMModule_Color, ShiftKeepsEveryChannelInRangeAndOpaque)
{
    struct ShiftCase
    {
        Color color;
        int32_t amount;
        Color shifted;
    };
    // The extreme amounts guard the arithmetic: 3 + INT32_MAX does not fit in 32 bits, yet the
    // channel must clamp to 255 rather than wrap.
    const ShiftCase cases[] = {
        {Color::FromRGB(10, 100, 200), 0, Color::FromRGB(10, 100, 200)},
        // The note previews' hovered and selected states on a dark box.
        {Color::FromRGB(60, 100, 255), -80, Color::FromRGB(0, 20, 175)},
        {Color::FromRGB(60, 100, 255), -140, Color::FromRGB(0, 0, 115)},
        {Color::FromRGB(250, 0, 128), 10, Color::FromRGB(255, 10, 138)},
        {Color::FromRGB(1, 2, 3), INT32_MIN, Color()},
        {Color::FromRGB(1, 2, 3), INT32_MAX, Color::FromRGB(255, 255, 255)},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(QMModule_Color::ShiftColorValues(c.color, c.amount), c.shifted);
    }
    // A translucent colour comes back opaque.
    const Color translucent = Color::FromQRgb(qRgba(10, 20, 30, 0));
    // Qt's alpha 0 is fully clear, which is held here as 255 - 0 = 255.
    EXPECT_EQ(translucent.Alpha(), 255);
    EXPECT_EQ(QMModule_Color::ShiftColorValues(translucent, 0), Color::FromRGB(10, 20, 30));
}

TEST(QMModule_Color, TextForm)
{
    EXPECT_EQ(QMModule_Color::ColorToString(Color()), QStringLiteral("RGB: [0, 0, 0]"));
    EXPECT_EQ(QMModule_Color::ColorToString(Color::FromRGB(255, 255, 255)),
              QStringLiteral("RGB: [255, 255, 255]"));
    EXPECT_EQ(QMModule_Color::ColorToString(Color::FromRGB(7, 80, 255)), QStringLiteral("RGB: [7, 80, 255]"));
}

TEST(Color, CrossesIntoQtWithItsAlphaTurnedRound)
{
    // The framework's alpha 0 is opaque, Qt's 255 is.
    const Color red = Color::FromRGB(255, 0, 0);
    EXPECT_EQ(red.Packed(), 0x00FF0000u);
    EXPECT_EQ(red.ToQRgb(), qRgba(255, 0, 0, 255));
    EXPECT_EQ(Color::FromQRgb(qRgb(255, 0, 0)), red);
    EXPECT_EQ(red.ToQColor(), QColor(Qt::red));
    const Color halfClear = Color::FromQRgb(qRgba(1, 2, 3, 55));
    // 255 - 55 = 200, and ToQRgb turns it back into 55.
    EXPECT_EQ(halfClear.Alpha(), 200);
    EXPECT_EQ(halfClear.ToQRgb(), qRgba(1, 2, 3, 55));
    // Equality takes alpha into account, so matching channels alone are not enough.
    EXPECT_NE(halfClear, Color::FromRGB(1, 2, 3));

    EXPECT_EQ(Color::FromRGB(-4, 256, 99), Color::FromRGB(0, 255, 99));
    EXPECT_EQ(Color::FromVariant(red.ToVariant()), red);
    EXPECT_EQ(Color::FromVariant(Variant(QString())), Color());
    EXPECT_EQ(red.ToText(), QStringLiteral("&h00FF0000"));
}
