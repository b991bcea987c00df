// The collection as a whole, and how it fills: pairing, nesting and the work
// after loading. Order, selection, editing and outlines are in the
// QMStories_*.cpp files beside this one.
#include "model/stories/QMStories.h"

#include "framework/Exceptions.h"
#include "framework/XmlDocument.h"
#include "idml/IDML_Cell.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/tasks/VizuTask.h"
#include "model/assignment/QMAssignment.h"
#include "model/spreads/QMSpreads.h"
#include "model/styles/QMCombStyles.h"
#include "model/styles/QMStyles.h"

namespace {

XmlDocumentPtr NewWhitespaceDocument()
{
    // The flag is set before the caller loads any text, because it decides whether white space
    // between elements survives the parsing.
    const XmlDocumentPtr document = XmlDocument::Create();
    document->SetPreserveWhitespace(true);
    return document;
}

QString Folded(const QString& id)
{
    // Gives the index key, so that "u1A" and "U1a" meet in one pending entry.
    return id.toCaseFolded();
}

} // namespace

void QMStories::Setup()
{
    VizuDataSet::Setup();
    p_NextIndexMap.clear();
    p_PreviousIndexMap.clear();
}

void QMStories::Clear()
{
    // Empties the stories first, then what refers to them: hover, history, pending originals and
    // links.
    VizuDataSet::Clear();
    ClearHover();
    ClearSelectionHistory();
    // The index holds iterators into this list, so the two have to be emptied together.
    p_OriginalStories.clear();
    p_OriginalStoriesIndex.clear();
    p_NextIndexMap.clear();
    p_PreviousIndexMap.clear();
}

std::shared_ptr<QMAssignment> QMStories::Assignment(const QString& method)
{
    // The assignment is held weakly and may be gone. The returned pointer keeps it alive while the
    // caller works with it.
    const auto assignment = p_Assignment.lock();
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(assignment), QStringLiteral("Assignment"),
                                              false))
        return nullptr;
    return assignment;
}

void QMStories::MarkChanged(std::initializer_list<int32_t> codes)
{
    // Takes the pointer directly instead of through Assignment, so a collection without an
    // assignment passes over the change quietly.
    const auto assignment = p_Assignment.lock();
    if (assignment) assignment->MarkChanged(codes);
}

void QMStories::NotifyAssignment(const QString& message)
{
    if (const auto assignment = p_Assignment.lock()) assignment->NotifyAllListeners(message);
}

QMStoryPtr QMStories::GetStoryByID(const Variant& id)
{
    // Null for an unknown ID, and also for data that is no QMStory.
    return HasID(id) ? std::dynamic_pointer_cast<QMStory>(GetDataByID(id)) : nullptr;
}

// ---- Loading -------------------------------------------------------------------------------

bool QMStories::LoadArray(const QStringList& xmls)
{
    // Pairing goes by ID alone, so originals left from an earlier load would be matched with the
    // new stories. A leftover "u1" would turn the new original "u1" into its copy.
    Clear();
    return QMDataSet::LoadArray(xmls);
}

bool QMStories::LoadArray(const QList<XmlNode>& nodes)
{
    Clear();
    return QMDataSet::LoadArray(nodes);
}

bool QMStories::LoadNode(const XmlNode& node)
{
    Clear();
    return QMDataSet::LoadNode(node);
}

bool QMStories::Event_AddXMLData(const XmlNode& element)
{
    AddXMLObject(element);
    // A story that cannot be paired is left out; the others load.
    return false;
}

XmlNode QMStories::Event_GetXMLChildObject(const VizuDataObjPtr& data, XmlDocument& document,
                                           VizuXMLExportOptions& options)
{
    // Data that is no QMStory gives an empty node.
    const auto story = std::dynamic_pointer_cast<QMStory>(data);
    return story ? story->GetXMLObject(document, options) : XmlNode();
}

// ---- Pending originals ---------------------------------------------------------------------

const QMStories::Pending* QMStories::FindPending(const QString& id) const
{
    // The pointer leads into the pending list itself and is good until TakePending or Clear
    // removes the entry.
    const auto found = p_OriginalStoriesIndex.constFind(Folded(id));
    return found == p_OriginalStoriesIndex.constEnd() ? nullptr : &**found;
}

void QMStories::TakePending(const QString& id)
{
    const auto found = p_OriginalStoriesIndex.find(Folded(id));
    if (found == p_OriginalStoriesIndex.end()) return;
    // The list entry goes first, because its iterator is read from the index entry that is erased
    // next. An ID that isn't pending changes nothing.
    p_OriginalStories.erase(*found);
    p_OriginalStoriesIndex.erase(found);
}

