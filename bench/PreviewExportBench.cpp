// The page previews of a long document, as a new Frettle Set waits for them:
// the program's SavePreviews script runs in the layout host (in this
// process) on a package of 60 pages made from the interview sample's spread
// (its thirteen text frames and their stories repeated), drawing each page
// into a JPEG at 128 dpi. Each iteration exports the previews drawn one page
// after another on one core and then drawn on all cores; the time reported is
// the latter's, beside it speedup, the median of the one-core time over it.

#include "GuiApplication.h"
#include "layouthost/HostExport.h"
#include "layouthost/ScriptHost.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/ManyPagesPackage.h"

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
    if (!qmtest::WriteManyPagesPackage(QStringLiteral(QM_SAMPLES_DIR "/idml/interview.idml"), package,
                                       kPages)) {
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
    const auto run = [&](int workers, const QString& previews) {
        layouthost::HostExport::SetPreviewWorkers(workers);
        const auto start = Clock::now();
        const layouthost::ScriptResult result = host.Run(script(previews));
        const std::chrono::duration<double> took = Clock::now() - start;
        return result.ok && host.App().TakeAlerts().isEmpty() ? took.count() : -1.0;
    };
    const int cores = std::max(1, QThread::idealThreadCount());
    std::vector<double> speedups;
    for (auto _ : state) {
        const double one = run(1, folder.filePath(QStringLiteral("One")));
        const double all = run(cores, folder.filePath(QStringLiteral("All")));
        if (one < 0 || all < 0) {
            state.SkipWithError("the export failed");
            break;
        }
        state.SetIterationTime(all);
        speedups.push_back(one / all);
    }
    layouthost::HostExport::SetPreviewWorkers(0);
    if (!speedups.empty()) {
        std::nth_element(speedups.begin(),
                         speedups.begin() + static_cast<std::ptrdiff_t>(speedups.size() / 2), speedups.end());
        state.counters["speedup"] = speedups.at(speedups.size() / 2);
    }
    state.counters["cores"] = cores;
    state.counters["previews"] =
        static_cast<double>(QDir(folder.filePath(QStringLiteral("All"))).count() - 2);
    VizuModule_Extendscript::Takedown();
}

} // namespace

BENCHMARK(BM_PreviewsOfASixtyPageDocument)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
