#pragma once

// Installs the makers of the program's windows and dialogs in the session's
// window factory (app/QMModule_WindowFactory): the start-up screen, window 1,
// the preferences window 2001, the About and information windows, the menus
// dialog, the export dialog and the insert-character menu group, and the
// assignment's windows 101 to 106.
// The program calls Setup before it makes its session; Takedown forgets them.
namespace QMModule_Windows {

void Setup();
void Takedown();

} // namespace QMModule_Windows
