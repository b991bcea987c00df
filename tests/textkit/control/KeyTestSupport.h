#pragma once

// Shared by the tests of typing into the text control: the document written
// as text with its caret and selection, and keys pressed as a person presses
// them (through Qt's key events, shortcuts first).
//
// Text: paragraphs on lines, "|" the caret, "[" and "]" the selection, "↵"
// before a line that follows a line break (line ending 100), "¤" an inline
// object, a tab as "\t".
//
// Keys, separated by blanks: a single character is typed (its text); named
// keys are Left, Right, Up, Down, Home, End, PgUp, PgDn, BS, Del, Return,
// Enter (the keypad's), Tab, Backtab, Esc, F5, Space; "C-", "S-" and "A-"
// before a key add Ctrl, Shift and Alt; "x5" after a key repeats it.

#include "ControlTestSupport.h"
#include "tests/common/TextPoints.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/undo/FTCUndoManager.h"

#include <algorithm>
#include <QTest>

namespace controltest {

// The document as text with its caret or selection.
inline QString State(FormattedTextWidget& control)
{
    FTDocument& document = *control.getDoc();
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    const bool selected = document.isSelected(false);
    document.getSelectionRange(start, end);
    const FTInsertionOffsetPtr caret = document.getInsertionOffset();
    QString text;
    for (int32_t p = 0; p < document.getParagraphCount(); ++p) {
        const FTParagraphPtr paragraph = document.getParagraph(p);
        if (p > 0)
            text += QMModule_FTC::GetLineEnding(*document.getParagraph(p - 1)) == 100 ? QStringLiteral("↵\n")
                                                                                      : QStringLiteral("\n");
        const QString characters = paragraph->getText(true).replace(QChar(0), QChar(0xA4));
        for (int32_t k = 0; k <= characters.size(); ++k) {
            if (selected && start->paragraph == p && start->offset == k) text += QLatin1Char('[');
            if (selected && end->paragraph == p && end->offset == k) text += QLatin1Char(']');
            if (!selected && caret->paragraph == p &&
                std::min<int32_t>(caret->offset, characters.size()) == k)
                text += QLatin1Char('|');
            if (k < characters.size()) text += characters.at(k);
        }
    }
    return text;
}

// The text without caret and selection marks.
inline QString Plain(QString state)
{
    return state.remove(QLatin1Char('|')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

// The document replaced by the text, the caret or selection placed, the undo
// history empty.
inline void Load(FormattedTextWidget& control, const QString& state)
{
    control.setText(Plain(state));
    FTDocument& document = *control.getDoc();
    int32_t paragraph = 0;
    int32_t offset = 0;
    int32_t caret[2] = {-1, -1};
    int32_t from[2] = {-1, -1};
    int32_t to[2] = {-1, -1};
    for (const QChar c : state) {
        if (c == QLatin1Char('|')) {
            caret[0] = paragraph;
            caret[1] = offset;
        } else if (c == QLatin1Char('[')) {
            from[0] = paragraph;
            from[1] = offset;
        } else if (c == QLatin1Char(']')) {
            to[0] = paragraph;
            to[1] = offset;
        } else if (c == QLatin1Char('\n')) {
            ++paragraph;
            offset = 0;
        } else {
            ++offset;
        }
    }
    if (from[0] >= 0) {
        document.setInsertionPoint(to[0], to[1], true);
        document.selectSegment(from[0], from[1], to[0], to[1]);
        document.setAnchor();
    } else if (caret[0] >= 0) {
        document.setInsertionPoint(caret[0], caret[1], true);
    }
    control.getUndoManager()->clear();
    control.getUndoManager()->startNewInsertion(document.getInsertionOffset());
}

struct PressedKey
{
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

inline PressedKey ParseKey(QString token)
{
    PressedKey pressed;
    for (;;) {
        if (token.startsWith(QLatin1String("C-")) && token.size() > 2)
            pressed.modifiers |= Qt::ControlModifier;
        else if (token.startsWith(QLatin1String("S-")) && token.size() > 2)
            pressed.modifiers |= Qt::ShiftModifier;
        else if (token.startsWith(QLatin1String("A-")) && token.size() > 2)
            pressed.modifiers |= Qt::AltModifier;
        else
            break;
        token = token.mid(2);
    }
    static const struct
    {
        const char* name;
        Qt::Key key;
        const char* text;
    } named[] = {
        {"Left", Qt::Key_Left, ""},      {"Right", Qt::Key_Right, ""},     {"Up", Qt::Key_Up, ""},
        {"Down", Qt::Key_Down, ""},      {"Home", Qt::Key_Home, ""},       {"End", Qt::Key_End, ""},
        {"PgUp", Qt::Key_PageUp, ""},    {"PgDn", Qt::Key_PageDown, ""},   {"BS", Qt::Key_Backspace, "\b"},
        {"Del", Qt::Key_Delete, "\x7f"}, {"Return", Qt::Key_Return, "\r"}, {"Enter", Qt::Key_Enter, "\r"},
        {"Tab", Qt::Key_Tab, "\t"},      {"Backtab", Qt::Key_Backtab, ""}, {"Esc", Qt::Key_Escape, "\x1b"},
        {"F5", Qt::Key_F5, ""},          {"Space", Qt::Key_Space, " "},
    };
    for (const auto& n : named) {
        if (token == QLatin1String(n.name)) {
            pressed.key = n.key;
            pressed.text = QLatin1String(n.text);
            if (n.key == Qt::Key_Enter) pressed.modifiers |= Qt::KeypadModifier;
            return pressed;
        }
    }
    pressed.text = token;
    const char16_t upper = token.at(0).toUpper().unicode();
    pressed.key = upper < 0x100 ? static_cast<Qt::Key>(upper) : Qt::Key_unknown;
    // As X11 gives it: Ctrl with a letter is a control character.
    if (pressed.modifiers.testFlag(Qt::ControlModifier) && upper >= 'A' && upper <= 'Z')
        pressed.text = QString(QChar(upper - 'A' + 1));
    return pressed;
}

// Presses and releases the keys in turn on the widget.
inline void Press(QWidget& widget, const QString& keys)
{
    for (QString token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        int times = 1;
        const qsizetype x = token.lastIndexOf(QLatin1Char('x'));
        if (x > 0 && token.size() > x + 1 && token.mid(x + 1).toInt() > 0) {
            times = token.mid(x + 1).toInt();
            token = token.left(x);
        }
        const PressedKey pressed = ParseKey(token);
        for (int i = 0; i < times; ++i)
            QTest::sendKeyEvent(QTest::Click, &widget, pressed.key, pressed.text, pressed.modifiers);
    }
}

// The name the Edit menu's Undo entry would show; empty when there is nothing
// to undo.
inline QString UndoName(FormattedTextWidget& control)
{
    const auto undo = control.getUndoManager();
    return undo->isUndoable() ? undo->getUndoName() : QString();
}

// Undoes every step there is; how many there were.
inline int UndoAll(FormattedTextWidget& control)
{
    FTCUndoManager& undo = *control.getUndoManager();
    int n = 0;
    while (undo.isUndoable()) {
        undo.undo();
        ++n;
    }
    return n;
}

// The control point of a text position: on its line, at its gap (where the
// caret would stand).
inline QPoint At(FormattedTextWidget& control, int32_t paragraph, int32_t offset)
{
    return qmtest::GapPoint(control, paragraph, offset);
}

// A control whose deferred redraws are served by the update timer's tick.
inline void Tick(FormattedTextWidget& control)
{
    control.updateDraw();
}

// Where two kit XML states part, with some text before it, for a failure message.
inline QString Difference(const QString& expected, const QString& actual)
{
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(at - 160, 0);
    return QStringLiteral("\n expected ...") + expected.mid(from, 320) + QStringLiteral("\n actual   ...") +
           actual.mid(from, 320);
}

} // namespace controltest
