/*
 * Models the text of a story, a table cell or a footnote as a list of paragraph runs, together
 * with what is nested in it. Load reads the ranges one by one and gathers their nested objects at
 * once, but only queues the texts of page items and text variables; MakeNestedTexts turns the
 * queues into strings when a getter first needs them. LoadStyles, run after loading, registers the
 * runs' manual styles and collects the combined style IDs in use. GetXMLObject updates the element
 * that was read rather than building a new one, so it needs a loaded story.
 */
#include "idml/IDML_Story.h"

#include "framework/EndOfLine.h"
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"

namespace {

using ST = IDML_Global::e_IDML_StoryType;

const QString kQuillmateLocked = QStringLiteral("QuillmateLocked");
const QString kFrettled = QStringLiteral("Frettled");
const QString kMasterStory = QStringLiteral("MasterStory");
const QString kPasteboardStory = QStringLiteral("PasteboardStory");
const QString kParagraphStyleRange = QStringLiteral("ParagraphStyleRange");
const QString kParentPageItemParentStory = QStringLiteral("ParentPageItemParentStory");

bool NameIs(const QString& name, const QString& wanted)
{
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Appends the texts not yet listed (letter case ignored); a repeat is logged.
void AddOnce(QStringList& list, const QStringList& texts, const QString& warning)
{
    // Each text is checked against the whole list, including those this call has just added. With
    // "<A/>" listed, the texts "<a/>" and "<B/>" give one warning and one new entry.
    for (const QString& text : texts) {
        if (list.contains(text, Qt::CaseInsensitive))
            VizuModule_Log::LogWarning(warning + text);
        else
            list << text;
    }
}

} // namespace

std::shared_ptr<IDML_Story> IDML_Story::New(const XmlNode& element)
{
    auto story = std::make_shared<IDML_Story>();
    story->Constructor(element);
    return story;
}

void IDML_Story::Constructor(const XmlNode& element)
{
    // The parent is nil, since a story stands at the top of its tree of runs.
    IDML_StyleRun::Constructor(element, IDML_StyleRunPtr());
}

void IDML_Story::Setup(const QString& id, const IDML_StyleRunPtr& parent)
{
    IDML_StyleRun::Setup(id, parent);
    // Starting values for a story that has not been loaded; Load replaces all four with what its
    // element holds.
    for (const QString& key : {kQuillmateLocked, kFrettled, kPasteboardStory, kMasterStory})
        Attrib(key, Variant(false));
}

// The position in this list is the slot in p_ProgramAttributes, so "frettled" gives 1 whatever its
// letter case, and an unknown key gives -1. A new key also needs the loop bound, the array and
// AttribKeys to follow.
int IDML_Story::ProgramAttributeIndex(const QString& key)
{
    static const QString keys[] = {kQuillmateLocked, kFrettled, kMasterStory, kPasteboardStory};
    for (int i = 0; i < 4; ++i)
        if (key.compare(keys[i], Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Variant IDML_Story::Attrib(const QString& key)
{
    const int index = ProgramAttributeIndex(key);
    if (index < 0) {
        VizuModule_Log::LogError(QStringLiteral("IDML_StyleRun.Attrib : Invalid IDML_StyleRun attribute: ") +
                                 key);
        return Variant(QString());
    }
    // Values come back as text, whatever type was stored, which lets GetXMLObject test them for
    // being empty.
    return Variant(p_ProgramAttributes.at(static_cast<std::size_t>(index)).ToText());
}

void IDML_Story::Attrib(const QString& key, const Variant& value)
{
    const int index = ProgramAttributeIndex(key);
    // An unknown key is passed over here without a log entry, while the getter logs an error for
    // it.
    if (index >= 0) p_ProgramAttributes.at(static_cast<std::size_t>(index)) = value;
}

QStringList IDML_Story::AttribKeys()
{
    if (p_AttributesKeys.isEmpty())
        p_AttributesKeys << kQuillmateLocked << kFrettled << kMasterStory << kPasteboardStory;
    return p_AttributesKeys;
}

QStringList IDML_Story::GetXMLTags()
{
    static const QStringList tags{QStringLiteral("Story"), QStringLiteral("Cell"),
                                  QStringLiteral("Footnote")};
    return tags;
}

QStringList IDML_Story::GetXMLChildTags()
{
    static const QStringList tags{kParagraphStyleRange};
    return tags;
}

// ---- Loading ---------------------------------------------------------------------

void IDML_Story::Load(const XmlNode& element)
{
    if (!VizuConstUtil_XML::CheckXMLObject(QStringLiteral("IDML_Story.Load"), element, *this,
                                           QStringLiteral("IDML XML Story Object")))
        return;
    // Only a story, cell or footnote element makes a story (the check above has logged any other).
    if (!GetXMLTags().contains(element.Name(), Qt::CaseInsensitive)) return;
    // Has to come before the ranges are read: tables are built during that read and take the width
    // set at that moment.
    IDML_NestedObjects::SetConsistentTableWidth(350.0);

    const QString name = element.Name();
    if (NameIs(name, QStringLiteral("Cell"))) {
        p_Type = ST::Cell;
        // The content reader sets this working attribute on the element before a cell or footnote
        // is built. For a plain story p_ParentStoryID is left as it was.
        p_ParentStoryID = element.GetAttribute(kParentPageItemParentStory);
    } else if (NameIs(name, QStringLiteral("Footnote"))) {
        p_Type = ST::Footnote;
        p_ParentStoryID = element.GetAttribute(kParentPageItemParentStory);
    } else {
        p_Type = ST::Story;
    }
    // IDs are IDML values, read as they stand.
    p_ID = element.HasAttribute(QStringLiteral("SelfGenerated"))
               ? element.GetAttribute(QStringLiteral("SelfGenerated"))
               : element.GetAttribute(QStringLiteral("Self"));
    // Every story gets a position, not just cells, because IsValid checks it whatever the type.
    // The table's real position comes in through SetPositionInTable.
    p_PositionInTable = std::make_shared<VizuLocation>(0.0, 0.0);
    for (const QString& key : AttribKeys())
        Attrib(key, Variant(element.GetAttribute(key)));

    // Tagged documents wrap ranges in XML elements, often several deep: the
    // ranges are read through them, and the wrappers stay where they stand.
    const IDML_StyleRunPtr self = shared_from_this();
    IDML_ConstUtil_XML::ForEachRunElement(
        element, [](const XmlNode& node) { return node.NameIs(QLatin1StringView("ParagraphStyleRange")); },
        [&](const XmlNode& child, int depth) {
            const auto range = NewFromXML<IDML_ParagraphStyleRun>(child, self);
            AddLoadedStyleRun(range, depth);
            // Gathering range by range keeps the queued texts in the order of the ranges, which
            // the counts noted in GatherNested depend on.
            GatherNested(range);
        });
    LoadedFrom(element);
}

// Walks the nested objects depth first with a stack. If a range holds T1 and T2, and T2 holds F,
// the direct list gets T1, T2, while the full list gets T2, F, T1, because takeLast picks the
// later sibling first.
void IDML_Story::GatherNested(const IDML_StyleRunPtr& range)
{
    QList<IDML_StoryObjPtr> stack;
    range->AppendNested(stack, p_PageItemTextsToMake, p_TextVariableTextsToMake);
    p_NestedStoryObjects << stack;

    if (stack.isEmpty()) return;
    const auto tableKind = IDML_NestedObjects::TableKind();
    const auto footnoteKind = IDML_NestedObjects::FootnoteKind();
    const auto isKind = [](const std::optional<IDML_NestedObjects::Kind>& kind,
                           const IDML_StoryObjPtr& object) { return kind && kind->Is && kind->Is(object); };
    const auto storyIDs = [](const std::optional<IDML_NestedObjects::Kind>& kind,
                             const IDML_StoryObjPtr& object) {
        // The kind is used without a test here, so this may be called only after isKind has said
        // yes.
        return kind->StoryIDs ? kind->StoryIDs(object) : QStringList();
    };
    while (!stack.isEmpty()) {
        const IDML_StoryObjPtr object = stack.takeLast();
        if (!object) continue;
        p_AllNestedStoryObjects << object;
        // IDs are taken at every depth, so a footnote inside a table cell is listed for this story
        // too if the table hands it out as nested.
        if (isKind(footnoteKind, object)) p_FootnoteIDs << storyIDs(footnoteKind, object);
        if (isKind(tableKind, object)) p_CellIDs << storyIDs(tableKind, object);
        // Notes how many queued texts come before this object's own. If the first range has 2 page
        // items and a table, and the second has 1 page item, the table is noted with 2, and
        // MakeNestedTexts places its texts between the second and third page item.
        p_ObjectTextsToMake << NestedObjectTexts{object, p_PageItemTextsToMake.size(),
                                                 p_TextVariableTextsToMake.size()};
        // Only the direct children are asked for; asking for all of them would list deeper objects
        // again at each level.
        stack << object->GetNestedStoryObjects(false);
    }
}

void IDML_Story::MakeNestedTexts()
{
    // The queues are emptied as they are taken, so a second call finds nothing to do and the
    // getters can call this each time. The three belong together, as the noted counts are
    // positions in the first two.
    const QList<IDML_ElementText> pageItems = std::exchange(p_PageItemTextsToMake, {});
    const QList<IDML_ElementText> textVariables = std::exchange(p_TextVariableTextsToMake, {});
    qsizetype pageItem = 0;
    qsizetype textVariable = 0;
    const auto makeRangeTexts = [&](qsizetype pageItemsEnd, qsizetype textVariablesEnd) {
        // A range's own texts go into both lists, and repeats among them stay. Texts of nested
        // objects go through AddOnce into the full lists only, where a repeat is logged and
        // dropped.
        for (; pageItem < pageItemsEnd; ++pageItem) {
            const QString text = pageItems.at(pageItem).Text();
            p_NestedPageItemXMLStrings << text;
            p_AllNestedPageItemXMLStrings << text;
        }
        for (; textVariable < textVariablesEnd; ++textVariable) {
            const QString text = textVariables.at(textVariable).Text();
            p_NestedTextVariableXMLStrings << text;
            p_AllNestedTextVariableXMLStrings << text;
        }
    };
    for (const NestedObjectTexts& part : std::exchange(p_ObjectTextsToMake, {})) {
        makeRangeTexts(part.pageItemsBefore, part.textVariablesBefore);
        AddOnce(p_AllNestedPageItemXMLStrings, part.object->GetNestedPageItemXMLStrings(false),
                QStringLiteral("IDML_Story.Load : Nested Page Item XML String already added: "));
        AddOnce(p_AllNestedTextVariableXMLStrings, part.object->GetNestedTextVariableXMLStrings(false),
                QStringLiteral("IDML_Story.Load : Nested Text Variable String already added: "));
    }
    // Adds the texts that follow the last nested object, or all of them when there is none.
    makeRangeTexts(pageItems.size(), textVariables.size());
}

// ---- Queries -------------------------------------------------------------------

bool IDML_Story::IsValid()
{
    // Both checks are made before the results are combined, so a missing ID does not keep the
    // position from being checked.
    const bool hasID = VizuModule_Strings::CheckString(QStringLiteral("IDML_Story.IsValid"), p_ID,
                                                       QStringLiteral("Story ID"));
    const bool hasPosition =
        VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("IDML_Story.IsValid"), Variant(p_PositionInTable),
                                             QStringLiteral("Position in table"), true);
    return hasID && hasPosition;
}

bool IDML_Story::ContainsTable()
{
    // Judged by the cell stories found, so tables at any depth count, but one that reports no
    // story IDs does not. While no table kind is registered this is false.
    return !p_CellIDs.isEmpty();
}

QStringList IDML_Story::GetCellStoryIDs()
{
    return p_CellIDs;
}

QStringList IDML_Story::GetFootnoteStoryIDs()
{
    return p_FootnoteIDs;
}

QStringList IDML_Story::GetNestedPageItemXMLStrings(bool all)
{
    // Must come before either list is read; until then the texts may still be queued.
    MakeNestedTexts();
    return all ? p_AllNestedPageItemXMLStrings : p_NestedPageItemXMLStrings;
}

QList<IDML_StoryObjPtr> IDML_Story::GetNestedStoryObjects(bool all)
{
    return all ? p_AllNestedStoryObjects : p_NestedStoryObjects;
}

QStringList IDML_Story::GetNestedTextVariableXMLStrings(bool all)
{
    MakeNestedTexts();
    return all ? p_AllNestedTextVariableXMLStrings : p_NestedTextVariableXMLStrings;
}

QString IDML_Story::GetNextNestedStoryObjectID()
{
    // Each call uses up a number: with the counter at 4, two calls give "4" and then "5". The
    // numbers are unique within this story object only.
    return QString::number(p_NextNestedStoryObjectID++);
}

QString IDML_Story::GetParentStoryID()
{
    return p_ParentStoryID;
}

void IDML_Story::SetParentStoryID(const QString& id)
{
    p_ParentStoryID = id;
}

std::shared_ptr<VizuLocation> IDML_Story::GetPositionInTable()
{
    return p_PositionInTable;
}

void IDML_Story::SetPositionInTable(const std::shared_ptr<VizuLocation>& location)
{
    p_PositionInTable = location;
}

QList<int32_t> IDML_Story::GetUsedCombinedStyleIDs()
{
    // Filled by LoadStyles, and empty until that has run.
    return p_UsedCombinedStyleIDs;
}

void IDML_Story::SetChanged(bool changed)
{
    p_Changed = changed;
}

// ---- Write-back ------------------------------------------------------------------

XmlNode IDML_Story::GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options)
{
    static const QString method = QStringLiteral("IDML_Story.GetXMLObject");
    const XmlDocumentPtr own = p_Element.OwnerDocument();
    if (p_Element.IsNull() || !own) {
        VizuModule_Log::LogError(method + QStringLiteral(" : No story element was read."));
        throw NilObjectException(method + QStringLiteral(" : Story XML Object Is nil."));
    }
    try {
        // Empty values are skipped, so an attribute with no value is not added to the element.
        for (const QString& key : AttribKeys()) {
            const QString value = Attrib(key).ToText();
            if (!value.isEmpty()) IDML_ConstUtil_XML::UpdateAttribute(p_Element, key, value);
        }
        static const QStringList working{QStringLiteral("xmlns:idPkg"),
                                         QStringLiteral("SelfGenerated"),
                                         QStringLiteral("ParentStory"),
                                         kParentPageItemParentStory,
                                         kMasterStory,
                                         kPasteboardStory};
        // Must follow the loop above, which may have written MasterStory and PasteboardStory
        // again. Of the four program attributes only QuillmateLocked and Frettled can therefore
        // reach the output.
        IDML_ConstUtil_XML::RemoveAttributes(p_Element, working);
        options.IncrementLinePrefix();
        // The ranges are given the element's own document, not the target one, because they decide
        // by the document whether they may be updated in place. The finished element is brought
        // into the target document at the end.
        UpdateChildElements(p_Element, *own, options);
        options.DecrementLinePrefix();
    } catch (const XmlDomException& e) {
        VizuModule_Log::Print(e, method);
        // Turned into the exception also thrown when no element was read, so a caller has one type
        // to catch for both.
        throw NilObjectException(method + QStringLiteral(" : Story XML Object Is nil."));
    }
    return IDML_ConstUtil_XML::InDocument(document, p_Element);
}

// ---- Styles ----------------------------------------------------------------------

void IDML_Story::LoadStyles(const std::shared_ptr<IDML_StyleRegistryObj>& styles,
                            const std::shared_ptr<IDML_CombStyleRegistryObj>& combinedStyles)
{
    static const QString method = QStringLiteral("IDML_Story.LoadStyles");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(styles), QStringLiteral("Styles"), false) ||
        !VizuConstUtil_ValidObj::CheckIsValid(method, Variant(combinedStyles),
                                              QStringLiteral("Combined Styles"), false))
        return;
    // Names the manual style and registers it; false when its new ID is already held.
    const auto registerStyle = [&](const IDML_StylePtr& manual, const QString& prefix, const QString& kind,
                                   QString& registeredID) {
        // The number follows the registry's bound: with a bound of 4 a paragraph style is first
        // named "ParagraphManualStyle/5".
        manual->cp_ID(prefix + QString::number(styles->GetDataBound() + 1));
        if (styles->HasID(Variant(manual->cp_ID()))) {
            VizuModule_Log::LogWarning(method + QStringLiteral(" : ") + kind +
                                       QStringLiteral(" Manual Style ID already added: ") + manual->cp_ID());
            return IDML_StylePtr();
        }
        IDML_StylePtr held = styles->AddOrFindStyle(manual, false);
        if (!held) {
            VizuModule_Log::LogError(method + QStringLiteral(" : ") + kind +
                                     QStringLiteral(" Manual Style was not registered: ") + manual->cp_ID());
            return IDML_StylePtr();
        }
        // The registry may hand back an equal style it already held, so the ID is taken from that
        // one and can differ from the name given above.
        registeredID = held->cp_ID();
        return held;
    };

