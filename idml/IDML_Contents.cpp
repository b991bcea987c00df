#include "idml/IDML_Contents.h"

#include "idml/IDML_Hyperlink.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Story.h"
#include "idml/IDML_StyleRun.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"

namespace {

using CT = IDML_Global::e_IDML_ContentType;
using LE = IDML_Global::e_IDML_LineEndingType;

const QString kParagraphBreakType = QStringLiteral("ParagraphBreakType");
const QString kPageNumberType = QStringLiteral("PageNumberType");
const QString kParentPageItemParentStory = QStringLiteral("ParentPageItemParentStory");
const QString kSelfGenerated = QStringLiteral("SelfGenerated");
const QString kParentStory = QStringLiteral("ParentStory");

bool NameIs(const QString& name, const char* wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

bool IsPageItemTag(const QString& name)
{
    for (const char* tag : {"Textframe", "GraphicLine", "Polygon", "Group", "Rectangle", "Oval"})
        if (NameIs(name, tag)) return true;
    return false;
}

// The break class a range element states for the item: 0 for none, the
// plain paragraph break, or the kind of special break.
int32_t BreakClass(CT type)
{
    if (type == CT::ParagraphBreak || (type >= CT::NextColumnBreak && type <= CT::NextEvenPageBreak))
        return static_cast<int32_t>(type);
    return 0;
}

// The "PageNumberType" an item needs of its range element; "-" for the
// automatic page number, which needs the attribute absent.
QString PageNumberClass(CT type)
{
    switch (type) {
    case CT::AutoPageNumber:
        return QStringLiteral("-");
    case CT::NextPageNumber:
        return QStringLiteral("NextPageNumber");
    case CT::PrevPageNumber:
        return QStringLiteral("PreviousPageNumber");
    case CT::TextVariableNumber:
    case CT::TextVariable:
        return QStringLiteral("TextVariable");
    default:
        return {};
    }
}

QString BreakTypeText(CT type)
{
    switch (type) {
    case CT::NextColumnBreak:
        return QStringLiteral("NextColumn");
    case CT::NextFrameBreak:
        return QStringLiteral("NextFrame");
    case CT::NextPageBreak:
        return QStringLiteral("NextPage");
    case CT::NextOddPageBreak:
        return QStringLiteral("NextOddPage");
    case CT::NextEvenPageBreak:
        return QStringLiteral("NextEvenPage");
    default:
        return {};
    }
}

} // namespace

IDML_ContentsPtr IDML_Contents::New(const std::shared_ptr<IDML_StyleRun>& parent)
{
    auto list = std::make_shared<IDML_Contents>();
    list->Constructor(parent);
    return list;
}

IDML_ContentsPtr IDML_Contents::New(const XmlNode& node, const std::shared_ptr<IDML_StyleRun>& parent)
{
    auto list = std::make_shared<IDML_Contents>();
    list->Constructor(node, parent);
    return list;
}

void IDML_Contents::Constructor(const std::shared_ptr<IDML_StyleRun>& parent)
{
    p_Parent = parent;
}

void IDML_Contents::Constructor(const XmlNode& node, const std::shared_ptr<IDML_StyleRun>& parent)
{
    p_Parent = parent;
    Load(node);
}

// ---- Adding and removing -------------------------------------------------------

void IDML_Contents::AddContent(const IDML_ContentPtr& item)
{
    static const QString method = QStringLiteral("IDML_Contents.AddContent");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(item), QStringLiteral("Content"), false))
        return;
    const CT type = item->GetType();
    const Variant value = item->GetValue();
    if (type == CT::Text && value.ToText().isEmpty()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Ignored empty content of type TEXT"));
        return;
    }
    if (item->IsParagraphBreak() && HasParagraphBreak()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Contents already has a page break item."));
        return;
    }
    if (item->IsPageNumber(false) && HasPageNumber()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Contents already has a page number item."));
        return;
    }

    bool joined = false;
    if (!p_Contents.isEmpty() && p_Contents.last()->GetType() == type) {
        const IDML_ContentPtr& last = p_Contents.last();
        if (type == CT::Text) {
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Appended two contents of type TEXT"));
            last->AppendText(value.ToText());
            joined = true;
        } else if (type == CT::Hyperlink) {
            const auto lastLink = last->GetValue().ToObjectAs<IDML_Hyperlink>();
            const auto newLink = value.ToObjectAs<IDML_Hyperlink>();
            if (!lastLink || !newLink) {
                VizuModule_Log::LogError(method +
                                         QStringLiteral(" : Contents value isn't an IDML_Hyperlink."));
            } else if (!lastLink->HasPageNumber() && !newLink->HasPageNumber() &&
                       lastLink->Info_Match(newLink)) {
                VizuModule_Log::LogWarning(method +
                                           QStringLiteral(" : Appended two contents of type HYPERLINK"));
                lastLink->AddContents(newLink->GetContents());
                joined = true;
            }
        }
    }
    if (joined) return;
    p_Contents.append(item);
    item->AddParent(weak_from_this().lock());
}

