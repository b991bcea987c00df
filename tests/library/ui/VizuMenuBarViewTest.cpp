// The menu model drawn into a window's own menu bar and kept in step.

#include "library/ui/VizuMenuBarView.h"

#include "framework/MenuItem.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>

// Googletest finds this function by argument-dependent lookup, so it has to stand in the global
// namespace, where QString is, and not in the unnamed one below. Failed comparisons then print
// readable text.
static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

namespace Menu = VizuGUIConstUtil_Menu;

// The name is what the tests and the trigger handler know an entry by; the text is only what is
// drawn and may change.
MenuItemPtr Entry(const QString& name, const QString& text, const QString& shortcut = {},
                  MenuItem::e_Role role = MenuItem::e_Role::None)
{
    auto entry = std::make_shared<MenuItem>(text, role);
    entry->SetName(name);
    entry->SetKeyboardShortcut(shortcut);
    return entry;
}

// Builds a small model with a File and an Edit menu and draws it into a real menu bar. The tests
// change the model, call Sync or Update, and compare the resulting actions and menus, which they
// find through the model's entries.
class MenuBarView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar = MenuItem::New(QStringLiteral("Bar"));
        file = Entry("FileMenu", "&File");
        bar->Append(file);
        file->Append(Entry("FileOpen", "&Open...", "Cmd+O"));
        recent = Entry("FileRecent", "Open Recent");
        file->Append(recent);
        recent->Append(Entry("FileClearRecent", "Clear Menu"));
        // The text "-" is what makes an entry a separator.
        file->Append(Entry("FileSep", "-"));
        file->Append(Entry("FileQuit", "&Quit", "Cmd+Q", MenuItem::e_Role::Quit));
        edit = Entry("EditMenu", "&Edit");
        bar->Append(edit);
        edit->Append(Entry("EditClear", "Clear", "Del"));
        edit->Append(Entry("EditHidden", "Show Hidden Characters", "Opt+Cmd+I"));

        window.setMenuWidget(qbar = new QMenuBar(&window));
        // The model is complete by now, and the first drawing happens here: the tests that only
        // look never call Sync.
        view = new VizuMenuBarView(qbar, bar);
        view->SetTriggerHandler([this](const QString& name) { triggered << name; });
    }

    // Goes from the names to the model entry and from there to its action. The menu must exist in
    // the model, as the result of the first Child is dereferenced at once.
    QAction* Action(const QString& menu, const QString& name) const
    {
        return view->ActionFor(bar->Child(menu)->Child(name).get());
    }
    // Lists hidden actions too, since visibility is not looked at; a separator is given as "-"
    // whatever its own text.
    QStringList Texts(const QWidget* container) const
    {
        QStringList texts;
        for (const QAction* action : container->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    // The model entries are declared before the window. Members are destroyed in reverse order, so
    // the widgets go first and the entries they were drawn from afterwards.
    MenuItemPtr bar;
    MenuItemPtr file;
    MenuItemPtr recent;
    MenuItemPtr edit;
    QMainWindow window;
    QMenuBar* qbar = nullptr;
    VizuMenuBarView* view = nullptr;
    QStringList triggered;
};

TEST_F(MenuBarView, DrawsEveryMenuItemAndSeparator)
{
    EXPECT_EQ(Texts(qbar), (QStringList{"&File", "&Edit"}));
    QMenu* fileMenu = view->MenuFor(file.get());
    // Texts dereferences its argument, so the test must stop here if the menu is missing.
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_EQ(Texts(fileMenu), (QStringList{"&Open...", "Open Recent", "-", "&Quit"}));
    EXPECT_EQ(Texts(view->MenuFor(recent.get())), QStringList{"Clear Menu"});
    struct Case
    {
        const char* menu;
        const char* name;
        // "Cmd" in the model becomes CTRL, which Qt places on the Command key on macOS, and "Opt"
        // becomes ALT. So "Opt+Cmd+I" is expected as CTRL, ALT and I.
        QKeySequence shortcut;
        // Plain entries must have NoRole rather than Qt's default, which lets macOS move an item
        // to the application menu because of its text.
        QAction::MenuRole role;
    } cases[] = {
        {"FileMenu", "FileOpen", QKeySequence(Qt::CTRL | Qt::Key_O), QAction::NoRole},
        {"FileMenu", "FileQuit", QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole},
        {"EditMenu", "EditClear", QKeySequence(Qt::Key_Delete), QAction::NoRole},
        {"EditMenu", "EditHidden", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I), QAction::NoRole},
    };
    for (const Case& c : cases) {
        QAction* action = Action(c.menu, c.name);
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_EQ(action->shortcut(), c.shortcut) << c.name;
        EXPECT_EQ(action->menuRole(), c.role) << c.name;
    }
}

