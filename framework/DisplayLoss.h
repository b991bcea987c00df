#pragma once

#include <QObject>
#include <QString>

// The loss of the X display the program's windows are on: the server ended
// at a logout, or a virtual one stopped. Qt's display plugin then warns once
// and ends the process with exit(), which would leave everything as a crash
// does; the watch hears that warning on the thread that made it, sees the
// connection broken, and tells before the plugin goes on, so that the
// program can end its own way. Without an X display (another platform) it
// watches nothing. One watch at a time.
class DisplayLoss : public QObject
{
    Q_OBJECT
public:
    explicit DisplayLoss(QObject* parent = nullptr);
    // The earlier message handler is put back.
    ~DisplayLoss() override;
    DisplayLoss(const DisplayLoss&) = delete;
    DisplayLoss& operator=(const DisplayLoss&) = delete;

    // What ended the program, for the log: "the loss of the X display".
    static QString Name();

signals:
    // Once; a handler that returns lets the plugin end the process.
    void lost();
};
