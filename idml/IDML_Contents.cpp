#include "idml/IDML_Contents.h"

#include "framework/EndOfLine.h"
#include "idml/IDML_Hyperlink.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_OffsetMap.h"
#include "idml/IDML_Story.h"
#include "idml/IDML_StyleRun.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <optional>
#include <QHash>
#include <QScopeGuard>
#include <QVarLengthArray>
#include <vector>

namespace {

using CT = IDML_Global::e_IDML_ContentType;
using LE = IDML_Global::e_IDML_LineEndingType;

// Whether the writer puts the item into "Content" by itself (with the writer below).
bool IsPlainContentItem(CT type);

const QString kParagraphBreakType = QStringLiteral("ParagraphBreakType");
const QString kPageNumberType = QStringLiteral("PageNumberType");
const QString kParentPageItemParentStory = QStringLiteral("ParentPageItemParentStory");
constexpr QLatin1StringView kParentPageItemParentStoryName("ParentPageItemParentStory");
const QString kSelfGenerated = QStringLiteral("SelfGenerated");
const QString kParentStory = QStringLiteral("ParentStory");

// How many content lists are being read, each inside the one before: a
// hyperlink source, table or footnote is read with the lists it holds, one
// call inside another. Real stories nest a few deep; a file nesting them
// deeper than this has what lies further in kept as it stands, unread, so the
// reading cannot run out of stack.
constexpr int kDeepestNesting = 64;
thread_local int t_NestedLoads = 0;

// A page item's or text variable's value too short to be XML, logged.
void LogNotXmlString(bool pageItem)
{
    VizuModule_Log::LogError(
        pageItem ? QStringLiteral("IDML_Contents.GetNestedPageItemXMLStrings : Contents value "
                                  "isn't a pageitem XML String.")
                 : QStringLiteral("IDML_Contents.GetNestedTextVariableXMLStrings : Contents "
                                  "value isn't a textvariable XML String."));
}

// The object a table or footnote item holds; a value of another kind is logged.
void AppendStoryObject(const IDML_ContentPtr& item, QList<IDML_StoryObjPtr>& objects)
{
    if (auto object = item->GetValue().ToObjectAs<IDML_StoryObj>())
        objects << std::move(object);
    else
        VizuModule_Log::LogError(
            QStringLiteral("IDML_Contents.GetNestedStoryObjects : Contents value isn't an IDML_StoryObj."));
}

// What an element is read as.
enum class ItemTag { None, Content, Br, Hyperlink, TextVariable, PageItem, Table, Footnote };

// For a node or a walk's child (XmlChildWalk).
template <typename Node> ItemTag ItemTagOf(const Node& node)
{
    static constexpr std::pair<const char*, ItemTag> tags[] = {
        {"Content", ItemTag::Content},
        {"Br", ItemTag::Br},
        {"HyperlinkTextSource", ItemTag::Hyperlink},
        {"TextVariableInstance", ItemTag::TextVariable},
        {"Textframe", ItemTag::PageItem},
        {"GraphicLine", ItemTag::PageItem},
        {"Polygon", ItemTag::PageItem},
        {"Group", ItemTag::PageItem},
        {"Rectangle", ItemTag::PageItem},
        {"Oval", ItemTag::PageItem},
        {"Table", ItemTag::Table},
        {"Footnote", ItemTag::Footnote}};
    if (!node.IsElement()) return ItemTag::None;
    for (const auto& [name, tag] : tags)
        if (node.NameIs(QLatin1StringView(name))) return tag;
    return ItemTag::None;
}

// The same for a walk's child, the names passed over by their first letters.
ItemTag ItemTagOf(const XmlChildWalk& child)
{
    static constexpr QLatin1StringView kItemNames[] = {QLatin1StringView("Content"),
                                                       QLatin1StringView("Br"),
                                                       QLatin1StringView("HyperlinkTextSource"),
                                                       QLatin1StringView("TextVariableInstance"),
                                                       QLatin1StringView("Textframe"),
                                                       QLatin1StringView("GraphicLine"),
                                                       QLatin1StringView("Polygon"),
                                                       QLatin1StringView("Group"),
                                                       QLatin1StringView("Rectangle"),
                                                       QLatin1StringView("Oval"),
                                                       QLatin1StringView("Table"),
                                                       QLatin1StringView("Footnote")};
    static constexpr ItemTag tags[] = {ItemTag::Content,      ItemTag::Br,       ItemTag::Hyperlink,
                                       ItemTag::TextVariable, ItemTag::PageItem, ItemTag::PageItem,
                                       ItemTag::PageItem,     ItemTag::PageItem, ItemTag::PageItem,
                                       ItemTag::PageItem,     ItemTag::Table,    ItemTag::Footnote};
    if (!child.IsElement()) return ItemTag::None;
    const qsizetype at = child.IndexOfName(kItemNames);
    return at < 0 ? ItemTag::None : tags[at];
}

// One of the element names read as items.
bool IsChildTag(const XmlNode& node)
{
    return ItemTagOf(node) != ItemTag::None;
}

// The element's name; the names of ranges shared, not made anew for every list.
QString TagName(const XmlNode& node)
{
    static const QString range = QStringLiteral("CharacterStyleRange");
    static const QString hyperlink = QStringLiteral("HyperlinkTextSource");
    if (node.NameIs(QLatin1StringView("CharacterStyleRange"), Qt::CaseSensitive)) return range;
    if (node.NameIs(QLatin1StringView("HyperlinkTextSource"), Qt::CaseSensitive)) return hyperlink;
    return node.Name();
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
QLatin1StringView PageNumberClass(CT type)
{
    switch (type) {
    case CT::AutoPageNumber:
        return QLatin1StringView("-");
    case CT::NextPageNumber:
        return QLatin1StringView("NextPageNumber");
    case CT::PrevPageNumber:
        return QLatin1StringView("PreviousPageNumber");
    case CT::TextVariableNumber:
    case CT::TextVariable:
        return QLatin1StringView("TextVariable");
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

// The mark an item other than text stands as among the units of a list.
QChar UnitMark(CT type)
{
    return QChar(static_cast<char16_t>(0xE000 + (static_cast<int32_t>(type) - 1000) % 0x1000));
}

// What a "Content" element holds, to tell an unchanged one.
QString ContentSignature(const XmlNode& content)
{
    QString signature;
    for (XmlNode child = content.FirstChild(); !child.IsNull(); child.MoveToNextSibling()) {
        switch (child.Type()) {
        case XmlNodeType::Text:
            signature += u't';
            break;
        case XmlNodeType::ProcessingInstruction:
            signature += u'p' + child.Name() + u' ';
            break;
        case XmlNodeType::Comment:
            signature += u'c';
            break;
        case XmlNodeType::CData:
            signature += u'd';
            break;
        default:
            signature += u'e' + child.ToString();
            break;
        }
        signature += child.Value() + QChar(0x1);
    }
    return signature;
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
    const CT type = item->Type();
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
    if (!p_Contents.isEmpty() && p_Contents.last()->Type() == type) {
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
    MarkChanged();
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

void IDML_Contents::LetGo(const IDML_ContentPtr& item)
{
    // An item read from a package never recorded the list it was read into:
    // there is nothing to forget, and nothing to warn of.
    if (item->HasParent()) item->RemoveParent(this);
}

void IDML_Contents::Release(const IDML_ContentPtr& item)
{
    LetGo(item);
    if (!item->HasParent()) item->Destructor();
}

void IDML_Contents::Clear()
{
    const QList<IDML_ContentPtr> items = std::exchange(p_Contents, {});
    for (const auto& item : items)
        Release(item);
    MarkChanged();
}

void IDML_Contents::Destructor()
{
    Clear();
    p_Parent.reset();
    p_Anchors.clear();
    p_AnchorUnits.clear();
    p_Sources.clear();
    p_Element = XmlNode();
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
    LetGo(item);
    MarkChanged();
}

bool IDML_Contents::ReplaceContents(int32_t first, int32_t count, const QList<IDML_ContentPtr>& items)
{
    if (first < 0 || count < 0 || first > p_Contents.size() - count) {
        VizuModule_Log::LogError(QStringLiteral("IDML_Contents.ReplaceContents : Items ") +
                                 QString::number(first) + QStringLiteral(" to ") +
                                 QString::number(first + count - 1) +
                                 QStringLiteral(" lie outside the list."));
        return false;
    }
    const QList<IDML_ContentPtr> taken = p_Contents.mid(first, count);
    QList<IDML_ContentPtr> added;
    added.reserve(items.size());
    for (const IDML_ContentPtr& item : items) {
        if (!item || (item->Type() == CT::Text && item->Value().ToText().isEmpty())) continue;
        added.append(item);
    }
    // Parents let go first: an item may be put back where it was taken.
    for (const IDML_ContentPtr& item : taken)
        LetGo(item);
    const auto self = weak_from_this().lock();
    for (const IDML_ContentPtr& item : std::as_const(added))
        item->AddParent(self);
    const qsizetype shared = std::min(added.size(), static_cast<qsizetype>(count));
    for (qsizetype i = 0; i < shared; ++i)
        p_Contents[first + i] = added.at(i);
    if (added.size() > count)
        p_Contents.insert(first + count, added.size() - count, IDML_ContentPtr());
    else if (added.size() < count)
        p_Contents.remove(first + shared, count - shared);
    for (qsizetype i = shared; i < added.size(); ++i)
        p_Contents[first + i] = added.at(i);
    MarkChanged();
    return true;
}

bool IDML_Contents::WritesAsSame(const IDML_ContentPtr& own, const IDML_ContentPtr& their,
                                 const IDML_ContentPtr* previous)
{
    // Whether text starts a "Content" of its own matters unless none is open
    // there (at the start, after a break).
    if (own == their) return true;
    if (own->Type() != CT::Text || their->Type() != CT::Text) return false;
    const QString* ownText = own->Value().TextIf();
    const QString* theirText = their->Value().TextIf();
    if (!ownText || !theirText || *ownText != *theirText) return false;
    return own->StartsContentElement() == their->StartsContentElement() || !previous ||
           (*previous)->Type() == CT::ParagraphBreak;
}

bool IDML_Contents::TakeItemsOf(const IDML_ContentsPtr& other)
{
    if (!other || other.get() == this || HasKeptNodes() || other->HasKeptNodes()) return false;
    // Text, breaks and what "Content" holds alone: elements read for other
    // items (page items, text variables, tables, footnotes, hyperlinks) are
    // left to the new list.
    const auto isObject = [](const IDML_ContentPtr& item) {
        const CT type = item->Type();
        return !IsPlainContentItem(type) && BreakClass(type) == 0;
    };
    if (std::any_of(p_Contents.cbegin(), p_Contents.cend(), isObject) ||
        std::any_of(other->p_Contents.cbegin(), other->p_Contents.cend(), isObject))
        return false;
    const QList<IDML_ContentPtr>& theirs = other->p_Contents;
    const auto same = &IDML_Contents::WritesAsSame;
    const auto mine = static_cast<int32_t>(p_Contents.size());
    const auto count = static_cast<int32_t>(theirs.size());
    int32_t head = 0;
    while (head < mine && head < count &&
           same(p_Contents.at(head), theirs.at(head), head > 0 ? &theirs.at(head - 1) : nullptr))
        ++head;
    int32_t tail = 0;
    while (tail < mine - head && tail < count - head &&
           same(p_Contents.at(mine - 1 - tail), theirs.at(count - 1 - tail),
                count - 2 - tail >= 0 ? &theirs.at(count - 2 - tail) : nullptr))
        ++tail;
    return ReplaceContents(head, mine - head - tail, theirs.mid(head, count - head - tail));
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

IDML_ContentPtr IDML_Contents::GetContent(int32_t index)
{
    if (index >= 0 && index < p_Contents.size()) return p_Contents.at(index);
    if (!p_Contents.isEmpty()) CheckIndex(QStringLiteral("IDML_Contents.GetContent"), index);
    return {};
}

IDML_Contents::e_Type IDML_Contents::GetContentType(int32_t index)
{
    if (p_Contents.isEmpty()) return static_cast<e_Type>(0);
    if (!CheckIndex(QStringLiteral("IDML_Contents.GetContentType"), index)) return static_cast<e_Type>(0);
    return p_Contents.at(index)->Type();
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
    // The units stay what they were: the hyperlinks' text becomes this list's.
    const QString units = HasKeptNodes() ? Units() : QString();
    const QList<Anchor> anchors = TakeAnchors();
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
    MarkChanged();
    if (!anchors.isEmpty()) {
        p_Anchors = anchors;
        p_AnchorUnits = units;
    }
}

// ---- Nested objects ------------------------------------------------------------

QStringList IDML_Contents::GetNestedPageItemXMLStrings()
{
    QStringList texts;
    for (const auto& item : p_Contents) {
        const CT type = item->Type();
        if (type != CT::PageItem && type != CT::PageItemGenerated) continue;
        const QString text = item->GetValue().ToText();
        if (text.size() >= 5)
            texts << text;
        else
            LogNotXmlString(true);
    }
    return texts;
}

void IDML_Contents::AppendNested(QList<IDML_StoryObjPtr>& objects, QList<IDML_ElementText>& pageItems,
                                 QList<IDML_ElementText>& textVariables)
{
    const auto appendText = [](const IDML_ContentPtr& item, bool pageItem, QList<IDML_ElementText>& texts) {
        IDML_ElementText text = item->GetElementText();
        // A text read from an element is XML of five characters at least.
        if (!text.IsMadeFromElement() && text.Text().size() < 5) {
            LogNotXmlString(pageItem);
            return;
        }
        texts << std::move(text);
    };
    for (const auto& item : std::as_const(p_Contents)) {
        switch (item->Type()) {
        case CT::Table:
        case CT::Footnote:
            AppendStoryObject(item, objects);
            break;
        case CT::PageItem:
        case CT::PageItemGenerated:
            appendText(item, true, pageItems);
            break;
        case CT::TextVariable:
            appendText(item, false, textVariables);
            break;
        default:
            break;
        }
    }
}

QList<IDML_StoryObjPtr> IDML_Contents::GetNestedStoryObjects()
{
    QList<IDML_StoryObjPtr> objects;
    for (const auto& item : p_Contents) {
        const CT type = item->Type();
        if (type == CT::Table || type == CT::Footnote) AppendStoryObject(item, objects);
    }
    return objects;
}

QStringList IDML_Contents::GetNestedTextVariableXMLStrings()
{
    QStringList texts;
    for (const auto& item : p_Contents) {
        if (item->Type() != CT::TextVariable) continue;
        const QString text = item->GetValue().ToText();
        if (text.size() >= 5)
            texts << text;
        else
            LogNotXmlString(false);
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
    if (const auto parent = p_Parent.lock()) return parent->GetStory();
    VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("IDML_Contents.GetStory"), Variant(),
                                         QStringLiteral("Content Parent"), false);
    return {};
}

QString IDML_Contents::GetStoryID()
{
    static const QString method = QStringLiteral("IDML_Contents.GetStoryID");
    // Asked by every range that anchors an object: the story is checked without a variant made of it.
    const auto story = GetStory();
    if (!story) {
        VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), QStringLiteral("Story"), true);
        return {};
    }
    if (!story->IsValid()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Story Is invalid."));
        return {};
    }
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
    static const QStringList tags{QStringLiteral("CharacterStyleRange"),
                                  QStringLiteral("HyperlinkTextSource")};
    return tags;
}

// ---- Reading ---------------------------------------------------------------------

void IDML_Contents::Append(e_Type type, Variant value)
{
    // A few items each on their own; a long list's text and breaks in
    // blocks (items holding objects or elements go on their own, so that
    // what they hold goes with them).
    constexpr qsizetype kPooledFrom = 32;
    const bool longList = p_Loading && p_Contents.size() >= kPooledFrom;
    p_LastPooled = longList && (IsPlainContentItem(type) || BreakClass(type) != 0);
    if (p_LastPooled)
        p_Contents.append(p_Pool.New(type, std::move(value)));
    else
        p_Contents.append(IDML_Content::New(type, std::move(value)));
    // Entries for the items read only where they can be told from them.
    if (longList) {
        // One entry more with each item, after the first few.
        if (p_ReadContents.size() + 1 == static_cast<std::size_t>(p_Contents.size()))
            p_ReadContents.push_back(nullptr);
        else
            p_ReadContents.resize(static_cast<std::size_t>(p_Contents.size()), nullptr);
    }
}

void IDML_Contents::Keep(const XmlNode& node, bool inContent, Anchor::Edge edge)
{
    for (; p_LoadedItems < p_Contents.size(); ++p_LoadedItems)
        p_LoadedUnits += UnitLength(p_Contents.at(p_LoadedItems));
    p_Anchors.append({node, p_LoadedUnits, edge, inContent, false});
}

QSet<const void*> IDML_Contents::WrappersHoldingItems(const XmlNode& element)
{
    QSet<const void*> holding;
    // The wrappers being looked through, innermost last, and whether each holds items so far.
    QList<std::pair<XmlNode, bool>> open;
    XmlNode child = element.FirstChild();
    for (;;) {
        if (child.IsNull()) {
            if (open.isEmpty()) break;
            const auto [wrapper, holds] = open.takeLast();
            if (holds) {
                holding.insert(wrapper.Identity());
                if (!open.isEmpty()) open.last().second = true;
            }
            child = wrapper;
            child.MoveToNextSibling();
            continue;
        }
        if (child.IsElement()) {
            if (IsChildTag(child)) {
                if (!open.isEmpty()) open.last().second = true;
            } else if (IDML_ConstUtil_XML::IsWrapper(child)) {
                open.append({child, false});
                child = child.FirstChild();
                continue;
            }
        }
        child.MoveToNextSibling();
    }
    return holding;
}

XmlNode IDML_Contents::SourceOf(const IDML_Content* item) const
{
    // Asked for in the order the items stand: from where the last one was found.
    const qsizetype count = p_Sources.size();
    for (qsizetype step = 0; step < count; ++step) {
        const qsizetype at = (p_SourceCursor + step) % count;
        if (p_Sources.at(at).item != item) continue;
        p_SourceCursor = at + 1;
        return p_Sources.at(at).node;
    }
    return {};
}

void IDML_Contents::Load(const XmlNode& node)
{
    if (!VizuConstUtil_XML::CheckXMLObject(QStringLiteral("IDML_Contents.Load"), node, *this,
                                           QStringLiteral("XML Contents Object")))
        return;
    Clear();
    p_Anchors.clear();
    p_AnchorUnits.clear();
    p_Sources.clear();
    p_ReadItems.clear();
    p_ReadContents.clear();
    ++t_NestedLoads;
    const auto nestedEnds = qScopeGuard([] { --t_NestedLoads; });
    p_Contents.reserve(std::exchange(p_ExpectedItems, 0));
    if (p_Contents.capacity() > 64) p_ReadContents.reserve(static_cast<std::size_t>(p_Contents.capacity()));
    p_LoadedItems = 0;
    p_LoadedUnits = 0;
    p_XMLTag = TagName(node);
    p_Element = node;
    p_Pool = IDML_Content::Pool();
    p_Loading = true;
    const auto stopPooling = qScopeGuard([this] { p_Loading = false; });
    // Taken when the first element that carries it is read.
    std::optional<QString> storyID;
    const auto story = [&]() -> const QString& {
        if (!storyID) storyID = GetStoryID();
        return *storyID;
    };
    // The range's break type, read for its first "Br".
    std::optional<QString> breakType;
    // The first "Properties" of a character range is the range's own.
    bool propertiesOwned = node.NameIs(QLatin1StringView("CharacterStyleRange"));

    const auto readItem = [&](const XmlChildWalk& walk, ItemTag tag) {
        if (tag == ItemTag::Br) {
            if (!breakType) breakType = node.GetAttribute(QLatin1StringView("ParagraphBreakType"));
            LoadBreak(*breakType);
            return;
        }
        if (tag == ItemTag::Content) {
            // Mostly one text alone: read as LoadContent reads it, without a walk inside.
            std::optional<QString> alone = walk.OneText();
            if (!alone) {
                LoadContentChildren(walk.Inside(), node);
                return;
            }
            Append(CT::Text, Variant(std::move(*alone)));
            p_Contents.last()->SetStartsContentElement(true);
            // That XML holds as it is.
            if (!p_LastPooled) return;
            const QString* text = p_Contents.last()->Value().TextIf();
            if (text && !text->isEmpty() && IDML_ConstUtil_XML::IsXmlSafe(*text))
                p_ReadContents.back() = walk.Identity();
            return;
        }
        const XmlNode child = walk.Node();
        const bool nests = tag == ItemTag::Hyperlink || tag == ItemTag::Table || tag == ItemTag::Footnote;
        if (nests && t_NestedLoads > kDeepestNesting) {
            VizuModule_Log::LogError(
                QStringLiteral("IDML_Contents.Load : Nested more than %1 deep, kept unread: ")
                    .arg(kDeepestNesting) +
                child.Name());
            Keep(child, false);
            return;
        }
        if (tag == ItemTag::Hyperlink) {
            Append(CT::Hyperlink, Variant(IDML_Hyperlink::New(child, p_Parent.lock())));
        } else if (tag == ItemTag::TextVariable) {
            Append(CT::TextVariable, Variant());
            p_Contents.last()->SetValueFromElement(IDML_ElementText(child, QString(), QString()));
            p_Sources.append({p_Contents.last().get(), child});
        } else if (tag == ItemTag::PageItem) {
            // The element and its text carry the story it is anchored in; the
            // text is made when asked for, with the attribute whatever became
            // of the element by then.
            XmlNode(child).SetWorkingAttribute(kParentPageItemParentStoryName, story());
            Append(CT::PageItem, Variant());
            p_Contents.last()->SetValueFromElement(
                IDML_ElementText(child, kParentPageItemParentStory, story()));
            p_Sources.append({p_Contents.last().get(), child});
        } else {
            // Named after the element's own ID, or else by the count of tables and footnotes before it, so
            // the name stays when the text around it is edited: the original and the edited story pair
            // their nested stories by it.
            const QString self = child.GetAttribute(QStringLiteral("Self"));
            const QString number = GetNextNestedStoryObjectID();
            LoadNestedObject(child, node, tag == ItemTag::Table, story(), self.isEmpty() ? number : self);
        }
    };

    // XML elements that wrap items are read through, without recursion; the
    // ones entered, innermost last, and the walks over their children after
    // the walk over the range's own.
    // A list, not a deque: it takes no room while the range has no wrapper,
    // and its nodes stay where they are while the walks over them last.
    std::list<XmlNode> wrappers;
    QVarLengthArray<XmlChildWalk, 4> walks;
    walks.emplace_back(node);
    std::optional<QSet<const void*>> holding;
    for (;;) {
        XmlChildWalk& child = walks.back();
        if (child.AtEnd()) {
            if (wrappers.empty()) break;
            walks.pop_back();
            Keep(wrappers.back(), false, Anchor::Edge::End);
            wrappers.pop_back();
            walks.back().Next();
            continue;
        }
        if (const ItemTag tag = ItemTagOf(child); tag != ItemTag::None) {
            readItem(child, tag);
        } else if (child.IsElement() && child.NameIs(QLatin1StringView("XMLElement"))) {
            const XmlNode wrapper = child.Node();
            if ((holding ? *holding : holding.emplace(WrappersHoldingItems(node)))
                    .contains(wrapper.Identity())) {
                Keep(wrapper, false, Anchor::Edge::Start);
                wrappers.push_back(wrapper);
                walks.emplace_back(wrappers.back());
                continue;
            }
            Keep(wrapper, false);
        } else if (!child.IsWhitespaceText()) {
            if (propertiesOwned && wrappers.empty() && child.IsElement() &&
                child.NameIs(QLatin1StringView("Properties")))
                propertiesOwned = false;
            else
                Keep(child.Node(), false);
        }
        child.Next();
    }
    if (!p_Anchors.isEmpty()) p_AnchorUnits = Units();
    // A long list is held as long as the range: without room to grow.
    p_Contents.squeeze();
    // Each item read has its entry, in order; else none is trusted.
    if (p_ReadContents.size() == static_cast<std::size_t>(p_Contents.size())) {
        p_ReadItems.reserve(p_ReadContents.size());
        for (qsizetype i = 0; i < p_Contents.size(); ++i)
            p_ReadItems.push_back({p_Contents.at(i).get(), p_ReadContents[static_cast<std::size_t>(i)]});
    }
    p_ReadContents = {};
    p_Changed = false;
}

void IDML_Contents::LoadBreak(const QString& read)
{
    if (read.isEmpty()) {
        Append(CT::ParagraphBreak, Variant(static_cast<int32_t>(LE::ParagraphBreak)));
        return;
    }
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
            // The special breaks carry the line endings ColumnBreak to EvenPageBreak in the same order.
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
        Keep(child, false);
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
        Keep(element, false);
        return;
    }
    Append(CT::PageItemGenerated, Variant(xml));
    Append(isTable ? CT::Table : CT::Footnote, Variant(std::static_pointer_cast<Object>(object)));
    p_Sources.append({p_Contents.last().get(), element});
}

void IDML_Contents::LoadContent(const XmlNode& node, const XmlNode& parentNode)
{
    static const QString method = QStringLiteral("IDML_Contents.LoadContent");
    if (parentNode.IsNull()) {
        VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), QStringLiteral("XML Parent Node"), true);
        return;
    }
    LoadContentChildren(XmlChildWalk(node), parentNode);
}

void IDML_Contents::LoadContentChildren(XmlChildWalk child, const XmlNode& parentNode)
{
    static const QString method = QStringLiteral("IDML_Contents.LoadContent");
    const qsizetype firstItem = p_Contents.size();
    for (; !child.AtEnd(); child.Next()) {
        switch (child.Type()) {
        case XmlNodeType::ProcessingInstruction: {
            if (!child.NameIs(QLatin1StringView("ACE"))) {
                VizuModule_Log::LogWarning(method + QStringLiteral(" : Unknown XMLProcessingInstruction: ") +
                                           child.Node().Name());
                Keep(child.Node(), true);
                break;
            }
            const QString data = child.Value().trimmed();
            if (data == QLatin1String("19")) {
                Append(CT::SectionMarker, Variant(data));
            } else if (data == QLatin1String("18")) {
                const QString read = parentNode.GetAttribute(QLatin1StringView("PageNumberType"));
                const QString type = read.toUpper().trimmed();
                if (type.isEmpty()) {
                    Append(CT::AutoPageNumber, Variant(data));
                } else if (type == QLatin1String("NEXTPAGENUMBER")) {
                    Append(CT::NextPageNumber, Variant(data));
                } else if (type == QLatin1String("PREVIOUSPAGENUMBER")) {
                    Append(CT::PrevPageNumber, Variant(data));
                } else if (type == QLatin1String("TEXTVARIABLE")) {
                    Append(CT::TextVariableNumber, Variant(data));
                } else {
                    VizuModule_Log::LogWarning(method + QStringLiteral(" : Unknown page number type: ") +
                                               read);
                    Keep(child.Node(), true);
                }
            } else if (data == QLatin1String("8")) {
                Append(CT::RightIndentTab, Variant(data));
            } else if (data == QLatin1String("7")) {
                Append(CT::IndentHereTab, Variant(data));
            } else if (data == QLatin1String("3")) {
                Append(CT::EndNestedStyle, Variant(data));
            } else if (data == QLatin1String("4")) {
                // The footnote number marker: its text is the text node right after it.
                QString text;
                XmlChildWalk next = child;
                next.Next();
                if (next.Type() == XmlNodeType::Text) {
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
                Keep(child.Node(), true);
            }
            break;
        }
        case XmlNodeType::CData:
            Append(CT::CData, Variant(child.Value()));
            break;
        case XmlNodeType::Comment:
            Append(CT::Comment, Variant(child.Value()));
            break;
        case XmlNodeType::Text:
            Append(CT::Text, Variant(child.Value()));
            break;
        default:
            // Nothing a "Content" element holds in IDML: kept where it stands.
            Keep(child.Node(), true);
            break;
        }
    }
    if (p_Contents.size() > firstItem) p_Contents.at(firstItem)->SetStartsContentElement(true);
}

// ---- Kept nodes --------------------------------------------------------------------

int32_t IDML_Contents::UnitLength(const IDML_ContentPtr& item)
{
    switch (item->Type()) {
    case CT::Text:
        return static_cast<int32_t>(item->GetValue().ToText().size());
    case CT::FootnoteText:
        return 1 + static_cast<int32_t>(item->GetValue().ToText().size());
    case CT::PageItemGenerated:
        return 0;
    case CT::Hyperlink: {
        const auto hyperlink = item->GetValue().ToObjectAs<IDML_Hyperlink>();
        const IDML_ContentsPtr contents = hyperlink ? hyperlink->GetContents() : nullptr;
        int32_t length = 0;
        if (contents)
            for (const auto& inner : std::as_const(contents->p_Contents))
                length += UnitLength(inner);
        return length;
    }
    default:
        return 1;
    }
}

QString IDML_Contents::Units()
{
    QString units;
    for (const auto& item : std::as_const(p_Contents)) {
        const CT type = item->Type();
        switch (type) {
        case CT::Text:
            units += item->GetValue().ToText();
            break;
        case CT::FootnoteText:
            units += UnitMark(type) + item->GetValue().ToText();
            break;
        case CT::PageItemGenerated:
            break;
        case CT::Hyperlink:
            if (const auto hyperlink = item->GetValue().ToObjectAs<IDML_Hyperlink>())
                if (const IDML_ContentsPtr contents = hyperlink->GetContents()) units += contents->Units();
            break;
        default:
            units += UnitMark(type);
            break;
        }
    }
    return units;
}

bool IDML_Contents::HasKeptNodes()
{
    if (!p_Anchors.isEmpty()) return true;
    for (const auto& item : std::as_const(p_Contents)) {
        if (item->Type() != CT::Hyperlink) continue;
        const auto hyperlink = item->GetValue().ToObjectAs<IDML_Hyperlink>();
        if (hyperlink && hyperlink->GetContents() && hyperlink->GetContents()->HasKeptNodes()) return true;
    }
    return false;
}

void IDML_Contents::MapAnchors(QList<Anchor>& anchors, const QString& before, const QString& after)
{
    QList<int32_t> offsets;
    offsets.reserve(anchors.size());
    for (const Anchor& anchor : std::as_const(anchors))
        offsets << anchor.offset;
    offsets = IDML_OffsetMap::Map(before, after, offsets);
    // A wrapper's end keeps to the character after it, so that text typed at
    // either edge of the wrapped text goes inside, as at its start: the
    // same map over the texts read backwards.
    QList<int32_t> ends;
    for (const Anchor& anchor : std::as_const(anchors))
        if (anchor.edge == Anchor::Edge::End) ends << static_cast<int32_t>(before.size()) - anchor.offset;
    if (!ends.isEmpty()) {
        const auto reversed = [](const QString& text) {
            QString back(text.size(), Qt::Uninitialized);
            std::reverse_copy(text.cbegin(), text.cend(), back.begin());
            return back;
        };
        ends = IDML_OffsetMap::Map(reversed(before), reversed(after), ends);
        qsizetype next = 0;
        for (qsizetype i = 0; i < anchors.size(); ++i)
            if (anchors.at(i).edge == Anchor::Edge::End)
                offsets[i] = static_cast<int32_t>(after.size()) - ends.at(next++);
    }
    // In the order they stand: a wrapper never ends before it starts.
    int32_t floor = 0;
    for (qsizetype i = 0; i < anchors.size(); ++i) {
        floor = std::max(floor, offsets.at(i));
        anchors[i].offset = floor;
    }
}

QList<IDML_Contents::Anchor> IDML_Contents::ResolvedAnchors()
{
    if (p_Anchors.isEmpty()) return {};
    const QString units = Units();
    if (units != p_AnchorUnits) {
        MapAnchors(p_Anchors, p_AnchorUnits, units);
        p_AnchorUnits = units;
    }
    return p_Anchors;
}

QList<IDML_Contents::Anchor> IDML_Contents::TakeAnchors()
{
    const QList<Anchor> own = ResolvedAnchors();
    p_Anchors.clear();
    p_AnchorUnits.clear();
    // In the order they stood: own nodes up to a hyperlink's start before it, its own inside it.
    QList<Anchor> all;
    qsizetype next = 0;
    int32_t unit = 0;
    for (const auto& item : std::as_const(p_Contents)) {
        const int32_t length = UnitLength(item);
        if (item->Type() == CT::Hyperlink) {
            const auto hyperlink = item->GetValue().ToObjectAs<IDML_Hyperlink>();
            const IDML_ContentsPtr contents = hyperlink ? hyperlink->GetContents() : nullptr;
            if (contents && contents->HasKeptNodes()) {
                while (next < own.size() && own.at(next).offset <= unit)
                    all << own.at(next++);
                for (Anchor anchor : contents->TakeAnchors()) {
                    anchor.offset += unit;
                    anchor.inHyperlink = true;
                    all << anchor;
                }
                contents->MarkChanged();
            }
        }
        unit += length;
    }
    while (next < own.size())
        all << own.at(next++);
    return all;
}

void IDML_Contents::PlaceAnchors(const QList<Anchor>& anchors)
{
    if (anchors.isEmpty()) return;
    QList<Anchor> own = ResolvedAnchors();
    for (const Anchor& anchor : anchors) {
        // Into the hyperlink whose text holds the place, or whose edge it is
        // when it stood inside a hyperlink.
        bool placed = false;
        int32_t unit = 0;
        for (const auto& item : std::as_const(p_Contents)) {
            const int32_t length = UnitLength(item);
            // A wrapper's edges go into a hyperlink only when they stood in one: a
            // wrapper around hyperlinks stays around them.
            const bool movable = anchor.edge == Anchor::Edge::None || anchor.inHyperlink;
            const bool inside = anchor.offset > unit && anchor.offset < unit + length;
            const bool atEdge =
                anchor.inHyperlink && (anchor.offset == unit || anchor.offset == unit + length);
            if (item->Type() == CT::Hyperlink && movable && (inside || atEdge)) {
                const auto hyperlink = item->GetValue().ToObjectAs<IDML_Hyperlink>();
                if (const IDML_ContentsPtr contents = hyperlink ? hyperlink->GetContents() : nullptr) {
                    Anchor inner = anchor;
                    inner.offset -= unit;
                    contents->PlaceAnchors({inner});
                    placed = true;
                    break;
                }
            }
            if (unit > anchor.offset) break;
            unit += length;
        }
        if (placed) continue;
        // After the own nodes at the same place: the order they came in.
        qsizetype at = own.size();
        while (at > 0 && own.at(at - 1).offset > anchor.offset)
            --at;
        own.insert(at, anchor);
    }
    p_Anchors = own;
    p_AnchorUnits = Units();
    MarkChanged();
}

void IDML_Contents::NormalizeAnchors()
{
    const QList<Anchor> own = ResolvedAnchors();
    if (own.isEmpty()) return;
    bool inside = false;
    int32_t unit = 0;
    for (const auto& item : std::as_const(p_Contents)) {
        const int32_t length = UnitLength(item);
        if (item->Type() == CT::Hyperlink)
            for (const Anchor& anchor : own)
                inside = inside || (anchor.edge == Anchor::Edge::None && anchor.offset > unit &&
                                    anchor.offset < unit + length);
        unit += length;
    }
    if (!inside) return;
    p_Anchors.clear();
    p_AnchorUnits.clear();
    PlaceAnchors(own);
}

void IDML_Contents::MoveKeptNodesTo(const IDML_ContentsPtr& other)
{
    if (!other || other.get() == this || !HasKeptNodes()) return;
    const QString units = Units();
    QList<Anchor> anchors = TakeAnchors();
    MarkChanged();
    MapAnchors(anchors, units, other->Units());
    other->PlaceAnchors(anchors);
}

void IDML_Contents::DistributeKeptNodes(const KeptNodePlacer& placer)
{
    if (!placer || !HasKeptNodes()) return;
    const QList<Anchor> anchors = TakeAnchors();
    MarkChanged();
    // Each list takes its nodes at once, in the order they stood.
    QList<std::pair<IDML_ContentsPtr, QList<Anchor>>> targets;
    QList<Anchor> staying;
    for (Anchor anchor : anchors) {
        // Not a structured binding: a lambda below captures the list.
        const auto placed = placer(anchor.offset, anchor.edge);
        const IDML_ContentsPtr& list = placed.first;
        anchor.offset = std::max(placed.second, 0);
        if (!list || list.get() == this) {
            staying << anchor;
            continue;
        }
        auto found = std::find_if(targets.begin(), targets.end(),
                                  [&list](const auto& target) { return target.first == list; });
        if (found == targets.end()) {
            targets.append({list, {}});
            found = targets.end() - 1;
        }
        found->second << anchor;
    }
    for (const auto& [list, placed] : std::as_const(targets))
        list->PlaceAnchors(placed);
    PlaceAnchors(staying);
}

void IDML_Contents::ShareSourcesWith(const IDML_ContentsPtr& other)
{
    if (!other || other.get() == this || p_Sources.isEmpty()) return;
    QSet<const IDML_Content*> held;
    for (const auto& item : std::as_const(other->p_Contents))
        held.insert(item.get());
    for (const SourceNode& source : std::as_const(p_Sources)) {
        if (!held.contains(source.item)) continue;
        const bool known =
            std::any_of(other->p_Sources.cbegin(), other->p_Sources.cend(),
                        [&source](const SourceNode& kept) { return kept.item == source.item; });
        if (!known) other->p_Sources.append(source);
    }
}

// ---- Changes -------------------------------------------------------------------------

bool IDML_Contents::IsUnchanged()
{
    if (p_Changed || p_Element.IsNull()) return false;
    for (const auto& item : std::as_const(p_Contents)) {
        if (item->IsChanged()) return false;
        if (item->Type() != CT::Hyperlink) continue;
        const auto hyperlink = item->GetValue().ToObjectAs<IDML_Hyperlink>();
        if (!hyperlink || !hyperlink->IsUnchanged()) return false;
    }
    return true;
}

void IDML_Contents::UpdateNested(XmlDocument& document, VizuXMLExportOptions& options)
{
    for (const auto& item : std::as_const(p_Contents)) {
        switch (item->Type()) {
        case CT::Hyperlink:
            if (const auto hyperlink = item->GetValue().ToObjectAs<IDML_Hyperlink>())
                hyperlink->UpdateElement(document, options);
            break;
        case CT::Table:
        case CT::Footnote: {
            // Its writer may bring the element read up to date or make a new one.
            const auto writer = std::dynamic_pointer_cast<VizuXMLObj>(item->GetValue().ToObject());
            const XmlNode written = writer ? writer->GetXMLObject(document, options) : XmlNode();
            XmlNode source = SourceOf(item.get());
            XmlNode parent = source.Parent();
            if (written.IsNull() || source.IsNull() || written == source || parent.IsNull()) break;
            parent.InsertBefore(written, source);
            parent.RemoveChild(source);
            for (SourceNode& kept : p_Sources)
                if (kept.item == item.get()) kept.node = written;
            break;
        }
        case CT::PageItem:
            // Every attribute of the name goes, as RemoveAttributeKey takes them.
            if (XmlNode source = SourceOf(item.get()); !source.IsNull())
                source.RemoveAttributes(kParentPageItemParentStoryName);
            break;
        default:
            break;
        }
    }
}

// ---- Writing ---------------------------------------------------------------------

QList<IDML_Contents::Segment> IDML_Contents::GetElementSegments()
{
    QList<Segment> segments;
    int32_t first = 0;
    int32_t breakClass = 0;
    QLatin1StringView pageClass;
    // Text read as such (at its place from the start or the end) asks
    // nothing of the element: told without looking at the item.
    const auto count = static_cast<qsizetype>(p_Contents.size());
    const auto readCount = static_cast<qsizetype>(p_ReadItems.size());
    const auto isReadText = [&](qsizetype at, qsizetype readAt) {
        if (readAt < 0 || readAt >= readCount) return false;
        const ReadItem& read = p_ReadItems[static_cast<std::size_t>(readAt)];
        return read.content && read.item == p_Contents.at(at).get();
    };
    for (int32_t i = 0; i < p_Contents.size(); ++i) {
        if (isReadText(i, i) || isReadText(i, readCount - (count - i))) continue;
        const CT type = p_Contents.at(i)->Type();
        const int32_t itemBreak = BreakClass(type);
        const QLatin1StringView itemPage = PageNumberClass(type);
        const bool breakClash = itemBreak != 0 && breakClass != 0 && itemBreak != breakClass;
        const bool pageClash = !itemPage.isEmpty() && !pageClass.isEmpty() && itemPage != pageClass;
        if (breakClash || pageClash) {
            segments.append({first, i - 1});
            first = i;
            breakClass = 0;
            pageClass = {};
        }
        if (itemBreak != 0) breakClass = itemBreak;
        if (!itemPage.isEmpty()) pageClass = itemPage;
    }
    segments.append({first, GetBound()});
    return segments;
}

namespace {

// How an element read lays out its children: the text before each child and
// before its end tag; an element that had none takes the options' layout.
struct ChildLayout
{
    QString inner;
    QString closing;
};

ChildLayout LayoutOf(const XmlNode& element, VizuXMLExportOptions& options)
{
    ChildLayout layout;
    if (element.FirstChild().IsNull()) {
        layout.inner = EndOfLine() + options.GetLinePrefix();
        options.DecrementLinePrefix();
        layout.closing = EndOfLine() + options.GetLinePrefix();
        options.IncrementLinePrefix();
        return layout;
    }
    for (XmlNode child = element.FirstChild(); !child.IsNull(); child.MoveToNextSibling()) {
        if (!IDML_ConstUtil_XML::IsLayoutWhitespace(child) || child.NextSibling().IsNull()) continue;
        layout.inner = child.Value();
        break;
    }
    const XmlNode lastChild = element.LastChild();
    if (IDML_ConstUtil_XML::IsLayoutWhitespace(lastChild)) layout.closing = lastChild.Value();
    return layout;
}

} // namespace

// Writes the items of one segment and the kept nodes among them into a range
// or hyperlink element. A new element gets each child after a line break of
// the options; for the element read, the children are gathered for the caller
// to lay out as the element was, with "Content" elements read used again
// where what they hold did not change.
class IDML_Contents::Writer
{
public:
    struct Placed
    {
        XmlNode node;
        bool keptText = false;
    };

    Writer(IDML_Contents& list, const XmlNode& parent, XmlDocument& document, VizuXMLExportOptions& options,
           bool inPlace)
        : m_list(list), m_parent(parent), m_document(document), m_options(options), m_inPlace(inPlace)
    {
        m_frames.append({parent, XmlNode(), {}, {}});
    }

    void AddOriginal(const XmlNode& content) { m_originals[ContentSignature(content)].append(content); }

    // Lays the children out as the element read had them.
    static void LayOut(const XmlNode& element, const QList<Placed>& children, const ChildLayout& layout,
                       bool hasHead, XmlDocument& document)
    {
        XmlNode target = element;
        bool afterKeptText = false;
        for (const Placed& child : children) {
            if (!layout.inner.isEmpty() && !child.keptText && !afterKeptText)
                target.AppendChild(document.CreateTextNode(layout.inner));
            target.AppendChild(child.node);
            afterKeptText = child.keptText;
        }
        if ((!children.isEmpty() || hasHead) && !layout.closing.isEmpty() && !afterKeptText)
            target.AppendChild(document.CreateTextNode(layout.closing));
    }

    // The children placed into the range element itself.
    const QList<Placed>& Children() const { return m_frames.first().placed; }

    void Write(const Segment& segment, bool last)
    {
        const QList<IDML_ContentPtr>& items = m_list.p_Contents;
        m_anchors = m_list.ResolvedAnchors();
        int32_t unit = 0;
        // Places count only for kept nodes.
        for (int32_t i = 0; !m_anchors.isEmpty() && i < segment.first && i < items.size(); ++i)
            unit += UnitLength(items.at(i));
        // The nodes before this segment's first item belong to the segment before.
        while (segment.first > 0 && m_next < m_anchors.size() && m_anchors.at(m_next).offset < unit)
            ++m_next;
        for (int32_t i = segment.first; i <= segment.last && i < items.size(); ++i) {
            const IDML_ContentPtr& item = items.at(i);
            const int32_t length = UnitLength(item);
            while (m_next < m_anchors.size() && m_anchors.at(m_next).offset <= unit)
                WriteAnchor(m_anchors.at(m_next++));
            if (item->Type() == CT::Text)
                WriteText(item, unit, length);
            else
                WriteItem(item);
            unit += length;
        }
        if (last)
            while (m_next < m_anchors.size())
                WriteAnchor(m_anchors.at(m_next++));
        CloseContent();
        // A wrapper whose end lies beyond this segment ends with it.
        while (m_frames.size() > 1)
            FinishFrame();
    }

    bool breakTypeSet = false;
    bool pageNumberTypeSet = false;

private:
    static QString Method() { return QStringLiteral("IDML_Contents.Save"); }

    // The element written into: the range element or a wrapper inside it.
    struct Frame
    {
        XmlNode node;
        XmlNode wrapper; // the wrapper read it stands for; nil for the range element
        QList<Placed> placed;
        ChildLayout layout;
    };

    void Add(const XmlNode& node, bool keptText = false)
    {
        if (node.IsNull()) return;
        Frame& frame = m_frames.last();
        if (m_inPlace) {
            frame.placed.append({node, keptText});
            return;
        }
        VizuConstUtil_XML::AppendNewLine(frame.node, m_document, m_options);
        VizuConstUtil_XML::AppendNode(frame.node, node);
    }

    // The items up to the wrapper's end go inside it: in place the wrapper
    // read, its children written anew; else a copy of it without them.
    void OpenWrapper(const XmlNode& wrapper)
    {
        CloseContent();
        XmlNode node;
        if (m_inPlace) {
            node = IDML_ConstUtil_XML::InDocument(m_document, wrapper);
        } else {
            node = m_document.ImportNode(wrapper, false);
            Add(node);
        }
        m_options.IncrementLinePrefix();
        ChildLayout layout;
        if (m_inPlace) {
            layout = LayoutOf(node, m_options);
            while (!node.FirstChild().IsNull())
                node.RemoveChild(node.FirstChild());
        }
        m_frames.append({node, wrapper, {}, layout});
    }

    // Ends the wrapper, and any opened inside it that is still open; the end
    // of a wrapper not open here is passed over.
    void CloseWrapper(const XmlNode& wrapper)
    {
        qsizetype at = m_frames.size() - 1;
        while (at > 0 && m_frames.at(at).wrapper != wrapper)
            --at;
        if (at == 0) return;
        CloseContent();
        while (m_frames.size() > at)
            FinishFrame();
    }

    void FinishFrame()
    {
        const Frame frame = m_frames.takeLast();
        m_options.DecrementLinePrefix();
        if (!m_inPlace) {
            if (frame.node.ChildCount() > 0)
                VizuConstUtil_XML::AppendNewLine(frame.node, m_document, m_options);
            return;
        }
        LayOut(frame.node, frame.placed, frame.layout, false, m_document);
        Add(frame.node);
    }

    XmlNode IntoContent(bool startsNew)
    {
        if (m_content.IsNull() || startsNew) {
            CloseContent();
            m_content = m_document.CreateElement(QStringLiteral("Content"));
            Add(m_content);
            m_contentAt = m_frames.last().placed.size() - 1;
        }
        return m_content;
    }

    // Done with the open "Content": the one read takes its place when it holds the same.
    void CloseContent()
    {
        if (m_inPlace && !m_content.IsNull() && m_contentAt >= 0) {
            const QString signature = ContentSignature(m_content);
            auto found = m_originals.find(signature);
            // Only one still holding all it held: kept nodes may have moved out of it.
            if (found != m_originals.end() && !found->isEmpty() &&
                ContentSignature(found->first()) == signature)
                m_frames.last().placed[m_contentAt].node = found->takeFirst();
        }
        m_content = XmlNode();
        m_contentAt = -1;
    }

    void AppendText(const QString& text)
    {
        if (text.isEmpty()) return;
        VizuConstUtil_XML::AppendText(IntoContent(false), m_document,
                                      IDML_ConstUtil_XML::XmlSafeText(text, Method()), false);
    }

    void WriteInstruction(const IDML_ContentPtr& item, const char* data)
    {
        XmlNode(IntoContent(item->StartsContentElement()))
            .AppendChild(m_document.CreateProcessingInstruction(QStringLiteral("ACE"), QLatin1String(data)));
    }

    void WriteAnchor(const Anchor& anchor)
    {
        if (anchor.edge == Anchor::Edge::Start) {
            OpenWrapper(anchor.node);
            return;
        }
        if (anchor.edge == Anchor::Edge::End) {
            CloseWrapper(anchor.node);
            return;
        }
        const XmlNode node = m_inPlace ? IDML_ConstUtil_XML::InDocument(m_document, anchor.node)
                                       : m_document.ImportNode(anchor.node, true);
        if (anchor.inContent) {
            XmlNode(IntoContent(false)).AppendChild(node);
            return;
        }
        CloseContent();
        Add(node, node.Type() == XmlNodeType::Text);
    }

    // Text is cut where kept nodes stand inside it, so it is never written as one across them.
    void WriteText(const IDML_ContentPtr& item, int32_t unit, int32_t length)
    {
        const QString text = item->GetValue().ToText();
        if (item->StartsContentElement()) IntoContent(true);
        int32_t at = 0;
        while (m_next < m_anchors.size() && m_anchors.at(m_next).offset < unit + length) {
            const int32_t cut = m_anchors.at(m_next).offset - unit;
            AppendText(text.mid(at, cut - at));
            WriteAnchor(m_anchors.at(m_next++));
            at = cut;
        }
        AppendText(text.mid(at));
        // Text that was empty still opens its element, as the reader's empty "Content" did.
        if (text.isEmpty() && m_content.IsNull()) IntoContent(false);
    }

    // A second item of another page-number kind cannot be stated by the same element.
    bool PageNumberAllowed(CT type)
    {
        const QString wanted = PageNumberClass(type);
        if (!m_pageNumberWritten.isEmpty() && m_pageNumberWritten != wanted) {
            VizuModule_Log::LogError(
                Method() + QStringLiteral(" : Contents should not have more than one page number item."));
            return false;
        }
        SetRangeAttribute(kPageNumberType, wanted);
        pageNumberTypeSet = true;
        m_pageNumberWritten = wanted;
        return true;
    }

    void SetRangeAttribute(const QString& name, const QString& value)
    {
        if (m_inPlace)
            IDML_ConstUtil_XML::UpdateAttribute(m_parent, name, value);
        else
            VizuConstUtil_XML::SetAttribute(m_parent, name, value, true);
    }

    // The page item or text variable read for the item, or else the element of its text.
    XmlNode KeptElement(const IDML_ContentPtr& item, const QString& text)
    {
        const XmlNode source = m_list.SourceOf(item.get());
        if (!source.IsNull())
            return m_inPlace ? IDML_ConstUtil_XML::InDocument(m_document, source)
                             : m_document.ImportNode(source, true);
        return VizuConstUtil_XML::ImportXMLNodeVizu(m_document, m_options, text);
    }

    void WriteItem(const IDML_ContentPtr& item)
    {
        const CT type = item->Type();
        const Variant value = item->GetValue();
        XmlNode node;
        switch (type) {
        case CT::FootnoteText:
            WriteInstruction(item, "4");
            VizuConstUtil_XML::AppendText(
                m_content, m_document,
                QLatin1Char('\t') + IDML_ConstUtil_XML::XmlSafeText(value.ToText(), Method()), false);
            break;
        case CT::AutoPageNumber:
            WriteInstruction(item, "18");
            break;
        case CT::NextPageNumber:
        case CT::PrevPageNumber:
        case CT::TextVariableNumber:
            if (PageNumberAllowed(type)) WriteInstruction(item, "18");
            break;
        case CT::SectionMarker:
            WriteInstruction(item, "19");
            break;
        case CT::RightIndentTab:
            WriteInstruction(item, "8");
            break;
        case CT::IndentHereTab:
            WriteInstruction(item, "7");
            break;
        case CT::EndNestedStyle:
            WriteInstruction(item, "3");
            break;
        case CT::ParagraphBreak:
            CloseContent();
            node = m_document.CreateElement(QStringLiteral("Br"));
            break;
        case CT::NextColumnBreak:
        case CT::NextFrameBreak:
        case CT::NextPageBreak:
        case CT::NextOddPageBreak:
        case CT::NextEvenPageBreak:
            if (static_cast<int32_t>(m_breakWritten) != 0 && m_breakWritten != type) {
                VizuModule_Log::LogError(
                    Method() +
                    QStringLiteral(" : Contents should not have more than one paragraph break item."));
                break;
            }
            CloseContent();
            node = m_document.CreateElement(QStringLiteral("Br"));
            SetRangeAttribute(kParagraphBreakType, BreakTypeText(type));
            breakTypeSet = true;
            m_breakWritten = type;
            break;
        case CT::TextVariable: {
            if (!PageNumberAllowed(type)) break;
            const QString text = value.ToText();
            if (text.size() < 5) {
                VizuModule_Log::LogError(Method() +
                                         QStringLiteral(" : String value isn't a textvariable XML object."));
                break;
            }
            CloseContent();
            node = KeptElement(item, text);
            break;
        }
        case CT::PageItem: {
            const QString text = value.ToText();
            if (text.size() < 5) {
                VizuModule_Log::LogError(Method() +
                                         QStringLiteral(" : String value isn't a pageitem XML object."));
                break;
            }
            CloseContent();
            node = KeptElement(item, text);
            if (!node.IsNull()) VizuConstUtil_XML::RemoveAttributeKey(node, kParentPageItemParentStory);
            break;
        }
        case CT::PageItemGenerated:
            break;
        case CT::Hyperlink: {
            const auto hyperlink = value.ToObjectAs<IDML_Hyperlink>();
            if (!hyperlink) {
                VizuModule_Log::LogError(Method() +
                                         QStringLiteral(" : Contents value isn't an IDML_Hyperlink."));
                break;
            }
            CloseContent();
            node = m_inPlace ? hyperlink->UpdateElement(m_document, m_options)
                             : hyperlink->GetXMLObject(m_document, m_options);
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
                    Method() + (isTable ? QStringLiteral(" : Contents value isn't an IDML_Table.")
                                        : QStringLiteral(" : Contents value isn't an IDML_Footnote.")));
                break;
            }
            CloseContent();
            node = writer->GetXMLObject(m_document, m_options);
            break;
        }
        // Inside "Content", where the reader takes them from, so they read back as they were.
        case CT::CData:
            XmlNode(IntoContent(item->StartsContentElement()))
                .AppendChild(
                    m_document.CreateCDATASection(IDML_ConstUtil_XML::XmlSafeText(value.ToText(), Method())));
            break;
        case CT::Comment:
            XmlNode(IntoContent(item->StartsContentElement()))
                .AppendChild(
                    m_document.CreateComment(IDML_ConstUtil_XML::XmlSafeText(value.ToText(), Method())));
            break;
        default:
            VizuModule_Log::LogWarning(Method() + QStringLiteral(" : Unknown content type: ") +
                                       QString::number(static_cast<int32_t>(type)));
            break;
        }
        Add(node);
    }

    IDML_Contents& m_list;
    XmlNode m_parent;
    XmlDocument& m_document;
    VizuXMLExportOptions& m_options;
    const bool m_inPlace;
    QHash<QString, QList<XmlNode>> m_originals;
    QList<Frame> m_frames; // the range element first, the innermost wrapper last
    QList<Anchor> m_anchors;
    qsizetype m_next = 0;
    XmlNode m_content; // the open "Content" element
    qsizetype m_contentAt = -1;
    CT m_breakWritten = static_cast<CT>(0);
    QString m_pageNumberWritten;
};

void IDML_Contents::Save(const XmlNode& parent, XmlDocument& document, VizuXMLExportOptions& options)
{
    SaveSegment(parent, document, options, {0, GetBound()}, true);
}

void IDML_Contents::SaveSegment(const XmlNode& parent, XmlDocument& document, VizuXMLExportOptions& options,
                                const Segment& segment, bool last)
{
    NormalizeAnchors();
    Writer writer(*this, parent, document, options, false);
    writer.Write(segment, last);
}

void IDML_Contents::SaveInPlace(const XmlNode& element, XmlDocument& document, VizuXMLExportOptions& options,
                                const Segment& segment, bool last)
{
    NormalizeAnchors();
    if (segment.first == 0 && segment.last == GetBound() && last &&
        SaveChangedPart(element, document, options))
        return;
    XmlNode target = element;
    // The element's own layout: the text before its children and before its end tag.
    const ChildLayout layout = LayoutOf(target, options);

    Writer writer(*this, element, document, options, true);
    XmlNode properties;
    for (XmlNode child = target.FirstChild(); !child.IsNull(); child.MoveToNextSibling()) {
        if (!child.IsElement()) continue;
        if (properties.IsNull() && target.NameIs(QLatin1StringView("CharacterStyleRange")) &&
            child.NameIs(QLatin1StringView("Properties")))
            properties = child;
        else if (child.NameIs(QLatin1StringView("Content")))
            writer.AddOriginal(child);
        else if (IDML_ConstUtil_XML::IsWrapper(child))
            // The "Content" elements inside the wrappers are used again too.
            for (const XmlNode& content : IDML_ConstUtil_XML::RunElements(child, {QStringLiteral("Content")}))
                writer.AddOriginal(content);
    }
    // Everything after the range's own "Properties" is written anew.
    for (XmlNode child = properties.IsNull() ? target.FirstChild() : properties.NextSibling();
         !child.IsNull();) {
        const XmlNode next = child.NextSibling();
        target.RemoveChild(child);
        child = next;
    }
    writer.Write(segment, last);
    Writer::LayOut(target, writer.Children(), layout, !properties.IsNull(), document);
    if (!writer.breakTypeSet) VizuConstUtil_XML::RemoveAttributeKey(target, kParagraphBreakType);
    if (!writer.pageNumberTypeSet) VizuConstUtil_XML::RemoveAttributeKey(target, kPageNumberType);
}

// ---- Writing back what changed --------------------------------------------------

namespace {

// One child the writer makes of a list of text and breaks: a "Content" of
// the items first to last, or a "Br".
struct PlannedChild
{
    int32_t first = 0;
    int32_t last = 0;
    bool isBreak = false;
};

// The instruction an item stands as inside "Content", for the items whose
// instruction depends on nothing else; null for other items.
const char* InstructionData(CT type)
{
    switch (type) {
    case CT::AutoPageNumber:
        return "18";
    case CT::SectionMarker:
        return "19";
    case CT::RightIndentTab:
        return "8";
    case CT::IndentHereTab:
        return "7";
    case CT::EndNestedStyle:
        return "3";
    default:
        return nullptr;
    }
}

// Whether the writer puts the item into "Content" by itself: text, a
// comment, CDATA or one of the plain instructions.
bool IsPlainContentItem(CT type)
{
    return type == CT::Text || type == CT::CData || type == CT::Comment || InstructionData(type) != nullptr;
}

// The child the writer makes of the items from first on: a break, or the
// items one "Content" holds. False when one of them is neither plain content
// nor a paragraph break.
bool NextPlanned(const QList<IDML_ContentPtr>& items, int32_t first, PlannedChild& planned)
{
    const CT type = items.at(first)->Type();
    if (type == CT::ParagraphBreak) {
        planned = {first, first, true};
        return true;
    }
    if (!IsPlainContentItem(type)) return false;
    int32_t last = first;
    while (last + 1 < items.size()) {
        const IDML_ContentPtr& next = items.at(last + 1);
        const CT nextType = next->Type();
        if (nextType == CT::ParagraphBreak || next->StartsContentElement()) break;
        if (!IsPlainContentItem(nextType)) return false;
        ++last;
    }
    planned = {first, last, false};
    return true;
}

// The same for the child that ends with the item at last, where a child
// starts at floor.
bool PreviousPlanned(const QList<IDML_ContentPtr>& items, int32_t last, int32_t floor, PlannedChild& planned)
{
    const CT type = items.at(last)->Type();
    if (type == CT::ParagraphBreak) {
        planned = {last, last, true};
        return true;
    }
    if (!IsPlainContentItem(type)) return false;
    int32_t first = last;
    while (first > floor && !items.at(first)->StartsContentElement()) {
        const CT previous = items.at(first - 1)->Type();
        if (previous == CT::ParagraphBreak) break;
        if (!IsPlainContentItem(previous)) return false;
        --first;
    }
    planned = {first, last, false};
    return true;
}

// Calls use with the item's value as text, without a copy where it is one.
template <typename Use> bool WithText(const IDML_ContentPtr& item, Use use)
{
    const Variant& value = item->Value();
    if (const QString* text = value.TextIf()) return use(*text);
    return use(value.ToText());
}

// Whether each of the items stands in their "Content" as it is (the text of
// none changed on the way: not empty, no character XML cannot hold).
bool StandsAsItIs(const QList<IDML_ContentPtr>& items, const PlannedChild& planned)
{
    for (int32_t i = planned.first; i <= planned.last; ++i) {
        const IDML_ContentPtr& item = items.at(i);
        const CT type = item->Type();
        if (InstructionData(type)) continue;
        const bool asItIs = WithText(item, [&](const QString& text) {
            return IDML_ConstUtil_XML::IsXmlSafe(text) && (!text.isEmpty() || type != CT::Text);
        });
        if (!asItIs) return false;
    }
    return true;
}

// ContentSignature of the "Content" the writer makes of items that stand in
// it as they are.
QString PlannedSignature(const QList<IDML_ContentPtr>& items, const PlannedChild& planned)
{
    QString signature;
    for (int32_t i = planned.first; i <= planned.last; ++i) {
        const IDML_ContentPtr& item = items.at(i);
        const CT type = item->Type();
        if (const char* data = InstructionData(type)) {
            signature += QStringLiteral("pACE ") + QLatin1String(data);
        } else {
            signature += type == CT::Text ? u't' : type == CT::CData ? u'd' : u'c';
            signature += item->Value().ToText();
        }
        signature += QChar(0x1);
    }
    return signature;
}

// The length of PlannedSignature, without making it.
qsizetype PlannedSignatureLength(const QList<IDML_ContentPtr>& items, const PlannedChild& planned)
{
    qsizetype length = 0;
    for (int32_t i = planned.first; i <= planned.last; ++i) {
        const IDML_ContentPtr& item = items.at(i);
        if (const char* data = InstructionData(item->Type())) {
            length += 5 + static_cast<qsizetype>(std::strlen(data)) + 1;
            continue;
        }
        WithText(item, [&](const QString& text) {
            length += 1 + text.size() + 1;
            return true;
        });
    }
    return length;
}

// Whether PlannedSignature would be the signature, without making it.
bool PlannedSignatureIs(const QList<IDML_ContentPtr>& items, const PlannedChild& planned,
                        QStringView signature)
{
    qsizetype at = 0;
    // Told mostly by the first characters that differ: compared directly.
    const auto next = [&](auto expected) {
        const qsizetype size = expected.size();
        if (size > signature.size() - at || signature.sliced(at, size) != expected) return false;
        at += size;
        return true;
    };
    const auto nextChar = [&](char16_t c) {
        if (at >= signature.size() || signature[at] != c) return false;
        ++at;
        return true;
    };
    for (int32_t i = planned.first; i <= planned.last; ++i) {
        const IDML_ContentPtr& item = items.at(i);
        const CT type = item->Type();
        bool same = false;
        if (const char* data = InstructionData(type)) {
            same = next(QStringView(u"pACE ")) && next(QLatin1StringView(data));
        } else {
            const char16_t mark = type == CT::Text ? u't' : type == CT::CData ? u'd' : u'c';
            same = nextChar(mark) &&
                   WithText(item, [&](const QString& text) { return next(QStringView(text)); });
        }
        if (!same || !nextChar(0x1)) return false;
    }
    return at == signature.size();
}

// Whether the child of "Content" is what the writer makes of the item.
bool ChildIsItem(const XmlNode& child, const IDML_ContentPtr& item)
{
    const CT type = item->Type();
    XmlNodeType wanted = XmlNodeType::ProcessingInstruction;
    switch (type) {
    case CT::Text:
        wanted = XmlNodeType::Text;
        break;
    case CT::CData:
        wanted = XmlNodeType::CData;
        break;
    case CT::Comment:
        wanted = XmlNodeType::Comment;
        break;
    default:
        return child.Type() == wanted && child.NameIs(QLatin1StringView("ACE"), Qt::CaseSensitive) &&
               child.ValueIs(QString::fromLatin1(InstructionData(type)));
    }
    if (child.Type() != wanted) return false;
    return WithText(item, [&](const QString& text) { return child.ValueIs(text); });
}

// Whether the child is a "Content" the writer would use again for the items:
// one holding exactly what it would write of them.
bool ContentIsItems(const XmlChildWalk& node, const QList<IDML_ContentPtr>& items,
                    const PlannedChild& planned)
{
    if (!node.IsElement() || !node.NameIs(QLatin1StringView("Content"))) return false;
    if (!StandsAsItIs(items, planned)) return false;
    // Mostly text alone.
    if (planned.first == planned.last && items.at(planned.first)->Type() == CT::Text)
        return WithText(items.at(planned.first),
                        [&](const QString& text) { return node.HoldsTextAlone(text); });
    XmlNode child = node.Node();
    child.MoveToFirstChild();
    for (int32_t i = planned.first; i <= planned.last; ++i) {
        if (child.IsNull() || !ChildIsItem(child, items.at(i))) return false;
        child.MoveToNextSibling();
    }
    return child.IsNull();
}

// Below this many items the element's texts are not read through first.
constexpr qsizetype kTextsReadFrom = 32;

bool IsWhitespaceBytes(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// The first child that is not white space text.
XmlChildWalk FirstBeyondWhitespace(const XmlNode& element)
{
    XmlChildWalk head(element);
    while (!head.AtEnd() && head.IsWhitespaceText())
        head.Next();
    return head;
}

} // namespace

// Matches the element's children with what the writer would make of the
// items: from the start, then from the end down to what stays at the start;
// only the children between are written anew. The children are walked
// without a handle per step; handles are made of the places found before
// anything changes.
class IDML_Contents::ChangedPart
{
public:
    ChangedPart(IDML_Contents& list, const XmlNode& element, XmlDocument& document,
                VizuXMLExportOptions& options)
        : m_list(list), m_items(list.p_Contents), m_element(element), m_target(element), m_document(document),
          m_options(options), m_head(FirstBeyondWhitespace(m_target)),
          m_hasHead(m_target.NameIs(QLatin1StringView("CharacterStyleRange")) && !m_head.AtEnd() &&
                    m_head.IsElement() && m_head.NameIs(QLatin1StringView("Properties"))),
          m_layout(LayoutOf(m_target, options)), m_inner(m_layout.inner.toUtf8()),
          m_closing(m_layout.closing.toUtf8()),
          m_lineBreak(document.CreateElement(QStringLiteral("Br")).ToUtf8()),
          m_asLoaded(m_target.ChildrenAsLoaded()), m_readCount(static_cast<int32_t>(list.p_ReadItems.size())),
          m_innerIsWhitespace(IsWhitespaceBytes(m_inner)), m_count(static_cast<int32_t>(m_items.size())),
          m_closes(!m_layout.closing.isEmpty() && (m_count > 0 || m_hasHead)), m_last(m_count - 1)
    {
    }