TEST_F(MenuBarView, SyncAppliesOnlyWhatChanged)
{
    // Both actions are remembered before the change, so the checks after Sync can tell an updated
    // action from a newly made one.
    QAction* open = Action("FileMenu", "FileOpen");
    QAction* quit = Action("FileMenu", "FileQuit");
    // The first flag is visible and the second enabled, as the checks below show: the entry stays
    // in the menu but is greyed.
    Menu::SetState(file, QStringLiteral("FileOpen"), true, false, true);
    Menu::SetCheckbox(edit, QStringLiteral("EditHidden"), true);
    Menu::SetState(file, QStringLiteral("FileSep"), false, false, true);
    // Only the text changes; the name stays "FileQuit", so the entry is still found by it.
    file->Child(QStringLiteral("FileQuit"))->SetText(QStringLiteral("Beenden"));
    view->Sync();
    EXPECT_EQ(Action("FileMenu", "FileOpen"), open);
    EXPECT_EQ(Action("FileMenu", "FileQuit"), quit);
    EXPECT_FALSE(open->isEnabled());
    EXPECT_TRUE(open->isVisible());
    EXPECT_FALSE(Action("FileMenu", "FileSep")->isVisible());
    EXPECT_TRUE(Action("EditMenu", "EditHidden")->isChecked());
    EXPECT_EQ(quit->text(), QStringLiteral("Beenden"));

    Menu::SetCheckbox(edit, QStringLiteral("EditHidden"), false);
    Menu::SetState(edit, QStringLiteral("EditClear"), false, false, true);
    edit->SetText(QStringLiteral("Bearbeiten"));
    view->Sync();
    // Taking the checkbox away must leave a plain item, not just an unchecked one, so it is
    // isCheckable that is tested.
    EXPECT_FALSE(Action("EditMenu", "EditHidden")->isCheckable());
    EXPECT_FALSE(Action("EditMenu", "EditClear")->isVisible());
    // The text of a top-level entry appears as the title of its menu, so that is where the change
    // is looked for.
    EXPECT_EQ(view->MenuFor(edit.get())->title(), QStringLiteral("Bearbeiten"));
}

TEST_F(MenuBarView, EntriesAddedAndRemovedKeepTheMenusThatStay)
{
    // A QPointer becomes null when its object is deleted. A menu made anew therefore cannot pass
    // the comparison below, even if it got the old address.
    QPointer<QMenu> recentMenu = view->MenuFor(recent.get());
    QPointer<QAction> openAction = Action("FileMenu", "FileOpen");
    // The recent sets are rebuilt above the last entry on every update.
    for (int round = 0; round < 3; ++round) {
        // Removes from the top until one entry is left, which is "Clear Menu" at the end.
        while (recent->Count() > 1)
            recent->Remove(0);
        // Both sets go in at index 0, so "Set B", inserted second, ends up above "Set A".
        Menu::InsertMenuItem(recent, 0, QStringLiteral("Set A"), true, true, Variant(), false);
        Menu::InsertMenuItem(recent, 0, QStringLiteral("Set B"), true, true, Variant(), false);
        view->Sync();
    }
    EXPECT_EQ(view->MenuFor(recent.get()), recentMenu.data());
    // Exactly three entries after three rounds: actions left over from an earlier round would show
    // up here.
    EXPECT_EQ(Texts(recentMenu), (QStringList{"Set B", "Set A", "Clear Menu"}));
    EXPECT_EQ(Action("FileMenu", "FileOpen"), openAction.data());

    // An item that gains entries becomes a submenu; one that loses all, an item.
    const MenuItemPtr open = file->Child(QStringLiteral("FileOpen"));
    open->Append(Entry("FileOpenHere", "Here"));
    view->Sync();
    ASSERT_NE(view->MenuFor(open.get()), nullptr);
    EXPECT_EQ(Texts(view->MenuFor(open.get())), QStringList{"Here"});
    open->Remove(0);
    view->Sync();
    EXPECT_EQ(view->MenuFor(open.get()), nullptr);
    // The former submenu is back as a plain item in its old place, first in the File menu.
    EXPECT_EQ(Texts(view->MenuFor(file.get())), (QStringList{"&Open...", "Open Recent", "-", "&Quit"}));
}

TEST_F(MenuBarView, AChosenItemIsReportedByItsNameAndTheModelKeepsTheMark)
{
    Menu::SetCheckbox(edit, QStringLiteral("EditHidden"), true);
    view->Sync();
    QAction* hidden = Action("EditMenu", "EditHidden");
    // Triggering a checkable action makes Qt flip its mark first, here from checked to unchecked.
    // That it is checked afterwards shows that the model's state was put back.
    hidden->trigger();
    EXPECT_EQ(triggered, QStringList{"EditHidden"});
    EXPECT_TRUE(hidden->isChecked());
}

// An entry that answers its own choice: the window's handler hears of it
// only when the entry leaves the choice unhandled.
class AnsweringEntry : public MenuItem
{
public:
    AnsweringEntry(const QString& text, bool handles) : MenuItem(text), handles(handles) {}
    // Returning true says the choice is dealt with; the count shows that the entry was asked
    // exactly once.
    bool Action() override
    {
        ++actions;
        return handles;
    }
    bool handles;
    int actions = 0;
};

TEST_F(MenuBarView, AnEntrysOwnActionComesFirstAndAHandledOneGoesNoFurther)
{
    for (const bool handles : {true, false}) {
        SCOPED_TRACE(handles);
        const auto entry = std::make_shared<AnsweringEntry>(QStringLiteral("Letters"), handles);
        // The name is the same as that of an entry in the File menu. The action is looked up by
        // the entry itself, so the two are not confused, and the handler is given this name.
        entry->SetName(QStringLiteral("FileOpen"));
        recent->Insert(0, entry);
        view->Sync();
        triggered.clear();
        view->ActionFor(entry.get())->trigger();
        EXPECT_EQ(entry->actions, 1);
        // With handles true the list stays empty; with false the window's handler receives the
        // name once.
        EXPECT_EQ(triggered, handles ? QStringList() : QStringList{"FileOpen"});
        recent->Remove(0);
    }
}

TEST_F(MenuBarView, UpdateRunsTheHandlerBeforeItSyncs)
{
    int updates = 0;
    view->SetUpdateHandler([&] {
        ++updates;
        // The handler changes only the model and does not call Sync. The action can be disabled
        // afterwards only if Update syncs after running the handler; in the other order it would
        // still be enabled.
        Menu::SetState(file, QStringLiteral("FileOpen"), true, false, true);
    });
    view->Update();
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(Action("FileMenu", "FileOpen")->isEnabled());
}

} // namespace
