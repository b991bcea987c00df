#pragma once

#include "framework/XmlDocument.h"

#include <cstdint>
#include <optional>
#include <QString>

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

// The kit XML text parsed (XmlException on text that is not XML).
XmlDocumentPtr parse(const QString& text);
// The document as kit XML text: its declaration and the tree, without
// indentation or anything between the elements.
QString text(const XmlDocument& document);

} // namespace FTKitXml
