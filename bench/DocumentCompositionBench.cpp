// Composing a document of 10,000 or 100,000 paragraphs (lengths from empty
// to several lines, a few styles: plain, bold spans, larger headings) in
// page view on the default page with the platform's fonts, and recomposing
// a document of 10,000 after one character is typed into the middle of a
// paragraph of a dozen lines in the middle of the document and taken out
// again (as a user types). Beside each, QTextDocument lays out the same text
// with the same page width and height, font, sizes and paragraph spacing:
// all of it, and after the same two edits. The whole composition also times
// QTextDocument's layout in each iteration and reports x_qtextdocument, the
// median of its time over QTextDocument's in the same iteration.

#include "GuiApplication.h"
#include "Median.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTQtTextMeasurer.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

constexpr int kParagraphs = 10'000;
constexpr int kFontSize = 12;
constexpr int kHeadingSize = 16;
// The default page's text area, 6.5 by 9 inches, and the default paragraph
// style's space after, 0.15 inches.
constexpr double kColumn = 468.0;
constexpr double kTextHeight = 648.0;
constexpr double kAfterSpace = 0.15 * 72.0;
constexpr int kEdited = kParagraphs / 2;
// The edited paragraph's length: a dozen lines of the column.
constexpr int kEditedLength = 880;

// One paragraph's pieces: its text in up to three spans, the middle one bold,
// and whether it is a heading.
struct ParagraphText
{
    QString before;
    QString bold;
    QString after;
    bool heading = false;
};

ParagraphText TextOf(int index)
{
    static const QString words =
        QStringLiteral("The quick brown fox jumps over the lazy dog, while Größe and café "
                       "wait for the next train to the coast. ");
    static const int lengths[] = {0, 24, 90, 180, 420, 60, 900, 35};
    ParagraphText text;
    text.heading = index % 17 == 0;
    QString all;
    const int length = index == kEdited ? kEditedLength : text.heading ? 30 : lengths[index % 8];
    while (all.size() < length)
        all += words;
    all.truncate(length);
    if (index % 3 == 1 && length > 40) {
        text.before = all.left(length / 3);
        text.bold = all.mid(length / 3, length / 3);
        text.after = all.mid(2 * (length / 3));
    } else {
        text.before = all;
    }
    return text;
}

QFont FontOf(int size, bool bold)
{
    return FTQtTextMeasurer::makeFont(FTFont{FTUtilities::getDefaultFontName(), size, bold, false});
}

struct KitSetting
{
    FTHeadlessControl control;
    FTDocumentPtr document;

    explicit KitSetting(int paragraphs = kParagraphs)
    {
        EnsureGuiApplication();
        FTUtilities::initialize();
        control.setRecordingEvents(false); // as the program's text fields
        control.setDefaultFontSize(kFontSize);
        document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
        for (int index = 0; index < paragraphs; ++index) {
            const ParagraphText text = TextOf(index);
            const FTParagraphPtr paragraph = document->addNewParagraph(nullptr);
            paragraph->clearItems(-1);
            const auto add = [&](const QString& part, bool bold) {
                if (part.isEmpty() && paragraph->getItemCount() > 0) return;
                auto run = std::make_shared<FTStyleRun>(&control, part, true, -1);
                run->bold = bold || text.heading;
                if (text.heading) run->setFontSize(kHeadingSize);
                paragraph->addObjectFast(run);
            };
            add(text.before, false);
            if (!text.bold.isEmpty()) {
                add(text.bold, true);
                add(text.after, false);
            }
            paragraph->updatePositions(true);
        }
        composeAll();
    }

    void composeAll()
    {
        document->markAllParagraphsDirty();
        document->markAllPagesDirty();
        document->compose(0);
    }
};

struct QtSetting
{
    QTextDocument document;