void IDML_Contents::AddContents(const IDML_ContentsPtr& other)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("IDML_Contents.AddContents"), Variant(other),
                                              QStringLiteral("Added Contents"), true))
        return;
    // A copy: the other list may be this one's own hyperlink list being joined.
    const QList<IDML_ContentPtr> items = other->p_Contents;
    for (const auto& item : items)
        AddContent(item);
}

void IDML_Contents::Release(const IDML_ContentPtr& item)
{
    item->RemoveParent(this);
    if (!item->HasParent()) item->Destructor();
}

void IDML_Contents::Clear()
{
    const QList<IDML_ContentPtr> items = std::exchange(p_Contents, {});
    for (const auto& item : items)
        Release(item);
    p_KeptNodes.clear();
}

void IDML_Contents::Destructor()
{
    Clear();
    p_Parent.reset();
}

bool IDML_Contents::CheckIndex(const QString& method, int32_t index)
{
    return VizuConstUtil_Number::CheckPositiveNumber(method, index, QStringLiteral("Content Idx"), 0,
                                                     GetBound());
}

void IDML_Contents::RemoveContent(int32_t index)
{
    if (p_Contents.isEmpty()) return;
    if (!CheckIndex(QStringLiteral("IDML_Contents.RemoveContent"), index)) return;
    const IDML_ContentPtr item = p_Contents.takeAt(index);
    item->RemoveParent(this);
    for (auto& kept : p_KeptNodes)
        if (kept.before > index) --kept.before;
}

// ---- Queries -------------------------------------------------------------------

int32_t IDML_Contents::GetBound()
{
    return static_cast<int32_t>(p_Contents.size()) - 1;
}

bool IDML_Contents::IsEmpty()
{
    return GetBound() < 0;
}

IDML_Contents::e_Type IDML_Contents::GetContentType(int32_t index)
{
    if (p_Contents.isEmpty()) return static_cast<e_Type>(0);
    if (!CheckIndex(QStringLiteral("IDML_Contents.GetContentType"), index)) return static_cast<e_Type>(0);
    return p_Contents.at(index)->GetType();
}

Variant IDML_Contents::GetContentValue(int32_t index)
{
    if (p_Contents.isEmpty()) return {};
    if (!CheckIndex(QStringLiteral("IDML_Contents.GetContentValue"), index)) return {};
    return p_Contents.at(index)->GetValue();
}

bool IDML_Contents::HasPageNumber()
{
    for (const auto& item : p_Contents)
        if (item->IsPageNumber(false)) return true;
    return false;
}

bool IDML_Contents::HasParagraphBreak()
{
    for (const auto& item : p_Contents)
        if (item->IsParagraphBreak()) return true;
    return false;
}

bool IDML_Contents::HasTextVariable()
{
    for (const auto& item : p_Contents)
        if (item->IsTextVariable()) return true;
    return false;
}

QString IDML_Contents::ToString()
{
    QString text;
    for (const auto& item : p_Contents)
        text += item->ToString();
    return text;
}

// ---- Hyperlinks ------------------------------------------------------------------

DictionaryPtr IDML_Contents::GetHyperlinkInfo()
{
    DictionaryPtr info;
    for (const auto& item : p_Contents) {
        const auto hyperlink = item->GetHyperlink();
        if (!hyperlink) return {};
        if (!info)
            info = hyperlink->GetInfo();
        else if (!hyperlink->Info_Match(info))
            return {};
    }
    return info;
}

