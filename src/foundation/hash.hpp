#pragma once
// Combining hashes of a value's fields, for the std::hash specialisations of the model's values.
#include <cstddef>

namespace zgraph {

constexpr std::size_t hashCombine(std::size_t seed, std::size_t value) noexcept {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace zgraph
