#pragma once

#include <cstdint>

// The application's life flags and the hard quit.
namespace VizuModule_App {

void SetAppInitialised(bool flag);
// True when the application is initialised; otherwise logs an error and, when
// quitIfNot is set, ends the process with code 0.
bool CheckAppIsInitialised(bool quitIfNot);
void SetAppQuitting(bool flag);
bool IsAppQuitting();
// Marks the application as quitting, flushes the log and ends the process at
// once: no window is closed, no event raised, no static destructor run.
[[noreturn]] void HardQuit(int32_t code);

} // namespace VizuModule_App
