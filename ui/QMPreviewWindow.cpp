/*
 * Connects the preview canvas with its window, the scroll bars, the busy row and the session. The
 * window's overrides pass on to HandleEvent methods; an update sets the title, takes over the
 * current spread if the assignment's preview flag is set, and then refreshes buttons and busy row.
 * Drawing goes through RefreshPreview, which settles the scroll bars first, draws, and then copies
 * the canvas's pan to the bars. Moving a bar takes the opposite way, setting the pan and drawing
 * again. Questions before closing or quitting are left to the frettle set and the session.
 */
#include "ui/QMPreviewWindow.h"

#include "app/session/QMSession.h"
#include "framework/Edition.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuModule_App.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "ui/QMActionPictures.h"
#include "ui/QMBusyRow.h"

#include <algorithm>
#include <cmath>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

const QString kClass = QStringLiteral("QMPreviewWindow.");

} // namespace

QMPreviewWindow* QMPreviewWindow::New(int32_t left, int32_t top,
                                      const std::shared_ptr<QMAssignment>& assignment)
{
    const auto session = assignment ? assignment->cp_Session() : nullptr;
    // Without an assignment or a session the window is not the main one, which later decides
    // whether closing it can quit the program.
    const bool main = session && session->PreviewIsMainWindow();
    return VizuWindow::New<QMPreviewWindow>(left, top, Variant(kWindowID), assignment, main);
}

QMPreviewWindow::~QMPreviewWindow() = default;

// ---- Window events ----------------------------------------------------------------------------

bool QMPreviewWindow::CancelClose()
{
    return HandleEvent_CancelClose();
}

bool QMPreviewWindow::CancelQuit()
{
    return HandleEvent_CancelQuit();
}

void QMPreviewWindow::ClearWindow()
{
    HandleEvent_Clear();
}

// The base lets the main window go without quitting when its assignment
// turned invalid or was unloaded by "Don't Save"; the program would run on
// without a window, so that close quits too.
void QMPreviewWindow::Close()
{
    if (!IsMainWindow()) return;
    if (GetGUISubject() && p_Assignment && p_Assignment->IsValid()) return;
    VizuModule_Log::LogWarning(kClass + QStringLiteral("Close : Assignment is gone or invalid, quitting."));
    HandleEvent_Quit();
}

void QMPreviewWindow::Quit()
{
    HandleEvent_Quit();
}

void QMPreviewWindow::Resize()
{
    HandleEvent_Resize();
}

void QMPreviewWindow::Setup(VizuSubjectObj* subject)
{
    HandleEvent_Setup(subject);
}

void QMPreviewWindow::UpdateMenuBar(const MenuItemPtr& menuBar)
{
    HandleEvent_UpdateMenuBar(menuBar);
}

void QMPreviewWindow::UpdateUI(const QString&)
{
    HandleEvent_UpdateUI();
}

void QMPreviewWindow::UpdateUIAsBusy(const QString&)
{
    HandleEvent_UpdateUIAsBusy();
}

bool QMPreviewWindow::event(QEvent* event)
{
    // Activation is handled and still goes on to the base class. A key press reaches the base only
    // if HandleKeyPressEvent did not take it.
    if (event->type() == QEvent::WindowActivate) HandleEvent_Activate();
    if (event->type() == QEvent::KeyPress && HandleKeyPressEvent(static_cast<QKeyEvent*>(event))) return true;
    return QMAssignmentDocumentWindowBase::event(event);
}

// ---- Set-up -----------------------------------------------------------------------------------

void QMPreviewWindow::HandleEvent_Setup(VizuSubjectObj* subject)
{
    SetupAssignment(subject, kClass + QStringLiteral("HandleEvent_Setup"));
    m_cnvPreview->ResetZoom();
    // Qt resizes live by itself: every size step reaches Resize.
    SetupToolbar();
    m_cnvPreview->setToolTip(VizuConstUtil_Language::GetTextHelpTag(QStringLiteral("Preview"), false));
    if (!Edition::IsRecipient()) {
        m_bbnSendBackAssignment->setVisible(false);
        m_labSendBackAssignment->setVisible(false);
        // The room of the hidden button is given back: a minimum width of 800 becomes 730. The
        // amount is taken off the current minimum, so this relies on set-up running once per
        // window.
        setMinimumWidth(minimumWidth() - 70);
    }
    SetupBusyIndicator();
}

