#pragma once

#include "framework/FileType.h"

// The library's file types for file dialogs and drops.
namespace VizuFileTypes {

// Makes the catch-all type, then the zip type. Run once at start-up; later
// calls change nothing.
void Init();
// The shared zip file type: the same instance on every call.
FileTypePtr ZipFile();

} // namespace VizuFileTypes
