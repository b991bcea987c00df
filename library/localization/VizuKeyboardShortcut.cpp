/*
 * Parses a written shortcut by splitting off its last part as the key and reading the parts before
 * it as modifiers; an unknown part makes the result empty. A separate test on key events tells
 * menu mnemonics from typed text.
 */
#include "library/localization/VizuKeyboardShortcut.h"

#include <QHash>
#include <QKeyEvent>

namespace VizuKeyboardShortcut {
namespace {

Qt::KeyboardModifier ModifierFor(const QString& name)
{
    // On macOS Qt reports the command key as ControlModifier and the control key as MetaModifier,
    // hence the apparent swap.
    static const QHash<QString, Qt::KeyboardModifier> modifiers{
        {QStringLiteral("cmd"), Qt::ControlModifier},
        {QStringLiteral("ctrl"), Qt::MetaModifier},
        {QStringLiteral("opt"), Qt::AltModifier},
        {QStringLiteral("shift"), Qt::ShiftModifier},
    };
    return modifiers.value(name.toLower(), Qt::NoModifier);
}

int KeyFor(const QString& name)
{
    static const QHash<QString, int> named{
        {QStringLiteral("del"), Qt::Key_Delete},
        {QStringLiteral("enter"), Qt::Key_Enter},
        {QStringLiteral("return"), Qt::Key_Return},
        {QStringLiteral("tab"), Qt::Key_Tab},
    };
    if (const auto it = named.constFind(name.toLower()); it != named.constEnd()) return *it;
    // Longer names must be in the table above, so "F5" gives 0, which the caller takes as no key.
    if (name.size() != 1) return 0;
    const QChar c = name.at(0).toUpper();
    // Letters, digits and the punctuation keys: Qt's key codes are their Latin-1 codes.
    if (c.unicode() < 0x21 || c.unicode() > 0x7e) return 0;
    // Upper case matters: "m" becomes 0x4D, the value of Qt::Key_M.
    return c.unicode();
}

} // namespace

QKeySequence ToKeySequence(const QString& shortcut)
{
    const QString text = shortcut.trimmed();
    if (text.isEmpty()) return {};
    // The key itself may be "+" ("Cmd++"), so split off the last part by hand.
    const qsizetype lastPlus = text.size() > 1 ? text.lastIndexOf(QLatin1Char('+'), text.size() - 2) : -1;
    // In "Cmd++" the search starts at index 3, finds the first plus and leaves "+" as the key. A
    // lone "+" needs the size check, because a start of -1 would mean the last character.
    const QString keyName = text.mid(lastPlus + 1);
    const int key = KeyFor(keyName);
    if (key == 0) return {};
    Qt::KeyboardModifiers modifiers;
    if (lastPlus > 0) {
        for (const QString& part : text.left(lastPlus).split(QLatin1Char('+'))) {
            const Qt::KeyboardModifier modifier = ModifierFor(part.trimmed());
            // One unknown modifier voids the whole shortcut, so no sequence with fewer keys than
            // written comes out.
            if (modifier == Qt::NoModifier) return {};
            modifiers |= modifier;
        }
    }
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

bool IsMnemonicKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Some platforms report AltGr as Ctrl+Alt and others as the group switch, so both are ruled
    // out.
    if (!modifiers.testFlag(Qt::AltModifier) ||
        (modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::GroupSwitchModifier)))
        return false;
    const QString text = event.text();
    // Codes below 32 and 127 are control characters, such as those of Enter and Backspace.
    return !text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127;
}

} // namespace VizuKeyboardShortcut
