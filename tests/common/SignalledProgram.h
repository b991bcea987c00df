#pragma once

// A real program that is asked to end by a signal once its start is complete
// (the session's start writes the crash marker last), as a logout, a kill or
// a shutdown asks it.

#include <csignal>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qmtest {

struct SignalledEnd
{
    bool started = false; // the marker was written
    bool ended = false;
    bool byItself = false; // it ended by its own exit, not by the signal
    int exitCode = -1;
};

inline SignalledEnd SignalOnceStarted(const QString& program, const QProcessEnvironment& environment,
                                      const QString& workingFolder, const QString& marker, int signal)
{
    SignalledEnd end;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {});
    if (!process.waitForStarted()) return end;
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(marker) && process.state() == QProcess::Running && clock.elapsed() < 60000)
        process.waitForFinished(20);
    end.started = QFile::exists(marker) && process.state() == QProcess::Running;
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

} // namespace qmtest
