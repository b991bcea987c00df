#pragma once

#include <QKeySequence>
#include <QString>

class QKeyEvent;

// Menu keyboard shortcuts as the text rows write them ("Opt+Shift+Cmd+M",
// "Ctrl+Shift+'", "Del"), turned into Qt key sequences: the command key becomes
// Ctrl, the control key Meta and the option key Alt.
namespace VizuKeyboardShortcut {

// The empty sequence for the empty text or a text that is not a shortcut.
QKeySequence ToKeySequence(const QString& shortcut);

// Alt (without Ctrl or Meta) and a key that types a character: a menu's
// mnemonic, or nothing, and never typing. AltGr is not Alt: the characters it
// types (a German keyboard's "@", "€", "{", "[") are text.
bool IsMnemonicKey(const QKeyEvent& event);

} // namespace VizuKeyboardShortcut
