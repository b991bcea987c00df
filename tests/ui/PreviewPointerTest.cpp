// The preview's pointer and keys on a real window: hover, the note zones of a
// press, dragging and resizing notes with their undo, panning a zoomed
// spread, double-clicks and the removal keys.

#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuButton.h"
#include "model/assignment/QMAssignment.h"
#include "NoteDialogTestSupport.h"
#include "PreviewPointerSupport.h"
#include "tests/common/RunningTask.h"

#include <QPushButton>

namespace {

using previewtest::PointerFixture;
using VizuConstUtil_Dialog::e_DialogResult;

// Adds nothing to the shared fixture; it only gives the tests a suite name of their own.
class PreviewPointerOnScreen : public PointerFixture
{
};

// ---- Hover ---------------------------------------------------------------------------------------

TEST_F(PreviewPointerOnScreen, HoverNotifiesOncePerChangeAndSetsTheCursor)
{
    const QRectF b = BoxRect(2);
    struct Step
    {
        const char* name;
        QPoint at;
        int hoverID;
        QMNotes::e_HoverType kind;
        bool storyHovered;
        Qt::CursorShape cursor;
        // The running total since the messages were cleared, not the number sent by this step.
        int notifications;
    };
    // The first move sets the hover state, which starts as none of the kinds.
    Move(QPoint(5, 601));
    // Drops what that first move sent, so the totals in the table start from 0.
    session->messages.clear();
    const Step steps[] = {
        {"empty canvas", QPoint(5, 600), -1, QMNotes::HoverNone, false, Qt::ArrowCursor, 0},
        {"story frame", StoryPoint(), -1, QMNotes::HoverNone, true, Qt::ArrowCursor, 1},
        {"resting on the frame", StoryPoint() + QPoint(1, 0), -1, QMNotes::HoverNone, true, Qt::ArrowCursor,
         1},
        {"body of B", At(b.center().x(), b.center().y()), 2, QMNotes::HoverNote, false, Qt::ArrowCursor, 2},
        {"B's delete square outside it", At(b.left() - 5, b.top() - 5), 2, QMNotes::HoverDelete, false,
         Qt::ArrowCursor, 3},
        {"still there", At(b.left() - 4, b.top() - 5), 2, QMNotes::HoverDelete, false, Qt::ArrowCursor, 3},
        {"back to nothing", QPoint(5, 600), -1, QMNotes::HoverNone, false, Qt::ArrowCursor, 4},
    };
    // The steps depend on their order, as each starts from the hover the last one left. Going from
    // the story to B is one notification (1 to 2), not one for leaving and one for entering; going
    // from B's body to its delete square is another (2 to 3), though the note is the same.
    for (const Step& s : steps) {
        Move(s.at);
        EXPECT_EQ(Notes()->GetHoverID(), s.hoverID) << s.name;
        // With no note hovered the hover type is not checked, so the kind given in those rows has
        // no effect.
        if (s.hoverID >= 0) {
            EXPECT_EQ(Notes()->cp_HoverType(), s.kind) << s.name;
        }
        EXPECT_EQ(Stories()->HasHover(), s.storyHovered) << s.name;
        EXPECT_EQ(Canvas()->cursor().shape(), s.cursor) << s.name;
        EXPECT_EQ(Sent(QStringLiteral("Selected Hover Object")), s.notifications) << s.name;
    }
    // Zoomed, empty canvas offers the open hand, objects the arrow.
    emit window->bbnZoomIn()->Action();
    // The same point gave the arrow while the spread was fitted, so the zoom alone accounts for
    // the change of cursor.
    Move(QPoint(5, 600));
    EXPECT_EQ(Canvas()->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(PreviewPointerOnScreen, TheHideButtonsHoverFollowsOnlyOverEmptyCanvas)
{
    // The hide button belongs to the comment box, so the assignment needs a comment, and the
    // window has to be told of it, before the button has any bounds.
    assignment->SetPref(QStringLiteral("Comments"), Variant(QStringLiteral("Shorter, please.")));
    assignment->SetChanged(QMAssignment::kChangedPreview, true);
    Notify(QStringLiteral("Comments"));
    const auto bounds = window->cnvPreview()->commentHideButtonBounds();
    ASSERT_TRUE(bounds);
    // The middle of the button in canvas coordinates: edges at 700 and 720 give 710. The offsets
    // come off only where a point relative to the spread is wanted, as in the check below.
    const QPoint button(static_cast<int>((bounds->GetLeft() + bounds->GetRight()) / 2),
                        static_cast<int>((bounds->GetTop() + bounds->GetBottom()) / 2));
    ASSERT_EQ(window->cnvPreview()->GetPreviewObject(button.x() - window->cnvPreview()->previewOffsetX(),
                                                     button.y() - window->cnvPreview()->previewOffsetY()),
              nullptr)
        << "the button must lie over empty canvas for this test";
    // Entering the button sends one notification, moving within it none, and leaving it the
    // second.
    Move(button);
    EXPECT_EQ(Sent(QStringLiteral("Selected Hover Object")), 1);
    Move(button + QPoint(1, 1));
    EXPECT_EQ(Sent(QStringLiteral("Selected Hover Object")), 1);
    Move(QPoint(5, 600));
    EXPECT_EQ(Sent(QStringLiteral("Selected Hover Object")), 2);
    // Under a note the button's hover is not followed: entering the note is
    // one change, leaving the button within it none.
    const QMNotePreviewPtr box = Box(2);
    // Puts B's top left corner 40 to the left of and above the pointer. The two moves below then
    // lie 40 and 60 inside the note, while the second one leaves the button.
    box->MoveTo(button.x() - window->cnvPreview()->previewOffsetX() - 40,
                button.y() - window->cnvPreview()->previewOffsetY() - 40);
    Move(button);
    EXPECT_EQ(Sent(QStringLiteral("Selected Hover Object")), 3);
    Move(button + QPoint(20, 20));
    EXPECT_EQ(Sent(QStringLiteral("Selected Hover Object")), 3);
    // Takes B away from the button again, so that the click reaches the button and not the note.
    box->MoveTo(0, 0);
    // A release on the button hides the box.
    Click(button);
    EXPECT_TRUE(window->cnvPreview()->commentHidden());
}

// ---- Click ---------------------------------------------------------------------------------------

TEST_F(PreviewPointerOnScreen, AClickOnAStoryMakesItCurrentKeepsTheSpreadAndTheFrettlingWindowFollows)
{
    // Note A is made current first; otherwise the check below that no note is current would hold
    // even if the click left the notes alone.
    Notes()->SelectNoteByID(1, QMNotes::SelectedNote);
    Click(StoryPoint());
    ASSERT_TRUE(Stories()->HasCurrent());
    const auto story = std::dynamic_pointer_cast<QMStoryPreview>(window->cnvPreview()->previewObject());
    ASSERT_NE(story, nullptr);
    // The current story is compared with the object the canvas itself holds after the click, so
    // the test needs no fixed story ID.
    EXPECT_EQ(Stories()->GetCurrentID().ToText(), story->cp_StoryID());
    EXPECT_FALSE(Notes()->HasCurrent());
    EXPECT_EQ(Spreads()->GetCurrentIdx(), 1);
    // Either message will do: the test asks that one of the two was sent, not which.
    EXPECT_TRUE(session->messages.contains(QStringLiteral("Set Story #1")) ||
                session->messages.contains(QStringLiteral("Set Story #2")));

    // A click on empty canvas clears the story selected above and selects no note in its place.
    Click(QPoint(5, 600));
    EXPECT_FALSE(Stories()->HasCurrent());
    EXPECT_FALSE(Notes()->HasCurrent());
}

// One press on note B and what must come of it.
struct ZoneCase
{
    // Also becomes the last part of the test's name, so it must be unique in the table and hold no
    // spaces.
    const char* name;
    // Offsets from B's corners: 0 top-left, 1 bottom-right, 2 centre.
    int corner;
    // Added to the chosen corner in units of the drawn spread; negative values go left and up.
    QPointF offset;
    // What the scripted question answers, with neverShow as its second value. In rows that ask
    // nothing neither is used.
    e_DialogResult answer;
    bool neverShow;
    bool removed;
    // Checked only if the note stays; in rows that remove it the value has no effect.
    QMNotes::e_SelectedType kind;
    bool asked;
};

// Runs the fixture's SetUp afresh for each row, so a note removed or a question silenced by one
// row's press is set up again from the two hand-made notes.
class PreviewNoteZonesOnScreen : public PointerFixture, public ::testing::WithParamInterface<ZoneCase>
{
};

TEST_P(PreviewNoteZonesOnScreen, APressSelectsByZoneAndTheDeleteSquareAsks)
{
    const ZoneCase& c = GetParam();
    // The script reads this member when the question is asked, so setting it before the click is
    // enough.
    answer = {c.answer, c.neverShow, true};
    const QRectF b = BoxRect(2);
    const QPointF base = c.corner == 0 ? b.topLeft() : c.corner == 1 ? b.bottomRight() : b.center();
    // At rounds up, so that the spread point with its fraction dropped is the one meant. With a
    // wanted x of 287.4 and an offset of 20.25 the canvas point is 308; less the offset that is
    // 287.75, and so 287.
    Click(At(base.x() + c.offset.x(), base.y() + c.offset.y()));
    EXPECT_EQ(asked.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(Note(2) == nullptr, c.removed);
    EXPECT_TRUE(Note(1));
    if (!c.removed) {
        EXPECT_EQ(CurrentNote(), 2);
        EXPECT_EQ(Notes()->cp_SelectedType(), c.kind);
    }
    EXPECT_FALSE(Stories()->HasCurrent());
    // Only a removal can be undone; selecting a note by a press records no step.
    EXPECT_EQ(Actions()->CanUndo(), c.removed);
    if (c.removed) {
        // Besides checking the undo, this brings B back for the second removal below.
        Actions()->Undo();
        EXPECT_TRUE(Note(2));
    }
    // Silenced: the next removal asks nothing.
    if (c.neverShow) {
        // Forgets the first question, so that a second one would show. The rectangle b still fits,
        // because the undo has put the note back where it was.
        asked.clear();
        Click(At(b.left(), b.top()));
        EXPECT_TRUE(asked.empty());
        EXPECT_EQ(Note(2), nullptr);
    }
}

// The resize rows press 3 and 9.5 inside the bottom right corner, the delete rows 3 inside and 6
// outside the top left one. The square thus reaches beyond the box, and a press there must still
// find the note.
INSTANTIATE_TEST_SUITE_P(
    Zones, PreviewNoteZonesOnScreen,
    ::testing::Values(
        ZoneCase{"Body", 2, {0, 0}, e_DialogResult::OK, false, false, QMNotes::SelectedNote, false},
        ZoneCase{
            "ResizeCorner", 1, {-3, -3}, e_DialogResult::OK, false, false, QMNotes::SelectedResize, false},
        ZoneCase{"ResizeCornerEdge",
                 1,
                 {-9.5, -9.5},
                 e_DialogResult::OK,
                 false,
                 false,
                 QMNotes::SelectedResize,
                 false},
        ZoneCase{"DeleteRemove", 0, {3, 3}, e_DialogResult::OK, false, true, QMNotes::SelectedNote, true},
        ZoneCase{
            "DeleteOutsideRemove", 0, {-6, -6}, e_DialogResult::OK, false, true, QMNotes::SelectedNote, true},
        ZoneCase{
            "DeleteCancel", 0, {3, 3}, e_DialogResult::Cancel, false, false, QMNotes::SelectedNote, true},
        ZoneCase{"DeleteNeverShow", 0, {3, 3}, e_DialogResult::OK, true, true, QMNotes::SelectedNote, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Drag ----------------------------------------------------------------------------------------

struct DragCase
{
    const char* name;
    // The press lands in B's resize corner, else in its body.
    bool resize;
    // Pointer offsets from the press point, one per drag event.
    std::vector<QPoint> path;
    // After each event: the box's left and top for a move, its right and
    // bottom for a resize. "l+n", "t+n", "r+n", "b+n": from the box at the
    // press; "W", "H": the drawn spread's size; "W-w", "H-h": less the box's.
    std::vector<std::pair<const char*, const char*>> expected;
};

class PreviewNoteDragOnScreen : public PointerFixture, public ::testing::WithParamInterface<DragCase>
{
protected:
    // Turns a table entry into a coordinate. With a start box whose left is 150, "l+10" takes 150
    // as its base, reads "+10" from the rest and gives 160; "l-4" gives 146. An entry without a
    // letter, such as "0", has base 0 and is read whole.
    double Value(const char* text, const QRectF& start) const
    {
        const QString t = QString::fromLatin1(text);
        // The four fixed words come before the general form, because they begin with a letter too
        // but have no number after it.
        if (t == QLatin1String("W")) return window->cnvPreview()->drawWidth();
        if (t == QLatin1String("H")) return window->cnvPreview()->drawHeight();
        if (t == QLatin1String("W-w")) return window->cnvPreview()->drawWidth() - start.width();
        if (t == QLatin1String("H-h")) return window->cnvPreview()->drawHeight() - start.height();
        const QChar edge = t[0];
        const double base = edge == QLatin1Char('l')   ? start.left()
                            : edge == QLatin1Char('t') ? start.top()
                            : edge == QLatin1Char('r') ? start.right()
                            : edge == QLatin1Char('b') ? start.bottom()
                                                       : 0;
        return base + (edge.isLetter() ? t.mid(1) : t).toDouble();
    }
};

TEST_P(PreviewNoteDragOnScreen, ADragFollowsThePointerWithinTheLimits)
{
    const DragCase& c = GetParam();
    // Read before the press: the expected values and the undo check both refer to this box, not to
    // the one of the step before.
    const QRectF start = BoxRect(2);
    const QPoint press =
        c.resize ? At(start.right() - 3, start.bottom() - 3) : At(start.center().x(), start.center().y());
    Press(press);
    for (size_t i = 0; i < c.path.size(); ++i) {
        // Offsets count from the press, not from the last event. In MoveFollows, 10 and then -4
        // end 4 to the left of the start, not 6 to the right.
        Move(press + c.path[i], Qt::LeftButton);
        // Hides the fixture's clock counter of the same name within the loop; the clock goes on
        // using the member.
        const QRectF now = BoxRect(2);
        const double x = Value(c.expected[i].first, start);
        const double y = Value(c.expected[i].second, start);
        // A resize must leave the top left corner in place and a move must leave the size as it
        // was, so each kind also checks the part that may not change.
        if (c.resize) {
            EXPECT_NEAR(now.right(), x, 0.01) << c.name << " step " << i;
            EXPECT_NEAR(now.bottom(), y, 0.01) << c.name << " step " << i;
            EXPECT_EQ(now.topLeft(), start.topLeft()) << c.name << " step " << i;
        } else {
            EXPECT_NEAR(now.left(), x, 0.01) << c.name << " step " << i;
            EXPECT_NEAR(now.top(), y, 0.01) << c.name << " step " << i;
            EXPECT_EQ(now.size(), start.size()) << c.name << " step " << i;
        }
    }
    // Taken before the release, which comes at the last point of the path and so adds no movement;
    // the redo must give back this very box.
    const QRectF dragged = BoxRect(2);
    Release(press + c.path.back());
    ASSERT_TRUE(Actions()->CanUndo());
    EXPECT_TRUE(assignment->IsDirty());
    // Undo gives the box back and selects the note again; redo repeats the drag.
    Notes()->SelectNothing();
    // As nothing is selected at this point, note 2 can become current only through the undo.
    Actions()->Undo();
    EXPECT_EQ(CurrentNote(), 2);
    EXPECT_EQ(BoxRect(2), start);
    Actions()->Redo();
    EXPECT_EQ(BoxRect(2), dragged);
}

// In the rows that run into a limit, a later event counts from the last free point and starts from
// the edge where the box stopped. ResizeStopsAtTheSpreadsEdges shows it: 5 beyond the press would
// take the edge to W + 5, which is cut back to W.
INSTANTIATE_TEST_SUITE_P(
    Table, PreviewNoteDragOnScreen,
    ::testing::Values(
        DragCase{"MoveFollows", false, {{10, 15}, {-4, 2}}, {{"l+10", "t+15"}, {"l-4", "t+2"}}},
        // Flush at the edge; it follows again once the pointer passes the
        // last point where the box moved freely (here the press point).
        DragCase{"MoveStopsFlushLeftAndFollowsAgain",
                 false,
                 {{-400, 0}, {-200, 0}, {10, 0}},
                 {{"0", "t+0"}, {"0", "t+0"}, {"10", "t+0"}}},
        DragCase{"MoveStopsFlushTopThenBottom", false, {{0, -400}, {0, 900}}, {{"l+0", "0"}, {"l+0", "H-h"}}},
        DragCase{"MoveStopsFlushRight", false, {{900, 0}}, {{"W-w", "t+0"}}},
        DragCase{"ResizeStopsAt70", true, {{-200, -200}, {-150, -150}}, {{"l+70", "t+70"}, {"l+70", "t+70"}}},
        DragCase{"ResizeGrows", true, {{12, 7}}, {{"r+12", "b+7"}}},
        DragCase{"ResizeStopsAtTheSpreadsEdges", true, {{900, 900}, {5, 5}}, {{"W", "H"}, {"W", "H"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewPointerOnScreen, AMoveFlushAtAnEdgeFollowsAgainOnlyBeyondTheLastFreePoint)
{
    const QRectF start = BoxRect(2);
    const QPoint press = At(start.center().x(), start.center().y());
    // The way from the box to the spread's left edge. Say it is 150: the moves to -20, -200, -25
    // and -10 then give a left of 130, 0, 0 and 10.
    const double room = start.left();
    Press(press);
    // Free: 20 to the left. Then past the edge, then back right but short of
    // where the box met the edge: it stays flush.
    Move(press + QPoint(-20, 0), Qt::LeftButton);
    EXPECT_NEAR(BoxRect(2).left(), room - 20, 0.01);
    // Goes about 50 beyond the edge whatever size the spread is drawn at, as the distance is
    // worked out from the box's own position.
    Move(press + QPoint(-static_cast<int>(room) - 50, 0), Qt::LeftButton);
    EXPECT_NEAR(BoxRect(2).left(), 0, 0.01);
    Move(press + QPoint(-25, 0), Qt::LeftButton);
    EXPECT_NEAR(BoxRect(2).left(), 0, 0.01);
    // Beyond the last free point (-20) it follows from the edge.
    Move(press + QPoint(-10, 0), Qt::LeftButton);
    // The pointer is now 10 to the right of the last free point (-10 against -20), so the box lies
    // 10 from the edge and not at its old distance less 10.
    EXPECT_NEAR(BoxRect(2).left(), 10, 0.01);
    Release(press + QPoint(-10, 0));
}

TEST_F(PreviewPointerOnScreen, CrossedResizeLimitsPutTheRightEdgeAtLeftPlus70OrAtTheSpreadsEdge)
{
    // A box 40 wide whose left edge lies 50 from the spread's right edge.
    const QMNotePreviewPtr box = Box(2);
    // Makes the two limits contradict each other. On a spread drawn 500 wide the box runs from 450
    // to 490; a least width of 70 asks for a right edge of 520, but the spread ends at 500.
    box->MoveTo(window->cnvPreview()->drawWidth() - 50, 200);
    box->ResizeTo(40, 40);
    // With A selected, B and its resize corner can become the selection only through the press
    // below.
    Notes()->SelectNoteByID(1, QMNotes::SelectedNote);
    const QPoint press = At(box->cp_ARight() - 2, box->cp_ABottom() - 2);
    Press(press);
    // If the press had landed in the body, the moves below would shift the box instead of resizing
    // it.
    ASSERT_EQ(Notes()->cp_SelectedType(), QMNotes::SelectedResize);
    const double left = box->cp_ALeft();
    Move(press + QPoint(5, 0), Qt::LeftButton);
    // A small step gives way to the least width, even beyond the spread: 520 in the example above.
    EXPECT_NEAR(BoxRect(2).right(), left + 70, 0.01);
    Move(press + QPoint(40, 0), Qt::LeftButton);
    // A pull of 40 from the press ends at the spread's edge instead, 500 in the example, which
    // leaves the box narrower than 70.
    EXPECT_NEAR(BoxRect(2).right(), window->cnvPreview()->drawWidth(), 0.01);
    EXPECT_NEAR(BoxRect(2).left(), left, 0.01);
    Release(press + QPoint(40, 0));
}

TEST_F(PreviewPointerOnScreen, APressWithoutMovementRecordsNothingAndOnePixelRecordsAStep)
{
    // The checks for a dirty assignment below mean something only if it starts out unchanged.
    ASSERT_FALSE(assignment->IsDirty());
    const QRectF start = BoxRect(2);
    const QPoint press = At(start.center().x(), start.center().y());
    // The path holds the press point itself, so a move event does arrive, only without any
    // distance.
    Drag(press, {press});
    EXPECT_FALSE(Actions()->CanUndo());
    EXPECT_FALSE(assignment->IsDirty());
    EXPECT_EQ(BoxRect(2), start);

    // A note has no threshold to overcome, unlike the panning of the spread: one pixel already
    // counts as a drag.
    Drag(press, {press + QPoint(1, 0)});
    EXPECT_TRUE(Actions()->CanUndo());
    EXPECT_TRUE(assignment->IsDirty());
    EXPECT_NEAR(BoxRect(2).left(), start.left() + 1, 0.01);
    // A new drag after an undo empties the redo history.
    Actions()->Undo();
    // Makes sure there is something to redo, so that its absence after the next drag is that
    // drag's doing.
    ASSERT_TRUE(Actions()->CanRedo());
    Drag(press, {press + QPoint(0, 3)});
    EXPECT_FALSE(Actions()->CanRedo());
}

TEST_F(PreviewPointerOnScreen, ADragWhosePressWasNotHandledMovesNothing)
{
    const QRectF start = BoxRect(2);
    const QPoint at = At(start.center().x(), start.center().y());
    // A click on B, then drag events with no press of their own, as when the
    // press came while the window was busy with a notification.
    Click(at);
    // Calls the handlers directly, in canvas coordinates, because QTest's events would need a
    // press first. The earlier click has selected B, and that alone must not be enough to move it.
    window->cnvPreview_MouseDrag(at.x() + 30, at.y() + 30);
    window->cnvPreview_MouseUp(at.x() + 30, at.y() + 30);
    EXPECT_EQ(BoxRect(2), start);
    EXPECT_FALSE(Actions()->CanUndo());
    EXPECT_FALSE(assignment->IsDirty());
    // Likewise after a committed drag.
    Drag(at, {at + QPoint(5, 0)});
    const QRectF dragged = BoxRect(2);
    // The drag just committed must not be taken up again: a pointer 40 away leaves the box where
    // the release put it.
    window->cnvPreview_MouseDrag(at.x() + 40, at.y());
    window->cnvPreview_MouseUp(at.x() + 40, at.y());
    EXPECT_EQ(BoxRect(2), dragged);
    // One undo empties the history, which shows that the stray events added no second step.
    Actions()->Undo();
    EXPECT_FALSE(Actions()->CanUndo());
}

TEST_F(PreviewPointerOnScreen, ARemovalQuestionFromAPressLeavesNoDragPending)
{
    // Cancel keeps the note, so there is still a box that a forgotten drag could move.
    answer = {e_DialogResult::Cancel, false, true};
    const QRectF b = BoxRect(2);
    const QPoint square = At(b.left() + 2, b.top() + 2);
    // The question took the press's release: only moves follow.
    Press(square);
    // The question is asked within the press itself, before any move or release has been sent.
    ASSERT_EQ(asked.size(), 1u);
    // First a move with the button still reported as held, then one without: neither may drag the
    // note.
    Move(square + QPoint(30, 30), Qt::LeftButton);
    Move(square + QPoint(40, 40));
    EXPECT_EQ(BoxRect(2), b);
    EXPECT_FALSE(Actions()->CanUndo());
    // The press still selects B although the removal was declined, and as a whole note, not by its
    // resize corner.
    EXPECT_EQ(CurrentNote(), 2);
    EXPECT_EQ(Notes()->cp_SelectedType(), QMNotes::SelectedNote);
    // A release that arrives late must not record a step either.
    Release(square + QPoint(40, 40));
    EXPECT_FALSE(Actions()->CanUndo());
}

// ---- Pan -----------------------------------------------------------------------------------------

TEST_F(PreviewPointerOnScreen, PanningWaitsForItsThresholdAndStaysWhenMovedBackInside)
{
    const QPoint press(600, 500);
    // The press must land on empty canvas; on an object it would start something other than a pan.
    ASSERT_EQ(window->cnvPreview()->GetPreviewObject(press.x() - window->cnvPreview()->previewOffsetX(),
                                                     press.y() - window->cnvPreview()->previewOffsetY()),
              nullptr);
    // Fitted: nothing pans.
    Drag(press, {press + QPoint(-100, -100)});
    EXPECT_EQ(window->cnvPreview()->dragX(), 0);
    EXPECT_EQ(window->cnvPreview()->dragY(), 0);

    for (int i = 0; i < 5; ++i)
        emit window->bbnZoomIn()->Action();
    ASSERT_EQ(window->cnvPreview()->zoomNumber(), 5);
    // Read from the canvas, since the threshold depends on it. The offsets 37 and 39 below lie on
    // either side of 5 × zoom, so they suit only a zoom between about 7.4 and 7.8; if the zoom
    // steps change, they must change too.
    const double zoom = window->cnvPreview()->zoom();
    const double startX = window->cnvPreview()->dragX();
    Press(press);
    Move(press + QPoint(-37, 0), Qt::LeftButton);
    EXPECT_EQ(window->cnvPreview()->dragX(), startX) << "inside the threshold of 5 × " << zoom;
    EXPECT_FALSE(window->cnvPreview()->isPanning());
    // The closed hand shows as soon as the press is held, before the threshold is passed.
    EXPECT_EQ(Canvas()->cursor().shape(), Qt::ClosedHandCursor);
    Move(press + QPoint(-39, 0), Qt::LeftButton);
    EXPECT_TRUE(window->cnvPreview()->isPanning());
    const double panned = window->cnvPreview()->dragX();
    // The pointer's way is divided by the zoom, and moving left raises dragX. All 39 pixels count,
    // not just those past the threshold: at a zoom of 7.6 that is about 5.13.
    EXPECT_NEAR(panned, startX + 39 / zoom, 0.01);
    Move(press + QPoint(-10, 0), Qt::LeftButton);
    // Ten pixels from the press is inside the threshold again. The view neither follows the
    // pointer back nor returns to its start, but keeps the last panned position.
    EXPECT_EQ(window->cnvPreview()->dragX(), panned);
    Release(press + QPoint(-10, 0));
}

// ---- Double-click and keys -----------------------------------------------------------------------

TEST_F(PreviewPointerOnScreen, ADoubleClickOnAStoryFrontsTheFrettlingWindowWithIt)
{
    // Replaces the fixture's advancing clock with one that stands still, so the two clicks are no
    // time apart and make a double-click.
    Canvas()->SetClock([] { return int64_t{1000}; });
    Click(StoryPoint());
    Click(StoryPoint());
    EXPECT_TRUE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMFrettlingWindow::kWindowID));
    EXPECT_TRUE(Stories()->HasCurrent());
    Notify(QStringLiteral("Frettling window shown"));
    // The cast gives null if no window is registered or if it is of another type, and both end the
    // test here.
    auto* frettling = qobject_cast<QMFrettlingWindow*>(
        VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMFrettlingWindow::kWindowID));
    ASSERT_NE(frettling, nullptr);
    EXPECT_TRUE(frettling->isVisible());
}

TEST_F(PreviewPointerOnScreen, ADoubleClickOnANoteOpensTheNoteDialog)
{
    Canvas()->SetClock([] { return int64_t{1000}; });
    const QRectF b = BoxRect(2);
    // Has to be ready before the second click, which shows the dialog and returns only after it
    // has been answered.
    notedialogtest::WhenShown ok([](QMNoteDialog* dialog) { dialog->psbOK()->click(); });
    Click(At(b.center().x(), b.center().y()));
    // A single click selects the note but opens nothing.
    EXPECT_EQ(ok.shown, 0);
    Click(At(b.center().x(), b.center().y()));
    EXPECT_EQ(ok.shown, 1);
    EXPECT_EQ(CurrentNote(), 2);
    // OK on an unchanged note leaves no step to undo.
    EXPECT_FALSE(Actions()->CanUndo());
}

TEST_F(PreviewPointerOnScreen, BackspaceAndDeleteRemoveTheSelectedNoteOnly)
{
    struct Case
    {
        const char* name;
        Qt::Key key;
        int selected;
        // Here it means that the key removes the note, so the number of notes falls by one.
        bool handled;
    };
    const Case cases[] = {
        {"backspace, nothing selected", Qt::Key_Backspace, -1, false},
        {"delete, nothing selected", Qt::Key_Delete, -1, false},
        {"backspace removes A", Qt::Key_Backspace, 1, true},
        {"delete removes B", Qt::Key_Delete, 2, true},
    };
    // A key other than the removal keys is reported as not handled.
    EXPECT_FALSE(window->Event_KeyDown(QStringLiteral("x")));
    // The rows share one assignment: two notes remain after the first two rows, one after the
    // third and none after the fourth.
    for (const Case& c : cases) {
        if (c.selected < 0)
            Notes()->SelectNothing();
        else
            Notes()->SelectNoteByID(c.selected, QMNotes::SelectedNote);
        // Counted anew for each row, as the rows before may have removed notes.
        const size_t before = Notes()->GetDataValues().size();
        // Through the window, as the platform delivers it, menu shortcuts first.
        QTest::keyClick(window->windowHandle(), c.key);
        EXPECT_EQ(Notes()->GetDataValues().size(), before - (c.handled ? 1 : 0)) << c.name;
        if (c.handled) {
            EXPECT_EQ(Note(c.selected), nullptr) << c.name;
        }
    }
    // Declined: the key is still handled.
    answer = {e_DialogResult::Cancel, false, true};
    // Takes back only the last removal, that of B, so there is a note to decline for.
    Actions()->Undo();
    Notes()->SelectNoteByID(2, QMNotes::SelectedNote);
    // Called directly because a simulated key press would not give the return value. 127 is the
    // delete character.
    EXPECT_TRUE(window->Event_KeyDown(QString(QChar(127))));
    EXPECT_TRUE(Note(2));
}

// ---- While a task runs ---------------------------------------------------------------------------

TEST_F(PreviewPointerOnScreen, WhileATaskRunsClicksDragsKeysAndAddNoteChangeNothing)
{
    // Makes a task count as running from here until it is cleared below, with no real save needed.
    VizuModule_Tasks::SetCurrentTask(std::make_shared<qmtest::RunningTask>());
    VizuModule_Log::TestCapture log;
    const QRectF b = BoxRect(2);
    const QPoint body = At(b.center().x(), b.center().y());
    Click(StoryPoint());
    // Sends two moves between press and release, to show that a longer drag still warns only once.
    Drag(body, {body + QPoint(20, 20), body + QPoint(40, 40)});
    // Selected directly, since the clicks are ignored; without it the Delete key would have no
    // note to act on.
    Notes()->SelectNoteByID(2, QMNotes::SelectedNote);
    QTest::keyClick(window, Qt::Key_Delete);
    emit window->bbnAddNote()->Action();
    // Two moves over the same outline, which together must give one warning and no hover.
    Move(StoryPoint());
    Move(StoryPoint() + QPoint(2, 0));
    // Cleared before the checks, so that a failing one can't leave the task set.
    VizuModule_Tasks::SetCurrentTask(nullptr);

    // Each check answers one of the gestures above: no story from the click, the box in place
    // after the drag, note 2 kept despite the key, two notes despite the button, and no hover from
    // the moves.
    EXPECT_FALSE(Stories()->HasCurrent());
    EXPECT_EQ(BoxRect(2), b);
    EXPECT_TRUE(Note(2));
    EXPECT_EQ(Notes()->GetDataValues().size(), 2u);
    EXPECT_FALSE(Actions()->CanUndo());
    EXPECT_FALSE(Stories()->HasHover());
    // One warning per gesture: the click, the drag, the key, the add and the hover.
    EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Warning).size(), 5)
        << log.Messages().join(QLatin1Char('\n')).toStdString();
}

} // namespace