void QMStories::PutPending(const QString& id, PendingValue value)
{
    const QString key = Folded(id);
    // A key held already keeps its place and its first spelling; just the value is replaced. A new
    // one goes to the end, so the list stays in order of arrival.
    if (const auto found = p_OriginalStoriesIndex.find(key); found != p_OriginalStoriesIndex.end()) {
        (*found)->value = std::move(value);
        return;
    }
    p_OriginalStories.push_back({id, std::move(value)});
    p_OriginalStoriesIndex.insert(key, std::prev(p_OriginalStories.end()));
}

QStringList QMStories::GetPendingStoryIDs() const
{
    QStringList ids;
    // Gives the IDs as they were put in, not the folded keys.
    for (const Pending& pending : p_OriginalStories)
        ids << pending.id;
    return ids;
}

// ---- Pairing -------------------------------------------------------------------------------

void QMStories::AddXMLObject(const XmlNode& node)
{
    // The first element with an ID is parked as the original, and the second one is paired with
    // it, so the originals have to be loaded before the copies. Pairing removes the pending entry,
    // so a third "u1" would be parked as an original again.
    static const QString method = QStringLiteral("QMStories.AddXMLObject");
    // An object set aside or refused ends the call; one read, or an error, goes on to the stop check.
    const auto read = VizuModule_Log::GuardXml(method, [&] {
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, node.ToVariant(),
                                                  QStringLiteral("XML Story Object"), false))
            return false;
        if (node.NameIs(QLatin1StringView("idPkg:Story"))) {
            // The inner call parks or pairs the story and does its own stop check, so this one
            // ends here.
            AddXMLObject(VizuConstUtil_XML::GetChildXMLNode(node, QStringLiteral("Story")));
            return false;
        }
        const QString id = VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("Self")).ToText();
        const Pending* pending = FindPending(id);
        if (!pending) {
            // Kept as text: every file is read into a document of its own
            // that is not kept, and the original is read again with its copy.
            PutPending(id, node.ToUtf8());
            return false;
        }
        // The entry can also hold an IDML story from AddStoryObject. Such a mix is logged, and the
        // entry stays pending.
        const auto* text = std::get_if<QByteArray>(&pending->value);
        if (!text) {
            VizuModule_Log::LogError(method + QStringLiteral(" : Value isn't an XML story."));
            return false;
        }
        const XmlDocumentPtr original = NewWhitespaceDocument();
        // Parsed before TakePending, because text points into the entry that TakePending erases.
        // If the parsing throws, the original stays pending.
        original->LoadXml(*text);
        TakePending(id);
        AddStory(QMStory::New(original->DocumentElement(), node));
        return true;
    });
    if (!read.value_or(true)) return;
    // Stands outside the guard, so that a stop is kept apart from the errors the guard deals with.
    VizuTask::CheckThreadStop();
}

void QMStories::AddStoryObject(const std::shared_ptr<IDML_Story>& story)
{
    if (!story) return;
    const QString id = story->cp_ID();
    const Pending* pending = FindPending(id);
    // The same pairing as in AddXMLObject, for stories that are objects already: the first with an
    // ID waits, the second is joined to it.
    if (!pending) {
        PutPending(id, story);
        return;
    }
    const auto* original = std::get_if<std::shared_ptr<IDML_Story>>(&pending->value);
    if (!original) {
        VizuModule_Log::LogError(QStringLiteral("QMStories.AddStoryObject : Value isn't an IDML story."));
        return;
    }
    // A copy of the shared pointer, because original points into the entry that the next line
    // erases.
    const std::shared_ptr<IDML_Story> unedited = *original;
    TakePending(id);
    AddStory(QMStory::New(unedited, story));
}

void QMStories::AddStory(const QMStoryPtr& story)
{
    const QString id = story->cp_ID();
    // An empty cell story is still added. The pending entry is gone by now, so a pair refused here
    // isn't reported as unmatched later.
    if (story->IsOriginalEmpty() && story->cp_Type() != IDML_Global::e_IDML_StoryType::Cell) {
        VizuModule_Log::LogWarning(QStringLiteral("QMStories.AddStory : IDML Story #") + id +
                                   QStringLiteral(" is empty."));
        return;
    }
    // The first story with an ID stays. A story without an ID skips this test.
    if (!id.isEmpty() && HasID(Variant(id))) {
        VizuModule_Log::LogWarning(QStringLiteral("QMStories.AddStory : IDML Story #") + id +
                                   QStringLiteral(" has already been added."));
        return;
    }
    AddData(story, false);
}

// ---- Nesting -------------------------------------------------------------------------------

void QMStories::LoadNestedStories()
{
    for (const VizuDataObjPtr& data : GetDataValues()) {
        const auto story = std::dynamic_pointer_cast<QMStory>(data);
        if (!story) continue;
        // The stories found in tables and footnotes meet their counterparts in AddStoryObject by
        // ID, and the one that arrives first counts as the original.
        for (const IDML_StoryObjPtr& object : story->GetNestedStoryObjects(true)) {
            // A table brings one story per cell, a footnote a single one; other nested objects are
            // passed over.
            if (const auto table = std::dynamic_pointer_cast<IDML_Table>(object)) {
                for (const std::shared_ptr<IDML_Cell>& cell : table->GetCells())
                    if (cell) AddStoryObject(cell->GetStory());
            } else if (const auto footnote = std::dynamic_pointer_cast<IDML_Footnote>(object)) {
                AddStoryObject(footnote->GetStory());
            }
        }
        VizuTask::CheckThreadStop();
    }
}

