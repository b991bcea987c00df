// Another program's text of many short lines pasted into the control, at the
// end of a story and before its other paragraphs: what a paste costs beside
// the paragraphs that follow the caret. The control inserts the text, keeps
// the undo record and lays the pages out again.

#include "GuiApplication.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FormattedTextWidget.h"
#include "textkit/document/FTDocument.h"

#include <benchmark/benchmark.h>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>

namespace {

void BM_PasteLinesIntoStory(benchmark::State& state)
{
    EnsureGuiApplication();
    FTUtilities::initialize();
    const auto lines = static_cast<int>(state.range(0));
    const auto following = static_cast<int>(state.range(1));
    QString pasted;
    for (int n = 0; n < lines; ++n)
        pasted += QStringLiteral("a line of text\n");
    QString story;
    for (int n = 0; n < following; ++n)
        story += QStringLiteral("the ferry left at eight and waited\r");
    for (auto _ : state) {
        FormattedTextWidget control;
        control.resize(600, 400);
        control.open();
        control.getDoc()->setText(story);
        control.getDoc()->setInsertionPoint(0, 0, false);
        auto* copied = new QMimeData;
        copied->setText(pasted);
        QGuiApplication::clipboard()->setMimeData(copied);
        QElapsedTimer timer;
        timer.start();
        control.editPasteAction();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        state.counters["paragraphs"] = control.getDoc()->getParagraphCount();
        QGuiApplication::clipboard()->clear();
    }
}

} // namespace

// Pasted lines by the story's paragraphs after the caret.
BENCHMARK(BM_PasteLinesIntoStory)
    ->ArgNames({"lines", "following"})
    ->ArgsProduct({{5000, 20000}, {0, 5000, 20000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
