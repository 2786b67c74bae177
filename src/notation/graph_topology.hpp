#pragma once
// Who points at whom among a graph's nodes, read from its instance edges: the targets of each
// node's edges, the sources of the edges entering it, the nodes touched by any edge, and the weakly
// connected components of a set of nodes. Maps and sets iterate in node-id order, so messages built
// from them come out the same on every run.
#include "foundation/base_edge.hpp"
#include "foundation/identifier.hpp"
#include "model/zgraph.hpp"

#include <concepts>
#include <map>
#include <ranges>
#include <set>
#include <vector>

namespace zgraph {

struct GraphTopology {
    /// For each node that is the source of some edge, the targets of its edges.
    std::map<NodeId, std::set<NodeId>> outgoingTargets;
    /// For each node that is the target of some edge, the sources of its edges.
    std::map<NodeId, std::set<NodeId>> incomingSources;
    /// Every node that is the source or the target of some edge.
    std::set<NodeId> connectedNodes;

    GraphTopology() = default;

    /// The topology of any sequence of edges. A self-loop puts its node among its own targets and
    /// sources.
    template <std::ranges::input_range Edges>
    requires std::convertible_to<std::ranges::range_reference_t<Edges>, const Edge&>
    explicit GraphTopology(const Edges& edges) {
        for (const Edge& edge : edges)
            add(edge);
    }

    /// The topology of the graph's instance edges.
    [[nodiscard]] static GraphTopology analyze(const ZGraph& graph);

    /// The weakly connected components of the given nodes, in the order of their first node in the
    /// sequence; a node without edges is a component of its own, and nodes missing from the
    /// sequence join the component that reaches them.
    template <std::ranges::input_range Nodes>
    requires std::convertible_to<std::ranges::range_reference_t<Nodes>, const NodeId&>
    [[nodiscard]] std::vector<std::set<NodeId>> connectedComponents(const Nodes& nodes) const {
        std::set<NodeId> visited;
        std::vector<std::set<NodeId>> components;
        for (const NodeId& node : nodes)
            if (!visited.contains(node))
                components.push_back(componentOf(node, visited));
        return components;
    }

    friend bool operator==(const GraphTopology&, const GraphTopology&) = default;

private:
    void add(const Edge& edge);
    /// The component reached from `start`, walked with a stack of its own; marks its nodes visited.
    [[nodiscard]] std::set<NodeId> componentOf(const NodeId& start, std::set<NodeId>& visited) const;
};

} // namespace zgraph
