#pragma once

#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"

#include <cstdint>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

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
void RemoveAttributes(const XmlNode& element, const QStringList& names);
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

// An "XMLElement": the markup of a tagged layout document. It may wrap
// ranges, or content inside a range; the model reads through it and keeps it
// where it stands.
bool IsWrapper(const XmlNode& node);

// Calls visit with every element below element that isRun accepts, found
// among its children or inside wrappers among them at any depth, in document
// order, and the number of wrappers around it; an accepted element is not
// looked into. Walks without recursion, so hostile nesting cannot exhaust the
// stack.
template <typename IsRun, typename Visit>
void ForEachRunElement(const XmlNode& element, const IsRun& isRun, const Visit& visit)
{
    XmlNode node = element.FirstChild();
    int depth = 0;
    while (!node.IsNull()) {
        if (node.IsElement()) {
            if (isRun(node)) {
                visit(node, depth);
            } else if (IsWrapper(node)) {
                if (XmlNode child = node.FirstChild(); !child.IsNull()) {
                    node = std::move(child);
                    ++depth;
                    continue;
                }
            }
        }
        // Out of the wrappers that end here.
        while (depth > 0 && node.NextSibling().IsNull()) {
            node = node.Parent();
            --depth;
        }
        node.MoveToNextSibling();
    }
}

// The elements of one of the names below the element, directly or inside
// wrappers at any depth, in document order.
QList<XmlNode> RunElements(const XmlNode& element, const QStringList& names);
// Whether a wrapper holds an element of one of the names at any depth.
bool HoldsRunElements(const XmlNode& wrapper, const QStringList& names);
// The number of wrappers between the node and the element above it; 0 when
// the node is not below the element.
int WrapperDepth(const XmlNode& node, const XmlNode& element);

// The kept nodes that stand before index, from the entry at cursor on; the
// cursor moves past them. With last set, every remaining node counts.
QList<KeptNode> TakeKeptBefore(const QList<KeptNode>& kept, qsizetype& cursor, int32_t index, bool last);
// The children of a loaded run element that are not its own: neither child
// runs (names), wrappers holding child runs, its first "Properties" nor
// layout, each with the number of child runs before it.
QList<KeptNode> KeptChildren(const XmlNode& element, const QStringList& runNames);

// The text without the characters XML cannot hold (control characters other
// than tab, line feed and carriage return, U+FFFE, U+FFFF and unpaired
// surrogates); what was left out is logged as a warning under method.
QString XmlSafeText(const QString& text, const QString& method);
// Whether XML can hold every character of the text (XmlSafeText gives it back as it is).
bool IsXmlSafe(const QString& text);

} // namespace IDML_ConstUtil_XML
