// Pointer and keys on the preview: hover feedback, presses that select,
// note drags and resizes with their undo step, panning a zoomed spread, the
// comments box's hide button, double-clicks and the removal keys.
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "model/assignment/QMAssignment.h"
#include "model/notes/QMAction_Note_Remove.h"
#include "model/notes/QMAction_Note_SetPreview.h"
#include "model/notes/QMActions.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotePreview.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMStoryPreview.h"
#include "model/stories/QMStories.h"
#include "ui/QMPreviewCanvas.h"

#include <cmath>

namespace {

// Pan distance in unzoomed units that tells a drag from a shaky click. At zoom 1.5 a move of 7
// pixels is 4.67 units and does nothing, while 8 pixels is 5.33 and pans.
constexpr double kPanThreshold = 5;

} // namespace

// ---- Running tasks -----------------------------------------------------------------------------

// A save on its own thread may be writing the notes and the stories: input
// that would change them is dropped, with one warning per gesture.
bool QMPreviewCanvas::RefuseWhileTaskRuns(const QString& method, bool warn)
{
    if (!VizuModule_Tasks::IsTaskRunning()) return false;
    if (warn)
        VizuModule_Log::LogWarning(QStringLiteral("QMPreviewWindow.") + method +
                                   QStringLiteral(" : Task is running, ignore changing the preview."));
    return true;
}

// ---- Press ---------------------------------------------------------------------------------------

bool QMPreviewCanvas::HandleEvent_MouseDown(int32_t x, int32_t y)
{
    if (IgnoresEvents() || IsContextualPress()) return true;
    // The refusal holds for the whole gesture: drags and a double-click stop at this flag without
    // a second warning, and the release clears it.
    m_gestureRefused = RefuseWhileTaskRuns(QStringLiteral("HandleEvent_MouseDown"), true);
    if (m_gestureRefused) return true;
    p_Drag = false;
    p_ModifiedNote = false;
    p_OriginalClickX = x;
    p_OriginalClickY = y;
    // DragPicture adds the pointer's distance to this starting pan. It runs only with a zoom step
    // above 0, so the values are not needed otherwise.
    if (p_ZoomNumber > 0) {
        p_OriginalDragX = p_DragX;
        p_OriginalDragY = p_DragY;
    }
    // The click position is relative to the spread, for hit tests on notes and stories.
    // p_OriginalClickX and p_OriginalClickY stay in canvas coordinates, since drags use only
    // differences.
    p_PreviewClickX = static_cast<int32_t>(std::trunc(x - p_PreviewOffsetX));
    p_PreviewClickY = static_cast<int32_t>(std::trunc(y - p_PreviewOffsetY));
    p_PreviewObject = GetPreviewObject(p_PreviewClickX, p_PreviewClickY);
    p_OriginalNote.reset();
    if (const auto box = std::dynamic_pointer_cast<QMNotePreview>(p_PreviewObject)) {
        // The copy is taken before any drag touches the box and holds the bounds that undo brings
        // back. It gets the ID looked up from the note list, because the box itself may not have
        // one yet.
        p_OriginalNote = std::dynamic_pointer_cast<QMNotePreview>(box->Clone());
        if (p_OriginalNote) p_OriginalNote->cp_NoteID(NoteIDOf(box));
    }
    HandleEvent_SelectPreviewObject();
    // The selection may have removed the pressed note.
    if (!std::dynamic_pointer_cast<QMNotePreview>(p_PreviewObject)) p_OriginalNote.reset();
    if (!p_CommentHidden && p_CommentHideButtonBounds) {
        // The button's bounds are in canvas coordinates, so they are compared with x and y and not
        // with the click relative to the spread.
        const bool inside = p_CommentHideButtonBounds->Contains(x, y);
        if (inside != p_CommentHideButtonSelected) {
            p_CommentHideButtonHover = false;
            p_CommentHideButtonSelected = inside;
            m_host.RefreshPreview();
        }
    }
    return true;
}

// ---- Drag ----------------------------------------------------------------------------------------

