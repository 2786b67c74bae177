#pragma once
// What an attribute definition applies to. Groups have no target of their own: group and graph
// attributes both have the target graph.
#include "foundation/readable_names.hpp"

#include <array>
#include <string_view>

namespace zgraph {

enum class AttributeTarget { node, edge, graph };

/// Written as its readable name ("Node"); read from the readable name or the value ("node").
template <> struct ReadableNames<AttributeTarget> {
    static constexpr std::string_view typeName = "AttributeTarget";
    static constexpr std::array<ReadableCase<AttributeTarget>, 3> cases{{
        {.case_ = AttributeTarget::node,
         .readableName = "Node",
         .value = "node",
         .toolTip = "An Attribute for a Node"},
        {.case_ = AttributeTarget::edge,
         .readableName = "Edge",
         .value = "edge",
         .toolTip = "An Attributes for an Edge"},
        {.case_ = AttributeTarget::graph,
         .readableName = "Graph",
         .value = "graph",
         .toolTip = "An Attribute for a Group of Nodes"},
    }};
};

/// The case name: "node", "edge" or "graph".
[[nodiscard]] constexpr std::string_view caseName(AttributeTarget target) noexcept {
    return value(target);
}

} // namespace zgraph
