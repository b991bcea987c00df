// The Frettling window under the program's session: the states it gives the
// shared menu bar's items, the commands it answers, the keys the focused pane
// keeps, File > Quit, the busy row while a task runs, and a pasted style
// undone and redone drawn at each step.
#include "app/SessionTestSupport.h"
#include "common/Samples.h"
#include "framework/FileWrite.h"
#include "framework/OpenDialog.h"
#include "framework/SaveDialog.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuModule_App.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuMenuBarView.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindowIDs.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/base/QMWindowIDs.h"
#include "model/notes/QMActions.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "model/styles/QMCombStyles.h"
#include "tests/common/AltKeys.h"
#include "tests/common/MenuHandlers.h"
#include "tests/common/RunningTask.h"
#include "tests/common/TestPaths.h"
#include "tests/common/TextPoints.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTQtTextMeasurer.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/runs/FTStyleRun.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"
#include "ui/QMModule_UI.h"
#include "ui/QMPreviewWindow.h"
#include "ui/QMPropertiesWindow.h"
#include "ui/QMSpreadListWindow.h"
#include "ui/QMStoryListWindow.h"
#include "ui/QMStyleListWindow.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtMath>
#include <thread>

namespace {

using namespace sessiontest;
using e_DialogResult = VizuConstUtil_Dialog::e_DialogResult;

// Used in two ways: copied into the Frettle Set as its original, and read again by the test of
// Quit to show that the saved story differs from it.
const QString kSample = qmtest::paths::Samples(u"/idml/interview.idml");

// Makes the real Frettling window and plain assignment windows for the other ids. Tests that need
// a real palette or preview make it themselves with its New.
QWidget* MakeWindow(int32_t id, int32_t left, int32_t top, const std::shared_ptr<QMAssignment>& assignment)
{
    if (id == QMFrettlingWindow::kWindowID) return QMFrettlingWindow::New(left, top, assignment);
    return new QMAssignmentWindow(id, assignment);
}

// One step of the assignment's history that counts its undoes.
class CountedAction : public QMActionObject
{
public:
    // The counter belongs to the test that adds the action. It has to be alive whenever the
    // history runs this step.
    explicit CountedAction(int* undone) : m_undone(undone) {}
    bool DoAction(const std::shared_ptr<QMAssignment>&, bool firstTime) override
    {
        // The first run is the doing itself and is not counted; any later run adds one. A test can
        // so tell whether a key reached the assignment's history or stayed in a pane's.
        if (!firstTime) ++*m_undone;
        return true;
    }
    // The undo step shares the counter, so the count is the same whichever of the two objects the
    // history runs.
    QMActionObjectPtr GetUndoAction() override { return std::make_shared<CountedAction>(m_undone); }
    void Setup(const std::shared_ptr<QMAssignment>&) override {}

private:
    int* m_undone;
};

// A Frettle Set of the sample opened by the program's session, its member
// loaded and current, the member's Frettling window showing a story with text.
class FrettlingWindowMenus : public SessionFixture
{
protected:
    // The order matters: the kinds of IDML objects and the window factory come before anything
    // loads, the language before the menu bar, the set before its member, and the story before the
    // window is shown. A test starts with an active, visible window on a story with text.
    void SetUp() override
    {
        SessionFixture::SetUp();
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        // A static setting. It is given here so that a test does not depend on what an earlier one
        // left.
        QMStories::SetSortingType(QMStories::LeftTop);
        QMModule_LoadInfo::Clear();
        QMAssignmentWindow::SetFactory(MakeWindow);
        qmtest::SetupProgramLocalization();
        // Language is virtual and is called from SetUp, when the object is complete, so a derived
        // fixture's choice applies. It has to come before SetupUI, which makes the captions.
        qmtest::PreferLanguage(Language());
        session = NewSession(true);
        ASSERT_TRUE(session->IsSetup());
        {
            // The menu bar as the program's start makes it: captions, shortcuts and the insert group.
            VizuModule_Log::TestCapture quiet;
            // The menu bar is shared by the windows and may be left from an earlier test, perhaps
            // in another language. Releasing it lets SetupUI build it anew.
            QMMenuBar::Release();
            // Has to be set before SetupUI, where the menus are made. The test that chooses
            // InsertEmDash depends on the group this fills in.
            QMModule_WindowFactory::SetInsertCharsGroupMaker(
                [](const MenuItemPtr& menu, const QString& name) {
                    QMModule_UI::InsertMenuGroup_InsertChars(menu, name);
                });
            session->SetupUI();
        }
        const FolderItemPtr folder = MakeFrettleSet(QStringLiteral("Menus"), {QStringLiteral("Member")});
        const QString original = folder->NativePath() + QStringLiteral("/Base/Original.idml");
        // QFile::copy does not overwrite, so the original that came with the made set is removed
        // before the sample takes its place.
        QFile::remove(original);
        SKIP_WITHOUT_SAMPLE("interview.idml");
        ASSERT_TRUE(QFile::copy(kSample, original));
        // A copied file takes over the permissions of its source. Made writable here, so that a
        // sample kept read-only can be worked on and removed.
        QFile::setPermissions(original, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(Set()->OpenFolder(folder, false));
            // The set was made with the one member, which front() below takes as the assignment
            // under test.
            ASSERT_EQ(Set()->GetDataValues().size(), 1U);
            assignment = std::dynamic_pointer_cast<QMAssignment>(Set()->GetDataValues().front());
            // The member is appended to the selection and then made current. Commands that go
            // through the session find their assignment as the set's current one.
            Set()->AppendSelected(assignment->GetID());
            Set()->SelectCurrentByID(assignment->GetID());
            ASSERT_EQ(Set()->GetCurrentAssignment(), assignment);
            // Loading registers the windows the factory makes, so the lookup below has to come
            // after it.
            ASSERT_TRUE(assignment->Load_Action());
        }
        window = qobject_cast<QMFrettlingWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMFrettlingWindow::kWindowID));
        ASSERT_NE(window, nullptr);
        SelectStoryWithText();
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMFrettlingWindow::kWindowID, true,
                                                      true);
        QApplication::processEvents();
        ASSERT_TRUE(window->isVisible());
        // Key presses and shortcuts depend on the active window, and activation is granted by the
        // window system later, so the set-up waits for it.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // Also runs after a set-up that was skipped or failed halfway, hence the checks for a missing
    // assignment and set. The assignment is taken down before its set, and both before the
    // session, while the program-wide tables they use still exist.
    void TearDown() override
    {
        // The task and the dialog script are global and may be left by a test. They go first, so
        // that neither affects how the assignment and the set are taken down.
        VizuModule_Tasks::SetCurrentTask(nullptr);
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        if (assignment) assignment->Destructor();
        if (const auto set = Set()) set->Destructor();
        QMAssignmentWindow::SetFactory({});
        SessionFixture::TearDown();
        qmtest::TakedownProgramLocalization();
        FTSpecialChar::Setup(nullptr);
        IDML_NestedObjects::ResetKinds();
        IDML_Global::Takedown();
    }

    // The language of the program's texts, chosen before its menu bar is made.
    virtual QString Language() const { return QStringLiteral("en_US"); }
    // Null without a session or without an open set, so that TearDown can ask for it after a
    // failed set-up.
    std::shared_ptr<QMFrettleSet> Set() const { return session ? session->GetCurrentFrettleSet() : nullptr; }
    // Tries the stories in the order the assignment holds them, passing over empty and invalid
    // ones. A story counts as found only if the selection took effect; otherwise the next one is
    // tried.
    void SelectStoryWithText()
    {
        const auto stories = assignment->cp_Stories();
        for (const VizuDataObjPtr& value : stories->GetDataValues()) {
            const auto story = std::dynamic_pointer_cast<QMStory>(value);
            if (!story || story->IsFrettledEmpty() || !story->IsValid()) continue;
            stories->SelectStoryByID(Variant(story->cp_ID()));
            if (stories->GetCurrentStory()) return;
        }
        FAIL() << "the sample has no story with text";
    }
    QMEditField* Frettled() const { return window->steFrettledContents(); }
    QMEditField* Original() const { return window->steOriginalContents(); }

    // The states as the menu bar asks for them before a menu opens.
    MenuItemPtr UpdatedBar() const
    {
        window->MenuBarView()->Update();
        return window->MenuBar();
    }
    // The item chosen in the window's menu bar, as a click on it chooses it.
    void Choose(const MenuItemPtr& item) const
    {
        ASSERT_TRUE(item);
        // The states are brought up to date first because a disabled QAction ignores trigger. An
        // item that ought to be disabled therefore does nothing here, just as under a click.
        window->MenuBarView()->Update();
        QAction* action = window->MenuBarView()->ActionFor(item.get());
        ASSERT_NE(action, nullptr);
        action->trigger();
        QApplication::processEvents();
    }
    // Moves the focus to the widget, or with null takes it away from whichever widget of the
    // window has it. Without a focused pane the Edit commands go to the assignment.
    void Focus(QWidget* widget)
    {
        if (widget) {
            widget->setFocus();
        } else if (QWidget* focused = window->focusWidget()) {
            focused->clearFocus();
        }
        QApplication::processEvents();
    }

    std::shared_ptr<QMSession> session;
    std::shared_ptr<QMAssignment> assignment;
    QMFrettlingWindow* window = nullptr;
};

