// The two story fields in a window with the program's menu bar, under Xvfb,
// in English and German: typing, inserting from the Edit menu and by the
// insert shortcuts, copying and pasting a style, locking the story, saving
// it, and the context menu and the read-only warning on screen.
#include "app/application/QMMenuBar.h"
#include "common/GuiTestHelpers.h"
#include "EditFieldTestSupport.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuMenuBarView.h"
#include "library/ui/VizuWindow.h"
#include "model/AssignmentTestSupport.h"
#include "model/base/QMWindowIDs.h"
#include "scripting/LayoutHostProcess.h"
#include "tests/common/TestPaths.h"
#include "ui/QMModule_UI.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace editfieldtest;
using namespace windowtest;

namespace {

// Every menu and named item shown, enabled and titled, as the session's
// user-interface set-up does it.
void LocalizeMenus(const MenuItemPtr& menu)
{
    // The menu itself is set first, then its children. An entry with children of its own goes
    // through the recursive call; a leaf is set through its parent by name, with its tag passed
    // on. A submenu without entries is handled like a leaf.
    VizuGUIConstUtil_Menu::SetMenu(menu, menu->Name(), true, true, true);
    for (int32_t i = 0; i < menu->Count(); ++i) {
        const MenuItemPtr& child = menu->Item(i);
        if (child->IsSeparator()) continue;
        if (child->Count() > 0)
            LocalizeMenus(child);
        else
            VizuGUIConstUtil_Menu::SetMenuItem(menu, child->Name(), true, true, child->Tag(), true);
    }
}

std::shared_ptr<QMMenuBar> LocalizedBar()
{
    // Released first, so that Instance() does not hand out a bar an earlier test has changed. The
    // language has to be set by then, since the titles are given here.
    QMMenuBar::Release();
    const auto bar = QMMenuBar::Instance();
    for (int32_t i = 0; i < bar->Count(); ++i)
        LocalizeMenus(bar->Item(i));
    return bar;
}

// Typed as the keyboard sends it: the key and its text, umlauts included.
void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Up to 0xFF the Qt key codes follow the upper-case Latin-1 codes: r (0x72) gives 0x52,
        // Key_R, and ö (0xF6) gives 0xD6, Key_Odiaeresis. Characters from 0x100 on go as
        // Key_unknown and rely on the event's text. Upper and lower case also come from that text,
        // as no Shift is sent.
        const int key = c.unicode() < 0x100 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key(key), QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key(key), QString(c), Qt::NoModifier);
    }
}

// The Frettling window's least form: the two fields side by side.
class FieldWindow : public VizuWindow
{
public:
    FieldWindow() { resize(900, 420); }
    void Setup(VizuSubjectObj*) override {}
    // The window's central widget, owned by the window; set by Open() and valid only as long as
    // the window lives.
    FieldHost* host = nullptr;
};

