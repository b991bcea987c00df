/*
 * Keeps one child process, writes framed requests to it and hands the results to the callback
 * m_finished. Run stores the request and Send writes it; OnOutput cuts the replies out of the
 * gathered output and leads to Finish. When the child ends, OnEnded decides between a failure and
 * a second sending, but Reopen comes first: it sends a script to a new child, and Reopened turns
 * the answer into the lists for the stored continuation. m_busy spans all of this, m_reopening
 * only the reopening, and m_overdue bounds whichever request was sent last.
 */
#include "layouthost/EngineProcess.h"

#include <algorithm>
#include <cstdint>
#include <QMetaObject>
#include <QProcess>
#include <utility>

namespace layouthost {

EngineProcess::EngineProcess(QString program, QStringList arguments, Finished finished, QObject* parent)
    : QObject(parent), m_program(std::move(program)), m_arguments(std::move(arguments)),
      m_finished(std::move(finished))
{
    m_overdue.setSingleShot(true);
    connect(&m_overdue, &QTimer::timeout, this, &EngineProcess::OnOverdue);
}

EngineProcess::~EngineProcess()
{
    if (!m_process) return;
    // Without this the kill would lead to OnEnded, which could start a new child for an object
    // that is being destroyed.
    m_process->disconnect(this);
    m_process->kill();
    m_process->waitForFinished(5000);
}

bool EngineProcess::Start(QString* error)
{
    if (m_process && m_process->state() != QProcess::NotRunning) return true;
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_program);
    m_process->setArguments(m_arguments);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_process.get(), &QProcess::readyReadStandardOutput, this, &EngineProcess::OnOutput);
    connect(m_process.get(), &QProcess::finished, this, &EngineProcess::OnEnded);
    // Half a frame left by the previous child would otherwise be read as the start of the new
    // child's first frame.
    m_buffer.clear();
    m_process->start();
    if (m_process->waitForStarted(10000)) return true;
    if (error) *error = m_process->errorString();
    m_process->disconnect(this);
    m_process.reset();
    return false;
}

void EngineProcess::Run(const ScriptProtocol::Request& request)
{
    m_busy = true;
    // Kept apart from what Send is given, because the reopening script goes through Send too and
    // this request may have to follow it again.
    m_request = request;
    m_resent = false;
    Send(m_request);
}

void EngineProcess::Send(const ScriptProtocol::Request& request)
{
    m_wasOverdue = false;
    QString error;
    if (!Start(&error)) {
        // Queued so that the callback does not run inside Run. The call is bound to this object
        // and is dropped if the object is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, error] {
                const ScriptResult failure =
                    ScriptResult::Failure(QStringLiteral("The script engine cannot start: ") + error);
                if (m_reopening)
                    Reopened(failure);
                else
                    Finish(failure);
            },
            Qt::QueuedConnection);
        return;
    }
    m_process->write(ScriptProtocol::Frame(ScriptProtocol::EncodeRequest(request)));
    // The reopening script, for example, gets 120000 + 5000 = 125000 ms. The sum is capped because
    // the timer takes an int.
    m_overdue.start(static_cast<int>(std::min<int64_t>(request.timeLimitMs + kGraceMs, INT32_MAX)));
}

void EngineProcess::OnOutput()
{
    m_buffer += m_process->readAllStandardOutput();
    QByteArray payload;
    // One read can bring several frames or only part of one; an incomplete rest waits in m_buffer
    // for more output.
    for (;;) {
        const ScriptProtocol::FrameState state = ScriptProtocol::TakeFrame(m_buffer, payload);
        if (state == ScriptProtocol::FrameState::Incomplete) return;
        if (state == ScriptProtocol::FrameState::Complete && EngineDocuments::Decode(payload, m_held))
            continue;
        ScriptResult result;
        if (state == ScriptProtocol::FrameState::TooLarge || !ScriptProtocol::DecodeReply(payload, result)) {
            // The engine no longer speaks the protocol: start afresh.
            m_process->kill();
            // The kill leads to OnEnded, which deals with the request still waiting.
            return;
        }
        if (m_reopening)
            Reopened(result);
        else
            Finish(result);
    }
}

