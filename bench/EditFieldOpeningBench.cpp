// Opening a long story in the story edit field, and widening the field, as
// the Frettling window does: the field made, filled and laid out in its view
// (text wrapped to the field, or unwrapped), shown and painted; then widened
// from 700 to 1,000 pixels, laid out again and painted. Stories of real
// shape (RealShapedStory.h) at 500, 2,000 and 8,000 pages, their words the
// one sentence of the typing rows (text 0, 26 distinct characters) or real
// prose of more than 64 distinct characters, in English (1) and German (2):
// a story's time is to grow with its pages, not with its alphabet.
//
// Beside each, in the same run, QTextDocument lays out the same text in the
// same font, paged, the pages as wide as the field's text (unwrapped: no
// wrapping), and again at the wider width; x_qtextdocument is the field's
// time over its time.

#include "library/files/VizuModule_Log.h"
#include "RealShapedStory.h"
#include "StoryField.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTQtTextMeasurer.h"
#include "ui/QMEditField.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <QApplication>
#include <QStringList>
#include <QTextDocument>
#include <QTextOption>

namespace {

using Clock = std::chrono::steady_clock;
using bench::View;

constexpr int kNarrow = 700;
constexpr int kWide = 1'000;
constexpr int kHeight = 520;
// The default page's text height, 9 inches: QTextDocument's page.
constexpr double kPageHeight = 648.0;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

QString StoryText(int text, int pages)
{
    const QStringList story = text == 0   ? bench::RealShapedStory(pages)
                              : text == 1 ? bench::RealShapedStory(pages, bench::kEnglishProse)
                                          : bench::RealShapedStory(pages, bench::kGermanProse);
    return story.join(QLatin1Char('\n'));
}

// QTextDocument holding the text in the field's font, paged.
class Peer
{
public:
    explicit Peer(bool wrapped)
    {
        m_document.setDefaultFont(FTQtTextMeasurer::makeFont({FTUtilities::getDefaultFontName(), 12}));
        m_document.setDocumentMargin(0);
        QTextOption option;
        option.setWrapMode(wrapped ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        m_document.setDefaultTextOption(option);
    }
    // Seconds to take the text and lay it out on pages of that width.
    double open(const QString& text, int width)
    {
        const auto start = Clock::now();
        m_document.setPlainText(text);
        m_document.setPageSize(QSizeF(width, kPageHeight));
        benchmark::DoNotOptimize(m_document.pageCount());
        return SecondsSince(start);
    }
    // Seconds to lay it out again on pages of that width.
    double widen(int width)
    {
        const auto start = Clock::now();
        m_document.setPageSize(QSizeF(width, kPageHeight));
        benchmark::DoNotOptimize(m_document.pageCount());
        return SecondsSince(start);
    }

private:
    QTextDocument m_document;
};

// The field's text width at the field's width, as the peer's page width.
int TextWidth(const QMEditField& field)
{
    return field.getDisplayWidth();
}

// Arguments: the text, the pages, the view. The time is the opening's or,
// widening, the widening's: the field widened as the window widens it, laid
// out again and painted.
void OpenStory(benchmark::State& state, bool widening)
{
    VizuModule_Log::TestCapture quiet;
    const QString text = StoryText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const auto view = static_cast<View>(state.range(2));
    double own = 0.0;
    double peer = 0.0;
    double linesOpened = 0.0;
    double lines = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        bench::Field made = bench::NewField(view, text);
        QMEditField& field = *made.field;
        field.repaint();
        double took = SecondsSince(start);
        linesOpened = lines = field.getDoc()->getLineCount();
        Peer qt(view == View::Wrapped);
        double qtTook = qt.open(text, TextWidth(field));
        if (widening) {
            QApplication::processEvents();
            start = Clock::now();
            field.QWidget::resize(kWide, kHeight);
            field.resize();
            field.adjustPageSize();
            field.repaint();
            QApplication::processEvents();
            took = SecondsSince(start);
            lines = field.getDoc()->getLineCount();
            qtTook = qt.widen(TextWidth(field));
        }
        state.SetIterationTime(took);
        own += took;
        peer += qtTook;
    }
    if (widening && view == View::Wrapped && lines >= linesOpened)
        state.SkipWithError("the text did not flow wider");
    state.counters["characters"] = static_cast<double>(text.size());
    state.counters["lines"] = lines;
    state.counters["x_qtextdocument"] = own / peer;
}

void BM_EditFieldOpenStory(benchmark::State& state)
{
    OpenStory(state, false);
}

void BM_EditFieldWidenStory(benchmark::State& state)
{
    OpenStory(state, true);
}

void Rows(benchmark::internal::Benchmark* rows)
{
    rows->ArgNames({"text", "pages", "view"})
        ->ArgsProduct({{0, 1, 2},
                       {500, 2'000, 8'000},
                       {static_cast<int>(View::Wrapped), static_cast<int>(View::Unwrapped)}})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
}

} // namespace

BENCHMARK(BM_EditFieldOpenStory)->Apply(Rows);
BENCHMARK(BM_EditFieldWidenStory)->Apply(Rows);
