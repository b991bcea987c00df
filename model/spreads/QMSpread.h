#pragma once

#include "framework/Dictionary.h"
#include "idml/IDML_Bounds.h"
#include "idml/IDML_TransformMatrix.h"
#include "library/core/VizuInterfaces.h"
#include "library/geometry/VizuMatrix.h"
#include "model/base/QMData.h"
#include "model/spreads/QMDeferredPicture.h"
#include "model/spreads/QMPage.h"
#include "model/spreads/QMPageItem.h"

#include <cstdint>
#include <memory>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class QMSpread;
using QMSpreadPtr = std::shared_ptr<QMSpread>;

// One spread or master spread of "Original.idml": its pages in document
// order, the story-carrying page items found on it (inside groups and frames
// too, and later those nested in its stories), a name, a size, bounds, and
// one picture of its page previews side by side.
//
// All geometry is in spread picture coordinates: points from the top left
// corner of the first page's bounds, x to the right, y downwards. The
// picture has one pixel per point unless that would make its longer side
// exceed kMaxPictureSide; then it is scaled down as a whole, which changes
// nothing else, since every outline is held as fractions of the spread.
//
// Made and loaded in one step (New); never written.
class QMSpread : public QMData,
                 public VizuDataObj,
                 public VizuEqualsObj,
                 public VizuIDObj,
                 public VizuValidObj,
                 public VizuXMLObj,
                 public VizuPrintObj,
                 public VizuAttribObj,
                 public VizuDestroyableObj,
                 public VizuComparableObj
{
public:
    using PageItemList = std::vector<QMPageItemPtr>;
    using PageItemListPtr = std::shared_ptr<PageItemList>;

    // The longest side of a spread picture, in pixels.
    static constexpr int32_t kMaxPictureSide = 4096;

    // The spread of a "Spread" or "MasterSpread" element.
    static QMSpreadPtr New(const XmlNode& element);

    // Attaches the page items anchored in a story (each text one element
    // carrying "ParentPageItemParentStory"), each under the first page item
    // of its story on this spread. A text whose story has no page item here
    // is left out with a warning; the others are still attached.
    virtual void AddPageItems(const QStringList& texts);
    // The stored value as text; an error line and empty text for a key not stored.
    Variant Attrib(const QString& key) override;
    // Stores the value under a key of AttribKeys; other keys are ignored.
    void Attrib(const QString& key, const Variant& value) override;
    // Master spreads first; then two names starting with different positive
    // numbers by those numbers (the difference), any other two by their bytes.
    // -1 for an invalid other (logged) or one that is no QMSpread.
    int32_t Compare(const std::shared_ptr<VizuComparableObj>& other) override;
    virtual void Constructor(const XmlNode& element);
    // Drops everything it holds; a second call finds nothing left.
    void Destructor() override;
    // Always false.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    // The "height" attribute; 0 (logged) when there is none.
    virtual int32_t GetHeight();
    Variant GetID() override;
    // The name, or "(ID <id>)" without one.
    virtual QString GetListEntry();
    virtual QString GetName();
    // The spread's own list.
    virtual PageItemListPtr GetPageItems();
    // A new list of the page items showing the story, in registration order.
    virtual PageItemList GetPageItemsForStory(const QString& storyID);
    // The spread's own list, in document order.
    virtual const std::vector<QMPagePtr>& GetPages();
    // Null before LoadSpreadPicture, and for a spread without a positive size.
    // Composed, and the pages' deferred previews decoded, by the first call
    // that needs it.
    virtual QImage GetSpreadPicture();
    // What GetSpreadPicture answers, not made yet if deferred; nil without a picture.
    QMDeferredPicturePtr GetDeferredSpreadPicture() const;
    // The "width" attribute; 0 (logged) when there is none.
    virtual int32_t GetWidth();
    QStringList GetXMLChildTags() override;
    // Always nil: a spread writes no XML.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    virtual bool HasPageItemsForStory(const QString& storyID);
    // Positive bounds, width and height: only then can anything be held as
    // fractions of the spread's size.
    virtual bool HasPositiveSize();
    virtual bool IsMaster();
    // A non-empty ID and an attribute store (each failure logged).
    bool IsValid() override;
    // Composes the picture from the pages' pictures as they are now, side by
    // side and framed in black, top-aligned; a page without a picture is
    // white. No picture for a spread whose pages add up to no positive width
    // or height. The pixels are drawn when the picture is first asked for.
    virtual void LoadSpreadPicture();
    void SetID(const Variant& id) override;
    // "Spread: <name> [ID: <id>, Width: <w>, Height <h>]"
    QString ToString() override;

    // The picture's pixels per point: 1, or less when the spread's pages
    // would make a picture longer than kMaxPictureSide.
    virtual double GetPictureScale();

    std::shared_ptr<IDML_Bounds> cp_Bounds() const { return p_Bounds; }
    QString cp_ID() const { return p_ID; }
    void cp_ID(const QString& id) { p_ID = id; }
    std::shared_ptr<VizuMatrix> cp_TransformMatrix() const { return p_TransformMatrix; }

private:
    // A page's place in the picture and its picture.
    struct PictureArea
    {
        QRect area;
        QMDeferredPicturePtr page;
    };

    // "MasterSpread", "name", "height", "width".
    QStringList AttribKeys() override;
    void Load(const XmlNode& element) override;
    void LoadChild(const XmlNode& element, const QMPageItemPtr& parent, bool master,
                   const std::shared_ptr<VizuMatrix>& transform);
    void LoadChildren(const XmlNode& element, const QMPageItemPtr& parent, bool master,
                      const std::shared_ptr<VizuMatrix>& transform);
    // Name, size and bounds from the pages.
    void LoadNameAndSize();
    void RegisterPageItem(const QMPageItemPtr& item);
    // The summed whole page widths and the greatest whole page height.
    QSize PagesSize();
    // Runs on whichever thread first asks for the picture: it reads nothing of the spread.
    static QImage ComposePicture(const QSize& size, const std::vector<PictureArea>& areas);
    // Whether drawing the page's picture (white without one) into its area
    // of the transparent picture gives its pixels unchanged: drawn at its own
    // size within the bounds, every pixel opaque. Then they are copied and
    // framed without a painter.
    static bool IsCopy(const QImage& page, const QRect& area, const QRect& bounds);
    static void CopyInto(QImage& picture, const QImage& page, const QRect& area);
    // The pixels a one-pixel black pen drawing the area's outline covers.
    static void FrameInto(QImage& picture, const QRect& area);

    DictionaryPtr p_Attributes;
    QStringList p_AttributesKeys;
    std::shared_ptr<IDML_Bounds> p_Bounds;
    QString p_ID;
    QStringList p_PageItemIDs;
    PageItemListPtr p_PageItems = std::make_shared<PageItemList>();
    std::vector<QMPagePtr> p_Pages;
    std::shared_ptr<VizuMatrix> p_PageTransformMatrix;
    QMDeferredPicturePtr p_Picture;
    std::shared_ptr<VizuMatrix> p_TransformMatrix;
};
