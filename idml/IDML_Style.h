#pragma once

#include "framework/Dictionary.h"
#include "idml/IDML_Data.h"
#include "idml/IDML_Obj.h"

#include <memory>
#include <QByteArray>
#include <QStringList>

class IDML_Style;
using IDML_StylePtr = std::shared_ptr<IDML_Style>;

// One style as the program sees it: a paragraph or character style of the
// package's "Resources/Styles.xml", or a manual style (the local formatting a
// style range carries, kept as "XML_ATTRIBUTE:..." and "XML_PROPERTY:..."
// entries). A bag of attributes plus an ID; two styles with the same hash code
// (a digest of all attributes) are equal. Writes no XML of its own.
class IDML_Style : public IDML_Data,
                   public IDML_Obj,
                   public VizuAttribObj,
                   public VizuDataObj,
                   public VizuXMLObj,
                   public VizuDestroyableObj,
                   public VizuEqualsObj,
                   public VizuPrintObj
{
public:
    // A manual style holding the very dictionary given (not a copy).
    static IDML_StylePtr New(const QString& id, const DictionaryPtr& attributes);
    // A style loaded from a "ParagraphStyle" or "CharacterStyle" element.
    static IDML_StylePtr New(const XmlNode& element);

    // The twelve display attributes every combined style resolves, in order.
    static const QStringList& DisplayAttribKeys();

    // The stored value; nil when there is no such key.
    Variant Attrib(const QString& key) override;
    // Stores the value only under a key of AttribKeys; empties the cached hash code.
    void Attrib(const QString& key, const Variant& value) override;
    // Filled with "name", "BaseID" and the display keys when still empty.
    QStringList AttribKeys() override;
    virtual void Constructor(const QString& id, const DictionaryPtr& attributes);
    virtual void Constructor(const XmlNode& element);
    void Destructor() override;
    // Another IDML_Style with the same hash code.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    // The MD5 digest (16 raw bytes) of "|key=value" over the sorted keys,
    // cached until the next attribute store.
    virtual QByteArray GetHashCode();
    QStringList GetXMLChildTags() override;
    // Always nil: styles are never written back.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    bool IsValid() override;
    void Load(const XmlNode& element) override;
    // "Style [ID: <id>, Name: <name>]"
    QString ToString() override;

    QString cp_Name();
    void cp_Name(const QString& name);

private:
    DictionaryPtr p_Attributes = std::make_shared<Dictionary>();
    QStringList p_AttributesKeys;
    QByteArray p_HashCode;
};