void IDML_Contents::RemoveHyperlinkInfo()
{
    const QList<IDML_ContentPtr> former = std::exchange(p_Contents, {});
    for (const auto& item : former) {
        if (!item->IsHyperlink()) {
            AddContent(item);
            continue;
        }
        const auto hyperlink = item->GetHyperlink();
        if (!hyperlink) {
            // Only this item is lost; what follows it is taken back as usual.
            VizuModule_Log::LogWarning(QStringLiteral(
                "IDML_Contents.RemoveHyperlinkInfo : Skipped a hyperlink item without a hyperlink."));
            continue;
        }
        AddContents(hyperlink->GetContents());
    }
    for (const auto& item : former)
        if (!p_Contents.contains(item)) Release(item);
}

// ---- Nested objects ------------------------------------------------------------

QStringList IDML_Contents::GetNestedPageItemXMLStrings()
{
    QStringList texts;
    for (const auto& item : p_Contents) {
        const CT type = item->GetType();
        if (type != CT::PageItem && type != CT::PageItemGenerated) continue;
        const QString text = item->GetValue().ToText();
        if (text.size() >= 5)
            texts << text;
        else
            VizuModule_Log::LogError(QStringLiteral(
                "IDML_Contents.GetNestedPageItemXMLStrings : Contents value isn't a pageitem XML String."));
    }
    return texts;
}

QList<IDML_StoryObjPtr> IDML_Contents::GetNestedStoryObjects()
{
    QList<IDML_StoryObjPtr> objects;
    for (const auto& item : p_Contents) {
        const CT type = item->GetType();
        if (type != CT::Table && type != CT::Footnote) continue;
        if (auto object = item->GetValue().ToObjectAs<IDML_StoryObj>())
            objects << object;
        else
            VizuModule_Log::LogError(QStringLiteral(
                "IDML_Contents.GetNestedStoryObjects : Contents value isn't an IDML_StoryObj."));
    }
    return objects;
}

QStringList IDML_Contents::GetNestedTextVariableXMLStrings()
{
    QStringList texts;
    for (const auto& item : p_Contents) {
        if (item->GetType() != CT::TextVariable) continue;
        const QString text = item->GetValue().ToText();
        if (text.size() >= 5)
            texts << text;
        else
            VizuModule_Log::LogError(
                QStringLiteral("IDML_Contents.GetNestedTextVariableXMLStrings : Contents "
                               "value isn't a textvariable XML String."));
    }
    return texts;
}

// ---- Parent and story ----------------------------------------------------------

std::shared_ptr<IDML_StyleRun> IDML_Contents::GetParent()
{
    return p_Parent.lock();
}

bool IDML_Contents::HasParent()
{
    return !p_Parent.expired();
}

void IDML_Contents::SetParent(const std::shared_ptr<IDML_StyleRun>& run)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("IDML_Contents.SetParent"), Variant(run),
                                              QStringLiteral("Content Parent"), false))
        return;
    p_Parent = run;
}

std::shared_ptr<IDML_Story> IDML_Contents::GetStory()
{
    const auto parent = p_Parent.lock();
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("IDML_Contents.GetStory"), Variant(parent),
                                              QStringLiteral("Content Parent"), false))
        return {};
    return parent->GetStory();
}

QString IDML_Contents::GetStoryID()
{
    const auto story = GetStory();
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("IDML_Contents.GetStoryID"), Variant(story),
                                              QStringLiteral("Story"), true))
        return {};
    return story->cp_ID();
}

QString IDML_Contents::GetNextNestedStoryObjectID()
{
    const auto story = GetStory();
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("IDML_Contents.GetNextNestedStoryObjectID"),
                                              Variant(story), QStringLiteral("Story"), true))
        return {};
    return story->GetNextNestedStoryObjectID();
}

// ---- XML -----------------------------------------------------------------------

QStringList IDML_Contents::GetXMLChildTags()
{
    return IDML_Content::XMLTags();
}

