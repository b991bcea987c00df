#pragma once

#include "framework/FolderItem.h"

#include <cstdint>
#include <QString>

// Plain functions on files and folders. Every function that takes the item it
// works on first can be read as an extension of FolderItem (item.GetPath()).
namespace VizuModule_FolderItem {

// The kind a check expects; the numbers are passed around by callers.
enum class e_FolderItem_Type : int32_t { File = 0, Folder = 1, Any = 2 };

// The access a check requires.
enum class e_FolderItem_State : int32_t { Exists = 0, Readable = 1, Writable = 2, ReadWrite = 3 };

// Mode bits AddPermissions adds for owner, group and others alike.
enum class e_FolderItem_Permissions : int32_t { All = 0, Read = 1, Write = 2, Execute = 3 };

// ---- Checks ------------------------------------------------------------------
// A failed check logs one line naming the method, the label (the item's own name
// when empty), the kind and the reason, and returns false.

bool CheckFolderItem(const QString& method, const FolderItemPtr& item, const QString& label,
                     e_FolderItem_State state, e_FolderItem_Type type);
bool CheckFile(const QString& method, const FolderItemPtr& item, const QString& label,
               e_FolderItem_State state);
bool CheckFolder(const QString& method, const FolderItemPtr& item, const QString& label,
                 e_FolderItem_State state);
// Checks wanted only while developing: log nothing and pass.
bool DebugCheckFile(const QString& method, const FolderItemPtr& item, const QString& label,
                    e_FolderItem_State state);
bool DebugCheckFolder(const QString& method, const FolderItemPtr& item, const QString& label,
                      e_FolderItem_State state);
bool DebugCheckFolderItem(const QString& method, const FolderItemPtr& item, const QString& label,
                          e_FolderItem_State state);
// Walks a POSIX path from the root and logs the first part that is missing.
bool CheckPath(const QString& method, const QString& path);

// ---- Permissions and visibility ----------------------------------------------

// " mode owner group" of the item's parent folder, for messages; "" without a parent.
QString GetPermissionsString(const FolderItemPtr& item);
// Adds mode bits (never removes any); false inside a virtual volume or for a link.
bool AddPermissions(const FolderItemPtr& item, e_FolderItem_Permissions permissions);
bool AddFolderItemPermissions(const FolderItemPtr& item, e_FolderItem_Permissions permissions);
bool MakeExecutable(const FolderItemPtr& item);
// Gives the user read and write access: files get at least 0644 (never an
// execute bit), folders 0755. Not through a link, not inside a virtual volume.
bool GiveUserReadWrite(const FolderItemPtr& item);
// Hides or shows an item, by a leading dot in its name or by the visibility flag.
void SetInvisible(const FolderItemPtr& item, bool invisible, bool byLeadingDot);

// ---- Path texts ----------------------------------------------------------------

// The item's POSIX path; for an item inside a virtual volume its place below the root.
QString GetPath(const FolderItemPtr& item);
QString GetScriptPath(const FolderItemPtr& item);
// GetPath, or "" (with an error line) for a nil item.
QString GetFolderItemPath(const FolderItemPtr& item);
QString GetProperPath(const QString& path);
QString GetPathSeparator();
int32_t GetPathType();

} // namespace VizuModule_FolderItem
