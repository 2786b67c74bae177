#pragma once
// Small list operations beside the text operations.
#include <algorithm>
#include <cstddef>
#include <ranges>
#include <unordered_set>
#include <vector>

namespace zgraph::text {

/// In place: removes the first element equal to `value`, if any.
template <typename T>
void removeObject(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

/// In place: appends `value` when absent, otherwise removes its first occurrence.
template <typename T>
void toggle(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end())
        list.push_back(value);
    else
        list.erase(it);
}

/// Each value at its first occurrence only, in order.
template <typename T>
[[nodiscard]] std::vector<T> uniqueElements(const std::vector<T>& list) {
    std::vector<T> out;
    for (const auto& v : list)
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    return out;
}

/// Rotation that puts the first occurrence of `first` at the front; unchanged when absent.
template <typename T>
[[nodiscard]] std::vector<T> splitAndCombine(const std::vector<T>& list, const T& first) {
    auto it = std::find(list.begin(), list.end(), first);
    if (it == list.end()) return list;
    std::vector<T> out(it, list.end());
    out.insert(out.end(), list.begin(), it);
    return out;
}

/// Consecutive lists of `size` elements, the last one shorter; none for an empty list or a size
/// below 1.
template <typename T>
[[nodiscard]] std::vector<std::vector<T>> chunked(const std::vector<T>& list, long long size) {
    std::vector<std::vector<T>> out;
    if (size < 1) return out;
    const std::size_t n = static_cast<std::size_t>(size);
    for (std::size_t i = 0; i < list.size(); i += n)
        out.emplace_back(list.begin() + static_cast<std::ptrdiff_t>(i),
                         list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), i + n)));
    return out;
}

template <typename T, typename Hash = std::hash<T>>
[[nodiscard]] std::unordered_set<T, Hash> asSet(const std::vector<T>& list) {
    return std::unordered_set<T, Hash>(list.begin(), list.end());
}

/// The elements of any sequence (a set, say) as a list, in the sequence's own order.
template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> asArray(const R& sequence) {
    return std::vector<std::ranges::range_value_t<R>>(std::ranges::begin(sequence), std::ranges::end(sequence));
}

/// Sorted ascending by a key; equal keys keep their order.
template <typename T, typename Key>
[[nodiscard]] std::vector<T> sortedBy(std::vector<T> list, Key key) {
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
    return list;
}

} // namespace zgraph::text
