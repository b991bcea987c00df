/*
 * Drives one control's deferred redraws from a repeating timer.
 */
#include "FTUpdateTimer.h"

#include "textkit/control/FormattedTextWidget.h"

FTUpdateTimer::FTUpdateTimer(FormattedTextWidget& parentControl) : m_parentControl(&parentControl)
{
    m_timer.setInterval(kPeriod);
    // Capturing this is sound: the timer is a member and the class cannot be copied, so neither
    // outlives the other.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Event_Action(); });
}

void FTUpdateTimer::start()
{
    if (!m_parentControl) return;
    m_timer.start();
    m_parentControl->update(true, true, 0);
}

void FTUpdateTimer::stop()
{
    m_timer.stop();
    if (m_parentControl) m_parentControl->update(true, true, 0);
}

void FTUpdateTimer::Event_Action()
{
    if (m_parentControl) m_parentControl->updateDraw();
}

void FTUpdateTimer::kill()
{
    m_timer.stop();
    // With the link null, a later stop skips its update too.
    m_parentControl = nullptr;
}
