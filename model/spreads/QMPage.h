#pragma once

#include "framework/Dictionary.h"
#include "library/core/VizuInterfaces.h"
#include "library/geometry/VizuBounds.h"
#include "library/geometry/VizuMatrix.h"
#include "model/base/QMData.h"
#include "model/spreads/QMDeferredPicture.h"

#include <cstdint>
#include <memory>
#include <QImage>
#include <QString>
#include <QStringList>

class QMPage;
using QMPagePtr = std::shared_ptr<QMPage>;

// One page of a spread or master spread, read from its "Page" element: its
// ID, its bounds in page coordinates, its transform within the spread (built
// when the element has none) and a few attributes; later its preview
// picture. Made and loaded in one step by its spread; never written.
class QMPage : public QMData,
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
    // The page of the element: siblingCount is the spread's "PageCount",
    // siblingIndex the page's place among the spread's pages from 0,
    // bindingLocation the spread's "BindingLocation", isMaster whether the
    // spread is a master spread.
    static QMPagePtr New(const XmlNode& node, int32_t siblingCount, int32_t siblingIndex,
                         int32_t bindingLocation, bool isMaster);

    // The stored value as text; an error line and empty text for a key not stored.
    Variant Attrib(const QString& key) override;
    // Stores the value under a key of AttribKeys; other keys are ignored.
    void Attrib(const QString& key, const Variant& value) override;
    virtual void Constructor(const XmlNode& node, int32_t siblingCount, int32_t siblingIndex,
                             int32_t bindingLocation, bool isMaster);
    // Drops the attributes, the bounds, the picture and the transform; the ID stays.
    void Destructor() override;
    // Always false, the page itself included.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    Variant GetID() override;
    // Null until the spread collection gives the page its preview; a
    // deferred preview is decoded by the first call that needs it.
    virtual QImage GetPicture();
    // What GetPicture answers, not made yet if deferred; nil without a picture.
    QMDeferredPicturePtr GetDeferredPicture() const { return p_Picture; }
    QStringList GetXMLChildTags() override;
    // Always nil: a page writes no XML.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    virtual bool IsMaster();
    // A non-empty ID, bounds and an attribute store (each failure logged).
    bool IsValid() override;
    void SetID(const Variant& id) override;
    virtual void SetPicture(const QImage& picture);
    void SetDeferredPicture(QMDeferredPicturePtr picture) { p_Picture = std::move(picture); }
    // "Page [ID: <id>, Name: <name>]"
    QString ToString() override;

    std::shared_ptr<VizuBounds> cp_Bounds() const { return p_Bounds; }
    QString cp_ID() const { return p_ID; }
    void cp_ID(const QString& id) { p_ID = id; }
    std::shared_ptr<VizuMatrix> cp_TransformMatrix() const { return p_TransformMatrix; }

private:
    // "MasterPage", "width", "height", "name", "GridStartingPoint".
    QStringList AttribKeys() override;
    void Load(const XmlNode& node) override;
    // The transform of a page whose element has none: count, index and
    // binding place it beside its siblings, centred vertically on 0.
    std::shared_ptr<VizuMatrix> FallbackTransform();

    DictionaryPtr p_Attributes;
    QStringList p_AttributesKeys;
    std::shared_ptr<VizuBounds> p_Bounds;
    QString p_ID;
    QMDeferredPicturePtr p_Picture;
    std::shared_ptr<VizuMatrix> p_TransformMatrix;
};
