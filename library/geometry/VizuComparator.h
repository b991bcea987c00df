#pragma once

#include "library/core/VizuInterfaces.h"

#include <cstdint>
#include <memory>

// Base of comparators over comparable objects: nil orders after every object,
// two present objects are ordered by the first one's own Compare. A derived
// class implements VizuComparatorObj.
class VizuComparator : public virtual Object
{
public:
    virtual int32_t Compare(const std::shared_ptr<VizuComparableObj>& a,
                            const std::shared_ptr<VizuComparableObj>& b);
};
