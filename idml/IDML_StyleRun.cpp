#include "idml/IDML_StyleRun.h"

#include "idml/IDML_Story.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"

#include <algorithm>

void IDML_StyleRun::Constructor(const QString& id, const IDML_StyleRunPtr& parent)
{
    Setup(id, parent);
}

void IDML_StyleRun::Constructor(const XmlNode& node, const IDML_StyleRunPtr& parent)
{
    Setup(QString(), parent);
    Load(node);
}

void IDML_StyleRun::Setup(const QString& id, const IDML_StyleRunPtr& parent)
{
    p_ID = id;
    p_Attributes = std::make_shared<Dictionary>();
    if (parent) AddParent(parent);
}

// ---- Linking -----------------------------------------------------------------

void IDML_StyleRun::PruneParents()
{
    std::erase_if(p_Parents, [](const std::weak_ptr<IDML_StyleRun>& link) { return link.expired(); });
}

void IDML_StyleRun::AddParent(const IDML_StyleRunPtr& parent)
{
    if (!parent) return;
    for (const auto& link : p_Parents)
        if (link.lock() == parent) return;
    p_Parents.push_back(parent);
}

void IDML_StyleRun::AddStyleRun(const IDML_StyleRunPtr& child)
{
    if (!child) return;
    p_StyleRuns.append(child);
    child->AddParent(shared_from_this());
}

void IDML_StyleRun::RemoveParent(const IDML_StyleRun* parent)
{
    const auto found = std::find_if(p_Parents.begin(), p_Parents.end(), [parent](const auto& link) {
        return parent && link.lock().get() == parent;
    });
    if (found == p_Parents.end()) {
        VizuModule_Log::LogWarning(QStringLiteral("IDML_StyleRun.RemoveParent : Could't remove parent."));
        return;
    }
    p_Parents.erase(found);
}

void IDML_StyleRun::RemoveStyleRun(int32_t index)
{
    if (index < 0 || index >= p_StyleRuns.size()) return;
    const IDML_StyleRunPtr child = p_StyleRuns.takeAt(index);
    for (auto& kept : p_KeptNodes)
        if (kept.before > index) --kept.before;
    child->RemoveParent(this);
}

void IDML_StyleRun::Clear()
{
    p_StyleRuns.clear();
}

// ---- Queries -----------------------------------------------------------------

bool IDML_StyleRun::HasParent()
{
    PruneParents();
    return !p_Parents.empty();
}

IDML_StyleRunPtr IDML_StyleRun::GetCurrentParent()
{
    PruneParents();
    if (p_Parents.empty()) return {};
    if (p_Parents.size() > 1)
        VizuModule_Log::LogWarning(
            QStringLiteral("IDML_StyleRun.GetCurrentParent : Style run has more than one parent."));
    return p_Parents.back().lock();
}

std::shared_ptr<IDML_Story> IDML_StyleRun::GetStory()
{
    IDML_StyleRunPtr run = shared_from_this();
    while (run->HasParent() && !std::dynamic_pointer_cast<IDML_Story>(run)) {
        IDML_StyleRunPtr parent = run->GetCurrentParent();
        if (!parent) break;
        run = std::move(parent);
    }
    return std::dynamic_pointer_cast<IDML_Story>(run);
}

QString IDML_StyleRun::GetStoryID()
{
    const std::shared_ptr<IDML_Story> story = GetStory();
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("IDML_StyleRun.GetStoryID"), Variant(story),
                                              QStringLiteral("Story"), true))
        return {};
    return story->cp_ID();
}

IDML_StyleRunPtr IDML_StyleRun::GetStyleRun(int32_t index)
{
    if (index < 0 || index >= p_StyleRuns.size())
        throw OutOfBoundsException(QStringLiteral("IDML_StyleRun.GetStyleRun : index ") +
                                   QString::number(index) + QStringLiteral(" outside the style runs"));
    return p_StyleRuns.at(index);
}

int32_t IDML_StyleRun::GetStyleRunsUbound()
{
    return static_cast<int32_t>(p_StyleRuns.size()) - 1;
}

