#pragma once

#include "framework/Dictionary.h"
#include "idml/IDML_ConstUtil_XML.h"
#include "idml/IDML_Content.h"
#include "idml/IDML_Data.h"
#include "idml/IDML_Obj.h"
#include "idml/IDML_StoryObj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>
#include <utility>
#include <vector>

class IDML_Story;
class IDML_StyleRun;
class IDML_Contents;
using IDML_ContentsPtr = std::shared_ptr<IDML_Contents>;

// The ordered content items of one character range, or of one hyperlink text
// source inside a range. Read from the range's element (Load), written into a
// new one (Save) or back into the element read (SaveInPlace). Items added
// through AddContent follow the rules of a range element: text next to text
// and a hyperlink next to a matching hyperlink are joined, empty text is
// dropped, a second special break or page number is refused.
//
// What the reader does not model (children of other names, comments and
// processing instructions beside the items, unknown processing instructions
// inside "Content") is kept as it stands, anchored between the two characters
// it stood between: it stays there through edits of the text around it, moves
// to the list that replaces this one in a range, and text on either side of it
// is never written as one.
//
// Content that a tagged document wraps in XML elements inside the range is
// read through them as items like any other; each wrapper is kept by two
// anchors, where its content starts and where it ends, so it follows edits the
// same way and the items between them are written back inside it. Its start
// keeps to the character before it and its end to the character after it:
// text typed at either edge of the wrapped text goes inside.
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
    // A kept node and its place: the number of characters of the list's text
    // (Units) before it, as that text was when the place was taken.
    struct Anchor
    {
        // For a wrapper: the place where its content starts or where it ends.
        enum class Edge : uint8_t { None, Start, End };

        XmlNode node;
        int32_t offset = 0;
        Edge edge = Edge::None;
        // It stood inside a "Content" element (a processing instruction).
        bool inContent = false;
        // It stood inside a hyperlink text source.
        bool inHyperlink = false;
    };

    static IDML_ContentsPtr New(const std::shared_ptr<IDML_StyleRun>& parent);
    static IDML_ContentsPtr New(const XmlNode& node, const std::shared_ptr<IDML_StyleRun>& parent);

    virtual void AddContent(const IDML_ContentPtr& item);
    // Every item of the other list through AddContent; the other list keeps them.
    virtual void AddContents(const IDML_ContentsPtr& other);
    // Lets every item go, destroying those no other list holds. Kept nodes
    // stay: the text added next takes each at the place the former text had
    // it, as far as it holds the same characters around it.
    virtual void Clear();
    virtual void Constructor(const std::shared_ptr<IDML_StyleRun>& parent);
    // The parent, then Load.
    virtual void Constructor(const XmlNode& node, const std::shared_ptr<IDML_StyleRun>& parent);
    // Clear, then no parent and no kept nodes.
    void Destructor() override;
    // The last index; -1 when empty.
    virtual int32_t GetBound();
    // The item itself (shared, not copied); nil when there is no such item
    // (an index outside is logged).
    virtual IDML_ContentPtr GetContent(int32_t index);
    // Every item, in order, for a walk that takes no share of each.
    const QList<IDML_ContentPtr>& Items() const { return p_Contents; }
    // 0 when there is no such item (an index outside is logged).
    virtual e_Type GetContentType(int32_t index);
    // Nil when there is no such item (an index outside is logged).
    virtual Variant GetContentValue(int32_t index);
    // The info all items share when every item is a matching hyperlink; else nil.
    virtual DictionaryPtr GetHyperlinkInfo();
    virtual QStringList GetNestedPageItemXMLStrings();
    virtual QList<IDML_StoryObjPtr> GetNestedStoryObjects();
    virtual QStringList GetNestedTextVariableXMLStrings();
    // Appends in one walk what GetNestedStoryObjects gives, and the page items
    // and text variables as texts still to be made; a value too short to be
    // XML is logged and left out, as there.
    void AppendNested(QList<IDML_StoryObjPtr>& objects, QList<IDML_ElementText>& pageItems,
                      QList<IDML_ElementText>& textVariables);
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
    // Room for about this many items in the next Load.
    void ExpectItems(qsizetype count) { p_ExpectedItems = count; }
    // Takes one item out without destroying it.
    virtual void RemoveContent(int32_t index);
    // Replaces the count items from first on by the items given, in place and
    // as given (nil items and empty text are left out; nothing is joined): an
    // edit inside a long list costs what it changes. Items taken out are let
    // go as RemoveContent does; kept nodes stay at their places in the text.
    // False (logged) when first and count do not lie within the list.
    virtual bool ReplaceContents(int32_t first, int32_t count, const QList<IDML_ContentPtr>& items);
    // Takes other's items in place of its own by replacing only the stretch
    // where they differ: the items at the start and the end that other holds
    // as well (the same item, or text the writer puts into its "Content" the
    // same way) stay. Written back, the list gives what other would. False,
    // and nothing done, when either list keeps nodes or holds more than
    // text, breaks and what "Content" holds alone.
    virtual bool TakeItemsOf(const IDML_ContentsPtr& other);
    // Whether own, standing where their does in another list (previous the
    // item before their there, none at the start), is written the same; the
    // comparison TakeItemsOf makes.
    static bool WritesAsSame(const IDML_ContentPtr& own, const IDML_ContentPtr& their,
                             const IDML_ContentPtr* previous);
    // Replaces each hyperlink item by the items it wraps; what the hyperlinks
    // kept stays at its place.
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
    // Writes the items of one segment back into element, the range or
    // hyperlink element the run or hyperlink was read from (it belongs to
    // document): the items' children are made anew, reusing the elements read
    // where they are unchanged, kept nodes are moved to their places and the
    // element's layout is followed.
    virtual void SaveInPlace(const XmlNode& element, XmlDocument& document, VizuXMLExportOptions& options,
                             const Segment& segment, bool last);
    // Brings what the unchanged items hold back into the element read: the
    // tables, footnotes and hyperlinks written in their places and the
    // working attributes of page items removed.
    virtual void UpdateNested(XmlDocument& document, VizuXMLExportOptions& options);

    // Whether the items are still the ones read from the element (none added,
    // removed, joined or changed), hyperlinks and their items included.
    virtual bool IsUnchanged();
    // The element the items were read from; nil for a list made anew.
    const XmlNode& GetElement() const { return p_Element; }
    // The list's text as kept nodes count it: every character of text, one
    // mark per other item, the text of hyperlinks.
    virtual QString Units();
    // Whether the list or a hyperlink in it keeps nodes.
    virtual bool HasKeptNodes();
    // Hands this list's kept nodes (those of its hyperlinks included) to
    // other, which takes them at the places the text of this list had.
    virtual void MoveKeptNodesTo(const IDML_ContentsPtr& other);
    // Where one kept node goes: a list and the place in its text (Units),
    // given the node's place in this list's text as it stands and whether it
    // is a wrapper's start or end. A nil list, or this one, keeps it here at
    // that place.
    using KeptNodePlacer =
        std::function<std::pair<IDML_ContentsPtr, int32_t>(int32_t place, Anchor::Edge edge)>;
    // Hands each kept node (those of its hyperlinks included) to the list the
    // placer names, for text that went to several lists.
    virtual void DistributeKeptNodes(const KeptNodePlacer& placer);
    // Lets other write the items it shares with this list from the elements
    // they were read from (page items and text variables), as this list would.
    virtual void ShareSourcesWith(const IDML_ContentsPtr& other);

