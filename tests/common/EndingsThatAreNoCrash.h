#pragma once

// The ways a desktop ends a program that are no crash (a kill, a shutdown, a
// logout, Ctrl+C in its terminal, its display server going away), each done
// to a real program once its start is complete, and the start after it.

#include "common/FileContents.h"
#include "common/OwnDisplay.h"
#include "common/SignalledProgram.h"

#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <QDateTime>
#include <QFileInfo>
#include <vector>

namespace qmtest {

struct Ending
{
    const char* name; // as the program's log names what ended it
    int signal;       // 0: its display server ends
};

inline std::vector<Ending> EndingsThatAreNoCrash()
{
    return {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}, {"the loss of the X display", 0}};
}

struct EndedRun
{
    SignalledEnd end;
    bool markerLeft = false;
    QString log; // of the run that was ended
    SignalledEnd again;
    QString logAgain; // of the start after it
};

// The program is ended on a display server of its own when the ending takes
// that away, else where the start's environment puts it; it is started again
// there, and ended once it has asked about a crash or found none.
inline EndedRun EndAndStartAgain(ProgramStart start, const Ending& ending, const QString& logFile)
{
    EndedRun run;
    std::optional<OwnDisplay> display;
    const ProgramStart again = start;
    if (ending.signal == 0) {
        display.emplace();
        start.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        start.environment.insert(QStringLiteral("DISPLAY"), display->Name());
    }
    run.end = EndOnceStarted(
        start, ending.signal ? BySignal(ending.signal) : [&display](QProcess&) { display->End(); });
    run.markerLeft = QFile::exists(start.marker);
    run.log = ReadText(logFile);

    QFile::remove(logFile);
    // The marker of this start, not one the ended run left: the start writes
    // it after the question, which waits for an answer.
    const QDateTime left = QFileInfo(again.marker).lastModified();
    ProgramStart next = again;
    next.ready = [&] {
        const QFileInfo marker(again.marker);
        return ReadText(logFile).contains(QStringLiteral("Crash detected")) ||
               (marker.exists() && (!left.isValid() || marker.lastModified() > left));
    };
    run.again = EndOnceStarted(next, BySignal(SIGTERM));
    run.logAgain = ReadText(logFile);
    return run;
}

// Each ending done to the program once its start is ready: it ends, as a quit
// without saving does, its log naming what ended it and telling no error of
// the take-down, and the start after it asks about no crash.
inline void ExpectEachEndingToQuitWithoutSaving(const ProgramStart& start, const QString& logFile)
{
    for (const Ending& ending : EndingsThatAreNoCrash()) {
        SCOPED_TRACE(ending.name);
        QFile::remove(logFile);
        const EndedRun run = EndAndStartAgain(start, ending, logFile);
        EXPECT_TRUE(run.end.started) << qPrintable(run.log.right(3000));
        if (!run.end.started) continue;
        EXPECT_TRUE(run.end.ended) << "it was still running 30 s later\n" << qPrintable(run.log.right(3000));
        if (!run.end.ended) continue;
        EXPECT_TRUE(run.end.byItself);
        EXPECT_EQ(run.end.exitCode, 0);
        EXPECT_FALSE(run.markerLeft);
        EXPECT_TRUE(run.log.contains(QStringLiteral("QMApplication.QuitOnSignal : Ended by ") +
                                     QLatin1String(ending.name) +
                                     QStringLiteral(", quitting without saving.")))
            << qPrintable(run.log.right(3000));
        EXPECT_FALSE(run.log.contains(QStringLiteral(" : Dictionary does not have key: ")))
            << qPrintable(run.log.right(6000));
        EXPECT_TRUE(run.log.trimmed().endsWith(QStringLiteral("-- DONE! --")));
        EXPECT_TRUE(run.again.started);
        EXPECT_FALSE(run.logAgain.contains(QStringLiteral("Crash detected")));
    }
}

} // namespace qmtest