TEST_F(FrettlingWindowMenus, TheTitleNamesTheSetAndTheAssignment)
{
    // "[*]" is the place of the window system's unsaved-changes mark, not shown.
    EXPECT_EQ(window->windowTitle().remove(QStringLiteral("[*]")),
              QStringLiteral("Frettling Window - ") + session->GetCurrentAssignmentSpreadTitle());
    // "Menus" is the name the set-up gave to the set's folder; the member's part follows the
    // colon.
    EXPECT_TRUE(session->GetCurrentAssignmentSpreadTitle().startsWith(QStringLiteral("Menus : ")))
        << session->GetCurrentAssignmentSpreadTitle().toStdString();
}

// ---- Item states ------------------------------------------------------------------------------

enum class e_Focus { None, Original, Frettled };

// One situation of the window. The loaded flag chooses between the fixture's window and a second
// one made on an assignment that is open but not loaded.
struct StateCase
{
    const char* name;
    bool loaded;
    bool running;
    bool propertiesShowing;
    e_Focus focus;
};

// Both flags of an item in one value, so that a single check compares them and a failure shows
// them together.
struct ItemState
{
    bool visible;
    bool enabled;
    bool operator==(const ItemState&) const = default;
};

// GoogleTest finds this function by the type's namespace and prints, for example,
// "visible/disabled" in place of the raw bytes.
void PrintTo(const ItemState& state, std::ostream* os)
{
    *os << (state.visible ? "visible" : "hidden") << '/' << (state.enabled ? "enabled" : "disabled");
}

// A missing item counts as hidden and disabled. A check that expects it visible then fails with a
// readable message, and no null pointer is followed.
ItemState StateOf(const MenuItemPtr& item)
{
    return item ? ItemState{item->Visible(), item->Enabled()} : ItemState{false, false};
}

