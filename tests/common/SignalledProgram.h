#pragma once

// A real program that is ended once it has reached a moment of its start:
// the end of the start (the session's start writes the crash marker last),
// or a line in its log. It is ended by a signal, as a logout, a kill, a
// shutdown or Ctrl+C in its terminal asks it, or by anything else done to
// it, such as ending its display server.

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qmtest {

struct SignalledEnd
{
    bool started = false; // the moment came while the program ran
    bool ended = false;
    bool byItself = false; // it ended by its own exit, not by the signal
    int exitCode = -1;
};

// Runs the program and, once reached() holds (checked as it runs), ends it by end().
inline SignalledEnd EndWhen(const QString& program, const QStringList& arguments,
                            const QProcessEnvironment& environment, const QString& workingFolder,
                            const std::function<bool()>& reached, const std::function<void(QProcess&)>& end)
{
    SignalledEnd result;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted()) return result;
    QElapsedTimer clock;
    clock.start();
    while (!reached() && process.state() == QProcess::Running && clock.elapsed() < 60000)
        process.waitForFinished(20);
    result.started = reached() && process.state() == QProcess::Running;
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
    return EndWhen(
        start.program, {}, start.environment, start.workingFolder,
        [&start] { return QFile::exists(start.marker) && start.ready(); }, end);
}

// Signals the program once reached() holds.
inline SignalledEnd SignalWhen(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment, const QString& workingFolder,
                               const std::function<bool()>& reached, int signal)
{
    return EndWhen(program, arguments, environment, workingFolder, reached, BySignal(signal));
}

inline SignalledEnd SignalOnceStarted(const QString& program, const QProcessEnvironment& environment,
                                      const QString& workingFolder, const QString& marker, int signal)
{
    return EndOnceStarted({program, environment, workingFolder, marker}, BySignal(signal));
}

// The program was signalled at its moment and ended by its own exit, with
// code 0 and its log saying which signal ended it, as a quit without saving does.
inline ::testing::AssertionResult EndedAsAQuitOnSignal(const SignalledEnd& end, const QString& log,
                                                       const QString& signal)
{
    if (!end.started)
        return ::testing::AssertionFailure() << "the moment never came while it ran:\n"
                                             << log.right(3000).toStdString();
    if (!end.ended) return ::testing::AssertionFailure() << "it did not end";
    if (!end.byItself || end.exitCode != 0)
        return ::testing::AssertionFailure() << "it did not end by its own exit with code 0";
    const QString line = QStringLiteral("QMApplication.QuitOnSignal : Ended by ") + signal +
                         QStringLiteral(", quitting without saving.");
    if (!log.contains(line))
        return ::testing::AssertionFailure() << "its log does not say " << line.toStdString();
    return ::testing::AssertionSuccess();
}

// How the log tells that the user was told the file cannot be read.
inline QString ToldUnreadable(const QString& programTitle, const QString& file)
{
    return programTitle + QStringLiteral(" cannot read the file \"") + file + QLatin1Char('"');
}

} // namespace qmtest
