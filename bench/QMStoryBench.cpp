// The story pair on the story of 10,000 ranges, every story of the shared
// sample packages, and the 10,000-range story tagged: each step beside the
// IDML load of the same story (parse and model, as IdmlBench times it).
// x_load is the median over the iterations of the step's time over the
// load's, both timed in the same iteration.
//
// Steps: filling the edited document from the story; storing it back
// unedited (story items, the update in place, the story written into its
// file); storing it back after one character typed in the middle paragraph;
// and that edit and save through the story model beside pugixml's parse and
// print of the same file, also on long ranges of lines and on paragraphs
// anchoring small rectangles.

#include "framework/XmlDocument.h"
#include "GuiApplication.h"
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "idml/IDML_Story.h"
#include "idml/IDML_Table.h"
#include "IdmlBenchStories.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"
#include "Median.h"
#include "model/assignment/QMAssignment.h"
#include "model/stories/QMStory.h"
#include "model/styles/QMColors.h"
#include "model/styles/QMCombStyles.h"
#include "model/styles/QMStyles.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace idmlbench;

// The styles the 10,000-range story applies.
const char* const kLargeStoryStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<idPkg:Styles xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
    "DOMVersion=\"15.1\">\n"
    "<RootCharacterStyleGroup Self=\"u79\">\n"
    "<CharacterStyle Self=\"CharacterStyle/$ID/[No character style]\" Name=\"$ID/[No character style]\"/>\n"
    "<CharacterStyle Self=\"CharacterStyle/Emphasis\" Name=\"Emphasis\" FontStyle=\"Italic\"/>\n"
    "</RootCharacterStyleGroup>\n"
    "<RootParagraphStyleGroup Self=\"u78\">\n"
    "<ParagraphStyle Self=\"ParagraphStyle/$ID/[No paragraph style]\" Name=\"$ID/[No paragraph style]\" "
    "PointSize=\"12\"/>\n"
    "<ParagraphStyle Self=\"ParagraphStyle/Body\" Name=\"Body\" PointSize=\"11\"/>\n"
    "<ParagraphStyle Self=\"ParagraphStyle/$ID/NormalParagraphStyle\" Name=\"$ID/NormalParagraphStyle\" "
    "PointSize=\"12\"/>\n"
    "</RootParagraphStyleGroup>\n"
    "</idPkg:Styles>\n";
const char* const kNoSwatches = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                "<idPkg:Graphic xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/"
                                "packaging\" DOMVersion=\"15.1\"/>\n";

// One story file with the swatches and styles of its package.
struct StoryFile
{
    QByteArray story;
    QByteArray graphic;
    QByteArray styles;
};

