#pragma once

// Hands the session the program's windows: the start-up screen and the fixed
// windows it registers. Run once, before the first session is made.
namespace QMProgramWindows {

void Install();

} // namespace QMProgramWindows
