#pragma once

#include "framework/Dictionary.h"
#include "idml/IDML_ConstUtil_XML.h"
#include "idml/IDML_Content.h"
#include "idml/IDML_Data.h"
#include "idml/IDML_Obj.h"
#include "idml/IDML_StoryObj.h"

#include <cstdint>
#include <memory>
#include <QList>
#include <QStringList>
#include <utility>

class IDML_Story;
class IDML_StyleRun;
class IDML_Contents;
using IDML_ContentsPtr = std::shared_ptr<IDML_Contents>;

// The ordered content items of one character range, or of one hyperlink text
// source inside a range. Read from the range's element (Load), written into a
// new one (Save). Items added through AddContent follow the rules of a range
// element: text next to text and a hyperlink next to a matching hyperlink are
// joined, empty text is dropped, a second special break or page number is
// refused. What the reader does not model (children of other names, comments
// and processing instructions beside the items) is kept as it stands and
// written back at its place.
class IDML_Contents : public IDML_Data,
                      public IDML_Obj,
                      public VizuXMLObj,
                      public VizuDestroyableObj,
                      public std::enable_shared_from_this<IDML_Contents>
{
public:
    using e_Type = IDML_Global::e_IDML_ContentType;
    // Items first to last (inclusive) that one range element can carry.
    struct Segment
    {
        int32_t first = 0;
        int32_t last = -1;
    };

    static IDML_ContentsPtr New(const std::shared_ptr<IDML_StyleRun>& parent);
    static IDML_ContentsPtr New(const XmlNode& node, const std::shared_ptr<IDML_StyleRun>& parent);

    virtual void AddContent(const IDML_ContentPtr& item);
    // Every item of the other list through AddContent; the other list keeps them.
    virtual void AddContents(const IDML_ContentsPtr& other);
    // Lets every item go, destroying those no other list holds.
    virtual void Clear();
    virtual void Constructor(const std::shared_ptr<IDML_StyleRun>& parent);
    // The parent, then Load.
    virtual void Constructor(const XmlNode& node, const std::shared_ptr<IDML_StyleRun>& parent);
    // Clear, then no parent.
    void Destructor() override;
    // The last index; -1 when empty.
    virtual int32_t GetBound();
    // 0 when there is no such item (an index outside is logged).
    virtual e_Type GetContentType(int32_t index);
    // Nil when there is no such item (an index outside is logged).
    virtual Variant GetContentValue(int32_t index);
    // The info all items share when every item is a matching hyperlink; else nil.
    virtual DictionaryPtr GetHyperlinkInfo();
    virtual QStringList GetNestedPageItemXMLStrings();
    virtual QList<IDML_StoryObjPtr> GetNestedStoryObjects();
    virtual QStringList GetNestedTextVariableXMLStrings();
    virtual std::shared_ptr<IDML_StyleRun> GetParent();
    // The story above the parent run; nil (logged) without a parent.
    virtual std::shared_ptr<IDML_Story> GetStory();
    // Empty text (logged) without a valid story.
    virtual QString GetStoryID();
    QStringList GetXMLChildTags() override;
    // Always nil: the range or hyperlink element writes the items (Save).
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    virtual bool HasPageNumber();
    virtual bool HasParagraphBreak();
    virtual bool HasParent();
    virtual bool HasTextVariable();
    virtual bool IsEmpty();
    // Replaces the items by those read from the element's children.
    void Load(const XmlNode& node) override;
    // Takes one item out without destroying it.
    virtual void RemoveContent(int32_t index);
    // Replaces each hyperlink item by the items it wraps.
    virtual void RemoveHyperlinkInfo();
    // Appends the items to parent, a new range or hyperlink element, setting
    // its "ParagraphBreakType" and "PageNumberType" as the items require.
    virtual void Save(const XmlNode& parent, XmlDocument& document, VizuXMLExportOptions& options);
    virtual void SetParent(const std::shared_ptr<IDML_StyleRun>& run);
    // The items' plain texts joined.
    virtual QString ToString();

    // The runs of items that each fit one range element: a range element
    // states one break type and one page-number type for all its items, so a
    // list that mixes them is written as several elements. At least one run
    // ((0, -1) for an empty list).
    virtual QList<Segment> GetElementSegments();
    // Save for the items of one segment and the kept nodes among them; with
    // last set also the kept nodes after them.
    virtual void SaveSegment(const XmlNode& parent, XmlDocument& document, VizuXMLExportOptions& options,
                             const Segment& segment, bool last);
    // Whether nodes the reader did not model are kept for the write-back.
    bool HasKeptNodes() const { return !p_KeptNodes.isEmpty(); }

protected:
    // Appends the items read from the children of one "Content" element.
    virtual void LoadContent(const XmlNode& node, const XmlNode& parentNode);

    QList<IDML_ContentPtr> p_Contents;
    std::weak_ptr<IDML_StyleRun> p_Parent;
    QString p_XMLTag;
    QList<IDML_ConstUtil_XML::KeptNode> p_KeptNodes;

private:
    QString GetNextNestedStoryObjectID();
    bool CheckIndex(const QString& method, int32_t index);
    void Release(const IDML_ContentPtr& item);
    void Append(e_Type type, const Variant& value);
    void LoadBreak(const XmlNode& node);
    void LoadNestedObject(const XmlNode& child, const XmlNode& node, bool isTable, const QString& storyID,
                          const QString& number);
    void KeepNode(const XmlNode& child);
};
