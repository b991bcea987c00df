/*
 * Keeps the tree of style runs under a story and writes it back to XML. Parents hold their
 * children in p_StyleRuns, while children point back through weak links, which GetStory climbs
 * until a run answers AsStory. Queries and text are gathered by asking each child in order.
 * Writing either builds a new element with AppendChildElements or updates the one read with
 * UpdateChildElements; p_Element, p_LoadedID and p_ChildrenChanged record what was read and
 * whether the children have changed since.
 */
#include "idml/IDML_StyleRun.h"

#include "framework/EndOfLine.h"
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "idml/IDML_Story.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"

#include <algorithm>
#include <unordered_map>

void IDML_StyleRun::Constructor(const QString& id, const IDML_StyleRunPtr& parent)
{
    Setup(id, parent);
}

// The parent is linked before Load, so that loading can already climb to the story through it.
void IDML_StyleRun::Constructor(const XmlNode& node, const IDML_StyleRunPtr& parent)
{
    Setup(QString(), parent);
    Load(node);
}

void IDML_StyleRun::Setup(const QString& id, const IDML_StyleRunPtr& parent)
{
    p_ID = id;
    // The store is made with its first value; most runs never hold one.
    p_Attributes.reset();
    p_AttributesDropped = false;
    if (parent) AddParent(parent);
}

// ---- Linking -----------------------------------------------------------------

void IDML_StyleRun::PruneParents()
{
    p_Parents.erase(std::remove_if(p_Parents.begin(), p_Parents.end(),
                                   [](const std::weak_ptr<IDML_StyleRun>& link) { return link.expired(); }),
                    p_Parents.end());
}

// Sets only the back-link; the parent's own list is left alone. Adding the same parent twice has
// no effect.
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
    EnsureRuns();
    p_StyleRuns.append(child);
    // Makes the next UpdateChildElements match runs to their elements afresh instead of trusting
    // the places they were read from.
    p_ChildrenChanged = true;
    // A run read under this one links back to it already: no handle made of this run.
    const bool linked = std::any_of(child->p_Parents.cbegin(), child->p_Parents.cend(),
                                    [this](const auto& link) { return link.lock().get() == this; });
    if (!linked) child->AddParent(shared_from_this());
}

void IDML_StyleRun::RemoveParent(const IDML_StyleRun* parent)
{
    // The test of parent matters: an expired link also locks to null and would otherwise match a
    // null argument.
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
    EnsureRuns();
    if (index < 0 || index >= p_StyleRuns.size()) return;
    // The handle taken here keeps the child alive until its back-link is removed, even if the list
    // was its last owner.
    const IDML_StyleRunPtr child = p_StyleRuns.takeAt(index);
    p_ChildrenChanged = true;
    child->RemoveParent(this);
}

void IDML_StyleRun::Clear()
{
    EnsureRuns();
    p_StyleRuns.clear();
    p_ChildrenChanged = true;
}

// ---- Queries -----------------------------------------------------------------

bool IDML_StyleRun::HasParent()
{
    PruneParents();
    return !p_Parents.empty();
}

// With several living parents the one linked last is returned, after a warning; with none the
// result is null.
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
    // Asked of every range read that anchors an object: one look per level.
    IDML_StyleRunPtr run = shared_from_this();
    for (;;) {
        // The returned pointer shares ownership with the run while pointing at its story part, so
        // no cast is needed and the story stays alive for the caller.
        if (IDML_Story* story = run->AsStory()) return {std::move(run), story};
        // Nearly every run has one back-link: read once, not pruned and read again.
        if (run->p_Parents.size() == 1) {
            IDML_StyleRunPtr parent = run->p_Parents.front().lock();
            if (!parent) {
                run->PruneParents();
                return {};
            }
            run = std::move(parent);
            continue;
        }
        if (!run->HasParent()) return {};
        IDML_StyleRunPtr parent = run->GetCurrentParent();
        if (!parent) return {};
        run = std::move(parent);
    }
}

