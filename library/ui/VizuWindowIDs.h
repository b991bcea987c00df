#pragma once

#include <cstdint>

// The identifiers windows are registered under with the window manager. The
// program's windows are registered under the session, an assignment's under
// that assignment.
namespace VizuWindowID {
// The main window: the assignments window, or in Parcelmate the preview.
inline constexpr int32_t kMain = 1;
inline constexpr int32_t kAbout = 2000; // the start-up screen
inline constexpr int32_t kPreferences = 2001;
inline constexpr int32_t kInformation = 2004;
inline constexpr int32_t kProgress = 4000;
inline constexpr int32_t kDebugging = 5000;

// An assignment's windows, kFirstOfAssignment to kLastOfAssignment.
inline constexpr int32_t kPreview = 101;
inline constexpr int32_t kProperties = 102;
inline constexpr int32_t kStoryList = 103;
inline constexpr int32_t kStyleList = 104;
inline constexpr int32_t kSpreadList = 105;
inline constexpr int32_t kFrettling = 106;
inline constexpr int32_t kFirstOfAssignment = kPreview;
inline constexpr int32_t kLastOfAssignment = kFrettling;

constexpr bool IsAssignmentWindow(int32_t id)
{
    return id >= kFirstOfAssignment && id <= kLastOfAssignment;
}
} // namespace VizuWindowID
