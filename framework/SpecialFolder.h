#pragma once

#include "FolderItem.h"

#include <vector>

// The Mac standard folders, mapped to their XDG counterparts. Tests point the
// XDG variables (and HOME) at a temporary folder.
namespace SpecialFolder {

FolderItemPtr UserHome();
FolderItemPtr Preferences();        // $XDG_CONFIG_HOME
FolderItemPtr ApplicationSupport(); // $XDG_DATA_HOME
FolderItemPtr Logs();               // $XDG_STATE_HOME
FolderItemPtr Caches();             // $XDG_CACHE_HOME
FolderItemPtr Desktop();
FolderItemPtr Documents();
// Where a file dialog starts when nothing is remembered: the desktop's folder
// as the desktop names it, or the home folder when there is none.
FolderItemPtr DesktopOrHome();
FolderItemPtr Applications(); // $QM_APPLICATIONS_DIR, else ~/Applications
// Where layout applications are looked for: $QM_APPLICATIONS_DIR alone when
// it is set; else ~/Applications and, for an installed program, the
// Applications folder of its own installation, where it is another folder.
std::vector<FolderItemPtr> ApplicationFolders();
// Machine-wide folders; they may not be writable.
FolderItemPtr SharedPreferences(); // $QM_SHARED_DIR/preferences, else /var/lib/<program>/preferences
FolderItemPtr SharedApplicationSupport();
// A folder private to the user (mode 0700), created when missing.
FolderItemPtr Temporary();

} // namespace SpecialFolder
