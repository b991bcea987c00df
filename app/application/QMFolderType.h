#pragma once

#include "framework/FileType.h"

// The program's folder types (folders that stand for one document); nil until Setup.
namespace QMFolderType {

FileTypePtr QuillmateFrettleSet();
FileTypePtr QuillmateAssignment();

void Setup();
void Takedown();

} // namespace QMFolderType
