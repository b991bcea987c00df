#include "FTTextMeasurer.h"

#include <algorithm>

void FTTextAdvances::sum()
{
    setWidth.assign(advance.size() + 1, 0.0);
    for (size_t unit = 0; unit < advance.size(); ++unit) {
        const double joined = unit > 0 && unit < adjustment.size() ? adjustment[unit] : 0.0;
        setWidth[unit + 1] = setWidth[unit] + advance[unit] + joined;
    }
}

double FTTextAdvances::width(int first, int last) const
{
    const int units = static_cast<int>(advance.size());
    const int from = std::max(first, 0);
    const int to = std::min(last, units);
    if (to <= from || setWidth.size() != advance.size() + 1) return 0.0;
    // The adjustment before the first unit belongs to the pair that the cut separates.
    const double before = from > 0 && from < static_cast<int>(adjustment.size()) ? adjustment[from] : 0.0;
    return setWidth[to] - setWidth[from] - before;
}
