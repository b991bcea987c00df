// Story load and write-back through the IDML model beside raw pugixml parse
// and print of the same files: a story of 10,000 ranges, the same story as a
// tagged document exports it (its ranges and text wrapped in XML elements),
// and every story of the shared sample packages. Each case reports its time, its time over
// pugixml's (x_pugixml), the most heap it held (peak_MB, one pass with the
// heap counted, outside the timing) and that over pugixml's (peak_x_pugixml).
//
// Cases: pugixml parse + print; load (parse and model); load + write-back of
// the unedited story; load + write-back after a one-character edit of one
// range's text (the range given a new content list, as the story model does).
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
// given a new list.
void EditOneCharacter(const LoadedStory& loaded)
{
    const int32_t paragraphs = loaded.story->GetStyleRunsUbound() + 1;
    if (paragraphs == 0) return;
    const auto ranges = loaded.story->GetStyleRun(paragraphs / 2)->GetCharacterStyleRuns();
    for (qsizetype r = 0; r < ranges.size(); ++r) {
        const auto& range = ranges.at(r);
        const auto contents = IDML_Contents::New(nullptr);
        bool edited = false;
        for (int32_t i = 0; i <= range->GetContentsBound(); ++i) {
            const auto type = range->GetContentType(i);
            Variant value = range->GetContentValue(i);
            if (!edited && type == IDML_Global::e_IDML_ContentType::Text && !value.ToText().isEmpty()) {
                QString text = value.ToText();
                text[0] = text.at(0) == u'X' ? u'Y' : u'X';
                value = Variant(text);
                edited = true;
            }
            contents->AddContent(IDML_Content::New(type, value));
        }
        if (!edited) continue;
        range->SetContents(contents);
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
    switch (state.range(0)) {
    case 0:
        return LargeStory();
    case 1:
        return SampleStories();
    default:
        return WrappedLargeStory();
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
// 2: the story of 10,000 ranges, tagged.
void Files(benchmark::internal::Benchmark* b)
{
    b->ArgName("files")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_PugixmlParseAndPrint)->Apply(Files);
BENCHMARK(BM_IdmlStoryLoad)->Apply(Files)->UseManualTime();
BENCHMARK(BM_IdmlStoryLoadAndWriteBack)->Apply(Files)->UseManualTime();
BENCHMARK(BM_IdmlStoryLoadEditAndWriteBack)->Apply(Files)->UseManualTime();
BENCHMARK(BM_IdmlStoryLoadAndLoadStyles)->Apply(Files)->UseManualTime();