    // False when what lies between holds more than plain items, and nothing was done.
    bool Write()
    {
        MatchStart();
        MatchEnd();
        if (!PlanBetween()) return false;
        if (!m_keptAtEnd.empty() && !EndIsKept()) {
            m_last = m_count - 1;
            m_boundary = m_closingNode;
        }
        Replace();
        return true;
    }

private:
    // Below an element no change reached since it was read, a child is told
    // from where it stands in the text read, and an item still the one read
    // at its place (counted from the start or the end, readAt) from a
    // "Content" of one text is not compared with that text again. Either
    // only holds where the full comparison holds too.

    // Whether the item at is the one read at readAt, unchanged, read as the
    // text alone of the "Content" node, which XML holds as it is.
    bool IsReadText(int32_t at, int32_t readAt, const XmlChildWalk& node) const
    {
        if (readAt < 0 || readAt >= m_readCount) return false;
        const ReadItem& read = m_list.p_ReadItems[static_cast<std::size_t>(readAt)];
        const IDML_ContentPtr& item = m_items.at(at);
        return read.content && read.content == node.Identity() && item.get() == read.item &&
               !item->IsChanged();
    }

    // Where the element's texts stand as they read, as most do, a text's
    // value tells that without its place in the text read: taken for long
    // lists, when first asked.
    bool StandsAsInner(const XmlChildWalk& node)
    {
        if (!m_textsAsRead) m_textsAsRead = m_items.size() >= kTextsReadFrom && m_target.TextsStandAsRead();
        return *m_textsAsRead ? node.ValueIs(m_inner) : node.StandsAs(m_inner);
    }

