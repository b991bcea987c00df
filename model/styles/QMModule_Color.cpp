/*
 * Judges brightness from the channel mean and shifts the channels evenly; DarkenColor repeats the
 * two until the test fails.
 */
#include "model/styles/QMModule_Color.h"

#include <algorithm>

namespace QMModule_Color {

QString ColorToString(Color color)
{
    return QStringLiteral("RGB: [%1, %2, %3]").arg(color.Red()).arg(color.Green()).arg(color.Blue());
}

bool IsBrightColor(Color color)
{
    constexpr int kDarkChannel = 50;
    constexpr int kBrightMean = 200;
    if (color.Red() < kDarkChannel || color.Green() < kDarkChannel || color.Blue() < kDarkChannel)
        return false;
    const double mean = (color.Red() + color.Green() + color.Blue()) / 3.0;
    // The cast drops the fraction: 200, 200, 199 has the mean 199.67, which becomes 199 and is not
    // bright.
    return static_cast<int>(mean) >= kBrightMean;
}

Color ShiftColorValues(Color color, int32_t amount)
{
    // Summed in 64 bits: an amount near the 32-bit limit must not overflow.
    const int64_t shift = amount;
    const auto channel = [shift](int value) {
        return static_cast<int>(std::clamp<int64_t>(value + shift, 0, 255));
    };
    return Color::FromRGB(channel(color.Red()), channel(color.Green()), channel(color.Blue()));
}

Color DarkenColor(Color color)
{
    // White goes 255, 205, 155: the mean 205 is still bright, 155 is not.
    while (IsBrightColor(color))
        color = ShiftColorValues(color, -50);
    return color;
}

} // namespace QMModule_Color
