#pragma once
// The median of single runs, which a busy machine disturbs less than the mean.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace zgbench {

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t m = values.size() / 2;
    return values.size() % 2 ? values[m] : (values[m - 1] + values[m]) / 2;
}

} // namespace zgbench
