#pragma once
// Combining hashes of a value's parts, in order.
#include <cstddef>
#include <cstdint>

namespace zgraph {

/// Mixes `value` into `seed`; the result depends on the order in which parts are combined.
constexpr std::size_t hashCombine(std::size_t seed, std::size_t value) noexcept {
    // 64-bit variant of the usual golden-ratio mixing step.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 12) + (seed >> 4));
}

} // namespace zgraph
