// Commands on the preview's objects: selecting and opening a note or a
// story outline, editing a note in the note dialog, adding a note and the
// canvas's context menu.
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/notes/QMAction_Note_Add.h"
#include "model/notes/QMAction_Note_Remove.h"
#include "model/notes/QMActions.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotePreview.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpreads.h"
#include "model/spreads/QMStoryPreview.h"
#include "model/stories/QMStories.h"
#include "ui/QMNoteDialog.h"
#include "ui/QMPreviewCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Side of the square at the box's bottom right corner where a press starts a resize: with right
// 200 and bottom 150, presses from 190 to 200 across and 140 to 150 down count, edges included.
constexpr double kResizeCorner = 10;
constexpr double kHalfButton = 7.5;

bool ResizeCornerContains(const QMPreviewObject& box, double x, double y)
{
    return box.cp_ARight() - kResizeCorner <= x && x <= box.cp_ARight() &&
           box.cp_ABottom() - kResizeCorner <= y && y <= box.cp_ABottom();
}

void AddItem(const MenuItemPtr& base, const char* name)
{
    VizuGUIConstUtil_Menu::AddMenuItem(base, QString::fromLatin1(name), true, true, Variant(), true);
}

} // namespace

// The button is a 15 by 15 square centred on the box's top left corner, so part of its area lies
// outside the box: with left 50 it reaches from 42.5 to 57.5. HandleEvent_MouseMove uses the same
// test for its hover state, so a change here moves both.
bool QMPreviewCanvas::DeleteButtonContains(const QMPreviewObject& box, double x, double y)
{
    return box.cp_ALeft() - kHalfButton <= x && x <= box.cp_ALeft() + kHalfButton &&
           box.cp_ATop() - kHalfButton <= y && y <= box.cp_ATop() + kHalfButton;
}

// ---- Selecting and opening ---------------------------------------------------------------------

void QMPreviewCanvas::HandleEvent_SelectPreviewObject()
{
    // Callers set p_PreviewObject and the click position first, with the click relative to the
    // spread, not to the canvas. Choosing a note clears the story selection and the other way
    // round; a click on nothing clears both.
    const auto notes = Notes();
    const auto stories = Stories();
    if (!notes || !stories) return;
    const double px = p_PreviewClickX;
    const double py = p_PreviewClickY;
    if (!p_PreviewObject) {
        notes->SelectNothing();
        stories->SelectNothing();
        return;
    }
    if (const auto box = std::dynamic_pointer_cast<QMNotePreview>(p_PreviewObject)) {
        const int32_t id = NoteIDOf(box);
        // The corner is tested before the delete button, so the resize wins where the two areas
        // meet on a very small box: on one 12 wide and 12 high they overlap from 2 to 7.5 on both
        // axes.
        if (ResizeCornerContains(*box, px, py)) {
            notes->SelectNoteByID(id, QMNotes::SelectedResize);
        } else if (DeleteButtonContains(*box, px, py)) {
            // The note has to be current before RemoveCurrentNote, which is told no ID. If the
            // note still exists afterwards, its selection goes back to the plain kind, so that it
            // does not stay marked as being deleted.
            notes->SelectNoteByID(id, QMNotes::SelectedDelete);
            RemoveCurrentNote();
            if (notes->HasID(Variant(id))) notes->SelectNoteByID(id, QMNotes::SelectedNote);
        } else {
            notes->SelectNoteByID(id, QMNotes::SelectedNote);
        }
        stories->SelectNothing();
        // The press may have removed the box, so the same point is looked up again. The callers
        // then go on with what lies there now, or with null, instead of a box whose note is gone.
        p_PreviewObject = GetPreviewObject(px, py);
        return;
    }
    if (const auto story = std::dynamic_pointer_cast<QMStoryPreview>(p_PreviewObject)) {
        notes->SelectNothing();
        stories->SelectStoryByID(Variant(story->cp_StoryID()));
        p_PreviewObject = GetPreviewObject(px, py);
    }
}

// The removal asks its question from inside a press: the canvas lets go of
// the press first, so a release the dialog swallows leaves no drag behind.
void QMPreviewCanvas::RemoveCurrentNote()
{
    const auto actions = Actions();
    if (!actions) return;
    ReleaseGrab();
    // Without this a later release could store an undo step for moving a note that has just been
    // removed.
    p_ModifiedNote = false;
    actions->Add(std::make_shared<QMAction_Note_Remove>(nullptr));
}

