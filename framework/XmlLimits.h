#pragma once

#include <QByteArrayView>
#include <QStringView>

// Bounds on XML from outside that hold before any parser reads it. A reader
// that checks each attribute against the element's others spends the square
// of their number on one element: tens of thousands of attributes keep it
// busy for minutes. Real layout documents' styles and defaults carry about
// three hundred, so the bound lies far above that.
namespace XmlLimits {

inline constexpr int kMaxAttributesPerElement = 4096;

// Whether a start tag of the text carries more than `most` attributes, found
// by one pass over its characters (quoted values, comments, character data,
// processing instructions and a document type declaration are passed over).
// Text that is no well-formed XML is counted as far as it goes; the parser
// that reads it next refuses it.
bool HasElementWithMoreAttributes(QStringView text, int most = kMaxAttributesPerElement);
// The same for XML bytes, read in the encoding they declare.
bool HasElementWithMoreAttributes(QByteArrayView bytes, int most = kMaxAttributesPerElement);

} // namespace XmlLimits
