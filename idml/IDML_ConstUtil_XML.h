#pragma once

#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"

#include <cstdint>
#include <initializer_list>
#include <QList>
#include <QString>
#include <QStringList>

class VizuXMLExportOptions;

// XML helpers of the IDML write-back, which must give back what it read: the
// model writes into the very tree it was read from, changing only what was
// edited, and everything it does not know stays as it stands.
namespace IDML_ConstUtil_XML {

// A node the model does not own, standing before the child run with the
// index before.
struct KeptNode
{
    int32_t before = 0;
    XmlNode node;
};

// A text node of only blanks, tabs and line ends: layout the writers make anew.
bool IsLayoutWhitespace(const XmlNode& node);

// The node that the XML text holds (an element, a comment, a processing
// instruction, CDATA or text), made in doc and not attached, every character
// kept. Nil, with the parse error logged under method, when it does not parse.
XmlNode ImportVerbatim(XmlDocument& doc, const QString& xml, const QString& method);

// The node itself when it belongs to doc, else a deep copy made in doc.
XmlNode InDocument(XmlDocument& doc, const XmlNode& node);

// The element's attribute names in document order.
QStringList AttributeNames(const XmlNode& element);
// Puts the element's attributes into the given order; attributes the order
// does not name follow in their present order.
void OrderAttributes(const XmlNode& element, const QStringList& order);
// Removes every attribute of any of the names (letter case ignored).
void RemoveAttributes(const XmlNode& element, std::initializer_list<const char*> names);
// Sets the attribute only when its value differs (so an unchanged element
// stays as it was read).
void UpdateAttribute(const XmlNode& element, const QString& name, const QString& value);

// A text node of the line end and the options' line prefix, before reference
// (at the end when reference is nil).
void InsertNewLine(const XmlNode& parent, const XmlNode& reference, XmlDocument& doc,
                   VizuXMLExportOptions& options);
// The layout text that stands right before the node; empty when none does.
QString LayoutBefore(const XmlNode& node);
// Takes the node out together with the layout text right before it.
void RemoveWithLayout(const XmlNode& node);

// The children of the element that are runs of one of the names, in order.
QList<XmlNode> ChildElementsNamed(const XmlNode& element, const QStringList& names);

// The kept nodes that stand before index, from the entry at cursor on; the
// cursor moves past them. With last set, every remaining node counts.
QList<KeptNode> TakeKeptBefore(const QList<KeptNode>& kept, qsizetype& cursor, int32_t index, bool last);
// The children of a loaded run element that are not its own: neither child
// runs (names), its first "Properties" nor layout, each with the number of
// child runs before it.
QList<KeptNode> KeptChildren(const XmlNode& element, const QStringList& runNames);

// The text without the characters XML cannot hold (control characters other
// than tab, line feed and carriage return, U+FFFE, U+FFFF and unpaired
// surrogates); what was left out is logged as a warning under method.
QString XmlSafeText(const QString& text, const QString& method);

} // namespace IDML_ConstUtil_XML
