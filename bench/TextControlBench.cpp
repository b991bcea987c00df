// The text control with the platform's fonts: opening a story of 500
// paragraphs (the control set up, the story's kit XML read, composed and
// drawn into the display picture), one step of the vertical scroll bar in
// page view over stories of 5 and of 500 pages, which draws only the pages in
// view and so costs the same whatever the length, and a keystroke in the
// middle of a story of 50 pages until the caret is on the screen again: the
// key event, the update timer's tick (composing what the key changed,
// drawing the display, scrolling to the caret) and the finished paint.

#include "GuiApplication.h"
#include "textkit/control/FormattedTextWidget.h"
#include "textkit/control/FTScrollbar.h"
#include "textkit/document/FTDocument.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QApplication>
#include <QKeyEvent>
#include <QStringList>

namespace {

const QString kEnglish = QStringLiteral(
    "The ferry left the harbour at a quarter past eight, and the gulls followed it out past the breakwater "
    "while the passengers watched the town grow small behind them.");
const QString kGerman = QStringLiteral(
    "Die Fähre verließ den Hafen um Viertel nach acht; die Möwen folgten ihr bis hinter die Mole, während "
    "die Fahrgäste zusahen, wie die Stadt hinter ihnen kleiner wurde.");

// A control as a window places it: 700 by 520 with both bars, text at 12.
std::unique_ptr<FormattedTextWidget> NewControl()
{
    auto control = std::make_unique<FormattedTextWidget>();
    control->resize(700, 520);
    control->setDefaultFontSize(12);
    control->hostEvents().GetHorizontalScrollbar = [] {
        auto* bar = new FTScrollbar(Qt::Horizontal);
        bar->resize(100, 15);
        return bar;
    };
    control->hostEvents().GetVerticalScrollbar = [] {
        auto* bar = new FTScrollbar(Qt::Vertical);
        bar->resize(15, 100);
        return bar;
    };
    return control;
}

QString Story(int paragraphs)
{
    QStringList story;
    for (int i = 0; i < paragraphs; ++i)
        story << (i % 2 == 0 ? kEnglish : kGerman);
    return story.join(QLatin1Char('\n'));
}

// The story's kit XML, as a host keeps it.
QString StoryXml(int paragraphs)
{
    auto writer = NewControl();
    writer->open();
    writer->setText(Story(paragraphs));
    return writer->getDoc()->getXML();
}

void BM_TextControlOpensAStory(benchmark::State& state)
{
    EnsureGuiApplication();
    const QString xml = StoryXml(500);
    for (auto _ : state) {
        auto control = NewControl();
        control->open();
        control->setXML(xml);
        benchmark::DoNotOptimize(control->getDisplayPicture().constBits());
        state.PauseTiming();
        control.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TextControlOpensAStory)->Unit(benchmark::kMillisecond);

void BM_TextControlScrollStep(benchmark::State& state)
{
    EnsureGuiApplication();
    const int pages = static_cast<int>(state.range(0));
    auto control = NewControl();
    control->open();
    // Nineteen paragraphs of three lines fill a page without margins.
    control->setText(Story(pages * 19));
    // Steps of a tenth of a page inside the middle page, so that one page
    // is in view whatever the length.
    const int middle = control->getDoc()->getStartOfPageDistance(pages / 2) + 100;
    int step = 0;
    for (auto _ : state) {
        control->vScrollTo(middle + (step++ % 2) * 80);
    }
    state.counters["pages"] = control->getDoc()->getNumberOfPages();
}
BENCHMARK(BM_TextControlScrollStep)->Arg(5)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_TextControlKeystrokeToCaret(benchmark::State& state)
{
    EnsureGuiApplication();
    auto control = NewControl();
    control->open();
    // Nineteen paragraphs of three lines fill a page.
    control->setText(Story(50 * 19));
    control->show();
    const auto document = control->getDoc();
    document->setInsertionPoint(25 * 19, 40, true);
    control->updateDraw();
    control->repaint();
    // Letters and Backspaces in turn, so the story keeps its length.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    const int32_t length = document->getLength();
    QApplication::sendEvent(control.get(), &letter);
    if (document->getLength() != length + 1) {
        state.SkipWithError("the key was not typed");
        return;
    }
    QApplication::sendEvent(control.get(), &backspace);
    int keys = 0;
    for (auto _ : state) {
        QApplication::sendEvent(control.get(), keys++ % 2 == 0 ? &letter : &backspace);
        // The update timer's tick, then the paint it asked for.
        control->updateDraw();
        control->repaint();
    }
    state.counters["pages"] = document->getNumberOfPages();
}
BENCHMARK(BM_TextControlKeystrokeToCaret)->Unit(benchmark::kMicrosecond);

} // namespace
