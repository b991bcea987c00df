/*
 * Wraps the DOM for writing, reading, checking and copying XML nodes. Functions that cannot work
 * without a node throw on nil before anything else; DOM errors raised inside LoggingDomErrors end
 * as a log entry, and the function returns what it had so far. Escaped texts go out through
 * Convert_UnicodeToXML and come back through Convert_XMLToUnicode. Importing has two stages: a
 * detached copy is built for the target document, with its layout made anew from the prefix in the
 * options, and only then is it appended to the parent.
 */
#include "library/data/VizuConstUtil_XML.h"

#include "framework/EndOfLine.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuInterfaces.h"
#include "library/core/VizuModule_Strings_Escapes.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"

#include <vector>

namespace VizuConstUtil_XML {

namespace {

// Callers run this outside LoggingDomErrors, so the exception reaches their own caller.
void RequireNode(const XmlNode& node, const char* method)
{
    if (node.IsNull())
        throw NilObjectException(
            QStringLiteral("VizuConstUtil_XML.%1 : XML Object Is nil.").arg(QLatin1String(method)));
}

// The mild counterpart of RequireNode: a nil node is reported and answered with False, so the
// caller can return an empty result.
bool CheckNode(const QString& method, const XmlNode& node, const QString& label)
{
    return VizuConstUtil_ValidObj::CheckIsValid(method, node.ToVariant(), label, true);
}

// Catches the two DOM exception types only; others pass through. A variable that the work was to
// assign keeps its earlier value when the work throws first, which is how callers get their empty
// or nil result.
template <typename Work> void LoggingDomErrors(const char* method, Work&& work)
{
    try {
        work();
    } catch (const XmlException& e) {
        VizuModule_Log::Print(e, QStringLiteral("VizuConstUtil_XML.") + QLatin1String(method));
    } catch (const XmlDomException& e) {
        VizuModule_Log::Print(e, QStringLiteral("VizuConstUtil_XML.") + QLatin1String(method));
    }
}

QString WithPlatformLineEnds(const QString& text)
{
    const QString eol = EndOfLine();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            // CR LF counts as one line end; without the skip, the LF would add a second one.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
            out += eol;
        } else if (c == u'\n') {
            out += eol;
        } else {
            out += c;
        }
    }
    return out;
}

// Holds for an empty text node too, and for blanks that are the whole content of an element, so
// the import drops those as well.
bool IsLayoutWhitespace(const XmlNode& child)
{
    return child.Type() == XmlNodeType::Text && child.Value().trimmed().isEmpty();
}

// The node alone (attributes, no children), its own line ends made the platform's first.
XmlNode CopyWithoutChildren(XmlDocument& doc, const XmlNode& source)
{
    const QString value = source.Value();
    if (!value.isEmpty()) {
        const QString normalized = WithPlatformLineEnds(value);
        // The temporary refers to the same node, so this changes the source tree itself, not just
        // the copy. It is skipped when the value already has the platform's line ends.
        if (normalized != value) XmlNode(source).SetValue(normalized);
    }
    return doc.ImportNode(source, false);
}

// The deep import, iterative so a deeply nested source cannot exhaust the stack.
XmlNode DeepImport(XmlDocument& doc, VizuXMLExportOptions& options, const XmlNode& source)
{
    // One element whose children are being imported; the stack holds the path from the root down
    // to the current element.
    struct Frame
    {
        XmlNode copy;
        XmlNode next; // the source child to import next
        bool indented;
    };
    const XmlNode root = CopyWithoutChildren(doc, source);
    if (source.ChildCount() == 0) return root;
    std::vector<Frame> stack;
    const auto open = [&](const XmlNode& copy, const XmlNode& from) {
        // Counts the source's children with their layout whitespace. An element with a single
        // child on a line of its own has three (blank, child, blank) and is laid out; with the
        // child directly inside the tags it has one and stays on one line.
        const bool indented = from.ChildCount() >= 3;
        if (indented) options.IncrementLinePrefix();
        stack.push_back({copy, from.FirstChild(), indented});
    };
    open(root, source);
    // For an element with three element children, the prefix grows by one level, each child gets a
    // new line before it, and a last new line at the old level precedes the end tag.
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next.IsNull()) {
            if (frame.indented) {
                // Must come before the new line, so that the end tag lines up with its start tag.
                // It balances the increment made when the frame was opened.
                options.DecrementLinePrefix();
                AppendNewLine(frame.copy, doc, options);
            }
            // Taken out before the pop, which ends the life of the frame that the reference points
            // to.
            const XmlNode done = frame.copy;
            stack.pop_back();
            // A copy joins its parent only once its own children are complete. The root has no
            // parent on the stack and stays unattached.
            if (!stack.empty()) stack.back().copy.AppendChild(done);
            continue;
        }
        const XmlNode child = frame.next;
        // Moved on before the child is handled, since opening a frame for the child may move this
        // one in memory.
        frame.next = child.NextSibling();
        if (IsLayoutWhitespace(child)) continue;
        if (frame.indented) AppendNewLine(frame.copy, doc, options);
        const XmlNode copy = CopyWithoutChildren(doc, child);
        if (child.ChildCount() == 0)
            frame.copy.AppendChild(copy);
        else
            open(copy, child); // frame may move: not used after this
    }
    return root;
}

} // namespace

