#pragma once

#include <QString>

// The desktop's trash, as the desktops keep it: a file goes to the trash
// of its own disk (".Trash/<uid>" in a sticky ".Trash" at the disk's top, or
// ".Trash-<uid>" there) or, on the home's disk and when those cannot be had,
// to the home trash in the user's data folder.
namespace Trash {

// Moves the file to its trash; false, the file where it was, when no trash
// can be made for it, the trash of its disk is not the user's own folder (a
// link, or another user's) or the move fails.
bool MoveToTrash(const QString& path);

} // namespace Trash
