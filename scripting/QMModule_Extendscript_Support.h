#pragma once

// Helpers the program's script texts share.

#include "framework/FolderItem.h"

namespace QMModule_Extendscript::detail {

// The program's log file in the log folder (missing folders made), which the
// scripts declare as g_logFile so that their reports reach the program's log.
FolderItemPtr LogFile();

} // namespace QMModule_Extendscript::detail
