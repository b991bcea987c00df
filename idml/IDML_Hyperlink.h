#pragma once

#include "framework/Dictionary.h"
#include "idml/IDML_Contents.h"
#include "idml/IDML_Data.h"
#include "idml/IDML_Obj.h"

#include <memory>
#include <QStringList>

class IDML_StyleRun;
class IDML_Hyperlink;
using IDML_HyperlinkPtr = std::shared_ptr<IDML_Hyperlink>;

// A "HyperlinkTextSource" inside a character range: the value of a hyperlink
// content item. It keeps the element's attributes (its hyperlink info, "Self"
// being its ID) and a content list of its own for what it wraps, and writes a
// new element from both.
class IDML_Hyperlink : public IDML_Data,
                       public IDML_Obj,
                       public VizuAttribObj,
                       public VizuXMLObj,
                       public VizuDestroyableObj
{
public:
    // From a hyperlink info around the given contents.
    static IDML_HyperlinkPtr New(const DictionaryPtr& info, const IDML_ContentsPtr& contents);
    // From a "HyperlinkTextSource" element inside the run's content.
    static IDML_HyperlinkPtr New(const XmlNode& node, const std::shared_ptr<IDML_StyleRun>& parent);

    virtual void AddContent(const IDML_ContentPtr& content);
    virtual void AddContents(const IDML_ContentsPtr& contents);
    // The value as text; an unknown name logs an error and gives empty text.
    Variant Attrib(const QString& name) override;
    // Stores the value under a listed name; other names are ignored.
    void Attrib(const QString& name, const Variant& value) override;
    QStringList AttribKeys() override;
    virtual void Constructor(const DictionaryPtr& info, const IDML_ContentsPtr& contents);
    virtual void Constructor(const XmlNode& node, const std::shared_ptr<IDML_StyleRun>& parent);
    void Destructor() override;
    virtual IDML_ContentsPtr GetContents();
    virtual int32_t GetContentsBound();
    virtual IDML_Global::e_IDML_ContentType GetContentType(int32_t index);
    virtual Variant GetContentValue(int32_t index);
    // A new dictionary: each attribute name to its value as text, in order.
    virtual DictionaryPtr GetInfo();
    virtual QStringList GetNestedPageItemXMLStrings();
    virtual QList<IDML_StoryObjPtr> GetNestedStoryObjects();
    virtual QStringList GetNestedTextVariableXMLStrings();
    virtual std::shared_ptr<IDML_StyleRun> GetParent();
    QStringList GetXMLChildTags() override;
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    virtual bool HasPageNumber();
    virtual bool HasParent();
    // The same names and values in the same order ("Self" included).
    virtual bool Info_Match(const DictionaryPtr& info);
    virtual bool Info_Match(const IDML_HyperlinkPtr& other);
    virtual void RemoveContent(int32_t index);
    virtual void SetContents(const IDML_ContentsPtr& contents);
    // Replaces every attribute; the ID becomes the new "Self".
    virtual void SetInfo(const DictionaryPtr& info);
    virtual void SetParent(const std::shared_ptr<IDML_StyleRun>& run);
    virtual QString ToString();

    // Whether attributes and items are as read from the element.
    virtual bool IsUnchanged();
    // The element read, brought up to date where it stands (when it belongs
    // to document; otherwise a new element as GetXMLObject makes it).
    virtual XmlNode UpdateElement(XmlDocument& document, VizuXMLExportOptions& options);

protected:
    void Load(const XmlNode& node) override;

private:
    DictionaryPtr p_Attributes;
    QStringList p_AttributesKeys;
    IDML_ContentsPtr p_Contents;
    std::weak_ptr<IDML_StyleRun> p_Parent;
    XmlNode p_Element;
    bool p_InfoChanged = false;
};
