#include "idml/IDML_CharacterStyleRun.h"

#include "idml/IDML_Story.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"

#include <cstring>
#include <optional>
#include <QVarLengthArray>
#include <string_view>
#include <utility>

namespace {

bool NameIsOneOf(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* wanted : names)
        if (name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The formatting attributes the combined styles read by their plain names.
const QStringList& PlainNamedAttributes()
{
    static const QStringList names{QStringLiteral("Capitalization"), QStringLiteral("Justification"),
                                   QStringLiteral("Underline"),      QStringLiteral("Strikethru"),
                                   QStringLiteral("FillColor"),      QStringLiteral("FillTint"),
                                   QStringLiteral("PointSize"),      QStringLiteral("FontStyle")};
    return names;
}

QString FirstText(const XmlNode& node)
{
    const XmlNode text = node.FirstChildNamed(QStringLiteral("#text"));
    return text.IsNull() ? QString() : text.Value();
}

const QString kParentPageItemParentStory = QStringLiteral("ParentPageItemParentStory");
constexpr QLatin1StringView kParentPageItemParentStoryName("ParentPageItemParentStory");

bool IsLayoutSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The items of a range whose children, as loaded, are plain: "Content"
// elements each holding text alone and empty "Br" elements, white space
// between, its own "Properties" first. Nothing for anything else (another
// spelling, a comment, any other element), which the walk over the tree
// then tells: a long range of plain lines is told without a step per child.
std::optional<qsizetype> PlainItemsIn(QByteArrayView text)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    // Whether the text at the place starts with the word; past it when it does.
    const auto take = [&](std::string_view word) {
        if (static_cast<std::size_t>(end - at) < word.size() ||
            std::memcmp(at, word.data(), word.size()) != 0)
            return false;
        at += word.size();
        return true;
    };
    const auto skipSpace = [&] {
        while (at < end && IsLayoutSpace(*at))
            ++at;
    };
    skipSpace();
    if (take("<Properties>")) {
        constexpr std::string_view kEnd("</Properties>");
        const std::string_view rest(at, static_cast<std::size_t>(end - at));
        const std::size_t close = rest.find(kEnd);
        // One inside would end where this one seems to.
        if (close == std::string_view::npos ||
            rest.substr(0, close).find("<Properties") != std::string_view::npos)
            return std::nullopt;
        at += close + kEnd.size();
    }
    qsizetype items = 0;
    for (;; ++items) {
        skipSpace();
        if (at == end) return items;
        if (take("<Content>")) {
            // Text holds no '<': the next one begins the next tag.
            const void* tag = std::memchr(at, '<', static_cast<std::size_t>(end - at));
            if (!tag) return std::nullopt;
            at = static_cast<const char*>(tag);
            if (!take("</Content>")) return std::nullopt;
        } else if (!take("<Br/>") && !take("<Br />")) {
            return std::nullopt;
        }
    }
}

} // namespace

std::shared_ptr<IDML_CharacterStyleRun> IDML_CharacterStyleRun::New(const QString& id,
                                                                    const IDML_StylePtr& manualStyle,
                                                                    const IDML_StyleRunPtr& parent)
{
    auto run = std::make_shared<IDML_CharacterStyleRun>();
    run->Constructor(id, manualStyle, parent);
    return run;
}

void IDML_CharacterStyleRun::Constructor(const QString& id, const IDML_StylePtr& manualStyle,
                                         const IDML_StyleRunPtr& parent)
{
    Setup(id, parent);
    SetManualStyle(manualStyle);
}

void IDML_CharacterStyleRun::Setup(const QString& id, const IDML_StyleRunPtr& parent)
{
    IDML_StyleRun::Setup(id, parent);
    // No items yet: the list is made when the first is read or given.
    p_Contents.reset();
    p_ContentsPending = false;
    p_PendingPageItems.clear();
    p_PendingStoryID.clear();
    p_PendingWorkingRemoved = false;
}

void IDML_CharacterStyleRun::Destructor()
{
    IDML_StyleRun::Destructor();
    p_Contents.reset();
    p_ContentsPending = false;
    p_PendingPageItems.clear();
    p_PendingStoryID.clear();
    p_ManualStyle.reset();
    p_StylePending = false;
}

