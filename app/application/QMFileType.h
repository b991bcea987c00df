#pragma once

#include "framework/FileType.h"

// The program's file types for dialogs and drops; nil until Setup.
namespace QMFileType {

FileTypePtr InDesignDocument();
FileTypePtr QuillmateCommand();
FileTypePtr QuillmateAssignment();
FileTypePtr QuillmateFrettleSet();

void Setup();
void Takedown();

} // namespace QMFileType
