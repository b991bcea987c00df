#pragma once

#include <QKeySequence>
#include <QString>

// Menu keyboard shortcuts as the text rows write them ("Opt+Shift+Cmd+M",
// "Ctrl+Shift+'", "Del"), turned into Qt key sequences: the command key becomes
// Ctrl, the control key Meta and the option key Alt.
namespace VizuKeyboardShortcut {

// The empty sequence for the empty text or a text that is not a shortcut.
QKeySequence ToKeySequence(const QString& shortcut);

} // namespace VizuKeyboardShortcut
