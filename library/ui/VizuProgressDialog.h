#pragma once

#include "library/core/VizuInterfaces.h"
#include "library/ui/VizuWindowIDs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class VizuEdgeAnchors;
class VizuLink;
class VizuProgressDialogProperties;
class VizuProgressWheel;

// The progress window of one task: a message line, an optional explanation
// line, a busy wheel or a progress bar, and a Cancel row. A tool window that
// stays above the program's others, without a close box, not resizable by
// the user; its controls keep their distances to the window's edges, and
// showing or hiding a row grows or shrinks the window by it.
//
// The task timer applies the task's record to it on every tick, so applying
// an unchanged record changes nothing but the bar. Cancel only marks the
// window (and shows "Canceling..."): the timer stops the task on its next
// tick; the close timer hides the window 5 s later if nothing else has. A
// locked window ignores every setter but UpdateProgress.
//
// Its position is kept under window kProgress of the window manager: restored by
// Show (centred when none was kept), written once a move or resize of the
// visible window has come to rest, and when the window hides. Without a
// session it neither restores nor keeps it. Main thread only; a progress
// source may call UpdateProgress from any thread.
class VizuProgressDialog : public QWidget, public VizuProgressViewerObj
{
    Q_OBJECT

public:
    static constexpr int32_t kWindowID = VizuWindowID::kProgress;

    // Builds the hidden, reset window.
    explicit VizuProgressDialog(const std::shared_ptr<VizuGUISessionObj>& session);
    ~VizuProgressDialog() override;
    VizuProgressDialog(const VizuProgressDialog&) = delete;
    VizuProgressDialog& operator=(const VizuProgressDialog&) = delete;

    QProgressBar* prbBusy() const { return m_prbBusy; }
    QLabel* labMessage() const { return m_labMessage; }
    QPushButton* bbnCancel() const { return m_bbnCancel; }
    VizuLink* lnkWebsite() const { return m_lnkWebsite; }
    // Single shot; its interval is the delay after Cancel (5000 ms).
    QTimer* timClose() const { return m_timClose; }
    QLabel* labExplanation() const { return m_labExplanation; }
    VizuProgressWheel* prwBusy() const { return m_prwBusy; }

    // The Cancel button's action.
    void Cancel();
    bool IsCanceled() const;
    bool IsLocked() const;
    void Lock();
    void Reset();
    // At least the window's own minimum width and the minimum height of the rows shown.
    void SetDimensions(int32_t width, int32_t height);
    void SetExplanation(const QString& text);
    // The title, and the message line: the message, or the title when it is empty.
    void SetMessage(const QString& title, const QString& message);
    void ShowBar(bool show);
    void ShowCancel(bool show);
    void ShowExplanation(bool show);
    // Attaches a progress source (detaching the one before); nil detaches.
    void SetProgress(const std::shared_ptr<VizuProgressObj>& source);
    // Not subject to the lock.
    void UpdateProgress() override;
    // A percentage; the bar's maximum becomes 100.
    void SetProgressVal(double value);
    void SetProperties(const VizuProgressDialogProperties& record);
    // Restores the kept position (or centres the window), then shows it; nothing while a
    // dialog or an alert is open.
    void Show();

    // A progress window never covers a dialog or an alert: while one is open every progress
    // window steps aside (hides), and the task timer's next tick after the last one closes
    // shows it again if its task still runs. Main thread only.
    static void DialogOpened();
    static void DialogClosed();

    // The bar's value and maximum as they were set, whole: Qt's bar shows
    // only values within its range, so one outside shows as full or empty.
    int32_t BarValue() const { return m_barValue; }
    int32_t BarMaximum() const { return m_barMaximum; }
    // The least height SetDimensions gives, by the rows shown.
    int32_t MinimumHeight() const;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateControls();
    void timClose_Action();
    void HandleEvent_UpdateDimensions();
    void HandleEvent_Open();
    void SaveFrame();
    void ApplySize(int32_t width, int32_t height);
    // The window's width at which the message shows whole, within the screen.
    int32_t WidthForMessage() const;
    void ShowMessageText(const QString& text);
    // Grows the window and its minimum height together; the controls' own
    // changes go first when it shrinks, so none needs a height below 0.
    void GrowRow(int32_t delta, const std::function<void()>& ownChanges);
    void ShowBarValues();
    VizuGUISubjectObj* Subject() const;

    std::shared_ptr<VizuGUISessionObj> p_Session;
    Dictionary p_Settings;
    std::shared_ptr<VizuProgressObj> p_Progress;
    int32_t m_barValue = 0;
    int32_t m_barMaximum = 100;
    VizuEdgeAnchors* m_anchors = nullptr;
    // Restarted by each move or resize of the visible window.
    QTimer* m_frameRest = nullptr;

    QProgressBar* m_prbBusy = nullptr;
    QLabel* m_labMessage = nullptr;
    QPushButton* m_bbnCancel = nullptr;
    VizuLink* m_lnkWebsite = nullptr;
    QTimer* m_timClose = nullptr;
    QLabel* m_labExplanation = nullptr;
    VizuProgressWheel* m_prwBusy = nullptr;
};

using VizuProgressDialogPtr = std::shared_ptr<VizuProgressDialog>;
