#pragma once

#include <QTimer>

class QMApplication;

// The one-shot timer through which the program quits at a safe moment: each
// firing asks the application whether it may quit now.
class QMTimer_Quit : public QTimer
{
    Q_OBJECT
public:
    explicit QMTimer_Quit(QMApplication* application);

    void Event_Action();

private:
    QMApplication* m_Application;
};
