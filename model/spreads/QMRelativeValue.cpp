/*
 * Stores one fraction and converts it to and from absolute lengths, with the reference size handed
 * in on each call.
 */
#include "model/spreads/QMRelativeValue.h"

void QMRelativeValue::AbsShift(double delta, double reference)
{
    // With fraction 0.25, reference 200 and delta 10, the edge goes from 50 to 60 and the fraction
    // becomes 0.3.
    SetAbs(GetAbs(reference) + delta, reference);
}

std::shared_ptr<VizuCloneObj> QMRelativeValue::Clone()
{
    return CloneValue();
}

QMRelativeValuePtr QMRelativeValue::CloneValue()
{
    auto copy = std::make_shared<QMRelativeValue>();
    CloneInto(copy);
    return copy;
}

void QMRelativeValue::CloneInto(const QMRelativeValuePtr& target)
{
    if (target) target->SetRel(p_RelativeValue);
}

double QMRelativeValue::GetAbs(double reference)
{
    return GetRel() * reference;
}

double QMRelativeValue::GetRel()
{
    return p_RelativeValue;
}

void QMRelativeValue::RelShift(double delta)
{
    SetRel(GetRel() + delta);
}

void QMRelativeValue::SetAbs(double absolute, double reference)
{
    SetRel(absolute / reference);
}

void QMRelativeValue::SetRel(double fraction)
{
    p_RelativeValue = fraction;
}