    explicit QtSetting(int paragraphs = kParagraphs)
    {
        EnsureGuiApplication();
        FTUtilities::initialize();
        document.setDefaultFont(FontOf(kFontSize, false));
        document.setDocumentMargin(0);
        document.setPageSize(QSizeF(kColumn, kTextHeight));
        QTextCursor cursor(&document);
        QTextBlockFormat block;
        block.setBottomMargin(kAfterSpace);
        for (int index = 0; index < paragraphs; ++index) {
            const ParagraphText text = TextOf(index);
            if (index == 0)
                cursor.setBlockFormat(block);
            else
                cursor.insertBlock(block);
            QTextCharFormat plain;
            plain.setFont(text.heading ? FontOf(kHeadingSize, true) : FontOf(kFontSize, false));
            QTextCharFormat bold;
            bold.setFont(FontOf(kFontSize, true));
            cursor.insertText(text.before, plain);
            cursor.insertText(text.bold, bold);
            cursor.insertText(text.after, plain);
        }
        document.pageCount();
    }

    int layOutAll()
    {
        document.markContentsDirty(0, document.characterCount());
        return document.pageCount();
    }
};

// Argument: the paragraphs. Each iteration lays out QTextDocument's copy and
// then composes the kit's; the time reported is the kit's.
void BM_ComposeDocument(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const auto paragraphs = static_cast<int>(state.range(0));
    KitSetting setting(paragraphs);
    QtSetting peer(paragraphs);
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(peer.layOutAll());
        const auto middle = Clock::now();
        setting.composeAll();
        const std::chrono::duration<double> own = Clock::now() - middle;
        state.SetIterationTime(own.count());
        ratios.push_back(own.count() / std::chrono::duration<double>(middle - start).count());
    }
    state.counters["pages"] = setting.document->getNumberOfPages();
    state.counters["x_qtextdocument"] = bench::Median(ratios);
}
BENCHMARK(BM_ComposeDocument)
    ->ArgName("paragraphs")
    ->Arg(kParagraphs)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_ComposeDocument)
    ->ArgName("paragraphs")
    ->Arg(10 * kParagraphs)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_QTextDocumentLayout(benchmark::State& state)
{
    QtSetting setting;
    int pages = 0;
    for (auto _ : state)
        pages = setting.layOutAll();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_QTextDocumentLayout)->Unit(benchmark::kMillisecond);

void BM_RecomposeAfterKeystroke(benchmark::State& state)
{
    KitSetting setting;
    FTParagraph& paragraph = *setting.document->getParagraph(kEdited);
    const FTParagraphOffset caret(paragraph.getLength() / 2);
    for (auto _ : state) {
        paragraph.insertString(caret, QStringLiteral("x"));
        paragraph.setComposeLinesHint(caret);
        setting.document->compose(0);
        paragraph.deleteCharacter(FTTextPositions::characterAfter(caret));
        paragraph.makeDirty();
        paragraph.setComposeLinesHint(caret);
        setting.document->compose(0);
    }
    state.counters["pages"] = setting.document->getNumberOfPages();
    state.counters["lines"] = paragraph.getLineCount();
}
BENCHMARK(BM_RecomposeAfterKeystroke)->Unit(benchmark::kMicrosecond);

void BM_QTextDocumentRelayoutAfterKeystroke(benchmark::State& state)
{
    QtSetting setting;
    const QTextBlock block = setting.document.findBlockByNumber(kEdited);
    const int caret = block.position() + block.length() / 2;
    QTextCursor cursor(&setting.document);
    for (auto _ : state) {
        cursor.setPosition(caret);
        cursor.insertText(QStringLiteral("x"));
        benchmark::DoNotOptimize(setting.document.pageCount());
        cursor.setPosition(caret);
        cursor.deleteChar();
        benchmark::DoNotOptimize(setting.document.pageCount());
    }
    state.counters["pages"] = setting.document.pageCount();
    state.counters["lines"] = block.layout()->lineCount();
}
BENCHMARK(BM_QTextDocumentRelayoutAfterKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
