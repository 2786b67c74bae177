#pragma once
// The intersection of several suggestion sets, as the node-type suggestions combine them: the first
// set starts it, each further set narrows it, and the first set's order stays.
#include <algorithm>
#include <optional>
#include <ranges>
#include <vector>

namespace ZembrelDataModel {

/// Narrows the running intersection to the members also in `more`; the first call takes `more`.
template <class T, std::ranges::input_range R>
void intersect(std::optional<std::vector<T*>>& running, const R& more) {
    if (!running) {
        running.emplace(std::ranges::begin(more), std::ranges::end(more));
        return;
    }
    std::erase_if(*running, [&](T* member) { return std::ranges::find(more, member) == std::ranges::end(more); });
}

} // namespace ZembrelDataModel
