/*
 * Handles the life of the story window: closing, quitting, activation, the busy state and the
 * events of its child controls. The overridden window hooks pass straight to HandleEvent methods,
 * which hold the actual logic. Before a close or quit, delayed typing is flushed and then the
 * stories save their changes; that order matters, since an unflushed edit is not yet known to the
 * story. An event filter watches the children, records key modifiers, turns label presses into
 * commands and paints the title bars from prepared pictures. On activation the window checks that
 * its assignment and the session's frettle set are still valid.
 */
#include "ui/QMFrettlingWindow.h"

#include "app/session/QMSession.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuModule_App.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuCanvas.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/frettleset/QMFrettleSet.h"
#include "model/stories/QMStories.h"
#include "ui/QMActionPictures.h"
#include "ui/QMBusyRow.h"
#include "ui/QMEditField.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

namespace {

const QString kClass = QStringLiteral("QMFrettlingWindow.");

} // namespace

QMFrettlingWindow* QMFrettlingWindow::New(int32_t left, int32_t top,
                                          const std::shared_ptr<QMAssignment>& assignment)
{
    return VizuWindow::New<QMFrettlingWindow>(left, top, Variant(kWindowID), assignment, false);
}

QMFrettlingWindow::~QMFrettlingWindow() = default;

QMEditField* QMFrettlingWindow::GetFocusedEditField() const
{
    // focusWidget() is the focus child Qt remembers for this window, so the answer also holds
    // while another window is active.
    const QWidget* focused = focusWidget();
    if (focused == m_steOriginalContents) return m_steOriginalContents;
    if (focused == m_steFrettledContents) return m_steFrettledContents;
    return nullptr;
}

// ---- Window events ----------------------------------------------------------------------------

bool QMFrettlingWindow::CancelClose()
{
    return HandleEvent_CancelClose();
}

bool QMFrettlingWindow::CancelNotify()
{
    if (QMAssignmentDocumentWindowBase::CancelNotify()) return true;
    // A running task owns the stories: the window stays as it is, and one
    // hidden for want of a story does not come up busy.
    if (VizuModule_Tasks::IsTaskRunning()) return isHidden();
    const auto stories = p_Assignment->cp_Stories();
    // A missing story list counts like a list without a current story: the notification is
    // refused.
    return !stories || !stories->HasCurrent();
}

bool QMFrettlingWindow::CancelQuit()
{
    return HandleEvent_CancelQuit();
}

void QMFrettlingWindow::ClearWindow()
{
    HandleEvent_Clear();
}

void QMFrettlingWindow::Close()
{
    HandleEvent_Close();
}

void QMFrettlingWindow::Quit()
{
    HandleEvent_Quit();
}

void QMFrettlingWindow::Resize()
{
    HandleEvent_Resize();
}

void QMFrettlingWindow::Setup(VizuSubjectObj* subject)
{
    HandleEvent_Setup(subject);
}

void QMFrettlingWindow::UpdateUI(const QString&)
{
    HandleEvent_UpdateUI();
}

void QMFrettlingWindow::UpdateUIAsBusy(const QString&)
{
    HandleEvent_UpdateUIAsBusy();
}

bool QMFrettlingWindow::HandleEvent_CancelClose()
{
    // The keystrokes of the last moments count too.
    if (m_steFrettledContents) m_steFrettledContents->FlushDelayedTextChanged();
    if (p_Assignment && p_Assignment->cp_Stories()) p_Assignment->cp_Stories()->SaveChanges();
    // This handler never holds up the close; it only uses the moment to store the edits.
    return false;
}

bool QMFrettlingWindow::HandleEvent_CancelQuit()
{
    // The session's save question must know of the last keystrokes.
    if (m_steFrettledContents) m_steFrettledContents->FlushDelayedTextChanged();
    if (p_Assignment && p_Assignment->cp_Stories()) p_Assignment->cp_Stories()->SaveChanges();
    const auto session = cp_Session();
    // The session decides whether the quit is stopped. Without a session the answer is false and
    // the quit goes on.
    return session && session->CancelClose(false);
}

void QMFrettlingWindow::HandleEvent_Clear()
{
    ClearButtons();
    ClearOriginal();
    ClearStats();
    ClearStyle();
    ClearFrettled();
    ClearBuffers();
}

void QMFrettlingWindow::HandleEvent_Close()
{
    if (p_ShownStoriesEditedForFirstTimeDialog || !p_Assignment) return;
    const auto stories = p_Assignment->cp_Stories();
    // Returning here leaves the flag unset, so a close after later edits can still bring the
    // notice.
    if (!stories || !stories->HaveBeenEdited()) return;
    VizuGUIConstUtil_UI::ShowOptionalDialog(550, QMActionPictures::InformationIcon(),
                                            QStringLiteral("ApplyStoryChangesForFirstTime"), true,
                                            QStringLiteral("OK"), QString(), QString(),
                                            QMPrefs::kNeverShowApplyStoryChangesForFirstTime.Key(), false);
    // Set after the first notice, whatever the dialog answered, so this window object asks for it
    // once at most. The preference key passed above is separate from this flag.
    p_ShownStoriesEditedForFirstTimeDialog = true;
}