    // Whether the node is the layout the writer puts before a child. A text
    // standing as white space in the text read holds that white space.
    bool IsGap(const XmlChildWalk& node)
    {
        if (m_asLoaded && m_innerIsWhitespace && node.Type() == XmlNodeType::Text && StandsAsInner(node))
            return true;
        return node.IsWhitespaceText() && node.WritesAs(m_inner);
    }

    // Whether the node is the child the writer makes of the planned items.
    bool IsChild(const XmlChildWalk& node, const PlannedChild& planned, int32_t readAt) const
    {
        if (planned.isBreak) return (m_asLoaded && node.StandsAs(m_lineBreak)) || node.WritesAs(m_lineBreak);
        if (m_asLoaded && planned.first == planned.last && IsReadText(planned.first, readAt, node))
            return true;
        return ContentIsItems(node, m_items, planned);
    }

    // Whether the node lies after what stays at the start.
    bool IsFree(const XmlChildWalk& candidate) const
    {
        return !candidate.AtEnd() && candidate.Identity() != m_before;
    }

    // From the start: each child after the gap the layout puts before it.
    // The children before it were read as the items before it.
    void MatchStart()
    {
        XmlChildWalk node(m_target);
        if (m_hasHead) {
            node = m_head;
            node.Next();
        }
        m_before = m_hasHead ? m_head.Identity() : nullptr;
        m_firstBetween = node;
        PlannedChild planned;
        while (m_first < m_count && !node.AtEnd() && NextPlanned(m_items, m_first, planned)) {
            if (!m_inner.isEmpty()) {
                if (!IsGap(node)) break;
                node.Next();
            }
            if (node.AtEnd() || !IsChild(node, planned, planned.first)) break;
            m_before = node.Identity();
            node.Next();
            m_firstBetween = node;
            m_first = planned.last + 1;
        }
    }

