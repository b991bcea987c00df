#pragma once

#include <cstdint>

// The keys of the program's tasks (VizuModule_Tasks::StartTask): the task
// class runs the job of each key and keeps one task of a key at a time.
namespace QMTaskKey {
inline constexpr int32_t kCreateFrettleSet = 1;
inline constexpr int32_t kOpenFrettleSet = 2;
inline constexpr int32_t kSaveFrettleSet = 3;
inline constexpr int32_t kGenerateDocument = 4;
inline constexpr int32_t kExportAssignment = 5;
inline constexpr int32_t kExportDocumentAssignment = 6;
inline constexpr int32_t kImportAssignment = 7;
inline constexpr int32_t kImportAssignmentIntoDocument = 8;
inline constexpr int32_t kLoadAssignment = 9;
inline constexpr int32_t kAddAssignment = 10;
inline constexpr int32_t kRemoveAssignments = 11;
inline constexpr int32_t kSaveAssignment = 12;
inline constexpr int32_t kSendBackAssignment = 13;
inline constexpr int32_t kInstallMenus = 14;
inline constexpr int32_t kRemoveMenus = 15;
inline constexpr int32_t kRescanInDesignVersions = 16;
} // namespace QMTaskKey
