#pragma once
// What an attribute definition applies to.
#include <array>
#include <string_view>

namespace zgraph {

enum class AttributeTarget { node, edge, graph };

inline constexpr std::array<AttributeTarget, 3> allAttributeTargets{AttributeTarget::node, AttributeTarget::edge,
                                                                   AttributeTarget::graph};

/// The case name: "node", "edge" or "graph".
constexpr std::string_view caseName(AttributeTarget target) noexcept {
    switch (target) {
    case AttributeTarget::node:
        return "node";
    case AttributeTarget::edge:
        return "edge";
    case AttributeTarget::graph:
        return "graph";
    }
    return "graph";
}

} // namespace zgraph
