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
    RecordAttributeOrder(node);
    LoadContents(node);
    LoadStyle(node);
}

void IDML_ParagraphStyleRun::LoadContents(const XmlNode& node)
{
    const IDML_StyleRunPtr self = shared_from_this();
    bool propertiesOwned = true;
    for (XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (IDML_ConstUtil_XML::IsLayoutWhitespace(child)) continue;
        const QString name = child.Name();
        if (child.IsElement() && NameIs(name, "CharacterStyleRange")) {
            AddStyleRun(NewFromXML<IDML_CharacterStyleRun>(child, self));
        } else if (child.IsElement() && NameIs(name, "HyperlinkTextSource")) {
            AddStyleRun(NewFromXML<IDML_HyperlinkStyleRun>(child, self));
        } else if (propertiesOwned && child.IsElement() && NameIs(name, "Properties")) {
            propertiesOwned = false; // read by LoadStyle
        } else {
            KeepXMLNode(child);
        }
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
    element.SetAttribute(QStringLiteral("AppliedParagraphStyle"), p_ID);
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
    p_ManualStyle = manualStyle;
}

QList<std::shared_ptr<IDML_ParagraphStyleRun>> IDML_ParagraphStyleRun::GetParargaphStyleRuns()
{
    return {std::static_pointer_cast<IDML_ParagraphStyleRun>(shared_from_this())};
}
