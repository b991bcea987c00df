#include "library/geometry/VizuComparator.h"

int32_t VizuComparator::Compare(const std::shared_ptr<VizuComparableObj>& a,
                                const std::shared_ptr<VizuComparableObj>& b)
{
    if (!a) return 1;
    if (!b) return -1;
    return a->Compare(b);
}
