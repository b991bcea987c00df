#pragma once

#include "framework/FolderItem.h"
#include "framework/Variant.h"

#include <cstdint>
#include <QString>

// Start and end of the in-house library: the log file, the registries, the
// alert icons and every folder the program works in (the globals of
// VizuModule_FolderItem); the crash marker and the language file.
//
// Start: SetupVizu first (with a QApplication in place, since a failing step
// shows an alert); LoadLanguage and SaveLanguage once the languages are
// registered; CheckForCrash as the last step of the session's start.
// Quit: SaveLanguage, TakedownVizu, then VizuModule_Log::Takedown.
namespace VizuModule_Setup {

// True when every step succeeded; false ends the program's start. The icons
// are variants holding pictures; the flag has no effect.
bool SetupVizu(const Variant& errorIcon, const Variant& warningIcon, const Variant& infoIcon,
               int32_t alertWidth, bool flag);
// Clears the folder references, deletes the crash marker (the sign of a clean
// exit) and the temp folder, and closes launched shells and process mutexes.
// Always true.
bool TakedownVizu();

// The message shown when the application's folder cannot be read, in the
// language of the code (empty: the system's), English by default.
QString k_ErrMsg_CannotAccessApplicationFolder(const QString& languageCode);

// The steps of the two chains, in their order.
bool SetupLogFile();
bool SetupUtils();
bool SetupGUISettings(const Variant& errorIcon, const Variant& warningIcon, const Variant& infoIcon,
                      int32_t alertWidth);
bool SetupAppFolderItems();
bool SetupTempFolder();
bool SetupResourcesFolder();
bool SetupGlobalPrefsFolder(bool flag);
bool SetupLocalPrefsFolder(bool flag);
bool SetupSystemPrefsFolder(bool flag);
bool TakedownLocalPrefsFolder();
bool TakedownGlobalPrefsFolder();
bool TakedownResourcesFolder();
bool TakedownTempFolder();
bool TakedownUtils();

// "<Program> Log.xml" in the log folder; nil before the log folder is set up.
FolderItemPtr GetLogFile();

// ---- Crash marker and language file ---------------------------------------------

// Reports a marker left by a run that did not take the library down (and
// offers to send the log), then writes the marker again. The marker is the
// file "State" in the user's own preferences folder. Sessions of the program
// may run side by side: each holds a lock file beside the marker while it
// runs, so a marker whose sessions all still run is no crash.
void CheckForCrash();
// The clean end of this session: its lock goes, and the marker too unless
// another session still runs or one ended without its end.
void EndCrashMarkerSession(const FolderItemPtr& marker);

// "<Program>.Language" in the user's preferences folder; nil before set-up.
FolderItemPtr GetLanguageFile();
// Selects the language of the file, else the system's, else "en_US"; true when
// a language is selected afterwards (else the "Language not set." alert).
bool LoadLanguage(const FolderItemPtr& languageFile);
// Writes the code of the language for the next start as the file's whole content.
void SaveLanguage(const FolderItemPtr& languageFile);

} // namespace VizuModule_Setup
