#pragma once

#include "Object.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <QStringList>

class QProcess;
class QTemporaryFile;

// Runs a command and collects its exit status and its output (standard output
// and standard error together). Synchronous mode waits for the end (up to
// TimeOut milliseconds when it is above 0); asynchronous mode returns at once
// and IsRunning tells whether the command still runs. The command runs in a
// process group of its own, so ending it ends what it started too.
class Shell : public Object
{
public:
    static constexpr int kSynchronous = 0;
    static constexpr int kAsynchronous = 1;
    // Exit status of a command that could not be started, as a shell reports it.
    static constexpr int kNotStarted = 127;
    // Exit status of a command that was ended by a signal or the time-out.
    static constexpr int kKilled = -1;

    Shell();
    ~Shell() override;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    int Mode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    int TimeOut() const { return m_timeOut; }
    void SetTimeOut(int milliseconds) { m_timeOut = milliseconds; }

    // A command line for /bin/sh; whatever comes from outside in it must be quoted.
    void Execute(const QString& commandLine);
    // A program with its arguments, no shell in between.
    void Execute(const QString& program, const QStringList& arguments);
    // Starts a program that outlives this shell (as the system's "open" does):
    // the shell's own work ends as soon as the program has started.
    void Launch(const QString& program, const QStringList& arguments);

    bool IsRunning();
    // The exit status of the last command; 0 while one runs.
    int ErrorCode();
    // What the command wrote so far.
    QString Result();
    // Ends a running command and releases it.
    void Close();
    int64_t ProcessID() const { return m_pid; }

private:
    void Start(const QString& program, const QStringList& arguments);
    void Collect();
    void EndGroup();

    int m_mode = kSynchronous;
    int m_timeOut = -1;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTemporaryFile> m_output;
    int m_errorCode = 0;
    QString m_startError;
    int64_t m_pid = 0;
};

using ShellPtr = std::shared_ptr<Shell>;
