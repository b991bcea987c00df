#pragma once

#include "framework/Dictionary.h"
#include "framework/XmlNode.h"
#include "idml/IDML_Obj.h"
#include "library/geometry/VizuMatrix.h"

#include <memory>
#include <QStringList>

// The transform of an IDML page element, read from its "ItemTransform"
// attribute ("a b c d tx ty") into the 3 x 3 matrix with rows (a, c, tx),
// (b, d, ty), (0, 0, 1). Never written back as XML.
class IDML_TransformMatrix : public VizuMatrix, public IDML_Obj, public VizuXMLObj, public VizuDestroyableObj
{
public:
    static std::shared_ptr<IDML_TransformMatrix> New(const XmlNode& node);

    using VizuMatrix::Constructor;
    // Setup, then Load.
    virtual void Constructor(const XmlNode& node);

    // The stored text; a key never stored logs an error and gives empty text.
    virtual Variant Attrib(const QString& key);
    // Stores only "ItemTransform"; other keys are ignored.
    virtual void Attrib(const QString& key, const Variant& value);
    virtual QStringList AttribKeys();
    QStringList GetXMLChildTags() override;
    // Always nil.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    // False, logged, once the attributes are gone.
    bool IsValid() override;
    void Destructor() override;

protected:
    void Setup() override;

private:
    void Load(const XmlNode& node) override;

    DictionaryPtr p_Attributes;
    QStringList p_AttributesKeys;
};
