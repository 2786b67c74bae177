#pragma once
// Combining hashes of a value's fields, for the std::hash specialisations of the model's values.
#include <cstddef>
#include <functional>

namespace zgraph {

[[nodiscard]] constexpr std::size_t hashCombine(std::size_t seed, std::size_t value) noexcept {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

/// The hash of a double field under floating-point equality: 0 and -0 are equal, so hash alike.
[[nodiscard]] inline std::size_t hashDouble(double value) noexcept {
    return std::hash<double>{}(value == 0.0 ? 0.0 : value);
}

} // namespace zgraph
