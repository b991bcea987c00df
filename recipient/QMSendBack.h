#pragma once

#include "framework/FolderItem.h"

#include <functional>
#include <QString>

// The send-back file: the assignment folder's contents at the root of a zip
// archive, written where the user chose. Only the folder's own regular files
// go in; anything else (a link, a pipe, an unreadable file) fails the whole
// send-back, as does a destination inside the folder. The archive takes the
// chosen name only once it is complete, so a failed or cancelled send-back
// leaves the destination as it was.
namespace QMSendBack {

// Writes the archive; on failure the user is told why (and the log names the
// cause) and false comes back.
bool Write(const FolderItemPtr& archive, const FolderItemPtr& folder);

// The same without telling the user: the reason in words, empty on success.
QString WriteArchive(const FolderItemPtr& archive, const FolderItemPtr& folder);

// Opens the folder in the desktop's file manager; where none can show it, a
// message tells the user the folder the package was saved in.
void ShowFolder(const FolderItemPtr& folder);
// Answers in place of ShowFolder as a whole (an empty function restores it).
void SetFolderShowerForTests(std::function<void(const FolderItemPtr&)> shower);
// Answers in place of the file manager alone: true when it showed the folder
// (an empty function restores it).
void SetFileManagerForTests(std::function<bool(const QString& folder)> opener);

// Installs the writer and the file manager into the assignment.
void Setup();

} // namespace QMSendBack