// ---- Loading ---------------------------------------------------------------------

namespace {

QString AppliedStyle(const XmlNode& node)
{
    // Mostly the same style over a story's ranges: one text for them all.
    thread_local XmlValueCache applied;
    return node.GetAttribute(QLatin1StringView("AppliedCharacterStyle"), applied);
}

} // namespace

void IDML_CharacterStyleRun::Load(const XmlNode& node)
{
    if (!VizuConstUtil_XML::CheckXMLObject(QStringLiteral("IDML_CharacterStyleRun.Load"), node, *this,
                                           QStringLiteral("XML Character Style Run Object")))
        return;
    p_ID = AppliedStyle(node);
    LoadContents(node);
    // Read from the element when first asked for: a story is mostly loaded
    // and written back without its ranges' formatting being looked at.
    p_StylePending = true;
    LoadedFrom(node);
}

void IDML_CharacterStyleRun::LoadContents(const XmlNode& node)
{
    // Text and the page items the range holds itself are read when first
    // asked for; what the story lists of other nested objects is read now.
    p_PendingPageItems.clear();
    p_PendingWorkingRemoved = false;
    WaitingRead read;
    bool pending = MayWait(node, read);
    QString storyID;
    if (pending && !read.pageItems.isEmpty()) {
        // Without a story to name them the read logs it, as it does for read items.
        storyID = ValidStoryID();
        pending = !storyID.isEmpty();
    }
    if (!pending) {
        p_Contents = IDML_Contents::New(weak_from_this().lock());
        p_Contents->Load(node);
        return;
    }
    MarkPageItems(read.pageItems, storyID);
    WaitForItems(read, storyID, false);
}

bool IDML_CharacterStyleRun::MayWait(const XmlNode& element, WaitingRead& read)
{
    return !HoldsNestedObjects(element, read.items, &read.pageItems);
}

void IDML_CharacterStyleRun::MarkPageItems(const QVarLengthArray<XmlNode, 1>& pageItems,
                                           const QString& storyID)
{
    for (const XmlNode& pageItem : pageItems)
        XmlNode(pageItem).SetWorkingAttribute(kParentPageItemParentStoryName, storyID);
}

void IDML_CharacterStyleRun::UnmarkPageItems(const QVarLengthArray<XmlNode, 1>& pageItems)
{
    for (const XmlNode& pageItem : pageItems)
        XmlNode(pageItem).RemoveAttributes(kParentPageItemParentStoryName);
}

void IDML_CharacterStyleRun::AppendPageItemTexts(const QVarLengthArray<XmlNode, 1>& pageItems,
                                                 const QString& storyID, QList<IDML_ElementText>& texts)
{
    for (const XmlNode& pageItem : pageItems)
        texts << IDML_ElementText(pageItem, kParentPageItemParentStory, storyID);
}

void IDML_CharacterStyleRun::WaitForItems(const WaitingRead& read, const QString& storyID, bool unmarked)
{
    p_PendingPageItems = read.pageItems;
    if (!read.pageItems.isEmpty()) p_PendingStoryID = storyID;
    p_ContentsPending = true;
    p_PendingItems = read.items + read.pageItems.size();
    p_PendingWorkingRemoved = unmarked && !read.pageItems.isEmpty();
}

std::shared_ptr<IDML_CharacterStyleRun>
IDML_CharacterStyleRun::NewFromWaitingRead(const WaitingRead& read, const QString& storyID, bool unmarked,
                                           const IDML_StyleRunPtr& parent)
{
    auto run = std::make_shared<IDML_CharacterStyleRun>();
    run->Setup(QString(), parent);
    run->p_ID = AppliedStyle(read.element);
    run->WaitForItems(read, storyID, unmarked);
    run->p_StylePending = true;
    run->LoadedFrom(read.element);
    run->p_WrapperDepth = read.wrapperDepth;
    return run;
}

void IDML_CharacterStyleRun::RemovePendingWorkingAttributes()
{
    UnmarkPageItems(p_PendingPageItems);
    p_PendingWorkingRemoved = !p_PendingPageItems.isEmpty();
}

