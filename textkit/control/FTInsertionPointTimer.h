#pragma once

#include <cstdint>
#include <QPointer>
#include <QTimer>

class FormattedTextWidget;

// Makes the caret of one text control blink while the control has the focus:
// started, it shows the caret and ticks every 333 ms, each tick applying the
// phase it holds and then flipping it, so the caret stays two periods after a
// start and then alternates. Each change only asks the control for a
// deferred redraw. Ticks come from the event loop or, in tests, from calling
// Event_Action.
class FTInsertionPointTimer
{
public:
    static constexpr int32_t kPeriod = 333;

    // Sets the period only; the timer stays off until start.
    explicit FTInsertionPointTimer(FormattedTextWidget& parentControl);
    FTInsertionPointTimer(const FTInsertionPointTimer&) = delete;
    FTInsertionPointTimer& operator=(const FTInsertionPointTimer&) = delete;

    // On, repeating; the caret shown; the phase shown. Nothing once killed.
    void start();
    // Off; the caret hidden; the phase hidden.
    void stop();
    // One blink step.
    void Event_Action();
    // Off for good: the link to the control is cut, so a later tick does nothing.
    void kill();

    bool getState() const { return m_state; }
    bool isRunning() const { return m_timer.isActive(); }
    int32_t getPeriod() const { return m_timer.interval(); }

private:
    QPointer<FormattedTextWidget> m_parentControl;
    bool m_state = false;
    QTimer m_timer;
};
