#pragma once

#include "library/data/VizuPref.h"

#include <QString>
#include <QStringView>

// The user preferences the library itself reads and writes, each with its
// stored key and default. The store puts these defaults in the user's table
// before the program's own (model/base/QMPrefs.h).
namespace VizuPrefs {

// The updater's state; Quillmate's alone, as Parcelmate has no updater.
inline constexpr VizuPref<bool> kAutoUpdated{u"VizuGUI1.5.0_AutoUpdated", false};
inline constexpr VizuPref<bool> kCheckForBetaUpdates{u"VizuGUI1.6.0_CheckForBetaUpdates", false};
inline constexpr VizuPref<bool> kHasUpdated{u"VizuGUI1.5.0_HasUpdated", false};
inline constexpr VizuPref<QString> kLastUpdated{u"VizuGUI1.5.0_LastUpdated", u""};

// The checksum of the saved entries, which the save writes itself.
inline constexpr VizuPref<QString> kCheckSum{u"CheckSum", u""};
inline constexpr VizuPref<QString> kInDesignVersion{u"VizuGUI1.2.12_InDesignVersion", u""};

// The frames of the library's windows ("x;y;width;height"), empty until one is saved.
inline constexpr VizuPref<QString> kWindowPositionAbout{u"VizuGUI1.12.0_WindowPosition_About", u""};
inline constexpr VizuPref<QString> kWindowPositionInfo{u"VIZU_WindowPosition_Info", u""};
inline constexpr VizuPref<QString> kWindowPositionDebugging{u"VIZU_WindowPosition_Debugging", u""};
inline constexpr VizuPref<QString> kWindowPositionDialogProgress{
    u"VizuGUI1.2.10_WindowPosition_Dialog_Progress", u""};
inline constexpr VizuPref<QString> kWindowPositionPreferences{u"VizuGUI1.12.0_WindowPosition_Preferences",
                                                              u""};

// In the order the store declares them.
inline constexpr const VizuPrefEntry* kUpdaterEntries[] = {&kAutoUpdated, &kCheckForBetaUpdates, &kHasUpdated,
                                                           &kLastUpdated};
inline constexpr const VizuPrefEntry* kEntries[] = {&kCheckSum,
                                                    &kInDesignVersion,
                                                    &kWindowPositionAbout,
                                                    &kWindowPositionInfo,
                                                    &kWindowPositionDebugging,
                                                    &kWindowPositionDialogProgress,
                                                    &kWindowPositionPreferences};

// Keys made at run time. A task's optional dialog keeps its answer under the
// prefix and the dialog's key; the frame of a window whose subject names no
// key for it is kept under the prefix, the window's number and the suffix.
inline constexpr QStringView kTaskDialogPrefix = u"VizuTaskThread_NeverShowWarning_";
inline constexpr QStringView kWindowFramePrefix = u"Window_";
inline constexpr QStringView kWindowFrameSuffix = u"_Dimensions";

} // namespace VizuPrefs
