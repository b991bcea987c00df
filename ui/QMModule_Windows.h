#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <QPoint>

class QMPreferencesWindow;
class QMSession;

// Installs the makers of the program's windows and dialogs in the session's
// window factory (app/application/QMModule_WindowFactory): the start-up screen, window kMain,
// the preferences window kPreferences, the About and information windows, the menus
// dialog, the export dialog and the insert-character menu group, and the
// assignment's windows kPreview to 106.
// The program calls Setup before it makes its session; Takedown forgets them.
namespace QMModule_Windows {

void Setup();
void Takedown();

// The edition's own kind of preferences window, made for every session from
// then on; the plain one without.
using PreferencesMaker = std::function<QMPreferencesWindow*(const std::shared_ptr<QMSession>& session)>;
void InstallPreferencesMaker(PreferencesMaker maker);

// Where an assignment's window opens while it has no saved frame: the story,
// style and spread lists side by side from the story list's left, moved left
// as far as the first screen needs, the properties window under them; the
// preview moved left as far as its width needs; any other window where its
// default left and top put it.
QPoint FirstOpenPlace(int32_t id, int32_t left, int32_t top);

} // namespace QMModule_Windows
