#pragma once

// Small helpers the file functions share.

#include "framework/FolderItem.h"

namespace VizuModule_FolderItem::detail {

// GetAppFile for a given executable.
FolderItemPtr AppFileOf(const FolderItemPtr& executable);

} // namespace VizuModule_FolderItem::detail
