#pragma once
// One end of an edge.
#include <array>

namespace zgraph {

enum class ZEdgeEnd { from, to };

[[nodiscard]] inline constexpr std::array<ZEdgeEnd, 2> allCases(ZEdgeEnd) {
    return {ZEdgeEnd::from, ZEdgeEnd::to};
}

} // namespace zgraph
