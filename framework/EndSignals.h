#pragma once

#include <memory>
#include <QObject>
#include <QString>

class QSocketNotifier;

// The signals that ask a program to end (SIGTERM from a kill or a shutdown,
// SIGHUP from a logout without a session manager, SIGINT from Ctrl+C in the
// terminal that started it), received on the event
// loop of the thread that made the watch. The handler only writes the
// signal's number into a pipe, which is all a handler may safely do; the
// event loop reads it and tells. One watch at a time.
class EndSignals : public QObject
{
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    // The signals get their default action back.
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // "SIGTERM", "SIGHUP", "SIGINT".
    static QString Name(int signal);

    // Emits received() for every signal that came since the last delivery.
    // The event loop delivers them as they come; a program asks before it
    // starts its work, so that a signal that came before the loop ran ends
    // it before that work begins.
    void Deliver();

signals:
    void received(int signal);

private:
    int m_Pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_Notifier;
};
