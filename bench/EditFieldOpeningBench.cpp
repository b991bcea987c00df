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
//
// The styled rows open and widen the English and German prose at 500 and
// 2,000 pages set in 12, 36 or 72 fonts: one, three or six families at three
// sizes, each paragraph in one family and size with words in bold, italic
// and both, so that every page uses fonts of every family. QTextDocument
// takes the same spans in the same fonts. A story's time is to grow with its
// pages, not with its fonts.

#include "library/files/VizuModule_Log.h"
#include "RealShapedStory.h"
#include "StoryField.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTQtTextMeasurer.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"
#include "ui/QMEditField.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <QApplication>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <vector>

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

// A story whose paragraphs are spans of text, each in one of the story's fonts.
struct StyledStory
{
    struct Span
    {
        QString text;
        size_t font = 0;
    };
    std::vector<FTFont> fonts;
    std::vector<std::vector<Span>> paragraphs;
    qsizetype characters = 0;
};

// Six families of the platform's fonts, three sizes, four faces of each.
const QStringList kStyledFamilies{QStringLiteral("DejaVu Sans"),      QStringLiteral("DejaVu Serif"),
                                  QStringLiteral("Liberation Serif"), QStringLiteral("Liberation Sans"),
                                  QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")};
constexpr int kStyledSizes[] = {10, 12, 16};
constexpr int kFacesPerSize = 4;
// Words of a span: plain spans between a bold, an italic and a bold italic one.
constexpr int kSpanWords = 5;
constexpr int kFaceOfSpan[] = {0, 1, 0, 2, 0, 3};

// The prose of the text at the pages, paragraph i in the family i / 3 and the
// size i % 3 of the fonts.
StyledStory StyledStoryOf(int text, int pages, int fonts)
{
    const qsizetype families =
        std::min(kStyledFamilies.size(), qsizetype(fonts / (std::size(kStyledSizes) * kFacesPerSize)));
    StyledStory story;
    for (qsizetype family = 0; family < families; ++family)
        for (const int size : kStyledSizes)
            for (int face = 0; face < kFacesPerSize; ++face)
                story.fonts.push_back({kStyledFamilies.at(family), size, (face & 1) != 0, (face & 2) != 0});
    const QStringList paragraphs =
        bench::RealShapedStory(pages, text == 2 ? bench::kGermanProse : bench::kEnglishProse);
    size_t index = 0;
    for (const QString& paragraph : paragraphs) {
        const size_t sizes = std::size(kStyledSizes);
        const size_t family = index / sizes % size_t(families);
        const size_t plain = (family * sizes + index % sizes) * kFacesPerSize;
        ++index;
        std::vector<StyledStory::Span>& spans = story.paragraphs.emplace_back();
        const QStringList words = paragraph.split(QLatin1Char(' '));
        for (qsizetype first = 0; first < words.size(); first += kSpanWords) {
            QString span = words.mid(first, kSpanWords).join(QLatin1Char(' '));
            if (first + kSpanWords < words.size()) span += QLatin1Char(' ');
            const auto face = size_t(kFaceOfSpan[first / kSpanWords % std::size(kFaceOfSpan)]);
            spans.push_back({span, plain + face});
        }
        story.characters += paragraph.size() + 1;
    }
    return story;
}

// The story into the field as its document's paragraphs and runs.
void FillField(bench::Field& made, const StyledStory& story)
{
    QMEditField& field = *made.field;
    field.Clear();
    FTDocument& document = *field.getDoc();
    document.clearParagraphs();
    for (const std::vector<StyledStory::Span>& spans : story.paragraphs) {
        const FTParagraphPtr paragraph = document.addNewParagraph(nullptr);
        paragraph->clearItems(-1);
        for (const StyledStory::Span& span : spans) {
            const FTFont& font = story.fonts.at(span.font);
            auto run = std::make_shared<FTStyleRun>(&field, span.text, true, -1);
            run->setFont(font.name);
            run->setFontSize(font.size);
            run->bold = font.bold;
            run->italic = font.italic;
            paragraph->addObjectFast(run);
        }
        paragraph->updatePositions(true);
    }
    document.setInsertionPoint(0, 0, false);
    field.resize();
    field.updateFull();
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
    // Seconds to take the story's spans in their fonts and lay them out on
    // pages of that width.
    double open(const StyledStory& story, int width)
    {
        std::vector<QTextCharFormat> formats;
        for (const FTFont& font : story.fonts) {
            QTextCharFormat format;
            format.setFont(FTQtTextMeasurer::makeFont(font));
            formats.push_back(format);
        }
        const auto start = Clock::now();
        QTextCursor cursor(&m_document);
        cursor.beginEditBlock();
        for (size_t index = 0; index < story.paragraphs.size(); ++index) {
            if (index > 0) cursor.insertBlock();
            for (const StyledStory::Span& span : story.paragraphs[index])
                cursor.insertText(span.text, formats.at(span.font));
        }
        cursor.endEditBlock();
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

// The field made and filled by fill in the view, shown and painted; the
// peer fills its copy with peerOpen(width). The time is the opening's or,
// widening, the widening's: the field widened as the window widens it, laid
// out again and painted.
void OpenStory(benchmark::State& state, bool widening, View view, qsizetype characters,
               const std::function<void(bench::Field&)>& fill,
               const std::function<double(Peer&, int width)>& peerOpen)
{
    double own = 0.0;
    double peer = 0.0;
    double linesOpened = 0.0;
    double lines = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        bench::Field made = bench::NewField(view, fill);
        QMEditField& field = *made.field;
        field.repaint();
        double took = SecondsSince(start);
        linesOpened = lines = field.getDoc()->getLineCount();
        Peer qt(view == View::Wrapped);
        double qtTook = peerOpen(qt, TextWidth(field));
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
    state.counters["characters"] = static_cast<double>(characters);
    state.counters["lines"] = lines;
    state.counters["x_qtextdocument"] = own / peer;
}

// Arguments: the text, the pages, the view.
void OpenStory(benchmark::State& state, bool widening)
{
    VizuModule_Log::TestCapture quiet;
    const QString text = StoryText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    OpenStory(
        state, widening, static_cast<View>(state.range(2)), text.size(),
        [&text](bench::Field& made) { made.field->setText(text); },
        [&text](Peer& qt, int width) { return qt.open(text, width); });
}

// Arguments: the text, the pages, the fonts, the view.
void OpenStyledStory(benchmark::State& state, bool widening)
{
    VizuModule_Log::TestCapture quiet;
    const StyledStory story = StyledStoryOf(
        static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    OpenStory(
        state, widening, static_cast<View>(state.range(3)), story.characters,
        [&story](bench::Field& made) { FillField(made, story); },
        [&story](Peer& qt, int width) { return qt.open(story, width); });
    state.counters["fonts"] = static_cast<double>(story.fonts.size());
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

void BM_EditFieldOpenStyledStory(benchmark::State& state)
{
    OpenStyledStory(state, false);
}

void BM_EditFieldWidenStyledStory(benchmark::State& state)
{
    OpenStyledStory(state, true);
}

void StyledRows(benchmark::internal::Benchmark* rows)
{
    rows->ArgNames({"text", "pages", "fonts", "view"})
        ->ArgsProduct({{1, 2},
                       {500, 2'000},
                       {12, 36, 72},
                       {static_cast<int>(View::Wrapped), static_cast<int>(View::Unwrapped)}})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
}

} // namespace

BENCHMARK(BM_EditFieldOpenStory)->Apply(Rows);
BENCHMARK(BM_EditFieldWidenStory)->Apply(Rows);
BENCHMARK(BM_EditFieldOpenStyledStory)->Apply(StyledRows);
BENCHMARK(BM_EditFieldWidenStyledStory)->Apply(StyledRows);
