// A 20,000-character style run measured with the platform's fonts as line
// breaking and drawing ask it: the whole width, and line by line the last
// index that fits (always at scale 1) with the line's width at the drawing
// scale. The argument is the drawing scale in per cent.

#include "GuiApplication.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/runs/FTStyleRun.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRunLength = 20'000;
// A text column of 6.5 inches at 72 pixels per inch.
constexpr int32_t kLineWidth = 468;

QString RunText()
{
    const QString words =
        QStringLiteral("The quick brown fox jumps over the lazy dog, while Größe and café wait. ");
    QString text;
    while (text.size() < kRunLength)
        text += words;
    text.truncate(kRunLength);
    return text;
}

struct RunSetting
{
    FTHeadlessControl control;
    FTDocumentPtr document;
    std::shared_ptr<FTStyleRun> run;

    RunSetting()
    {
        EnsureGuiApplication();
        FTUtilities::initialize();
        control.setDefaultFontSize(12);
        document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
        run = std::make_shared<FTStyleRun>(&control, RunText(), true, -1);
        run->setPosition(1);
    }
};

void BM_RunWidth(benchmark::State& state)
{
    RunSetting setting;
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    for (auto _ : state) {
        setting.run->reset();
        benchmark::DoNotOptimize(setting.run->getWidth(scale, 0.0));
    }
    state.SetItemsProcessed(state.iterations() * kRunLength);
}
BENCHMARK(BM_RunWidth)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_RunLineBreaking(benchmark::State& state)
{
    RunSetting setting;
    FTStyleRun& run = *setting.run;
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    int64_t lines = 0;
    for (auto _ : state) {
        run.reset();
        for (int32_t first = 1; first <= run.getLength();) {
            const int32_t last = std::min(run.seekEndPosition(first, kLineWidth), run.getLength());
            benchmark::DoNotOptimize(run.getWidth(first, last, scale, 0.0));
            first = std::max(last, first) + 1;
            ++lines;
        }
    }
    state.counters["lines"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kRunLength);
}
BENCHMARK(BM_RunLineBreaking)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
