#pragma once

#include "idml/IDML_CombStyleRegistryObj.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_StoryObj.h"
#include "idml/IDML_StyleRegistryObj.h"
#include "idml/IDML_StyleRun.h"
#include "library/geometry/VizuLocation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <QList>
#include <QStringList>

// The root of the style-run tree of one story: a "Story" element, or the
// story of a table "Cell" or of a "Footnote". It keeps the element it was read
// from and writes back into it: ranges nothing changed in stay as they were
// read, changed ones are brought up to date where they stand, and every
// attribute and child it does not own stays unchanged and in its place. Its
// paragraph ranges are read wherever they stand below the element: directly
// or inside the XML element wrappers of a tagged document, at any depth.
class IDML_Story : public IDML_StyleRun, public IDML_StoryObj
{
public:
    using IDML_StyleRun::Constructor;
    using IDML_StyleRun::GetNestedPageItemXMLStrings;
    using IDML_StyleRun::GetNestedStoryObjects;
    using IDML_StyleRun::GetNestedTextVariableXMLStrings;

    static std::shared_ptr<IDML_Story> New(const XmlNode& element);

    // Setup without a parent, then Load.
    virtual void Constructor(const XmlNode& element);
    // At least one table cell at any depth.
    virtual bool ContainsTable();
    // The nested objects first, then the story's own lists; the runs are not
    // taken down here.
    void Destructor() override;
    virtual QStringList GetCellStoryIDs();
    virtual QStringList GetFootnoteStoryIDs();
    QStringList GetNestedPageItemXMLStrings(bool all) override;
    QList<IDML_StoryObjPtr> GetNestedStoryObjects(bool all) override;
    QStringList GetNestedTextVariableXMLStrings(bool all) override;
    // "0", "1", ...: the count of tables and footnotes read in the story so far,
    // which names those without an ID of their own.
    virtual QString GetNextNestedStoryObjectID();
    virtual QString GetParentStoryID();
    virtual std::shared_ptr<VizuLocation> GetPositionInTable();
    virtual QList<int32_t> GetUsedCombinedStyleIDs();
    QStringList GetXMLChildTags() override;
    // The element read, brought up to date: its program attributes set, the
    // working attributes of the reader removed and its paragraph ranges
    // written in their places. For the document it was read from that is the
    // element itself, still where it stands; for another document a copy,
    // not attached. A story that read no element raises NilObjectException
    // after the logged error.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    // The four program attributes ("QuillmateLocked", "Frettled",
    // "MasterStory", "PasteboardStory") as text; any other key logs an error
    // and gives empty text.
    Variant Attrib(const QString& key) override;
    // Stores one of the four program attributes; other keys are ignored.
    void Attrib(const QString& key, const Variant& value) override;
    // A story ID and a position in a table.
    bool IsValid() override;
    // Names and registers the manual styles of the ranges and records the
    // combined styles the character ranges use.
    virtual void LoadStyles(const std::shared_ptr<IDML_StyleRegistryObj>& styles,
                            const std::shared_ptr<IDML_CombStyleRegistryObj>& combinedStyles);
    virtual void SetChanged(bool changed);
    virtual void SetParentStoryID(const QString& id);
    virtual void SetPositionInTable(const std::shared_ptr<VizuLocation>& location);

    IDML_Global::e_IDML_StoryType cp_Type() const { return p_Type; }
    // Only Load decides the type.
    void cp_Type(IDML_Global::e_IDML_StoryType) {}

protected:
    IDML_Story* AsStory() override { return this; }
    // "QuillmateLocked", "Frettled", "MasterStory", "PasteboardStory".
    QStringList AttribKeys() override;
    void Load(const XmlNode& element) override;
    // The base Setup, then the four program attributes False.
    void Setup(const QString& id, const IDML_StyleRunPtr& parent) override;

private:
    void GatherNested(const IDML_StyleRunPtr& range);
    // The lists of page-item and text-variable XML texts, made when first asked for.
    void MakeNestedTexts();
    // The place of a program attribute in p_ProgramAttributes; -1 for another key.
    static int ProgramAttributeIndex(const QString& key);

    QStringList p_AllNestedPageItemXMLStrings;
    QList<IDML_StoryObjPtr> p_AllNestedStoryObjects;
    QStringList p_AllNestedTextVariableXMLStrings;
    QStringList p_CellIDs;
    bool p_Changed = false;
    QStringList p_FootnoteIDs;
    QStringList p_NestedPageItemXMLStrings;
    QList<IDML_StoryObjPtr> p_NestedStoryObjects;
    QStringList p_NestedTextVariableXMLStrings;
    // What those lists are made of, in the order read: the ranges' own texts,
    // and the nested objects whose texts go in once each, each after the
    // ranges' texts read before it.
    struct NestedObjectTexts
    {
        IDML_StoryObjPtr object;
        qsizetype pageItemsBefore = 0;
        qsizetype textVariablesBefore = 0;
    };
    QList<IDML_ElementText> p_PageItemTextsToMake;
    QList<IDML_ElementText> p_TextVariableTextsToMake;
    QList<NestedObjectTexts> p_ObjectTextsToMake;
    int32_t p_NextNestedStoryObjectID = 0;
    QString p_ParentStoryID;
    std::shared_ptr<VizuLocation> p_PositionInTable;
    IDML_Global::e_IDML_StoryType p_Type = IDML_Global::e_IDML_StoryType::Story;
    QList<int32_t> p_UsedCombinedStyleIDs;
    // The attribute store of a story: its four keys in the order AttribKeys
    // lists them, held without a dictionary since every story has them.
    std::array<Variant, 4> p_ProgramAttributes;
};
