#include "library/localization/VizuKeyboardShortcut.h"

#include <gtest/gtest.h>

TEST(VizuKeyboardShortcut, MapsStoredShortcutsToKeySequences)
{
    const struct
    {
        const char* stored;
        QKeySequence expected;
    } cases[] = {
        {"Cmd+O", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Shift+Cmd+W", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_W)},
        {"Opt+Shift+Cmd+M", QKeySequence(Qt::ALT | Qt::SHIFT | Qt::CTRL | Qt::Key_M)},
        {"Ctrl+Shift+'", QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_Apostrophe)},
        {"Cmd+=", QKeySequence(Qt::CTRL | Qt::Key_Equal)},
        {"Cmd+,", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"Cmd+-", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"Cmd+\\", QKeySequence(Qt::CTRL | Qt::Key_Backslash)},
        {"Cmd+1", QKeySequence(Qt::CTRL | Qt::Key_1)},
        {"Cmd++", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {"Shift+Tab", QKeySequence(Qt::SHIFT | Qt::Key_Tab)},
        {"Cmd+Enter", QKeySequence(Qt::CTRL | Qt::Key_Enter)},
        {"Shift+Return", QKeySequence(Qt::SHIFT | Qt::Key_Return)},
        {"Del", QKeySequence(Qt::Key_Delete)},
        {"cmd+o", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"", QKeySequence()},
        {"   ", QKeySequence()},
        {"Hyper+O", QKeySequence()},
        {"Cmd+PageDown", QKeySequence()},
        {"Cmd+", QKeySequence()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VizuKeyboardShortcut::ToKeySequence(QString::fromUtf8(c.stored)), c.expected) << c.stored;
}