QString IDML_StyleRun::ValidStoryID()
{
    // What makes a story valid, asked without the messages of its check.
    const std::shared_ptr<IDML_Story> story = GetStory();
    // An empty story ID needs no test of its own, as it is returned as empty text anyway.
    if (!story || !story->GetPositionInTable()) return {};
    return story->cp_ID();
}

// Unlike ValidStoryID this asks for no position in a table, so a story without one still gives its
// ID.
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
    EnsureRuns();
    if (index < 0 || index >= p_StyleRuns.size())
        throw OutOfBoundsException(QStringLiteral("IDML_StyleRun.GetStyleRun : index ") +
                                   QString::number(index) + QStringLiteral(" outside the style runs"));
    return p_StyleRuns.at(index);
}

// The index of the last run, so -1 when there are none.
int32_t IDML_StyleRun::GetStyleRunsUbound()
{
    EnsureRuns();
    return static_cast<int32_t>(p_StyleRuns.size()) - 1;
}

QStringList IDML_StyleRun::GetStyleRunIDs()
{
    EnsureRuns();
    QStringList ids;
    for (const auto& run : p_StyleRuns)
        ids << run->cp_ID();
    return ids;
}

// ---- Gathering over the subtree -------------------------------------------

namespace {

// Most runs have one child that gives anything: its list is taken, not copied.
template <typename List> void AppendGathered(List& gathered, List&& more)
{
    // The second parameter binds only to a temporary here: passing a named list does not compile,
    // so the move cannot empty a list the caller still uses.
    if (gathered.isEmpty())
        gathered = std::move(more);
    else
        gathered << more;
}

} // namespace

// A plain run has nothing of its own to give: it joins the answers of its children in their order.
// The other gathering methods below follow the same pattern.
QList<std::shared_ptr<IDML_ParagraphStyleRun>> IDML_StyleRun::GetParargaphStyleRuns()
{
    EnsureRuns();
    QList<std::shared_ptr<IDML_ParagraphStyleRun>> runs;
    for (const auto& child : p_StyleRuns)
        AppendGathered(runs, child->GetParargaphStyleRuns());
    return runs;
}

QList<std::shared_ptr<IDML_CharacterStyleRun>> IDML_StyleRun::GetCharacterStyleRuns()
{
    EnsureRuns();
    QList<std::shared_ptr<IDML_CharacterStyleRun>> runs;
    for (const auto& child : p_StyleRuns)
        AppendGathered(runs, child->GetCharacterStyleRuns());
    return runs;
}

QList<IDML_StoryObjPtr> IDML_StyleRun::GetNestedStoryObjects()
{
    EnsureRuns();
    QList<IDML_StoryObjPtr> objects;
    for (const auto& child : p_StyleRuns)
        AppendGathered(objects, child->GetNestedStoryObjects());
    return objects;
}

QStringList IDML_StyleRun::GetNestedPageItemXMLStrings()
{
    EnsureRuns();
    QStringList texts;
    for (const auto& child : p_StyleRuns)
        AppendGathered(texts, child->GetNestedPageItemXMLStrings());
    return texts;
}

// Collects all three kinds in a single walk. The caller's lists are appended to, not cleared, so
// each keeps the order of the runs.
void IDML_StyleRun::AppendNested(QList<IDML_StoryObjPtr>& objects, QList<IDML_ElementText>& pageItems,
                                 QList<IDML_ElementText>& textVariables)
{
    EnsureRuns();
    for (const auto& child : std::as_const(p_StyleRuns))
        child->AppendNested(objects, pageItems, textVariables);
}

QStringList IDML_StyleRun::GetNestedTextVariableXMLStrings()
{
    EnsureRuns();
    QStringList texts;
    for (const auto& child : p_StyleRuns)
        AppendGathered(texts, child->GetNestedTextVariableXMLStrings());
    return texts;
}

// ---- Text --------------------------------------------------------------------

QString IDML_StyleRun::ToString()
{
    EnsureRuns();
    QString text;
    for (const auto& child : p_StyleRuns)
        text += child->ToString();
    return text;
}

