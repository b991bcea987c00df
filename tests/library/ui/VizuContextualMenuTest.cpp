// A contextual menu drawn from an entry of the menu model, and the entry it
// answers for a choice.

#include "library/ui/VizuContextualMenu.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

MenuItemPtr Entry(const QString& name, const QString& text, const QString& shortcut = {})
{
    auto entry = MenuItem::New(text);
    entry->SetName(name);
    entry->SetKeyboardShortcut(shortcut);
    return entry;
}

// Cut (disabled), a separator, Copy (checked), Paste (hidden), and a submenu
// with Wrap.
MenuItemPtr Base()
{
    const MenuItemPtr base = MenuItem::New(QString());
    const MenuItemPtr cut = Entry("EditCut", "Cu&t", "Cmd+X");
    cut->SetEnabled(false);
    base->Append(cut);
    base->Append(Entry("EditSep_1", "-"));
    const MenuItemPtr copy = Entry("EditCopy", "&Copy", "Cmd+C");
    copy->SetChecked(true);
    base->Append(copy);
    const MenuItemPtr paste = Entry("EditPaste", "&Paste");
    paste->SetVisible(false);
    base->Append(paste);
    const MenuItemPtr view = Entry("ViewMenu", "View");
    view->Append(Entry("ViewWrap", "Wrap"));
    base->Append(view);
    return base;
}

TEST(VizuContextualMenuTest, DrawsTheEntrysChildrenAsTheModelHoldsThem)
{
    const MenuItemPtr base = Base();
    VizuContextualMenu menu(base);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Cu&t"));
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(actions[2]->isCheckable() && actions[2]->isChecked());
    EXPECT_FALSE(actions[3]->isVisible());
    ASSERT_NE(actions[4]->menu(), nullptr);
    const QAction* wrap = actions[4]->menu()->actions().value(0);
    EXPECT_EQ(menu.EntryFor(wrap),
              base->Child(QStringLiteral("ViewMenu"))->Child(QStringLiteral("ViewWrap")));
    EXPECT_EQ(menu.EntryFor(actions[2]), base->Child(QStringLiteral("EditCopy")));
    EXPECT_EQ(menu.EntryFor(actions[1]), nullptr) << "a separator is no choice";
    EXPECT_EQ(menu.EntryFor(nullptr), nullptr);
    EXPECT_TRUE(VizuContextualMenu(nullptr).actions().isEmpty());
}

TEST(VizuContextualMenuTest, ExecAnswersTheChosenEntryOrNone)
{
    const MenuItemPtr base = Base();
    {
        VizuContextualMenu menu(base);
        // Down skips the disabled Cut and the separator to Copy.
        QTimer::singleShot(0, &menu, [&] {
            QTest::keyClick(&menu, Qt::Key_Down);
            QTest::keyClick(&menu, Qt::Key_Return);
        });
        EXPECT_EQ(menu.Exec(QPoint(10, 10)), base->Child(QStringLiteral("EditCopy")));
    }
    {
        VizuContextualMenu menu(base);
        QTimer::singleShot(0, &menu, [&] { QTest::keyClick(&menu, Qt::Key_Escape); });
        EXPECT_EQ(menu.Exec(QPoint(10, 10)), nullptr);
    }
}

} // namespace
