#pragma once

#include "framework/Color.h"

#include <cstdint>
#include <QString>

// Plain functions on colours: a text form for log lines, a brightness test
// and a uniform shift of the three channels, with the darkening loop built
// from the last two. They read red, green and blue only; every colour they
// build is opaque. No state, safe from any thread.
namespace QMModule_Color {

// "RGB: [r, g, b]" with plain decimal channels.
QString ColorToString(Color color);
// Every channel at least 50 and the mean of the three (fraction dropped) at
// least 200, that is a channel sum of at least 600.
bool IsBrightColor(Color color);
// The amount added to each channel, each sum clamped into 0..255.
Color ShiftColorValues(Color color, int32_t amount);
// Shifted by -50 while bright: at most two passes.
Color DarkenColor(Color color);

} // namespace QMModule_Color
