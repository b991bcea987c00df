#pragma once

// A command file: the "key=value" lines the layout application's menu scripts
// write and the program reads when the file is opened with it. The names are
// stored in files already written, so they never change.
namespace QMCommandFile {

// ---- Keys ----

inline constexpr char kTask[] = "QM1.9.0_Task";
inline constexpr char kDocTitle[] = "QM1.9.0_DocTitle";
inline constexpr char kDocLoc[] = "QM1.9.7_DocLoc";
inline constexpr char kSaveLoc[] = "QM1.9.0_SaveLoc";
inline constexpr char kIDVersion[] = "QM1.9.0_IDVersion";

// ---- Tasks, the value of kTask ----

inline constexpr char kSaveAssignment[] = "TaskSaveAssignment";
inline constexpr char kLoadAssignment[] = "TaskLoadAssignment";
inline constexpr char kCreateFrettleSet[] = "TaskCreateFrettleSet";
inline constexpr char kInstallMenus[] = "TaskInstallInDesignMenus";
inline constexpr char kUninstallMenus[] = "TaskUninstallInDesignMenus";

} // namespace QMCommandFile
