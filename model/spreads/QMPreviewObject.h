#pragma once

#include "framework/Variant.h"
#include "library/core/VizuInterfaces.h"
#include "model/spreads/QMRelativeBoundsObject.h"

#include <cstdint>
#include <memory>
#include <QString>

class Graphics;
class QMPreviewObject;
using QMPreviewObjectPtr = std::shared_ptr<QMPreviewObject>;

// A rectangle over a spread picture (a page item's outline, a story's
// outline, a note box), held both as fractions of the surface it lies on
// (the inherited relative edges, the lasting form) and as absolute edges for
// the surface size set last (what hit tests, drawing and mouse edits use).
// Six locks decide which edges and sizes follow the surface when its size
// changes. Owners set the surface size first, then read, draw, hit-test or
// edit.
class QMPreviewObject : public QMRelativeBoundsObject, public VizuComparableObj, public VizuEqualsObj
{
public:
    // The order of two rectangles on a spread.
    enum e_SortType : int32_t { LeftTop = 0, TopLeft = 1 };

    static QMPreviewObjectPtr New();

    // A plain QMPreviewObject filled by CloneInto (this class's form).
    std::shared_ptr<VizuCloneObj> Clone() override;
    // The whole surface of 1 by 1: fractions 0, 0, 1, 1 and the same absolute
    // edges; no lock, no flag, no spread, no preview type.
    void Constructor() override;
    // Compare(other, LeftTop).
    int32_t Compare(const std::shared_ptr<VizuComparableObj>& other) override;
    // -1, 0 or 1 by the left, then the top fraction (LeftTop) or the reverse
    // (TopLeft); 0 for another sort type. -1 for a nil other (logged) or one
    // that is no QMPreviewObject.
    virtual int32_t Compare(const std::shared_ptr<VizuComparableObj>& other, int32_t sortType);
    // Edges included, right and bottom taken as left + width and top + height.
    virtual bool Contains(double x, double y);
    // Draws nothing; subclasses draw with operations of their own.
    virtual void Draw(Graphics* g, double x, double y);
    // Compare(other) is 0; false for a nil other (logged) or another class.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    virtual Variant GetPreviewType();
    virtual void MoveBy(double dx, double dy);
    virtual void MoveTo(double x, double y);
    // From the right and bottom edges, at least 1 by 1; the top left corner stays.
    virtual void ResizeBy(double dw, double dh);
    virtual void ResizeTo(double w, double h);
    // The size of the surface about to be drawn on, hit-tested or edited.
    // Only a positive, finite size is taken: any other would store infinite
    // or undefined fractions.
    virtual void SetGraphicsHeight(double h);
    virtual void SetGraphicsWidth(double w);
    virtual void SetPreviewType(const Variant& value);
    // The absolute edges from the fractions for the stored surface size.
    virtual void UpdateAbsolute();

    double cp_ABottom() const { return p_ABottom; }
    void cp_ABottom(double value) { p_ABottom = value; }
    double cp_AHeight() const { return p_AHeight; }
    void cp_AHeight(double value) { p_AHeight = value; }
    double cp_ALeft() const { return p_ALeft; }
    void cp_ALeft(double value) { p_ALeft = value; }
    double cp_ARight() const { return p_ARight; }
    void cp_ARight(double value) { p_ARight = value; }
    double cp_ATop() const { return p_ATop; }
    void cp_ATop(double value) { p_ATop = value; }
    double cp_AWidth() const { return p_AWidth; }
    void cp_AWidth(double value) { p_AWidth = value; }
    bool cp_Hover() const { return p_Hover; }
    void cp_Hover(bool value) { p_Hover = value; }
    bool cp_Invisible() const { return p_Invisible; }
    void cp_Invisible(bool value) { p_Invisible = value; }
    bool cp_LockBottom() const { return p_LockBottom; }
    void cp_LockBottom(bool value) { p_LockBottom = value; }
    bool cp_LockHeight() const { return p_LockHeight; }
    void cp_LockHeight(bool value) { p_LockHeight = value; }
    bool cp_LockLeft() const { return p_LockLeft; }
    void cp_LockLeft(bool value) { p_LockLeft = value; }
    bool cp_LockRight() const { return p_LockRight; }
    void cp_LockRight(bool value) { p_LockRight = value; }
    bool cp_LockTop() const { return p_LockTop; }
    void cp_LockTop(bool value) { p_LockTop = value; }
    bool cp_LockWidth() const { return p_LockWidth; }
    void cp_LockWidth(bool value) { p_LockWidth = value; }
    bool cp_OnSpread() const { return p_OnSpread; }
    void cp_OnSpread(bool value) { p_OnSpread = value; }
    bool cp_Selected() const { return p_Selected; }
    void cp_Selected(bool value) { p_Selected = value; }
    QString cp_SpreadID() const { return p_SpreadID; }
    void cp_SpreadID(const QString& value) { p_SpreadID = value; }

protected:
    using QMRelativeBoundsObject::CloneInto;
    // The relative edges (as new values), the absolute edges and sizes, the
    // flags hover, selected and invisible, the six locks, the surface size
    // and the spread ID; not the on-spread flag nor the preview type.
    virtual void CloneInto(const QMPreviewObjectPtr& target);
    // The same test as CheckIsValid under the method with "Other Preview
    // Object", then the cast; nil when either fails.
    static QMPreviewObjectPtr OtherPreview(const QString& method, const std::shared_ptr<Object>& other);

    double p_ABottom = 0;
    double p_AHeight = 0;
    double p_ALeft = 0;
    double p_ARight = 0;
    double p_ATop = 0;
    double p_AWidth = 0;
    double p_GraphicsHeight = 0;
    double p_GraphicsWidth = 0;
    bool p_Hover = false;
    bool p_Invisible = false;
    bool p_LockBottom = false;
    bool p_LockHeight = false;
    bool p_LockLeft = false;
    bool p_LockRight = false;
    bool p_LockTop = false;
    bool p_LockWidth = false;
    bool p_OnSpread = false;
    Variant p_PreviewType;
    bool p_Selected = false;
    QString p_SpreadID;
};