QStringList IDML_StyleRun::GetStyleRunIDs()
{
    QStringList ids;
    for (const auto& run : p_StyleRuns)
        ids << run->cp_ID();
    return ids;
}

// ---- Gathering over the subtree -------------------------------------------

QList<std::shared_ptr<IDML_ParagraphStyleRun>> IDML_StyleRun::GetParargaphStyleRuns()
{
    QList<std::shared_ptr<IDML_ParagraphStyleRun>> runs;
    for (const auto& child : p_StyleRuns)
        runs << child->GetParargaphStyleRuns();
    return runs;
}

QList<std::shared_ptr<IDML_CharacterStyleRun>> IDML_StyleRun::GetCharacterStyleRuns()
{
    QList<std::shared_ptr<IDML_CharacterStyleRun>> runs;
    for (const auto& child : p_StyleRuns)
        runs << child->GetCharacterStyleRuns();
    return runs;
}

QList<IDML_StoryObjPtr> IDML_StyleRun::GetNestedStoryObjects()
{
    QList<IDML_StoryObjPtr> objects;
    for (const auto& child : p_StyleRuns)
        objects << child->GetNestedStoryObjects();
    return objects;
}

QStringList IDML_StyleRun::GetNestedPageItemXMLStrings()
{
    QStringList texts;
    for (const auto& child : p_StyleRuns)
        texts << child->GetNestedPageItemXMLStrings();
    return texts;
}

QStringList IDML_StyleRun::GetNestedTextVariableXMLStrings()
{
    QStringList texts;
    for (const auto& child : p_StyleRuns)
        texts << child->GetNestedTextVariableXMLStrings();
    return texts;
}

// ---- Text --------------------------------------------------------------------

QString IDML_StyleRun::ToString()
{
    QString text;
    for (const auto& child : p_StyleRuns)
        text += child->ToString();
    return text;
}

int32_t IDML_StyleRun::GetLength()
{
    return static_cast<int32_t>(ToString().size());
}

bool IDML_StyleRun::IsEmpty()
{
    return GetLength() <= 0;
}

// ---- Attributes --------------------------------------------------------------

Variant IDML_StyleRun::Attrib(const QString& key)
{
    if (!p_Attributes) throw NilObjectException(QStringLiteral("IDML_StyleRun.Attrib : No attributes."));
    if (!p_Attributes->HasKey(key)) {
        VizuModule_Log::LogError(QStringLiteral("IDML_StyleRun.Attrib : Invalid IDML_StyleRun attribute: ") +
                                 key);
        return Variant(QString());
    }
    return Variant(p_Attributes->Value(key).ToText());
}

void IDML_StyleRun::Attrib(const QString& key, const Variant& value)
{
    if (!AttribKeys().contains(key, Qt::CaseInsensitive)) return;
    if (!p_Attributes) throw NilObjectException(QStringLiteral("IDML_StyleRun.Attrib : No attributes."));
    p_Attributes->SetValue(key, value);
}

QStringList IDML_StyleRun::AttribKeys()
{
    return p_AttributesKeys;
}

// ---- XML ---------------------------------------------------------------------

QStringList IDML_StyleRun::GetXMLChildTags()
{
    return {};
}

XmlNode IDML_StyleRun::GetXMLObject(XmlDocument&, VizuXMLExportOptions&)
{
    return {};
}

QList<XmlNode> IDML_StyleRun::GetXMLObjects(XmlDocument& document, VizuXMLExportOptions& options)
{
    const XmlNode element = GetXMLObject(document, options);
    if (element.IsNull()) return {};
    return {element};
}

QStringList IDML_StyleRun::GetXMLTags()
{
    return {};
}

void IDML_StyleRun::Load(const XmlNode&) {}

void IDML_StyleRun::KeepXMLNode(const XmlNode& child)
{
    p_KeptNodes.append({static_cast<int32_t>(p_StyleRuns.size()), child.ToString()});
}

