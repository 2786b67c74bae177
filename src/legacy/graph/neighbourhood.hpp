#pragma once
// A node's surroundings in a legacy document: its neighbours in each direction, their types, what
// lies within two steps, the trees before and after it, the edge joining it to another node, and
// the nodes a "related to this node" view shows. Every answer is read afresh from the node's edges;
// nothing is cached or written.
//
// Lists keep one entry per edge (a self-loop, parallel edges); sets hold a node once, in the order
// the nodes joined their context. An edge lacking the end in question adds nothing to a neighbour
// list.
#include "legacy/graph/related_node_selector.hpp"
#include "legacy/graph/traversal.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <vector>

namespace ZembrelDataModel {

class Edge;

// On a node.
// outgoingNodes and incomingNodes come with the node (node.hpp).
/// outgoingNodes, then incomingNodes.
[[nodiscard]] std::vector<Node*> connectedNodes(const Node& node);
/// The node, then outgoingNodes, then incomingNodes.
[[nodiscard]] std::vector<Node*> selfPlusConnectedNodes(Node& node);
/// The node and every node within two steps, edge directions ignored.
[[nodiscard]] EntitySet<Node> secondDegreeNodes(Node& node);
/// The breadth-first walk over incoming edges inside the node's document, the node first; empty
/// without a document.
[[nodiscard]] std::vector<Node*> incomingTree(Node& node);
/// The same walk over outgoing edges.
[[nodiscard]] std::vector<Node*> outgoingTree(Node& node);
/// The type of the source of every incoming edge; edges without a source, sources without a type
/// skipped.
[[nodiscard]] std::vector<NodeType*> incomingNodeTypes(const Node& node);
/// The type of the target of every outgoing edge; edges without a target, targets without a type
/// skipped.
[[nodiscard]] std::vector<NodeType*> outgoingNodeTypes(const Node& node);
/// The first outgoing edge ending at `to`; none when there is none.
[[nodiscard]] Edge* findEdgeGoingTo(const Node& node, const Node& to);
/// The first incoming edge starting at `from`; none when there is none.
[[nodiscard]] Edge* findEdgeComingFrom(const Node& node, const Node& from);
/// The incoming and outgoing edges, also those lacking their other end.
[[nodiscard]] EntitySet<Edge> connectedEdges(const Node& node);

// On a sequence of nodes. Its own nodes are not excluded: one pointing at another is among that
// one's predecessors.
namespace detail {
template <std::ranges::input_range R> std::vector<Node*> nextNodesOfAll(const R& nodes, DirectedGraphDirection dir) {
    std::vector<Node*> found;
    for (const Node* node : nodes) std::ranges::copy(nextNodes(*node, dir), std::back_inserter(found));
    return found;
}
} // namespace detail

/// The incoming nodes of all of them.
template <std::ranges::input_range R> [[nodiscard]] EntitySet<Node> predecessors(const R& nodes) {
    return EntitySet<Node>(detail::nextNodesOfAll(nodes, DirectedGraphDirection::incoming));
}
/// The outgoing nodes of all of them.
template <std::ranges::input_range R> [[nodiscard]] EntitySet<Node> successors(const R& nodes) {
    return EntitySet<Node>(detail::nextNodesOfAll(nodes, DirectedGraphDirection::outgoing));
}
/// predecessors united with successors.
template <std::ranges::input_range R> [[nodiscard]] EntitySet<Node> connectedNodes(const R& nodes) {
    std::vector<Node*> found = detail::nextNodesOfAll(nodes, DirectedGraphDirection::incoming);
    std::ranges::copy(detail::nextNodesOfAll(nodes, DirectedGraphDirection::outgoing), std::back_inserter(found));
    return EntitySet<Node>(std::move(found));
}
/// The cluster of each node that has one, in the sequence's order, repeats kept.
template <std::ranges::input_range R> [[nodiscard]] std::vector<Cluster*> clusters(const R& nodes) {
    std::vector<Cluster*> found;
    for (const Node* node : nodes)
        if (Cluster* cluster = node->cluster()) found.push_back(cluster);
    return found;
}
/// The distinct types of the nodes; typeless nodes skipped.
template <std::ranges::input_range R> [[nodiscard]] EntitySet<NodeType> nodeTypes(const R& nodes) {
    std::vector<NodeType*> found;
    for (const Node* node : nodes)
        if (NodeType* type = node->nodeType()) found.push_back(type);
    return EntitySet<NodeType>(std::move(found));
}
/// Nodes (or edges) by ascending drawing order; those of equal drawing order keep their order.
template <std::ranges::input_range R>
[[nodiscard]] std::vector<std::ranges::range_value_t<R>> sortedByDrawingOrder(const R& items) {
    std::vector<std::ranges::range_value_t<R>> sorted(std::ranges::begin(items), std::ranges::end(items));
    std::ranges::stable_sort(sorted, {}, [](const auto* item) { return item->drawingOrder(); });
    return sorted;
}
/// The nodes without a type or whose type is part of the model, in the sequence's order.
template <std::ranges::input_range R> [[nodiscard]] std::vector<Node*> onlyModelNodes(const R& nodes) {
    std::vector<Node*> kept;
    std::ranges::copy_if(nodes, std::back_inserter(kept), [](const Node* node) { return isModelNode(*node); });
    return kept;
}

// On a graph.
/// The nodes the selected options cover, united. The graph plays no part: the trees run over the
/// start node's own document and no neighbour is tested for membership.
[[nodiscard]] EntitySet<Node> relatedNodes(const Graph& graph, Node& startNode, RelatedNodeSelector relation);

} // namespace ZembrelDataModel
