#pragma once

#include "layouthost/HostColorSpaces.h"

#include <optional>
#include <QString>
#include <vector>

// Colour management for the host's colours, through LittleCMS: CMYK values
// are those of a standard press (the CMYK profile that Ghostscript installs),
// RGB values sRGB and LAB values CIE L*a*b* under D50, as the application's
// default colour settings have them. Conversions are relative colorimetric
// with black point compensation, the application's default, so that 100 per
// cent black shows as the dark grey a screen proof shows, not as pure black.
namespace layouthost::HostColorEngine {

// Where the CMYK profile is looked for, below each XDG data folder.
inline constexpr const char* kCmykProfile = "color/icc/ghostscript/default_cmyk.icc";

// The values, which must fit the "from" space, in the "to" space, unrounded:
// RGB from 0 to 255 (clipped to the sRGB gamut), CMYK from 0 to 100, LAB as
// it comes. Nullopt, with a logged error the first time, when the CMYK profile
// cannot be loaded and CMYK is one of the two spaces.
std::optional<std::vector<double>> Convert(const std::vector<double>& values, HostColorSpaces::Space from,
                                           HostColorSpaces::Space to);

// The CMYK profile's path and description, or why it cannot be used.
struct ProfileState
{
    bool loaded = false;
    QString path;
    QString description; // the reason when not loaded
};
ProfileState CmykProfile();

} // namespace layouthost::HostColorEngine
