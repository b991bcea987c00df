// Story load and write-back through the IDML model beside raw pugixml parse
// and print of the same files: a story of 10,000 ranges, the same story as a
// tagged document exports it (its ranges and text wrapped in XML elements),
// every story of the shared sample packages, a long unformatted text in one
// character range of 10,000 and of 100,000 items, a story with 10,000 and
// 100,000 anchored page items, plain lines in one range and small anchored
// page items, 10,000 and 100,000 of each, and 10,000 and 100,000 paragraphs
// "Paragraph N" under a named style, each anchoring a small rectangle. Each case reports its time, its
// time over pugixml's (x_pugixml), the most heap it held (peak_MB, one pass
// with the heap counted, outside the timing) and that over pugixml's
// (peak_x_pugixml).
//
// Cases: pugixml parse + print; load (parse and model); load + write-back of
// the unedited story; load + write-back after a one-character edit of one
// range's text (its item replaced in the range's list): in the middle
// paragraph, the largest range, the text item at or after its middle.
// Ranges read their local formatting when first asked for; the last case,
// load + LoadStyles, shows what naming and registering all of it adds.

#include "framework/XmlDocument.h"
#include "framework/ZipArchive.h"
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Story.h"
#include "IdmlBenchStories.h"
#include "library/data/VizuXMLExportOptions.h"
#include "MemoryCounter.h"
#include "tests/common/StyleRegistryFakes.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <pugixml.hpp>
#include <QBuffer>
#include <QDir>
#include <string>
#include <vector>

namespace {

using namespace idmlbench;

// ---- The cases -----------------------------------------------------------------

struct LoadedStory
{
    XmlDocumentPtr doc;
    std::shared_ptr<IDML_Story> story;
};

LoadedStory Load(const QByteArray& bytes)
{
    LoadedStory loaded;
    loaded.doc = XmlDocument::Create();
    loaded.doc->SetPreserveWhitespace(true);
    loaded.doc->LoadXml(bytes);
    const XmlNode element = loaded.doc->DocumentElement().FirstChildNamed(QStringLiteral("Story"));
    loaded.story = IDML_Story::New(element);
    return loaded;
}

// The story written back into its file, as the assignment writes it: the file's bytes.
QByteArray WriteBack(const LoadedStory& loaded)
{
    VizuXMLExportOptions options(QStringLiteral("\t"));
    options.IncrementLinePrefix();
    loaded.story->GetXMLObject(*loaded.doc, options);
    return loaded.doc->ToBytes();
}

// One character of a range's text in the middle paragraph changed: the
// largest range, the first text at or after its middle, that item replaced
// in the range's list (the story model takes only what changed into a
// range's list the same way).
void EditOneCharacter(const LoadedStory& loaded)
{
    const int32_t paragraphs = loaded.story->GetStyleRunsUbound() + 1;
    if (paragraphs == 0) return;
    const auto ranges = loaded.story->GetStyleRun(paragraphs / 2)->GetCharacterStyleRuns();
    if (ranges.isEmpty()) return;
    const auto range = *std::max_element(ranges.cbegin(), ranges.cend(), [](const auto& a, const auto& b) {
        return a->GetContentsBound() < b->GetContentsBound();
    });
    const IDML_ContentsPtr contents = range->GetContents();
    if (!contents) return;
    for (int32_t i = (contents->GetBound() + 1) / 2; i <= contents->GetBound(); ++i) {
        const IDML_ContentPtr item = contents->GetContent(i);
        const QString* read = item->Value().TextIf();
        if (item->GetType() != IDML_Global::e_IDML_ContentType::Text || !read || read->isEmpty()) continue;
        QString text = *read;
        text[0] = text.at(0) == u'X' ? u'Y' : u'X';
        contents->ReplaceContents(i, 1, {IDML_Content::New(item->GetType(), Variant(text))});
        return;
    }
}

int32_t LoadAndLoadStyles(const QByteArray& bytes)
{
    const LoadedStory loaded = Load(bytes);
    const auto styles = VizuDataSet::Create<qmtest::FakeStyleRegistry>();
    const auto combined = std::make_shared<qmtest::FakeCombStyleRegistry>();
    loaded.story->LoadStyles(styles, combined);
    return styles->GetDataBound();
}

QByteArray LoadAndWriteBack(const QByteArray& bytes)
{
    return WriteBack(Load(bytes));
}

QByteArray LoadEditAndWriteBack(const QByteArray& bytes)
{
    const LoadedStory loaded = Load(bytes);
    EditOneCharacter(loaded);
    return WriteBack(loaded);
}

// The heap a pass over the largest file holds at most, all it holds included.
template <typename Result>
int64_t PeakBytes(const QList<QByteArray>& files, const std::function<Result(const QByteArray&)>& run)
{
    const QByteArray* largest = &files.first();
    for (const QByteArray& file : files)
        if (file.size() > largest->size()) largest = &file;
    MemoryCounter::Start();
    benchmark::DoNotOptimize(run(*largest));
    return MemoryCounter::Stop();
}

// Each iteration runs pugixml's parse and print over the files and then the
// case, each timed on its own; the time reported is the case's. Beside it:
// x_pugixml, the median over the iterations of the case's time over
// pugixml's in the same iteration (so both see the same machine), and
// peak_x_pugixml, the same for the heap held at most.
template <typename Result>
void Run(benchmark::State& state, const QList<QByteArray>& files,
         const std::function<Result(const QByteArray&)>& run)
{
    using Clock = std::chrono::steady_clock;
    if (files.isEmpty()) {
        state.SkipWithError("no files");
        return;
    }
    // Both sides once untimed first, so neither meets a cold heap.
    for (const QByteArray& file : files) {
        benchmark::DoNotOptimize(PugixmlParseAndPrint(file));
        benchmark::DoNotOptimize(run(file));
    }
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const QByteArray& file : files)
            benchmark::DoNotOptimize(PugixmlParseAndPrint(file));
        const auto middle = Clock::now();
        for (const QByteArray& file : files)
            benchmark::DoNotOptimize(run(file));
        const auto end = Clock::now();
        const std::chrono::duration<double> baseline = middle - start;
        const std::chrono::duration<double> own = end - middle;
        state.SetIterationTime(own.count());
        ratios.push_back(own.count() / baseline.count());
    }
    state.SetBytesProcessed(state.iterations() * TotalSize(files));
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2),
                     ratios.end());
    state.counters["x_pugixml"] = ratios.at(ratios.size() / 2);
    const int64_t peak = PeakBytes(files, run);
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["allocs"] = static_cast<double>(MemoryCounter::Allocations());
    state.counters["peak_x_pugixml"] =
        static_cast<double>(peak) / static_cast<double>(PeakBytes<std::string>(files, PugixmlParseAndPrint));
    state.counters["files"] = static_cast<double>(files.size());
}

