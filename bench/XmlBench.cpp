// XML load and save of a large story-like document (about 30 MB): the
// adaptor beside raw pugixml with the same parse options.

#include "framework/XmlDocument.h"
#include "library/files/VizuModule_FolderItem.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <QTemporaryDir>
#include <string>

namespace {

// Returns a reference to one shared array, so load benchmarks parse the same bytes and rates are
// worked out from the same size.
const QByteArray& LargeDocument()
{
    // Built on the first call and kept until the program ends; callers ask for it before their
    // timing loops, so making the text isn't timed.
    static const QByteArray xml = [] {
        QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
                         "DOMVersion=\"15.1\">\n\t<Story Self=\"u1\" AppliedTOCStyle=\"n\">\n";
        // The size is tested before a paragraph is added, so the text ends slightly above 30 *
        // 1024 * 1024 = 31,457,280 bytes: it overshoots by part of one paragraph plus the closing
        // tags.
        for (int i = 0; out.size() < 30 * 1024 * 1024; ++i) {
            out +=
                "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\" "
                "Justification=\"LeftJustified\">\n"
                "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character "
                "style]\" "
                "FontStyle=\"Bold\" PointSize=\"12\">\n"
                "\t\t\t\t<Properties>\n\t\t\t\t\t<AppliedFont type=\"string\">Minion Pro</AppliedFont>\n"
                "\t\t\t\t</Properties>\n\t\t\t\t<Content>Paragraph ";
            out += QByteArray::number(i);
            // The two escaped bytes are é in UTF-8, and the entities give the parser escapes to
            // decode and the writer characters to escape again.
            out += " &amp; caf\xC3\xA9 text with &lt;markup&gt; signs</Content>\n"
                   "\t\t\t\t<?ACE 7?>\n\t\t\t\t<Br />\n\t\t\t</CharacterStyleRange>\n"
                   "\t\t</ParagraphStyleRange>\n";
        }
        out += "\t</Story>\n</idPkg:Story>\n";
        return out;
    }();
    return xml;
}

// Whitespace-only text between tags is kept as nodes, which matches SetPreserveWhitespace(true) on
// the adaptor; without that flag pugixml would build a much smaller tree and the comparison would
// not hold.
constexpr unsigned kPugiFlags = pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments |
                                pugi::parse_cdata | pugi::parse_escapes | pugi::parse_doctype |
                                pugi::parse_ws_pcdata;

XmlDocumentPtr LoadedDocument(bool edited)
{
    XmlDocumentPtr doc = XmlDocument::Create();
    doc->SetPreserveWhitespace(true);
    doc->LoadXml(LargeDocument());
    // Setting the attribute to the value it already has counts as an edit but leaves the content
    // alone, so edited and unedited saves deal with the same document.
    if (edited) doc->DocumentElement().SetAttribute(QStringLiteral("DOMVersion"), QStringLiteral("15.1"));
    return doc;
}

void BM_PugiLoad(benchmark::State& state)
{
    const QByteArray& xml = LargeDocument();
    for (auto _ : state) {
        // Declared inside the loop, so freeing the tree is timed along with building it, as it is
        // for the adaptor's document. load_buffer parses a private copy, which leaves the shared
        // text intact for the next pass.
        pugi::xml_document doc;
        benchmark::DoNotOptimize(
            doc.load_buffer(xml.constData(), xml.size(), kPugiFlags, pugi::encoding_utf8));
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

void BM_AdaptorLoad(benchmark::State& state)
{
    const QByteArray& xml = LargeDocument();
    for (auto _ : state) {
        XmlDocumentPtr doc = XmlDocument::Create();
        doc->SetPreserveWhitespace(true);
        doc->LoadXml(xml);
        benchmark::DoNotOptimize(doc->DocumentElement());
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

void BM_PugiSave(benchmark::State& state)
{
    const QByteArray& xml = LargeDocument();
    pugi::xml_document doc;
    // Parsed once outside the loop, so that only saving is timed.
    doc.load_buffer(xml.constData(), xml.size(), kPugiFlags, pugi::encoding_utf8);
    struct StringWriter : pugi::xml_writer
    {
        std::string out;
        // pugixml hands over its output in pieces, so they must be appended in order rather than
        // stored over one another.
        void write(const void* data, size_t size) override
        {
            out.append(static_cast<const char*>(data), size);
        }
    };
    for (auto _ : state) {
        StringWriter writer;
        // Reserving the input's size up front keeps regrowth of the string out of most of the
        // measurement.
        writer.out.reserve(static_cast<size_t>(xml.size()));
        // Raw format adds no indentation; the line breaks and tabs come from the whitespace nodes
        // kept at loading.
        doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
        benchmark::DoNotOptimize(writer.out.data());
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

// An edited document goes through the writer.
void BM_AdaptorSave(benchmark::State& state)
{
    const XmlDocumentPtr doc = LoadedDocument(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->ToBytes());
    state.SetBytesProcessed(state.iterations() * LargeDocument().size());
}

// An unedited document saved as the program saves one: its text written into
// a file (the text is the one it was loaded from, so no writer runs).
void BM_AdaptorSaveUnedited(benchmark::State& state)
{
    const XmlDocumentPtr doc = LoadedDocument(false);
    // The folder and the saved file are deleted when this object goes out of scope, so it must
    // outlive the loop.
    const QTemporaryDir folder;
    const FolderItemPtr file = FolderItem::FromPath(folder.path() + QStringLiteral("/Story.xml"));
    for (auto _ : state) {
        // Both getting the text and writing it to disk are timed, and passes write to the same
        // path.
        if (!VizuModule_FolderItem::SetFileContents(file, doc->ToString())) state.SkipWithError("not saved");
    }
    state.SetBytesProcessed(state.iterations() * LargeDocument().size());
}

// Reading the whole tree through node handles, as the model loaders do.
void BM_AdaptorWalkByIndex(benchmark::State& state)
{
    const XmlDocumentPtr doc = LoadedDocument(false);
    const XmlNode story = doc->DocumentElement().FirstChildNamed(QStringLiteral("Story"));
    for (auto _ : state) {
        // The lengths are summed so that the strings read have a use. One ParagraphStyleRange adds
        // 39 for its style value and 19 for the name of its CharacterStyleRange child.
        qsizetype total = 0;
        for (int i = 0; i < story.ChildCount(); ++i) {
            const XmlNode range = story.Child(i);
            total += range.GetAttribute(QStringLiteral("AppliedParagraphStyle")).size();
            for (int j = 0; j < range.ChildCount(); ++j)
                total += range.Child(j).Name().size();
        }
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

BENCHMARK(BM_PugiLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdaptorLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugiSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdaptorSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdaptorSaveUnedited)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdaptorWalkByIndex)->Unit(benchmark::kMillisecond);
