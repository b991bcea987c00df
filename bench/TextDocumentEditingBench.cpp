// Typing into a long document as the control does it: a character inserted
// at the caret through the document, then the document's length, word count
// and the caret paragraph's start asked for, as a status line asks them
// after every keystroke. 2,000 paragraphs of 40 characters each.

#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kParagraphs = 2000;

void BM_TypingWithDocumentSums(benchmark::State& state)
{
    FTUtilities::initialize();
    FTHeadlessControl control;
    control.setDefaultFontSize(12);
    const FTDocumentPtr document = FTDocument::create(&control, control.BackgroundColor);
    control.setDoc(document);
    for (int index = 0; index < kParagraphs; ++index)
        document->addNewParagraph(nullptr)->addText(
            QStringLiteral("some words in a line of forty characters"), -1);
    const int32_t middle = kParagraphs / 2;
    document->setInsertionPoint(middle, 10, false);
    FTParagraphPtr removed;
    for (auto _ : state) {
        document->insertString(QStringLiteral("x"), nullptr);
        benchmark::DoNotOptimize(document->getLength());
        benchmark::DoNotOptimize(document->getWordCount());
        benchmark::DoNotOptimize(document->getParagraphStart(middle));
        document->deleteCharacter(false, removed);
        benchmark::DoNotOptimize(document->getLength());
    }
}
BENCHMARK(BM_TypingWithDocumentSums)->Unit(benchmark::kMicrosecond);

} // namespace
