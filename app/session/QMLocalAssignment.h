#pragma once

#include "framework/FolderItem.h"

#include <functional>

// The recipient edition's assignment folder beside the program. The edition's
// own code sits above this layer and installs both calls at start; without
// them nothing is found.
namespace QMLocalAssignment {

// The assignment folder in or at the given folder, or nil; it is also what
// Folder() answers from then on.
using Finder = std::function<FolderItemPtr(const FolderItemPtr& folder)>;
using Found = std::function<FolderItemPtr()>;

void Install(Finder finder, Found found);
// The finder's answer for the folder; nil without an installed finder.
FolderItemPtr FindIn(const FolderItemPtr& folder);
// The folder the last search found, or nil.
FolderItemPtr Folder();

} // namespace QMLocalAssignment