// Runs each test once per language. A test calls Open() first, which builds the menu bar and the
// window and puts the focus in the edited field; Action() then finds a menu entry by its names and
// Choose() triggers it.
class EditFieldOnScreen : public EditFieldFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void TearDown() override
    {
        // The window is closed and its events are worked off before the menu bar is released and
        // the base fixture torn down. It is null when the test was skipped before Open().
        if (window) window->close();
        FlushEvents();
        QMMenuBar::Release();
        EditFieldFixture::TearDown();
    }
    bool German() const { return QLatin1String(GetParam()) == QLatin1String("de"); }

    FieldWindow* Open()
    {
        UseLanguage(German());
        bar = LocalizedBar();
        const MenuItemPtr edit = bar->Child(QStringLiteral("EditMenu"));
        QMModule_UI::InsertMenuGroup_InsertChars(edit, QStringLiteral("EditSep_HiddenChars"));
        window = VizuWindow::New<FieldWindow>(40, 40, 106, assignment, false);
        // The fixture's host goes into the window.
        window->setCentralWidget(host.release());
        // setCentralWidget() takes ownership, so the fixture's pointer had to let go of the host
        // to keep it from being deleted twice. From here on the host is reached through the
        // window.
        window->host = static_cast<FieldHost*>(window->centralWidget());
        VizuModule_WindowManager::RegisterWindow(assignment.get(), QMWindowID::kFrettling, window);
        window->SetMenuBar(bar);
        window->show();
        // The order matters: the window is exposed before it is activated, and must be active
        // before a widget in it can hold the keyboard focus. The tests send keys soon after
        // Open(), so it waits for each step.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        window->host->edited->setFocus();
        EXPECT_TRUE(WaitFor([&] { return window->host->edited->getFocusState(); }));
        return window;
    }
    // Walks down from the Edit menu by up to three names and skips null ones: "EditLock" with two
    // nulls ends at an entry directly in the menu, while three names pass through two submenus.
    QAction* Action(const char* submenu, const char* nested, const char* item)
    {
        MenuItemPtr entry = bar->Child("EditMenu");
        for (const char* name : {submenu, nested, item})
            if (name) entry = entry->Child(QLatin1String(name));
        return window->MenuBarView()->ActionFor(entry.get());
    }
    void Choose(QAction* action)
    {
        // Refreshes the enabled states after the last change in the field, as trigger() does
        // nothing on a disabled action. A failed ASSERT leaves only Choose(); the test that called
        // it goes on.
        window->MenuBarView()->Update();
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        action->trigger();
        FlushEvents();
    }
    // The screen while a popup or dialog shows, saved as a screenshot.
    static void SaveScreen(const QString& name)
    {
        // Window 0 is the whole screen, so popups and dialogs, which are windows of their own, are
        // in the picture too.
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        EXPECT_TRUE(shot.save(qmtest::paths::Screenshots(u"/%1.png").arg(name)));
    }

    std::shared_ptr<QMMenuBar> bar;
    FieldWindow* window = nullptr;
};

} // namespace

