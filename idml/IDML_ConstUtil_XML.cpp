/*
 * Reads and edits an XML tree in place, so that what was not edited keeps its nodes, attribute
 * order and layout. KeptChildren records each foreign child of a run element with the number of
 * child runs before it, and TakeKeptBefore hands these back in order as a writer passes the runs.
 * The searches for runs share ForEachRunElement, which looks through wrappers, and names compare
 * without letter case. XmlSafeText removes characters XML 1.0 cannot hold, while IsXmlSafe answers
 * the same question without building a text.
 */
#include "idml/IDML_ConstUtil_XML.h"

#include "framework/EndOfLine.h"
#include "framework/Exceptions.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"

#include <utility>
#include <vector>

namespace IDML_ConstUtil_XML {

namespace {

bool NameIsOneOf(const QString& name, const QStringList& names)
{
    for (const QString& wanted : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Characters XML 1.0 cannot hold; a surrogate only when it has no partner.
bool IsXmlChar(const QString& text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c == 0xFFFE || c == 0xFFFF) return false;
    if (QChar::isHighSurrogate(c)) return i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    if (QChar::isLowSurrogate(c)) return i > 0 && text.at(i - 1).isHighSurrogate();
    return true;
}

} // namespace

bool IsLayoutWhitespace(const XmlNode& node)
{
    return node.IsWhitespaceText();
}

XmlNode ImportVerbatim(XmlDocument& doc, const QString& xml, const QString& method)
{
    try {
        // A wrapper lets any kind of node stand at the top.
        const XmlDocumentPtr parsed =
            XmlDocument::Create(QStringLiteral("<IDMLKept>") + xml + QStringLiteral("</IDMLKept>"));
        // Only the first node inside the wrapper is imported; any that follow it are dropped with
        // the parsed document.
        const XmlNode first = parsed->DocumentElement().FirstChild();
        if (first.IsNull()) {
            VizuModule_Log::LogError(method + QStringLiteral(" : No XML node in: ") + xml.left(200));
            return {};
        }
        return doc.ImportNode(first, true);
    } catch (const XmlException& e) {
        VizuModule_Log::Print(e, method);
    } catch (const XmlDomException& e) {
        VizuModule_Log::Print(e, method);
    }
    return {};
}

XmlNode InDocument(XmlDocument& doc, const XmlNode& node)
{
    if (node.IsNull() || doc.Contains(node)) return node;
    return doc.ImportNode(node, true);
}

QStringList AttributeNames(const XmlNode& element)
{
    QStringList names;
    const int count = element.AttributeCount();
    for (int i = 0; i < count; ++i)
        names << element.GetAttributeNode(i).Name();
    return names;
}

void OrderAttributes(const XmlNode& element, const QStringList& order)
{
    if (order.isEmpty()) return;
    // The wanted order is the named attributes that are present, then the rest as they stand. With
    // b, a, c on the element and an order of a, b, x this gives a, b, c: x is skipped because the
    // element lacks it.
    const QStringList present = AttributeNames(element);
    QStringList wanted;
    for (const QString& name : order)
        if (present.contains(name, Qt::CaseInsensitive) && !wanted.contains(name, Qt::CaseInsensitive))
            wanted << name;
    for (const QString& name : present)
        if (!wanted.contains(name, Qt::CaseInsensitive)) wanted << name;
    bool inOrder = true;
    for (qsizetype i = 0; i < present.size() && inOrder; ++i)
        inOrder = present.at(i).compare(wanted.at(i), Qt::CaseInsensitive) == 0;
    if (inOrder) return;

    XmlNode target = element;
    // Names and values are copied out before anything is removed. The name comes from the
    // attribute itself, so it keeps the element's spelling when the order spells it in another
    // letter case.
    std::vector<std::pair<QString, QString>> values;
    for (const QString& name : wanted) {
        const XmlNode attr = target.GetAttributeNode(name);
        values.emplace_back(attr.Name(), attr.Value());
    }
    for (const QString& name : present)
        target.RemoveAttribute(name);
    for (const auto& [name, value] : values)
        target.SetAttribute(name, value);
}

void RemoveAttributes(const XmlNode& element, const QStringList& names)
{
    // Each name is removed repeatedly until nothing more is found, so attributes whose names
    // differ only in letter case all go.
    XmlNode target = element;
    for (const QString& name : names)
        while (target.RemoveAttribute(name)) {
        }
}

void UpdateAttribute(const XmlNode& element, const QString& name, const QString& value)
{
    // The nil check tells a missing attribute from an empty one: setting an empty value still
    // creates an attribute that was not there.
    const XmlNode present = element.GetAttributeNode(name);
    if (!present.IsNull() && present.Value() == value) return;
    XmlNode(element).SetAttribute(name, value);
}

void InsertNewLine(const XmlNode& parent, const XmlNode& reference, XmlDocument& doc,
                   VizuXMLExportOptions& options)
{
    XmlNode(parent).InsertBefore(doc.CreateTextNode(EndOfLine() + options.GetLinePrefix()), reference);
}

QString LayoutBefore(const XmlNode& node)
{
    const XmlNode before = node.PreviousSibling();
    return IsLayoutWhitespace(before) ? before.Value() : QString();
}

void RemoveWithLayout(const XmlNode& node)
{
    XmlNode parent = node.Parent();
    if (parent.IsNull()) return;
    // Looked up before the node is removed, since a detached node no longer has a sibling to ask
    // for.
    const XmlNode before = node.PreviousSibling();
    if (IsLayoutWhitespace(before)) parent.RemoveChild(before);
    parent.RemoveChild(node);
}

bool IsWrapper(const XmlNode& node)
{
    return node.IsElement() && node.NameIs(QLatin1StringView("XMLElement"));
}

QList<XmlNode> RunElements(const XmlNode& element, const QStringList& names)
{
    QList<XmlNode> runs;
    ForEachRunElement(
        element, [&names](const XmlNode& node) { return NameIsOneOf(node.Name(), names); },
        [&runs](const XmlNode& node, int) { runs << node; });
    return runs;
}

bool HoldsRunElements(const XmlNode& wrapper, const QStringList& names)
{
    // The walk has no early exit, so it visits every match even after the first has settled the
    // answer.
    bool holds = false;
    ForEachRunElement(
        wrapper, [&names](const XmlNode& node) { return NameIsOneOf(node.Name(), names); },
        [&holds](const XmlNode&, int) { holds = true; });
    return holds;
}

int WrapperDepth(const XmlNode& node, const XmlNode& element)
{
    // Wrappers are counted on the way up, but the count is used only when the element is reached.
    // A node inside two nested wrappers below the element gives 2.
    int depth = 0;
    for (XmlNode parent = node.Parent(); !parent.IsNull(); parent = parent.Parent()) {
        if (parent == element) return depth;
        if (IsWrapper(parent)) ++depth;
    }
    // A direct child of the element gives 0 as well, so a caller cannot tell the two cases apart
    // by the result.
    return 0;
}

QList<KeptNode> TakeKeptBefore(const QList<KeptNode>& kept, qsizetype& cursor, int32_t index, bool last)
{
    QList<KeptNode> taken;
    // Relies on the list being sorted by its before values, as KeptChildren builds it, because the
    // loop stops at the first entry beyond index. With before values 0, 1, 1, 3, a cursor of 0 and
    // an index of 1, three nodes are taken and the cursor ends at 3.
    while (cursor < kept.size() && (last || kept.at(cursor).before <= index))
        taken << kept.at(cursor++);
    return taken;
}

QList<KeptNode> KeptChildren(const XmlNode& element, const QStringList& runNames)
{
    QList<KeptNode> kept;
    // Counts the child runs passed so far. For a run, a comment, a wrapper holding two runs and
    // another comment, the comments are kept with 1 and 3.
    int32_t runs = 0;
    bool propertiesOwned = true;
    for (XmlNode child = element.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (IsLayoutWhitespace(child)) continue;
        if (child.IsElement() && NameIsOneOf(child.Name(), runNames)) {
            ++runs;
        } else if (IsWrapper(child) && HoldsRunElements(child, runNames)) {
            // Its runs are written as runs; a copy of it would write them twice.
            runs += static_cast<int32_t>(RunElements(child, runNames).size());
        } else if (propertiesOwned && child.IsElement() &&
                   child.Name().compare(QLatin1String("Properties"), Qt::CaseInsensitive) == 0) {
            // Only the first "Properties" child belongs to the model; a second one falls through
            // to the kept nodes.
            propertiesOwned = false;
        } else {
            kept.append({runs, child});
        }
    }
    return kept;
}

bool IsXmlSafe(const QString& text)
{
    const QChar* data = text.constData();
    // Most characters lie from space up to the surrogates: told eight at a
    // time without a branch for each, up to the first eight holding another.
    constexpr qsizetype kBlock = 8;
    const auto* units = reinterpret_cast<const char16_t*>(data);
    qsizetype i = 0;
    for (; i + kBlock <= text.size(); i += kBlock) {
        // The subtraction wraps in 16 bits, so one comparison tests both ends of the range: a line
        // feed, 0x000A, becomes 0xFFEA and fails against 0xD7E0, while 0x0041 becomes 0x0021 and
        // passes.
        unsigned plain = 1;
        for (qsizetype k = 0; k < kBlock; ++k)
            plain &= static_cast<char16_t>(units[i + k] - 0x20) < 0xD800 - 0x20 ? 1U : 0U;
        if (!plain) break;
    }
    // Starts at the first block that was not plain, or at the last few characters, and goes on
    // singly to the end.
    for (; i < text.size(); ++i) {
        const char16_t c = data[i].unicode();
        // Most characters are plainly fine; the rest are looked at closely.
        if ((c >= 0x20 && c < 0xD800) || (c > 0xDFFF && c < 0xFFFE)) continue;
        if (!IsXmlChar(text, i)) return false;
    }
    return true;
}

QString XmlSafeText(const QString& text, const QString& method)
{
    qsizetype first = 0;
    while (first < text.size() && IsXmlChar(text, first))
        ++first;
    if (first == text.size()) return text;

    QString safe = text.left(first);
    QStringList left;
    // Each character is judged by its neighbours in the original text, not in the result. A
    // surrogate pair split by a control character therefore loses all three, instead of joining up
    // once the control character is gone.
    for (qsizetype i = first; i < text.size(); ++i) {
        if (IsXmlChar(text, i)) {
            safe += text.at(i);
            continue;
        }
        const QString code = QStringLiteral("U+") +
                             QString::number(text.at(i).unicode(), 16).toUpper().rightJustified(4, u'0');
        if (!left.contains(code)) left << code;
    }
    VizuModule_Log::LogWarning(method + QStringLiteral(" : Left out characters XML cannot hold: ") +
                               left.join(QStringLiteral(", ")));
    return safe;
}

} // namespace IDML_ConstUtil_XML
