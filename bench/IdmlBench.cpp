// Story load and write-back through the IDML model beside raw pugixml parse
// and print of the same files: a story of 10,000 ranges, the same story as a
// tagged document exports it (its ranges and text wrapped in XML elements),
// every story of the shared sample packages, a long unformatted text in one
// character range of 10,000 and of 100,000 items, and a story with 10,000
// and 100,000 anchored page items. Each case reports its time, its time over
// pugixml's (x_pugixml), the most heap it held (peak_MB, one pass with the
// heap counted, outside the timing) and that over pugixml's (peak_x_pugixml).
//
// Cases: pugixml parse + print; load (parse and model); load + write-back of
// the unedited story; load + write-back after a one-character edit of one
// range's text (the range given a new content list, as the story model does):
// in the middle paragraph, the largest range, the text item at or after its
// middle.
// Ranges read their local formatting when first asked for; the last case,
// load + LoadStyles, shows what naming and registering all of it adds.

#include "framework/XmlDocument.h"
#include "framework/ZipArchive.h"
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Story.h"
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

constexpr int kParagraphs = 2500; // four ranges each: 10,000 ranges

// The lines of the text, each indented by one more tab.
QByteArray Indented(QByteArray text)
{
    text.replace("\n", "\n\t");
    text.chop(1); // after the last line end
    return '\t' + text;
}

// A story in the form the layout application exports: indented, local
// formatting and properties on some ranges, hyperlink sources, index page
// references and hyperlink destinations between the text, entities in text.
// Wrapped, it is tagged as a structured document exports it: the whole story
// in one XML element, each paragraph range in one of its own, some character
// ranges and some text inside a range in further ones, with attributes.
QByteArray MakeLargeStory(bool wrapped)
{
    QByteArray out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
        "DOMVersion=\"15.1\">\n"
        "\t<Story Self=\"u1a2\" AppliedTOCStyle=\"n\" TrackChanges=\"false\" StoryTitle=\"$ID/\" "
        "AppliedNamedGrid=\"n\">\n"
        "\t\t<StoryPreference OpticalMarginAlignment=\"false\" OpticalMarginSize=\"12\" "
        "FrameType=\"TextFrameType\" StoryOrientation=\"Horizontal\" "
        "StoryDirection=\"LeftToRightDirection\"/>\n"
        "\t\t<InCopyExportOption IncludeGraphicProxies=\"true\" IncludeAllResources=\"false\"/>\n";
    if (wrapped) out += "\t\t<XMLElement Self=\"di2\" MarkupTag=\"XMLTag/Story\" XMLContent=\"u1a2\">\n";
    for (int i = 0; i < kParagraphs; ++i) {
        const QByteArray n = QByteArray::number(i);
        QByteArray p = "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\"";
        p += i % 4 == 0 ? " Justification=\"LeftJustified\">\n" : ">\n";
        p += "\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\"";
        if (i % 5 == 0) {
            p += " PointSize=\"11\">\n\t\t<Properties>\n\t\t\t<Leading type=\"unit\">14</Leading>\n"
                 "\t\t\t<AppliedFont type=\"string\">Minion Pro</AppliedFont>\n\t\t</Properties>\n";
        } else {
            p += ">\n";
        }
        if (i % 10 == 0)
            p += "\t\t<HyperlinkTextDestination Self=\"HyperlinkTextDestination/d" + n +
                 "\" Name=\"Section " + n + "\" Hidden=\"false\" DestinationUniqueKey=\"" + n + "\"/>\n";
        p += "\t\t<Content>Paragraph " + n +
             " opens with a sentence of ordinary words, the writer&apos;s caf\xC3\xA9 and more "
             "text</Content>\n";
        if (wrapped && i % 2 == 0)
            p += "\t\t<XMLElement Self=\"di2i" + n +
                 "n\" MarkupTag=\"XMLTag/name\">\n\t\t\t<XMLAttribute Self=\"di2i" + n +
                 "nXMLAttributenid\" Name=\"id\" Value=\"" + n +
                 "\"/>\n\t\t\t<Content>a tagged name</Content>\n\t\t</XMLElement>\n";
        p += "\t</CharacterStyleRange>\n";
        const QByteArray emphasis =
            "\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/Emphasis\" "
            "FontStyle=\"Italic\">\n\t\t<Content>an emphasised phrase " +
            n + "</Content>\n\t</CharacterStyleRange>\n";
        if (wrapped) {
            p += "\t<XMLElement Self=\"di2i" + n + "e\" MarkupTag=\"XMLTag/em\">\n" + Indented(emphasis) +
                 "\t</XMLElement>\n";
        } else {
            p += emphasis;
        }
        if (i % 3 == 0)
            p += "\t<HyperlinkTextSource Self=\"htss" + n + "\" Name=\"Link " + n +
                 "\" Hidden=\"false\" AppliedCharacterStyle=\"n\">\n";
        p += "\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
             "\t\t<Content>and the close of the paragraph<?ACE 7?>with an indent</Content>\n";
        if (i % 7 == 0)
            p += "\t\t<PageReference Self=\"pr" + n +
                 "\" PageReferenceType=\"CurrentPage\" ReferencedTopic=\"dnTopicn" + n + "\"/>\n";
        p += "\t\t<Content> to end it.</Content>\n\t</CharacterStyleRange>\n";
        if (i % 3 == 0) p += "\t</HyperlinkTextSource>\n";
        p += "\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
             "\t\t<Br/>\n\t</CharacterStyleRange>\n</ParagraphStyleRange>\n";
        if (wrapped)
            p = "<XMLElement Self=\"di2i" + n + "\" MarkupTag=\"XMLTag/para\">\n" + Indented(p) +
                "</XMLElement>\n";
        // Two levels below the root; three inside the story's own tag.
        p = Indented(Indented(p));
        out += wrapped ? Indented(p) : p;
    }
    if (wrapped) out += "\t\t</XMLElement>\n";
    out += "\t</Story>\n</idPkg:Story>\n";
    return out;
}