// Counts UTF-16 units, and builds the whole text of the subtree at every call; IsEmpty costs the
// same.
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
    // A run that was torn down raises here, whereas one that merely holds no store yet logs an
    // error and gives empty text.
    if (p_AttributesDropped)
        throw NilObjectException(QStringLiteral("IDML_StyleRun.Attrib : No attributes."));
    if (!p_Attributes || !p_Attributes->HasKey(key)) {
        VizuModule_Log::LogError(QStringLiteral("IDML_StyleRun.Attrib : Invalid IDML_StyleRun attribute: ") +
                                 key);
        return Variant(QString());
    }
    return Variant(p_Attributes->Value(key).ToText());
}

void IDML_StyleRun::Attrib(const QString& key, const Variant& value)
{
    // The key is tested first, so an unknown key is ignored even after tear-down, while a known
    // one then raises.
    if (!AttribKeys().contains(key, Qt::CaseInsensitive)) return;
    if (p_AttributesDropped)
        throw NilObjectException(QStringLiteral("IDML_StyleRun.Attrib : No attributes."));
    if (!p_Attributes) p_Attributes = std::make_shared<Dictionary>();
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

// Turns a null element into an empty list, so that callers can append the result without testing
// it.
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

// Records the present state as the one the element holds. UpdateAppliedStyle compares against the
// ID kept here, and any run added afterwards sets p_ChildrenChanged again.
void IDML_StyleRun::LoadedFrom(const XmlNode& element)
{
    p_Element = element;
    p_LoadedID = p_ID;
    p_ChildrenChanged = false;
}

// Adds a run read from this run's element and remembers how many wrappers it stood in, which
// decides its indentation when written. A child that has any parent link is taken to be linked to
// this run; that is not checked.
void IDML_StyleRun::AddLoadedStyleRun(const IDML_StyleRunPtr& child, int wrapperDepth)
{
    if (!child) return;
    EnsureRuns();
    child->p_WrapperDepth = wrapperDepth;
    // Made under this run, the child links back to it already: no look at its links.
    if (child->p_Parents.empty()) {
        AddStyleRun(child);
        return;
    }
    p_StyleRuns.append(child);
    p_ChildrenChanged = true;
}

// True only when the run has an element and that element belongs to the given document. Otherwise
// the run has no place of its own there.
bool IDML_StyleRun::WritesInPlace(XmlDocument& document) const
{
    return !p_Element.IsNull() && document.Contains(p_Element);
}

// Fills a newly built element: the kept children of the element read are merged between the
// elements of the runs, by the index of the run they precede. Returns whether anything was
// appended.
bool IDML_StyleRun::AppendChildElements(const XmlNode& element, XmlDocument& document,
                                        VizuXMLExportOptions& options)
{
    bool appended = false;
    EnsureRuns();
    const auto append = [&](const XmlNode& node) {
        if (node.IsNull()) return;
        VizuConstUtil_XML::AppendNewLine(element, document, options);
        VizuConstUtil_XML::AppendNode(element, node);
        appended = true;
    };
    const QList<IDML_ConstUtil_XML::KeptNode> kept =
        p_Element.IsNull() ? QList<IDML_ConstUtil_XML::KeptNode>()
                           : IDML_ConstUtil_XML::KeptChildren(p_Element, GetXMLChildTags());
    qsizetype cursor = 0;
    for (int32_t i = 0; i < p_StyleRuns.size(); ++i) {
        // Kept nodes are imported as deep copies, so the element they were read from keeps its
        // own.
        for (const auto& node : IDML_ConstUtil_XML::TakeKeptBefore(kept, cursor, i, false))
            append(document.ImportNode(node.node, true));
        for (const XmlNode& child : p_StyleRuns.at(i)->GetXMLObjects(document, options))
            append(child);
    }
    for (const auto& node : IDML_ConstUtil_XML::TakeKeptBefore(kept, cursor, 0, true))
        append(document.ImportNode(node.node, true));
    return appended;
}

void IDML_StyleRun::UpdateElements(XmlDocument& document, VizuXMLExportOptions& options,
                                   ElementList& elements)
{
    AppendAll(elements, GetXMLObjects(document, options));
}

// Brings the children of an element up to date where they stand. First every run writes its
// elements into one list. If the runs are unchanged and each returned the very element it was read
// from, nothing in the tree has to move. Otherwise runs are matched to the places found below the
// element, new elements are put into free places or after the run before, and places left without
// a run are removed.
void IDML_StyleRun::UpdateChildElements(const XmlNode& element, XmlDocument& document,
                                        VizuXMLExportOptions& options)
{
    namespace X = IDML_ConstUtil_XML;
    EnsureRuns();
    const qsizetype runs = p_StyleRuns.size();
    // All runs' elements in one list; first[r] is where run r's begin. Each
    // run writes at the depth of the wrappers it stands in, or will stand in.
    ElementList all;
    all.reserve(runs);
    // Most ranges hold a few runs: their places are kept without a block of their own.
    QVarLengthArray<qsizetype, 8> first;
    // The extra entry closes the last run's range. Three runs giving 1, 2 and 0 elements make
    // first 0, 1, 3, 3, so run 1 owns entries 1 and 2 and run 2 owns none.
    first.reserve(runs + 1);
    const auto write = [&](const IDML_StyleRunPtr& run, int depth) {
        first.push_back(all.size());
        for (int d = 0; d < depth; ++d)
            options.IncrementLinePrefix();
        run->UpdateElements(document, options, all);
        for (int d = 0; d < depth; ++d)
            options.DecrementLinePrefix();
        // Runs as read write their own elements where they stand.
        return all.size() == first.back() + 1 && all.last() == run->p_Element;
    };

    // The run elements below the element, inside wrappers too, and which run
    // stands in which.
    QList<XmlNode> places;
    std::vector<char> taken; // 1: a run stands there; 2: a new run took its place.
    std::vector<qsizetype> ownSlot;
    // Fills places, taken and ownSlot together. A run gets -1, and is then treated as new, when
    // its element is not in this document, does not stand below this element, or was already
    // claimed by an earlier run.
    const auto findPlaces = [&] {
        places = X::RunElements(element, GetXMLChildTags());
        std::unordered_map<const void*, qsizetype> slotIndex;
        for (qsizetype i = 0; i < places.size(); ++i)
            slotIndex.emplace(places.at(i).Identity(), i);
        taken.assign(static_cast<std::size_t>(places.size()), 0);
        ownSlot.assign(static_cast<std::size_t>(runs), -1);
        for (qsizetype r = 0; r < runs; ++r) {
            const IDML_StyleRunPtr& run = p_StyleRuns.at(r);
            if (!run->WritesInPlace(document)) continue;
            const auto found = slotIndex.find(run->p_Element.Identity());
            if (found == slotIndex.end() || taken[static_cast<std::size_t>(found->second)]) continue;
            ownSlot[static_cast<std::size_t>(r)] = found->second;
            taken[static_cast<std::size_t>(found->second)] = 1;
        }
    };

    if (!p_ChildrenChanged) {
        // The runs read from this element, each standing where it was read.
        bool allInPlace = true;
        // The call to write stands on the left so that every run is written, even after one was
        // found not to be in place.
        for (const IDML_StyleRunPtr& run : std::as_const(p_StyleRuns))
            allInPlace = write(run, run->p_WrapperDepth) && allInPlace;
        first.push_back(all.size());
        if (allInPlace) return;
        findPlaces();
    } else {
        findPlaces();
        // The places the loop below gives the new runs: a free place next, or after the run before.
        std::vector<char> claimed = taken;
        qsizetype cursor = 0;
        int previousDepth = -1;
        // Rehearses the placing loop, because a run's depth must be known before it is written.
        // Take places A, B, C with runs in A and C and a new run between them: after A the cursor
        // is 1, B is free, so the new run gets B's depth and the cursor moves to 2. Had B been
        // taken, it would get the depth of the run before. Both loops must choose places alike, or
        // the indentation will not fit.
        for (qsizetype r = 0; r < runs; ++r) {
            const IDML_StyleRunPtr& run = p_StyleRuns.at(r);
            const qsizetype own = ownSlot[static_cast<std::size_t>(r)];
            int depth = 0;
            if (own >= 0) {
                depth = run->p_WrapperDepth;
                cursor = own + 1;
            } else if (cursor < places.size() && !claimed[static_cast<std::size_t>(cursor)]) {
                depth = X::WrapperDepth(places.at(cursor), element);
                // Marked only in the copy; taken has to stay as it was for the placing loop to
                // find the same place free.
                claimed[static_cast<std::size_t>(cursor++)] = 2;
            } else if (previousDepth >= 0) {
                depth = previousDepth;
            } else if (!places.isEmpty()) {
                depth = X::WrapperDepth(places.first(), element);
            }
            write(run, depth);
            previousDepth = depth;
        }
        first.push_back(all.size());
    }

    // A run that stood nowhere before: after the run before it, in that run's
    // wrapper and layout; or, with no run read at all, before the element's
    // closing layout.
    const XmlNode closing = X::IsLayoutWhitespace(element.LastChild()) ? element.LastChild() : XmlNode();
    bool addedWithoutRuns = false;
    XmlNode previous;
    // Inserts a node for which no free place was next, and makes it the new previous, so that
    // further nodes follow it in order.
    const auto insertAfterPrevious = [&](const XmlNode& node) {
        if (!previous.IsNull()) {
            XmlNode parent = previous.Parent();
            // Fetched before anything is inserted: layout and node both go in front of this
            // sibling, which puts them in the right order behind the previous element.
            const XmlNode reference = previous.NextSibling();
            const QString layout = X::LayoutBefore(previous);
            if (!layout.isEmpty()) parent.InsertBefore(document.CreateTextNode(layout), reference);
            parent.InsertBefore(node, reference);
        } else if (!places.isEmpty()) {
            const XmlNode firstPlace = places.first();
            XmlNode parent = firstPlace.Parent();
            const XmlNode before = firstPlace.PreviousSibling();
            // The new node goes ahead of the first place's own line break. A line break and P1
            // become line break, new node, line break, P1, so P1 keeps its indentation.
            const XmlNode reference = X::IsLayoutWhitespace(before) ? before : firstPlace;
            const QString layout = X::LayoutBefore(firstPlace);
            if (!layout.isEmpty()) parent.InsertBefore(document.CreateTextNode(layout), reference);
            parent.InsertBefore(node, reference);
        } else {
            XmlNode parent = element;
            X::InsertNewLine(parent, closing, document, options);
            parent.InsertBefore(node, closing);
            // Remembered because an element that had no runs may also lack the line break before
            // its end tag, which is added at the end.
            addedWithoutRuns = true;
        }
        previous = node;
    };

    qsizetype cursor = 0;
    for (qsizetype r = 0; r < runs; ++r) {
        for (qsizetype i = 0; i < first[r + 1] - first[r]; ++i) {
            XmlNode node = all.at(first[r] + i);
            // The first element of a run with a slot is taken to be the one already standing
            // there, so only the cursor and previous move on. Further elements of the same run are
            // inserted after it.
            if (i == 0 && ownSlot[static_cast<std::size_t>(r)] >= 0) {
                cursor = ownSlot[static_cast<std::size_t>(r)] + 1;
                previous = node;
                continue;
            }
            // An element that stands elsewhere (a run moved here from another range) is copied.
            if (!node.Parent().IsNull()) node = document.ImportNode(node, true);
            // Only a run's first element may take over a free place. It goes in before the old one
            // is removed, so the layout around the place and any wrapper stay as they are.
            if (i == 0 && cursor < places.size() && !taken[static_cast<std::size_t>(cursor)]) {
                const XmlNode place = places.at(cursor);
                XmlNode parent = place.Parent();
                parent.InsertBefore(node, place);
                parent.RemoveChild(place);
                taken[static_cast<std::size_t>(cursor++)] = 2;
                previous = node;
                continue;
            }
            insertAfterPrevious(node);
        }
    }
    // A range no run stands for any more goes; a wrapper it stood in stays.
    for (qsizetype i = 0; i < places.size(); ++i)
        if (!taken[static_cast<std::size_t>(i)]) X::RemoveWithLayout(places.at(i));
    // The end tag belongs one level further out than the children, hence the prefix is shortened
    // for this one line break and then restored.
    if (addedWithoutRuns && closing.IsNull()) {
        options.DecrementLinePrefix();
        VizuConstUtil_XML::AppendNewLine(element, document, options);
        options.IncrementLinePrefix();
    }
}

// Copies the manual style's kept attributes into the run's own store and then sets every listed
// attribute on the element. An entry "XML_ATTRIBUTE:Tracking" is written as "Tracking".
void IDML_StyleRun::WriteKeptAttributes(const IDML_StylePtr& manualStyle, const XmlNode& element)
{
    static const QString prefix = QStringLiteral("XML_ATTRIBUTE:");
    if (manualStyle) {
        for (const QString& key : manualStyle->AttribKeys()) {
            if (!VizuModule_Strings::StartsWith(key, prefix)) continue;
            const QString name = key.mid(prefix.size());
            // The name must be listed before the value is stored, since Attrib ignores keys that
            // AttribKeys does not give.
            if (!p_AttributesKeys.contains(name, Qt::CaseInsensitive)) p_AttributesKeys << name;
            Attrib(name, Variant(manualStyle->Attrib(key).ToText()));
        }
    }
    // IDML values are set as they stand, without the program's escaping.
    for (const QString& name : p_AttributesKeys)
        XmlNode(element).SetAttribute(name, IDML_ConstUtil_XML::XmlSafeText(
                                                p_Attributes ? p_Attributes->Value(name).ToText() : QString(),
                                                QStringLiteral("IDML_StyleRun.GetXMLObject")));
}

// Null without a manual style, and an element without children when the style has no property
// entries; callers have to allow for both. Each property is put on a line of its own, in the order
// of the style's keys.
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
    // Adds the line break before the end tag only if there is content, so that an element without
    // properties stays empty.
    if (properties.ChildCount() > 0) VizuConstUtil_XML::AppendNewLine(properties, document, options);
    return properties;
}

