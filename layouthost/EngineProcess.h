#pragma once

#include "framework/ScriptProtocol.h"
#include "layouthost/ScriptResult.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace layouthost {

// The host's script engine in a child process (EngineLoop), so that a script
// that exhausts memory or crashes the engine ends that process only: the
// script gets an error and the next script a fresh engine. One script at a
// time; a script that does not stop at its time limit ends the process.
class EngineProcess : public QObject
{
    Q_OBJECT

public:
    using Finished = std::function<void(const ScriptResult&)>;

    // How long past its time limit a script may take to stop before the
    // process is ended.
    static constexpr int kGraceMs = 5000;

    EngineProcess(QString program, QStringList arguments, Finished finished, QObject* parent = nullptr);
    ~EngineProcess() override;

    // Starts the child unless it runs. False, with the reason, when it cannot start.
    bool Start(QString* error);
    // Sends one request; the callback follows once, from the event loop.
    void Run(const ScriptProtocol::Request& request);
    bool IsBusy() const { return m_busy; }

private:
    void Send();
    void OnOutput();
    void OnEnded(int exitCode, QProcess::ExitStatus status);
    void OnOverdue();
    void Finish(const ScriptResult& result);

    QString m_program;
    QStringList m_arguments;
    Finished m_finished;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_buffer;
    QTimer m_overdue;
    bool m_busy = false;
    bool m_wasOverdue = false;
    // The running request, sent once more when the engine ended before taking it.
    ScriptProtocol::Request m_request;
    bool m_resent = false;
};

} // namespace layouthost
