#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The middle value of a run's repetitions: steadier on a shared machine than the mean.
inline double Median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return values.at(values.size() / 2);
}

// The value below which that fraction of the values lie.
inline double Percentile(std::vector<double> values, double fraction)
{
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values.at(static_cast<size_t>(at));
}

} // namespace bench