void QMPreviewCanvas::HandleEvent_OpenPreviewObject()
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMPreviewWindow.HandleEvent_OpenPreviewObject"),
                                              Variant(p_PreviewObject),
                                              QStringLiteral("Current Preview Object"), true))
        return;
    if (VizuModule_Tasks::IsTaskRunning()) {
        VizuModule_Log::LogWarning(QStringLiteral("QMPreviewWindow.HandleEvent_OpenPreviewObject : Task is "
                                                  "running, ignore opening preview object."));
        return;
    }
    if (const auto box = std::dynamic_pointer_cast<QMNotePreview>(p_PreviewObject)) {
        EditNote(box, false);
        return;
    }
    // Neither call below says which story is meant: it has to be selected before, as
    // HandleEvent_SelectPreviewObject and SelectMenuObject do.
    if (std::dynamic_pointer_cast<QMStoryPreview>(p_PreviewObject)) {
        VizuModule_WindowManager::FocusRegisteredWindow(Assignment().get(), QMStories::kFrettlingWindowID);
        if (const auto stories = Stories()) stories->UpdateDisplayPreferences(true);
    }
}

void QMPreviewCanvas::EditNote(const std::shared_ptr<QMNotePreview>& notePreview, bool isNew)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMPreviewWindow.EditNote"),
                                              Variant(notePreview), QStringLiteral("Note Preview Object"),
                                              true))
        return;
    // HandleEvent_AddNote calls this method directly, so the task check is made here as well and
    // not left to HandleEvent_OpenPreviewObject.
    if (VizuModule_Tasks::IsTaskRunning()) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMPreviewWindow.EditNote : Task is running, ignore opening preview object."));
        return;
    }
    QMNoteDialog::EditNote(Assignment(), notePreview, isNew, window());
}

// ---- Adding --------------------------------------------------------------------------------------

void QMPreviewCanvas::HandleEvent_AddNote(int32_t x, int32_t y)
{
    if (IgnoresEvents()) return;
    if (VizuModule_Tasks::IsTaskRunning()) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMPreviewWindow.HandleEvent_AddNote : Task is running, ignore adding a note."));
        return;
    }
    // Without a drawn spread the box would have no size to stand on; a
    // spread without a picture keeps the drawn size of the one before it.
    if (p_PreviewPicture.isNull() || p_DrawWidth <= 1 || p_DrawHeight <= 1 || p_Zoom <= 0) {
        VizuModule_Log::LogWarning(QStringLiteral(
            "QMPreviewWindow.HandleEvent_AddNote : No spread is drawn, ignore adding a note."));
        return;
    }
    const auto actions = Actions();
    if (!actions) return;
    const QMNotePtr note = QMNote::New(p_SpreadIdx, Spreads());
    const QMNotePreviewPtr box = note ? note->cp_Preview() : nullptr;
    if (!box) return;
    // A new note starts as a square with the longer side of its default box: 120 by 80 becomes 120
    // by 120.
    const double size = std::max(box->cp_AWidth(), box->cp_AHeight());
    double left = 0;
    double top = 0;
    // A negative coordinate means there is no usable click on the spread, which also happens when
    // the menu was opened left of it or above it. The box then keeps its default place, shifted by
    // the current pan. Otherwise the click is divided by the zoom and the box starts 20 units up
    // and left of it: a click at 100 with zoom 1.5 gives 66.67 - 20, cut to 46.
    if (x < 0 || y < 0) {
        left = std::trunc(p_DragX + box->cp_ALeft() / p_Zoom);
        top = std::trunc(p_DragY + box->cp_ATop() / p_Zoom);
    } else {
        left = std::trunc(x / p_Zoom - 20);
        top = std::trunc(y / p_Zoom - 20);
    }
    // Place and size are worked out in unzoomed units, so the surface has to be too: a spread
    // drawn 900 wide at zoom 1.5 counts as 600. The box gets this surface before its size and
    // place, and SetPreviewObjectBounds runs once they are final.
    const double surfaceWidth = p_DrawWidth / p_Zoom;
    const double surfaceHeight = p_DrawHeight / p_Zoom;
    box->SetGraphicsWidth(surfaceWidth);
    box->SetGraphicsHeight(surfaceHeight);
    box->ResizeTo(size, size);
    // A new note covers none: it goes beside the one at its place.
    const auto notes = Notes();
    const QPointF place =
        notes ? notes->FreePlace(p_SpreadIdx, QRectF(left, top, size, size), surfaceWidth, surfaceHeight)
              : QPointF(left, top);
    box->MoveTo(std::trunc(place.x()), std::trunc(place.y()));
    SetPreviewObjectBounds(box);
    // The note is added before the dialog opens, so the dialog edits a note the action has already
    // handled; the true flag marks it as new.
    actions->Add(std::make_shared<QMAction_Note_Add>(note, nullptr));
    EditNote(box, true);
}

