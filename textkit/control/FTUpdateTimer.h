#pragma once

#include <cstdint>
#include <QPointer>
#include <QTimer>

class FormattedTextWidget;

// Serves the deferred redraws of one text control while it has the focus:
// every 55 ms a tick lets the control compose and draw once for any number of
// redraw requests since the last tick, then scroll to the caret when asked.
// Starting and stopping each draw the control at once. Ticks come from the
// event loop or, in tests, from calling Event_Action.
class FTUpdateTimer
{
public:
    static constexpr int32_t kPeriod = 55;

    // Sets the period only; the timer stays off until start.
    explicit FTUpdateTimer(FormattedTextWidget& parentControl);
    FTUpdateTimer(const FTUpdateTimer&) = delete;
    FTUpdateTimer& operator=(const FTUpdateTimer&) = delete;

    // On, repeating, then a full update of the control. Nothing once killed.
    void start();
    // Off, then a full update of the control, so the last edits show.
    void stop();
    // One deferred-redraw step (the control's updateDraw).
    void Event_Action();
    // Off for good: the link to the control is cut, so a later tick does nothing.
    void kill();

    bool isRunning() const { return m_timer.isActive(); }
    int32_t getPeriod() const { return m_timer.interval(); }

private:
    QPointer<FormattedTextWidget> m_parentControl;
    QTimer m_timer;
};
