#pragma once

#include "framework/Color.h"
#include "framework/Dictionary.h"
#include "library/core/VizuInterfaces.h"
#include "model/base/QMData.h"

#include <memory>
#include <QString>
#include <QStringList>

class QMColor;
using QMColorPtr = std::shared_ptr<QMColor>;

// One swatch of the package's "Resources/Graphic.xml": its ID, its colour
// space and value as read (or as its "QM_RGB_VAL" label replaced them) and
// the RGB colour worked out from them. Read once in the constructor; never
// written to a file.
class QMColor : public QMData,
                public VizuDataObj,
                public VizuEqualsObj,
                public VizuIDObj,
                public VizuValidObj,
                public VizuXMLObj,
                public VizuPrintObj,
                public VizuAttribObj,
                public VizuDestroyableObj
{
public:
    // A swatch read from its "Color" element.
    static QMColorPtr New(const XmlNode& element);

    // The stored value; an error line and nil for a key not stored.
    Variant Attrib(const QString& key) override;
    // Stores only under "ColorValue" and "Space"; other keys are ignored.
    void Attrib(const QString& key, const Variant& value) override;
    virtual void Constructor(const XmlNode& element);
    void Destructor() override;
    // Another QMColor with equal "ColorValue" and "Space" (letter case
    // ignored); IDs and worked-out colours are not compared.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    Variant GetID() override;
    // The RGB colour; opaque black when the swatch could not be read.
    virtual Color GetValue();
    QStringList GetXMLChildTags() override;
    // Always nil: a swatch writes no XML.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    // An attribute dictionary and a non-empty ID.
    bool IsValid() override;
    void Load(const XmlNode& element) override;
    void SetID(const Variant& id) override;
    // "Color: <id> [<colour>]"
    QString ToString() override;

    QString cp_ID() const { return p_ID; }
    void cp_ID(const QString& id) { p_ID = id; }

protected:
    // "ColorValue", then "Space".
    QStringList AttribKeys() override;

private:
    // The "Value" of the first label pair keyed "QM_RGB_VAL"; empty when
    // there is none or its value is empty.
    static QString LabelRGBValue(const XmlNode& element);
    // The colour of "ColorValue" in the colour space of "Space".
    Color ColorOfValues();

    QString p_ID;
    DictionaryPtr p_Attributes;
    QStringList p_AttributesKeys;
    Color p_Value;
};
