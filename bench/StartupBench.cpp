// Quillmate from its start to its main window painted, with a home it has
// run in before (its preferences there, the build's layout host installed
// and its menus offer answered on the first start), beside a minimal Qt Widgets program showing one
// window, both started the same way in the same iteration. A plugin loaded
// into each ends it as soon as that window has been painted once. Both draw
// without a display (offscreen). x_minimal is the median of the time ratios.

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

std::vector<std::string> Watched(std::vector<std::string> variables, const char* windowClass)
{
    variables.push_back("QT_QPA_PLATFORM=offscreen");
    variables.push_back("QT_QPA_GENERIC_PLUGINS=qmfirstpaint");
    variables.push_back(std::string("QT_PLUGIN_PATH=") + QM_BENCH_PLUGINS_DIR);
    variables.push_back(std::string("QM_FIRST_PAINT_CLASS=") + windowClass);
    return variables;
}

void BM_QuillmateStartBesideMinimalWindow(benchmark::State& state)
{
    QTemporaryDir root;
    const std::vector<std::string> quillmate = Watched(HomeEnvironment(root.path()), "QMAssignmentsWindow");
    const std::vector<std::string> minimal = Watched({}, "QLabel");
    // The first start makes the home and is asked whether to install the
    // menus; the ones timed find the home and the question answered.
    std::vector<std::string> first = quillmate;
    first.push_back("QM_FIRST_PAINT_REJECT=QDialog");
    if (!childprocess::Start({QM_QUILLMATE_PROGRAM}, first).ok) {
        state.SkipWithError("Quillmate did not reach its main window");
        return;
    }
    std::vector<double> ratios;
    std::vector<double> floors;
    for (auto _ : state) {
        const childprocess::Run own = childprocess::Start({QM_QUILLMATE_PROGRAM}, quillmate);
        const childprocess::Run floor = childprocess::Start({QM_BENCH_MINIMAL_WINDOW}, minimal);
        if (!own.ok || !floor.ok) {
            state.SkipWithError("a program did not reach its window");
            return;
        }
        state.SetIterationTime(own.seconds);
        ratios.push_back(own.seconds / floor.seconds);
        floors.push_back(floor.seconds * 1e3);
    }
    state.counters["x_minimal"] = bench::Median(ratios);
    state.counters["minimal_ms"] = bench::Median(floors);
}

} // namespace

BENCHMARK(BM_QuillmateStartBesideMinimalWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7)
    ->UseManualTime();