bool QMPreviewCanvas::HandleEvent_GenerateContextualMenu(const MenuItemPtr& base, int32_t x, int32_t y)
{
    // Click and object are stored, not just used to build the menu: HandleEvent_ContextualMenu
    // later places a new note at this click and acts on this object.
    p_PreviewClickX = static_cast<int32_t>(std::trunc(x - p_PreviewOffsetX));
    p_PreviewClickY = static_cast<int32_t>(std::trunc(y - p_PreviewOffsetY));
    p_PreviewObject = GetPreviewObject(p_PreviewClickX, p_PreviewClickY);
    if (std::dynamic_pointer_cast<QMStoryPreview>(p_PreviewObject)) {
        AddItem(base, "PreviewAddNote");
        VizuGUIConstUtil_Menu::AddMenuSeparator(base, QStringLiteral("PreviewEditNoteSep"), true);
        AddItem(base, "PreviewEditStory");
    } else if (std::dynamic_pointer_cast<QMNotePreview>(p_PreviewObject)) {
        AddItem(base, "PreviewEditNote");
        VizuGUIConstUtil_Menu::AddMenuSeparator(base, QStringLiteral("PreviewEditNoteSep"), true);
        AddItem(base, "PreviewRemoveNote");
    } else {
        AddItem(base, "PreviewAddNote");
    }
    return true;
}

bool QMPreviewCanvas::HandleEvent_ContextualMenu(const MenuItemPtr& item)
{
    // A missing item gives an empty name, which matches no command and ends in the warning below.
    const QString name = item ? item->Name() : QString();
    const bool known = name == QLatin1String("PreviewEditNote") ||
                       name == QLatin1String("PreviewEditStory") || name == QLatin1String("PreviewAddNote") ||
                       name == QLatin1String("PreviewRemoveNote");
    if (!known) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMPreviewWindow.HandleEvent_ContextualMenu : Unknown contextual menuitem: ") +
            name);
        return true;
    }
    // Adding comes before the task check because HandleEvent_AddNote makes that check itself, with
    // its own warning. It also needs no object under the click.
    if (name == QLatin1String("PreviewAddNote")) {
        HandleEvent_AddNote(p_PreviewClickX, p_PreviewClickY);
        return true;
    }
    if (RefuseWhileTaskRuns(QStringLiteral("HandleEvent_ContextualMenu"), true)) return true;
    // SelectMenuObject returns true only if Notes() gave a list, and the use of Notes() without a
    // null check depends on its being called first.
    if (name == QLatin1String("PreviewRemoveNote")) {
        // The note the menu was opened on, not whichever was selected before.
        if (SelectMenuObject() && Notes()->HasCurrent()) RemoveCurrentNote();
        return true;
    }
    // Only the two edit commands get this far; the type of the stored object decides whether the
    // note dialog or the story window opens.
    if (SelectMenuObject()) HandleEvent_OpenPreviewObject();
    return true;
}

// A choice acts on the object the menu was opened on, selected as a plain
// click on its body: never as a press of a note's delete button.
bool QMPreviewCanvas::SelectMenuObject()
{
    const auto notes = Notes();
    const auto stories = Stories();
    if (!notes || !stories || !p_PreviewObject) return false;
    if (const auto box = std::dynamic_pointer_cast<QMNotePreview>(p_PreviewObject)) {
        const int32_t id = NoteIDOf(box);
        // The note may have gone while the menu was open; the command is then dropped and the
        // selection stays as it was.
        if (!notes->HasID(Variant(id))) return false;
        notes->SelectNoteByID(id, QMNotes::SelectedNote);
        stories->SelectNothing();
        return true;
    }
    if (const auto story = std::dynamic_pointer_cast<QMStoryPreview>(p_PreviewObject)) {
        notes->SelectNothing();
        stories->SelectStoryByID(Variant(story->cp_StoryID()));
        return true;
    }
    return false;
}