void QMPreviewCanvas::HandleEvent_MouseDrag(int32_t x, int32_t y)
{
    if (IgnoresEvents() || m_gestureRefused) return;
    // A task can start between press and drag. Setting the flag stops the rest of the gesture and
    // keeps the warning to one.
    if (RefuseWhileTaskRuns(QStringLiteral("HandleEvent_MouseDrag"), true)) {
        m_gestureRefused = true;
        return;
    }
    // An object of the note kind takes the drag even when DragNote then declines to move it, so
    // pressing on a note does not pan the spread.
    if (const auto box = std::dynamic_pointer_cast<QMNotePreview>(p_PreviewObject)) {
        DragNote(box, x, y);
        return;
    }
    if (p_ZoomNumber > 0) DragPicture(x, y);
}

void QMPreviewCanvas::DragPicture(int32_t x, int32_t y)
{
    setCursor(Qt::ClosedHandCursor);
    // The distance is measured from the press each time and not added up from event to event, so
    // rounding does not build up. Dragging 30 pixels to the left at zoom 1.5 raises the pan by 20
    // units.
    const double dx = (p_OriginalClickX - x) / p_Zoom;
    const double dy = (p_OriginalClickY - y) / p_Zoom;
    if (std::abs(dx) < kPanThreshold && std::abs(dy) < kPanThreshold) return;
    p_Drag = true;
    p_DragX = p_OriginalDragX + dx;
    p_DragY = p_OriginalDragY + dy;
    m_host.RefreshPreview();
}

void QMPreviewCanvas::DragNote(const std::shared_ptr<QMNotePreview>& box, int32_t x, int32_t y)
{
    // Without the copy from its press the move could not be undone.
    if (!p_OriginalNote) return;
    const double dx = p_OriginalClickX - x;
    const double dy = p_OriginalClickY - y;
    if (dx == 0 && dy == 0) return;
    p_ModifiedNote = true;
    // The box is measured against the drawn spread here, so its edges are in the same pixels as
    // the pointer's movement and need no division by the zoom.
    box->SetGraphicsWidth(p_DrawWidth);
    box->SetGraphicsHeight(p_DrawHeight);
    const double left = box->cp_ALeft();
    const double top = box->cp_ATop();
    // The top left corner stays fixed while resizing. The right edge is held between left +
    // kMinimumBox and the spread's edge: on a spread drawn 400 wide, a box from 300 to 390 pulled
    // 30 to the right wants 420, gets 400 and becomes 100 wide.
    if (SelectedTypeOf(box) == QMNotes::SelectedResize) {
        const auto limits = VizuBounds::New(left + kMinimumBox, top + kMinimumBox, p_DrawWidth, p_DrawHeight);
        const double wantedRight = box->cp_ARight() - dx;
        const double wantedBottom = box->cp_ABottom() - dy;
        const double right = limits->GetContainingX(wantedRight);
        const double bottom = limits->GetContainingY(wantedBottom);
        box->ResizeTo(right - left, bottom - top);
        // The reference point follows the pointer only on an axis where the full move was
        // possible. On a limited axis it stays, so the edge does not move back until the pointer
        // has returned past that point.
        if (right == wantedRight) p_OriginalClickX = x;
        if (bottom == wantedBottom) p_OriginalClickY = y;
    } else {
        // The limits apply to the top left corner, so the box's own size is taken off: a box 100
        // wide on a spread drawn 400 wide can have its left edge from 0 to 300. With the reference
        // point at 50 and the box at 0, a pointer at 30 leaves it there and one at 60 moves it to
        // 10.
        const auto limits =
            VizuBounds::New(0, 0, p_DrawWidth - box->cp_AWidth(), p_DrawHeight - box->cp_AHeight());
        const double wantedLeft = left - dx;
        const double wantedTop = top - dy;
        const double newLeft = limits->GetContainingX(wantedLeft);
        const double newTop = limits->GetContainingY(wantedTop);
        box->MoveTo(newLeft, newTop);
        if (dx != 0 && newLeft == wantedLeft) p_OriginalClickX = x;
        if (dy != 0 && newTop == wantedTop) p_OriginalClickY = y;
    }
    m_host.RefreshPreview();
}

