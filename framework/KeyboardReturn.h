#pragma once

class QWidget;

// A dialog takes the keyboard from the window the user types in. Closed, it
// leaves the keyboard to chance: Qt gives it to no window, and a window
// manager to one of the program's windows by a rule of its own (often not the
// one the user typed in). A followed dialog notes, each time it is shown,
// which window is active and which control in it has the focus, and hands
// the keyboard back to them each time it is hidden while it still has it.
//
// Dialogs open over one another hand it down the line: the one closed last
// gives it to the window the first one took it from. Main thread only.
namespace KeyboardReturn {

// Idempotent; the record goes with the dialog.
void Follow(QWidget* dialog);

} // namespace KeyboardReturn
