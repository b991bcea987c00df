#pragma once

#include <cstdint>
#include <QString>
#include <Qt>

class QKeyEvent;

// The keyboard as the text control asks it during one key press: which key is
// down, by the Macintosh virtual key codes the control's key handling is
// written in, and the Command, Option, Control and Shift states. X11 has no
// keyboard to poll, so the state is read from the key press itself, and one
// table maps the Mac's keys to this platform's conventions:
//
//   Command + a key (menu shortcuts)   Ctrl + that key
//   Option + arrows, Home, End          Ctrl + them (words, paragraphs, ends)
//   Option + Backspace, Forward Delete  Ctrl + Backspace, Ctrl + Delete
//   Option or Control + Return          Shift + Return, Alt + Return
//   keypad Enter                        the keypad's Enter key
//
// Outside a key press nothing is down.
class FTKeyboard
{
public:
    // Virtual key codes of the keys the control looks for.
    enum KeyCode : int32_t {
        kKeypadClear = 0x47,
        kKeypadEnter = 0x4C,
        kF5 = 0x60,
        kF6 = 0x61,
        kF7 = 0x62,
        kF3 = 0x63,
        kF8 = 0x64,
        kF9 = 0x65,
        kF11 = 0x67,
        kF13 = 0x69,
        kF16 = 0x6A,
        kF14 = 0x6B,
        kF10 = 0x6D,
        kF12 = 0x6F,
        kF15 = 0x71,
        kHelp = 0x72,
        kHome = 0x73,
        kPageUp = 0x74,
        kF4 = 0x76,
        kEnd = 0x77,
        kF2 = 0x78,
        kPageDown = 0x79,
        kF1 = 0x7A,
        kLeft = 0x7B,
        kRight = 0x7C,
        kDown = 0x7D,
        kUp = 0x7E,
    };

    // Nothing down.
    FTKeyboard() = default;
    // The key and modifiers of the press, by the table above.
    static FTKeyboard fromEvent(const QKeyEvent& event);
    // The modifiers held with a mouse press, no key down: Shift, Ctrl for
    // Command, Alt for Option.
    static FTKeyboard fromModifiers(Qt::KeyboardModifiers modifiers);
    // The key's text as the control receives it: the typed text, or for a key
    // without text the character the Mac's key gives (arrows 28 to 31, Home 1,
    // End 4, Page Up 11, Page Down 12, Help 5, function keys 16, Backspace 8,
    // Forward Delete 127, Return 13, keypad Enter 3, Tab 9, Escape and Clear
    // 27); empty for any other key.
    static QString keyText(const QKeyEvent& event);
    // A press of a modifier alone, which the Mac never reports as a key.
    static bool isModifierOnly(const QKeyEvent& event);
    // Whether the control edits or moves with the key, so that a shortcut of
    // the host's on the same key does not take it first: text without
    // Command or Alt, Backspace, Delete, Return, Enter, Tab and the caret
    // keys. Alt and a letter is a menu's mnemonic.
    static bool isEditingKey(const QKeyEvent& event);

    bool AsyncKeyDown(int32_t code) const { return m_key != 0 && m_key == code; }
    bool CommandKey() const { return m_command; }
    bool OptionKey() const { return m_option; }
    bool ControlKey() const { return m_control; }
    bool ShiftKey() const { return m_shift; }

private:
    int32_t m_key = 0;
    bool m_command = false;
    bool m_option = false;
    bool m_control = false;
    bool m_shift = false;
};