void AppendNewLine(const XmlNode& parent, XmlDocument& doc, VizuXMLExportOptions& options)
{
    RequireNode(parent, "AppendNewLine");
    LoggingDomErrors("AppendNewLine", [&] {
        // The parent comes as const, so a temporary handle to the same node does the appending;
        // the other functions here do likewise.
        XmlNode(parent).AppendChild(doc.CreateTextNode(EndOfLine() + options.GetLinePrefix()));
    });
}

void AppendNode(const XmlNode& parent, const XmlNode& child)
{
    RequireNode(parent, "AppendNode");
    LoggingDomErrors("AppendNode", [&] { XmlNode(parent).AppendChild(child); });
}

void AppendText(const XmlNode& parent, XmlDocument& doc, const QString& text, bool escape)
{
    RequireNode(parent, "AppendText");
    LoggingDomErrors("AppendText", [&] {
        XmlNode(parent).AppendChild(
            doc.CreateTextNode(escape ? VizuModule_Strings::Convert_UnicodeToXML(text) : text));
    });
}

// This form and the number form do not catch DOM errors. Their values consist of characters that
// escaping would leave alone, so GetAttributeValue reads them back unchanged.
void SetAttribute(const XmlNode& node, const QString& key, bool value)
{
    RequireNode(node, "SetAttribute");
    XmlNode(node).SetAttribute(key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void SetAttribute(const XmlNode& node, const QString& key, int32_t value)
{
    RequireNode(node, "SetAttribute");
    XmlNode(node).SetAttribute(key, QString::number(value));
}

void SetAttribute(const XmlNode& node, const QString& key, const QString& value, bool keepCase)
{
    RequireNode(node, "SetAttribute");
    LoggingDomErrors("SetAttribute", [&] {
        const QString cased = keepCase || value.isEmpty() ? value : value.toLower();
        XmlNode(node).SetAttribute(key, VizuModule_Strings::Convert_UnicodeToXML(cased));
    });
}

Variant GetAttributeValue(const XmlNode& node, const QString& key)
{
    RequireNode(node, "GetAttributeValue");
    // Stays nil only if the DOM throws. A missing attribute gives empty text, so use HasAttribute
    // to tell it from an empty one.
    Variant result;
    LoggingDomErrors("GetAttributeValue",
                     [&] { result = VizuModule_Strings::Convert_XMLToUnicode(node.GetAttribute(key)); });
    return result;
}

bool HasAttribute(const XmlNode& node, const QString& key)
{
    RequireNode(node, "HasAttribute");
    return node.HasAttribute(key);
}

void RemoveAttributeKey(const XmlNode& node, const QString& key)
{
    RequireNode(node, "RemoveAttributeKey");
    // One look through the attributes for each one of that name (mostly none or one).
    XmlNode target = node;
    while (target.RemoveAttribute(key)) {
    }
}

QString GetText(const XmlNode& node, bool unescape)
{
    RequireNode(node, "GetText");
    QString text;
    LoggingDomErrors("GetText", [&] {
        // Only the first text child is read; text that follows a child element is not joined to
        // it.
        const XmlNode textNode = node.FirstChildNamed(QStringLiteral("#text"));
        if (!CheckNode(QStringLiteral("VizuConstUtil_XML.GetText"), textNode,
                       QStringLiteral("XML Text Object")))
            return;
        text = textNode.Value();
        if (unescape) text = VizuModule_Strings::Convert_XMLToUnicode(text);
    });
    return text;
}

XmlNode GetChildXMLNode(const XmlNode& node, const QString& path)
{
    RequireNode(node, "GetChildXMLNode");
    if (path.isEmpty()) return {};
    XmlNode current = node;
    for (const QString& step : path.split(u'/')) {
        // A leading, trailing or doubled "/" makes an empty step, so "/a", "a/" and "a//b" all
        // give nil.
        if (step.isEmpty()) return {};
        current = current.FirstChildNamed(step);
        if (current.IsNull()) return {};
    }
    return current;
}

QList<XmlNode> GetChildXMLNodes(const XmlNode& node, const QStringList& names)
{
    RequireNode(node, "GetChildXMLNodes");
    QList<XmlNode> found;
    if (names.isEmpty()) return found;
    // Walks the children rather than the names, so a name listed twice does not add a child twice.
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling())
        if (names.contains(child.Name(), Qt::CaseInsensitive)) found.append(child);
    return found;
}

QList<XmlNode> GetChildXMLNodes(const XmlNode& node, const QString& name)
{
    RequireNode(node, "GetChildXMLNodes");
    if (name.isEmpty()) return {};
    return GetChildXMLNodes(node, QStringList{name});
}

QList<XmlNode> GetAllChildXMLNodes(const XmlNode& node)
{
    RequireNode(node, "GetAllChildXMLNodes");
    return node.Children();
}

bool CheckXMLObject(const QString& method, const XmlNode& node, VizuXMLObj& object, const QString& label)
{
    if (node.IsNull()) return CheckNode(method, node, label);
    // The usual case, an element of one of the names, without a text made of its name.
    const QStringList tags = object.GetXMLTags();
    if (node.IsElement())
        for (const QString& tag : tags)
            if (node.NameIs(tag)) return true;
    // Reached by elements of other names and by nodes that are not elements. An unknown element is
    // therefore warned about and still accepted.
    return CheckXMLTags(method, node.Name(), tags);
}

bool CheckXMLTag(const QString& method, const QString& tag, const QString& validTag)
{
    if (tag.compare(validTag, Qt::CaseInsensitive) == 0) return true;
    VizuModule_Log::LogWarning(method + QStringLiteral(" : ") + tag +
                               QStringLiteral(" is not a valid tag [") + validTag + QStringLiteral("]."));
    return false;
}

bool CheckXMLTags(const QString& method, const QString& tag, const std::optional<QStringList>& validTags)
{
    // Only an absent list ends here; an empty one goes on, and an ordinary name then gets the
    // warning and True.
    if (!validTags) {
        VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuConstUtil_XML.CheckXMLTags"), Variant(),
                                             QStringLiteral("Tags"), true);
        return false;
    }
    if (validTags->contains(tag, Qt::CaseInsensitive)) return true;
    // Tested after the list, so an object that names "#text" among its tags does accept text
    // nodes.
    if (tag.compare(QStringLiteral("#text"), Qt::CaseInsensitive) == 0 ||
        tag.compare(QStringLiteral("#comment"), Qt::CaseInsensitive) == 0)
        return false;
    VizuModule_Log::LogWarning(method + QStringLiteral(" : ") + tag +
                               QStringLiteral(" is not a valid tag [") +
                               validTags->join(QStringLiteral(", ")) + QStringLiteral("]"));
    return true;
}

