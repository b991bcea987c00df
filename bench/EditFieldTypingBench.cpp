// Typing into the story edit field at 500 pages (9,000 paragraphs of three
// lines), as a person types: each key a key event, then the update timer's
// work done at once (composing what the key changed, drawing, the caret kept
// in view) and the paint that follows. A sentence of 1,000 keys goes into the
// middle paragraph, so its lines grow and now and then a line is added and
// the paragraphs after it move. Every key is timed on its own; the counters
// give the median, the 99th percentile and the slowest key in microseconds,
// by the clock and by the thread's processor time (cpu_), which a busy
// machine disturbs less.
//
// Views: the field's own (text wrapped to the field), page view, and the text
// unwrapped (wrap off).
//
// The rows of real-shaped stories (BM_EditFieldTypingStory, RealShapedStory.h)
// time every key from the first one after the story was opened, at 500 and
// 2,000 pages as page view counts them, the caret in the paragraph of 900
// characters in the middle. first_us is the first key; over_5ms counts the
// keys slower than 5 ms. The long-paragraph rows type 2,000 keys there.
//
// The rows of sample stories (BM_EditFieldTypingSampleStory) do the same on
// the longest stories of the shared sample packages, filled as the Frettling
// window fills the field, with their styles: each story repeated to the
// pages, 2,000 keys into the middle of its longest paragraph, joined with
// the next ones where it is shorter than 850 characters.

#include "framework/XmlDocument.h"
#include "idml/IDML_Story.h"
#include "IdmlBenchStories.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMAssignment.h"
#include "model/stories/QMStory.h"
#include "model/styles/QMColors.h"
#include "model/styles/QMStyles.h"
#include "RealShapedStory.h"
#include "StoryField.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "ThreadTime.h"
#include "ui/QMEditField.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <QApplication>
#include <QStringList>
#include <string_view>
#include <vector>