XmlNode IDML_Contents::GetXMLObject(XmlDocument&, VizuXMLExportOptions&)
{
    return {};
}

QStringList IDML_Contents::GetXMLTags()
{
    return {QStringLiteral("CharacterStyleRange"), QStringLiteral("HyperlinkTextSource")};
}

// ---- Reading ---------------------------------------------------------------------

void IDML_Contents::Append(e_Type type, const Variant& value)
{
    p_Contents.append(IDML_Content::New(type, value));
}

void IDML_Contents::KeepNode(const XmlNode& child)
{
    p_KeptNodes.append({static_cast<int32_t>(p_Contents.size()), child.ToString()});
}

void IDML_Contents::Load(const XmlNode& node)
{
    if (!VizuConstUtil_XML::CheckXMLObject(QStringLiteral("IDML_Contents.Load"), node, *this,
                                           QStringLiteral("XML Contents Object")))
        return;
    Clear();
    p_XMLTag = node.Name();
    const QString storyID = GetStoryID();
    const QStringList childTags = GetXMLChildTags();
    // The first "Properties" of a character range is the range's own.
    bool propertiesOwned = NameIs(p_XMLTag, "CharacterStyleRange");

    for (XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (IDML_ConstUtil_XML::IsLayoutWhitespace(child)) continue;
        const QString name = child.Name();
        if (!child.IsElement() || !childTags.contains(name, Qt::CaseInsensitive)) {
            if (propertiesOwned && child.IsElement() && NameIs(name, "Properties"))
                propertiesOwned = false;
            else
                KeepNode(child);
            continue;
        }
        if (NameIs(name, "Content")) {
            LoadContent(child, node);
        } else if (NameIs(name, "HyperlinkTextSource")) {
            Append(CT::Hyperlink, Variant(IDML_Hyperlink::New(child, p_Parent.lock())));
        } else if (NameIs(name, "TextVariableInstance")) {
            Append(CT::TextVariable, Variant(child.ToString()));
        } else if (NameIs(name, "Br")) {
            LoadBreak(node);
        } else if (IsPageItemTag(name)) {
            XmlNode(child).SetAttribute(kParentPageItemParentStory, storyID);
            Append(CT::PageItem, Variant(child.ToString()));
        } else {
            // Named after the element's own ID, or else by the count of tables and footnotes before it, so
            // the name stays when the text around it is edited: the original and the edited story pair
            // their nested stories by it.
            const QString self = child.GetAttribute(QStringLiteral("Self"));
            const QString number = GetNextNestedStoryObjectID();
            LoadNestedObject(child, node, NameIs(name, "Table"), storyID, self.isEmpty() ? number : self);
        }
    }
}

void IDML_Contents::LoadBreak(const XmlNode& node)
{
    const QString read = node.GetAttribute(kParagraphBreakType);
    const QString breakType = read.toUpper().trimmed();
    static const std::pair<const char*, CT> kinds[] = {{"NEXTCOLUMN", CT::NextColumnBreak},
                                                       {"NEXTFRAME", CT::NextFrameBreak},
                                                       {"NEXTPAGE", CT::NextPageBreak},
                                                       {"NEXTODDPAGE", CT::NextOddPageBreak},
                                                       {"NEXTEVENPAGE", CT::NextEvenPageBreak}};
    if (breakType.isEmpty()) {
        Append(CT::ParagraphBreak, Variant(static_cast<int32_t>(LE::ParagraphBreak)));
        return;
    }
    for (const auto& [text, kind] : kinds) {
        if (breakType == QLatin1String(text)) {
            // The special breaks carry the line endings 102 to 106 in the same order.
            const int32_t ending = static_cast<int32_t>(LE::ColumnBreak) + static_cast<int32_t>(kind) -
                                   static_cast<int32_t>(CT::NextColumnBreak);
            Append(kind, Variant(ending));
            return;
        }
    }
    VizuModule_Log::LogWarning(QStringLiteral("IDML_Contents.Load : Unknown break type: ") + read);
}

