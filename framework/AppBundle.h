#pragma once

#include "FolderItem.h"

// The folders a program asks of its own installation. In the build tree they
// are found beside the executable and in the source tree; in an installed tree
// as bin/ and share/<program>/; in the folder a recipient unpacks as lib/ and
// share/<program>/, the launcher the recipient starts beside them.
namespace AppBundle {

// "Quillmate" or "Parcelmate", by edition.
QString ProgramName();
// The program a process of that executable file name is, as its user names
// it: "Quillmate" or "Parcelmate" (also for the carried program in lib/);
// any other name as it is.
QString ProgramOfExecutable(const QString& executable);
FolderItemPtr ExecutableFile();
// The folder that holds the program as its user sees it: the executable's,
// or the unpacked folder whose lib/ holds the executable beside the launcher.
FolderItemPtr ExecutableFolder();
QString ProgramFolderOf(const QString& executable);
FolderItemPtr Resources();
FolderItemPtr Frameworks();
FolderItemPtr PlugIns();
// The folder an installed tree keeps its stand-in layout application in,
// <prefix>/Applications beside bin/ and share/<program>/; nil in the build tree.
FolderItemPtr InstalledApplications();

} // namespace AppBundle
