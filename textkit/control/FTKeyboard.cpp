/*
 * Translates Qt key events into the Mac's key codes, modifiers and characters. One table drives
 * it: fromEvent takes the code and the meaning of Ctrl from a key's row, keyText takes its
 * character, and isEditingKey uses both the translated modifiers and the row's character to decide
 * whether the key belongs to the text.
 */
#include "FTKeyboard.h"

#include "library/localization/VizuKeyboardShortcut.h"

#include <array>
#include <QKeyEvent>

namespace {

// Several rows have code 0, so the code alone cannot tell Backspace from Tab; their characters
// 0x08 and 0x09 do.
struct KeyRow
{
    int qtKey;
    int32_t code;    // the Mac's virtual key code
    char16_t text;   // the character the Mac's key gives when it has no text
    bool ctrlOption; // Ctrl stands for Option (else for Command)
};

// Keys that carry no text of their own, or whose text the Mac gives otherwise.
constexpr std::array<KeyRow, 32> kKeys = {{
    {Qt::Key_Left, FTKeyboard::kLeft, 0x1C, true},
    {Qt::Key_Right, FTKeyboard::kRight, 0x1D, true},
    {Qt::Key_Up, FTKeyboard::kUp, 0x1E, true},
    {Qt::Key_Down, FTKeyboard::kDown, 0x1F, true},
    {Qt::Key_Home, FTKeyboard::kHome, 0x01, true},
    {Qt::Key_End, FTKeyboard::kEnd, 0x04, true},
    {Qt::Key_PageUp, FTKeyboard::kPageUp, 0x0B, false},
    {Qt::Key_PageDown, FTKeyboard::kPageDown, 0x0C, false},
    {Qt::Key_Backspace, 0, 0x08, true},
    {Qt::Key_Delete, 0, 0x7F, true},
    {Qt::Key_Return, 0, 0x0D, false},
    {Qt::Key_Enter, FTKeyboard::kKeypadEnter, 0x03, false},
    {Qt::Key_Tab, 0, 0x09, false},
    {Qt::Key_Escape, 0, 0x1B, false},
    {Qt::Key_Clear, FTKeyboard::kKeypadClear, 0x1B, false},
    {Qt::Key_Help, FTKeyboard::kHelp, 0x05, false},
    {Qt::Key_F1, FTKeyboard::kF1, 0x10, false},
    {Qt::Key_F2, FTKeyboard::kF2, 0x10, false},
    {Qt::Key_F3, FTKeyboard::kF3, 0x10, false},
    {Qt::Key_F4, FTKeyboard::kF4, 0x10, false},
    {Qt::Key_F5, FTKeyboard::kF5, 0x10, false},
    {Qt::Key_F6, FTKeyboard::kF6, 0x10, false},
    {Qt::Key_F7, FTKeyboard::kF7, 0x10, false},
    {Qt::Key_F8, FTKeyboard::kF8, 0x10, false},
    {Qt::Key_F9, FTKeyboard::kF9, 0x10, false},
    {Qt::Key_F10, FTKeyboard::kF10, 0x10, false},
    {Qt::Key_F11, FTKeyboard::kF11, 0x10, false},
    {Qt::Key_F12, FTKeyboard::kF12, 0x10, false},
    {Qt::Key_F13, FTKeyboard::kF13, 0x10, false},
    {Qt::Key_F14, FTKeyboard::kF14, 0x10, false},
    {Qt::Key_F15, FTKeyboard::kF15, 0x10, false},
    {Qt::Key_F16, FTKeyboard::kF16, 0x10, false},
}};

// Null means the key has no row, as with letters, and callers then fall back on the event's own
// text or on Ctrl as Command.
const KeyRow* Row(int qtKey)
{
    for (const KeyRow& row : kKeys)
        if (row.qtKey == qtKey) return &row;
    return nullptr;
}

bool IsReturn(int qtKey)
{
    return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter;
}

} // namespace

FTKeyboard FTKeyboard::fromEvent(const QKeyEvent& event)
{
    FTKeyboard keyboard;
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const KeyRow* row = Row(key);
    // A key without a row keeps the default code.
    if (row) keyboard.m_key = row->code;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    keyboard.m_shift = modifiers.testFlag(Qt::ShiftModifier);
    // Return and Enter are settled before the table's Ctrl rule. Shift sets both shift and option
    // here, and Alt sets control, which no other key does.
    if (IsReturn(key)) {
        // A line break: Shift or Alt with Return, as Option or Control on the Mac.
        keyboard.m_option = keyboard.m_shift;
        keyboard.m_control = modifiers.testFlag(Qt::AltModifier);
        keyboard.m_command = ctrl;
        return keyboard;
    }
    // Ctrl+Left becomes Option+Left, while Ctrl+PageUp and Ctrl+C become Command combinations.
    if (row && row->ctrlOption)
        keyboard.m_option = ctrl;
    else
        keyboard.m_command = ctrl;
    return keyboard;
}

// With no key to look up, the mapping is fixed: Ctrl is always Command, and Option comes from Alt.
FTKeyboard FTKeyboard::fromModifiers(Qt::KeyboardModifiers modifiers)
{
    FTKeyboard keyboard;
    keyboard.m_shift = modifiers.testFlag(Qt::ShiftModifier);
    keyboard.m_command = modifiers.testFlag(Qt::ControlModifier);
    keyboard.m_option = modifiers.testFlag(Qt::AltModifier);
    return keyboard;
}

QString FTKeyboard::keyText(const QKeyEvent& event)
{
    // The table wins over the event's text, so Return gives 0x0D and keypad Enter 0x03 whatever Qt
    // reports.
    if (const KeyRow* row = Row(event.key())) return QString(QChar(row->text));
    return event.text();
}

bool FTKeyboard::isModifierOnly(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

bool FTKeyboard::isEditingKey(const QKeyEvent& event)
{
    // Testing the translated Command rather than Ctrl lets Ctrl+Left and Ctrl+Backspace through as
    // Option keys, while Ctrl+C and Ctrl+Return are refused.
    if (fromEvent(event).CommandKey() || VizuKeyboardShortcut::IsMnemonicKey(event)) return false;
    if (const KeyRow* row = Row(event.key())) {
        // Escape, Clear, Help and the function keys stay with the host's shortcuts.
        return row->text != 0x1B && row->text != 0x10 && row->text != 0x05;
    }
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127;
}
