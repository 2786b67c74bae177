/*
 * Builds adjacency sets edge by edge and walks them iteratively, in both directions, to collect
 * weakly connected components.
 */
#include "notation/graph_topology.hpp"

namespace zgraph {

GraphTopology GraphTopology::analyze(const ZGraph& graph) {
    return GraphTopology(graph.edges());
}

void GraphTopology::add(const Edge& edge) {
    // Sets collapse parallel edges, so each neighbour appears once.
    outgoingTargets[edge.from].insert(edge.to);
    incomingSources[edge.to].insert(edge.from);
    connectedNodes.insert(edge.from);
    connectedNodes.insert(edge.to);
}

std::set<NodeId> GraphTopology::componentOf(const NodeId& start, std::set<NodeId>& visited) const {
    std::set<NodeId> component;
    std::vector<NodeId> stack{start};
    // Following targets and sources alike is what makes the components weakly connected.
    auto pushUnvisited = [&](const std::map<NodeId, std::set<NodeId>>& neighbours, const NodeId& node) {
        if (auto found = neighbours.find(node); found != neighbours.end())
            for (const NodeId& next : found->second)
                if (!visited.contains(next))
                    stack.push_back(next);
    };
    while (!stack.empty()) {
        NodeId node = std::move(stack.back());
        stack.pop_back();
        // A node can be pushed twice before it is reached; the failed insert drops the repeat.
        if (!visited.insert(node).second)
            continue;
        component.insert(node);
        pushUnvisited(outgoingTargets, node);
        pushUnvisited(incomingSources, node);
    }
    return component;
}

} // namespace zgraph
