// Laying out one paragraph of 1 M and of 4 M characters (words of a few
// letters; in runs of 400 characters, every seventh bold, or in one run, as
// typing or pasting plain text makes it) in page view on the
// default page with the platform's fonts: the lines broken and the pages
// made, from scratch each time. Composition is to be linear in the
// paragraph's length: 4 times the characters, at most 5 times the time.

#include "GuiApplication.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct LongParagraph
{
    FTHeadlessControl control;
    FTDocumentPtr document;
    FTParagraphPtr paragraph;

    LongParagraph(int64_t characters, bool oneRun)
    {
        EnsureGuiApplication();
        FTUtilities::initialize();
        control.setDefaultFontSize(12);
        document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
        control.setInitialized(true);
        document->addNewPage(0, true);
        paragraph = document->addNewParagraph(nullptr);
        paragraph->clearItems(-1);
        static const QString words =
            QStringLiteral("The quick brown fox jumps over the lazy dog near the river. ");
        const int64_t kSpan = oneRun ? characters : 400;
        QString text;
        int index = 0;
        for (int64_t written = 0; written < characters; written += kSpan, ++index) {
            text.clear();
            while (text.size() < kSpan)
                text += words;
            text.truncate(static_cast<qsizetype>(std::min<int64_t>(kSpan, characters - written)));
            auto run = std::make_shared<FTStyleRun>(&control, text, true, -1);
            run->bold = index % 7 == 3;
            paragraph->addObjectFast(run);
        }
        paragraph->optimizeParagraph();
    }
};

void BM_LongParagraphLayout(benchmark::State& state)
{
    LongParagraph setting(state.range(0), state.range(1) == 1);
    for (auto _ : state) {
        setting.document->markAllParagraphsDirty();
        setting.document->compose(0);
        benchmark::DoNotOptimize(setting.paragraph->getLineCount());
    }
    state.counters["lines"] = setting.paragraph->getLineCount();
    state.counters["pages"] = setting.document->getNumberOfPages();
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_LongParagraphLayout)
    ->ArgNames({"characters", "oneRun"})
    ->ArgsProduct({{1'000'000, 4'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Complexity(benchmark::oN);
