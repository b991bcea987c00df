#pragma once

#include "library/core/VizuInterfaces.h"
#include "model/spreads/QMRelativeValue.h"

#include <memory>

class QMRelativeBoundsObject;
using QMRelativeBoundsObjectPtr = std::shared_ptr<QMRelativeBoundsObject>;

// A rectangle of four relative edges: left and right as fractions of a
// reference width, top and bottom of a reference height. The edges are handed
// out and taken in as they are, not copied: changing the value an accessor
// returns changes the rectangle. Only CloneInto stores fresh copies.
//
// Made in two phases (New, or construct then Constructor) so that a
// subclass's Constructor runs; every edge exists once Constructor has run.
class QMRelativeBoundsObject : public VizuCloneObj
{
public:
    static QMRelativeBoundsObjectPtr New();

    // Always a plain QMRelativeBoundsObject; subclasses give their own.
    std::shared_ptr<VizuCloneObj> Clone() override;
    // Four new edges at 0: left, top, right, bottom.
    virtual void Constructor();
    // Every fraction below 0.001 (negative ones too; not a number fails).
    virtual bool IsAllZero();

    QMRelativeValuePtr cp_Bottom() const { return p_Bottom; }
    void cp_Bottom(const QMRelativeValuePtr& value) { p_Bottom = value; }
    QMRelativeValuePtr cp_Left() const { return p_Left; }
    void cp_Left(const QMRelativeValuePtr& value) { p_Left = value; }
    QMRelativeValuePtr cp_Right() const { return p_Right; }
    void cp_Right(const QMRelativeValuePtr& value) { p_Right = value; }
    QMRelativeValuePtr cp_Top() const { return p_Top; }
    void cp_Top(const QMRelativeValuePtr& value) { p_Top = value; }

protected:
    // Gives the target copies of the four edges (top, left, bottom, right);
    // nothing for a nil target.
    virtual void CloneInto(const QMRelativeBoundsObjectPtr& target);

    QMRelativeValuePtr p_Bottom;
    QMRelativeValuePtr p_Left;
    QMRelativeValuePtr p_Right;
    QMRelativeValuePtr p_Top;
};