void IDML_Contents::LoadNestedObject(const XmlNode& child, const XmlNode& node, bool isTable,
                                     const QString& storyID, const QString& number)
{
    const auto kind = isTable ? IDML_NestedObjects::TableKind() : IDML_NestedObjects::FootnoteKind();
    if (!kind || !kind->Create) {
        // Nothing models it here: it goes back as it stands.
        KeepNode(child);
        return;
    }
    XmlNode element = child;
    const QString generated = storyID + QLatin1Char('_') + number;
    element.SetAttribute(kSelfGenerated, generated);
    element.SetAttribute(kParentStory, generated);
    element.SetAttribute(kParentPageItemParentStory, storyID);
    const QString xml = element.ToString();
    const IDML_StoryObjPtr object = kind->Create(element, p_Parent.lock());
    if (!object) {
        VizuModule_Log::LogError(QStringLiteral("IDML_Contents.Load : Could not build the ") +
                                 (isTable ? QStringLiteral("table") : QStringLiteral("footnote")) +
                                 QStringLiteral(" of ") + node.Name() +
                                 QStringLiteral(", kept as it stands."));
        for (const QString& name : {kSelfGenerated, kParentStory, kParentPageItemParentStory})
            VizuConstUtil_XML::RemoveAttributeKey(element, name);
        KeepNode(element);
        return;
    }
    Append(CT::PageItemGenerated, Variant(xml));
    Append(isTable ? CT::Table : CT::Footnote, Variant(std::static_pointer_cast<Object>(object)));
}

void IDML_Contents::LoadContent(const XmlNode& node, const XmlNode& parentNode)
{
    static const QString method = QStringLiteral("IDML_Contents.LoadContent");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, parentNode.ToVariant(),
                                              QStringLiteral("XML Parent Node"), true))
        return;
    const qsizetype firstItem = p_Contents.size();
    for (XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        switch (child.Type()) {
        case XmlNodeType::ProcessingInstruction: {
            if (!NameIs(child.Name(), "ACE")) {
                VizuModule_Log::LogWarning(method + QStringLiteral(" : Unknown XMLProcessingInstruction: ") +
                                           child.Name());
                break;
            }
            const QString data = child.Value().trimmed();
            if (data == QLatin1String("19")) {
                Append(CT::SectionMarker, Variant(data));
            } else if (data == QLatin1String("18")) {
                const QString read = parentNode.GetAttribute(kPageNumberType);
                const QString type = read.toUpper().trimmed();
                if (type.isEmpty())
                    Append(CT::AutoPageNumber, Variant(data));
                else if (type == QLatin1String("NEXTPAGENUMBER"))
                    Append(CT::NextPageNumber, Variant(data));
                else if (type == QLatin1String("PREVIOUSPAGENUMBER"))
                    Append(CT::PrevPageNumber, Variant(data));
                else if (type == QLatin1String("TEXTVARIABLE"))
                    Append(CT::TextVariableNumber, Variant(data));
                else
                    VizuModule_Log::LogWarning(method + QStringLiteral(" : Unknown page number type: ") +
                                               read);
            } else if (data == QLatin1String("8")) {
                Append(CT::RightIndentTab, Variant(data));
            } else if (data == QLatin1String("7")) {
                Append(CT::IndentHereTab, Variant(data));
            } else if (data == QLatin1String("3")) {
                Append(CT::EndNestedStyle, Variant(data));
            } else if (data == QLatin1String("4")) {
                // The footnote number marker: its text is the text node right after it.
                QString text;
                const XmlNode next = child.NextSibling();
                if (!next.IsNull() && next.Type() == XmlNodeType::Text) {
                    text = next.Value();
                    child = next;
                }
                if (text.startsWith(QLatin1Char('\t')))
                    text.remove(0, 1);
                else
                    VizuModule_Log::LogWarning(method +
                                               QStringLiteral(" : Footnote text doesn't start with a tab!"));
                Append(CT::FootnoteText, Variant(text));
            } else {
                VizuModule_Log::LogWarning(method + QStringLiteral(" : Unknown special character: ") + data);
            }
            break;
        }
        case XmlNodeType::CData:
            Append(CT::CData, Variant(child.Value()));
            break;
        case XmlNodeType::Comment:
            Append(CT::Comment, Variant(child.Value()));
            break;
        default:
            Append(CT::Text, Variant(child.Value()));
            break;
        }
    }
    if (p_Contents.size() > firstItem) p_Contents.at(firstItem)->SetStartsContentElement(true);
}

