/*
 * Runs the toolbar's navigation, toggle, save and send-back commands, each reached from its
 * button's Action or from a press on its caption. Every handler returns at once while
 * p_IgnoreEvents is set, and otherwise hands the work to the assignment, its collections, the
 * window manager or the base's save action.
 */
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "ui/QMPreviewWindow.h"

// None of these redraws: the collections set the change codes and notify,
// and the window follows in its update.

void QMPreviewWindow::HandleEvent_PreviousSpread()
{
    if (p_IgnoreEvents) return;
    cp_Spreads()->SelectPreviousSpread();
}

void QMPreviewWindow::HandleEvent_NextSpread()
{
    if (p_IgnoreEvents) return;
    cp_Spreads()->SelectNextSpread();
}

void QMPreviewWindow::HandleEvent_PreviousStory()
{
    if (p_IgnoreEvents) return;
    cp_Stories()->SelectPreviousStory();
}

void QMPreviewWindow::HandleEvent_NextStory()
{
    if (p_IgnoreEvents) return;
    cp_Stories()->SelectNextStory();
}

void QMPreviewWindow::HandleEvent_Frettle()
{
    if (p_IgnoreEvents) return;
    VizuModule_WindowManager::FocusRegisteredWindow(p_Assignment.get(), QMStories::kFrettlingWindowID);
}

void QMPreviewWindow::HandleEvent_ToggleNotes()
{
    if (p_IgnoreEvents) return;
    const auto notes = cp_Notes();
    // The new value is the opposite of what the collection holds, not of what the button shows, so
    // button and caption act alike. The button's own state follows in UpdateButtons.
    notes->SetShowNotes(!notes->ShowNotes());
}

void QMPreviewWindow::HandleEvent_ToggleStoryOverlays()
{
    if (p_IgnoreEvents) return;
    const auto stories = cp_Stories();
    stories->SetShowStoryOverlays(!stories->ShowStoryOverlays());
}

void QMPreviewWindow::HandleEvent_SaveAssignment()
{
    if (p_IgnoreEvents) return;
    _FileSaveAssignment_Action();
}

void QMPreviewWindow::HandleEvent_SendBackAssignment()
{
    if (p_IgnoreEvents) return;
    p_Assignment->SendBack(true);
}
