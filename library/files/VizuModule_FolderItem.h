#pragma once

#include "framework/FileRead.h"
#include "framework/FolderItem.h"

#include <cstdint>
#include <memory>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class QFile;
class VizuProgressObj;

// Plain functions on files and folders. Every function that takes the item it
// works on first can be read as an extension of FolderItem (item.GetPath()).
namespace VizuModule_FolderItem {

// The kind a check expects; the numbers are passed around by callers.
enum class e_FolderItem_Type : int32_t { File = 0, Folder = 1, Any = 2 };

// The access a check requires.
enum class e_FolderItem_State : int32_t { Exists = 0, Readable = 1, Writable = 2, ReadWrite = 3 };

// Mode bits AddPermissions adds for owner, group and others alike.
enum class e_FolderItem_Permissions : int32_t { All = 0, Read = 1, Write = 2, Execute = 3 };

// The state SetupFolder must reach.
enum class e_SetupFolder : int32_t { MustExist = 0, CreateNow = 1, CreateLater = 2 };

// ---- The program's standard folders (filled by the library's set-up) ------------

extern FolderItemPtr g_AppFile;
extern FolderItemPtr g_AppParentFolder;
extern FolderItemPtr g_AppResourcesFolder;
extern FolderItemPtr g_CrashDetectFile;
extern FolderItemPtr g_PrefsFolder;
extern FolderItemPtr g_GlobalPrefsFolder;
extern FolderItemPtr g_PersistentTempFolder;
// The program's own temporary folder, private to the user; deleted at take-down.
extern FolderItemPtr g_TempFolder;
extern FolderItemPtr g_LogFolder;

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

// ---- Items by path ------------------------------------------------------------------
// Paths are split at "/" and empty parts dropped; every other part is a name as
// it stands, blanks at its ends included. ".." before the last part climbs.
// Only the folders above the item are ever created.

FolderItemPtr NewFolderItemVizu(const QString& path, bool createFolders);
// A name, a relative path below the parent, or an absolute path (parent ignored);
// resolved inside the parent's virtual volume when it lies in one.
FolderItemPtr NewFolderItemChildVizu(const QString& path, const FolderItemPtr& parent, bool createFolders);
FolderItemPtr NewVirtualVolumeFolderItemChildVizu(const FolderItemPtr& root, const QString& path,
                                                  bool createFolders);
// Creates the folder and waits 10 ms; reports nothing.
void CreateAsFolderVizu(const FolderItemPtr& item);
// The application bundle (a folder named *.app three levels above the
// executable), else the executable itself.
FolderItemPtr GetAppFile();
QString GetAppPath();

// ---- Folder set-up and temporary folders --------------------------------------------

bool SetupFolder(const QString& method, const FolderItemPtr& folder, const QString& label,
                 e_SetupFolder mode);
// A new, empty folder private to the user, two levels below g_TempFolder: a base
// folder named by the prefix, then prefix + "_" + ten random letters and digits.
// The prefix is reduced to one plain name first; empty means "TempFolder".
FolderItemPtr GetTempFolder(const QString& prefix);

// ---- Copy, delete and backup sync ------------------------------------------------------
// Report through the log. Symbolic links met inside a folder are copied or
// deleted as links, never followed.

// True when everything was copied; every item is still tried after one fails.
bool CopyVizu(const FolderItemPtr& origin, const FolderItemPtr& destination, bool CopyFolderContents,
              bool Overwrite, bool ForceDelete);
void CopyFolderItemVizu(const FolderItemPtr& origin, const FolderItemPtr& destination,
                        bool CopyFolderContents, bool Overwrite, bool ForceDelete);
void DeleteVizu(const FolderItemPtr& item, bool ForceDelete);
void DeleteFolderItemVizu(const FolderItemPtr& item, bool ForceDelete);
// Throws NilObjectException for a nil item.
void DeleteIfExists(const FolderItemPtr& item, bool ForceDelete);
void DeleteFolderItemIfExists(const FolderItemPtr& item, bool ForceDelete);
// Makes a file and its backup equal, the newer one winning (the item on a tie).
void SyncBackup(const FolderItemPtr& item, const FolderItemPtr& backup);

// ---- Contents, digests and one-value files -------------------------------------------
// Texts are written as UTF-8, exactly as passed. Read texts are decoded by their
// byte-order mark (mark removed), as UTF-8 without one.

// Every file the program reads is opened here, and only when it is a regular
// file: anything else in its place is refused at once, never waited on. For a
// pipe, a device or a socket the user is told which file cannot be read.
FileRead::e_Opened OpenToRead(const FolderItemPtr& file, QFile& in);
// What stands in the file's place is no regular file: logged each time, and
// told to the user once a run for each file, in an alert the event loop shows
// next (the caller does not wait for it).
void TellNotRegular(const FolderItemPtr& file);

QString GetContents(const FolderItemPtr& file);
QString GetFileContents(const FolderItemPtr& file);
// False when the file cannot be opened or any write fails. A replaced file is
// written to a temporary file and renamed over the old one, so a failed write
// leaves the old file as it was.
bool SetContents(const FolderItemPtr& file, const QString& text, bool append);
bool SetFileContents(const FolderItemPtr& file, const QString& text);
// Whether the item is a plain file (no link) holding exactly these bytes, so
// that writing them again would change nothing but its date. Logs nothing.
bool HoldsContents(const FolderItemPtr& file, const QByteArray& bytes);
bool AppendContents(const FolderItemPtr& file, const QString& text);
bool AppendFileContents(const FolderItemPtr& file, const QString& text);
// The MD5 digest as 64 ASCII characters, "00" and two upper-case hex digits per
// byte; empty for an empty, missing or unreadable file. Read in pieces.
QByteArray GetMD5(const FolderItemPtr& file);
// The trimmed text of a file that holds one value.
QString ReadPreferences(const FolderItemPtr& file, const QString& method, const QString& label,
                        bool HandleInvalid, bool DeleteInvalid);

// ---- Finding items -----------------------------------------------------------------------

// Appends the items whose base name contains one of the name parts and whose
// extension contains one of the extension parts (an empty list matches all),
// searching sub-folders down to maxDepth levels. Links are not searched into.
void FindFolderItem(const std::shared_ptr<VizuProgressObj>& progress, std::vector<FolderItemPtr>& results,
                    const QStringList& nameParts, const QStringList& extensionParts,
                    const FolderItemPtr& folder, int32_t maxDepth, int32_t depth);

} // namespace VizuModule_FolderItem