// Gives a rebuilt element the attribute order of the one read; a run that was not read from XML
// keeps the order in which its attributes were set.
void IDML_StyleRun::RestoreAttributeOrder(const XmlNode& element)
{
    if (!p_Element.IsNull())
        IDML_ConstUtil_XML::OrderAttributes(element, IDML_ConstUtil_XML::AttributeNames(p_Element));
}

void IDML_StyleRun::WriteAppliedStyle(const XmlNode& element, const QString& name)
{
    // An element read without this attribute does not gain an empty one. A run with no element
    // read still writes its empty ID.
    if (p_ID.isEmpty() && !p_Element.IsNull() && !p_Element.HasAttribute(name)) return;
    XmlNode(element).SetAttribute(
        name, IDML_ConstUtil_XML::XmlSafeText(p_ID, QStringLiteral("IDML_StyleRun.GetXMLObject")));
}

// Needs an element read. While the ID equals the one loaded, the attribute is not touched and its
// text stays exactly as read.
void IDML_StyleRun::UpdateAppliedStyle(const QString& name)
{
    if (p_ID == p_LoadedID || (p_ID.isEmpty() && !p_Element.HasAttribute(name))) return;
    IDML_ConstUtil_XML::UpdateAttribute(
        p_Element, name, IDML_ConstUtil_XML::XmlSafeText(p_ID, QStringLiteral("IDML_StyleRun.GetXMLObject")));
}