const QList<StoryFile>& Files(int set)
{
    static const QList<StoryFile> large{{LargeStory().first(), kNoSwatches, kLargeStoryStyles}};
    static const QList<StoryFile> tagged{{WrappedLargeStory().first(), kNoSwatches, kLargeStoryStyles}};
    static const QList<StoryFile> samples = [] {
        QList<StoryFile> files;
        for (const SampleStory& sample : SampleStoriesWithStyles())
            files << StoryFile{sample.story, sample.graphic, sample.styles};
        return files;
    }();
    static const QList<StoryFile> pairs{{MakePlainLinesStory(20'000), kNoSwatches, kLargeStoryStyles}};
    static const QList<StoryFile> morePairs{{MakePlainLinesStory(200'000), kNoSwatches, kLargeStoryStyles}};
    static const QList<StoryFile> named{{MakeNamedParagraphStory(10'000), kNoSwatches, kLargeStoryStyles}};
    static const QList<StoryFile> moreNamed{
        {MakeNamedParagraphStory(100'000), kNoSwatches, kLargeStoryStyles}};
    switch (set) {
    case 0:
        return large;
    case 1:
        return samples;
    case 2:
        return tagged;
    case 3:
        return pairs;
    case 4:
        return morePairs;
    case 5:
        return named;
    default:
        return moreNamed;
    }
}

// An assignment's styles and a control with its document, made once per file.
struct Editor
{
    std::shared_ptr<QMAssignment> assignment;
    std::unique_ptr<FTHeadlessControl> control;
    FTDocumentPtr document;
};

Editor MakeEditor(const StoryFile& file)
{
    EnsureGuiApplication();
    IDML_Global::Setup();
    IDML_Table::Register();
    IDML_Footnote::Register();
    Editor editor;
    editor.assignment = QMAssignment::New(nullptr);
    editor.assignment->cp_Colors()->Load(QString::fromUtf8(file.graphic));
    editor.assignment->cp_Styles()->Load(QString::fromUtf8(file.styles));
    editor.control = std::make_unique<FTHeadlessControl>();
    editor.control->AllowPictures = true;
    editor.document = FTDocument::create(editor.control.get(), editor.control->BackgroundColor);
    editor.control->setDoc(editor.document);
    return editor;
}

std::vector<Editor> MakeEditors(const QList<StoryFile>& files)
{
    std::vector<Editor> editors;
    for (const StoryFile& file : files)
        editors.push_back(MakeEditor(file));
    return editors;
}

struct Loaded
{
    XmlDocumentPtr originalFile;
    XmlDocumentPtr editedFile;
    std::shared_ptr<IDML_Story> story;
    QMStoryPtr pair;
};

XmlDocumentPtr Parse(const QByteArray& bytes)
{
    XmlDocumentPtr file = XmlDocument::Create();
    file->SetPreserveWhitespace(true);
    file->LoadXml(bytes);
    return file;
}

// The landed IDML load: the file parsed and its story modelled.
Loaded LoadStory(const QByteArray& bytes)
{
    Loaded loaded;
    loaded.editedFile = Parse(bytes);
    loaded.story =
        IDML_Story::New(loaded.editedFile->DocumentElement().FirstChildNamed(QStringLiteral("Story")));
    return loaded;
}

// The pair as the assignment holds it, with its styles loaded.
Loaded LoadPair(const QByteArray& bytes, Editor& editor)
{
    Loaded loaded = LoadStory(bytes);
    loaded.originalFile = Parse(bytes);
    const auto original =
        IDML_Story::New(loaded.originalFile->DocumentElement().FirstChildNamed(QStringLiteral("Story")));
    loaded.pair = QMStory::New(original, loaded.story);
    loaded.pair->LoadStyles(editor.assignment->cp_Styles(), editor.assignment->cp_CombStyles());
    return loaded;
}

void Fill(const Loaded& loaded, Editor& editor)
{
    loaded.pair->Populate_FrettledDocument(editor.assignment->cp_CombStyles(), editor.document, true, -1,
                                           false);
    loaded.pair->cp_Document(editor.document);
}

QByteArray Store(const Loaded& loaded, Editor& editor)
{
    loaded.pair->Update(editor.assignment->cp_CombStyles(), editor.assignment->cp_Styles());
    VizuXMLExportOptions options(QStringLiteral("\t"));
    options.IncrementLinePrefix();
    loaded.pair->GetXMLObject(*loaded.editedFile, options);
    return loaded.editedFile->ToBytes();
}

void TypeInTheMiddle(Editor& editor)
{
    FTDocument& document = *editor.document;
    const int32_t paragraph = document.getParagraphCount() / 2;
    document.setInsertionPoint(paragraph, 1, false);
    document.insertString(QStringLiteral("X"), nullptr);
}

// Each iteration loads every file's story (the baseline), prepares the step
// untimed and times the step; the time reported is the step's.
void Run(benchmark::State& state, const std::function<void(const StoryFile&, Editor&, Loaded&)>& prepare,
         const std::function<void(Editor&, Loaded&)>& step)
{
    using Clock = std::chrono::steady_clock;
    const QList<StoryFile>& files = Files(static_cast<int>(state.range(0)));
    if (files.isEmpty()) {
        state.SkipWithError("no files");
        return;
    }
    VizuModule_Log::TestCapture quiet;
    std::vector<Editor> editors = MakeEditors(files);
    std::vector<double> ratios;
    int64_t bytes = 0;
    for (auto _ : state) {
        std::chrono::duration<double> load{};
        std::chrono::duration<double> own{};
        for (qsizetype i = 0; i < files.size(); ++i) {
            const StoryFile& file = files.at(i);
            Editor& editor = editors.at(static_cast<std::size_t>(i));
            const auto start = Clock::now();
            benchmark::DoNotOptimize(LoadStory(file.story));
            load += Clock::now() - start;
            Loaded loaded;
            prepare(file, editor, loaded);
            const auto before = Clock::now();
            step(editor, loaded);
            own += Clock::now() - before;
            bytes += file.story.size();
        }
        state.SetIterationTime(own.count());
        ratios.push_back(own.count() / load.count());
    }
    state.SetBytesProcessed(bytes);
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2),
                     ratios.end());
    state.counters["x_load"] = ratios.at(ratios.size() / 2);
    state.counters["files"] = static_cast<double>(files.size());
}

void BM_StoryFill(benchmark::State& state)
{
    Run(
        state,
        [](const StoryFile& file, Editor& editor, Loaded& loaded) { loaded = LoadPair(file.story, editor); },
        [](Editor& editor, Loaded& loaded) { Fill(loaded, editor); });
}

void BM_StoryStoreUnedited(benchmark::State& state)
{
    Run(
        state,
        [](const StoryFile& file, Editor& editor, Loaded& loaded) {
            loaded = LoadPair(file.story, editor);
            Fill(loaded, editor);
        },
        [](Editor& editor, Loaded& loaded) { benchmark::DoNotOptimize(Store(loaded, editor)); });
}

void BM_StoryStoreAfterTyping(benchmark::State& state)
{
    Run(
        state,
        [](const StoryFile& file, Editor& editor, Loaded& loaded) {
            loaded = LoadPair(file.story, editor);
            Fill(loaded, editor);
            TypeInTheMiddle(editor);
        },
        [](Editor& editor, Loaded& loaded) { benchmark::DoNotOptimize(Store(loaded, editor)); });
}

// One character typed into the opened story and the story saved, as the
// program does it: the file loaded (parse and model), the edited document's
// change taken into the story and the story written into its file; beside
// pugixml's parse and print of the same file in the same iteration
// (x_pugixml, the median of the ratios). Opening the pair, filling the
// document and the typing itself are not timed: the program does them
// before and apart from the save. Both sides run once untimed first.
void BM_StoryEditAndSaveBesidePugixml(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const QList<StoryFile>& files = Files(static_cast<int>(state.range(0)));
    if (files.isEmpty()) {
        state.SkipWithError("no files");
        return;
    }
    VizuModule_Log::TestCapture quiet;
    std::vector<Editor> editors = MakeEditors(files);
    const auto pass = [&](std::chrono::duration<double>& peer, std::chrono::duration<double>& own) {
        for (qsizetype i = 0; i < files.size(); ++i) {
            const StoryFile& file = files.at(i);
            Editor& editor = editors.at(static_cast<std::size_t>(i));
            auto start = Clock::now();
            benchmark::DoNotOptimize(PugixmlParseAndPrint(file.story));
            peer += Clock::now() - start;
            Loaded loaded;
            loaded.originalFile = Parse(file.story);
            start = Clock::now();
            Loaded edited = LoadStory(file.story);
            own += Clock::now() - start;
            loaded.editedFile = edited.editedFile;
            loaded.story = edited.story;
            const auto original = IDML_Story::New(
                loaded.originalFile->DocumentElement().FirstChildNamed(QStringLiteral("Story")));
            loaded.pair = QMStory::New(original, loaded.story);
            loaded.pair->LoadStyles(editor.assignment->cp_Styles(), editor.assignment->cp_CombStyles());
            Fill(loaded, editor);
            TypeInTheMiddle(editor);
            start = Clock::now();
            benchmark::DoNotOptimize(Store(loaded, editor));
            own += Clock::now() - start;
        }
    };
    {
        std::chrono::duration<double> peer{};
        std::chrono::duration<double> own{};
        pass(peer, own);
    }
    std::vector<double> ratios;
    int64_t bytes = 0;
    for (auto _ : state) {
        std::chrono::duration<double> peer{};
        std::chrono::duration<double> own{};
        pass(peer, own);
        state.SetIterationTime(own.count());
        ratios.push_back(own.count() / peer.count());
        for (const StoryFile& file : files)
            bytes += file.story.size();
    }
    state.SetBytesProcessed(bytes);
    state.counters["x_pugixml"] = bench::Median(ratios);
}

// Argument 0: the story of 10,000 ranges; 1: the sample packages' stories;
// 2: the story of 10,000 ranges, tagged; 3 and 4: one range of 10,000 and of
// 100,000 pairs of a line's text and its paragraph break; 5 and 6: 10,000
// and 100,000 paragraphs "Paragraph N" under a named style, each anchoring
// a small rectangle.
void Sets(benchmark::internal::Benchmark* b)
{
    b->ArgName("files")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}

void AllSets(benchmark::internal::Benchmark* b)
{
    b->ArgName("files")->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_StoryFill)->Apply(Sets)->UseManualTime();
BENCHMARK(BM_StoryStoreUnedited)->Apply(Sets)->UseManualTime();
BENCHMARK(BM_StoryStoreAfterTyping)->Apply(Sets)->UseManualTime();
BENCHMARK(BM_StoryEditAndSaveBesidePugixml)->Apply(AllSets)->UseManualTime();
