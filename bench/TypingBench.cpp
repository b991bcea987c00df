// Typing 1,000 keys into the middle page of a story of 50 and of 500 pages
// in the text control, each key as the control lands it (its typing
// command: the undo record and the insertion) and then composed as its
// update does (the drawing of the page in view that follows costs the same
// whatever the length). Every key is timed
// on its own; the counters give the median, the 99th percentile and the
// slowest key in microseconds, since a user feels the slowest keys rather
// than the mean.

#include "GuiApplication.h"
#include "textkit/control/FormattedTextWidget.h"
#include "textkit/document/FTDocument.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <QStringList>
#include <vector>

namespace {

constexpr int kKeys = 1'000;

const QString kSentence = QStringLiteral(
    "The ferry left the harbour at a quarter past eight, and the gulls followed it out past the breakwater "
    "while the passengers watched the town grow small behind them.");

// A control as a window places it: 700 by 520, text at 12, page view.
std::unique_ptr<FormattedTextWidget> NewControl(int pages)
{
    auto control = std::make_unique<FormattedTextWidget>();
    control->resize(700, 520);
    control->setDefaultFontSize(12);
    control->open();
    // Nineteen paragraphs of three lines fill a page.
    QStringList story;
    for (int i = 0; i < pages * 19; ++i)
        story << kSentence;
    control->setText(story.join(QLatin1Char('\n')));
    return control;
}

double Percentile(std::vector<double> values, double fraction)
{
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values.at(static_cast<size_t>(at));
}

void BM_TypingKeys(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    EnsureGuiApplication();
    const int pages = static_cast<int>(state.range(0));
    const auto control = NewControl(pages);
    const FTDocumentPtr document = control->getDoc();
    // The middle of the middle page's middle paragraph.
    document->setInsertionPoint(pages * 19 / 2, static_cast<int32_t>(kSentence.size() / 2), false);
    control->update(true, true, 0);
    std::vector<double> keys;
    keys.reserve(static_cast<size_t>(kKeys) * 8);
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int k = 0; k < kKeys; ++k) {
            const QString key = kSentence.mid(k % kSentence.size(), 1);
            const auto before = Clock::now();
            control->callInsertChar(key);
            control->update(true, false, 0);
            keys.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["pages"] = document->getNumberOfPages();
    state.counters["median_us"] = Percentile(keys, 0.5);
    state.counters["p99_us"] = Percentile(keys, 0.99);
    state.counters["max_us"] = *std::max_element(keys.begin(), keys.end());
}
BENCHMARK(BM_TypingKeys)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace
