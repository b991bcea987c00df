/*
 * Runs one command at a time and keeps its exit status, output and process id until the next one.
 * Both Execute forms go through Start; in synchronous mode they then wait and Collect the status,
 * while in asynchronous mode the caller's polling through IsRunning or ErrorCode collects it.
 * Launch keeps no process object, only the id. Close discards the output, so Result has to be read
 * before Close or another run.
 */
#include "Shell.h"

#include <csignal>
#include <QDir>
#include <QProcess>
#include <QTemporaryFile>
#include <unistd.h>

Shell::Shell() = default;

Shell::~Shell()
{
    Close();
}

void Shell::Execute(const QString& commandLine)
{
    Execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
}

void Shell::Execute(const QString& program, const QStringList& arguments)
{
    Start(program, arguments);
    if (!m_process || m_mode != kSynchronous) return;
    // A time-out of 0 or below waits without limit. waitForFinished also returns false for a
    // process that has already ended, so the state decides whether this was a time-out.
    if (!m_process->waitForFinished(m_timeOut > 0 ? m_timeOut : -1) &&
        m_process->state() != QProcess::NotRunning) {
        // EndGroup rather than Close, which would drop the output file: Result can still give what
        // was written before the time-out.
        EndGroup();
        m_errorCode = kKilled;
        return;
    }
    Collect();
}

void Shell::Launch(const QString& program, const QStringList& arguments)
{
    Close();
    m_errorCode = 0;
    m_startError.clear();
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    // A detached program has no m_process, so IsRunning is false at once and Close cannot end it.
    if (!process.startDetached(&pid)) {
        m_errorCode = kNotStarted;
        m_startError = program + QStringLiteral(": ") + process.errorString();
        return;
    }
    m_pid = pid;
}

void Shell::Start(const QString& program, const QStringList& arguments)
{
    // Close may set m_errorCode to kKilled for the previous command, so the resets have to follow
    // it.
    Close();
    m_errorCode = 0;
    m_startError.clear();
    // Output goes to a file rather than a pipe, so a talkative command never
    // blocks on a full pipe between two polls.
    m_output = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/qm-shell-XXXXXX"));
    if (!m_output->open()) {
        m_errorCode = kNotStarted;
        m_startError = QStringLiteral("cannot create the output file: ") + m_output->errorString();
        m_output.reset();
        return;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(m_output->fileName());
    // Runs in the child before the program starts. It makes the child's process id its group id
    // too, which EndGroup relies on.
    m_process->setChildProcessModifier([] { ::setpgid(0, 0); });
    m_process->start(program, arguments);
    if (!m_process->waitForStarted(-1)) {
        m_errorCode = kNotStarted;
        m_startError = program + QStringLiteral(": ") + m_process->errorString();
        m_process.reset();
        m_output.reset();
        return;
    }
    m_pid = m_process->processId();
}

void Shell::Collect()
{
    if (!m_process) return;
    m_errorCode = m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : kKilled;
}

bool Shell::IsRunning()
{
    if (!m_process) return false;
    // Waiting 0 milliseconds lets QProcess notice an exit without an event loop; the state is read
    // again because that call may have changed it.
    if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(0) &&
        m_process->state() != QProcess::NotRunning)
        return true;
    Collect();
    return false;
}

int Shell::ErrorCode()
{
    return IsRunning() ? 0 : m_errorCode;
}

QString Shell::Result()
{
    // Without an output file there is only the reason a start failed, or an empty text.
    if (!m_output) return m_startError;
    m_output->seek(0);
    return QString::fromLocal8Bit(m_output->readAll());
}

void Shell::EndGroup()
{
    if (!m_process || m_process->state() == QProcess::NotRunning) return;
    const auto pid = static_cast<pid_t>(m_process->processId());
    // A negative id signals the whole group. The command gets one second to end on SIGTERM before
    // SIGKILL follows.
    if (pid > 0) ::kill(-pid, SIGTERM);
    if (!m_process->waitForFinished(1000)) {
        if (pid > 0) ::kill(-pid, SIGKILL);
        m_process->kill();
        m_process->waitForFinished(-1);
    }
}

void Shell::Close()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        EndGroup();
        m_errorCode = kKilled;
    }
    m_process.reset();
    m_output.reset();
}
