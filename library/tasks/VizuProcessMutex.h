#pragma once

// Interim process mutex table: only its set-up and take-down.

namespace VizuProcessMutex {

// Creates the table as a new, empty one.
void Setup();
// Closes every process mutex and drops the table.
void Takedown();
bool IsSetup();

} // namespace VizuProcessMutex
