#pragma once
// Repeats dropped from a sequence of hashable elements.
#include <ranges>
#include <unordered_set>
#include <vector>

namespace ZembrelDataModel {

/// The elements as a list, each at the place of its first occurrence, in the sequence's order.
template <std::ranges::input_range R>
[[nodiscard]] std::vector<std::ranges::range_value_t<R>> uniqueItemsArrayMaintainedOrder(const R& sequence) {
    using T = std::ranges::range_value_t<R>;
    std::vector<T> items;
    std::unordered_set<T> seen;
    for (const auto& item : sequence)
        if (seen.insert(item).second) items.push_back(item);
    return items;
}

} // namespace ZembrelDataModel
