#pragma once

// A real program that is ended once its start is complete (the session's
// start writes the crash marker last): by a signal, as a logout, a kill, a
// shutdown or Ctrl+C in its terminal asks it, or by anything else done to it,
// such as ending its display server.

#include <csignal>
#include <functional>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qmtest {

struct SignalledEnd
{
    bool started = false; // the marker was written (and the start was ready)
    bool ended = false;
    bool byItself = false; // it ended by its own exit, not by the signal
    int exitCode = -1;
};

struct ProgramStart
{
    QString program;
    QProcessEnvironment environment;
    QString workingFolder;
    QString marker;
    // Besides the marker, what the start must have done before it is ended.
    std::function<bool()> ready = [] { return true; };
};

inline SignalledEnd EndOnceStarted(const ProgramStart& start, const std::function<void(QProcess&)>& end)
{
    SignalledEnd result;
    QProcess process;
    process.setProcessEnvironment(start.environment);
    process.setWorkingDirectory(start.workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(start.program, {});
    if (!process.waitForStarted()) return result;
    const auto started = [&] { return QFile::exists(start.marker) && start.ready(); };
    QElapsedTimer clock;
    clock.start();
    while (!started() && process.state() == QProcess::Running && clock.elapsed() < 60000)
        process.waitForFinished(20);
    result.started = started() && process.state() == QProcess::Running;
    if (result.started) end(process);
    result.ended = process.waitForFinished(30000);
    if (!result.ended) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.byItself = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    return result;
}

inline std::function<void(QProcess&)> BySignal(int signal)
{
    return [signal](QProcess& process) { ::kill(static_cast<pid_t>(process.processId()), signal); };
}

inline SignalledEnd SignalOnceStarted(const QString& program, const QProcessEnvironment& environment,
                                      const QString& workingFolder, const QString& marker, int signal)
{
    return EndOnceStarted({program, environment, workingFolder, marker}, BySignal(signal));
}

} // namespace qmtest
