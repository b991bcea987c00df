// Typing into a long paragraph of many runs as the document does it: a
// character inserted (or deleted) in the middle, the positions numbered
// again, then the paragraph's whole text asked for, as word boundaries and
// spell checking ask it after every keystroke. BM_TextAfterMarking asks for
// the text after every edit that drops it, for comparison.

#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRuns = 400;
constexpr int kRunLength = 50; // 20,000 characters in all

struct ParagraphSetting
{
    FTHeadlessControl control;
    FTDocumentPtr document;
    FTParagraphPtr paragraph;

    ParagraphSetting()
    {
        FTUtilities::initialize();
        control.setDefaultFontSize(12);
        document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
        paragraph = document->addNewParagraph(nullptr);
        paragraph->clearItems(-1);
        for (int index = 0; index < kRuns; ++index) {
            auto run = std::make_shared<FTStyleRun>(&control, QString(kRunLength, QChar(u'a' + index % 26)),
                                                    true, -1);
            run->bold = index % 2 == 1;
            paragraph->addObjectFast(run);
        }
        paragraph->makeDirty();
        paragraph->updatePositions(true);
    }
};

void BM_TypingWithTextQuery(benchmark::State& state)
{
    ParagraphSetting setting;
    FTParagraph& paragraph = *setting.paragraph;
    const FTParagraphOffset middle(kRuns * kRunLength / 2 + 3);
    paragraph.getText(false);
    for (auto _ : state) {
        paragraph.insertString(middle, QStringLiteral("x"));
        paragraph.updatePositions(false);
        benchmark::DoNotOptimize(paragraph.getText(false));
        paragraph.deleteCharacter(FTTextPositions::characterAfter(middle));
        paragraph.updatePositions(false);
        benchmark::DoNotOptimize(paragraph.getText(false));
    }
}
BENCHMARK(BM_TypingWithTextQuery)->Unit(benchmark::kMicrosecond);

void BM_TextAfterMarking(benchmark::State& state)
{
    ParagraphSetting setting;
    FTParagraph& paragraph = *setting.paragraph;
    for (auto _ : state) {
        paragraph.makeDirty();
        paragraph.updatePositions(false);
        benchmark::DoNotOptimize(paragraph.getText(false));
        paragraph.makeDirty();
        paragraph.updatePositions(false);
        benchmark::DoNotOptimize(paragraph.getText(false));
    }
}
BENCHMARK(BM_TextAfterMarking)->Unit(benchmark::kMicrosecond);

} // namespace