bool IDML_CharacterStyleRun::HoldsNestedObjects(const XmlNode& node, qsizetype& items,
                                                QVarLengthArray<XmlNode, 1>* pageItems)
{
    // The names looked for, in the order they are told apart: items, the
    // range's own properties, what is looked into, and nested objects.
    static constexpr QLatin1StringView kNames[] = {
        QLatin1StringView("Content"),    QLatin1StringView("Br"),
        QLatin1StringView("Properties"), QLatin1StringView("HyperlinkTextSource"),
        QLatin1StringView("XMLElement"), QLatin1StringView("Table"),
        QLatin1StringView("Footnote"),   QLatin1StringView("TextVariableInstance"),
        QLatin1StringView("Textframe"),  QLatin1StringView("GraphicLine"),
        QLatin1StringView("Polygon"),    QLatin1StringView("Group"),
        QLatin1StringView("Rectangle"),  QLatin1StringView("Oval")};
    enum : qsizetype { kItems = 1, kProperties = 2, kLookedInto = 4, kFirstPageItem = 8 };
    // Hyperlink sources and XML elements are looked into; a stack, not recursion.
    QVarLengthArray<XmlNode, 8> pending;
    XmlNode parent = node;
    for (;;) {
        const bool own = parent == node;
        bool plainTried = false;
        for (XmlChildWalk child(parent); !child.AtEnd(); child.Next()) {
            if (!child.IsElement()) continue;
            const qsizetype at = child.IndexOfName(kNames);
            if (at < 0 || at == kProperties) continue;
            if (at <= kItems) {
                // A range that starts with an item is most often plain to its end.
                if (own && !std::exchange(plainTried, true)) {
                    if (const auto text = node.LoadedChildrenText())
                        if (const auto plain = PlainItemsIn(*text)) {
                            items = *plain;
                            return false;
                        }
                }
                if (own) ++items;
                continue;
            }
            if (at <= kLookedInto) {
                pending.push_back(child.Node());
                continue;
            }
            if (own && pageItems && at >= kFirstPageItem) {
                pageItems->push_back(child.Node());
                // The quick look at plain lines cannot pass a page item.
                plainTried = true;
                continue;
            }
            return true;
        }
        if (pending.isEmpty()) return false;
        parent = pending.back();
        pending.pop_back();
    }
}

const IDML_ContentsPtr& IDML_CharacterStyleRun::Contents()
{
    if (p_ContentsPending) {
        p_ContentsPending = false;
        p_Contents = IDML_Contents::New(weak_from_this().lock());
        p_Contents->ExpectItems(p_PendingItems);
        if (!p_Element.IsNull()) p_Contents->Load(p_Element);
        // The read set the working attribute again, which a write-back had taken off.
        if (p_PendingWorkingRemoved) RemovePendingWorkingAttributes();
        p_PendingPageItems.clear();
        p_PendingStoryID.clear();
        p_PendingWorkingRemoved = false;
    }
    return p_Contents;
}

void IDML_CharacterStyleRun::LoadStyle(const XmlNode& node)
{
    auto attributes = std::make_shared<Dictionary>();
    const int count = node.AttributeCount();
    for (int i = 0; i < count; ++i) {
        const XmlNode attribute = node.GetAttributeNode(i);
        const QString name = attribute.Name();
        if (NameIsOneOf(name, {"xmlns:xml", "AppliedCharacterStyle", "ParagraphBreakType", "PageNumberType"}))
            continue;
        attributes->SetValue(QStringLiteral("XML_ATTRIBUTE:") + name, Variant(attribute.Value()));
        for (const QString& plain : PlainNamedAttributes())
            if (plain.compare(name, Qt::CaseInsensitive) == 0)
                attributes->SetValue(plain, Variant(attribute.Value()));
    }
    const XmlNode properties = VizuConstUtil_XML::GetChildXMLNode(node, QStringLiteral("Properties"));
    if (!properties.IsNull()) {
        for (XmlNode child = properties.FirstChild(); !child.IsNull(); child.MoveToNextSibling()) {
            const QString name = child.Name();
            if (NameIsOneOf(name, {"#text", "#comment"})) continue;
            attributes->SetValue(QStringLiteral("XML_PROPERTY:") + name, Variant(child.ToString()));
            if (NameIsOneOf(name, {"AppliedFont"}))
                attributes->SetValue(QStringLiteral("FontName"), Variant(FirstText(child)));
        }
    }
    p_ManualStyle = attributes->Count() == 0 ? IDML_StylePtr() : IDML_Style::New(QString(), attributes);
}

// ---- Writing ---------------------------------------------------------------------

QStringList IDML_CharacterStyleRun::GetXMLTags()
{
    static const QStringList tags{QStringLiteral("CharacterStyleRange")};
    return tags;
}

QStringList IDML_CharacterStyleRun::GetXMLChildTags()
{
    return {};
}

XmlNode IDML_CharacterStyleRun::GetXMLProperties(XmlDocument& document, VizuXMLExportOptions& options)
{
    return BuildProperties(GetManualStyle(), document, options);
}

XmlNode IDML_CharacterStyleRun::BuildElement(XmlDocument& document, VizuXMLExportOptions& options,
                                             const IDML_Contents::Segment& segment, bool last, bool whole)
{
    XmlNode element = document.CreateElement(QStringLiteral("CharacterStyleRange"));
    WriteAppliedStyle(element, QStringLiteral("AppliedCharacterStyle"));
    WriteKeptAttributes(GetManualStyle(), element);
    options.IncrementLinePrefix();
    const XmlNode properties = GetXMLProperties(document, options);
    if (!properties.IsNull() && properties.ChildCount() > 0) {
        VizuConstUtil_XML::AppendNewLine(element, document, options);
        VizuConstUtil_XML::AppendNode(element, properties);
    }
    if (Contents() && (!Contents()->IsEmpty() || Contents()->HasKeptNodes())) {
        if (whole)
            Contents()->Save(element, document, options);
        else
            Contents()->SaveSegment(element, document, options, segment, last);
    }
    options.DecrementLinePrefix();
    if (element.ChildCount() > 0) VizuConstUtil_XML::AppendNewLine(element, document, options);
    RestoreAttributeOrder(element);
    return element;
}

XmlNode IDML_CharacterStyleRun::GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options)
{
    return BuildElement(document, options, {0, GetContentsBound()}, true, true);
}

void IDML_CharacterStyleRun::UpdateElements(XmlDocument& document, VizuXMLExportOptions& options,
                                            ElementList& elements)
{
    // Items never read are as they were read: nothing of the range changed but its style or ID.
    if (WritesInPlace(document) && p_ContentsPending && !p_StyleChanged && p_ID == p_LoadedID) {
        RemovePendingWorkingAttributes();
        elements << p_Element;
        return;
    }
    if (!WritesInPlace(document) || !Contents()) {
        AppendAll(elements, GetXMLObjects(document, options));
        return;
    }
    const bool unchanged = Contents()->GetElement() == p_Element && Contents()->IsUnchanged();
    // The formatting is not read here: what changes below (the applied style,
    // the break and page number types, what follows the range's own
    // "Properties") is none of it.
    UpdateAppliedStyle(QStringLiteral("AppliedCharacterStyle"));
    options.IncrementLinePrefix();
    if (p_StyleChanged)
        UpdateKeptStyle(p_ManualStyle,
                        {QStringLiteral("AppliedCharacterStyle"), QStringLiteral("ParagraphBreakType"),
                         QStringLiteral("PageNumberType")},
                        document, options);
    if (unchanged) {
        Contents()->UpdateNested(document, options);
        options.DecrementLinePrefix();
        elements << p_Element;
        return;
    }
    const QList<IDML_Contents::Segment> segments = Contents()->GetElementSegments();
    Contents()->SaveInPlace(p_Element, document, options, segments.first(), segments.size() == 1);
    options.DecrementLinePrefix();
    elements << p_Element;
    for (qsizetype i = 1; i < segments.size(); ++i)
        elements << BuildElement(document, options, segments.at(i), i + 1 == segments.size(), false);
}

QList<XmlNode> IDML_CharacterStyleRun::GetXMLObjects(XmlDocument& document, VizuXMLExportOptions& options)
{
    if (!Contents()) return {GetXMLObject(document, options)};
    const QList<IDML_Contents::Segment> segments = Contents()->GetElementSegments();
    QList<XmlNode> elements;
    for (qsizetype i = 0; i < segments.size(); ++i)
        elements << BuildElement(document, options, segments.at(i), i + 1 == segments.size(), false);
    return elements;
}

