#pragma once

#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "idml/IDML_ConstUtil_XML.h"
#include "idml/IDML_Content.h"
#include "idml/IDML_Data.h"
#include "idml/IDML_Obj.h"
#include "idml/IDML_StoryObj.h"
#include "idml/IDML_Style.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"

#include <cstdint>
#include <memory>
#include <QList>
#include <QStringList>
#include <QVarLengthArray>
#include <vector>

class IDML_CharacterStyleRun;
class IDML_ParagraphStyleRun;
class IDML_Story;
class IDML_StyleRun;
using IDML_StyleRunPtr = std::shared_ptr<IDML_StyleRun>;

// A node of the in-memory model of one IDML story: the story, a paragraph
// style range, a hyperlink text source or a character style range. A node owns
// its children (one list, all kinds in document order); its links back to its
// parents do not own and are cut by the parent (RemoveStyleRun, Destructor).
//
// Made in two phases, construct and then Constructor (New does both), so that
// the kind's Setup and Load run on a complete object; while a child loads it
// already reaches its story through its back-link, though the parent does not
// list it until AddStyleRun.
class IDML_StyleRun : public IDML_Data,
                      public IDML_Obj,
                      public VizuPrintObj,
                      public VizuAttribObj,
                      public VizuXMLObj,
                      public VizuDestroyableObj,
                      public std::enable_shared_from_this<IDML_StyleRun>
{
public:
    // Made with an ID under a parent (or none).
    template <typename T>
    requires std::is_base_of_v<IDML_StyleRun, T>
    static std::shared_ptr<T> New(const QString& id, const IDML_StyleRunPtr& parent)
    {
        auto run = std::make_shared<T>();
        run->Constructor(id, parent);
        return run;
    }
    // Made from its element under a parent (or none).
    template <typename T>
    requires std::is_base_of_v<IDML_StyleRun, T>
    static std::shared_ptr<T> NewFromXML(const XmlNode& node, const IDML_StyleRunPtr& parent)
    {
        auto run = std::make_shared<T>();
        run->Constructor(node, parent);
        return run;
    }

    // Adds a back-link unless that very run is already one.
    virtual void AddParent(const IDML_StyleRunPtr& parent);
    // Lists the child and links it back to this run.
    virtual void AddStyleRun(const IDML_StyleRunPtr& child);
    // The stored value as text; an unknown key logs an error and gives empty text.
    Variant Attrib(const QString& key) override;
    // Stores only declared keys; others are ignored silently.
    void Attrib(const QString& key, const Variant& value) override;
    // Empties the child list; the children keep their back-links.
    virtual void Clear();
    // Setup.
    virtual void Constructor(const QString& id, const IDML_StyleRunPtr& parent);
    // Setup with an empty ID, then Load.
    virtual void Constructor(const XmlNode& node, const IDML_StyleRunPtr& parent);
    // Tears the subtree down: children left without a parent are torn down too.
    void Destructor() override;
    virtual QList<std::shared_ptr<IDML_CharacterStyleRun>> GetCharacterStyleRuns();
    // The back-link added last (a warning when there are several); nil when none.
    virtual IDML_StyleRunPtr GetCurrentParent();
    // Characters of ToString.
    virtual int32_t GetLength();
    virtual QStringList GetNestedPageItemXMLStrings();
    virtual QList<IDML_StoryObjPtr> GetNestedStoryObjects();
    virtual QStringList GetNestedTextVariableXMLStrings();
    // Appends the nested objects of the runs below, as GetNestedStoryObjects
    // gives them, and their page items and text variables as texts still to
    // be made, in the order of GetNestedPageItemXMLStrings: one walk for all.
    virtual void AppendNested(QList<IDML_StoryObjPtr>& objects, QList<IDML_ElementText>& pageItems,
                              QList<IDML_ElementText>& textVariables);
    virtual QList<std::shared_ptr<IDML_ParagraphStyleRun>> GetParargaphStyleRuns();
    // The story above this run (this run when it is one); nil without a message.
    virtual std::shared_ptr<IDML_Story> GetStory();
    // The story's ID; empty text (logged by the check) without a valid story.
    virtual QString GetStoryID();
    // The child at the index; callers stay within 0 to GetStyleRunsUbound.
    virtual IDML_StyleRunPtr GetStyleRun(int32_t index);
    virtual QStringList GetStyleRunIDs();
    virtual int32_t GetStyleRunsUbound();
    QStringList GetXMLChildTags() override;
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    // The elements the run writes: its one element, or for a character range
    // several when its content needs more than one range element.
    virtual QList<XmlNode> GetXMLObjects(XmlDocument& document, VizuXMLExportOptions& options);
    // The elements runs stand for when written back: mostly one each, held
    // without a block of their own.
    using ElementList = QVarLengthArray<XmlNode, 2>;
    // Appends the elements that stand for the run in the document it was read
    // from: the element read, brought up to date where it stands (plus any
    // further range elements its content needs), so what did not change stays
    // as it was read. A run made anew, or one read from another document,
    // gives new elements as GetXMLObjects does.
    virtual void UpdateElements(XmlDocument& document, VizuXMLExportOptions& options, ElementList& elements);
    static void AppendAll(ElementList& elements, const QList<XmlNode>& more)
    {
        elements.append(more.constData(), more.size());
    }
    // The element the run was read from; nil for a run made anew.
    const XmlNode& GetElement() const { return p_Element; }
    QStringList GetXMLTags() override;
    virtual bool HasParent();
    virtual bool IsEmpty();
    void Load(const XmlNode& node) override;
    // Removes the back-link; a warning when it is not one.
    virtual void RemoveParent(const IDML_StyleRun* parent);
    // Unlists the child at the index and cuts its back-link; the child is not torn down.
    virtual void RemoveStyleRun(int32_t index);
    // The plain text of the subtree.
    QString ToString() override;

protected:
    // The run as a story; null for any other: told without a cast, as asked
    // of every level above each range that anchors an object.
    virtual IDML_Story* AsStory() { return nullptr; }
    // The declared keys: the only keys the assigning Attrib stores.
    QStringList AttribKeys() override;
    // Sets the ID, a new empty store and the back-link to the parent (if any).
    virtual void Setup(const QString& id, const IDML_StyleRunPtr& parent);

    // Prepares an editor paragraph for this run: no space before or after, and
    // character style 1 on its first item when that is a styled text run.
    // Paragraph and styled-run types come from the editor kit.
    template <typename StyleRun, typename Paragraph> void SetupParagraph(Paragraph* paragraph);

    // Remembers the element a run is read from; after the load the run
    // counts as unchanged.
    void LoadedFrom(const XmlNode& element);
    // The story's ID when the run stands in a valid story; told without a message.
    QString ValidStoryID();
    // A run whose children wait to be made until first asked for sets
    // p_RunsPending; MakePendingRuns then lists them, as they were read.
    virtual void MakePendingRuns() {}
    void EnsureRuns()
    {
        if (p_RunsPending) MakePendingRuns();
    }
    // AddStyleRun for a child read from this run's element, inside that many
    // XML element wrappers; made under this run, it links back to it already.
    void AddLoadedStyleRun(const IDML_StyleRunPtr& child, int wrapperDepth);
    // Appends each child run's element(s), each after a line break, with the
    // nodes of the element read that the model does not own copied in their
    // places. True when anything was appended.
    bool AppendChildElements(const XmlNode& element, XmlDocument& document, VizuXMLExportOptions& options);
    // Brings the child run elements of the element read up to date, those
    // inside its XML element wrappers too: a run read from it stays where it
    // stands, a run made anew takes the place of a run no longer there or
    // follows the run before it (inside the same wrapper), a run element no
    // run stands for any more is taken out (its wrapper stays); every other
    // child stays in its place.
    void UpdateChildElements(const XmlNode& element, XmlDocument& document, VizuXMLExportOptions& options);
    // The manual style's "XML_ATTRIBUTE:" entries become this run's declared
    // attributes and are set on the element, in the style's key order.
    void WriteKeptAttributes(const IDML_StylePtr& manualStyle, const XmlNode& element);
    // The element read takes the manual style's kept attributes and
    // "Properties" in place of those it had; owned names are the attributes
    // the run states itself.
    void UpdateKeptStyle(const IDML_StylePtr& manualStyle, const QStringList& ownedNames,
                         XmlDocument& document, VizuXMLExportOptions& options);
    // A "Properties" element of the manual style's "XML_PROPERTY:" entries,
    // each one level deeper; nil without a manual style.
    XmlNode BuildProperties(const IDML_StylePtr& manualStyle, XmlDocument& document,
                            VizuXMLExportOptions& options);
    // Puts a new element's attributes in the order of the element read.
    void RestoreAttributeOrder(const XmlNode& element);
    // Sets the applied style attribute of a new element to the ID, unless the
    // element read had none and the ID is empty (it is then left out, as read).
    void WriteAppliedStyle(const XmlNode& element, const QString& name);
    // The read element's applied style attribute follows the ID.
    void UpdateAppliedStyle(const QString& name);
    // Whether the element read is there to be updated in document.
    bool WritesInPlace(XmlDocument& document) const;

    DictionaryPtr p_Attributes;
    // The store was dropped by the tear-down (until the next Setup).
    bool p_AttributesDropped = false;
    QStringList p_AttributesKeys;
    // Almost every run has one parent: held without a block of its own.
    QVarLengthArray<std::weak_ptr<IDML_StyleRun>, 1> p_Parents;
    QList<IDML_StyleRunPtr> p_StyleRuns;
    XmlNode p_Element;
    // The wrappers between the element read and the element of the run it was read under.
    int p_WrapperDepth = 0;
    QString p_LoadedID;
    // Child runs were added or removed since the load.
    bool p_ChildrenChanged = false;
    bool p_RunsPending = false;

private:
    void PruneParents();
};

template <typename StyleRun, typename Paragraph> void IDML_StyleRun::SetupParagraph(Paragraph* paragraph)
{
    static const QString method = QStringLiteral("IDML_StyleRun.SetupParagraph");
    using VizuModule_Log::e_Guard;
    VizuModule_Log::Guard(method, e_Guard::LogThreadEnd | e_Guard::XmlForms, [&] {
        if (!paragraph) {
            VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), QStringLiteral("FTParagraph"), true);
            return;
        }
        if (paragraph->getItemCount() > 1) {
            VizuModule_Log::LogError(method + QStringLiteral(" : Paragraph already contains style runs."));
            return;
        }
        paragraph->setAfterSpace(0.0);
        paragraph->setBeforeSpace(0.0);
        const auto item = paragraph->getItem(0);
        if (!item) {
            VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), QStringLiteral("First paragraph object"),
                                                 true);
            return;
        }
        if (auto* run = dynamic_cast<StyleRun*>(&*item)) run->changeCharacterStyle(1);
    });
}