protected:
    // Appends the items read from the children of one "Content" element.
    virtual void LoadContent(const XmlNode& node, const XmlNode& parentNode);

    QList<IDML_ContentPtr> p_Contents;
    std::weak_ptr<IDML_StyleRun> p_Parent;
    QString p_XMLTag;

private:
    struct SourceNode
    {
        const IDML_Content* item = nullptr;
        XmlNode node;
    };
    class Writer;
    class ChangedPart;

    // How many units an item counts for (see Units).
    static int32_t UnitLength(const IDML_ContentPtr& item);
    QString GetNextNestedStoryObjectID();
    bool CheckIndex(const QString& method, int32_t index);
    // Forgets this list among the item's parents, when the item records any.
    void LetGo(const IDML_ContentPtr& item);
    void Release(const IDML_ContentPtr& item);
    void Append(e_Type type, Variant value);
    // The break a "Br" stands for in a range of this "ParagraphBreakType".
    void LoadBreak(const QString& read);
    // LoadContent over a walk of the children of "Content".
    void LoadContentChildren(XmlChildWalk child, const XmlNode& parentNode);
    void LoadNestedObject(const XmlNode& child, const XmlNode& node, bool isTable, const QString& storyID,
                          const QString& number);
    void Keep(const XmlNode& node, bool inContent, Anchor::Edge edge = Anchor::Edge::None);
    // The wrappers below the element (inside wrappers only) that hold items
    // the reader reads, at any depth; one walk over them all.
    static QSet<const void*> WrappersHoldingItems(const XmlNode& element);
    // The anchors' offsets carried from the text before to the text after,
    // never one before the anchor ahead of it.
    static void MapAnchors(QList<Anchor>& anchors, const QString& before, const QString& after);
    XmlNode SourceOf(const IDML_Content* item) const;
    // The kept nodes of the list and its hyperlinks, their places taken in
    // the present text, hyperlinks' ones counted from the start of this list.
    QList<Anchor> TakeAnchors();
    // Puts the nodes at their places in the present text: those inside a
    // hyperlink's text into that hyperlink's list.
    void PlaceAnchors(const QList<Anchor>& anchors);
    // The own kept nodes at their places in the present text.
    QList<Anchor> ResolvedAnchors();
    // SaveInPlace for a whole list of text, breaks and the characters
    // "Content" holds, with no kept nodes: the children at the start and at
    // the end that are already what the writer would make of their items
    // stay as they stand, only those between are written anew. False when
    // the list is not of that kind, and nothing was done.
    bool SaveChangedPart(const XmlNode& element, XmlDocument& document, VizuXMLExportOptions& options);
    // Own nodes whose place now lies inside a hyperlink's text go into it.
    void NormalizeAnchors();
    void MarkChanged() { p_Changed = true; }

    XmlNode p_Element;
    bool p_Changed = false;
    // Mostly none or one (the page item of a range): held without a block of its own.
    QVarLengthArray<SourceNode, 1> p_Sources;
    mutable qsizetype p_SourceCursor = 0;
    QList<Anchor> p_Anchors;
    // The list's units when the anchors' offsets were taken.
    QString p_AnchorUnits;
    // While loading: the units of the first p_LoadedItems items, so that each
    // kept node finds its place without counting them all again.
    qsizetype p_LoadedItems = 0;
    int32_t p_LoadedUnits = 0;
    // The items as read, in order; for text made in the pool that XML holds
    // as it is (not empty, no character it cannot hold) read as the one
    // child of its "Content", that element: while unchanged and no change
    // reached below the range's element, it holds that text alone.
    struct ReadItem
    {
        const IDML_Content* item = nullptr;
        const void* content = nullptr; // the "Content" holding it alone, when such text
    };
    std::vector<ReadItem> p_ReadItems;
    // While loading: for each item read, that "Content" or null.
    std::vector<const void*> p_ReadContents;
    qsizetype p_ExpectedItems = 0;
    // Where the items of a long list read are made: kept with the list, so
    // that no item made since can take the room of one read (an item's
    // address tells a read one only while its room is not given again).
    IDML_Content::Pool p_Pool;
    bool p_Loading = false;
    bool p_LastPooled = false; // whether the item appended last was made there
};
