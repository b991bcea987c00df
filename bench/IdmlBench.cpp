// Loading a large story (thousands of paragraph and character ranges) into
// the IDML model and writing it back, beside raw pugixml parse and print of
// the same file.

#include "framework/XmlDocument.h"
#include "idml/IDML_Story.h"
#include "library/data/VizuXMLExportOptions.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <sstream>

namespace {

constexpr int kParagraphs = 3000;

const QByteArray& LargeStory()
{
    static const QByteArray xml = [] {
        QByteArray out =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
            "DOMVersion=\"15.1\">\n"
            "\t<Story Self=\"u1a2\" AppliedTOCStyle=\"n\" TrackChanges=\"false\" StoryTitle=\"$ID/\">\n"
            "\t\t<StoryPreference OpticalMarginAlignment=\"false\" OpticalMarginSize=\"12\"/>\n";
        for (int i = 0; i < kParagraphs; ++i) {
            const QByteArray n = QByteArray::number(i);
            out += "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\" "
                   "Justification=\"LeftJustified\">\n"
                   "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character "
                   "style]\" "
                   "FontStyle=\"Bold\" PointSize=\"12\">\n"
                   "\t\t\t\t<Properties>\n\t\t\t\t\t<Leading type=\"unit\">14</Leading>\n"
                   "\t\t\t\t\t<AppliedFont type=\"string\">Minion Pro</AppliedFont>\n\t\t\t\t</Properties>\n"
                   "\t\t\t\t<Content>Paragraph " +
                   n +
                   " &amp; caf\xC3\xA9 text<?ACE 7?>with a tab\tand more words in it</Content>\n"
                   "\t\t\t</CharacterStyleRange>\n"
                   "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/Emphasis\">\n"
                   "\t\t\t\t<Content>emphasis " +
                   n +
                   "</Content>\n\t\t\t\t<Br/>\n\t\t\t</CharacterStyleRange>\n"
                   "\t\t</ParagraphStyleRange>\n";
        }
        out += "\t</Story>\n</idPkg:Story>\n";
        return out;
    }();
    return xml;
}

XmlDocumentPtr LoadedDocument()
{
    XmlDocumentPtr doc = XmlDocument::Create();
    doc->SetPreserveWhitespace(true);
    doc->LoadXml(LargeStory());
    return doc;
}

XmlNode StoryElement(const XmlDocumentPtr& doc)
{
    return doc->DocumentElement().FirstChildNamed(QStringLiteral("Story"));
}

// The story written back into its file, as the assignment writes it.
QString WriteBack(const XmlDocumentPtr& doc, const std::shared_ptr<IDML_Story>& story)
{
    VizuXMLExportOptions options(QStringLiteral("\t"));
    options.IncrementLinePrefix();
    const XmlNode old = StoryElement(doc);
    XmlNode root = doc->DocumentElement();
    root.InsertBefore(story->GetXMLObject(*doc, options), old);
    root.RemoveChild(old);
    return doc->ToString();
}

void BM_IdmlStoryLoad(benchmark::State& state)
{
    for (auto _ : state) {
        const XmlDocumentPtr doc = LoadedDocument();
        benchmark::DoNotOptimize(IDML_Story::New(StoryElement(doc)));
    }
    state.SetBytesProcessed(state.iterations() * LargeStory().size());
    state.counters["ranges"] = kParagraphs * 3;
}

void BM_IdmlStoryWriteBack(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const XmlDocumentPtr doc = LoadedDocument();
        const auto story = IDML_Story::New(StoryElement(doc));
        state.ResumeTiming();
        benchmark::DoNotOptimize(WriteBack(doc, story));
    }
    state.SetBytesProcessed(state.iterations() * LargeStory().size());
}

void BM_IdmlStoryLoadAndWriteBack(benchmark::State& state)
{
    for (auto _ : state) {
        const XmlDocumentPtr doc = LoadedDocument();
        const auto story = IDML_Story::New(StoryElement(doc));
        benchmark::DoNotOptimize(WriteBack(doc, story));
    }
    state.SetBytesProcessed(state.iterations() * LargeStory().size());
}

void BM_PugixmlStoryParseAndPrint(benchmark::State& state)
{
    const QByteArray& xml = LargeStory();
    constexpr unsigned flags = pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments |
                               pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata;
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size()), flags, pugi::encoding_utf8);
        std::ostringstream out;
        doc.save(out, "", pugi::format_raw);
        benchmark::DoNotOptimize(out.str());
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

} // namespace

BENCHMARK(BM_IdmlStoryLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdmlStoryWriteBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdmlStoryLoadAndWriteBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlStoryParseAndPrint)->Unit(benchmark::kMillisecond);
