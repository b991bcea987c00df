#pragma once

#include "framework/Dictionary.h"
#include "library/core/VizuInterfaces.h"
#include "library/geometry/VizuLocation.h"
#include "library/geometry/VizuMatrix.h"
#include "model/base/QMData.h"
#include "model/spreads/QMPreviewObject.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <QStringList>
#include <vector>

class QMSpread;
class QMPageItem;
using QMPageItemPtr = std::shared_ptr<QMPageItem>;

// One story-carrying object of a spread: a text frame, a line or polygon with
// text on a path, or, nested in a story's text, a table, a cell or a
// footnote. It keeps the story it shows, its kind, its visibility and its
// outline (the anchor points of its path and the matrix that maps them into
// spread picture coordinates), and on request turns the outline into one
// rectangle held as fractions of its spread's size. A nested item has no
// outline of its own: it shares its parent's point list and matrix.
class QMPageItem : public QMData,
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
    enum e_PageItemType : int32_t { Frame = 0, Footnote = 1, Table = 2, Cell = 3 };

    using PointList = std::vector<std::shared_ptr<VizuLocation>>;
    using PointListPtr = std::shared_ptr<PointList>;

    // The item of the element. With a parent the item takes the parent's
    // master flag, point list and matrix (the same objects); without one it
    // takes the master flag and maps its points by accumulated × its own
    // transform (nil when that product cannot be formed).
    static QMPageItemPtr New(const XmlNode& element, const QMPageItemPtr& parent, bool master,
                             const std::shared_ptr<VizuMatrix>& accumulated);

    // The stored value as text; an error line and empty text for any key.
    Variant Attrib(const QString& key) override;
    // Changes nothing: a page item declares no attribute keys.
    void Attrib(const QString& key, const Variant& value) override;
    virtual void Constructor(const XmlNode& element, const QMPageItemPtr& parent, bool master,
                             const std::shared_ptr<VizuMatrix>& accumulated);
    // Drops the attributes, the parent, the preview and the matrix and empties
    // the point list (for every item that shares it); ID, story and kind stay.
    void Destructor() override;
    // Always false, the item itself included.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    // Makes the preview rectangle once, from the bounding box of the mapped
    // points, as fractions of the spread's width and height. Nothing without
    // points, and nothing (logged) on a spread without a positive size.
    virtual void GenPreview(const std::shared_ptr<QMSpread>& spread);
    Variant GetID() override;
    QStringList GetXMLChildTags() override;
    // Always nil: a page item writes no XML.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    // A non-empty ID (the failure logged).
    bool IsValid() override;
    void SetID(const Variant& id) override;
    // "PageItem [ID: <id>, ParentStoryID: <story>]"
    QString ToString() override;

    QString cp_ID() const { return p_ID; }
    void cp_ID(const QString& id) { p_ID = id; }
    QMPageItemPtr cp_Parent() const { return p_Parent; }
    QMPreviewObjectPtr cp_Preview() const { return p_Preview; }
    QString cp_StoryID() const { return p_StoryID; }
    bool cp_Frettled() const { return p_Frettled; }
    void cp_Frettled(bool frettled) { p_Frettled = frettled; }
    e_PageItemType cp_Type() const { return p_Type; }

protected:
    QStringList AttribKeys() override;
    // The point mapped by the matrix, each coordinate with its fraction
    // dropped; nil (logged) without a point, a matrix or a product.
    virtual std::shared_ptr<VizuLocation> GenPreviewPoint(const std::shared_ptr<VizuLocation>& point);
    void Load(const XmlNode& element) override;

private:
    void LoadPoints(const XmlNode& element);

    DictionaryPtr p_Attributes;
    QStringList p_AttributesKeys;
    QString p_ID;
    bool p_Master = false;
    QMPageItemPtr p_Parent;
    PointListPtr p_Points = std::make_shared<PointList>();
    QMPreviewObjectPtr p_Preview;
    QString p_StoryID;
    std::shared_ptr<VizuMatrix> p_TransformMatrix;
    bool p_Frettled = false;
    e_PageItemType p_Type = Frame;
    bool p_Visible = false;
};
