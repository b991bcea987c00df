#pragma once

#include "framework/FolderItem.h"

#include <vector>

// The recipient edition's search for the assignment that travels beside the
// program: a folder named "Assignment" or ".Assignment" (any case).
namespace QMConstUtil_Files {

// What the last search level found; nil before the search and after a failed one.
extern FolderItemPtr g_AssignmentFolder;

// The item itself when it carries the name, else its first direct sub-folder
// (in name order) that does; links are never followed. Nil for none.
FolderItemPtr FindAssignmentFolder(const FolderItemPtr& item);

// The folders the assignment is looked for in, in order: the program's
// folder, its parent and its grandparent, fewer at the top of the volume.
std::vector<FolderItemPtr> SearchedFolders(const FolderItemPtr& program);

// Installs the search into the application's start-up.
void Setup();

} // namespace QMConstUtil_Files
