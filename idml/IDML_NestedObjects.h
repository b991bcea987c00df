#pragma once

#include "framework/Object.h"
#include "framework/XmlNode.h"
#include "idml/IDML_StoryObj.h"

#include <functional>
#include <memory>
#include <optional>
#include <QStringList>

class IDML_StyleRun;

// Where tables and footnotes plug into story content. The classes that model
// them register a kind here (once, at start-up); the content reader then
// builds their objects from "Table" and "Footnote" elements, the content
// writer writes them through VizuXMLObj, and the story lists the stories they
// hold. While no kind is registered such an element is kept as it stands and
// written back unchanged.
namespace IDML_NestedObjects {

struct Kind
{
    // Builds the object from its element, after the reader has set the
    // working attributes "SelfGenerated", "ParentStory" and
    // "ParentPageItemParentStory" on it. The run is the one that holds the
    // content. The object implements VizuXMLObj (its write-back) and
    // VizuDestroyableObj. Nil when it cannot be built.
    std::function<IDML_StoryObjPtr(const XmlNode& element, const std::shared_ptr<IDML_StyleRun>& run)> Create;
    // Whether an object is one of this kind.
    std::function<bool(const ObjectPtr& object)> Is;
    // The IDs of the stories the object holds: a table's cell stories in
    // order, a footnote's own story.
    std::function<QStringList(const IDML_StoryObjPtr& object)> StoryIDs;
};

void SetTableKind(Kind kind);
void SetFootnoteKind(Kind kind);
// Forgets both kinds.
void ResetKinds();
std::optional<Kind> TableKind();
std::optional<Kind> FootnoteKind();

// The lists of nested content a table, cell or footnote keeps: its own
// (direct) ones and the ones gathered from everything below it.
struct NestedLists
{
    QList<IDML_StoryObjPtr>& storyObjects;
    QStringList& pageItemXMLStrings;
    QStringList& textVariableXMLStrings;
    QList<IDML_StoryObjPtr>& allStoryObjects;
    QStringList& allPageItemXMLStrings;
    QStringList& allTextVariableXMLStrings;
};
// Adds what the source holds directly to both kinds of lists, then gathers
// the nested objects below it depth first, later siblings first; duplicates stay.
void GatherNested(IDML_StoryObj& source, const NestedLists& lists);

// The one width every table loaded afterwards is scaled to (shared by all
// tables of the process; set by every story load).
void SetConsistentTableWidth(double width);
double GetConsistentTableWidth();

} // namespace IDML_NestedObjects
