#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/Variant.h"

#include <cstdint>
#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's settings: the user and machine preference tables with their
// files, the dialog keys, deferred saving and the preferences version file;
// and the one reader and writer of the "key=value" preference file format.
//
// Files are written to a temporary file that is renamed over the old one, with
// the old file copied to "<name>-bak" until the new one is safely in place.
// Loading only reads: it never deletes a file and never widens permissions.
// Saves and loads of the tables from several threads wait for each other.
namespace VizuModule_Preferences {

// ---- File format -----------------------------------------------------------

// Writes the table as "key=value" lines (empty values left out). With a
// checksum key, the checksum of the written entries is stored in the table
// under that key first. True when the file is safely written; on failure the
// old file and its backup are as they were.
bool SavePrefs(Dictionary& prefs, const QString& method, const QString& kind, const FolderItemPtr& file,
               bool visible, const QString& checksumKey);
// Reads the file (or its newer backup) into the table, the read entries
// replacing those of the same key. With a checksum key, the checksum is checked
// over the read entries; a file that fails it is moved aside, the table is
// emptied and the answer is False. False also when there is nothing to read.
// The bytes SavePrefs writes for the table, for a file written together with
// others (the checksum, when there is a key for it, is stored as SavePrefs does).
QByteArray PrefsFileBytes(Dictionary& prefs, const QString& kind, const QString& checksumKey);
bool LoadPrefs(Dictionary& prefs, const QString& method, const QString& kind, const FolderItemPtr& file,
               const QString& checksumKey);
// Whether the file or its backup holds preferences that LoadPrefs did not
// take: anything in their place but nothing at all or a blank regular file.
// Defaults a later save would write over them must not stand in for them.
bool HoldsUnread(const FolderItemPtr& file);
// One upper-case MD5 digest per entry ("key=value", or the key alone for an
// empty value when includeEmpty), sorted and joined.
QByteArray MD5Prefs(const Dictionary& prefs, bool includeEmpty, bool lowerCase);

// ---- The store -------------------------------------------------------------

// Must run first. The defaults are the caller's own dictionaries (emptied by
// Takedown); either may be nil for none.
void Setup(const QStringList& dialogKeys, const DictionaryPtr& userDefaults,
           const DictionaryPtr& machineDefaults);
void Takedown();

void LoadAllPrefs();
void LoadUserPrefs();
void LoadMachinePrefs();
void LoadUserDefaultPrefs();
void LoadMachineDefaultPrefs();

void SaveAllPrefs();
void SaveDirtyPrefs();
void SaveUserPrefs();
void SaveMachinePrefs();
void SetPrefsDirty();

// machine: the machine table (falling back to the user table when it lacks
// the key) instead of the user table. A missing key reads as empty text.
Variant GetUserPref(const QString& key, bool machine);
void SetUserPref(const QString& key, bool machine, bool saveNow, const Variant& value);
bool HasUserPref(const QString& key, bool machine);

void ResetDialogs();
void ResetAllPrefs();

void LoadPrefsVersion();
void SavePrefsVersion();
// The version read at set-up (the program's own when there was none).
int32_t GetPrefsVersion();

bool IsUserPrefsLoaded();
bool IsMachinePrefsLoaded();
FolderItemPtr GetUserPrefsFile();
FolderItemPtr GetPrefsVersionFile();

} // namespace VizuModule_Preferences
