/*
 * Handles a hyperlink source that wraps whole character ranges, as a style run whose attributes
 * are read late. Load takes the ID and the ranges at once but only marks the attributes as
 * pending; the first call that needs them goes through EnsureInfo, which reads them from the
 * element. SetInfo replaces them all and ends a pending read. On saving, UpdateElements edits the
 * element in place where it can and otherwise has new ones built, and attributes that were not
 * replaced by SetInfo are left in the element as they stand.
 */
#include "idml/IDML_HyperlinkStyleRun.h"

#include "idml/IDML_CharacterStyleRun.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"

std::shared_ptr<IDML_HyperlinkStyleRun> IDML_HyperlinkStyleRun::New(const DictionaryPtr& info,
                                                                    const IDML_StyleRunPtr& parent)
{
    auto run = std::make_shared<IDML_HyperlinkStyleRun>();
    run->Constructor(info, parent);
    return run;
}

void IDML_HyperlinkStyleRun::Constructor(const DictionaryPtr& info, const IDML_StyleRunPtr& parent)
{
    Setup(info, parent);
}

void IDML_HyperlinkStyleRun::Setup(const DictionaryPtr& info, const IDML_StyleRunPtr& parent)
{
    // The base starts with an empty ID, which SetInfo then replaces with "Self". Without a
    // dictionary the ID stays empty.
    IDML_StyleRun::Setup(QString(), parent);
    if (info) SetInfo(info);
}

void IDML_HyperlinkStyleRun::Load(const XmlNode& node)
{
    if (!VizuConstUtil_XML::CheckXMLObject(QStringLiteral("IDML_HyperlinkStyleRun.Load"), node, *this,
                                           QStringLiteral("XML Hyperlink Style Run Object")))
        return;
    // Taken straight from the node, so the ID is known while the other attributes are still
    // pending.
    p_ID = node.GetAttribute(QStringLiteral("Self"));
    LoadContents(node);
    p_InfoPending = true;
    LoadedFrom(node);
}

void IDML_HyperlinkStyleRun::EnsureInfo()
{
    if (!p_InfoPending) return;
    // Cleared before LoadStyle, which stores each value through Attrib, and Attrib calls
    // EnsureInfo again. With the flag still set the two would call each other without end.
    p_InfoPending = false;
    if (!p_Element.IsNull()) LoadStyle(p_Element);
}

Variant IDML_HyperlinkStyleRun::Attrib(const QString& key)
{
    EnsureInfo();
    return IDML_StyleRun::Attrib(key);
}

void IDML_HyperlinkStyleRun::Attrib(const QString& key, const Variant& value)
{
    // The pending read has to come before the new value. If the element says Name is A and the
    // caller sets B, A is loaded first and B replaces it; the other way round, a later read would
    // bring A back.
    EnsureInfo();
    IDML_StyleRun::Attrib(key, value);
}

QStringList IDML_HyperlinkStyleRun::AttribKeys()
{
    EnsureInfo();
    return p_AttributesKeys;
}

void IDML_HyperlinkStyleRun::Destructor()
{
    // Keeps a later attribute call from starting a read on a run that has been torn down.
    p_InfoPending = false;
    IDML_StyleRun::Destructor();
}

void IDML_HyperlinkStyleRun::LoadContents(const XmlNode& node)
{
    // Children of other kinds stay in the element read, where they stand;
    // ranges inside XML elements are read through them.
    const IDML_StyleRunPtr self = shared_from_this();
    // The pointer used as parent comes from shared_from_this, so a shared_ptr must already own the
    // run when Load is called. The depth found for a range is handed on with it.
    IDML_ConstUtil_XML::ForEachRunElement(
        node, [](const XmlNode& child) { return child.NameIs(QLatin1StringView("CharacterStyleRange")); },
        [&](const XmlNode& child, int depth) {
            AddLoadedStyleRun(NewFromXML<IDML_CharacterStyleRun>(child, self), depth);
        });
}