// ---- Update cycle -----------------------------------------------------------------------------

void QMPreviewWindow::HandleEvent_UpdateUI()
{
    const auto session = cp_Session();
    const QString title = VizuModule_Strings::Append(
        VizuConstUtil_Language::GetTextTitle(QStringLiteral("PreviewWindow"), false),
        session ? session->GetCurrentAssignmentSpreadTitle() : QString(), QStringLiteral(" - "), true);
    VizuModule_WindowManager::SetTitle(this, title);
    // The title carries the assignment's own unsaved mark ("*" before its name);
    // the window's mark would add a second one.
    VizuModule_WindowManager::SetModified(this, p_Assignment->IsDirty() && !title.contains(QLatin1Char('*')));
    UpdatePreview();
    UpdateButtons();
    UpdateBusyIndicator(false);
    // The window is shown last, when title, preview and buttons are already up to date.
    VizuGUIConstUtil_UI::SetWindowVisible(this, true);
}

void QMPreviewWindow::HandleEvent_UpdateUIAsBusy()
{
    // The preview is not touched while a task runs: the spread drawn last stays visible, and only
    // the buttons and the busy row change.
    ClearButtons();
    UpdateBusyIndicator(true);
}

void QMPreviewWindow::UpdatePreview()
{
    const auto notes = cp_Notes();
    const auto spreads = cp_Spreads();
    // Bounds are set for all notes before the spread is taken over and drawn, so the drawing finds
    // the boxes in their current places.
    if (p_Assignment->HasChangedFor(QMAssignment::kChangedPreview) && spreads) {
        if (notes)
            for (const VizuDataObjPtr& value : notes->GetDataValues())
                if (const auto note = std::dynamic_pointer_cast<QMNote>(value))
                    m_cnvPreview->SetPreviewObjectBounds(note->cp_Preview());
        m_cnvPreview->TakeCurrentSpread(*spreads);
        RefreshPreview();
    }
    // The flag is cleared even if there was no spread list to draw from; another redraw by this
    // way needs a new SetChanged.
    p_Assignment->SetChanged(QMAssignment::kChangedPreview, false);
}

void QMPreviewWindow::RefreshPreview()
{
    const QString method = kClass + QStringLiteral("RefreshPreview");
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, m_cnvPreview->width(),
                                                   QStringLiteral("Preview Width"), 0, -1))
        return;
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, m_cnvPreview->height(),
                                                   QStringLiteral("Preview Height"), 0, -1))
        return;
    // A bar that comes or goes resizes the canvas: the spread is drawn once, at the new size.
    if (PlaceScrollBars()) LayoutControls();
    m_cnvPreview->DrawPreview();
    // The bars are set after the drawing because their ranges and values are read back from the
    // canvas.
    SyncScrollBars();
    m_cnvPreview->update();
}

bool QMPreviewWindow::PlaceScrollBars()
{
    bool across = false;
    bool down = false;
    const auto spreads = cp_Spreads();
    if (!m_cnvPreview->previewPicture().isNull() && m_cnvPreview->zoom() > 0 && spreads &&
        spreads->HasCurrent()) {
        const QSize content = ContentSize();
        const int thickness = m_sbrVertical->sizeHint().width();
        const int height = m_sbrHorizontal->sizeHint().height();
        // A bar takes room from the other direction and can make the second bar necessary, so each
        // pass measures with the bars found by the one before. With content of 820 by 700 and bars
        // 15 thick, the first pass fits into 800 by 600, the next into 785 by 600 if a vertical
        // bar is needed, and the last into 785 by 585 if both are.
        for (int pass = 0; pass < 3; ++pass) {
            const QMPreviewCanvas::SpreadFit fit =
                m_cnvPreview->FitSpread(std::max(1, content.width() - 20 - (down ? thickness : 0)),
                                        std::max(1, content.height() - 100 - (across ? height : 0)));
            across = fit.rangeX >= 1;
            down = fit.rangeY >= 1;
        }
    }
    // isVisibleTo gives the bar's own state even while the window is hidden; isVisible would be
    // false then and report a change that is none.
    const bool changed =
        m_sbrHorizontal->isVisibleTo(this) != across || m_sbrVertical->isVisibleTo(this) != down;
    m_sbrHorizontal->setVisible(across);
    m_sbrVertical->setVisible(down);
    return changed;
}

