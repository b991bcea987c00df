// Quillmate from its start to its main window painted, with a home it has
// run in before (its preferences there, the build's layout host installed
// and its menus offer answered on the first start), beside a minimal Qt Widgets program showing one
// window, both started the same way in the same iteration. A plugin loaded
// into each notes the moment that window has been painted once and then
// quits the program as its user would, so the next start finds the home as a
// clean end left it (not a start after a crash); the time is from the start
// to that paint. Both draw without a display (offscreen). x_minimal is the
// median of the time ratios.

#include "ChildProcess.h"
#include "Median.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

namespace {

// The private folders of a home, as the program's launch tests give them.
std::vector<std::string> HomeEnvironment(const QString& root)
{
    std::vector<std::string> variables;
    const std::pair<const char*, const char*> folders[] = {{"HOME", "home"},
                                                           {"XDG_CONFIG_HOME", "config"},
                                                           {"XDG_DATA_HOME", "data"},
                                                           {"XDG_CACHE_HOME", "cache"},
                                                           {"XDG_STATE_HOME", "state"},
                                                           {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& [name, sub] : folders) {
        const QString path = root + QLatin1Char('/') + QString::fromLatin1(sub);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        variables.push_back(std::string(name) + "=" + path.toStdString());
    }
    variables.push_back(std::string("QM_APPLICATIONS_DIR=") + QM_BENCH_APPLICATIONS_DIR);
    return variables;
}

std::vector<std::string> Watched(std::vector<std::string> variables, const char* windowClass,
                                 const QString& timeFile)
{
    variables.push_back("QT_QPA_PLATFORM=offscreen");
    variables.push_back("QT_QPA_GENERIC_PLUGINS=qmfirstpaint");
    variables.push_back(std::string("QT_PLUGIN_PATH=") + QM_BENCH_PLUGINS_DIR);
    variables.push_back(std::string("QM_FIRST_PAINT_CLASS=") + windowClass);
    variables.push_back("QM_FIRST_PAINT_TIME_FILE=" + timeFile.toStdString());
    return variables;
}

// Seconds from the program's start to its window's first paint; 0 when the
// run failed or noted no paint.
double SecondsToPaint(const childprocess::Run& run, const QString& timeFile)
{
    QFile file(timeFile);
    if (!run.ok || !file.open(QIODevice::ReadOnly)) return 0.0;
    bool read = false;
    const qint64 painted = file.readAll().toLongLong(&read);
    file.close();
    file.remove();
    if (!read || painted <= run.startedNs) return 0.0;
    return static_cast<double>(painted - run.startedNs) * 1e-9;
}

void BM_QuillmateStartBesideMinimalWindow(benchmark::State& state)
{
    QTemporaryDir root;
    const QString ownPaint = root.filePath(QStringLiteral("quillmate-painted"));
    const QString floorPaint = root.filePath(QStringLiteral("minimal-painted"));
    const std::vector<std::string> quillmate =
        Watched(HomeEnvironment(root.path()), "QMAssignmentsWindow", ownPaint);
    const std::vector<std::string> minimal = Watched({}, "QLabel", floorPaint);
    // The first start makes the home and is asked whether to install the
    // menus; the ones timed find the home and the question answered.
    std::vector<std::string> first = quillmate;
    first.push_back("QM_FIRST_PAINT_REJECT=QDialog");
    if (SecondsToPaint(childprocess::Start({QM_QUILLMATE_PROGRAM}, first), ownPaint) <= 0.0) {
        state.SkipWithError("Quillmate did not reach its main window");
        return;
    }
    std::vector<double> ratios;
    std::vector<double> floors;
    for (auto _ : state) {
        const double own = SecondsToPaint(childprocess::Start({QM_QUILLMATE_PROGRAM}, quillmate), ownPaint);
        const double floor =
            SecondsToPaint(childprocess::Start({QM_BENCH_MINIMAL_WINDOW}, minimal), floorPaint);
        if (own <= 0.0 || floor <= 0.0) {
            state.SkipWithError("a program did not reach its window or did not end");
            return;
        }
        state.SetIterationTime(own);
        ratios.push_back(own / floor);
        floors.push_back(floor * 1e3);
    }
    state.counters["x_minimal"] = bench::Median(ratios);
    state.counters["minimal_ms"] = bench::Median(floors);
}

} // namespace

BENCHMARK(BM_QuillmateStartBesideMinimalWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7)
    ->UseManualTime();