    // From the end, down to what stays at the start: the closing layout,
    // then each child and the gap before it. The items of the "Content"
    // elements kept there, to tell whether the writer would have used them.
    void MatchEnd()
    {
        XmlChildWalk node(m_target, true);
        if (m_closes) {
            if (IsFree(node) && node.IsWhitespaceText() && node.WritesAs(m_closing)) {
                m_boundary = m_closingNode = node;
                node.Previous();
            } else {
                node = XmlChildWalk();
            }
        }
        PlannedChild planned;
        while (m_last >= m_first && IsFree(node) && PreviousPlanned(m_items, m_last, m_first, planned) &&
               IsChild(node, planned, m_readCount - (m_count - planned.last))) {
            XmlChildWalk gap = node;
            if (!m_inner.isEmpty()) {
                gap.Previous();
                if (!IsFree(gap) || !IsGap(gap)) break;
            }
            if (!planned.isBreak) {
                m_keptAtEnd.push_back(planned);
                m_keptLengths.push_back(PlannedSignatureLength(m_items, planned));
            }
            m_boundary = gap;
            node = gap;
            node.Previous();
            m_last = planned.first - 1;
        }
    }

    // What lies between: plain items only; any other "Properties" there
    // would be the range's own.
    bool PlanBetween()
    {
        PlannedChild planned;
        for (int32_t i = m_first; i <= m_last; i = planned.last + 1) {
            if (!NextPlanned(m_items, i, planned)) return false;
            m_between.append(planned);
        }
        for (XmlChildWalk child = m_firstBetween; !child.AtEnd() && !(child == m_boundary); child.Next())
            if (child.IsElement() && child.NameIs(QLatin1StringView("Properties"))) return false;
        return true;
    }