void QMPreviewWindow::SyncScrollBars()
{
    const auto follow = [](QScrollBar* bar, double range, double pan, int page) {
        // Blocking the signals keeps setRange and setValue from looking like a scroll by the user.
        // The range is set before the value, as a scroll bar limits its value to the current
        // range.
        const QSignalBlocker quiet(bar);
        bar->setRange(0, static_cast<int>(std::ceil(range)));
        bar->setPageStep(std::max(1, page));
        // A tenth of the page, but at least 1: a canvas 640 wide scrolls by 64, one 5 wide by 1
        // instead of 0.
        bar->setSingleStep(std::max(1, page / 10));
        bar->setValue(static_cast<int>(std::lround(pan)));
    };
    const QMPreviewCanvas& canvas = *m_cnvPreview;
    // The bars count in zoomed pixels and the pan in unzoomed units: a pan of 80 at zoom 1.5 puts
    // the bar at 120, and ScrollBarMoved divides by the zoom to get 80 back.
    follow(m_sbrHorizontal, canvas.panRangeX(), canvas.dragX() * canvas.zoom(), canvas.width());
    follow(m_sbrVertical, canvas.panRangeY(), canvas.dragY() * canvas.zoom(), canvas.height());
}

void QMPreviewWindow::ScrollBarMoved()
{
    const double zoom = m_cnvPreview->zoom();
    // The zoom is the divisor below, so zero or less ends here with the pan unchanged.
    if (zoom <= 0) return;
    m_cnvPreview->SetPan(m_sbrHorizontal->value() / zoom, m_sbrVertical->value() / zoom);
    RefreshPreview();
}

// ---- Busy row ---------------------------------------------------------------------------------

void QMPreviewWindow::SetupBusyIndicator()
{
    QMBusyRow::Setup(m_bbnCancel, m_prbBusy, m_labStatus,
                     QMActionPictures::Get(QStringLiteral("img_action_cancel")));
}

void QMPreviewWindow::UpdateBusyIndicator(bool busy)
{
    QMBusyRow::Update(this, m_bbnCancel, m_prbBusy, m_labStatus, busy);
}

void QMPreviewWindow::HandleEvent_CancelTask()
{
    // Only p_IgnoreEvents blocks this command; a running task does not, since stopping it is the
    // purpose.
    if (p_IgnoreEvents) return;
    VizuModule_Tasks::StopCurrentTask();
}

// ---- Activation, closing, quitting ------------------------------------------------------------

void QMPreviewWindow::HandleEvent_Activate()
{
    // Quitting is checked first, so that a window coming to the front during it does not start
    // closing a set as well.
    if (VizuModule_App::IsAppQuitting() || p_IgnoreEvents) return;
    if (const auto session = cp_Session())
        session->CloseFrettleSetIfInvalid(kClass + QStringLiteral("HandleEvent_Activate"));
}

bool QMPreviewWindow::HandleEvent_CancelClose()
{
    // As the main window the question comes with CancelQuit.
    if (IsMainWindow()) return false;
    const auto session = cp_Session();
    const auto set = session ? session->GetCurrentFrettleSet() : nullptr;
    // True holds the close back. Without a session or a current set there is nobody to ask, and
    // the window may close.
    return set && set->CancelClose();
}

bool QMPreviewWindow::HandleEvent_CancelQuit()
{
    const auto session = cp_Session();
    return session && session->CancelClose(false);
}

void QMPreviewWindow::HandleEvent_Quit()
{
    // Both Close and Quit end here; without a session nothing happens.
    if (const auto session = cp_Session()) session->Quit();
}

void QMPreviewWindow::HandleEvent_Resize()
{
    RefreshPreview();
}

void QMPreviewWindow::HandleEvent_Clear()
{
    m_cnvPreview->ClearPreviewBuffer();
}
