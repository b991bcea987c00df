/*
 * Keeps program-wide settings for nested tables and footnotes, and collects what is nested inside
 * a story object. The settings live in one registry, and each access takes its mutex, so threads
 * may share them. GatherNested uses no registry data; it fills the caller's lists with the direct
 * finds and with those of all levels.
 */
#include "idml/IDML_NestedObjects.h"

#include <mutex>

namespace IDML_NestedObjects {

namespace {

struct Registry
{
    std::mutex mutex;
    std::optional<Kind> table;
    std::optional<Kind> footnote;
    double tableWidth = 350.0;
};

Registry& TheRegistry()
{
    // Created on the first call, which C++ makes safe across threads.
    static Registry registry;
    return registry;
}

} // namespace

void SetTableKind(Kind kind)
{
    Registry& r = TheRegistry();
    const std::lock_guard lock(r.mutex);
    r.table = std::move(kind);
}

void SetFootnoteKind(Kind kind)
{
    Registry& r = TheRegistry();
    const std::lock_guard lock(r.mutex);
    r.footnote = std::move(kind);
}

void ResetKinds()
{
    Registry& r = TheRegistry();
    const std::lock_guard lock(r.mutex);
    // The table width is not part of this reset and keeps its value.
    r.table.reset();
    r.footnote.reset();
}

std::optional<Kind> TableKind()
{
    Registry& r = TheRegistry();
    const std::lock_guard lock(r.mutex);
    // A copy made under the lock, so a later reset does not affect it.
    return r.table;
}

std::optional<Kind> FootnoteKind()
{
    Registry& r = TheRegistry();
    const std::lock_guard lock(r.mutex);
    return r.footnote;
}

void SetConsistentTableWidth(double width)
{
    Registry& r = TheRegistry();
    const std::lock_guard lock(r.mutex);
    r.tableWidth = width;
}

double GetConsistentTableWidth()
{
    Registry& r = TheRegistry();
    const std::lock_guard lock(r.mutex);
    return r.tableWidth;
}

void GatherNested(IDML_StoryObj& source, const NestedLists& lists)
{
    QList<IDML_StoryObjPtr> stack;
    for (const IDML_StoryObjPtr& object : source.GetNestedStoryObjects(false)) {
        lists.storyObjects << object;
        stack << object;
    }
    for (const QString& text : source.GetNestedPageItemXMLStrings(false)) {
        lists.pageItemXMLStrings << text;
        lists.allPageItemXMLStrings << text;
    }
    for (const QString& text : source.GetNestedTextVariableXMLStrings(false)) {
        lists.textVariableXMLStrings << text;
        lists.allTextVariableXMLStrings << text;
    }
    // An explicit stack replaces recursion, and the last object added is visited first. If the
    // source holds A and B, and A holds C, storyObjects is A, B but allStoryObjects is B, A, C.
    // Visited objects are not remembered, so the nesting must not form a circle.
    while (!stack.isEmpty()) {
        const IDML_StoryObjPtr object = stack.takeLast();
        if (!object) continue;
        lists.allStoryObjects << object;
        lists.allPageItemXMLStrings << object->GetNestedPageItemXMLStrings(false);
        lists.allTextVariableXMLStrings << object->GetNestedTextVariableXMLStrings(false);
        stack << object->GetNestedStoryObjects(false);
    }
}

} // namespace IDML_NestedObjects