// pugixml's parse and print alone: the times the cases are set beside.
void RunBaseline(benchmark::State& state, const QList<QByteArray>& files)
{
    if (files.isEmpty()) {
        state.SkipWithError("no files");
        return;
    }
    for (auto _ : state)
        for (const QByteArray& file : files)
            benchmark::DoNotOptimize(PugixmlParseAndPrint(file));
    state.SetBytesProcessed(state.iterations() * TotalSize(files));
    state.counters["peak_MB"] =
        static_cast<double>(PeakBytes<std::string>(files, PugixmlParseAndPrint)) / (1024.0 * 1024.0);
    state.counters["allocs"] = static_cast<double>(MemoryCounter::Allocations());
    state.counters["files"] = static_cast<double>(files.size());
}

const QList<QByteArray>& Files(const benchmark::State& state)
{
    static const QList<QByteArray> longRange{MakeLongRangeStory(10'000)};
    static const QList<QByteArray> longerRange{MakeLongRangeStory(100'000)};
    static const QList<QByteArray> pageItems{MakePageItemStory(10'000)};
    static const QList<QByteArray> morePageItems{MakePageItemStory(100'000)};
    static const QList<QByteArray> plainLines{MakePlainLinesStory(10'000)};
    static const QList<QByteArray> morePlainLines{MakePlainLinesStory(100'000)};
    static const QList<QByteArray> smallPageItems{MakeSmallPageItemStory(10'000)};
    static const QList<QByteArray> moreSmallPageItems{MakeSmallPageItemStory(100'000)};
    static const QList<QByteArray> namedParagraphs{MakeNamedParagraphStory(10'000)};
    static const QList<QByteArray> moreNamedParagraphs{MakeNamedParagraphStory(100'000)};
    switch (state.range(0)) {
    case 0:
        return LargeStory();
    case 1:
        return SampleStories();
    case 2:
        return WrappedLargeStory();
    case 3:
        return longRange;
    case 4:
        return longerRange;
    case 5:
        return pageItems;
    case 6:
        return morePageItems;
    case 7:
        return plainLines;
    case 8:
        return morePlainLines;
    case 9:
        return smallPageItems;
    case 10:
        return moreSmallPageItems;
    case 11:
        return namedParagraphs;
    default:
        return moreNamedParagraphs;
    }
}

void BM_PugixmlParseAndPrint(benchmark::State& state)
{
    RunBaseline(state, Files(state));
}

void BM_IdmlStoryLoad(benchmark::State& state)
{
    Run<LoadedStory>(state, Files(state), Load);
}

void BM_IdmlStoryLoadAndWriteBack(benchmark::State& state)
{
    Run<QByteArray>(state, Files(state), LoadAndWriteBack);
}

void BM_IdmlStoryLoadEditAndWriteBack(benchmark::State& state)
{
    Run<QByteArray>(state, Files(state), LoadEditAndWriteBack);
}

void BM_IdmlStoryLoadAndLoadStyles(benchmark::State& state)
{
    Run<int32_t>(state, Files(state), LoadAndLoadStyles);
}

// Argument 0: the story of 10,000 ranges; 1: the sample packages' stories;
// 2: the story of 10,000 ranges, tagged; 3 and 4: one range of 10,000 and of
// 100,000 items; 5 and 6: 10,000 and 100,000 anchored page items; 7 and 8:
// plain lines in one range, 10,000 and 100,000 items; 9 and 10: 10,000 and
// 100,000 small anchored page items; 11 and 12: 10,000 and 100,000
// paragraphs "Paragraph N" under a named style, each anchoring a rectangle.
void Files(benchmark::internal::Benchmark* b)
{
    b->ArgName("files")->DenseRange(0, 12)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_PugixmlParseAndPrint)->Apply(Files);
BENCHMARK(BM_IdmlStoryLoad)->Apply(Files)->UseManualTime();
BENCHMARK(BM_IdmlStoryLoadAndWriteBack)->Apply(Files)->UseManualTime();
BENCHMARK(BM_IdmlStoryLoadEditAndWriteBack)->Apply(Files)->UseManualTime();
BENCHMARK(BM_IdmlStoryLoadAndLoadStyles)->Apply(Files)->UseManualTime();
