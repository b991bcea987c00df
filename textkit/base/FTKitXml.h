#pragma once

#include "framework/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <utility>

class XmlSink;

// What the document and the paragraph share when they read and write the
// kit XML. The kit XML is also the clipboard and drop format, so it comes
// from any program: numbers are read leniently, but a value the kit would
// turn into an allocation or a layout without end is bounded, and one
// beyond its bound is refused with a logged error.
namespace FTKitXml {

// Inches either way: page sizes and margins, paragraph spaces, margins and
// indents, tab-stop positions. More than any page.
constexpr double maxLength = 200.0;
// A line-spacing factor.
constexpr double maxLineSpacing = 100.0;
// Points, for a run's size and its size before sub- or superscript.
constexpr double maxFontSize = 4096.0;
// Characters of one run's text.
constexpr qsizetype maxRunText = qsizetype{1} << 20;
// Entries of a paragraph's tab-stop list ("ts").
constexpr qsizetype maxTabStops = 1000;

// Numbers as the kit writes them: the shortest text that reads back exactly.
QString numberText(double value);
// The attribute's leading number, 0 when there is none or no attribute.
double number(const XmlNode& element, const QString& name);
int32_t integer(const XmlNode& element, const QString& name);
// A length in inches (0 when absent): a value that is no finite number
// within maxLength either way is refused, logged with the reader's name.
std::optional<double> length(const XmlNode& element, const QString& name, const QString& reader);

// The same of attributes taken once (XmlAttributes), by their names as
// the kit writes them.
double number(const XmlAttributes& attributes, QLatin1StringView name);
int32_t integer(const XmlAttributes& attributes, QLatin1StringView name);
std::optional<double> length(const XmlAttributes& attributes, QLatin1StringView name, const QString& reader);
// An attribute's value as XmlAttributes::Value gives it (null when absent),
// read as the readers of texts read it (FTUtilities, Variant), an absent one
// without making a text.
bool boolean(const char* value);
uint32_t colour(const char* value, uint32_t fallback);
double number(const char* value);
QString text(const char* value);
// The same for a value that nearly every element holds alike (a run's font
// name): the text read last time when the value is the same again, shared.
QString sharedText(const char* value);
// The UTF-8 text the value holds in Base64.
QString base64Text(const char* value);

// The kit XML text parsed (XmlException on text that is not XML).
XmlDocumentPtr parse(const QString& text);
// The same of the UTF-8 bytes the kit wrote (getXmlBytes).
XmlDocumentPtr parse(const QByteArray& utf8);
// The document as kit XML text: its declaration and the tree, without
// indentation or anything between the elements.
QString text(const XmlDocument& document);

// An element's attributes in their order, each value as the tree keeps it
// (UTF-8, without NUL characters), all in one buffer: written into a tree
// or straight as text.
class Attributes
{
public:
    void add(const char* name, const QString& value);
    // Bytes of ASCII without NUL, as they are.
    void add(const char* name, QByteArrayView value);
    void add(const char* name, qint64 value);
    // As numberText writes it.
    void addNumber(const char* name, double value);
    // The text's UTF-8 in Base64.
    void addBase64(const char* name, const QString& text);

    qsizetype size() const { return m_entries.size(); }
    const char* name(qsizetype index) const { return m_entries[index].first; }
    // NUL-terminated.
    const char* value(qsizetype index) const { return m_values.constData() + m_entries[index].second; }

    // Each set on the element as SetAttribute sets it.
    void setOn(const XmlNode& element) const;

private:
    // Starts the next value; the bytes follow, then end().
    void begin(const char* name);
    void end() { m_values.append('\0'); }

    QVarLengthArray<std::pair<const char*, qsizetype>, 16> m_entries;
    QVarLengthArray<char, 512> m_values;
};

// Kit XML written straight as text, byte for byte as XmlDocument writes the
// same elements; what no item writes itself goes through a scratch tree.
class Writer
{
public:
    explicit Writer(QByteArray& out);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // An element without children: its start tag closed at once.
    void emptyElement(const char* name, const Attributes& attributes);
    // The writer of an element's children; element writes what it wrote.
    Writer& children();
    // An element with what children() wrote since, which is then forgotten.
    void element(const char* name, const Attributes& attributes);
    // The element's children as the tree writes them, the children dropped.
    void childrenOf(const XmlNode& element);
    // A scratch document for items written through the tree.
    XmlDocument& scratch();
    // Everything written reaches the bytes.
    void flush();

private:
    void startTag(const char* name, const Attributes& attributes);

    std::unique_ptr<XmlSink> m_sink;
    XmlDocumentPtr m_scratch;
    QByteArray m_childBytes;
    std::unique_ptr<Writer> m_children;
};

} // namespace FTKitXml
