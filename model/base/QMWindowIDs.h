#pragma once

#include <cstdint>

// The identifiers the program's own windows are registered under with the
// window manager: the main window under the session, an assignment's windows
// under that assignment.
namespace QMWindowID {
// The main window: the assignments window, or in Parcelmate the preview.
inline constexpr int32_t kMain = 1;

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
} // namespace QMWindowID