XmlNode ImportXMLNodeVizu(XmlDocument& doc, VizuXMLExportOptions& options, const XmlNode& source)
{
    if (!CheckNode(QStringLiteral("VizuConstUtil_XML.ImportXMLNodeVizu"), source, QStringLiteral("XML Node")))
        return {};
    XmlNode copy;
    // Assigned only when the whole import succeeds, so a DOM error gives nil and never half a
    // copy.
    LoggingDomErrors("ImportXMLNodeVizu", [&] { copy = DeepImport(doc, options, source); });
    return copy;
}

XmlNode ImportXMLNodeVizu(XmlDocument& doc, VizuXMLExportOptions& options, const QString& xml)
{
    XmlNode first;
    LoggingDomErrors("ImportXMLNodeVizu", [&] {
        const XmlDocumentPtr parsed = XmlDocument::Create();
        // Set before loading, because it governs the parsing. The blanks then arrive as nodes and
        // count when DeepImport decides whether to lay out an element.
        parsed->SetPreserveWhitespace(true);
        parsed->LoadXml(xml);
        first = parsed->FirstChild();
    });
    // After a parse error the node is still nil, and this call reports that and returns nil.
    return ImportXMLNodeVizu(doc, options, first);
}

namespace {

void AppendImported(const XmlNode& parent, const XmlNode& copy)
{
    // A failed import leaves the parent as it was.
    if (!CheckNode(QStringLiteral("VizuConstUtil_XML.ImportNodeVizu"), copy,
                   QStringLiteral("Imported XML Node")))
        return;
    LoggingDomErrors("ImportNodeVizu", [&] { XmlNode(parent).AppendChild(copy); });
}

} // namespace

void ImportNodeVizu(const XmlNode& parent, XmlDocument& doc, VizuXMLExportOptions& options,
                    const XmlNode& source)
{
    // Checked before the import, so a nil parent throws before the source's line ends are touched.
    RequireNode(parent, "ImportNodeVizu");
    AppendImported(parent, ImportXMLNodeVizu(doc, options, source));
}

void ImportNodeVizu(const XmlNode& parent, XmlDocument& doc, VizuXMLExportOptions& options,
                    const QString& xml)
{
    RequireNode(parent, "ImportNodeVizu");
    AppendImported(parent, ImportXMLNodeVizu(doc, options, xml));
}

} // namespace VizuConstUtil_XML