    // The writer given every child would use the same "Content" elements at
    // the end only when none of them holds what one between, made anew or
    // not used again, holds: else everything after the start is written anew.
    bool EndIsKept() const
    {
        QHash<QString, int> originals;
        for (XmlChildWalk child = m_firstBetween; !child.AtEnd() && !(child == m_boundary); child.Next())
            if (child.IsElement() && child.NameIs(QLatin1StringView("Content")))
                ++originals[ContentSignature(child.Node())];
        // Their signatures are of few lengths: a kept "Content" whose
        // signature is of another length holds none of them.
        std::vector<QString> loose;
        for (const PlannedChild& child : std::as_const(m_between)) {
            if (child.isBreak) continue;
            if (!StandsAsItIs(m_items, child)) return false;
            const QString signature = PlannedSignature(m_items, child);
            const auto found = originals.find(signature);
            if (found != originals.end() && found.value() > 0)
                --found.value();
            else
                loose.push_back(signature);
        }
        for (auto it = originals.cbegin(); it != originals.cend(); ++it)
            if (it.value() > 0) loose.push_back(it.key());
        std::sort(loose.begin(), loose.end(),
                  [](const QString& a, const QString& b) { return a.size() < b.size(); });
        for (std::size_t k = 0; k < m_keptAtEnd.size(); ++k) {
            const PlannedChild& kept = m_keptAtEnd[k];
            const qsizetype length = m_keptLengths[k];
            auto same = std::lower_bound(loose.cbegin(), loose.cend(), length,
                                         [](const QString& a, qsizetype b) { return a.size() < b; });
            for (; same != loose.cend() && same->size() == length; ++same)
                if (PlannedSignatureIs(m_items, kept, *same)) return false;
        }
        return true;
    }

