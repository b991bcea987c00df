#pragma once

#include "library/core/VizuInterfaces.h"

#include <memory>

class QMRelativeValue;
using QMRelativeValuePtr = std::shared_ptr<QMRelativeValue>;

// One edge of a rectangle laid over a spread picture, held as a fraction of a
// reference size that every conversion names (a spread's width or height, or
// the size of the picture drawn into), so that it follows any zoom. The
// composite conversions reach the fraction only through GetRel and SetRel, so
// overriding those two changes them all. Nothing is clamped or checked: a zero
// reference gives an infinite or undefined fraction, which the callers avoid.
class QMRelativeValue : public VizuCloneObj
{
public:
    // Adds an absolute delta measured against the reference.
    virtual void AbsShift(double delta, double reference);
    // Always a plain QMRelativeValue with the same fraction.
    std::shared_ptr<VizuCloneObj> Clone() override;
    // The fraction times the reference.
    virtual double GetAbs(double reference);
    virtual double GetRel();
    // Adds a delta to the fraction.
    virtual void RelShift(double delta);
    // The fraction absolute ÷ reference.
    virtual void SetAbs(double absolute, double reference);
    virtual void SetRel(double fraction);

    // Clone with its own type.
    QMRelativeValuePtr CloneValue();

protected:
    // Gives the target this value's stored fraction; nothing for a nil target.
    virtual void CloneInto(const QMRelativeValuePtr& target);

private:
    double p_RelativeValue = 0;
};