// ---- Pointer move ----------------------------------------------------------------------------------

void QMPreviewCanvas::HandleEvent_MouseMove(int32_t x, int32_t y)
{
    if (IgnoresEvents() || p_PreviewPicture.isNull()) return;
    // A rest of the pointer during a task warns once, not at every move.
    if (RefuseWhileTaskRuns(QStringLiteral("HandleEvent_MouseMove"), !m_hoverRefused)) {
        m_hoverRefused = true;
        return;
    }
    m_hoverRefused = false;
    const double px = x - p_PreviewOffsetX;
    const double py = y - p_PreviewOffsetY;
    const auto notes = Notes();
    const auto stories = Stories();
    if (!notes || !stories) return;
    const auto hit = GetPreviewObject(px, py);
    bool changed = false;
    if (const auto box = std::dynamic_pointer_cast<QMNotePreview>(hit)) {
        p_Hover = true;
        const auto kind = DeleteButtonContains(*box, px, py) ? QMNotes::HoverDelete : QMNotes::HoverNote;
        // Both hover calls run before their results are joined. Written as one expression with ||,
        // a change in the notes would skip the call for the stories and leave an old hover mark
        // there.
        const bool notesChanged = notes->SelectHoverByID(NoteIDOf(box), kind, false);
        const bool storiesChanged = stories->SelectHoverByID(Variant(-1), false);
        changed = notesChanged || storiesChanged;
    } else if (const auto story = std::dynamic_pointer_cast<QMStoryPreview>(hit)) {
        p_Hover = true;
        const bool notesChanged = notes->SelectHoverByID(-1, QMNotes::HoverNone, false);
        const bool storiesChanged = stories->SelectHoverByID(Variant(story->cp_StoryID()), false);
        changed = notesChanged || storiesChanged;
    } else {
        p_Hover = false;
        const bool notesChanged = notes->SelectHoverByID(-1, QMNotes::HoverNone, false);
        const bool storiesChanged = stories->SelectHoverByID(Variant(-1), false);
        changed = notesChanged || storiesChanged;
        if (!p_CommentHidden && p_CommentHideButtonBounds) {
            const bool inside = p_CommentHideButtonBounds->Contains(x, y);
            if (inside != p_CommentHideButtonHover) {
                p_CommentHideButtonHover = inside;
                p_CommentHideButtonSelected = false;
                // UpdatePreview in the window redraws only when this flag is set, so the
                // notification below would not show the button's new state without it.
                Assignment()->SetChanged(QMAssignment::kChangedPreview, true);
                changed = true;
            }
        }
    }
    UpdatePointerCursor();
    // Listeners are told once, after notes, stories and the button are all settled, and not at all
    // when the pointer moved without changing a hover state.
    if (changed) Assignment()->NotifyAllListeners(QStringLiteral("Selected Hover Object"));
}

void QMPreviewCanvas::UpdatePointerCursor()
{
    // The open hand appears only where a press would pan: zoomed in, and not over a note or story.
    // It also replaces the closed hand that DragPicture sets.
    setCursor(!p_Hover && p_ZoomNumber > 0 ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

// ---- Release -------------------------------------------------------------------------------------

void QMPreviewCanvas::HandleEvent_MouseUp(int32_t x, int32_t y)
{
    if (IgnoresEvents() || p_PreviewPicture.isNull()) return;
    UpdatePointerCursor();
    if (m_gestureRefused) {
        m_gestureRefused = false;
        return;
    }
    // A whole drag becomes one undo step here, however many moves it had. The flag is cleared
    // before the check, so a missing copy cannot cause a second attempt at the next release.
    if (p_ModifiedNote) {
        p_ModifiedNote = false;
        if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMPreviewWindow.HandleEvent_MouseUp"),
                                                  Variant(p_OriginalNote),
                                                  QStringLiteral("Original note preview object"), true))
            return;
        // The box already has its new bounds from the drag, so the action is stored through
        // AddUndo with the copy from the press, unlike the removal, which goes through Add.
        if (const auto actions = Actions())
            actions->AddUndo(std::make_shared<QMAction_Note_SetPreview>(p_OriginalNote, nullptr));
        const auto assignment = Assignment();
        assignment->SetChanged(QMAssignment::kChangedPreview, true);
        assignment->SetDirty();
    }
    // The copy belongs to this gesture: a later drag without a press of its
    // own finds none and moves nothing.
    p_OriginalNote.reset();
    if (p_CommentHidden || !p_CommentHideButtonBounds) return;
    if (p_CommentHideButtonBounds->Contains(x, y)) {
        p_CommentHideButtonHover = false;
        p_CommentHideButtonSelected = false;
        p_CommentHidden = true;
        m_host.RefreshPreview();
    } else if (p_CommentHideButtonHover || p_CommentHideButtonSelected) {
        p_CommentHideButtonHover = false;
        p_CommentHideButtonSelected = false;
        m_host.RefreshPreview();
    }
}

