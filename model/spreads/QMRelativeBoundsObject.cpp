/*
 * Holds four edge values as one rectangle and copies them so that a clone shares none of them with
 * its source. Constructor creates the edges, and cloning and the zero test go through them
 * unchecked, so it has to run first.
 */
#include "model/spreads/QMRelativeBoundsObject.h"

#include <array>

QMRelativeBoundsObjectPtr QMRelativeBoundsObject::New()
{
    auto bounds = std::make_shared<QMRelativeBoundsObject>();
    bounds->Constructor();
    return bounds;
}

void QMRelativeBoundsObject::Constructor()
{
    p_Left = std::make_shared<QMRelativeValue>();
    p_Top = std::make_shared<QMRelativeValue>();
    p_Right = std::make_shared<QMRelativeValue>();
    p_Bottom = std::make_shared<QMRelativeValue>();
}

std::shared_ptr<VizuCloneObj> QMRelativeBoundsObject::Clone()
{
    auto copy = New();
    CloneInto(copy);
    return copy;
}

void QMRelativeBoundsObject::CloneInto(const QMRelativeBoundsObjectPtr& target)
{
    if (!target) return;
    target->cp_Top(p_Top->CloneValue());
    target->cp_Left(p_Left->CloneValue());
    target->cp_Bottom(p_Bottom->CloneValue());
    target->cp_Right(p_Right->CloneValue());
}

bool QMRelativeBoundsObject::IsAllZero()
{
    // Written as a negated comparison so that a fraction that is not a number ends the test with
    // false.
    for (const QMRelativeValuePtr& edge : std::array{p_Left, p_Top, p_Right, p_Bottom})
        if (!(edge->GetRel() < 0.001)) return false;
    return true;
}
