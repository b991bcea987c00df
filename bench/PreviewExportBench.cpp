// The page previews of a long document, as a new Frettle Set waits for them:
// the program's SavePreviews script runs in the layout host (in this
// process) on a package of 60 pages made from the interview sample's spread
// (its thirteen text frames and their stories repeated), drawing each page
// into a JPEG at 128 dpi. Each iteration exports the previews drawn one page
// after another on one core and then drawn on all cores; the time reported is
// the latter's, beside it speedup, the median of the one-core time over it,
// and serial, the median share of the one-core time that the all-core export
// spends outside its pages drawn at once (little troubled by a busy machine:
// the speedup on an idle one stays below 1 / serial).

#include "GuiApplication.h"
#include "layouthost/HostExport.h"
#include "layouthost/ScriptHost.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/ManyPagesPackage.h"
#include "tests/common/TestPaths.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <vector>

namespace {

constexpr int kPages = 60;

void BM_PreviewsOfASixtyPageDocument(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    EnsureGuiApplication();
    const QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Long.idml"));
    if (!qmtest::WriteManyPagesPackage(qmtest::paths::Samples(u"/idml/interview.idml"), package, kPages)) {
        state.SkipWithError("no sample package");
        return;
    }
    VizuModule_Extendscript::Setup();
    VizuModule_Extendscript::RegisterExtendscriptFunction(QStringLiteral("SavePreviews"),
                                                          QMModule_Extendscript::GetFunction_SavePreviews());
    const auto script = [&](const QString& previews) {
        return VizuModule_Extendscript::GetExtendscript(
            QMModule_Extendscript::GetScriptConstants() +
            QStringLiteral("\nvar g_reportFile; var g_logFile; var g_progress = 0;\n"
                           "var d = app.open(File(\"%1\"), false);\n"
                           "%SavePreviews%(d, Folder(\"%2\"), 20);\n"
                           "d.close(SaveOptions.NO);\n")
                .arg(package, previews));
    };
    layouthost::ScriptHost host;
    // Seconds of the whole export and of its pages drawn at once.
    struct Took
    {
        double whole = -1;
        double atOnce = 0;
    };
    const auto run = [&](int workers, const QString& previews) {
        layouthost::HostExport::SetPreviewWorkers(workers);
        const double atOnce = layouthost::HostExport::DrawingAtOnceSeconds();
        const auto start = Clock::now();
        const layouthost::ScriptResult result = host.Run(script(previews));
        const std::chrono::duration<double> took = Clock::now() - start;
        if (!result.ok || !host.App().TakeAlerts().isEmpty()) return Took{};
        return Took{took.count(), layouthost::HostExport::DrawingAtOnceSeconds() - atOnce};
    };
    const auto median = [](std::vector<double> values) {
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    };
    const int cores = std::max(1, QThread::idealThreadCount());
    std::vector<double> speedups;
    std::vector<double> serial;
    for (auto _ : state) {
        const Took one = run(1, folder.filePath(QStringLiteral("One")));
        const Took all = run(cores, folder.filePath(QStringLiteral("All")));
        if (one.whole < 0 || all.whole < 0) {
            state.SkipWithError("the export failed");
            break;
        }
        state.SetIterationTime(all.whole);
        speedups.push_back(one.whole / all.whole);
        serial.push_back((all.whole - all.atOnce) / one.whole);
    }
    layouthost::HostExport::SetPreviewWorkers(0);
    if (!speedups.empty()) {
        state.counters["speedup"] = median(speedups);
        state.counters["serial"] = median(serial);
    }
    state.counters["cores"] = cores;
    state.counters["previews"] =
        static_cast<double>(QDir(folder.filePath(QStringLiteral("All"))).count() - 2);
    VizuModule_Extendscript::Takedown();
}

} // namespace

BENCHMARK(BM_PreviewsOfASixtyPageDocument)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