void QMStories::LoadNestedPageItems()
{
    static const QString method = QStringLiteral("QMStories.LoadNestedPageItems");
    const auto assignment = Assignment(method);
    if (!assignment) return;
    const std::shared_ptr<QMSpreads> spreads = assignment->cp_Spreads();
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(spreads), QStringLiteral("Spreads"), false))
        return;
    // The loop below includes this index: with a bound of 2 it tries spreads 0, 1 and 2.
    const int32_t bound = spreads->GetDataBound();
    // One document serves for all the texts, each LoadXml replacing the content before it.
    const XmlDocumentPtr document = NewWhitespaceDocument();
    for (const Variant& key : GetDataKeys()) {
        const QMStoryPtr story = GetStoryByID(key);
        if (!story) continue;
        const QStringList texts = story->GetNestedPageItemXMLStrings(true);
        if (texts.isEmpty()) continue;
        for (const QString& text : texts) {
            try {
                document->LoadXml(text);
            } catch (const XmlException& e) {
                VizuModule_Log::Print(e, method);
                // A text that can't be parsed sets no parent, but it is still in the list handed
                // to the spread below.
                continue;
            }
            const XmlNode root = document->DocumentElement();
            const QString shown = root.GetAttribute(QStringLiteral("ParentStory"));
            if (shown.isEmpty()) continue;
            // Links the story shown in a nested frame to the story around it: an item with
            // ParentStory "u2" and ParentPageItemParentStory "u1" gives u2 the parent ID "u1".
            // Stories not in this collection are passed over.
            if (const QMStoryPtr inFrame = GetStoryByID(Variant(shown)))
                inFrame->SetParentStoryID(root.GetAttribute(QStringLiteral("ParentPageItemParentStory")));
        }
        const QString id = story->cp_ID();
        bool handed = false;
        // The first spread with page items of the story takes all of its nested items, and the
        // search ends there, so that no second spread receives them. By spread index, master
        // spreads are tried first.
        for (int32_t i = 0; i <= bound && !handed; ++i) {
            const QMSpreadPtr spread = spreads->GetSpreadByIdx(i);
            if (!spread || !spread->HasPageItemsForStory(id)) continue;
            spread->AddPageItems(texts);
            handed = true;
        }
        if (!handed)
            VizuModule_Log::LogWarning(method + QStringLiteral(" : No pageitems found for story #") + id +
                                       QStringLiteral("."));
        VizuTask::CheckThreadStop();
    }
}

// ---- After loading -------------------------------------------------------------------------

void QMStories::Event_Loaded()
{
    static const QString method = QStringLiteral("QMStories.Loaded");
    const auto assignment = Assignment(method);
    if (!assignment) {
        ClearCurrent();
        return;
    }
    const std::shared_ptr<QMCombStyles> combStyles = assignment->cp_CombStyles();
    const std::shared_ptr<QMStyles> styles = assignment->cp_Styles();
    const std::shared_ptr<QMSpreads> spreads = assignment->cp_Spreads();
    // The nested page items and stories have to be in place before GenPreviews, which looks up
    // outlines by story. Otherwise nested frames, cells and footnotes would be missing from them.
    LoadNestedPageItems();
    LoadNestedStories();
    GenPreviews(spreads);
    // Put back even when a stopped load leaves on the way.
    struct IgnoreEvents
    {
        bool& flag;
        // The first initializer binds the flag itself, the second copies its value before the flag
        // is set to true below.
        const bool kept;
        ~IgnoreEvents() { flag = kept; }
    } ignore{p_IgnoreEvents, p_IgnoreEvents};
    p_IgnoreEvents = true;
    // Whatever is still pending after the nested stories were added has found no second story with
    // its ID.
    for (const Pending& pending : p_OriginalStories)
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Unmatched original story #") + pending.id +
                                   QStringLiteral("!"));
    // Has to come before CalculateIndexes, so that the links follow the final order.
    Sort();
    for (const Variant& key : GetDataKeys()) {
        const QMStoryPtr story = GetStoryByID(key);
        if (!story) continue;
        story->LoadStyles(styles, combStyles);
        // A story without outlines is logged but stays in the collection.
        if (!story->HasPreviews())
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Story #") + story->cp_ID() +
                                       QStringLiteral(" has no Previews!"));
        VizuTask::CheckThreadStop();
    }
    CalculateIndexes();
    // Put back by hand because ClearCurrent should run with the flag as it was before; the
    // destructor acts after that and writes the same value again.
    p_IgnoreEvents = ignore.kept;
    ClearCurrent();
}