namespace {

constexpr int kPages = 500;
constexpr int kParagraphsPerPage = 18;
constexpr int kKeys = 1'000;

const QString& kSentence = bench::kStorySentence;

using bench::View;

double Percentile(std::vector<double> values, double fraction)
{
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values.at(static_cast<size_t>(at));
}

using bench::Field;
using bench::NewField;

void BM_EditFieldTyping(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    VizuModule_Log::TestCapture quiet;
    const auto view = static_cast<View>(state.range(0));
    QStringList story;
    for (int i = 0; i < kPages * kParagraphsPerPage; ++i)
        story << kSentence;
    Field made = NewField(view, story.join(QLatin1Char('\n')));
    QMEditField& field = *made.field;
    const FTDocumentPtr document = field.getDoc();
    document->setInsertionPoint(kPages * kParagraphsPerPage / 2, static_cast<int32_t>(kSentence.size() / 2),
                                false);
    field.updateDraw();
    field.repaint();
    std::vector<double> keys;
    std::vector<double> cpu;
    keys.reserve(static_cast<size_t>(kKeys) * 4);
    cpu.reserve(static_cast<size_t>(kKeys) * 4);
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int k = 0; k < kKeys; ++k) {
            const double cpuBefore = bench::ThreadMicroseconds();
            const auto before = Clock::now();
            bench::TypeKeyAndRepaint(field, k);
            keys.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
            cpu.push_back(bench::ThreadMicroseconds() - cpuBefore);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (document->getLength() <= kPages * kParagraphsPerPage * kSentence.size()) {
        state.SkipWithError("the keys were not typed");
        return;
    }
    state.counters["paragraphs"] = document->getParagraphCount();
    state.counters["median_us"] = Percentile(keys, 0.5);
    state.counters["p99_us"] = Percentile(keys, 0.99);
    state.counters["max_us"] = *std::max_element(keys.begin(), keys.end());
    state.counters["cpu_median_us"] = Percentile(cpu, 0.5);
    state.counters["cpu_p99_us"] = Percentile(cpu, 0.99);
    state.counters["cpu_max_us"] = *std::max_element(cpu.begin(), cpu.end());
}
BENCHMARK(BM_EditFieldTyping)
    ->ArgName("view")
    ->Arg(static_cast<int>(View::Wrapped))
    ->Arg(static_cast<int>(View::Page))
    ->Arg(static_cast<int>(View::Unwrapped))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

// Keys that took longer than the goal for a key, 5 ms.
double SlowKeys(const std::vector<double>& keys)
{
    return static_cast<double>(
        std::count_if(keys.begin(), keys.end(), [](double key) { return key > 5'000.0; }));
}

// A story opened in a field, and where the keys go: the paragraph and the
// offset in it.
struct OpenStory
{
    Field made;
    int32_t paragraph = 0;
    int32_t offset = 0;
};

// Every key from the first after the story was opened, the story opened
// afresh for each repetition.
void TypeIntoOpenedStory(benchmark::State& state, int storyKeys, const std::function<OpenStory(View)>& open)
{
    using Clock = std::chrono::steady_clock;
    VizuModule_Log::TestCapture quiet;
    const auto view = static_cast<View>(state.range(0));
    std::vector<double> keys;
    std::vector<double> cpu;
    double first = 0.0;
    double counted = 0.0;
    double paragraphs = 0.0;
    double caretParagraph = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        OpenStory opened = open(view);
        QMEditField& field = *opened.made.field;
        const FTDocumentPtr document = field.getDoc();
        const int32_t before = document->getParagraph(opened.paragraph)->getLength();
        document->setInsertionPoint(opened.paragraph, opened.offset, false);
        field.setScrollToCaretFlag();
        field.update();
        field.updateDraw();
        field.repaint();
        QApplication::processEvents();
        state.ResumeTiming();
        const auto start = Clock::now();
        for (int k = 0; k < storyKeys; ++k) {
            const double cpuBefore = bench::ThreadMicroseconds();
            const auto keyStart = Clock::now();
            bench::TypeKeyAndRepaint(field, k);
            const double took = std::chrono::duration<double, std::micro>(Clock::now() - keyStart).count();
            if (k == 0) first = std::max(first, took);
            keys.push_back(took);
            cpu.push_back(bench::ThreadMicroseconds() - cpuBefore);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (document->getParagraph(opened.paragraph)->getLength() < before + storyKeys) {
            state.SkipWithError("the keys were not typed");
            return;
        }
        state.PauseTiming();
        if (counted == 0.0) {
            paragraphs = document->getParagraphCount();
            caretParagraph = before;
            // On the page the field opens with, which the unwrapped view widened.
            field.setPageSize(field.PageWidth, field.PageHeight);
            field.setPageViewMode();
            counted = document->getNumberOfPages();
        }
        state.ResumeTiming();
    }
    state.counters["pages"] = counted;
    state.counters["paragraphs"] = paragraphs;
    state.counters["caret_paragraph_chars"] = caretParagraph;
    state.counters["first_us"] = first;
    state.counters["median_us"] = Percentile(keys, 0.5);
    state.counters["p99_us"] = Percentile(keys, 0.99);
    state.counters["max_us"] = *std::max_element(keys.begin(), keys.end());
    state.counters["over_5ms"] = SlowKeys(keys);
    state.counters["cpu_median_us"] = Percentile(cpu, 0.5);
    state.counters["cpu_max_us"] = *std::max_element(cpu.begin(), cpu.end());
}

void TypeIntoRealShapedStory(benchmark::State& state, int storyKeys)
{
    const QStringList story = bench::RealShapedStory(static_cast<int>(state.range(1)));
    TypeIntoOpenedStory(state, storyKeys, [&story](View view) {
        return OpenStory{NewField(view, story.join(QLatin1Char('\n'))),
                         static_cast<int32_t>(story.size() / 2), 450};
    });
}

// Every view at 500 and 2,000 pages.
void StoryRows(benchmark::internal::Benchmark* rows)
{
    rows->ArgNames({"view", "pages"})
        ->ArgsProduct({{static_cast<int>(View::Wrapped), static_cast<int>(View::Page),
                        static_cast<int>(View::Unwrapped)},
                       {500, 2000}})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

void BM_EditFieldTypingStory(benchmark::State& state)
{
    TypeIntoRealShapedStory(state, 300);
}
BENCHMARK(BM_EditFieldTypingStory)->Apply(StoryRows)->Iterations(2);

// A long sentence typed into the paragraph of 900: 2,000 keys, once.
void BM_EditFieldTypingLongParagraph(benchmark::State& state)
{
    TypeIntoRealShapedStory(state, 2'000);
}
BENCHMARK(BM_EditFieldTypingLongParagraph)->Apply(StoryRows)->Iterations(1);

// ---- Stories of the sample packages -----------------------------------------------------

int TextLength(const pugi::xml_node& content)
{
    return static_cast<int>(QString::fromUtf8(content.child_value()).size());
}

// A story's Content and Br elements in document order.
void TextItems(const pugi::xml_node& node, std::vector<pugi::xml_node>& items)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        if (name == "Content" || name == "Br")
            items.push_back(child);
        else
            TextItems(child, items);
    }
}

int TextLength(const std::vector<pugi::xml_node>& items)
{
    int length = 0;
    for (const pugi::xml_node& item : items)
        length += std::string_view(item.name()) == "Br" ? 1 : TextLength(item);
    return length;
}

constexpr unsigned kStoryParse =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_pi | pugi::parse_declaration;

pugi::xml_node StoryElement(pugi::xml_document& file)
{
    return file.document_element().child("Story");
}

// The story's text, the story element's children but its preferences.
std::vector<pugi::xml_node> StoryBody(const pugi::xml_node& story)
{
    std::vector<pugi::xml_node> body;
    for (pugi::xml_node child : story.children()) {
        const std::string_view name = child.name();
        if (child.type() == pugi::node_element && name != "StoryPreference" && name != "InCopyExportOption")
            body.push_back(child);
    }
    return body;
}

// The sample packages' story files, the longest text first.
const QList<idmlbench::SampleStory>& LongestSampleStories()
{
    static const QList<idmlbench::SampleStory> stories = [] {
        std::multimap<int, idmlbench::SampleStory, std::greater<>> byLength;
        for (const idmlbench::SampleStory& sample : idmlbench::SampleStoriesWithStyles()) {
            pugi::xml_document file;
            file.load_buffer(sample.story.constData(), static_cast<size_t>(sample.story.size()), kStoryParse);
            std::vector<pugi::xml_node> items;
            for (const pugi::xml_node& node : StoryBody(StoryElement(file)))
                TextItems(node, items);
            byLength.emplace(TextLength(items), sample);
        }
        QList<idmlbench::SampleStory> longest;
        for (const auto& [length, sample] : byLength)
            longest << sample;
        return longest;
    }();
    return stories;
}

// In these items, the longest paragraph joined with those after it until it
// has 850 characters or more: each paragraph break between them a space.
void JoinLongestParagraph(const std::vector<pugi::xml_node>& items)
{
    struct Paragraph
    {
        int length = 0;
        pugi::xml_node end; // its Br, none for the last
    };
    std::vector<Paragraph> paragraphs(1);
    for (const pugi::xml_node& item : items) {
        if (std::string_view(item.name()) == "Br") {
            paragraphs.back().end = item;
            paragraphs.emplace_back();
        } else {
            paragraphs.back().length += TextLength(item);
        }
    }
    auto longest =
        std::max_element(paragraphs.begin(), paragraphs.end(),
                         [](const Paragraph& a, const Paragraph& b) { return a.length < b.length; });
    int length = longest->length;
    for (auto next = longest; length < 850 && next->end && next + 1 != paragraphs.end(); ++next) {
        pugi::xml_node space = next->end.parent().insert_child_before("Content", next->end);
        space.text().set(" ");
        next->end.parent().remove_child(next->end);
        length += 1 + (next + 1)->length;
    }
}

// The sample story in that many copies, each ending its last paragraph, the
// middle copy's longest paragraph joined with the next ones to 850
// characters or more.
QByteArray RepeatedSampleStory(const QByteArray& bytes, int copies)
{
    pugi::xml_document file;
    file.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kStoryParse);
    pugi::xml_node story = StoryElement(file);
    const std::vector<pugi::xml_node> body = StoryBody(story);
    std::vector<pugi::xml_node> items;
    for (const pugi::xml_node& node : body)
        TextItems(node, items);
    if (items.empty()) return {};
    if (std::string_view(items.back().name()) != "Br") items.back().parent().append_child("Br");
    for (int copy = 1; copy < copies; ++copy)
        for (const pugi::xml_node& node : body)
            story.append_copy(node);
    const std::vector<pugi::xml_node> all = StoryBody(story);
    const auto middle = all.begin() + static_cast<std::ptrdiff_t>(copies / 2 * body.size());
    std::vector<pugi::xml_node> middleItems;
    for (auto node = middle; node != middle + static_cast<std::ptrdiff_t>(body.size()); ++node)
        TextItems(*node, middleItems);
    JoinLongestParagraph(middleItems);
    struct Writer : pugi::xml_writer
    {
        QByteArray text;
        void write(const void* data, size_t size) override
        {
            text.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
        }
    } writer;
    file.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.text;
}

XmlDocumentPtr ParseStoryFile(const QByteArray& bytes)
{
    XmlDocumentPtr file = XmlDocument::Create();
    file->SetPreserveWhitespace(true);
    file->LoadXml(bytes);
    return file;
}

// The field filled from the story file as the Frettling window fills it,
// with its package's swatches and styles, style details shown; the keys go
// into the middle of the longest paragraph nearest the middle of the story.
OpenStory OpenSampleStory(View view, const idmlbench::SampleStory& sample, const QByteArray& story)
{
    OpenStory opened;
    opened.made = NewField(view, [&](Field& made) {
        made.assignment->cp_Colors()->Load(QString::fromUtf8(sample.graphic));
        made.assignment->cp_Styles()->Load(QString::fromUtf8(sample.styles));
        const XmlDocumentPtr original = ParseStoryFile(story);
        const XmlDocumentPtr edited = ParseStoryFile(story);
        const QMStoryPtr pair = QMStory::New(
            IDML_Story::New(original->DocumentElement().FirstChildNamed(QStringLiteral("Story"))),
            IDML_Story::New(edited->DocumentElement().FirstChildNamed(QStringLiteral("Story"))));
        pair->LoadStyles(made.assignment->cp_Styles(), made.assignment->cp_CombStyles());
        made.field->Clear();
        pair->Populate_FrettledDocument(made.assignment->cp_CombStyles(), made.field->getDoc(), true, -1,
                                        false);
        pair->cp_Document(made.field->getDoc());
        made.field->update(true, true, 0);
        made.kept = {original, edited, pair};
    });
    const FTDocumentPtr document = opened.made.field->getDoc();
    const int32_t count = document->getParagraphCount();
    int32_t best = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t length = document->getParagraph(i)->getLength();
        const int32_t bestLength = best < 0 ? -1 : document->getParagraph(best)->getLength();
        if (length > bestLength ||
            (length == bestLength && std::abs(i - count / 2) < std::abs(best - count / 2)))
            best = i;
    }
    opened.paragraph = best;
    opened.offset = document->getParagraph(best)->getLength() / 2;
    return opened;
}

// How many copies of the story page view lays out on the pages, from the
// pages of 100 copies.
int CopiesForPages(const idmlbench::SampleStory& sample, int pages)
{
    static std::map<QByteArray, double> pagesPerCopy;
    auto found = pagesPerCopy.find(sample.story);
    if (found == pagesPerCopy.end()) {
        constexpr int kCopies = 100;
        OpenStory opened = OpenSampleStory(View::Page, sample, RepeatedSampleStory(sample.story, kCopies));
        const double counted = opened.made.field->getDoc()->getNumberOfPages();
        found = pagesPerCopy.emplace(sample.story, counted / kCopies).first;
    }
    return std::max(1, static_cast<int>(std::lround(pages / found->second)));
}

// The four longest stories of the sample packages (rank 0 the longest), repeated
// to 500 and 2,000 pages as page view counts them, 2,000 keys typed into
// the middle of its long paragraph.
void BM_EditFieldTypingSampleStory(benchmark::State& state)
{
    const auto rank = static_cast<qsizetype>(state.range(2));
    const QList<idmlbench::SampleStory>& samples = LongestSampleStories();
    if (rank >= samples.size()) {
        state.SkipWithError("no such sample story");
        return;
    }
    const idmlbench::SampleStory& sample = samples.at(rank);
    VizuModule_Log::TestCapture quiet;
    const QByteArray story =
        RepeatedSampleStory(sample.story, CopiesForPages(sample, static_cast<int>(state.range(1))));
    if (story.isEmpty()) {
        state.SkipWithError("the sample story has no text");
        return;
    }
    TypeIntoOpenedStory(state, 2'000, [&](View view) { return OpenSampleStory(view, sample, story); });
}
BENCHMARK(BM_EditFieldTypingSampleStory)
    ->ArgNames({"view", "pages", "sample"})
    ->ArgsProduct({{static_cast<int>(View::Wrapped), static_cast<int>(View::Page),
                    static_cast<int>(View::Unwrapped)},
                   {500, 2000},
                   {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace
