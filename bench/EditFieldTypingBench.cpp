// Typing into the story edit field at 500 pages (9,000 paragraphs of three
// lines), as a person types: each key a key event, then the update timer's
// work done at once (composing what the key changed, drawing, the caret kept
// in view) and the paint that follows. A sentence of 1,000 keys goes into the
// middle paragraph, so its lines grow and now and then a line is added and
// the paragraphs after it move. Every key is timed on its own; the counters
// give the median, the 99th percentile and the slowest key in microseconds,
// by the clock and by the thread's processor time (cpu_), which a busy
// machine disturbs less.
//
// Views: the field's own (text wrapped to the field), page view, and the text
// unwrapped (wrap off).
//
// The rows of real-shaped stories (BM_EditFieldTypingStory, RealShapedStory.h)
// time every key from the first one after the story was opened, at 500 and
// 2,000 pages as page view counts them, the caret in the paragraph of 900
// characters in the middle. first_us is the first key; over_5ms counts the
// keys slower than 5 ms. The long-paragraph rows type 2,000 keys there.

#include "GuiApplication.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Table.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMAssignment.h"
#include "RealShapedStory.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "ThreadTime.h"
#include "ui/QMEditField.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <QApplication>
#include <QStringList>
#include <vector>

namespace {

constexpr int kPages = 500;
constexpr int kParagraphsPerPage = 18;
constexpr int kKeys = 1'000;

const QString& kSentence = bench::kStorySentence;

enum class View { Wrapped, Page, Unwrapped };

double Percentile(std::vector<double> values, double fraction)
{
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values.at(static_cast<size_t>(at));
}

struct Field
{
    std::shared_ptr<QMAssignment> assignment;
    std::unique_ptr<QMEditField> field;
};

// The field as the Frettling window holds it: bound to an assignment, 700 by
// 520, text at 12, in the view asked for, shown with the focus.
Field NewField(View view, const QString& text)
{
    EnsureGuiApplication();
    IDML_Global::Setup();
    IDML_Table::Register();
    IDML_Footnote::Register();
    Field made;
    made.assignment = QMAssignment::New(nullptr);
    made.field = std::make_unique<QMEditField>();
    QMEditField& field = *made.field;
    field.Setup(made.assignment);
    field.resize(700, 520);
    field.setDefaultFontSize(12);
    field.open();
    field.setText(text);
    switch (view) {
    case View::Wrapped:
        field.setEditViewMode(0.01);
        break;
    case View::Page:
        field.setPageViewMode();
        break;
    case View::Unwrapped:
        // As the Frettling window unwraps: a page wide enough that lines
        // break only at paragraph ends.
        field.setNormalViewMode();
        field.adjustPageSize();
        break;
    }
    field.show();
    field.setFocus();
    QApplication::setActiveWindow(&field);
    return made;
}

void BM_EditFieldTyping(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    VizuModule_Log::TestCapture quiet;
    const auto view = static_cast<View>(state.range(0));
    QStringList story;
    for (int i = 0; i < kPages * kParagraphsPerPage; ++i)
        story << kSentence;
    Field made = NewField(view, story.join(QLatin1Char('\n')));
    QMEditField& field = *made.field;
    const FTDocumentPtr document = field.getDoc();
    document->setInsertionPoint(kPages * kParagraphsPerPage / 2, static_cast<int32_t>(kSentence.size() / 2),
                                false);
    field.updateDraw();
    field.repaint();
    std::vector<double> keys;
    std::vector<double> cpu;
    keys.reserve(static_cast<size_t>(kKeys) * 4);
    cpu.reserve(static_cast<size_t>(kKeys) * 4);
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int k = 0; k < kKeys; ++k) {
            const double cpuBefore = bench::ThreadMicroseconds();
            const auto before = Clock::now();
            bench::TypeKeyAndRepaint(field, k);
            keys.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
            cpu.push_back(bench::ThreadMicroseconds() - cpuBefore);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (document->getLength() <= kPages * kParagraphsPerPage * kSentence.size()) {
        state.SkipWithError("the keys were not typed");
        return;
    }
    state.counters["paragraphs"] = document->getParagraphCount();
    state.counters["median_us"] = Percentile(keys, 0.5);
    state.counters["p99_us"] = Percentile(keys, 0.99);
    state.counters["max_us"] = *std::max_element(keys.begin(), keys.end());
    state.counters["cpu_median_us"] = Percentile(cpu, 0.5);
    state.counters["cpu_p99_us"] = Percentile(cpu, 0.99);
    state.counters["cpu_max_us"] = *std::max_element(cpu.begin(), cpu.end());
}
BENCHMARK(BM_EditFieldTyping)
    ->ArgName("view")
    ->Arg(static_cast<int>(View::Wrapped))
    ->Arg(static_cast<int>(View::Page))
    ->Arg(static_cast<int>(View::Unwrapped))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

// Keys that took longer than the goal for a key, 5 ms.
double SlowKeys(const std::vector<double>& keys)
{
    return static_cast<double>(
        std::count_if(keys.begin(), keys.end(), [](double key) { return key > 5'000.0; }));
}

void TypeIntoRealShapedStory(benchmark::State& state, int storyKeys)
{
    using Clock = std::chrono::steady_clock;
    VizuModule_Log::TestCapture quiet;
    const auto view = static_cast<View>(state.range(0));
    const int pages = static_cast<int>(state.range(1));
    const QStringList story = bench::RealShapedStory(pages);
    std::vector<double> keys;
    std::vector<double> cpu;
    double first = 0.0;
    double counted = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each repetition opens the story afresh, so that its first key is
        // the first after opening.
        Field made = NewField(view, story.join(QLatin1Char('\n')));
        QMEditField& field = *made.field;
        const FTDocumentPtr document = field.getDoc();
        const int32_t middle = static_cast<int32_t>(story.size() / 2);
        document->setInsertionPoint(middle, 450, false);
        field.setScrollToCaretFlag();
        field.update();
        field.updateDraw();
        field.repaint();
        QApplication::processEvents();
        state.ResumeTiming();
        const auto start = Clock::now();
        for (int k = 0; k < storyKeys; ++k) {
            const double cpuBefore = bench::ThreadMicroseconds();
            const auto before = Clock::now();
            bench::TypeKeyAndRepaint(field, k);
            const double took = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
            if (k == 0) first = std::max(first, took);
            keys.push_back(took);
            cpu.push_back(bench::ThreadMicroseconds() - cpuBefore);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (document->getParagraph(middle)->getLength() < 900 + storyKeys) {
            state.SkipWithError("the keys were not typed");
            return;
        }
        state.PauseTiming();
        if (counted == 0.0) {
            // On the page the field opens with, which the unwrapped view widened.
            field.setPageSize(field.PageWidth, field.PageHeight);
            field.setPageViewMode();
            counted = document->getNumberOfPages();
        }
        state.ResumeTiming();
    }
    state.counters["pages"] = counted;
    state.counters["paragraphs"] = static_cast<double>(story.size());
    state.counters["first_us"] = first;
    state.counters["median_us"] = Percentile(keys, 0.5);
    state.counters["p99_us"] = Percentile(keys, 0.99);
    state.counters["max_us"] = *std::max_element(keys.begin(), keys.end());
    state.counters["over_5ms"] = SlowKeys(keys);
    state.counters["cpu_median_us"] = Percentile(cpu, 0.5);
    state.counters["cpu_max_us"] = *std::max_element(cpu.begin(), cpu.end());
}

// Every view at 500 and 2,000 pages.
void StoryRows(benchmark::internal::Benchmark* rows)
{
    rows->ArgNames({"view", "pages"})
        ->ArgsProduct({{static_cast<int>(View::Wrapped), static_cast<int>(View::Page),
                        static_cast<int>(View::Unwrapped)},
                       {500, 2000}})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

void BM_EditFieldTypingStory(benchmark::State& state)
{
    TypeIntoRealShapedStory(state, 300);
}
BENCHMARK(BM_EditFieldTypingStory)->Apply(StoryRows)->Iterations(2);

// A long sentence typed into the paragraph of 900: 2,000 keys, once.
void BM_EditFieldTypingLongParagraph(benchmark::State& state)
{
    TypeIntoRealShapedStory(state, 2'000);
}
BENCHMARK(BM_EditFieldTypingLongParagraph)->Apply(StoryRows)->Iterations(1);

} // namespace
