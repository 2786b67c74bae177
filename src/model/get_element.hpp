#pragma once
// Element existence, for code that asks whether an element exists without depending on the graph
// document itself.
#include "foundation/base_edge.hpp"
#include "foundation/group.hpp"
#include "foundation/identifier.hpp"

#include <concepts>
#include <optional>

namespace zgraph {

template <typename G>
concept GetElement = requires(const G& graph, const NodeId& node, const EdgeId& edge, const NodeTypeId& nodeType,
                              const EdgeTypeId& edgeType, const Group& group) {
    { graph.has(node) } -> std::same_as<bool>;
    { graph.get(edge) } -> std::same_as<std::optional<Edge>>;
    { graph.has(nodeType) } -> std::same_as<bool>;
    { graph.get(edgeType) } -> std::same_as<std::optional<EdgeType>>;
    { graph.has(group) } -> std::same_as<bool>;
};

} // namespace zgraph
