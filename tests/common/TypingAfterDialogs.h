#pragma once

// The user types in a window's text, a dialog comes up, the user closes it
// and types on: each key and click through the X server (common/XInput.h),
// so that it reaches the window the server and its window manager give the
// keyboard, as a person's keys do.

#include "common/GuiTestHelpers.h"
#include "common/XInput.h"
#include "library/ui/VizuGUIConstUtil_UI.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <vector>

namespace typingtest {

// Skips where the keys cannot go through an X server; under a window
// manager's run, fails when none manages the display.
#define SKIP_WITHOUT_X_KEYBOARD()                                                                            \
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server";       \
    if (!xinput::Available()) GTEST_SKIP() << "needs xdotool";                                               \
    if (!xinput::AskedWindowManager().isEmpty()) {                                                           \
        ASSERT_FALSE(xinput::WindowManagerName().isEmpty()) << "no window manager runs";                     \
    }

// A way the user closes a dialog.
struct Way
{
    const char* name;
    std::function<void(QWidget* dialog)> close;
};

inline QPushButton* DefaultButton(QWidget* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isVisible() && button->isDefault()) return button;
    return nullptr;
}

inline std::vector<Way> Ways()
{
    return {{"Return", [](QWidget*) { xinput::Key(QStringLiteral("Return")); }},
            {"Escape", [](QWidget*) { xinput::Key(QStringLiteral("Escape")); }},
            {"a click on its default button", [](QWidget* dialog) {
                 if (QPushButton* button = DefaultButton(dialog))
                     xinput::ClickAt(button->mapToGlobal(button->rect().center()));
             }}};
}

// Whether the window has the keyboard, for Qt and for the X server alike.
inline bool HasKeyboard(QWidget* window)
{
    return window->isActiveWindow() && xinput::HasInputFocus(window->winId());
}

// The keys bring a modal dialog of the library up, shown for real, which is
// closed the way given once it has the keyboard: whether it came up and
// closed, and the window has the keyboard again. A key pressed before then,
// while the window system moves the keyboard, goes astray in any program.
inline bool CloseWhatComesUp(const std::function<void()>& keys, const Way& way, QWidget* window)
{
    VizuGUIConstUtil_UI::Testing::SetDialogScript({});
    bool shown = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        watch.stop();
        shown = true;
        if (QTest::qWaitForWindowActive(dialog)) way.close(dialog);
        if (!windowtest::WaitFor([&] { return !dialog || !dialog->isVisible(); }) && dialog) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->reject();
        }
    });
    watch.start();
    keys();
    const bool closed =
        windowtest::WaitFor([&] { return shown && !QApplication::activeModalWidget(); }, 30000);
    return closed && windowtest::WaitFor([window] { return HasKeyboard(window); });
}

// Types one letter; whether the text took it, wherever its caret is.
inline bool TypesALetter(const std::function<QString()>& text)
{
    const QString before = text();
    xinput::Type(QStringLiteral("k"));
    return windowtest::WaitFor([&] {
        const QString now = text();
        return now.size() == before.size() + 1 &&
               now.count(QLatin1Char('k')) == before.count(QLatin1Char('k')) + 1;
    });
}

} // namespace typingtest
