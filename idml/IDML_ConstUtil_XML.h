#pragma once

#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"

#include <cstdint>
#include <QList>
#include <QString>
#include <QStringList>

class VizuXMLExportOptions;

// XML helpers of the IDML write-back, which must give back what it read:
// retained XML is imported exactly as it stands (the library's import lays
// elements out afresh and drops whitespace-only text, which in a story can be
// content), and nodes the model does not know are kept as text at their place.
namespace IDML_ConstUtil_XML {

// A node the model does not own, kept as its XML text, standing before the
// child (run or content item) with the index before.
struct KeptNode
{
    int32_t before = 0;
    QString xml;
};

// A text node of only blanks, tabs and line ends: layout the writers make anew.
bool IsLayoutWhitespace(const XmlNode& node);

// The node that the XML text holds (an element, a comment, a processing
// instruction, CDATA or text), made in doc and not attached, every character
// kept. Nil, with the parse error logged under method, when it does not parse.
XmlNode ImportVerbatim(XmlDocument& doc, const QString& xml, const QString& method);

// The element's attribute names in document order.
QStringList AttributeNames(const XmlNode& element);
// Puts the element's attributes into the given order; attributes the order
// does not name follow in their present order.
void OrderAttributes(const XmlNode& element, const QStringList& order);

// A text node of the line end and the options' line prefix, before reference
// (at the end when reference is nil).
void InsertNewLine(const XmlNode& parent, const XmlNode& reference, XmlDocument& doc,
                   VizuXMLExportOptions& options);

// The kept nodes that stand before index, from the entry at cursor on; the
// cursor moves past them. With last set, every remaining node counts.
QList<KeptNode> TakeKeptBefore(const QList<KeptNode>& kept, qsizetype& cursor, int32_t index, bool last);

} // namespace IDML_ConstUtil_XML