void EngineProcess::OnEnded(int exitCode, QProcess::ExitStatus status)
{
    // The process object goes once its signal has been handled.
    m_process.release()->deleteLater();
    // Tested first, since m_busy is set during reopening as well. The documents are not tried
    // again, so a file that brings the child down cannot cause endless restarts.
    if (m_reopening) {
        Reopened(
            ScriptResult::Failure(QStringLiteral("The script engine ended while it opened the documents.")));
        return;
    }
    if (!m_busy) {
        // Ended by itself between scripts, as it keeps memory a script took;
        // its last reply told what becomes of its documents.
        m_busy = true;
        Reopen([this](const QStringList&, const QStringList&) { Finish(ScriptResult()); });
        return;
    }
    // An engine ends by itself (code 0) only between scripts, when it keeps the
    // memory a script took: a request written meanwhile never ran.
    if (!m_wasOverdue && status == QProcess::NormalExit && exitCode == 0 && !m_resent) {
        // A second end of this kind for the same request is reported as a failure.
        m_resent = true;
        m_overdue.stop();
        Reopen([this](const QStringList&, const QStringList&) { Send(m_request); });
        return;
    }
    // Built before Reopen is called, because the Send in there sets m_wasOverdue back to false.
    const ScriptResult failure = ScriptResult::Failure(
        m_wasOverdue
            ? QStringLiteral("The script did not stop at its time limit of %1 ms, so the script engine "
                             "was ended; its named engines start afresh.")
                  .arg(m_request.timeLimitMs)
            : QStringLiteral("The script engine ended while it ran the script (out of memory or a "
                             "crash); its named engines start afresh."));
    Reopen([this, failure](const QStringList& reopened, const QStringList& closed) {
        ScriptResult told = failure;
        told.error += EngineDocuments::Outcome(reopened, closed);
        Finish(told);
    });
}

void EngineProcess::Reopen(std::function<void(const QStringList& reopened, const QStringList& closed)> then)
{
    m_overdue.stop();
    // Emptied because the new child starts without documents and tells of them itself as it opens
    // them.
    const std::vector<EngineDocuments::Held> held = std::exchange(m_held, {});
    m_reopenAsked.clear();
    m_reopenClosed.clear();
    for (const EngineDocuments::Held& document : held)
        (EngineDocuments::Reopenable(document) ? m_reopenAsked : m_reopenClosed) << document.name;
    if (m_reopenAsked.isEmpty()) {
        then({}, m_reopenClosed);
        return;
    }
    m_reopening = true;
    m_afterReopen = std::move(then);
    Send(ScriptProtocol::Request(EngineDocuments::ReopenScript(held), kReopenLimitMs));
}

void EngineProcess::Reopened(const ScriptResult& reply)
{
    m_reopening = false;
    m_overdue.stop();
    QStringList failed = m_reopenAsked;
    // A failed reply names nothing, so all the documents asked for count as closed. Otherwise "a",
    // NUL, "b", NUL splits into a and b; skipping empty parts drops the piece after the last NUL.
    if (reply.ok) failed = reply.result.split(QChar(0), Qt::SkipEmptyParts);
    QStringList reopened;
    for (const QString& name : m_reopenAsked)
        if (!failed.contains(name)) reopened << name;
    QStringList closed = m_reopenClosed + failed;
    if (!closed.isEmpty())
        qWarning("layouthost: documents closed with the script engine: %s",
                 qPrintable(closed.join(QStringLiteral(", "))));
    // Moved out of the member before the call, since the continuation can lead to another Reopen
    // that sets it anew.
    if (const auto then = std::exchange(m_afterReopen, {})) then(reopened, closed);
}

void EngineProcess::OnOverdue()
{
    if (!m_busy || !m_process) return;
    qWarning("layouthost: a script ran %d ms past its time limit; ending the script engine", kGraceMs);
    // Set before the kill so that OnEnded words the failure as a time limit and does not send the
    // request again.
    m_wasOverdue = true;
    m_process->kill();
}

void EngineProcess::Finish(const ScriptResult& result)
{
    if (!m_busy) return;
    // Cleared before the callback, so that the callback can call Run at once.
    m_busy = false;
    m_overdue.stop();
    m_finished(result);
}

} // namespace layouthost
