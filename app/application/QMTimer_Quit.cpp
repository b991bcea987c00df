/*
 * Routes its own timeout to the application's TimerQuit; with a null application the timeout does
 * nothing.
 */
#include "app/application/QMTimer_Quit.h"

#include "app/application/QMApplication.h"

QMTimer_Quit::QMTimer_Quit(QMApplication* application) : m_Application(application)
{
    connect(this, &QTimer::timeout, this, &QMTimer_Quit::Event_Action);
}

void QMTimer_Quit::Event_Action()
{
    if (m_Application) m_Application->TimerQuit();
}
