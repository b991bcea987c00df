#include "idml/IDML_ParagraphStyleRun.h"

#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_HyperlinkStyleRun.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"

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
    p_StylePending = false;
}

void IDML_ParagraphStyleRun::Load(const XmlNode& node)
{
    if (!VizuConstUtil_XML::CheckXMLObject(QStringLiteral("IDML_ParagraphStyleRun.Load"), node, *this,
                                           QStringLiteral("XML Paragraph Style Run Object")))
        return;
    // Mostly the same style over a story's ranges: one text for them all.
    thread_local XmlValueCache applied;
    p_ID = node.GetAttribute(QLatin1StringView("AppliedParagraphStyle"), applied);
    LoadContents(node);
    // Read from the element when first asked for: a story is mostly loaded
    // and written back without its ranges' formatting being looked at.
    p_StylePending = true;
    LoadedFrom(node);
}

void IDML_ParagraphStyleRun::LoadContents(const XmlNode& node)
{
    // Children of other kinds stay in the element read, where they stand;
    // ranges inside XML elements are read through them.
    const IDML_StyleRunPtr self = shared_from_this();
    IDML_ConstUtil_XML::ForEachRunElement(
        node,
        [](const XmlNode& child) {
            return child.NameIs(QLatin1StringView("CharacterStyleRange")) ||
                   child.NameIs(QLatin1StringView("HyperlinkTextSource"));
        },
        [&](const XmlNode& child, int depth) {
            if (child.NameIs(QLatin1StringView("CharacterStyleRange")))
                AddLoadedStyleRun(NewFromXML<IDML_CharacterStyleRun>(child, self), depth);
            else
                AddLoadedStyleRun(NewFromXML<IDML_HyperlinkStyleRun>(child, self), depth);
        });
}

void IDML_ParagraphStyleRun::LoadStyle(const XmlNode& node)
{
    auto attributes = std::make_shared<Dictionary>();
    const int count = node.AttributeCount();
    for (int i = 0; i < count; ++i) {
        const XmlNode attribute = node.GetAttributeNode(i);
        if (attribute.NameIs(QLatin1StringView("xmlns:xml")) ||
            attribute.NameIs(QLatin1StringView("AppliedParagraphStyle")))
            continue;
        attributes->SetValue(QStringLiteral("XML_ATTRIBUTE:") + attribute.Name(), Variant(attribute.Value()));
    }
    const XmlNode properties = VizuConstUtil_XML::GetChildXMLNode(node, QStringLiteral("Properties"));
    if (!properties.IsNull()) {
        for (XmlNode child = properties.FirstChild(); !child.IsNull(); child.MoveToNextSibling()) {
            if (child.NameIs(QLatin1StringView("#text")) || child.NameIs(QLatin1StringView("#comment")))
                continue;
            attributes->SetValue(QStringLiteral("XML_PROPERTY:") + child.Name(), Variant(child.ToString()));
        }
    }
    p_ManualStyle = attributes->Count() == 0 ? IDML_StylePtr() : IDML_Style::New(QString(), attributes);
}

QStringList IDML_ParagraphStyleRun::GetXMLTags()
{
    static const QStringList tags{QStringLiteral("ParagraphStyleRange")};
    return tags;
}

QStringList IDML_ParagraphStyleRun::GetXMLChildTags()
{
    static const QStringList tags{QStringLiteral("CharacterStyleRange"),
                                  QStringLiteral("HyperlinkTextSource")};
    return tags;
}

XmlNode IDML_ParagraphStyleRun::GetXMLProperties(XmlDocument& document, VizuXMLExportOptions& options)
{
    return BuildProperties(GetManualStyle(), document, options);
}

XmlNode IDML_ParagraphStyleRun::GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options)
{
    XmlNode element = document.CreateElement(QStringLiteral("ParagraphStyleRange"));
    WriteAppliedStyle(element, QStringLiteral("AppliedParagraphStyle"));
    WriteKeptAttributes(GetManualStyle(), element);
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

void IDML_ParagraphStyleRun::EnsureManualStyle()
{
    if (!p_StylePending) return;
    p_StylePending = false;
    if (!p_Element.IsNull()) LoadStyle(p_Element);
}

IDML_StylePtr IDML_ParagraphStyleRun::GetManualStyle()
{
    EnsureManualStyle();
    return p_ManualStyle;
}

QString IDML_ParagraphStyleRun::GetManualStyleID()
{
    EnsureManualStyle();
    return p_ManualStyle ? p_ManualStyle->cp_ID() : QString();
}

bool IDML_ParagraphStyleRun::HasManualStyle()
{
    EnsureManualStyle();
    return static_cast<bool>(p_ManualStyle);
}

void IDML_ParagraphStyleRun::SetManualStyle(const IDML_StylePtr& manualStyle)
{
    EnsureManualStyle();
    if (manualStyle == p_ManualStyle) return;
    if (!manualStyle || !p_ManualStyle || !manualStyle->Equals(p_ManualStyle)) p_StyleChanged = true;
    p_ManualStyle = manualStyle;
}

void IDML_ParagraphStyleRun::UpdateElements(XmlDocument& document, VizuXMLExportOptions& options,
                                            ElementList& elements)
{
    if (!WritesInPlace(document)) {
        AppendAll(elements, GetXMLObjects(document, options));
        return;
    }
    // Read before the element changes.
    if (p_ID != p_LoadedID || p_ChildrenChanged) EnsureManualStyle();
    UpdateAppliedStyle(QStringLiteral("AppliedParagraphStyle"));
    options.IncrementLinePrefix();
    if (p_StyleChanged)
        UpdateKeptStyle(p_ManualStyle, {QStringLiteral("AppliedParagraphStyle")}, document, options);
    UpdateChildElements(p_Element, document, options);
    options.DecrementLinePrefix();
    elements << p_Element;
}

QList<std::shared_ptr<IDML_ParagraphStyleRun>> IDML_ParagraphStyleRun::GetParargaphStyleRuns()
{
    return {std::static_pointer_cast<IDML_ParagraphStyleRun>(shared_from_this())};
}
