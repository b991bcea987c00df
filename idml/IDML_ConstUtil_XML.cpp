#include "idml/IDML_ConstUtil_XML.h"

#include "framework/EndOfLine.h"
#include "framework/Exceptions.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"

#include <utility>
#include <vector>

namespace IDML_ConstUtil_XML {

bool IsLayoutWhitespace(const XmlNode& node)
{
    if (node.Type() != XmlNodeType::Text) return false;
    for (const QChar c : node.Value())
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return false;
    return true;
}

XmlNode ImportVerbatim(XmlDocument& doc, const QString& xml, const QString& method)
{
    try {
        // A wrapper lets any kind of node stand at the top.
        const XmlDocumentPtr parsed =
            XmlDocument::Create(QStringLiteral("<IDMLKept>") + xml + QStringLiteral("</IDMLKept>"));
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

void InsertNewLine(const XmlNode& parent, const XmlNode& reference, XmlDocument& doc,
                   VizuXMLExportOptions& options)
{
    XmlNode(parent).InsertBefore(doc.CreateTextNode(EndOfLine() + options.GetLinePrefix()), reference);
}

QList<KeptNode> TakeKeptBefore(const QList<KeptNode>& kept, qsizetype& cursor, int32_t index, bool last)
{
    QList<KeptNode> taken;
    while (cursor < kept.size() && (last || kept.at(cursor).before <= index))
        taken << kept.at(cursor++);
    return taken;
}

} // namespace IDML_ConstUtil_XML
