#pragma once

#include "framework/Variant.h"
#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"

#include <cstdint>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

class VizuXMLExportOptions;
class VizuXMLObj;

// The one toolkit through which the program writes its XML and reads most of
// it. Plain functions without state; every name comparison ignores case.
//
// Writing convention: readable layout comes from whitespace text nodes the
// writer adds itself (AppendNewLine: line end plus the options' line prefix);
// the serializer is never asked to indent. Attribute values set through the
// text form of SetAttribute are "\u"-escaped, and GetAttributeValue undoes it.
//
// A nil node where a node is required raises NilObjectException. The DOM's
// XmlException and XmlDomException are caught and logged where noted.
namespace VizuConstUtil_XML {

// A text node of the line end and the line prefix, appended to parent. Logs DOM errors.
void AppendNewLine(const XmlNode& parent, XmlDocument& doc, VizuXMLExportOptions& options);
// Logs DOM errors.
void AppendNode(const XmlNode& parent, const XmlNode& child);
// A text node with the text, escaped first when escape is set. Logs DOM errors.
void AppendText(const XmlNode& parent, XmlDocument& doc, const QString& text, bool escape);

// "True" or "False".
void SetAttribute(const XmlNode& node, const QString& key, bool value);
// Decimal text.
void SetAttribute(const XmlNode& node, const QString& key, int32_t value);
// Lower-cased unless keepCase or empty, then escaped; the key keeps its case. Logs DOM errors.
void SetAttribute(const XmlNode& node, const QString& key, const QString& value, bool keepCase);
// A text value needs the keep-case flag; without this a literal would pick the boolean form.
void SetAttribute(const XmlNode& node, const QString& key, const char* value) = delete;

// The attribute's value unescaped (empty text when missing); nil after a logged DOM error.
Variant GetAttributeValue(const XmlNode& node, const QString& key);
bool HasAttribute(const XmlNode& node, const QString& key);
// Removes every attribute of that name.
void RemoveAttributeKey(const XmlNode& node, const QString& key);
// The value of the node's first child named "#text" (unescaped when asked);
// empty text, logged, when there is none.
QString GetText(const XmlNode& node, bool unescape);

// The child reached by the "/"-separated path, taking the first child of each
// name at each step (no backtracking); nil when a step finds nothing or the
// path is empty.
XmlNode GetChildXMLNode(const XmlNode& node, const QString& path);
// The children, in document order, whose name is one of the names.
QList<XmlNode> GetChildXMLNodes(const XmlNode& node, const QStringList& names);
QList<XmlNode> GetChildXMLNodes(const XmlNode& node, const QString& name);
QList<XmlNode> GetAllChildXMLNodes(const XmlNode& node);

// The node exists (error logged under method and label otherwise) and
// CheckXMLTags accepts its name against the object's tags.
bool CheckXMLObject(const QString& method, const XmlNode& node, VizuXMLObj& object, const QString& label);
// Equal, or a warning and False.
bool CheckXMLTag(const QString& method, const QString& tag, const QString& validTag);
// No list: logged, False. Listed: True. "#text" and "#comment": False, silent.
// Any other name: a warning, and True.
bool CheckXMLTags(const QString& method, const QString& tag, const std::optional<QStringList>& validTags);

// A deep copy of the source for doc, not attached, with layout whitespace
// dropped and children of an element with three or more of them laid out
// afresh one level deeper. The source's own line ends become the platform's.
// Nil, logged, on a nil source or a DOM error.
XmlNode ImportXMLNodeVizu(XmlDocument& doc, VizuXMLExportOptions& options, const XmlNode& source);
// The same for the first top-level node of the XML text.
XmlNode ImportXMLNodeVizu(XmlDocument& doc, VizuXMLExportOptions& options, const QString& xml);
// ImportXMLNodeVizu, then appended to parent.
void ImportNodeVizu(const XmlNode& parent, XmlDocument& doc, VizuXMLExportOptions& options,
                    const XmlNode& source);
void ImportNodeVizu(const XmlNode& parent, XmlDocument& doc, VizuXMLExportOptions& options,
                    const QString& xml);

} // namespace VizuConstUtil_XML