void QMFrettlingWindow::HandleEvent_Quit()
{
    if (const auto session = cp_Session()) session->Quit();
}

void QMFrettlingWindow::HandleEvent_Resize()
{
    if (isVisible()) ResizeEditFields();
}

void QMFrettlingWindow::HandleEvent_UpdateUIAsBusy()
{
    ClearButtons();
    UpdateBusyIndicator(true);
}

void QMFrettlingWindow::HandleEvent_CancelTask()
{
    // Presses that arrive while p_IgnoreEvents is set do not stop the task.
    if (p_IgnoreEvents) return;
    VizuModule_Tasks::StopCurrentTask();
}

// ---- Busy row ---------------------------------------------------------------------------------

void QMFrettlingWindow::SetupBusyIndicator()
{
    QMBusyRow::Setup(m_bbnCancel, m_prbBusy, m_labStatus,
                     QMActionPictures::Get(QStringLiteral("img_action_cancel")));
}

void QMFrettlingWindow::UpdateBusyIndicator(bool busy)
{
    QMBusyRow::Update(this, m_bbnCancel, m_prbBusy, m_labStatus, busy);
}

// ---- Title canvases ---------------------------------------------------------------------------

bool QMFrettlingWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A filter sees the event before the watched field does, so the modifiers are in place when
    // the field handles the key. The event is not consumed here and still reaches the field.
    if (event->type() == QEvent::KeyPress &&
        (watched == m_steOriginalContents || watched == m_steFrettledContents))
        m_keyModifiers = static_cast<QKeyEvent*>(event)->modifiers();
    // Presses on watched labels end here: the answer decides whether the label still gets the
    // event, and the base class filter is not asked.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(watched))
        return HandleLabelMouseDown(watched);
    if (event->type() == QEvent::Paint) {
        if (watched == m_cnvOriginalContentsTitle) {
            PaintTitle(m_cnvOriginalContentsTitle, p_OriginalTextTitleCanvasBuffer);
            // True keeps the canvas's own paint handling from running, so the picture is all that
            // is drawn. This also holds when the picture is null and nothing is drawn.
            return true;
        }
        if (watched == m_cnvFrettledContentsTitle) {
            PaintTitle(m_cnvFrettledContentsTitle, p_FrettledTextTitleCanvasBuffer);
            return true;
        }
    }
    return QMAssignmentDocumentWindowBase::eventFilter(watched, event);
}

void QMFrettlingWindow::PaintTitle(VizuCanvas* canvas, const QImage& picture)
{
    if (picture.isNull()) return;
    // Qt allows painting on a widget only during its paint event. That is the case here because
    // the filter runs inside it; a call from elsewhere would draw nothing.
    QPainter painter(canvas);
    painter.drawImage(0, 0, picture);
}

// ---- Activation -------------------------------------------------------------------------------

bool QMFrettlingWindow::event(QEvent* event)
{
    // The check runs before the base class handles the activation, and the event is passed on in
    // either case.
    if (event->type() == QEvent::WindowActivate) HandleEvent_Activate();
    return QMAssignmentDocumentWindowBase::event(event);
}

bool QMFrettlingWindow::HasUnsavedWork()
{
    // The flush comes first, because otherwise the last keystrokes would be missing from the dirty
    // state read below.
    m_steFrettledContents->FlushDelayedTextChanged();
    const auto stories = p_Assignment->cp_Stories();
    return p_Assignment->IsDirty() || (stories && stories->IsCurrentStoryDirty());
}

void QMFrettlingWindow::HandleEvent_Activate()
{
    if (VizuModule_App::IsAppQuitting() || p_IgnoreEvents || !p_Assignment) return;
    // Closing the assignment takes this window down: what is needed after it is taken first.
    const auto session = cp_Session();
    // Only an open assignment that has lost its validity is closed; one that is not open is left
    // alone.
    if (p_Assignment->IsOpen() && !p_Assignment->IsValid()) {
        VizuModule_Log::LogWarning(
            kClass +
            QStringLiteral("HandleEvent_Activate : Assignment is suddenly invalid, closing it down!"));
        // A volume briefly away must not cost unsaved work: such an
        // assignment takes the ordinary close, which offers to save.
        const bool unsaved = HasUnsavedWork();
        // With unsaved work the argument is false, with none it is true. An answer of false means
        // the assignment stayed open, which is only logged.
        if (!p_Assignment->Close(!unsaved))
            VizuModule_Log::LogWarning(kClass +
                                       QStringLiteral("HandleEvent_Activate : Assignment was kept open."));
    }
    // Runs on each activation that passes the guard, even when the assignment was fine. It uses
    // the session pointer taken above, since p_Assignment may no longer be usable after the close.
    if (session) session->CloseFrettleSetIfInvalid(kClass + QStringLiteral("HandleEvent_Activate"));
}