const QByteArray kStoryHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
    "DOMVersion=\"15.1\">\n"
    "\t<Story Self=\"u1a2\" AppliedTOCStyle=\"n\" TrackChanges=\"false\" StoryTitle=\"$ID/\" "
    "AppliedNamedGrid=\"n\">\n"
    "\t\t<StoryPreference OpticalMarginAlignment=\"false\" OpticalMarginSize=\"12\" "
    "FrameType=\"TextFrameType\" StoryOrientation=\"Horizontal\" "
    "StoryDirection=\"LeftToRightDirection\"/>\n";
const QByteArray kStoryTail = "\t</Story>\n</idPkg:Story>\n";

// A long unformatted text as a plain story or a pasted chapter gives it: one
// character range of the given number of items, its lines and paragraph
// breaks one after another, a forced line break inside some lines.
QByteArray MakeLongRangeStory(int items)
{
    QByteArray out = kStoryHead;
    out += "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\">\n"
           "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n";
    for (int i = 0; i < items / 2; ++i) {
        out += "\t\t\t\t<Content>Line " + QByteArray::number(i) + " of the writer&apos;s text";
        if (i % 4 == 0) out += "&#x2028;broken";
        out += "</Content>\n\t\t\t\t<Br/>\n";
    }
    out += "\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n" + kStoryTail;
    return out;
}

// A story of paragraphs each with one page item anchored in its text, as the
// layout application exports them: the item's geometry and anchoring.
QByteArray MakePageItemStory(int items)
{
    QByteArray out = kStoryHead;
    for (int i = 0; i < items; ++i) {
        const QByteArray n = QByteArray::number(i);
        out +=
            "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\">\n"
            "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
            "\t\t\t\t<Content>Figure " +
            n +
            " shows </Content>\n"
            "\t\t\t\t<Rectangle Self=\"u2" +
            n +
            "\" ContentType=\"GraphicType\" StoryTitle=\"$ID/\" ItemTransform=\"1 0 0 1 10 20\">\n"
            "\t\t\t\t\t<Properties>\n\t\t\t\t\t\t<PathGeometry>\n"
            "\t\t\t\t\t\t\t<GeometryPathType PathOpen=\"false\">\n\t\t\t\t\t\t\t\t<PathPointArray>\n"
            "\t\t\t\t\t\t\t\t\t<PathPointType Anchor=\"0 0\" LeftDirection=\"0 0\" RightDirection=\"0 0\"/>\n"
            "\t\t\t\t\t\t\t\t\t<PathPointType Anchor=\"0 20\" LeftDirection=\"0 20\" RightDirection=\"0 "
            "20\"/>\n"
            "\t\t\t\t\t\t\t\t\t<PathPointType Anchor=\"20 20\" LeftDirection=\"20 20\" "
            "RightDirection=\"20 20\"/>\n"
            "\t\t\t\t\t\t\t\t</PathPointArray>\n\t\t\t\t\t\t\t</GeometryPathType>\n"
            "\t\t\t\t\t\t</PathGeometry>\n\t\t\t\t\t</Properties>\n"
            "\t\t\t\t\t<AnchoredObjectSetting AnchoredPosition=\"InlinePosition\" "
            "SpineRelative=\"false\" LockPosition=\"false\"/>\n"
            "\t\t\t\t</Rectangle>\n"
            "\t\t\t\t<Content> beside the text.</Content>\n\t\t\t\t<Br/>\n"
            "\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n";
    }
    out += kStoryTail;
    return out;
}

