#pragma once

// A real program that is asked to end by a signal once it has reached a
// moment of its start: the end of the start (the session's start writes the
// crash marker last), or a line in its log, as a logout, a kill or a
// shutdown asks it.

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

// Signals the program once reached() holds, checked as the program runs.
inline SignalledEnd SignalWhen(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment, const QString& workingFolder,
                               const std::function<bool()>& reached, int signal)
{
    SignalledEnd end;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted()) return end;
    QElapsedTimer clock;
    clock.start();
    while (!reached() && process.state() == QProcess::Running && clock.elapsed() < 60000)
        process.waitForFinished(20);
    end.started = reached() && process.state() == QProcess::Running;
    if (end.started) ::kill(static_cast<pid_t>(process.processId()), signal);
    end.ended = process.waitForFinished(30000);
    if (!end.ended) {
        process.kill();
        process.waitForFinished();
        return end;
    }
    end.byItself = process.exitStatus() == QProcess::NormalExit;
    end.exitCode = process.exitCode();
    return end;
}

inline SignalledEnd SignalOnceStarted(const QString& program, const QProcessEnvironment& environment,
                                      const QString& workingFolder, const QString& marker, int signal)
{
    return SignalWhen(
        program, {}, environment, workingFolder, [&marker] { return QFile::exists(marker); }, signal);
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
