#pragma once
// The shared operations on every legacy graph (a document, a cluster, a part of a document): lookups
// by uid, membership and filters, folding queries, and the edits that split edges with a node and
// group nodes into a new cluster. Each edit is one undo group of the graph, closed on every path,
// errors included; what an edit changed before an error stays, inside that group. The strictness
// test and emptying a graph live with the protocols (legacy/model/graph.hpp), since entities use them.
#include "legacy/model/cluster.hpp"
#include "legacy/model/graph.hpp"
#include "legacy/model/identifier.hpp"

#include <cstdint>
#include <ranges>
#include <span>
#include <vector>

namespace ZembrelDataModel {

class Domain;
class Edge;
class Node;
class NodeType;

// Folding.
/// Every cluster inside a folded cluster of the graph; a folded cluster itself only when it lies
/// inside another folded one.
[[nodiscard]] EntitySet<Cluster> hiddenClusters(const Graph& graph);
/// The cluster's own folding state; the graph is not asked.
[[nodiscard]] Cluster::FoldingState clusterFoldingState(const Graph& graph, const Cluster& cluster);

// Edges at a node, in the order of the graph's edges; an edge without that end is skipped.
[[nodiscard]] std::vector<Edge*> findEdgesFrom(const Graph& graph, const Node& node);
[[nodiscard]] std::vector<Edge*> findEdgesTo(const Graph& graph, const Node& node);
/// Every edge of the graph that leaves `from` or enters `to` (not only those from one to the other).
[[nodiscard]] EntitySet<Edge> findEdges(const Graph& graph, const Node& from, const Node& to);

// Lookups by uid; none when nothing matches.
[[nodiscard]] Edge* findEdge(const Graph& graph, std::int64_t uid);
[[nodiscard]] Node* findNode(const Graph& graph, std::int64_t uid);
[[nodiscard]] Cluster* findCluster(const Graph& graph, std::int64_t uid);
[[nodiscard]] NodeType* findNodeType(const Graph& graph, std::int64_t uid);
/// The node type of the graph whose stored nodeTypeID is the identifier's text.
[[nodiscard]] NodeType* findNodeType(const Graph& graph, const Identifier<NodeType>& nodeTypeID);

// Membership and filters.
/// The given nodes that belong to the graph, in their order, repeats kept.
[[nodiscard]] std::vector<Node*> filterIncluded(const Graph& graph, std::span<Node* const> nodes);
/// The graph's nodes of the type.
[[nodiscard]] EntitySet<Node> getNodes(const Graph& graph, const NodeType& nodeType);
/// The graph's nodes of any of the types.
[[nodiscard]] EntitySet<Node> getNodes(const Graph& graph, std::span<NodeType* const> nodeTypes);
[[nodiscard]] bool contains(const Graph& graph, const Node& node);
[[nodiscard]] bool contains(const Graph& graph, const Edge& edge);
[[nodiscard]] bool contains(const Graph& graph, const Cluster& cluster);
/// The graph's nodes and every node of its clusters, nested ones included.
[[nodiscard]] EntitySet<Node> allNodes(const Graph& graph);
/// Whether a node of the graph belongs to the notation; a node without type or without notation
/// belongs to Basics.
[[nodiscard]] bool usesNotation(const Graph& graph, const Identifier<Domain>& id);

/// Whether the graph is part of another graph (its parent is not itself).
[[nodiscard]] bool isSubGraph(const MutableGraph& graph);

// The cluster that holds both ends of an edge, or of every edge of a collection; none when an end
// is missing, lies in no cluster or the clusters differ, and for no edges.
[[nodiscard]] Cluster* cluster(const Edge& edge);
template <std::ranges::input_range R> [[nodiscard]] Cluster* cluster(const R& edges) {
    auto it = std::ranges::begin(edges);
    if (it == std::ranges::end(edges)) return nullptr;
    Cluster* const shared = cluster(**it);
    if (!shared) return nullptr;
    for (; it != std::ranges::end(edges); ++it)
        if (cluster(**it) != shared) return nullptr;
    return shared;
}

// Edits.
/// Puts the node into the edge: the edge is re-attached to run from its source to the node, and an
/// edge (new or already there) runs from the node to the old target. Nothing happens when the edge
/// lacks an end, when the graph's strictness test refuses either new pair, or when the edge from the
/// node to the target cannot be had (then the target would lose its connection).
void splitEdge(MutableGraph& graph, Edge& edge, Node& newNode);
/// Puts a new node of the type into the edge and returns it. The node goes into the cluster that
/// holds both ends, or into none when neither end is in one. Throws CoreDataStorageError noEdge,
/// changing nothing, for an edge that lacks an end; the graph's creation errors otherwise.
Node& splitEdge(MutableGraph& graph, Edge& edge, NodeType& nodeType);
/// Puts one new node of the type into every edge that has both ends (each re-attached to end at
/// the node, the document's strictness test deciding; an edge from the node to each old target) and
/// returns it; none for no edges. The node goes into the cluster that held both ends of every
/// given edge, when there is one. Throws the graph's creation errors.
Node* splitEdges(MutableGraph& graph, std::span<Edge* const> edges, NodeType& nodeType);
/// Groups the nodes and clusters into a new cluster, placed in the innermost cluster of the graph
/// that holds them all, and returns it; none when both lists are empty. Nodes inside a given cluster
/// move with it. Prints one diagnostic line to standard output on every call. Throws the graph's
/// creation errors.
Cluster* createNewCluster(MutableGraph& graph, std::span<Node* const> clusterNodes,
                          std::span<Cluster* const> childClusters);

} // namespace ZembrelDataModel