// ---- Double-click and keys -------------------------------------------------------------------------

void QMPreviewCanvas::HandleEvent_MouseDoubleClick(int32_t x, int32_t y)
{
    // The press of this click has already warned of a running task.
    if (IgnoresEvents() || m_gestureRefused || IsContextualPress()) return;
    // The flag set here makes the release that follows end early, as after a refused press.
    if (RefuseWhileTaskRuns(QStringLiteral("HandleEvent_MouseDoubleClick"), true)) {
        m_gestureRefused = true;
        return;
    }
    p_PreviewClickX = static_cast<int32_t>(std::trunc(x - p_PreviewOffsetX));
    p_PreviewClickY = static_cast<int32_t>(std::trunc(y - p_PreviewOffsetY));
    p_PreviewObject = GetPreviewObject(p_PreviewClickX, p_PreviewClickY);
    if (!p_PreviewObject) return;
    // Selecting comes first because opening a story depends on the selection. No copy of the note
    // is taken, so once the first click's release has dropped its own, moving the pointer during
    // the second press drags no note.
    HandleEvent_SelectPreviewObject();
    HandleEvent_OpenPreviewObject();
}

bool QMPreviewCanvas::HandleEvent_KeyDown(const QString& key)
{
    if (IgnoresEvents() || key.isEmpty()) return false;
    // Only the first character counts: 8 is backspace and 127 is delete. Other keys return false,
    // which leaves them to the caller.
    const char16_t code = key.at(0).unicode();
    if (code != 8 && code != 127) return false;
    const auto notes = Notes();
    const auto actions = Actions();
    if (!notes || !actions || !notes->HasCurrent()) return false;
    // The key counts as handled even though nothing is removed, so it is not passed on while a
    // task runs.
    if (RefuseWhileTaskRuns(QStringLiteral("HandleEvent_KeyDown"), true)) return true;
    actions->Add(std::make_shared<QMAction_Note_Remove>(nullptr));
    return true;
}

// ---- Helpers ---------------------------------------------------------------------------------------

int32_t QMPreviewCanvas::NoteIDOf(const std::shared_ptr<QMNotePreview>& box) const
{
    // A box learns its note's ID only when it is drawn.
    if (const auto notes = Notes())
        for (const VizuDataObjPtr& value : notes->GetDataValues())
            if (const auto note = std::dynamic_pointer_cast<QMNote>(value); note && note->cp_Preview() == box)
                return note->cp_ID();
    // Reached when there is no note list or no note in it owns this very box; the ID stored in the
    // box is then all there is.
    return box->cp_NoteID();
}

int32_t QMPreviewCanvas::SelectedTypeOf(const std::shared_ptr<QMNotePreview>& box) const
{
    const auto notes = Notes();
    // For the current note the list's kind is used, because a press on the corner records the
    // resize there and DragNote needs it at once. Other boxes answer with their own kind.
    if (notes && notes->HasCurrent() && notes->GetCurrentID().ToInt32() == NoteIDOf(box))
        return notes->cp_SelectedType();
    return box->cp_SelectedType();
}
