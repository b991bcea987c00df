#include "idml/IDML_ParagraphStyleRun.h"

#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_HyperlinkStyleRun.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"

namespace {

bool NameIs(const QString& name, const char* wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

} // namespace

std::shared_ptr<IDML_ParagraphStyleRun> IDML_ParagraphStyleRun::New(const QString& id,
                                                                    const IDML_StylePtr& manualStyle,
                                                                    const IDML_StyleRunPtr& parent)
{
    auto run = std::make_shared<IDML_ParagraphStyleRun>();
    run->Constructor(id, manualStyle, parent);
    return run;
}

void IDML_ParagraphStyleRun::Constructor(const QString& id, const IDML_StylePtr& manualStyle,
                                         const IDML_StyleRunPtr& parent)
{
    Setup(id, parent);
    SetManualStyle(manualStyle);
}

void IDML_ParagraphStyleRun::Destructor()
{
    IDML_StyleRun::Destructor();
    p_ManualStyle.reset();
}

void IDML_ParagraphStyleRun::Load(const XmlNode& node)
{
    if (!VizuConstUtil_XML::CheckXMLObject(QStringLiteral("IDML_ParagraphStyleRun.Load"), node, *this,
                                           QStringLiteral("XML Paragraph Style Run Object")))
        return;
    p_ID = node.GetAttribute(QStringLiteral("AppliedParagraphStyle"));
    LoadContents(node);
    LoadStyle(node);
    LoadedFrom(node);
}

void IDML_ParagraphStyleRun::LoadContents(const XmlNode& node)
{
    // Children of other kinds stay in the element read, where they stand.
    const IDML_StyleRunPtr self = shared_from_this();
    for (XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (!child.IsElement()) continue;
        const QString name = child.Name();
        if (NameIs(name, "CharacterStyleRange"))
            AddStyleRun(NewFromXML<IDML_CharacterStyleRun>(child, self));
        else if (NameIs(name, "HyperlinkTextSource"))
            AddStyleRun(NewFromXML<IDML_HyperlinkStyleRun>(child, self));
    }
}

void IDML_ParagraphStyleRun::LoadStyle(const XmlNode& node)
{
    auto attributes = std::make_shared<Dictionary>();
    const int count = node.AttributeCount();
    for (int i = 0; i < count; ++i) {
        const XmlNode attribute = node.GetAttributeNode(i);
        const QString name = attribute.Name();
        if (NameIs(name, "xmlns:xml") || NameIs(name, "AppliedParagraphStyle")) continue;
        attributes->SetValue(QStringLiteral("XML_ATTRIBUTE:") + name, Variant(attribute.Value()));
    }
    const XmlNode properties = VizuConstUtil_XML::GetChildXMLNode(node, QStringLiteral("Properties"));
    if (!properties.IsNull()) {
        for (XmlNode child = properties.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
            const QString name = child.Name();
            if (NameIs(name, "#text") || NameIs(name, "#comment")) continue;
            attributes->SetValue(QStringLiteral("XML_PROPERTY:") + name, Variant(child.ToString()));
        }
    }
    p_ManualStyle = attributes->Count() == 0 ? IDML_StylePtr() : IDML_Style::New(QString(), attributes);
}

QStringList IDML_ParagraphStyleRun::GetXMLTags()
{
    return {QStringLiteral("ParagraphStyleRange")};
}

QStringList IDML_ParagraphStyleRun::GetXMLChildTags()
{
    return {QStringLiteral("CharacterStyleRange"), QStringLiteral("HyperlinkTextSource")};
}

XmlNode IDML_ParagraphStyleRun::GetXMLProperties(XmlDocument& document, VizuXMLExportOptions& options)
{
    return BuildProperties(p_ManualStyle, document, options);
}

XmlNode IDML_ParagraphStyleRun::GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options)
{
    XmlNode element = document.CreateElement(QStringLiteral("ParagraphStyleRange"));
    WriteAppliedStyle(element, QStringLiteral("AppliedParagraphStyle"));
    WriteKeptAttributes(p_ManualStyle, element);
    options.IncrementLinePrefix();
    const XmlNode properties = GetXMLProperties(document, options);
    if (!properties.IsNull() && properties.ChildCount() > 0) {
        VizuConstUtil_XML::AppendNewLine(element, document, options);
        VizuConstUtil_XML::AppendNode(element, properties);
    }
    AppendChildElements(element, document, options);
    options.DecrementLinePrefix();
    // The end tag on its own line whenever the range holds anything, as InDesign writes it.
    if (element.ChildCount() > 0) VizuConstUtil_XML::AppendNewLine(element, document, options);
    RestoreAttributeOrder(element);
    return element;
}

IDML_StylePtr IDML_ParagraphStyleRun::GetManualStyle()
{
    return p_ManualStyle;
}

QString IDML_ParagraphStyleRun::GetManualStyleID()
{
    return p_ManualStyle ? p_ManualStyle->cp_ID() : QString();
}

bool IDML_ParagraphStyleRun::HasManualStyle()
{
    return static_cast<bool>(p_ManualStyle);
}

void IDML_ParagraphStyleRun::SetManualStyle(const IDML_StylePtr& manualStyle)
{
    if (manualStyle == p_ManualStyle) return;
    if (!manualStyle || !p_ManualStyle || !manualStyle->Equals(p_ManualStyle)) p_StyleChanged = true;
    p_ManualStyle = manualStyle;
}

QList<XmlNode> IDML_ParagraphStyleRun::UpdateElements(XmlDocument& document, VizuXMLExportOptions& options)
{
    if (!WritesInPlace(document)) return GetXMLObjects(document, options);
    UpdateAppliedStyle(QStringLiteral("AppliedParagraphStyle"));
    options.IncrementLinePrefix();
    if (p_StyleChanged)
        UpdateKeptStyle(p_ManualStyle, {QStringLiteral("AppliedParagraphStyle")}, document, options);
    UpdateChildElements(p_Element, document, options);
    options.DecrementLinePrefix();
    return {p_Element};
}

QList<std::shared_ptr<IDML_ParagraphStyleRun>> IDML_ParagraphStyleRun::GetParargaphStyleRuns()
{
    return {std::static_pointer_cast<IDML_ParagraphStyleRun>(shared_from_this())};
}
