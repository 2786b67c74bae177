#pragma once
// The kinds of element an editing command can be aimed at.
#include <array>

namespace zgraph {

enum class ZElementKind { node, edge, group };

[[nodiscard]] inline constexpr std::array<ZElementKind, 3> allCases(ZElementKind) {
    return {ZElementKind::node, ZElementKind::edge, ZElementKind::group};
}

} // namespace zgraph