void IDML_HyperlinkStyleRun::LoadStyle(const XmlNode& node)
{
    // Names are appended, which is right only because EnsureInfo lets this run once per read.
    p_AttributesKeys << IDML_ConstUtil_XML::AttributeNames(node);
    // Hyperlink names and IDs are IDML values: read as they stand, so they are written back unchanged.
    for (const QString& name : p_AttributesKeys)
        Attrib(name, Variant(node.GetAttribute(name)));
}

DictionaryPtr IDML_HyperlinkStyleRun::GetInfo()
{
    EnsureInfo();
    auto info = std::make_shared<Dictionary>();
    for (const QString& name : p_AttributesKeys)
        info->SetValue(name, Attrib(name));
    return info;
}

void IDML_HyperlinkStyleRun::SetInfo(const DictionaryPtr& info)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("IDML_HyperlinkStyleRun.SetInfo"), Variant(info),
                                              QStringLiteral("Hyperlink Information"), false))
        return;
    // Must come before the loop: otherwise the first Attrib call below would trigger the pending
    // read and mix the element's old attributes with the new ones.
    p_InfoPending = false;
    p_AttributesKeys.clear();
    if (p_Attributes) p_Attributes->Clear();
    for (const auto& [key, value] : *info) {
        p_AttributesKeys << key.ToText();
        Attrib(key.ToText(), value);
    }
    p_ID = Attrib(QStringLiteral("Self")).ToText();
    p_InfoChanged = true;
}

QStringList IDML_HyperlinkStyleRun::GetXMLTags()
{
    static const QStringList tags{QStringLiteral("HyperlinkTextSource")};
    return tags;
}

QStringList IDML_HyperlinkStyleRun::GetXMLChildTags()
{
    static const QStringList tags{QStringLiteral("CharacterStyleRange")};
    return tags;
}

XmlNode IDML_HyperlinkStyleRun::GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options)
{
    XmlNode element = document.CreateElement(QStringLiteral("HyperlinkTextSource"));
    // Needed here because the loop uses the key list directly and AttributeText reads the
    // dictionary without going through Attrib. Without it, a run whose attributes were never asked
    // for would be written with none.
    EnsureInfo();
    // Every attribute read comes back, an empty one included.
    for (const QString& name : p_AttributesKeys)
        element.SetAttribute(name, AttributeText(name));
    options.IncrementLinePrefix();
    AppendChildElements(element, document, options);
    options.DecrementLinePrefix();
    // An empty source stays an empty element, as it was read.
    if (element.ChildCount() > 0) VizuConstUtil_XML::AppendNewLine(element, document, options);
    return element;
}

QString IDML_HyperlinkStyleRun::AttributeText(const QString& name)
{
    // Does not load anything itself, so callers make sure the attributes are there. A missing
    // dictionary gives empty text.
    return IDML_ConstUtil_XML::XmlSafeText(p_Attributes ? p_Attributes->Value(name).ToText() : QString(),
                                           QStringLiteral("IDML_HyperlinkStyleRun.GetXMLObject"));
}

void IDML_HyperlinkStyleRun::UpdateElements(XmlDocument& document, VizuXMLExportOptions& options,
                                            ElementList& elements)
{
    if (!WritesInPlace(document)) {
        AppendAll(elements, GetXMLObjects(document, options));
        return;
    }
    // No EnsureInfo is needed: SetInfo sets this flag and has ended any pending read by then. When
    // the flag is not set, the attributes are not even looked at.
    if (p_InfoChanged) {
        for (const QString& name : IDML_ConstUtil_XML::AttributeNames(p_Element))
            if (!p_AttributesKeys.contains(name, Qt::CaseInsensitive))
                XmlNode(p_Element).RemoveAttribute(name);
        for (const QString& name : p_AttributesKeys)
            IDML_ConstUtil_XML::UpdateAttribute(p_Element, name, AttributeText(name));
    }
    options.IncrementLinePrefix();
    UpdateChildElements(p_Element, document, options);
    options.DecrementLinePrefix();
    // The element is handed over even when nothing in it changed, so the caller's list still has
    // this run in its place.
    elements << p_Element;
}
