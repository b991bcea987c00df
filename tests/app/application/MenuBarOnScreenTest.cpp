// The menu bar in real windows: shortcuts that the menu update decides, the
// way a chosen item takes to its handler, and the open File menu on screen.

#include "app/MenuBarTestSupport.h"
#include "library/ui/VizuMenuBarView.h"

#include <QMenuBar>
#include <QPointer>
#include <QTest>

namespace {

using namespace menutest;
using namespace windowtest;
namespace WM = VizuModule_WindowManager;

// Shows a real window with the localized menu bar and works it as a user would, by key press,
// mouse click and triggered action. Open sets the language, builds a fresh bar and subject and
// registers the window; Action then finds the Qt action behind an item of the current bar. The
// window's switches and counters decide what its handlers answer and show which of them ran.
class MenuBarOnScreen : public LocalizedMenus
{
protected:
    BarWindow* Open(const QString& language)
    {
        // The bar's texts come out in the language in force when it is built, so this goes first.
        UseLanguage(language);
        bar = LocalizedBar();
        subject = std::make_shared<FakeSubject>();
        subject->names[10] = QStringLiteral("Document");
        auto* window = VizuWindow::New<BarWindow>(40, 40, 10, subject, false);
        WM::RegisterWindow(subject.get(), 10, window);
        window->SetMenuBar(bar);
        window->Show();
        // ASSERT macros need a function that returns void; here a failed wait is recorded and the
        // window is still returned.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        // Qt lets a window's shortcut fire only while that window is active, so the key presses of
        // the tests depend on this.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }
    QAction* Action(BarWindow* window, const QString& menu, const QString& name) const
    {
        return window->MenuBarView()->ActionFor(bar->Child(menu)->Child(name).get());
    }

    std::shared_ptr<QMMenuBar> bar;
    std::shared_ptr<FakeSubject> subject;
};

TEST_F(MenuBarOnScreen, AShortcutActsOnlyWhenTheUpdateEnablesItsEntry)
{
    SKIP_WITHOUT_X_SERVER();
    BarWindow* window = Open(QStringLiteral("en_US"));
    // Drawn enabled: only the update that runs before the shortcut disables it.
    ASSERT_TRUE(Action(window, "FileMenu", "FileOpenFrettleSet")->isEnabled());
    // The switch does not touch the action itself. The first key press has to leave opens at 0,
    // and the second has to find the entry enabled again and raise it to 1.
    window->openEnabled = false;
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    FlushEvents();
    EXPECT_EQ(window->opens, 0);
    EXPECT_GE(window->updates, 1);

    window->openEnabled = true;
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    FlushEvents();
    EXPECT_EQ(window->opens, 1);
}

TEST_F(MenuBarOnScreen, AChosenItemGoesToTheFocusControlThenTheWindowThenTheBase)
{
    SKIP_WITHOUT_X_SERVER();
    BarWindow* window = Open(QStringLiteral("en_US"));
    window->field->setFocus();
    ASSERT_TRUE(WaitFor([&] { return window->field->hasFocus(); }));
    QAction* copy = Action(window, "EditMenu", "EditCopy");
    copy->trigger();
    EXPECT_EQ(window->field->copies, 1);
    EXPECT_EQ(window->copies, 0);

    // The field counts the call though it declines it: its count goes from 1 to 2, and the window,
    // next in line, goes from 0 to 1.
    window->field->answer = false;
    copy->trigger();
    EXPECT_EQ(window->field->copies, 2);
    EXPECT_EQ(window->copies, 1);

    // Close Window is answered by the base: the window is hidden, not closed.
    Action(window, "FileMenu", "FileCloseWindow")->trigger();
    FlushEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(WM::IsWindowShowing(subject.get(), 10));
    EXPECT_EQ(subject->notifications.last(), QStringLiteral("Set Document window to be hidden."));
}

// Opens the File menu with the mouse, as a person would, and saves the screen.
void ShootFileMenu(BarWindow* window, const std::shared_ptr<QMMenuBar>& bar, const QString& name,
                   const QStringList& expected)
{
    QMenuBar* qbar = window->MenuBarView()->Bar();
    const MenuItemPtr file = bar->Child(QStringLiteral("FileMenu"));
    QAction* fileAction = window->MenuBarView()->ActionFor(file.get());
    QTest::mouseClick(qbar, Qt::LeftButton, {}, qbar->actionGeometry(fileAction).center());
    QMenu* menu = window->MenuBarView()->MenuFor(file.get());
    // An ASSERT leaves only this helper; the calling test goes on after it.
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    FlushEvents();
    QStringList shown;
    // Hidden entries are left out and a separator becomes a dash. The texts keep their & marks, so
    // the expected lists check the mnemonic letters too.
    for (const QAction* action : menu->actions())
        if (action->isVisible()) shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(shown, expected);
    // Both rectangles are in screen coordinates, so they can be joined; the margin adds 8 pixels
    // on each side.
    const QRect area = window->frameGeometry().united(menu->geometry()).adjusted(-8, -8, 8, 8);
    EXPECT_FALSE(SaveScreenshot(name, area).isEmpty());
    menu->hide();
}

TEST_F(MenuBarOnScreen, ScreenshotsOfTheOpenFileMenu)
{
    SKIP_WITHOUT_X_SERVER();
    BarWindow* window = Open(QStringLiteral("en_US"));
    window->openEnabled = false;
    ShootFileMenu(window, bar, QStringLiteral("QMMenuBar_FileMenu_en"),
                  {"&Open Frettle Set...", "&Import Frettle Set...", "Open Recent &Frettle Set",
                   "Close Frettle Set", "-", "&Create Frettle Set from InDesign® Document...",
                   "Generate InDesign® Document...", "-", "&Save Assignment", "&Revert Assignment", "-",
                   "&Properties...", "-", "Close Window", "&Quit"});
    // The update ran before the menu opened.
    EXPECT_FALSE(Action(window, "FileMenu", "FileOpenFrettleSet")->isEnabled());
    // Open registers its next window under the same number 10, so the first one is cleared away
    // before that.
    WM::Takedown();
    FlushEvents();
    WM::Setup();

    window = Open(QStringLiteral("de_DE"));
    ShootFileMenu(window, bar, QStringLiteral("QMMenuBar_FileMenu_de"),
                  {"Frettle Set ö&ffnen...", "Frettle Set &importieren...", "Zuletzt &geöffnete Frettle Sets",
                   "Frettle Set schließen", "-", "Frettle Set aus einem &Dokument erzeugen...",
                   "Ein Dokument aus einer Zuordnung erzeugen...", "-", "Zuordnung &speichern",
                   "Zuordnung &zurücksetzen", "-", "&Eigenschaften", "-", "Fenster schließen", "&Beenden"});
}

} // namespace
