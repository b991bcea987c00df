#pragma once

#include "idml/IDML_Contents.h"
#include "idml/IDML_Style.h"
#include "idml/IDML_StyleRun.h"

#include <memory>
#include <QVarLengthArray>

// A "CharacterStyleRange": the leaf of a story's style-run tree. Its ID is the
// applied character style; its manual style keeps every attribute and
// "Properties" child it does not own; its content list holds the text.
class IDML_CharacterStyleRun : public IDML_StyleRun
{
public:
    using IDML_StyleRun::Constructor;

    static std::shared_ptr<IDML_CharacterStyleRun> New(const QString& id, const IDML_StylePtr& manualStyle,
                                                       const IDML_StyleRunPtr& parent);

    // Setup, then SetManualStyle.
    virtual void Constructor(const QString& id, const IDML_StylePtr& manualStyle,
                             const IDML_StyleRunPtr& parent);
    // The base tear-down, then lets go of the contents and the manual style.
    void Destructor() override;
    QList<std::shared_ptr<IDML_CharacterStyleRun>> GetCharacterStyleRuns() override;
    // The content list, read from the element first when still to be read;
    // nil when there is none.
    virtual IDML_ContentsPtr GetContents();
    virtual int32_t GetContentsBound();
    virtual IDML_Global::e_IDML_ContentType GetContentType(int32_t index);
    virtual Variant GetContentValue(int32_t index);
    virtual IDML_StylePtr GetManualStyle();
    virtual QString GetManualStyleID();
    QStringList GetNestedPageItemXMLStrings() override;
    QList<IDML_StoryObjPtr> GetNestedStoryObjects() override;
    QStringList GetNestedTextVariableXMLStrings() override;
    void AppendNested(QList<IDML_StoryObjPtr>& objects, QList<IDML_ElementText>& pageItems,
                      QList<IDML_ElementText>& textVariables) override;
    QStringList GetXMLChildTags() override;
    // One element with every item (a second break or page-number kind that
    // the element cannot state is refused, logged).
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    // One element per run of items that a range element can carry, so that
    // every break and page number reads back as it was.
    QList<XmlNode> GetXMLObjects(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    virtual bool HasManualStyle();
    void Load(const XmlNode& node) override;
    // Refused (logged) when nil; otherwise the run becomes the list's parent.
    // What the former list kept of the element read (the children the model
    // does not read) goes with it, each between the same two characters of
    // the text as far as they are still there.
    virtual void SetContents(const IDML_ContentsPtr& contents);
    // A style equal to the one held (as the story's style loading hands out)
    // leaves the range's formatting unchanged.
    virtual void SetManualStyle(const IDML_StylePtr& manualStyle);
    QString ToString() override;
    void UpdateElements(XmlDocument& document, VizuXMLExportOptions& options, ElementList& elements) override;

    // The read of a range that waits until the range is first asked for: the
    // paragraph above keeps it and makes the range from it then.
    struct WaitingRead
    {
        XmlNode element;
        int wrapperDepth = 0;
        qsizetype items = 0; // the "Content" and "Br" the element holds itself
        // The page items the element holds itself.
        QVarLengthArray<XmlNode, 1> pageItems;
    };
    // Whether the range read from the element may wait, as its items' read
    // does: it holds no nested objects the story lists at load other than
    // page items of its own, which go into the read with its items' count.
    static bool MayWait(const XmlNode& element, WaitingRead& read);
    // The page items' elements carry the story's ID as a working attribute
    // from the load on, as read items' do; a write-back takes it off again.
    static void MarkPageItems(const QVarLengthArray<XmlNode, 1>& pageItems, const QString& storyID);
    static void UnmarkPageItems(const QVarLengthArray<XmlNode, 1>& pageItems);
    // The texts the story lists of the page items, each naming its story.
    static void AppendPageItemTexts(const QVarLengthArray<XmlNode, 1>& pageItems, const QString& storyID,
                                    QList<IDML_ElementText>& texts);
    // The range as Load makes it from the element of a waiting read, under
    // the parent, its page items marked with the story's ID; unmarked when a
    // write-back has taken the marks off since.
    static std::shared_ptr<IDML_CharacterStyleRun> NewFromWaitingRead(const WaitingRead& read,
                                                                      const QString& storyID, bool unmarked,
                                                                      const IDML_StyleRunPtr& parent);

protected:
    // The base Setup, then a new empty content list under this run.
    void Setup(const QString& id, const IDML_StyleRunPtr& parent) override;

private:
    XmlNode BuildElement(XmlDocument& document, VizuXMLExportOptions& options,
                         const IDML_Contents::Segment& segment, bool last, bool whole);
    XmlNode GetXMLProperties(XmlDocument& document, VizuXMLExportOptions& options);
    void LoadContents(const XmlNode& node);
    void LoadStyle(const XmlNode& node);
    // The items wait to be read; the page items are marked (unless unmarked since).
    void WaitForItems(const WaitingRead& read, const QString& storyID, bool unmarked);

    IDML_ContentsPtr p_Contents;
    // Built from the element read the first time it is asked for.
    void EnsureManualStyle();
    // The content list, read from the element first when it is still to be read; nil when there is none.
    const IDML_ContentsPtr& Contents();
    // Whether the element holds tables, footnotes, page items or text
    // variables (directly, in hyperlink sources or in XML elements), which the
    // story lists at load. Counts the items the element itself holds as
    // "Content" and "Br" on the way. Given a list, the page items the element
    // holds itself go into it instead of counting as nested objects.
    static bool HoldsNestedObjects(const XmlNode& node, qsizetype& items,
                                   QVarLengthArray<XmlNode, 1>* pageItems = nullptr);
    // Takes the working attribute off the pending page items' elements.
    void RemovePendingWorkingAttributes();

    IDML_StylePtr p_ManualStyle;
    bool p_StylePending = false;
    bool p_ContentsPending = false;
    qsizetype p_PendingItems = 0; // about how many items the pending contents hold
    // The page items among the pending items, in order: their elements carry
    // the story's ID as a working attribute from the load on, as read items'
    // do, and the story lists them from here without the items read.
    QVarLengthArray<XmlNode, 1> p_PendingPageItems;
    QString p_PendingStoryID;
    // A write-back took the working attribute off them while still pending.
    bool p_PendingWorkingRemoved = false;
    bool p_StyleChanged = false;
};