class FrettlingWindowMenuStates : public FrettlingWindowMenus, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P(FrettlingWindowMenuStates, FileAndEditItemsFollowTheAssignmentTheTaskAndTheFocus)
{
    const StateCase& c = GetParam();
    // The focus is set before the properties window shows and before the task starts, while the
    // window is still as the set-up left it.
    if (c.focus == e_Focus::Frettled) Focus(Frettled());
    if (c.focus == e_Focus::Original) Focus(Original());
    if (c.focus == e_Focus::None) Focus(nullptr);
    if (c.propertiesShowing)
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMWindowID::kProperties, true, false);
    if (c.running) VizuModule_Tasks::SetCurrentTask(std::make_shared<qmtest::RunningTask>());
    // Unloading takes the window down: an open member that is not loaded gets a window of its own.
    std::shared_ptr<QMAssignment> unloaded;
    QMFrettlingWindow* target = window;
    if (!c.loaded) {
        VizuModule_Log::TestCapture quiet;
        // A second assignment on the member's own folder, opened with the set's base but without
        // Load_Action, which is what leaves it not loaded.
        unloaded = QMAssignment::New(session);
        ASSERT_TRUE(
            unloaded->OpenAssignmentFolder(assignment->GetFolder(), Set()->GetBaseAssignment(), true));
        target = QMFrettlingWindow::New(0, 0, unloaded);
        ASSERT_FALSE(unloaded->IsLoaded());
    }
    // The assignment's history could undo: still hidden without a focused pane.
    int undone = 0;
    assignment->cp_Actions()->Add(std::make_shared<CountedAction>(&undone));

    // The item states are worked out on this call. Whatever the case changes has to be done before
    // it.
    target->MenuBarView()->Update();
    // Worked through: with a loaded assignment and a running task, Save and Revert are visible but
    // disabled, while their separators stay visible and enabled. Without a loaded assignment these
    // items are hidden and disabled, whether a task runs or not.
    const bool fileItems = c.loaded;
    EXPECT_EQ(StateOf(target->FileSepSaveAssignment()), (ItemState{fileItems, fileItems}));
    EXPECT_EQ(StateOf(target->FileSaveAssignment()), (ItemState{fileItems, fileItems && !c.running}));
    EXPECT_EQ(StateOf(target->FileRevertAssignment()), (ItemState{fileItems, fileItems && !c.running}));
    EXPECT_EQ(StateOf(target->FileSepProperties()), (ItemState{fileItems, fileItems}));
    // Offered while the properties window is away. A running task does not disable it, unlike Save
    // and Revert.
    EXPECT_EQ(StateOf(target->FileProperties()), (ItemState{fileItems, fileItems && !c.propertiesShowing}));
    EXPECT_EQ(StateOf(target->FileQuit()), (ItemState{true, true}));
    // The session's share: the Assignment menu disabled, the zoom items hidden.
    EXPECT_EQ(StateOf(target->AssignmentsAdd()), (ItemState{true, false}));
    EXPECT_FALSE(target->ViewZoomIn()->Visible());

    // The pane's items follow the focus alone. In the case FocusedWhileRunning they are still
    // visible, although Preferences is disabled by the task.
    const bool field = c.focus != e_Focus::None && c.loaded;
    EXPECT_FALSE(target->EditSep_Prefs()->Visible());
    EXPECT_EQ(StateOf(target->EditPreferences()), (ItemState{true, !c.running}));
    EXPECT_EQ(target->EditSelectAll()->Visible(), field);
    EXPECT_EQ(target->EditCopyStyle()->Visible(), field);
    EXPECT_EQ(target->EditUndo()->Visible(), field);
    EXPECT_EQ(target->EditLock()->Visible(), field);
    if (field) {
        // The item mirrors the focused pane: checked for the original, which is read-only, and
        // unchecked for the edited one. The menu of special characters goes the other way and is
        // enabled for the edited pane only.
        EXPECT_EQ(target->EditLock()->Checked(), c.focus == e_Focus::Original);
        EXPECT_EQ(target->EditMenu()->Child(QStringLiteral("InsertSpecialCharMenu"))->Enabled(),
                  c.focus == e_Focus::Frettled);
        EXPECT_TRUE(target->EditSelectAll()->Enabled());
        EXPECT_FALSE(target->EditShowHiddenChars()->Checked());
        // The field's own history, not the assignment's.
        EXPECT_FALSE(target->EditUndo()->Enabled());
    }
    if (unloaded) {
        // This window was made with New and not registered, so the test deletes it itself, before
        // the assignment it shows is taken down.
        delete target;
        unloaded->Destructor();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Menus, FrettlingWindowMenuStates,
    ::testing::Values(StateCase{"LoadedNoFocus", true, false, false, e_Focus::None},
                      StateCase{"LoadedTaskRunning", true, true, false, e_Focus::None},
                      StateCase{"PropertiesShowing", true, false, true, e_Focus::None},
                      StateCase{"NotLoaded", false, false, false, e_Focus::None},
                      StateCase{"FrettledFocused", true, false, false, e_Focus::Frettled},
                      StateCase{"OriginalFocused", true, false, false, e_Focus::Original},
                      StateCase{"FocusedWhileRunning", true, true, false, e_Focus::Frettled}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// ---- Commands -----------------------------------------------------------------------------------

TEST_F(FrettlingWindowMenus, ControlZUndoesTypingInAFocusedPaneAndTheAssignmentsStepsWithoutOne)
{
    // Stays at 0 while the pane answers Control+Z and goes to 1 once the assignment does, which
    // tells the two histories apart.
    int undone = 0;
    assignment->cp_Actions()->Add(std::make_shared<CountedAction>(&undone));
    Focus(Frettled());
    // Lengths are compared, not texts: one typed letter has to make it one longer, and the undo
    // has to bring back the first value.
    const int32_t length = Frettled()->GetTextLength();
    QTest::keyClick(Frettled(), Qt::Key_X);
    ASSERT_EQ(Frettled()->GetTextLength(), length + 1);
    QTest::keyClick(Frettled(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Frettled()->GetTextLength(), length);
    EXPECT_EQ(undone, 0);

    Focus(nullptr);
    // Makes sure that no pane is left to take the key; otherwise the last check would be testing
    // the pane again.
    ASSERT_EQ(window->GetFocusedEditField(), nullptr);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 1);
}

// The item of that name anywhere below the menu.
MenuItemPtr FindBelow(const MenuItemPtr& menu, const QString& name)
{
    if (!menu) return nullptr;
    // A direct child wins over an item of the same name deeper down. Otherwise the submenus are
    // searched one after the other, each to its full depth, and null means that the name is
    // nowhere below.
    if (const MenuItemPtr child = menu->Child(name)) return child;
    for (int32_t i = 0; i < menu->Count(); ++i)
        if (const MenuItemPtr found = FindBelow(menu->Item(i), name)) return found;
    return nullptr;
}

TEST_F(FrettlingWindowMenus, TheFocusedPaneAnswersTheEditItemsItBinds)
{
    // The listener is a local, so it is detached again before the test ends and the session lives
    // on without it.
    RecordingListener heard(QStringLiteral("test"));
    session->AttachListener(&heard);
    // The menu's Copy Style is the pane's own: no notification of the toolbar's command.
    Focus(Original());
    // A caret without a selection is enough: the style copied is the one the field reports at this
    // place.
    Original()->setInsertionPoint(0, 1, true);
    Choose(window->EditCopyStyle());
    EXPECT_EQ(assignment->cp_CombStyles()->GetCopiedStyleID(), Original()->GetSelectedStyleID());
    EXPECT_FALSE(heard.messages.contains(QStringLiteral("Copied Style")));

    Focus(Frettled());
    const int32_t length = Frettled()->GetTextLength();
    // The item sits in a submenu, hence the deep search. It adds exactly one character.
    Choose(FindBelow(window->EditMenu(), QStringLiteral("InsertEmDash")));
    EXPECT_EQ(Frettled()->GetTextLength(), length + 1);
    Choose(window->EditSelectAll());
    EXPECT_TRUE(Frettled()->getDoc()->isSelected(false));
    session->DetachListener(&heard);
}

TEST_F(FrettlingWindowMenus, DeleteAndBackspaceInAFocusedPaneEditTheText)
{
    Focus(Frettled());
    const int32_t length = Frettled()->GetTextLength();
    // Control+End puts the caret behind the text, so that Backspace has a character to remove;
    // Control+Home below does the same for Delete at the other end. Each key shortens the text by
    // one.
    QTest::keyClick(Frettled(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(Frettled(), Qt::Key_Backspace);
    EXPECT_EQ(Frettled()->GetTextLength(), length - 1);
    QTest::keyClick(Frettled(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(Frettled(), Qt::Key_Delete);
    EXPECT_EQ(Frettled()->GetTextLength(), length - 2);
}

TEST_F(FrettlingWindowMenus, EveryWindowCommandCountsAsHandledAlsoWhenRefused)
{
    // The file dialogs the session's commands ask with are cancelled.
    OpenDialog::SetTestScript([](const OpenDialog::Request&) { return FolderItemPtr(); });
    // A null folder is the answer of a cancelled dialog. With both scripts set, no real file
    // dialog can open and hold up the test.
    SaveDialog::SetTestScript([](const SaveDialog::Request&) { return FolderItemPtr(); });
    // The window's own commands and its program bases', not the framework window's.
    const QMetaObject* meta = window->metaObject();
    int handlers = 0;
    // Method indices run through the base classes first, so starting at VizuWindow's count passes
    // over its methods and those of its own bases.
    for (int i = VizuWindow::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QByteArray name = method.name();
        // The handlers are recognised by their names: an underscore, the menu item's name, then
        // "_Action".
        if (!name.startsWith('_') || !name.endsWith("_Action")) continue;
        ++handlers;
        // The ones that would close or quit are tested on their own.
        if (name == "_FileCloseFrettleSet_Action" || name == "_FileRevertAssignment_Action") continue;
        // Set anew for each handler, so that the commands which refuse work during a task take
        // that way. They still have to return true, since the command has been dealt with.
        VizuModule_Tasks::SetCurrentTask(std::make_shared<qmtest::RunningTask>());
        bool handled = false;
        VizuModule_Log::TestCapture quiet;
        // Invoked directly, in the same thread, because the handler's return value is needed at
        // once. The call also fails if the method does not return a bool.
        ASSERT_TRUE(method.invoke(window, Qt::DirectConnection, Q_RETURN_ARG(bool, handled)));
        EXPECT_TRUE(handled) << name.constData();
        VizuModule_Tasks::SetCurrentTask(nullptr);
    }
    // Keeps the loop from passing without finding anything. The two handlers left out above are
    // counted too, so 14 of the 16 are invoked. A window command added or removed changes this
    // number.
    EXPECT_EQ(handlers, 16);
    OpenDialog::SetTestScript({});
    SaveDialog::SetTestScript({});
}

// Each command a window lets a person choose, from its menus or by their
// shortcuts, reaches a handler of its name on the window or on the field that
// has its focus: a name that matches none would do nothing.
TEST_F(FrettlingWindowMenus, EveryCommandAWindowOffersReachesAHandler)
{
    // A command may be handled by the focused field in place of the window, so a pane has to have
    // the focus while the handlers are looked up.
    Focus(Frettled());
    // Owned by the test and destroyed at its end, before the fixture takes down the assignment
    // they were made for.
    std::vector<std::unique_ptr<VizuWindow>> made;
    made.emplace_back(QMPreviewWindow::New(0, 0, assignment));
    made.emplace_back(QMPropertiesWindow::New(0, 0, assignment));
    made.emplace_back(QMStoryListWindow::New(0, 0, assignment));
    made.emplace_back(QMStyleListWindow::New(0, 0, assignment));
    made.emplace_back(QMSpreadListWindow::New(0, 0, assignment));
    // The palettes' bars are hidden.
    const QStringList expected = {QStringLiteral("QMFrettlingWindow"), QStringLiteral("QMPreviewWindow")};
    // The fixture's own window comes first, as in the expected list, where a window name stands
    // alone when nothing of it is unhandled.
    std::vector<VizuWindow*> windows = {window};
    for (const auto& other : made)
        windows.push_back(other.get());
    EXPECT_EQ(qmtest::WindowsAndUnhandledCommands(windows).join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
}

// A palette's hidden menu bar lends it the shortcuts only: the assignment's and
// the Frettle Set's commands stay with the windows whose bar shows them.
TEST_F(FrettlingWindowMenus, APalettesShortcutsLeaveTheAssignmentTheSetAndTheSessionAlone)
{
    int undone = 0;
    assignment->cp_Actions()->Add(std::make_shared<CountedAction>(&undone));
    int dialogs = 0;
    // Counts the request and then gives no folder, as if cancelled. A command that wrongly got
    // through would so leave a trace without blocking the test.
    OpenDialog::SetTestScript([&](const OpenDialog::Request&) { return ++dialogs, FolderItemPtr(); });
    SaveDialog::SetTestScript([&](const SaveDialog::Request&) { return ++dialogs, FolderItemPtr(); });
    VizuGUIConstUtil_UI::Testing::SetDialogScript([&](const VizuGUIConstUtil_UI::DialogRequest&) {
        ++dialogs;
        return VizuGUIConstUtil_UI::DialogAnswer{e_DialogResult::Cancel, false, true};
    });
    using Maker = VizuWindow* (*)(const std::shared_ptr<QMAssignment>&);
    // The makers return the base class, so that four unrelated window classes fit into one table.
    // The lambdas capture nothing, which is what lets them turn into plain function pointers.
    const std::pair<const char*, Maker> palettes[] = {
        {"properties", [](const auto& a) -> VizuWindow* { return QMPropertiesWindow::New(0, 0, a); }},
        {"story list", [](const auto& a) -> VizuWindow* { return QMStoryListWindow::New(0, 0, a); }},
        {"style list", [](const auto& a) -> VizuWindow* { return QMStyleListWindow::New(0, 0, a); }},
        {"spread list", [](const auto& a) -> VizuWindow* { return QMSpreadListWindow::New(0, 0, a); }},
    };
    const char* const commands[] = {"FileSaveAssignment",
                                    "FileOpenFrettleSet",
                                    "FileCreateFrettleSet",
                                    "FileGenerateDocument",
                                    "FileCloseFrettleSet",
                                    "EditUndo",
                                    "EditRedo",
                                    "EditPreferences"};
    RecordingListener heard(QStringLiteral("test"));
    session->AttachListener(&heard);
    for (const auto& [name, make] : palettes) {
        SCOPED_TRACE(name);
        // Each palette lives for one round of the loop, so its shortcuts are gone before the next
        // one is made.
        const std::unique_ptr<VizuWindow> palette(make(assignment));
        ASSERT_TRUE(palette && palette->MenuBarView());
        for (const char* command : commands) {
            const MenuItemPtr item = FindBelow(palette->MenuBar(), QString::fromLatin1(command));
            ASSERT_TRUE(item) << command;
            // Enabled by force. A disabled action would ignore its shortcut, and the test would
            // pass without having shown that the command itself is held back.
            item->SetEnabled(true);
            const QAction* action = palette->MenuBarView()->ActionFor(item.get());
            ASSERT_TRUE(action && !action->shortcut().isEmpty()) << command;
            // The palette does take the shortcut and reports it as handled. What is checked after
            // the loop is that nothing came of it.
            EXPECT_TRUE(palette->MenuBarView()->TriggerShortcut(action->shortcut())) << command;
            QApplication::processEvents();
        }
    }
    session->DetachListener(&heard);
    // The counters and the recorded messages are gathered over 32 shortcuts, eight commands on
    // each of four palettes. The two checks after them cover closing the set and opening the
    // preferences, which could happen without a dialog or a message.
    EXPECT_EQ(undone, 0);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(heard.messages.isEmpty()) << heard.messages.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(Set()->IsOpen());
    EXPECT_FALSE(VizuModule_WindowManager::IsWindowShowing(session.get(), VizuWindowID::kPreferences));
    OpenDialog::SetTestScript({});
    SaveDialog::SetTestScript({});
}

TEST_F(FrettlingWindowMenus, TheViewItemsToggleTheirWindows)
{
    for (const auto& [item, id] :
         std::vector<std::pair<MenuItemPtr, int32_t>>{{window->ViewPreviewWindow(), 101},
                                                      {window->ViewStoryListWindow(), 103},
                                                      {window->ViewStyleListWindow(), 104},
                                                      {window->ViewSpreadListWindow(), 105}}) {
        const bool before = VizuModule_WindowManager::IsWindowShowing(assignment.get(), id);
        // A disabled item is accepted for the preview window, whose id is 101, and for a window
        // that already shows.
        ASSERT_TRUE(item->Enabled() || id == 101 || before) << item->Name().toStdString();
        VizuModule_Tasks::SetCurrentTask(nullptr);
        // The handler's name is built from the item's name and called directly, so the item's
        // state does not matter. The first call has to change whether the window shows, the second
        // has to bring back the state from before.
        QMetaObject::invokeMethod(window, ("_" + item->Name() + "_Action").toLatin1().constData(),
                                  Qt::DirectConnection);
        EXPECT_NE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), id), before)
            << item->Name().toStdString();
        QMetaObject::invokeMethod(window, ("_" + item->Name() + "_Action").toLatin1().constData(),
                                  Qt::DirectConnection);
        EXPECT_EQ(VizuModule_WindowManager::IsWindowShowing(assignment.get(), id), before);
    }
}

TEST_F(FrettlingWindowMenus, SaveDeliversTheLastKeystrokesFirst)
{
    Focus(Frettled());
    // Held from before the save, so that the length checked at the end is that of the story the
    // letter was typed into.
    const QMStoryPtr story = assignment->cp_Stories()->GetCurrentStory();
    const int32_t length = Frettled()->GetTextLength();
    QTest::keyClick(Frettled(), Qt::Key_X);
    // The typed letter is still waiting in the field: its text timer has not handed it on, and the
    // assignment knows nothing of it. This is the state that Save has to cope with.
    ASSERT_FALSE(assignment->IsDirty());
    RecordingListener ends(QStringLiteral("test"));
    session->AttachListener(&ends);
    Choose(window->FileSaveAssignment());
    // The save runs as a task, so its result can be checked only after this message. The listener
    // is attached before the command is chosen, so that a quick end is not missed.
    EXPECT_TRUE(WaitFor([&] { return ends.messages.contains(QStringLiteral("Finished Task")); }));
    session->DetachListener(&ends);
    EXPECT_EQ(story->GetFrettledLength(), length + 1);
    EXPECT_FALSE(assignment->IsDirty()) << "saved";
    // Save handed the text over itself. A timer still running would mean that the same typing is
    // to be delivered a second time.
    EXPECT_FALSE(Frettled()->textTimer()->isActive());
}

// Typing handed to the story but not stored yet is newer than anything the
// story could refill the field with: a change of the whole assignment (as
// another window opening marks it) keeps it, and Save stores it.
TEST_F(FrettlingWindowMenus, TypingNotYetStoredSurvivesAChangeOfTheWholeAssignment)
{
    Focus(Frettled());
    const QMStoryPtr story = assignment->cp_Stories()->GetCurrentStory();
    const int32_t length = Frettled()->GetTextLength();
    QTest::keyClick(Frettled(), Qt::Key_X);
    // Hands the typing to the story without waiting for the timer. The story is then dirty, but
    // the change is not stored in it yet.
    Frettled()->FlushDelayedTextChanged();
    ASSERT_TRUE(assignment->cp_Stories()->IsCurrentDirty());
    // Marks the whole assignment as changed and tells the listeners, which is the point where a
    // field could be refilled from its story. A refill would bring the length back from length + 1
    // to length.
    session->SetChanged(Variant(QMSession::kChangedAssignment), true);
    session->NotifyAllListeners(QStringLiteral("Test"));
    QApplication::processEvents();
    EXPECT_EQ(Frettled()->GetTextLength(), length + 1);
    RecordingListener ends(QStringLiteral("test"));
    session->AttachListener(&ends);
    Choose(window->FileSaveAssignment());
    EXPECT_TRUE(WaitFor([&] { return ends.messages.contains(QStringLiteral("Finished Task")); }));
    session->DetachListener(&ends);
    EXPECT_EQ(story->GetFrettledLength(), length + 1);
}

TEST_F(FrettlingWindowMenus, CloseFrettleSetWhoseSaveQuestionIsCancelledKeepsTheSetOpen)
{
    Focus(Frettled());
    QTest::keyClick(Frettled(), Qt::Key_X);
    std::vector<QString> asked;
    // Records the key of each question and answers Cancel, which has to stop the closing of the
    // set.
    VizuGUIConstUtil_UI::Testing::SetDialogScript([&](const VizuGUIConstUtil_UI::DialogRequest& request) {
        asked.push_back(request.textKey);
        return VizuGUIConstUtil_UI::DialogAnswer{e_DialogResult::Cancel, false, true};
    });
    VizuModule_Log::TestCapture capture;
    Choose(window->FileCloseFrettleSet());
    EXPECT_TRUE(Set()->IsOpen());
    EXPECT_TRUE(assignment->IsDirty()) << "the typing was delivered before the question";
    // The question has to have been asked. Without this check the set could have stayed open for
    // another reason.
    EXPECT_NE(std::find(asked.begin(), asked.end(), QStringLiteral("SaveAssignment")), asked.end());
    EXPECT_TRUE(capture.Contains(
        Level::Error,
        QStringLiteral("QMFrettlingWindow.FileCloseFrettleSet : Failed to close Frettle Set.")));
    EXPECT_FALSE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMFrettlingWindow::kWindowID));
}

TEST_F(FrettlingWindowMenus, RevertDeclinedLogsNothingAndKeepsTheEdits)
{
    Focus(Frettled());
    QTest::keyClick(Frettled(), Qt::Key_X);
    VizuGUIConstUtil_UI::Testing::SetDialogScript([](const VizuGUIConstUtil_UI::DialogRequest&) {
        // The answer that declines the revert. The dialog script stays set until the fixture's
        // TearDown clears it.
        return VizuGUIConstUtil_UI::DialogAnswer{e_DialogResult::Alternate, false, true};
    });
    VizuModule_Log::TestCapture capture;
    Choose(window->FileRevertAssignment());
    // Dirty because the typed letter reached the story before the question and was kept. Declining
    // is a person's choice, so unlike the failed close of the test above it leaves no error in the
    // log.
    EXPECT_TRUE(assignment->IsDirty());
    EXPECT_TRUE(capture.Messages(Level::Error).isEmpty()) << capture.Messages().join('\n').toStdString();
}

TEST_F(FrettlingWindowMenus, QuitStoresTheStoryAndQuitsWithoutTheNote)
{
    Focus(Frettled());
    const QMStoryPtr story = assignment->cp_Stories()->GetCurrentStory();
    QTest::keyClick(Frettled(), Qt::Key_X);
    std::vector<QString> asked;
    // The save question is answered Save.
    VizuGUIConstUtil_UI::Testing::SetDialogScript([&](const VizuGUIConstUtil_UI::DialogRequest& request) {
        asked.push_back(request.textKey);
        return VizuGUIConstUtil_UI::DialogAnswer{e_DialogResult::OK, false, true};
    });
    // The path and the story's id are taken before quitting, as the set is closed afterwards.
    const QString edited = assignment->GetFolder()->NativePath() + QStringLiteral("/Frettled.idml");
    const QString storyID = story->cp_ID();
    // Quitting is tried as in a program that has finished its start.
    VizuModule_App::SetAppInitialised(true);
    VizuModule_Log::TestCapture capture;
    Choose(window->FileQuit());
    // The flag is read and both flags are put back before the first check. They belong to the
    // whole program and would affect the tests that follow.
    const bool quitting = VizuModule_App::IsAppQuitting();
    VizuModule_App::SetAppQuitting(false);
    VizuModule_App::SetAppInitialised(false);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), QStringLiteral("ApplyStoryChangesForFirstTime")), 0);
    // Exactly one save question, and above it none about a first change to the story.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), QStringLiteral("SaveAssignment")), 1);
    // The story was stored and saved before the set closed.
    const QString entry = QStringLiteral("Stories/Story_") + storyID + QStringLiteral(".xml");
    const QByteArray saved = qmtest::PackageEntryBytes(edited, entry);
    EXPECT_FALSE(saved.isEmpty());
    // The saved package has the story's entry, and its bytes are not those of the sample, so the
    // typed letter went into the file and the entry was not merely copied.
    EXPECT_NE(saved, qmtest::PackageEntryBytes(kSample, entry));
    EXPECT_TRUE(quitting);
    EXPECT_TRUE(capture.Contains(Level::Info, QStringLiteral("QMSession.Quit : Session requesting quit.")));
    EXPECT_FALSE(Set()->IsOpen());
}

// ---- The busy row ------------------------------------------------------------------------------

// A running task that records its stop.
class StoppableTask : public qmtest::RunningTask
{
public:
    // Notes the request and does nothing else: the task stays the current one until the test
    // clears it, so the row can be looked at in between.
    void Stop() override { stopped = true; }
    bool stopped = false;
};

TEST_F(FrettlingWindowMenus, TheBusyRowShowsTheTasksTextExactlyAndItsCancelStopsIt)
{
    const auto task = std::make_shared<StoppableTask>();
    VizuModule_Tasks::SetCurrentTask(task);
    VizuTask::SetTaskMessage(QStringLiteral("Saving assignment"));
    // The message and the task's text are set by hand. The row is driven by the current task, the
    // static task message and this notification together.
    session->NotifyAllListeners(QStringLiteral("Running Task"));
    EXPECT_TRUE(window->prbBusy()->isVisible());
    // A progress bar whose minimum and maximum are both 0 shows that something is going on without
    // saying how far it is.
    EXPECT_EQ(window->prbBusy()->maximum(), 0) << "indeterminate";
    EXPECT_TRUE(window->bbnCancel()->isVisible());
    EXPECT_TRUE(window->labStatus()->isVisible());
    EXPECT_EQ(window->labStatus()->text(), QStringLiteral("Saving assignment"));
    EXPECT_FALSE(window->bbnGoBack()->isEnabled());
    // A change in letter case alone is a new text.
    VizuTask::SetTaskMessage(QStringLiteral("Saving Assignment"));
    session->NotifyAllListeners(QStringLiteral("Running Task"));
    EXPECT_EQ(window->labStatus()->text(), QStringLiteral("Saving Assignment"));

    // A real click on the button, not an emitted signal, so that the button has to be visible and
    // enabled for the stop to arrive.
    QTest::mouseClick(window->bbnCancel(), Qt::LeftButton);
    EXPECT_TRUE(task->stopped);

    // The task is cleared before the message goes out, since the window asks for the current task
    // when it hears it.
    VizuModule_Tasks::SetCurrentTask(nullptr);
    session->NotifyAllListeners(QStringLiteral("Finished Task"));
    EXPECT_FALSE(window->prbBusy()->isVisible());
    EXPECT_FALSE(window->bbnCancel()->isVisible());
    EXPECT_FALSE(window->labStatus()->isVisible());
}

// The save of the sample's assignment made long by a story of many
// paragraphs: the row shows while it runs, and its cancel stops the save
// before anything is written.
TEST_F(FrettlingWindowMenus, TheBusyRowFollowsARealSaveAndItsCancelStopsIt)
{
    Focus(Frettled());
    QString many;
    // Ten thousand paragraphs make the save long enough to be seen at work.
    for (int i = 0; i < 10000; ++i)
        many += QStringLiteral("Paragraph %1 of a long story.\r").arg(i);
    // The text goes straight into the document, as typing it would take far too long. The key
    // pressed after it goes through the field, and the flush then hands the whole text to the
    // story, which makes the assignment dirty.
    Frettled()->getDoc()->setInsertionPoint(0, 0, false);
    Frettled()->getDoc()->insertString(many, nullptr);
    QTest::keyClick(Frettled(), Qt::Key_X);
    Frettled()->FlushDelayedTextChanged();
    ASSERT_TRUE(assignment->IsDirty());
    const QString edited = assignment->GetFolder()->NativePath() + QStringLiteral("/Frettled.idml");
    // Whether the edited package was there before. A stopped save has to leave this as it was, so
    // neither answer is assumed.
    const bool existed = QFile::exists(edited);

    RecordingListener ends(QStringLiteral("test"));
    bool sawBusy = false;
    // Written by the window's thread and read by the thread that saves, hence atomic. The other
    // locals here are used on the window's thread alone.
    std::atomic<bool> cancelled = false;
    QString busyText;
    ends.onNotify = [&](const QString& message) {
        // The message comes again and again while the task runs; after the first sight of the row
        // the rest are passed over.
        if (message != QLatin1String("Running Task") || sawBusy) return;
        // The window hears of the task after the session's own listeners.
        QTimer::singleShot(0, window, [&] {
            // Several of these calls may be waiting before the first one runs, so the flag is
            // asked for again. If the row is not visible yet, a later message gives another try.
            if (!window->prbBusy()->isVisible() || sawBusy) return;
            sawBusy = true;
            busyText = window->labStatus()->text();
            QTest::mouseClick(window->bbnCancel(), Qt::LeftButton);
            // Set after the click, so that the writing thread is let go only once the stop has
            // been asked for.
            cancelled = true;
        });
    };
    // The save's first write waits for the cancel, so that however the
    // machine schedules its threads the save is still running at the first tick.
    FileWrite::Testing::SetStepHook([&cancelled](const char*) {
        // A write on the window's own thread must not wait: the click that ends the waiting is
        // made on that thread.
        if (QThread::currentThread() == qApp->thread()) return 0;
        // Waits in steps of 10 ms and gives up after 30000 ms, so a row that never appears makes
        // the test fail but not hang.
        for (int waited = 0; waited < 30000 && !cancelled; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return 0;
    });
    session->AttachListener(&ends);
    VizuModule_Log::TestCapture quiet;
    Choose(window->FileSaveAssignment());
    EXPECT_TRUE(WaitFor([&] { return ends.messages.contains(QStringLiteral("Finished Task")); }, 60000));
    session->DetachListener(&ends);
    // A stopped task's thread runs on to its next check: the fixture's
    // take-down must not free what it still works on.
    const auto task = std::dynamic_pointer_cast<VizuTask>(VizuModule_Tasks::GetCurrentTask());
    // No current task, or one of another type, counts as ended.
    EXPECT_TRUE(WaitFor([&] { return !task || task->HasEnded(); }, 60000));
    // The hook refers to the local flag and is removed once the task has ended, while the flag
    // still exists.
    FileWrite::Testing::SetStepHook({});
    // Without this the checks below would say nothing about cancelling, as the row would not have
    // been clicked.
    ASSERT_TRUE(sawBusy) << "the save ended before the first tick";
    // The task's text of the moment: the set's save, then its assignment's.
    const QStringList texts{
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SavingFrettleSet"), false),
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SavingAssignment"), false)};
    EXPECT_TRUE(texts.contains(busyText)) << busyText.toStdString();
    EXPECT_NE(VizuTask::GetLastTaskResult(), VizuModule_Tasks::e_TaskResult::Succeeded);
    // Together with the dirty state below it shows that the stop came before the save took effect:
    // no new package appeared, and the edit is still waiting to be saved.
    EXPECT_EQ(QFile::exists(edited), existed);
    EXPECT_TRUE(assignment->IsDirty());
    // Sent once more now that the task has ended for certain, so that the window brings its row up
    // to date before it is checked.
    session->NotifyAllListeners(QStringLiteral("Finished Task"));
    EXPECT_FALSE(window->prbBusy()->isVisible());
}

// ---- Alt and a letter ---------------------------------------------------------------------------

class FrettlingWindowAltKeysOnScreen : public FrettlingWindowMenus, public ::testing::WithParamInterface<bool>
{
protected:
    // Asked for by the fixture's set-up before the menu bar is made, so that captions and their
    // underlined letters are those of the parameter's language.
    QString Language() const override
    {
        return GetParam() ? QStringLiteral("de_DE") : QStringLiteral("en_US");
    }
};

// With the caret in the frettled text, Alt and a menu's underlined letter
// opens that menu; no Alt and a letter types into the story, while the
// characters of AltGr do.
TEST_P(FrettlingWindowAltKeysOnScreen, AMenusLetterOpensItAndNoAltLetterTypes)
{
    SKIP_WITHOUT_X_SERVER();
    QMEditField* field = Frettled();
    Focus(field);
    // The keys have to land in the edited pane. If the focus were elsewhere, the check that
    // nothing is typed would hold for the wrong reason.
    ASSERT_EQ(QApplication::focusWidget(), field);
    // Reads the document's text anew at each call, which lets the helpers compare it before and
    // after a key.
    const altkeys::TextOf text = [field] { return field->getDoc()->getText(); };
    const bool german = GetParam();
    altkeys::ExpectMenuLettersOpenTheirMenus(*window, field, text, altkeys::BarLetters(german),
                                             QStringLiteral("frettling_window_alt") +
                                                 (german ? "_de" : "_en"));
    // The letters depend on the language, because they are those that no menu caption underlines.
    // AltGr is checked last, as its characters do change the text.
    altkeys::ExpectUnmarkedLettersTypeNothing(field, text, altkeys::OtherLetters(german));
    altkeys::ExpectAltGrCharactersTyped(field, text);
}

INSTANTIATE_TEST_SUITE_P(Languages, FrettlingWindowAltKeysOnScreen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("de") : std::string("en"); });

// ---- Paste Style, undone and redone -------------------------------------------------------------

// The face a run is drawn in at the field's scale, as the platform sets it.
QFont DrawnFace(const QMEditField& field, const FTStyleRun& run)
{
    // The size is scaled and rounded to a whole number, halves going up: a size of 11 at a scale
    // of 1.5 gives 16.5 and is drawn as 17.
    return FTQtTextMeasurer::makeFont(
        FTFont{run.font(), static_cast<int>(std::lround(run.fontSize() * field.getDisplayScale())), run.bold,
               run.italic});
}

// The rows the selected word's letters are drawn over in the field's display:
// the solid ink inside the selection's highlight.
int SelectedInkHeight(const QMEditField& field)
{
    const QImage& shown = field.getDisplayPicture();
    // The mask below drops the alpha byte, so that the palette's colour and the picture's pixels
    // are compared by red, green and blue alone.
    const QRgb highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb();
    // Starts as a null rectangle. Joined with the first matching pixel it becomes that pixel's
    // square, so no starting corner has to be guessed.
    QRect box;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) == (highlight & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    int top = -1;
    int bottom = -1;
    // Only pixels darker than grey 60 count as ink, which leaves out the soft edges of the
    // letters. For a box that stayed null the bottom lies above the top, and the loop does not
    // run.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(shown.pixel(x, y)) < 60) {
                if (top < 0) top = y;
                bottom = y;
            }
    // Both rows count, so ink from row 10 to row 21 is 12 rows high.
    return top < 0 ? 0 : bottom - top + 1;
}

class FrettlingWindowPasteStyleOnScreen : public FrettlingWindowMenus,
                                          public ::testing::WithParamInterface<bool>
{
protected:
    QString Language() const override
    {
        return GetParam() ? QStringLiteral("de_DE") : QStringLiteral("en_US");
    }
    // Selects a word of the edited pane by mouse, at the place on screen that belongs to the
    // paragraph and offset.
    void DoubleClick(int32_t paragraph, int32_t offset)
    {
        QMEditField* field = Frettled();
        const QPoint point = qmtest::GapPoint(*field, paragraph, offset);
        QTest::mouseClick(field, Qt::LeftButton, {}, point);
        QTest::mouseDClick(field, Qt::LeftButton, {}, point);
        QTest::mouseRelease(field, Qt::LeftButton, {}, point);
    }
    // Saves the screen area of the window with its frame. The name carries step and language, for
    // example FrettlingWindow_PasteStyle_pasted_de, so that the pictures do not overwrite each
    // other.
    void Shot(const char* step) const
    {
        windowtest::SaveScreenshot(QStringLiteral("FrettlingWindow_PasteStyle_%1_%2")
                                       .arg(QLatin1String(step), GetParam() ? "de" : "en"),
                                   window->frameGeometry());
    }
};

// A heading's style copied and pasted onto a body word by the keys, undone
// and redone by the keys: each time the selected word is drawn at once in
// the face it now has, as the platform draws the word in that face, and still
// so once the field has told the window of the change.
TEST_P(FrettlingWindowPasteStyleOnScreen, EachStepDrawsTheWordInItsFaceAtOnce)
{
    SKIP_WITHOUT_X_SERVER();
    QMEditField* field = Frettled();
    Focus(field);
    FTDocument& document = *field->getDoc();
    // The story chosen by the set-up has to have a heading and a body; the test takes them to be
    // its first two paragraphs.
    ASSERT_GE(document.getParagraphCount(), 2);
    // The run that starts a paragraph. The cast gives null if something other than text comes
    // first, which the check below catches.
    const auto firstRun = [&](int32_t paragraph) {
        return std::dynamic_pointer_cast<FTStyleRun>(document.getParagraph(paragraph)->getItem(0));
    };
    const std::shared_ptr<FTStyleRun> heading = firstRun(0);
    const std::shared_ptr<FTStyleRun> body = firstRun(1);
    ASSERT_TRUE(heading && body);
    // The test tells the faces apart by the height of the drawn word, so runs of equal size would
    // make the steps indistinguishable.
    ASSERT_NE(heading->fontSize(), body->fontSize()) << "the story's heading and body look alike";
    // The body's second word, as the platform draws it in each face.
    const QString word = document.getParagraph(1)->getText(false).section(QLatin1Char(' '), 1, 1);
    ASSERT_FALSE(word.isEmpty());
    // Measured for the word itself, since the ink's height depends on its letters: "man" is lower
    // than "happy" in the same face.
    const int inHeading = qCeil(QFontMetricsF(DrawnFace(*field, *heading)).tightBoundingRect(word).height());
    const int inBody = qCeil(QFontMetricsF(DrawnFace(*field, *body)).tightBoundingRect(word).height());
    // The drawn ink may be up to two rows lower than the measured height, because soft edge rows
    // are not counted. With 14 expected, 12 to 14 pass and 15 does not.
    const auto drawnIn = [&](int expected) {
        const int height = SelectedInkHeight(*field);
        return height <= expected && height >= expected - 2;
    };

    DoubleClick(0, 2);
    // Control+Shift+C copies the style of the heading's selected word, not its text.
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // Aims at the middle of the word, away from the blanks around it: a word of 5 letters that
    // starts at offset 4 is clicked at 4 + 2 = 6.
    DoubleClick(1, static_cast<int32_t>(word.size()) / 2 +
                       document.getParagraph(1)->getText(false).indexOf(word));
    FTInsertionOffsetPtr from;
    FTInsertionOffsetPtr to;
    document.getSelectionRange(from, to);
    // Confirms that the double click took exactly the word that was measured, without a blank or a
    // neighbour.
    ASSERT_EQ(document.getText(from.get(), to.get()), word);
    // The starting state, which also proves that the measuring works before a step depends on it.
    ASSERT_TRUE(drawnIn(inBody)) << SelectedInkHeight(*field) << " rows, in the body " << inBody;

    // The steps build on each other, each starting from what the one before left, so their order
    // cannot be changed. The last member is the height the word should have after the step. The
    // second round shows that undo and redo can be repeated.
    const struct
    {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        int face;
    } steps[] = {
        {"pasted", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V, inHeading},
        {"undone", Qt::ControlModifier, Qt::Key_Z, inBody},
        {"redone", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, inHeading},
        {"undone_again", Qt::ControlModifier, Qt::Key_Z, inBody},
        {"redone_again", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, inHeading},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        QTest::keyClick(field, step.key, step.modifiers);
        // The selection has to survive each step: the height is measured inside its highlight, and
        // the next step works on the same word.
        EXPECT_TRUE(document.isSelected(false));
        // Checked straight after the key, with no events processed by the test in between, so the
        // field has to have drawn the new face itself.
        EXPECT_TRUE(drawnIn(step.face)) << SelectedInkHeight(*field) << " rows, in the face " << step.face;
        // The field tells the window of the change after a pause.
        ASSERT_TRUE(WaitFor([&] { return !field->textTimer()->isActive(); }));
        // Measured a second time because the window has now answered the change, and an answer
        // that refilled or redrew the field with old styles would show here.
        EXPECT_TRUE(drawnIn(step.face)) << SelectedInkHeight(*field) << " rows, in the face " << step.face;
        Shot(step.name);
    }
    window->MenuBarView()->Update();
    // After the last redo there is a step to take back, and the menu has to offer it for the
    // focused pane.
    EXPECT_TRUE(window->EditUndo()->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Languages, FrettlingWindowPasteStyleOnScreen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("de") : std::string("en"); });

} // namespace
