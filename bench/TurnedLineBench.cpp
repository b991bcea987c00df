// Text that mixes directions, with the platform's fonts, as drawing and
// pointing ask for it: where each character of a run stands (Latin words
// with a Hebrew or an Arabic word, Latin and Arabic-Indic numbers now and
// then), measured afresh as after a keystroke; and a press at every pixel
// column of a composed line of such text. The argument is the run's length
// in characters.

#include "GuiApplication.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTQtTextMeasurer.h"
#include "textkit/lines/FTLine.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

QString MixedText(int length)
{
    const QString words = QString::fromUtf8("The ferry \u05e9\u05dc\u05d5\u05dd left at 2024 and "
                                            "\u0627\u0644\u0639\u0631\u0628\u064a\u0629 \u0664\u0665 came, "
                                            "while Gr\u00f6\u00dfe waited 3.5 hours. ");
    QString text;
    while (text.size() < length)
        text += words;
    text.truncate(length);
    return text;
}

void BM_TurnedRunPlaces(benchmark::State& state)
{
    EnsureGuiApplication();
    const FTQtTextMeasurer measurer;
    const FTFont font{QString(), 12, false, false};
    const QString text = MixedText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(measurer.characterPlaces(font, text));
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_TurnedRunPlaces)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_TurnedLinePresses(benchmark::State& state)
{
    EnsureGuiApplication();
    FTUtilities::initialize();
    FTHeadlessControl control;
    control.setDefaultFontSize(12);
    FTDocumentPtr document = FTDocument::create(&control, control.BackgroundColor);
    control.setDoc(document);
    FTParagraphPtr paragraph = document->addNewParagraph(nullptr);
    paragraph->clearItems(-1);
    paragraph->addObjectFast(
        std::make_shared<FTStyleRun>(&control, MixedText(static_cast<int>(state.range(0))), true, -1));
    paragraph->makeDirty();
    paragraph->updatePositions(true);
    paragraph->composeLines(0);
    FTLine& line = *paragraph->getLine(0);
    const auto width = static_cast<int>(line.getWidth(1.0));
    int64_t presses = 0;
    for (auto _ : state) {
        for (int x = -2; x < width + 4; ++x)
            benchmark::DoNotOptimize(line.findHit(x, 1.0));
        presses += width + 6;
    }
    state.SetItemsProcessed(presses);
    state.counters["lines"] = paragraph->getLineCount();
}
BENCHMARK(BM_TurnedLinePresses)->Arg(80)->Unit(benchmark::kMillisecond);

} // namespace
