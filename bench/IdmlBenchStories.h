#pragma once

// The story files the IDML and story benchmarks share: a story of 10,000
// ranges as the layout application exports it, the same story tagged (its
// ranges and text wrapped in XML elements), a long text in one character
// range, plain lines in one character range, a story of anchored page items,
// one of small anchored page items, and every story of the shared sample
// packages with the package's swatches and styles.

#include "framework/ZipArchive.h"
#include "tests/common/TestPaths.h"

#include <cstdint>
#include <pugixml.hpp>
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <string>

namespace idmlbench {

inline constexpr int kParagraphs = 2500; // four ranges each: 10,000 ranges

// The lines of the text, each indented by one more tab.
inline QByteArray Indented(QByteArray text)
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
inline QByteArray MakeLargeStory(bool wrapped)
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

inline const QByteArray kStoryHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
    "DOMVersion=\"15.1\">\n"
    "\t<Story Self=\"u1a2\" AppliedTOCStyle=\"n\" TrackChanges=\"false\" StoryTitle=\"$ID/\" "
    "AppliedNamedGrid=\"n\">\n"
    "\t\t<StoryPreference OpticalMarginAlignment=\"false\" OpticalMarginSize=\"12\" "
    "FrameType=\"TextFrameType\" StoryOrientation=\"Horizontal\" "
    "StoryDirection=\"LeftToRightDirection\"/>\n";
inline const QByteArray kStoryTail = "\t</Story>\n</idPkg:Story>\n";

// A long unformatted text as a plain story or a pasted chapter gives it: one
// character range of the given number of items, its lines and paragraph
// breaks one after another, a forced line break inside some lines.
inline QByteArray MakeLongRangeStory(int items)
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
inline QByteArray MakePageItemStory(int items)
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

// Plain lines in one character range, as a list pasted as text gives them:
// the given number of items, each line's text and its paragraph break, no
// entities and no forced line breaks.
inline QByteArray MakePlainLinesStory(int items)
{
    QByteArray out = kStoryHead;
    out += "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\">\n"
           "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n";
    for (int i = 0; i < items / 2; ++i)
        out +=
            "\t\t\t\t<Content>Line " + QByteArray::number(i) + " of a long list</Content>\n\t\t\t\t<Br/>\n";
    out += "\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n" + kStoryTail;
    return out;
}

// Paragraphs each with a small page item anchored in its text: a rectangle
// with nothing but its name and transform, then text.
inline QByteArray MakeSmallPageItemStory(int items)
{
    QByteArray out = kStoryHead;
    for (int i = 0; i < items; ++i)
        out +=
            "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\">\n"
            "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
            "\t\t\t\t<Rectangle Self=\"u3" +
            QByteArray::number(i) +
            "\" ItemTransform=\"1 0 0 1 0 0\"/>\n"
            "\t\t\t\t<Content>Item beside its mark</Content>\n\t\t\t\t<Br/>\n"
            "\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n";
    out += kStoryTail;
    return out;
}

// Paragraphs as a long list or a catalogue gives them: each "Paragraph N"
// under a named paragraph style, a small rectangle anchored before its text.
inline QByteArray MakeNamedParagraphStory(int paragraphs)
{
    QByteArray out = kStoryHead;
    for (int i = 0; i < paragraphs; ++i) {
        const QByteArray n = QByteArray::number(i);
        out +=
            "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">\n"
            "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
            "\t\t\t\t<Rectangle Self=\"u4" +
            n +
            "\" ItemTransform=\"1 0 0 1 0 0\"/>\n"
            "\t\t\t\t<Content>Paragraph " +
            n + "</Content>\n\t\t\t\t<Br/>\n\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n";
    }
    out += kStoryTail;
    return out;
}

// The peer the story benchmarks are set beside: pugixml's parse and print
// of the same file, with the flags the framework parses with.
inline std::string PugixmlParseAndPrint(const QByteArray& bytes)
{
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

inline const QList<QByteArray>& LargeStory()
{
    static const QList<QByteArray> files{MakeLargeStory(false)};
    return files;
}

inline const QList<QByteArray>& WrappedLargeStory()
{
    static const QList<QByteArray> files{MakeLargeStory(true)};
    return files;
}

// Every story file of the shared sample packages (none when they are not
// there), with its package's swatches and styles.
struct SampleStory
{
    QByteArray story;
    QByteArray graphic;
    QByteArray styles;
};

inline const QList<SampleStory>& SampleStoriesWithStyles()
{
    static const QList<SampleStory> files = [] {
        QList<SampleStory> stories;
        const QDir samples(qmtest::paths::Samples(u"/idml"));
        for (const QString& package : samples.entryList({QStringLiteral("*.idml")})) {
            const auto reader = ZipReader::OpenFile(samples.filePath(package));
            if (!reader || reader->Status() != ZipReader::kOk) continue;
            QByteArray graphic;
            QByteArray styles;
            QList<QByteArray> found;
            for (int64_t i = 0; i < reader->Count(); ++i) {
                const QString name = reader->EntryAt(i).name;
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                if (!reader->Extract(i, buffer, 64 * 1024 * 1024)) continue;
                if (name.compare(QLatin1String("Resources/Graphic.xml"), Qt::CaseInsensitive) == 0)
                    graphic = bytes;
                else if (name.compare(QLatin1String("Resources/Styles.xml"), Qt::CaseInsensitive) == 0)
                    styles = bytes;
                else if (name.startsWith(QLatin1String("Stories/")))
                    found << bytes;
            }
            for (const QByteArray& story : found)
                stories << SampleStory{story, graphic, styles};
        }
        return stories;
    }();
    return files;
}

// The story files alone.
inline const QList<QByteArray>& SampleStories()
{
    static const QList<QByteArray> files = [] {
        QList<QByteArray> stories;
        for (const SampleStory& sample : SampleStoriesWithStyles())
            stories << sample.story;
        return stories;
    }();
    return files;
}

inline int64_t TotalSize(const QList<QByteArray>& files)
{
    int64_t size = 0;
    for (const QByteArray& file : files)
        size += file.size();
    return size;
}

} // namespace idmlbench
