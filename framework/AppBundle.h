#pragma once

#include "FolderItem.h"

// The folders a program asks of its own installation. In the build tree they
// are found beside the executable and in the source tree; in an installed tree
// as bin/ and share/<program>/.
namespace AppBundle {

// "Quillmate" or "Parcelmate", by edition.
QString ProgramName();
FolderItemPtr ExecutableFile();
FolderItemPtr ExecutableFolder();
FolderItemPtr Resources();
FolderItemPtr Frameworks();
FolderItemPtr PlugIns();
// The folder an installed tree keeps its stand-in layout application in,
// <prefix>/Applications beside bin/ and share/<program>/; nil in the build tree.
FolderItemPtr InstalledApplications();

} // namespace AppBundle
