#pragma once

#include "framework/ScriptProtocol.h"
#include "layouthost/EngineDocuments.h"
#include "layouthost/ScriptResult.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <vector>

namespace layouthost {

// The host's script engine in a child process (EngineLoop), so that a script
// that exhausts memory or crashes the engine ends that process only: the
// script gets an error and the next script a fresh engine. One script at a
// time; a script that does not stop at its time limit ends the process.
// The documents an ended engine held are opened again in the fresh one where
// their files hold them as they were; the reply names the others as closed.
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

    // How long the documents of an ended engine may take to open again.
    static constexpr int64_t kReopenLimitMs = 120000;

private:
    void Send(const ScriptProtocol::Request& request);
    void OnOutput();
    void OnEnded(int exitCode, QProcess::ExitStatus status);
    void OnOverdue();
    void Finish(const ScriptResult& result);
    // Opens the documents the ended engine held again, then goes on.
    void Reopen(std::function<void(const QStringList& reopened, const QStringList& closed)> then);
    void Reopened(const ScriptResult& reply);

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
    // What the engine last told of its documents.
    std::vector<EngineDocuments::Held> m_held;
    // While the documents are opened again: those asked, those closed anyway
    // and what follows.
    bool m_reopening = false;
    QStringList m_reopenAsked;
    QStringList m_reopenClosed;
    std::function<void(const QStringList&, const QStringList&)> m_afterReopen;
};

} // namespace layouthost