    for (const auto& paragraph : GetParargaphStyleRuns()) {
        QString paragraphManualID;
        if (const IDML_StylePtr manual = paragraph->GetManualStyle()) {
            const IDML_StylePtr held = registerStyle(manual, QStringLiteral("ParagraphManualStyle/"),
                                                     QStringLiteral("Paragraph"), paragraphManualID);
            // Without a registered style the whole paragraph is passed over, its character ranges
            // included. Further down, the same failure skips just the one character range.
            if (!held) continue;
            // From here on the range shares the registry's object; as long as it equals the old
            // style, the range does not count as changed.
            paragraph->SetManualStyle(held);
        }
        for (const auto& character : paragraph->GetCharacterStyleRuns()) {
            QString characterManualID;
            if (const IDML_StylePtr manual = character->GetManualStyle()) {
                const IDML_StylePtr held = registerStyle(manual, QStringLiteral("CharacterManualStyle/"),
                                                         QStringLiteral("Character"), characterManualID);
                if (!held) continue;
                character->SetManualStyle(held);
            }
            const int32_t combinedID = combinedStyles->GetCombinedStyleID(
                paragraph->cp_ID(), paragraphManualID, character->cp_ID(), characterManualID);
            // Listed once each, in order of first use: ranges that combine to 7, 9 and 7 leave 7,
            // 9.
            if (!p_UsedCombinedStyleIDs.contains(combinedID)) p_UsedCombinedStyleIDs << combinedID;
        }
    }
}

// ---- Tear-down ---------------------------------------------------------------

void IDML_Story::Destructor()
{
    // This list holds the objects of every depth, so one pass reaches them all, and those that
    // cannot be torn down are just released. It is emptied first, so nothing called from the loop
    // finds the objects here any more.
    for (const IDML_StoryObjPtr& object : std::exchange(p_AllNestedStoryObjects, {}))
        if (const auto destroyable = std::dynamic_pointer_cast<VizuDestroyableObj>(object))
            destroyable->Destructor();
    p_NestedStoryObjects.clear();
    p_PageItemTextsToMake.clear();
    p_TextVariableTextsToMake.clear();
    // The queued entries hold shared pointers to nested objects, which would keep them alive if
    // the texts were never asked for.
    p_ObjectTextsToMake.clear();
    p_AllNestedPageItemXMLStrings.clear();
    p_AllNestedTextVariableXMLStrings.clear();
    p_CellIDs.clear();
    p_FootnoteIDs.clear();
    p_NestedPageItemXMLStrings.clear();
    p_NestedTextVariableXMLStrings.clear();
    p_UsedCombinedStyleIDs.clear();
    p_PositionInTable.reset();
}
