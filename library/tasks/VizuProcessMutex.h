#pragma once

// The process mutex table of the library's utilities: its set-up and take-down.
// No operation of this system adds a mutex, so the table stays empty.

namespace VizuProcessMutex {

// Creates the table as a new, empty one.
void Setup();
// Closes every process mutex and drops the table.
void Takedown();
bool IsSetup();

} // namespace VizuProcessMutex
