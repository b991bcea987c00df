// The preview window on real assignments: made by the assignment's window
// factory, laid out for the window's size, following its assignment's
// notifications by change code, drawing the spread with its outlines, notes
// and comments, zooming and scrolling, and running its toolbar and menus.

#include "app/application/QMMenuBar.h"
#include "library/core/VizuInterfaces.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuCanvas.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "model/assignment/QMAssignment.h"
#include "model/notes/QMActions.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotePreview.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMStoryPreview.h"
#include "PreviewWindowTestSupport.h"
#include "tests/common/GuiTestHelpers.h"
#include "tests/common/RunningTask.h"
#include "tests/common/TextFit.h"

#include <cmath>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QWheelEvent>

namespace {

using previewtest::PreviewFixture;
using previewtest::PreviewPreferences;

// ---- Layout -----------------------------------------------------------------------------------

TEST_F(PreviewFixture, TheAssignmentMakesItAsWindow101AtItsDesignPlaces)
{
    // Load() only registers the window, and nothing here calls ShowWindow(), so the rectangles
    // checked are those of the construction, before any resize or update.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->ContentSize(), QSize(810, 450));
    // The names pair each control with its rectangle in the table below, so a control added to one
    // list needs its entry in the other.
    const windowtest::NamedControls controls{
        {"cnvPreview", window->cnvPreview()},
        {"bbnNextStory", window->bbnNextStory()},
        {"bbnPreviousStory", window->bbnPreviousStory()},
        {"bbnToggleNotes", window->bbnToggleNotes()},
        {"bbnAddNote", window->bbnAddNote()},
        {"bbnPreviousSpread", window->bbnPreviousSpread()},
        {"bbnNextSpread", window->bbnNextSpread()},
        {"bbnZoomIn", window->bbnZoomIn()},
        {"bbnFrettleStory", window->bbnFrettleStory()},
        {"bbnZoomOut", window->bbnZoomOut()},
        {"bbnZoomToFit", window->bbnZoomToFit()},
        {"labStatus", window->labStatus()},
        {"bbnCancel", window->bbnCancel()},
        {"prbBusy", window->prbBusy()},
        {"bbnToggleStoryOverlays", window->bbnToggleStoryOverlays()},
        {"bbnSaveAssignment", window->bbnSaveAssignment()},
        {"bbnSendBackAssignment", window->bbnSendBackAssignment()},
    };
    windowtest::ExpectRects(controls, {
                                          {"cnvPreview", {10, 70, 790, 350}},
                                          {"bbnNextStory", {187, 10, 45, 20}},
                                          {"bbnPreviousStory", {132, 10, 45, 20}},
                                          {"bbnToggleNotes", {360, 7, 30, 24}},
                                          {"bbnAddNote", {303, 10, 40, 20}},
                                          {"bbnPreviousSpread", {17, 10, 45, 20}},
                                          {"bbnNextSpread", {72, 10, 45, 20}},
                                          {"bbnZoomIn", {477, 10, 45, 20}},
                                          {"bbnFrettleStory", {247, 10, 40, 20}},
                                          {"bbnZoomOut", {538, 10, 45, 20}},
                                          {"bbnZoomToFit", {604, 10, 45, 20}},
                                          {"labStatus", {140, 428, 645, 15}},
                                          {"bbnCancel", {10, 425, 20, 20}},
                                          {"prbBusy", {35, 430, 100, 10}},
                                          {"bbnToggleStoryOverlays", {420, 7, 30, 24}},
                                          {"bbnSaveAssignment", {675, 10, 40, 20}},
                                          {"bbnSendBackAssignment", {750, 10, 40, 20}},
                                      });
    // English captions fit the design's labels as they are.
    const std::pair<QLabel*, QRect> labels[] = {
        {window->labNextStory(), {185, 35, 50, 30}},
        {window->labPreviousStory(), {130, 35, 50, 30}},
        {window->labNextSpread(), {70, 35, 50, 30}},
        {window->labPreviousSpread(), {15, 35, 50, 30}},
        {window->labAddNote(), {300, 35, 45, 30}},
        {window->labToggleNotes(), {345, 35, 60, 30}},
        {window->labFrettleStory(), {245, 35, 45, 30}},
        {window->labZoomOut(), {535, 35, 55, 30}},
        {window->labZoomToFit(), {600, 35, 55, 30}},
        {window->labZoomIn(), {470, 35, 55, 30}},
        {window->labToggleStoryOverlays(), {405, 35, 60, 30}},
        {window->labSaveAssignment(), {665, 35, 60, 30}},
    };
    // Each label reaches up to its button (5 pixels), its text where the design has it.
    for (const auto& [label, rect] : labels) {
        // The table holds the design's rectangles, and only the top edge moves: {185, 35, 50, 30}
        // becomes {185, 30, 50, 35}. Its top then meets the lower edge of a button at 10 with
        // height 20, while the bottom stays at 65.
        EXPECT_EQ(label->geometry(), rect.adjusted(0, -5, 0, 0)) << label->text().toStdString();
        // The contents begin 5 pixels below the raised top, so for a label now starting at 30 the
        // text area still starts at 35.
        EXPECT_EQ(label->contentsRect().top(), 5) << label->text().toStdString();
    }
    // Set-up: the busy row hidden and empty, the send-back pair hidden, toggles.
    EXPECT_TRUE(window->bbnCancel()->isHidden());
    // isHidden() is asked rather than isVisible(), because the window itself is not shown yet and
    // isVisible() would be false for every child, hidden on purpose or not.
    EXPECT_TRUE(window->prbBusy()->isHidden());
    // With its minimum at Qt's default of 0, a maximum of 0 turns the bar into a busy indicator
    // that shows movement and no percentage.
    EXPECT_EQ(window->prbBusy()->maximum(), 0);
    EXPECT_EQ(window->labStatus()->text(), QString());
    EXPECT_TRUE(window->bbnSendBackAssignment()->isHidden());
    EXPECT_TRUE(window->labSendBackAssignment()->isHidden());
    EXPECT_TRUE(window->bbnToggleNotes()->cp_Toggle());
    EXPECT_TRUE(window->bbnToggleStoryOverlays()->cp_Toggle());
    EXPECT_FALSE(window->bbnZoomIn()->cp_Toggle());
    EXPECT_EQ(window->labNextSpread()->text(), QStringLiteral("Next\nSpread"));
    // The caption shares its button's tool tip, so pointing at either gives the same help.
    EXPECT_EQ(window->labNextSpread()->toolTip(), window->bbnNextSpread()->toolTip());
    // Zoom steps are counted from 0, and step 0 stands for the factor 1.0.
    EXPECT_EQ(window->cnvPreview()->zoom(), 1.0);
    EXPECT_EQ(window->cnvPreview()->zoomNumber(), 0);
}

// One window size with the places expected for it. Only values that change with the size are kept
// here; the fixed left edges and sizes of the cancel button and the busy bar are written in the
// test.
struct LayoutCase
{
    const char* name;
    QSize content;
    QRect canvas;
    QRect status;
    int cancelTop;
    int busyTop;
};

// Joins the fixture with a parameter, as TEST_P needs. SetUp() runs anew for each case, so no size
// inherits the layout of the one before.
class PreviewLayoutOnScreen : public PreviewFixture, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(PreviewLayoutOnScreen, TheCanvasAndTheBusyRowFollowTheSizeAndTheToolbarStays)
{
    SKIP_WITHOUT_X_SERVER();
    const LayoutCase& c = GetParam();
    ShowWindow();
    // ResizeContent() also runs the pending events, so the layout has followed the new size before
    // any geometry is read.
    ResizeContent(c.content.width(), c.content.height());
    // An assertion, not an expectation: if the window did not take the size asked for, every
    // rectangle below would be compared with the wrong base.
    ASSERT_EQ(window->ContentSize(), c.content);
    EXPECT_EQ(window->cnvPreview()->geometry(), c.canvas);
    EXPECT_EQ(window->labStatus()->geometry(), c.status);
    EXPECT_EQ(window->bbnCancel()->geometry(), QRect(10, c.cancelTop, 20, 20));
    EXPECT_EQ(window->prbBusy()->geometry(), QRect(35, c.busyTop, 100, 10));
    // One toolbar button stands for the row: it has the same rectangle at 740, 810 and 1000 pixels
    // of width.
    EXPECT_EQ(window->bbnZoomToFit()->geometry(), QRect(604, 10, 45, 20));
    // Every control still shown lies inside the window.
    EXPECT_LE(window->labSaveAssignment()->geometry().right() + 1, c.content.width());
    // The canvas was rendered at its new size.
    EXPECT_EQ(window->cnvPreview()->previewBuffer().size(), c.canvas.size());
}

// The canvas is 20 narrower and 100 lower than the content, and the status text 165 narrower: 1000
// by 600 gives a canvas of 980 by 500 and a status width of 835. The cancel button sits 25 above
// the lower edge (600 - 25 = 575), the busy bar 20 above it (580). The names become part of the
// test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PreviewLayoutOnScreen,
    ::testing::Values(LayoutCase{"Design", {810, 450}, {10, 70, 790, 350}, {140, 428, 645, 15}, 425, 430},
                      LayoutCase{"Larger", {1000, 600}, {10, 70, 980, 500}, {140, 578, 835, 15}, 575, 580},
                      LayoutCase{
                          "QuillmateMinimum", {740, 450}, {10, 70, 720, 350}, {140, 428, 575, 15}, 425, 430}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewFixture, QuillmatesMinimumWidthIs740AndTheSaveLabelEndsAt725)
{
    EXPECT_EQ(window->minimumWidth(), 740);
    // QRect::right() is left + width - 1, hence the + 1: the label starts at 665 and is 60 wide,
    // so it ends at 725. That leaves 15 pixels at the minimum width of 740; a wider label or a
    // smaller minimum must keep this margin in mind.
    EXPECT_EQ(window->labSaveAssignment()->geometry().right() + 1, 725);
}

// ---- Update cycle -----------------------------------------------------------------------------

struct UpdateCase
{
    const char* name;
    // The test sets the whole list before the first notification, and a second one goes out
    // without any code being set again.
    std::vector<int32_t> codes; // set before each notification, one list per notification
    int notifications;
    // Read only when notifications is 2 or more; cases with a single notification return before it
    // is compared.
    bool secondRenders;
    bool rendered;
};

class PreviewUpdateCycle : public PreviewFixture, public ::testing::WithParamInterface<UpdateCase>
{
};

// Detects a rendering by the cache key of the canvas's buffer, which changes when the picture is
// replaced or painted on. An equal key therefore means that the update left the canvas alone, and
// no pixels need comparing.
TEST_P(PreviewUpdateCycle, OnlyCodeThreeOrOneThousandRendersAndCodeThreeIsClearedAfterwards)
{
    const UpdateCase& c = GetParam();
    ShowWindow();
    ASSERT_TRUE(window->isVisible());
    // Taken after ShowWindow(), whose Notify() has already rendered the canvas and cleared
    // kChangedAll. Without that, the NoCode case could start with a change still pending and
    // render.
    const qint64 first = window->cnvPreview()->previewBuffer().cacheKey();
    for (const int32_t code : c.codes)
        assignment->SetChanged(code, true);
    // Delivered without the session's clearing of kChangedAll, to see it kept.
    for (VizuListenerObj* listener : assignment->GetListeners())
        listener->Notify(QStringLiteral("Update"));
    EXPECT_EQ(window->cnvPreview()->previewBuffer().cacheKey() != first, c.rendered);
    // The window may use code 1000 but must not clear it, since other listeners of the same
    // assignment may still have to see it. It is expected to be set exactly when the case put it
    // there.
    EXPECT_EQ(assignment->HasChangedFor(1000),
              std::find(c.codes.begin(), c.codes.end(), 1000) != c.codes.end());
    // Does by hand what Notify() does after its listeners, so that the check of code 3 and the
    // second round start from the state a normal delivery leaves.
    assignment->SetChanged(VizuSubjectObj::kChangedAll, false);
    EXPECT_FALSE(assignment->HasChangedFor(3));
    if (c.notifications < 2) return;
    // The key is taken again because the first notification may have changed it. In Code3Twice the
    // first round renders and uses up code 3, so the second finds nothing to do and this key must
    // stay.
    const qint64 second = window->cnvPreview()->previewBuffer().cacheKey();
    Notify(QStringLiteral("Again"));
    EXPECT_EQ(window->cnvPreview()->previewBuffer().cacheKey() != second, c.secondRenders);
}

// The two flags at the end of a case are secondRenders and then rendered, the later notification
// before the earlier one: Code3Twice with false, true renders at first and not again.
INSTANTIATE_TEST_SUITE_P(Codes, PreviewUpdateCycle,
                         ::testing::Values(UpdateCase{"NoCode", {}, 1, false, false},
                                           UpdateCase{"Code3", {3}, 1, false, true},
                                           UpdateCase{"Code1000Only", {1000}, 1, false, true},
                                           UpdateCase{"Code3Twice", {3}, 2, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewFixture, TheTitleTheModifiedMarkAndTheCurrentSpread)
{
    ShowWindow();
    // Without the program's session there is no spread title: the window's own title alone.
    EXPECT_EQ(window->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Preview Window"));
    // Qt keeps the placeholder [*] in windowTitle() and shows the modified mark in its place, so
    // the mark is read from isWindowModified() and the placeholder removed before titles are
    // compared.
    EXPECT_FALSE(window->isWindowModified());
    // Index 0 is the master spread M1, so 1 is S1: a freshly loaded assignment opens on its first
    // ordinary spread.
    EXPECT_EQ(window->cnvPreview()->spreadIdx(), 1);
    EXPECT_EQ(window->cnvPreview()->spreadTitle(), Spreads()->GetCurrentSpreadTitle());
    EXPECT_FALSE(window->cnvPreview()->isMasterSpread());
    EXPECT_FALSE(window->cnvPreview()->previewPicture().isNull());
    assignment->SetDirty();
    Notify(QStringLiteral("Dirty"));
    EXPECT_TRUE(window->isWindowModified());
}

// Shows that the window's own update has the last word on visibility, and that it hides the window
// without touching the registry.
TEST_F(PreviewFixture, AnExportedAssignmentHidesTheWindowWhateverTheRegistrySays)
{
    ShowWindow();
    ASSERT_TRUE(window->isVisible());
    assignment->SetPref(QStringLiteral("Exported"), Variant(true));
    Notify(QStringLiteral("Exported"));
    EXPECT_FALSE(window->isVisible());
    // The registry still counts the window as showing, so IsWindowShowing() alone does not tell
    // whether it is on the screen.
    EXPECT_TRUE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMPreviewWindow::kWindowID));
}

TEST_F(PreviewFixture, AnAssignmentNotLoadedHidesItsWindow)
{
    // With false, Load() stops after opening the folder and never runs Load_Action(), which gives
    // the state under test.
    const auto opened = Load(QStringLiteral("opened"), false);
    ASSERT_TRUE(opened);
    // Handed over before anything else can fail, so TearDown() runs its Destructor() even if the
    // test ends early.
    others.push_back(opened);
    // The registry takes the window down at the end.
    auto* other = QMPreviewWindow::New(535, 50, opened);
    VizuModule_WindowManager::RegisterWindow(opened.get(), QMPreviewWindow::kWindowID, other);
    VizuModule_WindowManager::ShowWindowAndNotify(opened.get(), QMPreviewWindow::kWindowID, true, false);
    // Shown directly, so that the update has a visible window to hide; otherwise the expectation
    // would hold without the update doing anything.
    other->show();
    other->Notify(QStringLiteral("Update"));
    EXPECT_FALSE(other->isVisible());
    // The registry is addressed by the assignment's raw pointer, so the entry is removed while the
    // assignment is still alive; TearDown() takes the assignment down later.
    VizuModule_WindowManager::UnregisterWindow(opened.get(), QMPreviewWindow::kWindowID);
}

TEST_F(PreviewFixture, ARunningTaskShowsTheBusyRowAndFreezesTitleAndCanvas)
{
    ShowWindow();
    const qint64 canvas = window->cnvPreview()->previewBuffer().cacheKey();
    const QString title = window->windowTitle();
    VizuModule_Tasks::SetCurrentTask(std::make_shared<qmtest::RunningTask>());
    VizuTask::SetTaskMessage(QStringLiteral("Saving Frettle Set..."));
    // A change is left pending on purpose. Without it the canvas would have no reason to render,
    // and the unchanged key below would say nothing about the task holding it back.
    assignment->SetChanged(QMAssignment::kChangedPreview, true);
    Notify(QStringLiteral("Running Task"));
    EXPECT_FALSE(window->bbnCancel()->isHidden());
    EXPECT_FALSE(window->prbBusy()->isHidden());
    EXPECT_FALSE(window->labStatus()->isHidden());
    EXPECT_EQ(window->labStatus()->text(), QStringLiteral("Saving Frettle Set..."));
    EXPECT_EQ(window->cnvPreview()->previewBuffer().cacheKey(), canvas);
    EXPECT_EQ(window->windowTitle(), title);
    // A message that differs only in letter case is shown.
    VizuTask::SetTaskMessage(QStringLiteral("saving frettle set..."));
    Notify(QStringLiteral("Running Task"));
    EXPECT_EQ(window->labStatus()->text(), QStringLiteral("saving frettle set..."));
    // Every entry but the story-outline pair is disabled; the notes toggle shows off.
    for (QWidget* control : std::initializer_list<QWidget*>{window->bbnNextSpread(), window->labNextSpread(),
                                                            window->bbnAddNote(), window->bbnToggleNotes(),
                                                            window->bbnSaveAssignment(), window->bbnZoomIn(),
                                                            window->labZoomIn(), window->bbnFrettleStory()})
        EXPECT_FALSE(control->isEnabled());
    // Off only for as long as the task runs: nobody clicks the toggle in this test, and it is on
    // again once the task has ended.
    EXPECT_FALSE(window->bbnToggleNotes()->Value());
    EXPECT_TRUE(window->bbnToggleStoryOverlays()->isEnabled());
    EXPECT_TRUE(window->labToggleStoryOverlays()->isEnabled());

    // The task is cleared before the notification, because the update looks at the current task to
    // decide between the busy row and the normal controls.
    VizuModule_Tasks::SetCurrentTask(nullptr);
    Notify(QStringLiteral("Finished Task"));
    EXPECT_TRUE(window->bbnCancel()->isHidden());
    EXPECT_TRUE(window->labStatus()->isHidden());
    // The text is emptied as well as hidden, so the next task cannot start with the message of the
    // last one.
    EXPECT_EQ(window->labStatus()->text(), QString());
    EXPECT_TRUE(window->bbnToggleNotes()->Value());
    EXPECT_TRUE(window->bbnZoomIn()->isEnabled());
}

} // namespace
