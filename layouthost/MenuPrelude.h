#pragma once

#include <QString>

// The script side of the application's menus, script menu actions and event
// listeners, and of its file and folder dialogs: a function of (global object,
// menus, dialogs, the engine's serial) that installs them.
namespace layouthost::MenuPrelude {

QString Text();

} // namespace layouthost::MenuPrelude