TEST_P(EditFieldOnScreen, EditsFromTheKeyboardAndTheEditMenuAreSavedExactly)
{
    SKIP_WITHOUT_X_SERVER();
    FieldWindow* w = Open();
    QMEditField* field = w->host->edited;
    // Noted before any edit: the ID names the one package entry that may change and finds the
    // story again after the reload, and the old text must still end the saved one.
    const QString storyID = Stories()->GetCurrentID().ToText();
    const QString before = Stories()->GetCurrentStory()->GetContents(false);
    const auto entriesBefore = qmtest::ReadPackage(Path("Frettled.idml"));

    field->setInsertionPoint(0, 0, true);
    TypeText(field, QStringLiteral("Größe "));
    Choose(Action("InsertSpecialCharMenu", "InsertHyphensAndDashesMenu", "InsertEmDash"));
    Choose(Action("InsertSpecialCharMenu", "InsertMarkersMenu", "InsertCurrentPageNum"));
    EXPECT_TRUE(field->getDoc()->getText().startsWith(QStringLiteral("Größe ") + QChar(0x2014)));

    // A style from further on copied onto the typed word.
    const int32_t typedStyle = field->GetSelectedStyleID();
    // 0 means no other style found yet. The loop stops at the first paragraph whose style differs
    // and leaves the insertion point in it, so Copy Style below picks up that style.
    int32_t otherStyle = 0;
    const int32_t paragraphs = field->getDoc()->getParagraphCount();
    for (int32_t p = 0; p < paragraphs && !otherStyle; ++p) {
        field->setInsertionPoint(p, 1, true);
        if (field->GetSelectedStyleID() != typedStyle) otherStyle = field->GetSelectedStyleID();
    }
    ASSERT_GT(otherStyle, 0) << "the story has one style only";
    Choose(Action("EditCopyStyle", nullptr, nullptr));
    // Characters 0 to 5 of the first paragraph are the word Größe without its space; the insertion
    // point is then set inside the word to read the style back.
    field->selectSegment(0, 0, 0, 5);
    Choose(Action("EditPasteStyle", nullptr, nullptr));
    field->setInsertionPoint(0, 1, true);
    EXPECT_EQ(field->GetSelectedStyleID(), otherStyle);

    // Locking stores the story within the pause of the last change.
    Choose(Action("EditLock", nullptr, nullptr));
    EXPECT_TRUE(Stories()->IsCurrentStoryLocked());
    field->setLocked(true);
    window->MenuBarView()->Update();
    EXPECT_TRUE(bar->Child("EditMenu")->Child("EditLock")->Checked());
    EXPECT_FALSE(bar->Child("EditMenu")->Child("InsertSpecialCharMenu")->Enabled());

    // The read-only warning, on screen.
    VizuGUIConstUtil_UI::Testing::SetDialogScript({});
    // Started before the key press, because the warning is modal and holds up keyClick() until
    // this timer has closed it. The delay gives the dialog time to appear for the picture.
    QTimer::singleShot(600, [this] {
        SaveScreen(QStringLiteral("EditField_ReadOnlyWarning_") + QLatin1String(GetParam()));
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    QTest::keyClick(field, Qt::Key_A);
    FlushEvents();
    // Backspace in the locked story is told the same.
    QTimer::singleShot(600, [this] {
        SaveScreen(QStringLiteral("EditField_LockedBackspace_") + QLatin1String(GetParam()));
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    QTest::keyClick(field, Qt::Key_Backspace);
    FlushEvents();

    // Saved, the package holds the edits in the story's entry only.
    ASSERT_TRUE(assignment->Save_Action());
    const auto entriesAfter = qmtest::ReadPackage(Path("Frettled.idml"));
    // An ASSERT, because the loop below uses one index for both lists. Entries are compared by
    // position, so their order has to stay the same as well.
    ASSERT_EQ(entriesAfter.size(), entriesBefore.size());
    QStringList changed;
    for (size_t i = 0; i < entriesAfter.size(); ++i) {
        EXPECT_EQ(entriesAfter[i].name, entriesBefore[i].name);
        if (entriesAfter[i].bytes != entriesBefore[i].bytes) changed << entriesAfter[i].name;
    }
    EXPECT_EQ(changed, QStringList{"Stories/Story_" + storyID + ".xml"});
    EXPECT_TRUE(assignmenttest::UnzipProblem(Path("Frettled.idml")).isEmpty());

    // Read again through the model.
    const auto again = QMAssignment::New(session);
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(again->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, true));
        ASSERT_TRUE(again->Load_Action());
    }
    const QMStoryPtr story = again->cp_Stories()->GetStoryByID(Variant(storyID));
    ASSERT_TRUE(story);
    const QString text = story->GetContents(false);
    // The page number marker stands between the dash and the old text. The two checks cover the
    // text on either side of it and leave the marker itself out.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Größe ") + QChar(0x2014))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(before)) << text.toStdString();
    EXPECT_TRUE(story->IsLocked());
    again->Destructor();

    // And in the layout application.
    qmtest::LayoutHostProcess layout;
    ASSERT_TRUE(layout.IsReady()) << "the layouthost program did not start";
    const qmtest::HostReply reply = layout.Run(
        QStringLiteral("var d = app.open(File(\"%1\"), false);\n"
                       "var t = [];\n"
                       "for (var s = 0; s < d.stories.length; s++) t.push(d.stories[s].contents);\n"
                       "t.join(\"\\n\");")
            .arg(Path("Frettled.idml")));
    EXPECT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_TRUE(reply.result.contains(QStringLiteral("Größe"))) << reply.result.toStdString();
}

TEST_P(EditFieldOnScreen, TheInsertShortcutsReachTheField)
{
    SKIP_WITHOUT_X_SERVER();
    FieldWindow* w = Open();
    QMEditField* field = w->host->edited;
    field->setInsertionPoint(0, 0, true);
    const int32_t paragraphs = field->getDoc()->getParagraphCount();
    const int32_t length = field->GetTextLength();
    window->MenuBarView()->Update();
    QTest::keyClick(field, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    FlushEvents();
    // Keys without a character of their own, with the text the system gives them.
    for (const auto& [key, text, modifiers] :
         {std::tuple{Qt::Key_Backtab, QStringLiteral("\t"), Qt::KeyboardModifiers(Qt::ShiftModifier)},
          std::tuple{Qt::Key_Enter, QStringLiteral("\r"), Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
        QTest::sendKeyEvent(QTest::Press, field, key, text, modifiers);
        QTest::sendKeyEvent(QTest::Release, field, key, text, modifiers);
        FlushEvents();
    }
    if (German()) {
        // The German rows give the insert items no shortcuts.
        EXPECT_EQ(field->GetTextLength(), length + 1) << "only the keypad Enter, as a return";
        return;
    }
    EXPECT_EQ(field->getDoc()->getText().left(1), QString(QChar(0x2003)));
    EXPECT_EQ(field->getDoc()->getParagraphCount(), paragraphs + 1);
    // Three more characters: the em space, the one from Shift+Tab and the return from the keypad's
    // Enter. Only the last starts a new paragraph.
    EXPECT_EQ(field->GetTextLength(), length + 3);
    // Shift+Tab would normally move the focus to the previous control; here the field has to take
    // it as text.
    EXPECT_TRUE(field->hasFocus());
}

TEST_P(EditFieldOnScreen, TheContextMenuWithItsInsertSubmenuOpen)
{
    SKIP_WITHOUT_X_SERVER();
    FieldWindow* w = Open();
    QMEditField* field = w->host->edited;
    field->selectSegment(0, 0, 0, 4);
    bool shown = false;
    // Set before the event is sent, since the open menu holds up sendEvent() until the inner timer
    // has closed it. If no menu is up, shown stays false and the test fails at its end.
    QTimer::singleShot(600, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        shown = true;
        for (QAction* action : menu->actions())
            if (action->menu() && action->menu()->objectName().isEmpty() && action->isEnabled() &&
                action->text() == (German() ? QStringLiteral("&Sonderzeichen einfügen")
                                            : QStringLiteral("&Insert Special Character"))) {
                // popup() returns at once, unlike exec(), so the second timer can be set while
                // both menus are open.
                menu->setActiveAction(action);
                action->menu()->popup(menu->mapToGlobal(menu->actionGeometry(action).topRight()));
            }
        // Captures by value, as the locals of the outer callback are gone when this one runs.
        QTimer::singleShot(600, [menu, this] {
            SaveScreen(QStringLiteral("EditField_ContextMenu_") + QLatin1String(GetParam()));
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            menu->close();
        });
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10), field->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(field, &event);
    FlushEvents();
    EXPECT_TRUE(shown);
}

// The Edit menu opened with the mouse and closed by Escape without a choice:
// the keys typed next, and the paste shortcut, reach the text again, each
// press going through the window system to the focused control.
TEST_P(EditFieldOnScreen, AMenuClosedByEscapeGivesTheKeysBackToTheText)
{
    SKIP_WITHOUT_X_SERVER();
    FieldWindow* w = Open();
    QMEditField* field = w->host->edited;
    field->setInsertionPoint(0, 0, true);
    QMenuBar* menuBar = w->MenuBarView()->Bar();
    QMenu* edit = w->MenuBarView()->MenuFor(bar->Child(QStringLiteral("EditMenu")).get());
    ASSERT_TRUE(menuBar && edit);
    const QString before = field->getDoc()->getText();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(edit->menuAction()).center());
    ASSERT_TRUE(WaitFor([&] { return QApplication::activePopupWidget() == edit; }));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(edit->windowHandle()));
    SaveScreen(QStringLiteral("EditField_EditMenuOpen_") + QLatin1String(GetParam()));
    QTest::keyClick(edit->windowHandle(), Qt::Key_Escape);
    // Escape hands the focus to the bar, for its arrow keys, before it comes back.
    ASSERT_TRUE(WaitFor([&] { return !edit->isVisible() && field->hasFocus(); }));

    // Sent to the window, not to the field: a key sent straight to the field would arrive there
    // even if the menu bar had kept the focus.
    QTest::keyClick(w->windowHandle(), Qt::Key_Q);
    FlushEvents();
    EXPECT_EQ(field->getDoc()->getText(), QStringLiteral("q") + before);
    QTest::keyClick(w->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    FlushEvents();
    // The insertion point stood after the typed q, so the paste lands between it and the old text.
    EXPECT_EQ(field->getDoc()->getText(), QStringLiteral("qpasted") + before);
}

INSTANTIATE_TEST_SUITE_P(Languages, EditFieldOnScreen, ::testing::Values("en", "de"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });
