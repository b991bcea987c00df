// The preview window's commands: spread and story navigation, the Frettle
// command, the two display toggles, the toolbar's enabling and its labels,
// the menus; and the window on a sample in both languages, on screen.

#include "app/application/QMMenuBar.h"
#include "common/Samples.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuCanvas.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuMenuBarView.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMWindowIDs.h"
#include "model/notes/QMAction_Note_Add.h"
#include "model/notes/QMActions.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotePreview.h"
#include "model/notes/QMNotes.h"
#include "NoteDialogTestSupport.h"
#include "PreviewSamplePackage.h"
#include "PreviewWindowTestSupport.h"
#include "tests/common/GuiTestHelpers.h"
#include "tests/common/RunningTask.h"
#include "tests/common/TextFit.h"
#include "ui/QMNoteDialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

using previewtest::PreviewFixture;
using previewtest::PreviewPreferences;

// Shows the window before each test. The helpers change the model or emit a command and then call
// Notify, so that the window has been told of a change before a test reads its buttons.
// CurrentSpread and CurrentStory give the ID as text, so an expectation reads "uc0" and not an
// index.
class PreviewCommands : public PreviewFixture
{
protected:
    void SetUp() override
    {
        PreviewFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // ShowWindow would run on a half-built fixture.
        if (HasFatalFailure()) return;
        ShowWindow();
    }
    QString CurrentSpread() const { return Spreads()->GetCurrentID().ToText(); }
    QString CurrentStory() const { return Stories()->GetCurrentID().ToText(); }
    // Changes the story in the model and not through a button, so a test can start at a chosen
    // story whatever the step buttons allow.
    void SelectStory(const char* id)
    {
        Stories()->SelectStoryByID(Variant(QString::fromLatin1(id)));
        Notify(QStringLiteral("Set Story"));
    }
    void Press(VizuButton* button)
    {
        // Emitting the signal reaches the connected command without asking whether the button is
        // enabled. A press at either end therefore shows that the command itself stops there and
        // does not rely on a disabled button.
        emit button->Action();
        Notify(QStringLiteral("Command"));
    }
};

// ---- Navigation -------------------------------------------------------------------------------

TEST_F(PreviewCommands, SpreadsStepWithoutWrappingAndMastersOnlyWhenIncluded)
{
    // Index 1 is ub0. Index 0 is the master ua0, which the first steps must not reach.
    SelectSpread(1);
    struct Step
    {
        // A member pointer to the accessor, so that a row names its button and the loop fetches it
        // from the window.
        VizuButton* (QMPreviewWindow::*button)() const;
        const char* after;
    };
    // The presses build on one another. Back from ub0 stays on ub0, because only the master ua0
    // lies before it; forward gives uc0, then ud0; one more press stays on ud0 and does not wrap
    // to the front; back gives uc0 again.
    const Step excluded[] = {
        {&QMPreviewWindow::bbnPreviousSpread, "ub0"}, {&QMPreviewWindow::bbnNextSpread, "uc0"},
        {&QMPreviewWindow::bbnNextSpread, "ud0"},     {&QMPreviewWindow::bbnNextSpread, "ud0"},
        {&QMPreviewWindow::bbnPreviousSpread, "uc0"},
    };
    for (const Step& step : excluded) {
        Press((window->*step.button)());
        EXPECT_EQ(CurrentSpread(), QLatin1String(step.after));
    }
    // The canvas index counts the master too: ua0 is 0 and ub0 is 1, so uc0 is 2 even while
    // masters are excluded.
    EXPECT_EQ(window->cnvPreview()->spreadIdx(), 2);

    PreviewPreferences::Set("QM1.2.2_IncludeMasterSpreadStories", true);
    // Recalculated after the preference changes and before a spread is selected, so that the steps
    // below work with masters included.
    Spreads()->CalculateIndexes();
    SelectSpread(1);
    // The same spread ub0 had nothing to step back to above; with masters included ua0 is before
    // it, so the button is enabled.
    EXPECT_TRUE(window->bbnPreviousSpread()->isEnabled());
    Press(window->bbnPreviousSpread());
    EXPECT_EQ(CurrentSpread(), QStringLiteral("ua0"));
    EXPECT_TRUE(window->cnvPreview()->isMasterSpread());
    // The first selectable spread: its previous pair disabled.
    EXPECT_FALSE(window->bbnPreviousSpread()->isEnabled());
    EXPECT_FALSE(window->labPreviousSpread()->isEnabled());
}

// Selecting by index can land on a master that stepping cannot reach. From there neither press may
// move: ua0 stays current, and the next button is disabled even though ub0 follows it.
TEST_F(PreviewCommands, AMasterSpreadWhileMastersAreExcludedLeadsNowhere)
{
    SelectSpread(0);
    Press(window->bbnNextSpread());
    Press(window->bbnPreviousSpread());
    EXPECT_EQ(CurrentSpread(), QStringLiteral("ua0"));
    EXPECT_FALSE(window->bbnNextSpread()->isEnabled());
}

TEST_F(PreviewCommands, StoriesStepOverLockedAndEmptyOnesAndTheSpreadFollowsTheStory)
{
    // A locked, B, C, D emptied in the edited text; both left out.
    PreviewPreferences::Set("QM1.9.0_ShowLockedStories", false);
    PreviewPreferences::Set("QM1.9.0_ShowEmptyStories", false);
    SelectStory("u1");
    // The lock applies to the current story, which is why u1 is selected first. The recalculation
    // after it then leaves u1 out of the stepping.
    Stories()->Notify_SetCurrentLocked(true);
    Stories()->CalculateIndexes();
    SelectStory("u2");
    ASSERT_EQ(CurrentStory(), QStringLiteral("u2"));
    // u1 is the only story before u2 and is now locked, so there is no previous story. The press
    // that follows checks that the command holds to this as well as the button.
    EXPECT_FALSE(window->bbnPreviousStory()->isEnabled());
    Press(window->bbnPreviousStory());
    EXPECT_EQ(CurrentStory(), QStringLiteral("u2"));
    // C lies only on S2: the preview follows it there.
    ASSERT_EQ(CurrentSpread(), QStringLiteral("ub0"));
    // One step changes both selections: the story goes from u2 to u3 and the spread from ub0 to
    // uc0, which is index 2 on the canvas.
    Press(window->bbnNextStory());
    EXPECT_EQ(CurrentStory(), QStringLiteral("u3"));
    EXPECT_EQ(CurrentSpread(), QStringLiteral("uc0"));
    EXPECT_EQ(window->cnvPreview()->spreadIdx(), 2);
    // D is empty: C is the last.
    EXPECT_FALSE(window->bbnNextStory()->isEnabled());
    Press(window->bbnNextStory());
    EXPECT_EQ(CurrentStory(), QStringLiteral("u3"));
    PreviewPreferences::Set("QM1.9.0_ShowEmptyStories", true);
    // The same order as for spreads: preference, recalculation, then a notification that lets the
    // window enable its button again.
    Stories()->CalculateIndexes();
    Notify(QStringLiteral("Shown empty stories"));
    EXPECT_TRUE(window->bbnNextStory()->isEnabled());
    // A spread step keeps the story.
    Press(window->bbnNextSpread());
    // The link runs one way: a story step may move the spread, but a spread step leaves the story
    // alone.
    EXPECT_EQ(CurrentStory(), QStringLiteral("u3"));
}

TEST_F(PreviewCommands, WithoutACurrentStoryStoryStepsAndFrettleAreDisabled)
{
    // Starts from no current story at all, a state apart from being on the first or last one: both
    // directions are disabled together with the Frettle command.
    Stories()->SelectNothing();
    Notify(QStringLiteral("Selected Nothing"));
    for (QWidget* control : std::initializer_list<QWidget*>{
             window->bbnNextStory(), window->labNextStory(), window->bbnPreviousStory(),
             window->bbnFrettleStory(), window->labFrettleStory()})
        EXPECT_FALSE(control->isEnabled());
    // A press on a disabled label does nothing.
    QTest::mouseClick(window->labFrettleStory(), Qt::LeftButton);
    EXPECT_FALSE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMFrettlingWindow::kWindowID));
}

TEST_F(PreviewCommands, AClickBetweenAButtonAndItsCaptionRunsTheCommand)
{
    ASSERT_EQ(window->cnvPreview()->zoomNumber(), 0);
    QLabel* caption = window->labZoomIn();
    // The button's geometry is in its parent's coordinates, and mapFrom turns the point into the
    // caption's own. QRect's bottomLeft lies on the last row inside the button, so adding 2 goes
    // past its lower edge: a button at (10, 10) of 20 × 20 has its bottom left at (10, 29), which
    // gives (15, 31).
    const QPoint between = caption->mapFrom(caption->parentWidget(),
                                            window->bbnZoomIn()->geometry().bottomLeft() + QPoint(5, 2));
    // Guards the click below: a point outside the caption would test nothing about the gap.
    ASSERT_TRUE(caption->rect().contains(between));
    QTest::mouseClick(caption, Qt::LeftButton, {}, between);
    QApplication::processEvents();
    EXPECT_EQ(window->cnvPreview()->zoomNumber(), 1);
}

TEST_F(PreviewCommands, FrettleShowsAndFrontsTheFrettlingWindow)
{
    // Frettle needs a current story, so one is selected before the label is expected to be
    // enabled.
    SelectStory("u2");
    ASSERT_TRUE(window->labFrettleStory()->isEnabled());
    // The label acts on the press itself.
    QTest::mousePress(window->labFrettleStory(), Qt::LeftButton);
    QTest::mouseRelease(window->labFrettleStory(), Qt::LeftButton);
    QApplication::processEvents();
    // The manager's record and the widget's own visibility are checked separately, as a window can
    // be marked as showing before it is on screen.
    EXPECT_TRUE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMFrettlingWindow::kWindowID));
    auto* frettling =
        VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMFrettlingWindow::kWindowID);
    ASSERT_NE(frettling, nullptr);
    EXPECT_TRUE(frettling->isVisible());
}

// ---- Toggles ----------------------------------------------------------------------------------

struct ToggleCase
{
    // Used as the suffix of the test's name, where googletest takes only letters, digits and
    // underscores.
    const char* name;
    VizuButton* (QMPreviewWindow::*button)() const;
    const char* key;
    // The text handed to Notify after the toggle, as the window is told of the change by the test
    // and not by the button.
    const char* message;
};

// Runs the same checks for each display toggle; a new one needs only a row with its button,
// preference key and message.
class PreviewToggles : public PreviewCommands, public ::testing::WithParamInterface<ToggleCase>
{
};

TEST_P(PreviewToggles, EachIsSavedAtOnceSurvivesARestartAndShowsInAnotherAssignment)
{
    const ToggleCase& c = GetParam();
    // The expected result is the opposite of what was stored before, so the test does not depend
    // on either default.
    const bool before = PreviewPreferences::Get(c.key);
    session->messages.clear();
    // Emitted directly and not through Press, which would notify at once. The saved preference and
    // the change mark are thus checked before the window hears of the toggle, and the button's
    // value after it.
    emit(window->*c.button)()->Action();
    EXPECT_EQ(PreviewPreferences::Get(c.key), !before);
    EXPECT_TRUE(assignment->HasChangedFor(3));
    Notify(QString::fromLatin1(c.message));
    EXPECT_EQ((window->*c.button)()->Value(), !before);

    // The preferences read afresh from their file, as after a restart.
    VizuModule_Preferences::Takedown();
    // Takedown comes first so that the value has to come back through LoadAllPrefs. A toggle kept
    // only in memory would be lost here.
    VizuModule_Preferences::Setup({}, PreviewPreferences::Defaults(), std::make_shared<Dictionary>());
    VizuModule_Preferences::LoadAllPrefs();
    EXPECT_EQ(PreviewPreferences::Get(c.key), !before);

    const auto second = Load(QStringLiteral("second"));
    ASSERT_TRUE(second);
    // The fixture's list holds a reference too, so the assignment outlives the local pointer at
    // the end of the test body.
    others.push_back(second);
    VizuModule_WindowManager::ShowWindowAndNotify(second.get(), QMPreviewWindow::kWindowID, true, false);
    Notify(QStringLiteral("Show"), second);
    // This window was made for another assignment and its button was never pressed, so its value
    // can only come from the shared preference.
    EXPECT_EQ((WindowOf(second)->*c.button)()->Value(), !before);
}

INSTANTIATE_TEST_SUITE_P(Toggles, PreviewToggles,
                         ::testing::Values(ToggleCase{"Notes", &QMPreviewWindow::bbnToggleNotes,
                                                      "QM1.2.2_ShowNotes", "Toggle showing notes"},
                                           ToggleCase{
                                               "StoryOverlays", &QMPreviewWindow::bbnToggleStoryOverlays,
                                               "QM1.9.0_ShowStoryOverlays", "Toggle showing story overlays"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Menus ------------------------------------------------------------------------------------

class PreviewMenus : public PreviewCommands
{
protected:
    MenuItemPtr Bar() const { return window->MenuBar(); }
    // Looks an item up by name in two steps, first the menu in the bar, then the item in that
    // menu.
    MenuItemPtr Item(const char* menu, const char* name) const
    {
        return Bar()->Child(QString::fromLatin1(menu))->Child(QString::fromLatin1(name));
    }
    // Brings the items up to date with the window's state. The tests call it after each change and
    // before they read Visible or Enabled.
    void Update() { window->MenuBarView()->Update(); }
    bool Visible(const char* menu, const char* name) const { return Item(menu, name)->Visible(); }
    bool Enabled(const char* menu, const char* name) const { return Item(menu, name)->Enabled(); }
};

// The toolbar's buttons and their labels agree with the menu's items at each step.
TEST_F(PreviewMenus, TheZoomItemsFollowTheStep)
{
    // Covers the lowest step, one in the middle and the highest. Zooming in is possible below step
    // 5; zooming out and fitting are possible from step 1.
    const struct
    {
        int step;
        bool in;
        bool out;
    } cases[] = {{0, true, false}, {2, true, true}, {5, false, true}};
    for (const auto& c : cases) {
        // Back to step 0 first, so that a case counts its steps from the fit and not from where
        // the last case ended.
        window->_ViewZoomToFit_Action();
        for (int i = 0; i < c.step; ++i)
            window->_ViewZoomIn_Action();
        Update();
        EXPECT_TRUE(Visible("ViewMenu", "ViewZoomIn"));
        EXPECT_EQ(Enabled("ViewMenu", "ViewZoomIn"), c.in) << c.step;
        EXPECT_EQ(Enabled("ViewMenu", "ViewZoomOut"), c.out) << c.step;
        // Zoom to fit shares its condition with zooming out: at step 0 the spread already fits.
        EXPECT_EQ(Enabled("ViewMenu", "ViewZoomToFit"), c.out) << c.step;
        EXPECT_TRUE(Enabled("ViewMenu", "ViewSep_Windows"));
        const std::pair<QWidget*, bool> controls[] = {
            {window->bbnZoomIn(), c.in},   {window->labZoomIn(), c.in},     {window->bbnZoomOut(), c.out},
            {window->labZoomOut(), c.out}, {window->bbnZoomToFit(), c.out}, {window->labZoomToFit(), c.out},
        };
        for (const auto& [control, enabled] : controls)
            EXPECT_EQ(control->isEnabled(), enabled) << c.step << ' ' << control->objectName().toStdString();
    }
}

TEST_F(PreviewMenus, TheFileItemsFollowTheTaskTheLoadAndThePropertiesWindow)
{
    Update();
    for (const char* name : {"FileSepSaveAssignment", "FileSaveAssignment", "FileRevertAssignment",
                             "FileSepProperties", "FileProperties"}) {
        EXPECT_TRUE(Visible("FileMenu", name)) << name;
        EXPECT_TRUE(Enabled("FileMenu", name)) << name;
    }
    // Makes the task module report a running task without starting any work. Save and revert are
    // then disabled but stay visible, while the properties item does not depend on the task.
    VizuModule_Tasks::SetCurrentTask(std::make_shared<qmtest::RunningTask>());
    Update();
    EXPECT_TRUE(Visible("FileMenu", "FileSaveAssignment"));
    EXPECT_FALSE(Enabled("FileMenu", "FileSaveAssignment"));
    EXPECT_FALSE(Enabled("FileMenu", "FileRevertAssignment"));
    EXPECT_TRUE(Enabled("FileMenu", "FileProperties"));
    // The current task belongs to the module and not to this fixture, so it has to be cleared or
    // the rest of the test would still run as busy.
    VizuModule_Tasks::SetCurrentTask(nullptr);

    window->_FileProperties_Action();
    Update();
    // The item is off while the properties window is showing and comes back once the call below,
    // with false as its third argument, hides that window.
    EXPECT_FALSE(Enabled("FileMenu", "FileProperties"));
    VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMWindowID::kProperties, false, false);
    Update();
    EXPECT_TRUE(Enabled("FileMenu", "FileProperties"));

    // Not loaded: the assignment's items hidden, and so disabled.
    const auto opened = Load(QStringLiteral("opened"), false);
    ASSERT_TRUE(opened);
    others.push_back(opened);
    // Held by the test itself. It is declared after the assignment, so it is destroyed before that
    // reference goes.
    const std::unique_ptr<QMPreviewWindow> other(QMPreviewWindow::New(535, 50, opened));
    other->MenuBarView()->Update();
    for (const char* name : {"FileSepSaveAssignment", "FileSaveAssignment", "FileRevertAssignment",
                             "FileSepProperties", "FileProperties"}) {
        EXPECT_FALSE(Visible("FileMenu", name)) << name;
        EXPECT_FALSE(Enabled("FileMenu", name)) << name;
    }
}

TEST_F(PreviewMenus, UndoAndRedoShowWithTheHistorysStateAndThePrefsSeparatorNever)
{
    struct Case
    {
        bool undo;
        bool redo;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        // An empty history for each case; an action left from the case before would keep undo
        // enabled.
        assignment->cp_Actions()->Clear();
        if (c.undo || c.redo) {
            const QMNotePtr note = QMNote::New(1, Spreads());
            assignment->cp_Actions()->Add(std::make_shared<QMAction_Note_Add>(note, nullptr));
        }
        // Undoing the only action leaves nothing more to undo and one thing to redo, which is the
        // third case.
        if (c.redo) assignment->cp_Actions()->Undo();
        // The session's update leaves undo and redo as the history says.
        assignment->UpdateMenuBar(Bar());
        Update();
        EXPECT_TRUE(Visible("EditMenu", "EditUndo"));
        EXPECT_TRUE(Visible("EditMenu", "EditRedo"));
        EXPECT_EQ(Enabled("EditMenu", "EditUndo"), c.undo);
        EXPECT_EQ(Enabled("EditMenu", "EditRedo"), c.redo);
        EXPECT_FALSE(Visible("EditMenu", "EditSep_Prefs"));
    }
}

TEST_F(PreviewMenus, ViewPreviewWindowHidesThisWindowItself)
{
    ASSERT_TRUE(window->isVisible());
    window->_ViewPreviewWindow_Action();
    // The action changes the manager's record at once. The widget is checked only after the
    // notification below.
    EXPECT_FALSE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMPreviewWindow::kWindowID));
    Notify(QStringLiteral("Set Preview window to be hidden."));
    EXPECT_FALSE(window->isVisible());
}

} // namespace

// ---- On screen, with a sample ----------------------------------------------------------------

namespace {

// The parameter is the language: true for German, false for English. It picks the texts typed in
// the test and the ending of the screenshot names.
class PreviewSampleOnScreen : public PreviewFixture, public ::testing::WithParamInterface<bool>
{
protected:
    // The sample's assignment in the test's language, with a page preview
    // of each page as the spreads' tests make them.
    void LoadSample()
    {
        // The language is set before the assignment and its window are made, so that their texts
        // are built in it.
        UseLanguage(GetParam());
        const QString folder = qmtest::MakeTempFolder(QStringLiteral("sample"));
        ASSERT_TRUE(previewtest::WriteSampleFolder(folder));
        sample = QMAssignment::New(session);
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(sample->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, true));
        // Opening the folder and loading the assignment are two steps, and the window is fetched
        // and shown only after both have succeeded.
        ASSERT_TRUE(sample->Load_Action());
        others.push_back(sample);
        shown = WindowOf(sample);
        ASSERT_NE(shown, nullptr);
        VizuModule_WindowManager::ShowWindowAndNotify(sample.get(), QMPreviewWindow::kWindowID, true, false);
        Notify(QStringLiteral("Show"), sample);
    }
    // For "spread" this gives preview_window_spread_de or preview_window_spread_en, so the two
    // runs do not overwrite each other's pictures.
    QString ShotName(const char* name) const
    {
        return QStringLiteral("preview_window_") + QLatin1String(name) +
               (GetParam() ? QStringLiteral("_de") : QStringLiteral("_en"));
    }

    std::shared_ptr<QMAssignment> sample;
    QMPreviewWindow* shown = nullptr;
};

TEST_P(PreviewSampleOnScreen, ASpreadWithOutlinesANoteAndCommentsAMasterAndTheBusyRow)
{
    SKIP_WITHOUT_X_SERVER();
    SKIP_WITHOUT_SAMPLE("interview.idml");
    LoadSample();
    // An X server shows a window some time after the request, so the test waits before it measures
    // text or takes a picture.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    PreviewPreferences::Set("QM1.9.0_ShowStoryOverlays", true);
    sample->SetPref(QStringLiteral("Comments"), Variant(QStringLiteral("Please shorten the introduction.")));
    const QMNotePtr note = QMNote::New(sample->cp_Spreads()->GetCurrentIdx(), sample->cp_Spreads());
    sample->cp_Notes()->AddData(note, true);
    // Marks the preview as changed, so that the notification draws the new note and the comment
    // into it.
    sample->SetChanged(QMAssignment::kChangedPreview, true);
    Notify(QStringLiteral("Shown"), sample);
    EXPECT_EQ(qmtest::TextFitProblems(*shown), QStringList());
    SaveScreenshot(shown, ShotName("spread"));

    // A note added from the toolbar goes beside the one at its place, its words wrapped inside it.
    {
        // Set up before the signal, because the dialog is filled in and accepted while the emit is
        // still running; on the line after it the count is already 1.
        notedialogtest::WhenShown ok([&](QMNoteDialog* dialog) {
            dialog->teaInput()->setPlainText(GetParam() ? QStringLiteral("Überschriften kürzen")
                                                        : QStringLiteral("Shorten headlines"));
            dialog->psbOK()->click();
        });
        emit shown->bbnAddNote()->Action();
        ASSERT_EQ(ok.shown, 1);
    }
    sample->SetChanged(QMAssignment::kChangedPreview, true);
    Notify(QStringLiteral("Added"), sample);
    std::vector<QRectF> boxes;
    for (const VizuDataObjPtr& data : sample->cp_Notes()->GetDataValues()) {
        const QMNotePreviewPtr box = std::dynamic_pointer_cast<QMNote>(data)->cp_Preview();
        // Both boxes are given the same drawn size before they are read, so that their rectangles
        // are in the same pixels and can be compared.
        box->SetGraphicsWidth(shown->cnvPreview()->drawWidth());
        box->SetGraphicsHeight(shown->cnvPreview()->drawHeight());
        boxes.emplace_back(box->cp_ALeft(), box->cp_ATop(), box->cp_AWidth(), box->cp_AHeight());
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(boxes[0].intersects(boxes[1]));
    SaveScreenshot(shown, ShotName("note_beside"));

    // Hovered but not pressed. It is set before zooming, so the redraw for the zoom step shows the
    // button in the picture.
    shown->cnvPreview()->SetCommentHideButtonState(true, false);
    shown->_ViewZoomIn_Action();
    // The page, now taller than the view, scrolls up and down.
    EXPECT_TRUE(shown->sbrVertical()->isVisible());
    SaveScreenshot(shown, ShotName("zoomed_hover"));

    sample->cp_Spreads()->SelectCurrentByIdx(0);
    Notify(QStringLiteral("Master"), sample);
    EXPECT_TRUE(shown->cnvPreview()->isMasterSpread());
    SaveScreenshot(shown, ShotName("master"));

    VizuModule_Tasks::SetCurrentTask(std::make_shared<qmtest::RunningTask>());
    VizuTask::SetTaskMessage(GetParam() ? QStringLiteral("Speichert Frettle-Set...")
                                        : QStringLiteral("Saving Frettle Set..."));
    Notify(QStringLiteral("Running Task"), sample);
    SaveScreenshot(shown, ShotName("busy"));
    // Ends the busy state in the shared module, so that the next test does not start with a
    // running task.
    VizuModule_Tasks::SetCurrentTask(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, PreviewSampleOnScreen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("de") : std::string("en"); });

} // namespace
