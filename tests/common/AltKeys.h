#pragma once

// Alt and a letter pressed in a window's text control, as the keyboard sends
// it: the letter a menu of the window's bar marks opens that menu, any other
// letter opens nothing, and neither types into the control. AltGr is no Alt:
// the characters a German keyboard types with it go into the text.

#include "common/GuiTestHelpers.h"
#include "framework/MenuItem.h"
#include "library/ui/VizuMenuBarView.h"
#include "library/ui/VizuWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QSet>
#include <QString>
#include <QTest>
#include <vector>

namespace altkeys {

// The text the control holds.
using TextOf = std::function<QString()>;

struct MenuLetter
{
    Qt::Key letter;
    // The entry of the bar that the letter opens.
    const char* menu;
};

// The letters of the program's menu bar: File, Edit, Window and Help.
inline std::vector<MenuLetter> BarLetters(bool german)
{
    if (german)
        return {{Qt::Key_D, "FileMenu"},
                {Qt::Key_B, "EditMenu"},
                {Qt::Key_F, "ViewMenu"},
                {Qt::Key_H, "HelpMenu"}};
    return {
        {Qt::Key_F, "FileMenu"}, {Qt::Key_E, "EditMenu"}, {Qt::Key_W, "ViewMenu"}, {Qt::Key_H, "HelpMenu"}};
}

// Letters that no menu of the bar marks; in German English's among them.
inline std::vector<Qt::Key> OtherLetters(bool german)
{
    if (german) return {Qt::Key_E, Qt::Key_W, Qt::Key_Q};
    return {Qt::Key_Q, Qt::Key_X};
}

// Of the letters, those that no button of the window marks.
inline std::vector<Qt::Key> LettersNoButtonMarks(const QWidget& window,
                                                 std::initializer_list<Qt::Key> letters)
{
    QSet<QKeySequence> marked;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        marked.insert(QKeySequence::mnemonic(button->text()));
    std::vector<Qt::Key> free;
    for (const Qt::Key letter : letters)
        if (!marked.contains(QKeySequence(Qt::ALT | letter))) free.push_back(letter);
    return free;
}

// The open menu after Alt and the letter; nil when none opened. The bar
// opens its menu while it handles the key.
inline QMenu* PressAlt(QWidget* control, Qt::Key letter)
{
    QTest::keyClick(control, letter, Qt::AltModifier);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Each menu's letter opens that menu (shot as "<shot>_<menu>.png") and
// types nothing, the focus back in the control once the menu is closed.
inline void ExpectMenuLettersOpenTheirMenus(VizuWindow& window, QWidget* control, const TextOf& text,
                                            const std::vector<MenuLetter>& menus, const QString& shot)
{
    const QString before = text();
    for (const MenuLetter& m : menus) {
        SCOPED_TRACE(m.menu);
        const MenuItemPtr entry = window.MenuBar()->Child(QString::fromLatin1(m.menu));
        ASSERT_TRUE(entry);
        QMenu* open = PressAlt(control, m.letter);
        EXPECT_EQ(open, window.MenuBarView()->MenuFor(entry.get()));
        if (open) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(open->windowHandle()));
            EXPECT_FALSE(windowtest::SaveScreenshot(shot + QLatin1Char('_') + QLatin1String(m.menu),
                                                    window.frameGeometry().united(open->geometry()))
                             .isEmpty());
            QTest::keyClick(open, Qt::Key_Escape);
            EXPECT_TRUE(windowtest::WaitFor([&] { return !open->isVisible(); }));
            EXPECT_TRUE(windowtest::WaitFor([&] { return QApplication::focusWidget() == control; }));
        }
        EXPECT_EQ(text().toStdString(), before.toStdString());
    }
}

// Each of the letters, which nothing marks, opens nothing and types nothing.
inline void ExpectUnmarkedLettersTypeNothing(QWidget* control, const TextOf& text,
                                             const std::vector<Qt::Key>& letters)
{
    const QString before = text();
    for (const Qt::Key letter : letters) {
        SCOPED_TRACE(QKeySequence(letter).toString().toStdString());
        QMenu* open = PressAlt(control, letter);
        EXPECT_EQ(open, nullptr);
        if (open) QTest::keyClick(open, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), control);
        EXPECT_EQ(text().toStdString(), before.toStdString());
    }
}

// "@", "€", "{" and "[", as AltGr types them on a German keyboard, go in.
inline void ExpectAltGrCharactersTyped(QWidget* control, const TextOf& text)
{
    // A selection would go: the caret alone, at the end of its line.
    QTest::keyClick(control, Qt::Key_End);
    const QString before = text();
    const QString typed = QStringLiteral("@€{[");
    // The euro sign's key code is its character, as the window system reports it.
    const Qt::Key keys[] = {Qt::Key_At, static_cast<Qt::Key>(0x20AC), Qt::Key_BraceLeft, Qt::Key_BracketLeft};
    for (qsizetype i = 0; i < typed.size(); ++i)
        QTest::sendKeyEvent(QTest::Click, control, keys[i], QString(typed.at(i)), Qt::GroupSwitchModifier);
    windowtest::FlushEvents();
    const QString after = text();
    EXPECT_EQ(after.size(), before.size() + typed.size()) << after.toStdString();
    EXPECT_TRUE(after.contains(typed)) << after.toStdString();
}

} // namespace altkeys