// ---- Contents and style -------------------------------------------------------

void IDML_CharacterStyleRun::SetContents(const IDML_ContentsPtr& contents)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("IDML_CharacterStyleRun.SetContents"),
                                              Variant(contents), QStringLiteral("Contents"), false))
        return;
    if (const IDML_ContentsPtr& former = Contents()) former->MoveKeptNodesTo(contents);
    p_Contents = contents;
    p_Contents->SetParent(weak_from_this().lock());
}

IDML_ContentsPtr IDML_CharacterStyleRun::GetContents()
{
    return Contents();
}

int32_t IDML_CharacterStyleRun::GetContentsBound()
{
    return Contents() ? Contents()->GetBound() : -1;
}

IDML_Global::e_IDML_ContentType IDML_CharacterStyleRun::GetContentType(int32_t index)
{
    return Contents() ? Contents()->GetContentType(index) : static_cast<IDML_Global::e_IDML_ContentType>(0);
}

Variant IDML_CharacterStyleRun::GetContentValue(int32_t index)
{
    return Contents() ? Contents()->GetContentValue(index) : Variant();
}

void IDML_CharacterStyleRun::EnsureManualStyle()
{
    if (!p_StylePending) return;
    p_StylePending = false;
    if (!p_Element.IsNull()) LoadStyle(p_Element);
}

IDML_StylePtr IDML_CharacterStyleRun::GetManualStyle()
{
    EnsureManualStyle();
    return p_ManualStyle;
}

QString IDML_CharacterStyleRun::GetManualStyleID()
{
    EnsureManualStyle();
    return p_ManualStyle ? p_ManualStyle->cp_ID() : QString();
}

bool IDML_CharacterStyleRun::HasManualStyle()
{
    EnsureManualStyle();
    return static_cast<bool>(p_ManualStyle);
}

void IDML_CharacterStyleRun::SetManualStyle(const IDML_StylePtr& manualStyle)
{
    EnsureManualStyle();
    if (manualStyle == p_ManualStyle) return;
    if (!manualStyle || !p_ManualStyle || !manualStyle->Equals(p_ManualStyle)) p_StyleChanged = true;
    p_ManualStyle = manualStyle;
}

QList<std::shared_ptr<IDML_CharacterStyleRun>> IDML_CharacterStyleRun::GetCharacterStyleRuns()
{
    return {std::static_pointer_cast<IDML_CharacterStyleRun>(shared_from_this())};
}

QStringList IDML_CharacterStyleRun::GetNestedPageItemXMLStrings()
{
    // Items still to be read hold no page items unless they were listed.
    if (p_ContentsPending && p_PendingPageItems.isEmpty()) return {};
    return Contents() ? Contents()->GetNestedPageItemXMLStrings() : QStringList();
}

QList<IDML_StoryObjPtr> IDML_CharacterStyleRun::GetNestedStoryObjects()
{
    // Items still to be read hold none: ranges holding them are read at once.
    if (p_ContentsPending) return {};
    return Contents() ? Contents()->GetNestedStoryObjects() : QList<IDML_StoryObjPtr>();
}

QStringList IDML_CharacterStyleRun::GetNestedTextVariableXMLStrings()
{
    // Items still to be read hold none: ranges holding them are read at once.
    if (p_ContentsPending) return {};
    return Contents() ? Contents()->GetNestedTextVariableXMLStrings() : QStringList();
}

void IDML_CharacterStyleRun::AppendNested(QList<IDML_StoryObjPtr>& objects,
                                          QList<IDML_ElementText>& pageItems,
                                          QList<IDML_ElementText>& textVariables)
{
    // Items still to be read hold no nested objects but the page items listed.
    if (p_ContentsPending) {
        AppendPageItemTexts(p_PendingPageItems, p_PendingStoryID, pageItems);
        return;
    }
    if (Contents()) Contents()->AppendNested(objects, pageItems, textVariables);
}

QString IDML_CharacterStyleRun::ToString()
{
    return Contents() ? Contents()->ToString() : QString();
}
