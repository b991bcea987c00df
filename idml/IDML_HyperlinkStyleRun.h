#pragma once

#include "framework/Dictionary.h"
#include "idml/IDML_StyleRun.h"

#include <memory>

// A "HyperlinkTextSource" directly below a paragraph range, wrapping whole
// character ranges. It owns no style: the element's attributes are its
// hyperlink information ("Self" being its ID), kept as they stand.
class IDML_HyperlinkStyleRun : public IDML_StyleRun
{
public:
    using IDML_StyleRun::Constructor;

    static std::shared_ptr<IDML_HyperlinkStyleRun> New(const DictionaryPtr& info,
                                                       const IDML_StyleRunPtr& parent);

    // Setup with the information.
    virtual void Constructor(const DictionaryPtr& info, const IDML_StyleRunPtr& parent);
    Variant Attrib(const QString& key) override;
    void Attrib(const QString& key, const Variant& value) override;
    void Destructor() override;
    // A new dictionary: each attribute name to its value as text, in order.
    virtual DictionaryPtr GetInfo();
    // Replaces every attribute; the ID becomes the new "Self".
    virtual void SetInfo(const DictionaryPtr& info);
    QStringList GetXMLChildTags() override;
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    void Load(const XmlNode& node) override;
    void UpdateElements(XmlDocument& document, VizuXMLExportOptions& options, ElementList& elements) override;

protected:
    QStringList AttribKeys() override;
    using IDML_StyleRun::Setup;
    // The base Setup with an empty ID, then SetInfo when information is given.
    virtual void Setup(const DictionaryPtr& info, const IDML_StyleRunPtr& parent);

private:
    void LoadContents(const XmlNode& node);
    void LoadStyle(const XmlNode& node);
    QString AttributeText(const QString& name);
    // The information is read from the element the first time it is asked for.
    void EnsureInfo();

    bool p_InfoPending = false;
    bool p_InfoChanged = false;
};