// Makes the element read match the manual style: attributes that are neither kept by the style nor
// named in ownedNames are removed, the kept ones are set, and Properties is replaced, removed or
// added. The attributes in ownedNames are not removed here, as the caller looks after them.
void IDML_StyleRun::UpdateKeptStyle(const IDML_StylePtr& manualStyle, const QStringList& ownedNames,
                                    XmlDocument& document, VizuXMLExportOptions& options)
{
    static const QString method = QStringLiteral("IDML_StyleRun.GetXMLObject");
    static const QString prefix = QStringLiteral("XML_ATTRIBUTE:");
    XmlNode element = p_Element;
    QStringList kept;
    if (manualStyle)
        for (const QString& key : manualStyle->AttribKeys())
            if (VizuModule_Strings::StartsWith(key, prefix)) kept << key.mid(prefix.size());
    for (const QString& name : IDML_ConstUtil_XML::AttributeNames(element))
        if (!ownedNames.contains(name, Qt::CaseInsensitive) && !kept.contains(name, Qt::CaseInsensitive))
            element.RemoveAttribute(name);
    for (const QString& name : kept)
        IDML_ConstUtil_XML::UpdateAttribute(
            element, name,
            IDML_ConstUtil_XML::XmlSafeText(manualStyle->Attrib(prefix + name).ToText(), method));

    XmlNode old = VizuConstUtil_XML::GetChildXMLNode(element, QStringLiteral("Properties"));
    const XmlNode properties = BuildProperties(manualStyle, document, options);
    // A Properties element without children counts as none, so an empty one is not written and an
    // old one is taken out.
    const bool wanted = !properties.IsNull() && properties.ChildCount() > 0;
    if (!old.IsNull()) {
        // What was there besides the properties and their layout does not come back: said so.
        for (XmlNode child = old.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
            if (child.IsElement() || IDML_ConstUtil_XML::IsLayoutWhitespace(child)) continue;
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Left out of the rewritten Properties: ") +
                                       child.ToString().left(200));
        }
        if (wanted) {
            // The old element marks the position, so it is removed only after the new one stands
            // before it; the layout on both sides is reused.
            element.InsertBefore(properties, old);
            element.RemoveChild(old);
        } else {
            IDML_ConstUtil_XML::RemoveWithLayout(old);
        }
        return;
    }
    if (!wanted) return;
    const XmlNode first = element.FirstChild();
    // An element without children has no layout to copy. Properties gets a fresh line, and the end
    // tag another one level further out.
    if (first.IsNull()) {
        VizuConstUtil_XML::AppendNewLine(element, document, options);
        element.AppendChild(properties);
        options.DecrementLinePrefix();
        VizuConstUtil_XML::AppendNewLine(element, document, options);
        options.IncrementLinePrefix();
        return;
    }
    // Properties becomes the first element child and reuses the leading whitespace. A line break
    // followed by Content becomes line break, Properties, the same line break again, Content.
    // Without leading whitespace it goes directly before the first child.
    const QString layout = IDML_ConstUtil_XML::IsLayoutWhitespace(first) ? first.Value() : QString();
    const XmlNode reference = IDML_ConstUtil_XML::IsLayoutWhitespace(first) ? first.NextSibling() : first;
    element.InsertBefore(properties, reference);
    if (!layout.isEmpty()) element.InsertBefore(document.CreateTextNode(layout), reference);
}

// ---- Tear-down ---------------------------------------------------------------

void IDML_StyleRun::Destructor()
{
    if (p_Attributes) {
        p_Attributes->Clear();
        p_Attributes.reset();
    }
    // Tells a torn-down run from one that never had a store, which p_Attributes alone cannot show.
    p_AttributesDropped = true;
    // The list may change while a child is torn down: read its length afresh.
    for (qsizetype i = 0; i < p_StyleRuns.size(); ++i) {
        // A copy of the handle, so the child outlives any change to the list during its own
        // tear-down.
        const IDML_StyleRunPtr child = p_StyleRuns.at(i);
        if (!child) continue;
        child->RemoveParent(this);
        // A child that still has another living parent is only unlinked; the tear-down goes on
        // into those left without one.
        if (!child->HasParent()) child->Destructor();
    }
    p_StyleRuns.clear();
    p_Element = XmlNode();
    p_AttributesKeys.clear();
    // A run does not unlink itself from its parents. Whoever tears it down should remove the
    // back-link first, as the loop above does for children. Expired links do not count, since
    // HasParent prunes them.
    if (HasParent())
        VizuModule_Log::LogWarning(QStringLiteral("IDML_StyleRun.Destructor : Still has a parent."));
}
