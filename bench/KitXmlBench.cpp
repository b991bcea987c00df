// The editor's kit XML of a 10,000-paragraph document, plain or styled with
// pictures: the document written and read back whole, beside raw pugixml
// parsing and printing the same text (the floor the kit's XML layer stands
// on). The write and the read also
// time pugixml's print and parse in each iteration and report x_pugixml, the
// median of their time over pugixml's in the same iteration.

#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

constexpr int kParagraphs = 10'000;

// Nothing here measures text, so no measurer and no GUI application. Like
// the program's text fields, the editor keeps no record of its events.
struct Editor
{
    FTHeadlessControl control;
    FTDocumentPtr document;

    Editor()
    {
        control.setRecordingEvents(false);
        control.setDefaultFontSize(12);
        document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
    }
};

// Paragraphs of a story: a plain run, a bold word, a tab and an italic run.
void Fill(Editor& editor)
{
    FormattedText* control = &editor.control;
    for (int index = 0; index < kParagraphs; ++index) {
        const FTParagraphPtr paragraph = editor.document->addNewParagraph(nullptr);
        paragraph->clearItems(-1);
        auto plain = std::make_shared<FTStyleRun>(
            control, QStringLiteral("Paragraph %1 of the story, with plain text and ").arg(index), true, -1);
        auto bold = std::make_shared<FTStyleRun>(control, QStringLiteral("bold words"), true, -1);
        bold->bold = true;
        auto italic = std::make_shared<FTStyleRun>(control, QStringLiteral("an italic end."), true, -1);
        italic->italic = true;
        for (const FTObjectPtr& item :
             {FTObjectPtr(plain), FTObjectPtr(bold), FTObjectPtr(std::make_shared<FTTab>(control, true)),
              FTObjectPtr(italic)})
            paragraph->addObjectFast(item);
        paragraph->setAlignment(1 + index % 3);
        if (index % 10 == 0) paragraph->addTabStop(1, 1.5);
    }
}

// Paragraphs as a styled story gives them: runs in other fonts, sizes and
// colours, underlined and struck-through words, text with characters beyond
// ASCII, and a small inline picture in every tenth paragraph.
void FillStyled(Editor& editor)
{
    FormattedText* control = &editor.control;
    QImage picture(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 5, y * 7, (x * y) % 256));
    for (int index = 0; index < kParagraphs; ++index) {
        const FTParagraphPtr paragraph = editor.document->addNewParagraph(nullptr);
        paragraph->clearItems(-1);
        auto opening = std::make_shared<FTStyleRun>(
            control, QStringLiteral("Absatz %1 \u00fcber Stra\u00dfen und Caf\u00e9s, ").arg(index), true,
            -1);
        opening->setFont(QStringLiteral("Liberation Serif"));
        opening->setFontSize(11);
        auto coloured =
            std::make_shared<FTStyleRun>(control, QStringLiteral("in red and underlined"), true, -1);
        coloured->changeColor(0xC02020);
        coloured->underline = true;
        coloured->bold = true;
        auto small =
            std::make_shared<FTStyleRun>(control, QStringLiteral(" \u2014 a smaller aside"), true, -1);
        small->setFontSize(9);
        small->italic = true;
        auto struck = std::make_shared<FTStyleRun>(control, QStringLiteral(" and a struck word."), true, -1);
        struck->strikeThrough = true;
        std::vector<FTObjectPtr> items{opening, coloured, small, struck};
        if (index % 10 == 0)
            items.insert(items.begin() + 1, std::make_shared<FTPicture>(control, picture, true, false));
        for (const FTObjectPtr& item : items)
            paragraph->addObjectFast(item);
        paragraph->setAlignment(1 + index % 3);
    }
}

const QString& KitXml(bool styled = false)
{
    static const QString plain = [] {
        Editor editor;
        Fill(editor);
        return editor.document->getXML();
    }();
    static const QString rich = [] {
        Editor editor;
        FillStyled(editor);
        return editor.document->getXML();
    }();
    return styled ? rich : plain;
}

struct Sink : pugi::xml_writer
{
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration;

// Each iteration times the peer and then the case; the time reported is the
// case's, x_pugixml the median of case over peer.
void RunBeside(benchmark::State& state, const std::function<void()>& peer, const std::function<void()>& run)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = Clock::now();
        peer();
        const auto middle = Clock::now();
        run();
        const auto end = Clock::now();
        const std::chrono::duration<double> own = end - middle;
        state.SetIterationTime(own.count());
        ratios.push_back(own.count() / std::chrono::duration<double>(middle - start).count());
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2),
                     ratios.end());
    state.counters["x_pugixml"] = ratios.at(ratios.size() / 2);
}

// Argument 0: plain paragraphs with a bold and an italic run and a tab;
// 1: styled paragraphs with pictures.
void BM_KitXmlWrite(benchmark::State& state)
{
    const bool styled = state.range(0) == 1;
    Editor editor;
    styled ? FillStyled(editor) : Fill(editor);
    const QByteArray bytes = KitXml(styled).toUtf8();
    pugi::xml_document xml;
    xml.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kParseFlags, pugi::encoding_utf8);
    RunBeside(
        state,
        [&] {
            Sink sink;
            xml.save(sink, "", pugi::format_raw | pugi::format_no_declaration);
            benchmark::DoNotOptimize(sink.text);
        },
        [&] { benchmark::DoNotOptimize(editor.document->getXML()); });
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_KitXmlWrite)->ArgName("styled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_KitXmlRead(benchmark::State& state)
{
    const QString& text = KitXml(state.range(0) == 1);
    const QByteArray bytes = text.toUtf8();
    Editor editor;
    RunBeside(
        state,
        [&] {
            pugi::xml_document xml;
            benchmark::DoNotOptimize(xml.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                                     kParseFlags, pugi::encoding_utf8));
        },
        [&] { editor.document->setXML(text); });
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_KitXmlRead)->ArgName("styled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_KitXmlPugixmlParse(benchmark::State& state)
{
    const QByteArray bytes = KitXml().toUtf8();
    for (auto _ : state) {
        pugi::xml_document xml;
        benchmark::DoNotOptimize(xml.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                                 pugi::parse_default | pugi::parse_declaration,
                                                 pugi::encoding_utf8));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_KitXmlPugixmlParse)->Unit(benchmark::kMillisecond);

void BM_KitXmlPugixmlPrint(benchmark::State& state)
{
    const QByteArray bytes = KitXml().toUtf8();
    pugi::xml_document xml;
    xml.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                    pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    struct Sink : pugi::xml_writer
    {
        std::string text;
        void write(const void* data, size_t size) override
        {
            text.append(static_cast<const char*>(data), size);
        }
    };
    for (auto _ : state) {
        Sink sink;
        sink.text.reserve(static_cast<size_t>(bytes.size()));
        xml.save(sink, "", pugi::format_raw | pugi::format_no_declaration);
        benchmark::DoNotOptimize(sink.text);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_KitXmlPugixmlPrint)->Unit(benchmark::kMillisecond);

} // namespace
