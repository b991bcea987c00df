#pragma once

// Small helpers the file functions share.

#include "framework/FolderItem.h"

namespace VizuModule_FolderItem::detail {

// GetAppFile for a given executable.
FolderItemPtr AppFileOf(const FolderItemPtr& executable);

// CopyVizu(origin, destination, True, True, True) for a folder origin, with
// every item below the destination made and opened from its held parent
// folder, never through a symbolic link; a link met on the way is refused and
// logged. False when anything was not copied.
bool CopyContentsIntoHeldFolder(const FolderItemPtr& origin, const FolderItemPtr& destination);

} // namespace VizuModule_FolderItem::detail
