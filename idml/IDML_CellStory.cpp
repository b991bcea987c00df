/*
 * Holds a story on behalf of an element and answers for its text, nested objects and XML.
 * LoadStory comes first: it builds the story, copies the IDs from it and fills six nested lists,
 * which the getters then hand out without asking the story again. Text and XML are fetched from
 * the story at each call. BuildGuarded stands apart as a static wrapper for making such holders,
 * undoing changes to the element when the making fails.
 */
#include "idml/IDML_CellStory.h"

#include "framework/Exceptions.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Story.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"

#include <utility>

namespace {

// The element's attributes and children replaced by those of its XML text.
void RestoreElement(const XmlNode& element, const QString& xml)
{
    const XmlDocumentPtr owner = element.OwnerDocument();
    const XmlDocumentPtr parsed = XmlDocument::Create(xml);
    const XmlNode source = parsed->DocumentElement();
    // Checked before anything is removed, so text without a root element cannot leave the target
    // emptied.
    if (!owner || source.IsNull()) return;
    XmlNode target = element;
    // Removing shortens the list, so index 0 is always the next attribute to go.
    while (target.AttributeCount() > 0)
        target.RemoveAttributeNode(target.GetAttributeNode(0));
    while (!target.FirstChild().IsNull())
        target.RemoveChild(target.FirstChild());
    for (int i = 0; i < source.AttributeCount(); ++i) {
        const XmlNode attribute = source.GetAttributeNode(i);
        target.SetAttribute(attribute.Name(), attribute.Value());
    }
    // The parsed nodes belong to another document, so deep copies owned by the target's document
    // are appended. The element itself stays the same node in its tree, but its children are new
    // ones: a reference to a former child no longer leads into the element.
    for (XmlNode child = source.FirstChild(); !child.IsNull(); child = child.NextSibling())
        target.AppendChild(owner->ImportNode(child, true));
}

} // namespace

IDML_StoryObjPtr IDML_CellStory::BuildGuarded(const XmlNode& element, const QString& method,
                                              const std::function<IDML_StoryObjPtr()>& build)
{
    // The text must be taken before build runs, since build may alter the element. A null element
    // gives empty text, which later skips the restoring.
    const QString before = element.IsNull() ? QString() : element.ToString();
    IDML_StoryObjPtr story;
    bool built = false;
    VizuModule_Log::Guard(method, [&] {
        story = build();
        built = true;
    });
    // The flag, not the story, tells success: a nil that build returned on its own counts as
    // built, and the element is then left as build made it.
    if (built) return story;
    try {
        if (!before.isEmpty()) RestoreElement(element, before);
    } catch (const RuntimeException& e) {
        // A failed restoring is logged too and the caller still gets nil, though the element may
        // then be only partly restored.
        VizuModule_Log::Print(e, method);
    }
    return {};
}

bool IDML_CellStory::LoadStory(const XmlNode& node)
{
    if (!VizuConstUtil_XML::CheckXMLObject(ClassName() + QStringLiteral(".Load"), node, *this, LoadLabel()))
        return false;
    // A story of an earlier load is let go as it is.
    p_Story = IDML_Story::New(node);
    p_ID = p_Story->cp_ID();
    p_ParentStoryID = p_Story->GetParentStoryID();

    // The order of the lists matters: the first three take what is nested directly, the last three
    // what is nested at every depth.
    IDML_NestedObjects::GatherNested(*p_Story,
                                     {p_NestedStoryObjects, p_NestedPageItemXMLStrings,
                                      p_NestedTextVariableXMLStrings, p_AllNestedStoryObjects,
                                      p_AllNestedPageItemXMLStrings, p_AllNestedTextVariableXMLStrings});
    return true;
}

QString IDML_CellStory::GetContents(bool visible)
{
    VizuConstUtil_ValidObj::DebugCheckIsValid(ClassName() + QStringLiteral(".GetContents"), Variant(p_Story),
                                              QStringLiteral("IDML Story"), false);
    if (!p_Story) return {};
    QString text = p_Story->ToString();
    if (visible) {
        // One character replaces another, so the length and all positions stay the same: "a", line
        // feed, "b" becomes "a¬b".
        text.replace(QChar(0x0A), QChar(0x00AC));
        text.replace(QChar(0x0D), QChar(0x00B6));
    }
    return text;
}

QString IDML_CellStory::ToString()
{
    const QString method = ClassName() + QStringLiteral(".ToString");
    QString text;
    // The text is set only once GetContents has returned, so an error on the way leaves it empty.
    VizuModule_Log::GuardXml(method, [&] { text = GetContents(false); });
    return text;
}

QStringList IDML_CellStory::GetNestedPageItemXMLStrings(bool all)
{
    return all ? p_AllNestedPageItemXMLStrings : p_NestedPageItemXMLStrings;
}

QList<IDML_StoryObjPtr> IDML_CellStory::GetNestedStoryObjects(bool all)
{
    return all ? p_AllNestedStoryObjects : p_NestedStoryObjects;
}

QStringList IDML_CellStory::GetNestedTextVariableXMLStrings(bool all)
{
    return all ? p_AllNestedTextVariableXMLStrings : p_NestedTextVariableXMLStrings;
}

QString IDML_CellStory::GetParentStoryID()
{
    return p_ParentStoryID;
}

std::shared_ptr<IDML_Story> IDML_CellStory::GetStory()
{
    return p_Story;
}

QStringList IDML_CellStory::GetXMLChildTags()
{
    return {};
}

XmlNode IDML_CellStory::GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options)
{
    const QString method = ClassName() + QStringLiteral(".GetXMLObject");
    VizuConstUtil_ValidObj::DebugCheckIsValid(method, Variant(p_Story), QStringLiteral("Story"), false);
    if (!p_Story) return {};
    return p_Story->GetXMLObject(document, options);
}

void IDML_CellStory::Destructor()
{
    // Taken out first: a nested object may lead back here while it is torn down.
    const QList<IDML_StoryObjPtr> all = std::exchange(p_AllNestedStoryObjects, {});
    const QList<IDML_StoryObjPtr> direct = std::exchange(p_NestedStoryObjects, {});
    // The local lists keep the objects alive through the loop. An object found in both lists gets
    // Destructor twice and must bear the second call; one that is not destroyable is merely
    // released.
    for (const QList<IDML_StoryObjPtr>* list : {&all, &direct})
        for (const IDML_StoryObjPtr& object : *list)
            if (const auto destroyable = std::dynamic_pointer_cast<VizuDestroyableObj>(object))
                destroyable->Destructor();
    p_AllNestedPageItemXMLStrings.clear();
    p_AllNestedTextVariableXMLStrings.clear();
    p_NestedPageItemXMLStrings.clear();
    p_NestedTextVariableXMLStrings.clear();
    // The field is emptied before the story is torn down, so a call leading back here finds no
    // story. A story with a parent is only let go, not torn down.
    if (const std::shared_ptr<IDML_Story> story = std::exchange(p_Story, {}); story && !story->HasParent())
        story->Destructor();
}
