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

} // namespace bench