bool IDML_StyleRun::AppendChildElements(const XmlNode& element, XmlDocument& document,
                                        VizuXMLExportOptions& options)
{
    static const QString method = QStringLiteral("IDML_StyleRun.GetXMLObject");
    bool appended = false;
    const auto append = [&](const XmlNode& node) {
        if (node.IsNull()) return;
        VizuConstUtil_XML::AppendNewLine(element, document, options);
        VizuConstUtil_XML::AppendNode(element, node);
        appended = true;
    };
    qsizetype cursor = 0;
    for (int32_t i = 0; i < p_StyleRuns.size(); ++i) {
        for (const auto& kept : IDML_ConstUtil_XML::TakeKeptBefore(p_KeptNodes, cursor, i, false))
            append(IDML_ConstUtil_XML::ImportVerbatim(document, kept.xml, method));
        for (const XmlNode& child : p_StyleRuns.at(i)->GetXMLObjects(document, options))
            append(child);
    }
    for (const auto& kept : IDML_ConstUtil_XML::TakeKeptBefore(p_KeptNodes, cursor, 0, true))
        append(IDML_ConstUtil_XML::ImportVerbatim(document, kept.xml, method));
    return appended;
}

void IDML_StyleRun::WriteKeptAttributes(const IDML_StylePtr& manualStyle, const XmlNode& element)
{
    static const QString prefix = QStringLiteral("XML_ATTRIBUTE:");
    if (manualStyle) {
        for (const QString& key : manualStyle->AttribKeys()) {
            if (!VizuModule_Strings::StartsWith(key, prefix)) continue;
            const QString name = key.mid(prefix.size());
            if (!p_AttributesKeys.contains(name, Qt::CaseInsensitive)) p_AttributesKeys << name;
            Attrib(name, Variant(manualStyle->Attrib(key).ToText()));
        }
    }
    // IDML values are set as they stand, without the program's escaping.
    for (const QString& name : p_AttributesKeys)
        XmlNode(element).SetAttribute(name, p_Attributes ? p_Attributes->Value(name).ToText() : QString());
}

XmlNode IDML_StyleRun::BuildProperties(const IDML_StylePtr& manualStyle, XmlDocument& document,
                                       VizuXMLExportOptions& options)
{
    static const QString prefix = QStringLiteral("XML_PROPERTY:");
    if (!manualStyle) return {};
    XmlNode properties = document.CreateElement(QStringLiteral("Properties"));
    options.IncrementLinePrefix();
    for (const QString& key : manualStyle->AttribKeys()) {
        if (!VizuModule_Strings::StartsWith(key, prefix)) continue;
        VizuConstUtil_XML::AppendNewLine(properties, document, options);
        // Kept as read: the library's import would drop whitespace-only values.
        const XmlNode property = IDML_ConstUtil_XML::ImportVerbatim(
            document, manualStyle->Attrib(key).ToText(), QStringLiteral("IDML_StyleRun.GetXMLProperties"));
        if (!property.IsNull()) VizuConstUtil_XML::AppendNode(properties, property);
    }
    options.DecrementLinePrefix();
    if (properties.ChildCount() > 0) VizuConstUtil_XML::AppendNewLine(properties, document, options);
    return properties;
}

void IDML_StyleRun::RecordAttributeOrder(const XmlNode& node)
{
    p_AttributeOrder = IDML_ConstUtil_XML::AttributeNames(node);
}

void IDML_StyleRun::RestoreAttributeOrder(const XmlNode& element)
{
    IDML_ConstUtil_XML::OrderAttributes(element, p_AttributeOrder);
}

// ---- Tear-down ---------------------------------------------------------------

void IDML_StyleRun::Destructor()
{
    if (p_Attributes) {
        p_Attributes->Clear();
        p_Attributes.reset();
    }
    // The list may change while a child is torn down: read its length afresh.
    for (qsizetype i = 0; i < p_StyleRuns.size(); ++i) {
        const IDML_StyleRunPtr child = p_StyleRuns.at(i);
        if (!child) continue;
        child->RemoveParent(this);
        if (!child->HasParent()) child->Destructor();
    }
    p_StyleRuns.clear();
    p_KeptNodes.clear();
    p_AttributesKeys.clear();
    if (HasParent())
        VizuModule_Log::LogWarning(QStringLiteral("IDML_StyleRun.Destructor : Still has a parent."));
}
