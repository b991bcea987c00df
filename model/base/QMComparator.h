#pragma once

#include "library/geometry/VizuComparator.h"

#include <cstdint>

// Orders the model's comparable objects (spreads, stories) by their own
// Compare for the collections' sort. A value that cannot be compared (nil,
// or no VizuComparableObj) orders after every comparable one, with an error
// line per comparison that meets it. A new one serves each sort.
class QMComparator : public VizuComparator, public VizuComparatorObj
{
public:
    using VizuComparator::Compare;
    // 1 when a cannot be compared, else -1 when b cannot, else a's own Compare with b.
    int32_t Compare(const ObjectPtr& a, const ObjectPtr& b) override;
    // Not supported: an error line and -1.
    int32_t Compare(const ObjectPtr& a, const QString& key) override;
};
