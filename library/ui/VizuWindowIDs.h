#pragma once

#include <cstdint>

// The identifiers of the windows the library itself shows or places, as they
// are registered with the window manager under the session. The program's own
// windows have theirs in the model (QMWindowIDs.h).
namespace VizuWindowID {
inline constexpr int32_t kAbout = 2000; // the start-up screen
inline constexpr int32_t kPreferences = 2001;
inline constexpr int32_t kInformation = 2004;
inline constexpr int32_t kProgress = 4000;
inline constexpr int32_t kDebugging = 5000;
} // namespace VizuWindowID