// ---- Writing ---------------------------------------------------------------------

QList<IDML_Contents::Segment> IDML_Contents::GetElementSegments()
{
    QList<Segment> segments;
    int32_t first = 0;
    int32_t breakClass = 0;
    QString pageClass;
    for (int32_t i = 0; i < p_Contents.size(); ++i) {
        const CT type = p_Contents.at(i)->GetType();
        const int32_t itemBreak = BreakClass(type);
        const QString itemPage = PageNumberClass(type);
        const bool breakClash = itemBreak != 0 && breakClass != 0 && itemBreak != breakClass;
        const bool pageClash = !itemPage.isEmpty() && !pageClass.isEmpty() && itemPage != pageClass;
        if (breakClash || pageClash) {
            segments.append({first, i - 1});
            first = i;
            breakClass = 0;
            pageClass.clear();
        }
        if (itemBreak != 0) breakClass = itemBreak;
        if (!itemPage.isEmpty()) pageClass = itemPage;
    }
    segments.append({first, GetBound()});
    return segments;
}

void IDML_Contents::Save(const XmlNode& parent, XmlDocument& document, VizuXMLExportOptions& options)
{
    SaveSegment(parent, document, options, {0, GetBound()}, true);
}

void IDML_Contents::SaveSegment(const XmlNode& parent, XmlDocument& document, VizuXMLExportOptions& options,
                                const Segment& segment, bool last)
{
    static const QString method = QStringLiteral("IDML_Contents.Save");
    XmlNode content; // the open "Content" element
    CT breakWritten = static_cast<CT>(0);
    QString pageNumberWritten;

    const auto appendNode = [&](const XmlNode& node) {
        if (node.IsNull()) return;
        VizuConstUtil_XML::AppendNewLine(parent, document, options);
        VizuConstUtil_XML::AppendNode(parent, node);
    };
    const auto intoContent = [&](const IDML_ContentPtr& item) {
        if (content.IsNull() || item->StartsContentElement()) {
            content = document.CreateElement(QStringLiteral("Content"));
            appendNode(content);
        }
        return content;
    };
    const auto appendInstruction = [&](const IDML_ContentPtr& item, const char* data) {
        XmlNode(intoContent(item))
            .AppendChild(document.CreateProcessingInstruction(QStringLiteral("ACE"), QLatin1String(data)));
    };
    // A second item of another page-number kind cannot be stated by the same element.
    const auto pageNumberAllowed = [&](CT type) {
        const QString wanted = PageNumberClass(type);
        if (!pageNumberWritten.isEmpty() && pageNumberWritten != wanted) {
            VizuModule_Log::LogError(
                method + QStringLiteral(" : Contents should not have more than one page number item."));
            return false;
        }
        VizuConstUtil_XML::SetAttribute(parent, kPageNumberType, wanted, true);
        pageNumberWritten = wanted;
        return true;
    };
    const auto writeKept = [&](const QList<IDML_ConstUtil_XML::KeptNode>& kept) {
        for (const auto& node : kept) {
            content = XmlNode();
            appendNode(IDML_ConstUtil_XML::ImportVerbatim(document, node.xml, method));
        }
    };

    qsizetype cursor = 0;
    while (cursor < p_KeptNodes.size() && p_KeptNodes.at(cursor).before < segment.first)
        ++cursor;
    for (int32_t i = segment.first; i <= segment.last && i < p_Contents.size(); ++i) {
        writeKept(IDML_ConstUtil_XML::TakeKeptBefore(p_KeptNodes, cursor, i, false));
        const IDML_ContentPtr& item = p_Contents.at(i);
        const CT type = item->GetType();
        const Variant value = item->GetValue();
        XmlNode node;
        switch (type) {
        case CT::Text:
            VizuConstUtil_XML::AppendText(intoContent(item), document, value.ToText(), false);
            break;
        case CT::FootnoteText:
            appendInstruction(item, "4");
            VizuConstUtil_XML::AppendText(content, document, QLatin1Char('\t') + value.ToText(), false);
            break;
        case CT::AutoPageNumber:
            appendInstruction(item, "18");
            break;
        case CT::NextPageNumber:
        case CT::PrevPageNumber:
        case CT::TextVariableNumber:
            if (pageNumberAllowed(type)) appendInstruction(item, "18");
            break;
        case CT::SectionMarker:
            appendInstruction(item, "19");
            break;
        case CT::RightIndentTab:
            appendInstruction(item, "8");
            break;
        case CT::IndentHereTab:
            appendInstruction(item, "7");
            break;
        case CT::EndNestedStyle:
            appendInstruction(item, "3");
            break;
        case CT::ParagraphBreak:
            content = XmlNode();
            node = document.CreateElement(QStringLiteral("Br"));
            break;
        case CT::NextColumnBreak:
        case CT::NextFrameBreak:
        case CT::NextPageBreak:
        case CT::NextOddPageBreak:
        case CT::NextEvenPageBreak:
            if (static_cast<int32_t>(breakWritten) != 0 && breakWritten != type) {
                VizuModule_Log::LogError(
                    method +
                    QStringLiteral(" : Contents should not have more than one paragraph break item."));
                break;
            }
            content = XmlNode();
            node = document.CreateElement(QStringLiteral("Br"));
            VizuConstUtil_XML::SetAttribute(parent, kParagraphBreakType, BreakTypeText(type), true);
            breakWritten = type;
            break;
        case CT::TextVariable: {
            if (!pageNumberAllowed(type)) break;
            const QString text = value.ToText();
            if (text.size() < 5) {
                VizuModule_Log::LogError(method +
                                         QStringLiteral(" : String value isn't a textvariable XML object."));
                break;
            }
            content = XmlNode();
            node = VizuConstUtil_XML::ImportXMLNodeVizu(document, options, text);
            break;
        }
        case CT::PageItem: {
            const QString text = value.ToText();
            if (text.size() < 5) {
                VizuModule_Log::LogError(method +
                                         QStringLiteral(" : String value isn't a pageitem XML object."));
                break;
            }
            content = XmlNode();
            node = VizuConstUtil_XML::ImportXMLNodeVizu(document, options, text);
            if (!node.IsNull()) VizuConstUtil_XML::RemoveAttributeKey(node, kParentPageItemParentStory);
            break;
        }
        case CT::PageItemGenerated:
            break;
        case CT::Hyperlink: {
            const auto hyperlink = value.ToObjectAs<IDML_Hyperlink>();
            if (!hyperlink) {
                VizuModule_Log::LogError(method +
                                         QStringLiteral(" : Contents value isn't an IDML_Hyperlink."));
                break;
            }
            content = XmlNode();
            node = hyperlink->GetXMLObject(document, options);
            break;
        }
        case CT::Footnote:
        case CT::Table: {
            const bool isTable = type == CT::Table;
            const auto kind = isTable ? IDML_NestedObjects::TableKind() : IDML_NestedObjects::FootnoteKind();
            const ObjectPtr object = value.ToObject();
            const auto writer = std::dynamic_pointer_cast<VizuXMLObj>(object);
            if (!kind || !kind->Is || !object || !kind->Is(object) || !writer) {
                VizuModule_Log::LogError(
                    method + (isTable ? QStringLiteral(" : Contents value isn't an IDML_Table.")
                                      : QStringLiteral(" : Contents value isn't an IDML_Footnote.")));
                break;
            }
            content = XmlNode();
            node = writer->GetXMLObject(document, options);
            break;
        }
        // Inside "Content", where the reader takes them from, so they read back as they were.
        case CT::CData:
            XmlNode(intoContent(item)).AppendChild(document.CreateCDATASection(value.ToText()));
            break;
        case CT::Comment:
            XmlNode(intoContent(item)).AppendChild(document.CreateComment(value.ToText()));
            break;
        default:
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Unknown content type: ") +
                                       QString::number(static_cast<int32_t>(type)));
            break;
        }
        appendNode(node);
    }
    if (last) writeKept(IDML_ConstUtil_XML::TakeKeptBefore(p_KeptNodes, cursor, 0, true));
}
