/*
 * Drives the caret's blinking from a repeating timer and one phase flag, which start and stop set
 * to match what they have just shown.
 */
#include "FTInsertionPointTimer.h"

#include "textkit/control/FormattedTextWidget.h"

FTInsertionPointTimer::FTInsertionPointTimer(FormattedTextWidget& parentControl)
    : m_parentControl(&parentControl)
{
    m_timer.setInterval(kPeriod);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Event_Action(); });
}

void FTInsertionPointTimer::start()
{
    if (!m_parentControl) return;
    m_timer.start();
    m_parentControl->blinkCaret(true);
    m_state = true;
}

void FTInsertionPointTimer::stop()
{
    m_timer.stop();
    if (m_parentControl) m_parentControl->blinkCaret(false);
    m_state = false;
}

void FTInsertionPointTimer::Event_Action()
{
    // The phase is applied before it flips, so the first tick after start shows the caret again
    // and the second hides it.
    if (m_parentControl) m_parentControl->blinkCaret(m_state);
    m_state = !m_state;
}

void FTInsertionPointTimer::kill()
{
    // Unlike stop, this does not call the control.
    m_timer.stop();
    m_parentControl = nullptr;
}
