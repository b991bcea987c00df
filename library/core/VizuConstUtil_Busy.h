#pragma once

#include <QString>

// Named re-entry guards ("busy keys"), shared by every thread of the process.
// A key is either busy or free; there is no count.
namespace VizuConstUtil_Busy {

// Creates a new, empty registry (dropping any earlier one).
void Setup();
bool IsBusy(const QString& key);
// True when the key was free and is now busy; the test and the mark are one step.
bool SetBusy(const QString& key);
void SetFree(const QString& key);
// Frees every key.
void ClearBusyStates();

} // namespace VizuConstUtil_Busy