const QList<QByteArray>& LargeStory()
{
    static const QList<QByteArray> files{MakeLargeStory(false)};
    return files;
}

const QList<QByteArray>& WrappedLargeStory()
{
    static const QList<QByteArray> files{MakeLargeStory(true)};
    return files;
}

// Every story file of the shared sample packages (none when they are not there).
const QList<QByteArray>& SampleStories()
{
    static const QList<QByteArray> files = [] {
        QList<QByteArray> stories;
        const QDir samples(QStringLiteral(QM_SAMPLES_DIR "/idml"));
        for (const QString& package : samples.entryList({QStringLiteral("*.idml")})) {
            const auto reader = ZipReader::OpenFile(samples.filePath(package));
            if (!reader || reader->Status() != ZipReader::kOk) continue;
            for (int64_t i = 0; i < reader->Count(); ++i) {
                const QString name = reader->EntryAt(i).name;
                if (!name.startsWith(QLatin1String("Stories/"))) continue;
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                if (reader->Extract(i, buffer, 64 * 1024 * 1024)) stories << bytes;
            }
        }
        return stories;
    }();
    return files;
}

int64_t TotalSize(const QList<QByteArray>& files)
{
    int64_t size = 0;
    for (const QByteArray& file : files)
        size += file.size();
    return size;
}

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

// One character of a range's text in the middle paragraph changed, the range
// given a new list: the largest range, the first text at or after its middle.
void EditOneCharacter(const LoadedStory& loaded)
{
    const int32_t paragraphs = loaded.story->GetStyleRunsUbound() + 1;
    if (paragraphs == 0) return;
    const auto ranges = loaded.story->GetStyleRun(paragraphs / 2)->GetCharacterStyleRuns();
    if (ranges.isEmpty()) return;
    const auto range = *std::max_element(ranges.cbegin(), ranges.cend(), [](const auto& a, const auto& b) {
        return a->GetContentsBound() < b->GetContentsBound();
    });
    const auto contents = IDML_Contents::New(nullptr);
    const int32_t middle = (range->GetContentsBound() + 1) / 2;
    bool edited = false;
    for (int32_t i = 0; i <= range->GetContentsBound(); ++i) {
        const auto type = range->GetContentType(i);
        Variant value = range->GetContentValue(i);
        if (!edited && i >= middle && type == IDML_Global::e_IDML_ContentType::Text &&
            !value.ToText().isEmpty()) {
            QString text = value.ToText();
            text[0] = text.at(0) == u'X' ? u'Y' : u'X';
            value = Variant(text);
            edited = true;
        }
        contents->AddContent(IDML_Content::New(type, value));
    }
    if (edited) range->SetContents(contents);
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

std::string PugixmlParseAndPrint(const QByteArray& bytes)
{
    // The flags the framework parses with.
    constexpr unsigned flags = pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments |
                               pugi::parse_cdata | pugi::parse_escapes | pugi::parse_doctype |
                               pugi::parse_ws_pcdata;
    struct Writer : pugi::xml_writer
    {
        std::string text;
        void write(const void* data, size_t size) override
        {
            text.append(static_cast<const char*>(data), size);
        }
    } writer;
    pugi::xml_document doc;
    doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), flags, pugi::encoding_utf8);
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return std::move(writer.text);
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
    default:
        return morePageItems;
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
// 100,000 items; 5 and 6: 10,000 and 100,000 anchored page items.
void Files(benchmark::internal::Benchmark* b)
{
    b->ArgName("files")->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_PugixmlParseAndPrint)->Apply(Files);
BENCHMARK(BM_IdmlStoryLoad)->Apply(Files)->UseManualTime();
BENCHMARK(BM_IdmlStoryLoadAndWriteBack)->Apply(Files)->UseManualTime();
BENCHMARK(BM_IdmlStoryLoadEditAndWriteBack)->Apply(Files)->UseManualTime();
BENCHMARK(BM_IdmlStoryLoadAndLoadStyles)->Apply(Files)->UseManualTime();