    // What lies between goes; its "Content" elements are used again where they hold the same.
    void Replace()
    {
        const XmlNode end = m_boundary.Node();
        Writer writer(m_list, m_element, m_document, m_options, true);
        for (XmlNode child = m_firstBetween.Node(); !child.IsNull() && child != end;) {
            const XmlNode next = child.NextSibling();
            if (child.IsElement() && child.NameIs(QLatin1StringView("Content"))) writer.AddOriginal(child);
            m_target.RemoveChild(child);
            child = next;
        }
        if (m_first <= m_last) writer.Write({m_first, m_last}, false);
        for (const Writer::Placed& child : writer.Children()) {
            if (!m_layout.inner.isEmpty())
                m_target.InsertBefore(m_document.CreateTextNode(m_layout.inner), end);
            m_target.InsertBefore(child.node, end);
        }
        if (m_closes && end.IsNull()) m_target.AppendChild(m_document.CreateTextNode(m_layout.closing));
        VizuConstUtil_XML::RemoveAttributeKey(m_target, kParagraphBreakType);
        VizuConstUtil_XML::RemoveAttributeKey(m_target, kPageNumberType);
    }

    IDML_Contents& m_list;
    const QList<IDML_ContentPtr>& m_items;
    const XmlNode& m_element;
    XmlNode m_target;
    XmlDocument& m_document;
    VizuXMLExportOptions& m_options;
    // A range's own "Properties" stays; only layout may stand before it.
    const XmlChildWalk m_head;
    const bool m_hasHead;
    const ChildLayout m_layout;
    const QByteArray m_inner;
    const QByteArray m_closing;
    const QByteArray m_lineBreak;
    const bool m_asLoaded;
    const int32_t m_readCount;
    const bool m_innerIsWhitespace;
    std::optional<bool> m_textsAsRead;
    const int32_t m_count;
    const bool m_closes;

    int32_t m_first = 0;            // the first item written anew
    int32_t m_last;                 // the last item written anew
    const void* m_before = nullptr; // the last node that stays at the start
    XmlChildWalk m_firstBetween;    // the node after it
    XmlChildWalk m_boundary;        // the first node that stays at the end
    XmlChildWalk m_closingNode;
    std::vector<PlannedChild> m_keptAtEnd;
    std::vector<qsizetype> m_keptLengths; // their signatures' lengths, taken while the items are at hand
    QList<PlannedChild> m_between;
};

bool IDML_Contents::SaveChangedPart(const XmlNode& element, XmlDocument& document,
                                    VizuXMLExportOptions& options)
{
    if (!ResolvedAnchors().isEmpty()) return false;
    return ChangedPart(*this, element, document, options).Write();
}
