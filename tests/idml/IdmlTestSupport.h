#pragma once

#include "framework/XmlDocument.h"
#include "framework/ZipArchive.h"
#include "idml/IDML_Story.h"
#include "library/data/VizuXMLExportOptions.h"
#include "tests/common/FileContents.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QBuffer>
#include <QFile>
#include <QString>
#include <QStringList>

// Readable texts in failure messages (every test file of this folder includes
// this header, so the printers are the same everywhere).
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << "[\"" << texts.join(QStringLiteral("\", \"")).toStdString() << "\"]";
}

namespace idmltest {

inline QString FixturePath(const QString& name)
{
    return qmtest::paths::TestData(u"/idml/") + name;
}

inline QByteArray ReadFixture(const QString& name)
{
    return qmtest::ReadBytes(FixturePath(name));
}

// Loaded as the package reader loads story files: every whitespace kept.
inline XmlDocumentPtr LoadXml(const QByteArray& bytes)
{
    XmlDocumentPtr doc = XmlDocument::Create();
    doc->SetPreserveWhitespace(true);
    doc->LoadXml(bytes);
    return doc;
}

inline XmlDocumentPtr LoadXml(const QString& text)
{
    return LoadXml(text.toUtf8());
}

// The first element of that name at any depth below the node.
inline XmlNode FindElement(const XmlNode& node, const QString& name)
{
    for (XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (!child.IsElement()) continue;
        if (child.Name() == name) return child;
        if (const XmlNode found = FindElement(child, name); !found.IsNull()) return found;
    }
    return {};
}

// The story's text as its XML holds it, walked without the model: the text
// of every "Content" element and a carriage return for every "Br", in
// document order, wherever they stand below the element; forced line breaks
// show as line feeds. Tables, footnotes and notes hold stories of their own.
inline QString ContentTextOf(const XmlNode& story)
{
    QString text;
    XmlNode node = story.FirstChild();
    while (!node.IsNull()) {
        bool descend = node.IsElement();
        if (descend) {
            const QString name = node.Name();
            if (name == QLatin1String("Table") || name == QLatin1String("Footnote") ||
                name == QLatin1String("Note")) {
                descend = false;
            } else if (name == QLatin1String("Br")) {
                text += QChar(u'\r');
            } else if (name == QLatin1String("Content")) {
                for (XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
                    if (child.Type() == XmlNodeType::Text) text += child.Value();
                descend = false;
            }
        }
        if (descend && !node.FirstChild().IsNull()) {
            node = node.FirstChild();
            continue;
        }
        while (node != story && node.NextSibling().IsNull())
            node = node.Parent();
        if (node == story) break;
        node = node.NextSibling();
    }
    return text.replace(QChar(0x2028), QChar(u'\n'));
}

// Writes the story back into its file, as the assignment writes a story file
// (the story one level below the package root), and answers the file's text.
inline QString WriteBackInPlace(const XmlDocumentPtr& doc, const std::shared_ptr<IDML_Story>& story,
                                const XmlNode& element)
{
    VizuXMLExportOptions options(QStringLiteral("\t"));
    options.IncrementLinePrefix();
    const XmlNode written = story->GetXMLObject(*doc, options);
    // Written into the element read, it stands in its place already.
    if (written != element) {
        XmlNode parent = element.Parent();
        parent.InsertBefore(written, element);
        parent.RemoveChild(element);
    }
    return doc->ToString();
}

// A story file loaded, its story read and written back unedited.
struct RoundTrip
{
    QString input;  // the file as read
    QString output; // the file with the story written back
    std::shared_ptr<IDML_Story> story;
};

inline RoundTrip LoadAndWriteBack(const QByteArray& bytes, const QString& storyTag = QStringLiteral("Story"))
{
    RoundTrip trip;
    trip.input = QString::fromUtf8(bytes);
    const XmlDocumentPtr doc = LoadXml(bytes);
    const XmlNode element = FindElement(doc->DocumentNode(), storyTag);
    trip.story = IDML_Story::New(element);
    trip.output = WriteBackInPlace(doc, trip.story, element);
    return trip;
}

struct StoryFile
{
    QString name;
    QByteArray bytes;
};

// The story files of an IDML package, in the order the package holds them.
inline QList<StoryFile> StoryFiles(const QString& package)
{
    QList<StoryFile> files;
    const auto reader = ZipReader::OpenFile(package);
    if (!reader || reader->Status() != ZipReader::kOk) return files;
    for (int64_t i = 0; i < reader->Count(); ++i) {
        const ZipReader::Entry entry = reader->EntryAt(i);
        if (!entry.name.startsWith(QLatin1String("Stories/")) || !entry.name.endsWith(QLatin1String(".xml")))
            continue;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (reader->Extract(i, buffer, 64 * 1024 * 1024)) files.append({entry.name, bytes});
    }
    return files;
}

} // namespace idmltest
