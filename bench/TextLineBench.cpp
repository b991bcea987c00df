// Breaking one paragraph of 50,000 characters into lines of a 6.5-inch
// column with the platform's fonts: all of it, in one run and in 2,000 runs
// (alternating colours, so that they stay apart), and again after one
// character is typed near its end, where composition restarts one line
// before the caret. Beside it QTextLayout lays the same text out at the same
// width in the same font (with the runs as format ranges), which is what a
// keystroke costs it. The argument is the number of runs.

#include "GuiApplication.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTQtTextMeasurer.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QTextLayout>
#include <QTextOption>

namespace {

constexpr int kLength = 50'000;
constexpr int kFontSize = 12;
// The default page's text column: 6.5 inches at 72 pixels per inch.
constexpr double kColumn = 468.0;
// Typing goes in this many characters before the paragraph's end.
constexpr int kFromEnd = 200;

QString ParagraphText()
{
    const QString words =
        QStringLiteral("The quick brown fox jumps over the lazy dog, while Größe and café wait. ");
    QString text;
    while (text.size() < kLength)
        text += words;
    text.truncate(kLength);
    return text;
}

struct CompositionSetting
{
    FTHeadlessControl control;
    FTDocumentPtr document;
    FTParagraphPtr paragraph;

    explicit CompositionSetting(int runs)
    {
        EnsureGuiApplication();
        FTUtilities::initialize();
        control.setDefaultFontSize(kFontSize);
        document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
        paragraph = document->addNewParagraph(nullptr);
        paragraph->clearItems(-1);
        const QString text = ParagraphText();
        const int runLength = kLength / runs;
        for (int index = 0; index < runs; ++index) {
            auto run =
                std::make_shared<FTStyleRun>(&control, text.mid(index * runLength, runLength), true, -1);
            run->changeColor(index % 2 == 0 ? 0x000000 : 0x000001);
            paragraph->addObjectFast(run);
        }
        paragraph->makeDirty();
        paragraph->updatePositions(true);
        paragraph->composeLines(0);
    }
};

void BM_ComposeParagraph(benchmark::State& state)
{
    CompositionSetting setting(static_cast<int>(state.range(0)));
    FTParagraph& paragraph = *setting.paragraph;
    for (auto _ : state) {
        paragraph.makeDirty();
        paragraph.composeLines(0);
    }
    state.counters["lines"] = paragraph.getLineCount();
}
BENCHMARK(BM_ComposeParagraph)->Arg(1)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_TypeAndRecomposeParagraph(benchmark::State& state)
{
    CompositionSetting setting(static_cast<int>(state.range(0)));
    FTParagraph& paragraph = *setting.paragraph;
    for (auto _ : state) {
        const FTParagraphOffset caret(paragraph.getLength() - kFromEnd);
        paragraph.insertString(caret, QStringLiteral("x"));
        paragraph.setComposeLinesHint(caret);
        paragraph.composeLines(0);
    }
    state.counters["lines"] = paragraph.getLineCount();
}
BENCHMARK(BM_TypeAndRecomposeParagraph)->Arg(1)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_QTextLayoutParagraph(benchmark::State& state)
{
    EnsureGuiApplication();
    const int runs = static_cast<int>(state.range(0));
    const QString text = ParagraphText();
    const QFont font =
        FTQtTextMeasurer::makeFont(FTFont{FTUtilities::getDefaultFontName(), kFontSize, false, false});
    QList<QTextLayout::FormatRange> formats;
    if (runs > 1) {
        const int runLength = kLength / runs;
        for (int index = 0; index < runs; ++index) {
            QTextLayout::FormatRange range;
            range.start = index * runLength;
            range.length = runLength;
            range.format.setForeground(QColor(index % 2 == 0 ? 0x000000 : 0x000001));
            formats.append(range);
        }
    }
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    for (auto _ : state) {
        QTextLayout layout(text, font);
        layout.setTextOption(option);
        layout.setFormats(formats);
        layout.beginLayout();
        lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(kColumn);
            ++lines;
        }
        layout.endLayout();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_QTextLayoutParagraph)->Arg(1)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
