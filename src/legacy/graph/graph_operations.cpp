#include "legacy/graph/graph_operations.hpp"

#include "legacy/graph/undo_group.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>

namespace ZembrelDataModel {

namespace {

/// The members of the set whose end is the node, in the graph's order: the node's own edges that
/// are the graph's (both sets are in the order the edges joined their context).
std::vector<Edge*> edgesOfGraph(const Graph& graph, const EntitySet<Edge>& nodeEdges) {
    const EntitySet<Edge> edges = graph.edges();
    std::vector<Edge*> found;
    for (Edge* edge : nodeEdges)
        if (edges.contains(edge)) found.push_back(edge);
    return found;
}

template <class T> T* findByUID(const EntitySet<T>& set, std::int64_t uid) {
    const auto it = std::ranges::find_if(set, [&](const T* object) { return object->uid() == uid; });
    return it == set.end() ? nullptr : *it;
}

/// "[", the elements' debug descriptions joined by ", ", "]".
template <class T> std::string printed(std::span<T* const> objects) {
    std::string text = "[";
    for (std::size_t i = 0; i < objects.size(); ++i) text += (i ? ", " : "") + objects[i]->debugDescription();
    return text + "]";
}

} // namespace

EntitySet<Cluster> hiddenClusters(const Graph& graph) {
    return EntitySet<Cluster>(allChildren(graph.foldedClusters()));
}

Cluster::FoldingState clusterFoldingState(const Graph&, const Cluster& cluster) { return cluster.foldingState(); }

std::vector<Edge*> findEdgesFrom(const Graph& graph, const Node& node) { return edgesOfGraph(graph, node.outgoing()); }

std::vector<Edge*> findEdgesTo(const Graph& graph, const Node& node) { return edgesOfGraph(graph, node.incoming()); }

EntitySet<Edge> findEdges(const Graph& graph, const Node& from, const Node& to) {
    std::vector<Edge*> found = findEdgesTo(graph, to);
    std::ranges::copy(findEdgesFrom(graph, from), std::back_inserter(found));
    return EntitySet<Edge>(found);
}

Edge* findEdge(const Graph& graph, std::int64_t uid) { return findByUID(graph.edges(), uid); }
Node* findNode(const Graph& graph, std::int64_t uid) { return findByUID(graph.nodes(), uid); }
Cluster* findCluster(const Graph& graph, std::int64_t uid) { return findByUID(graph.clusters(), uid); }
NodeType* findNodeType(const Graph& graph, std::int64_t uid) { return findByUID(graph.nodeTypes(), uid); }

NodeType* findNodeType(const Graph& graph, const Identifier<NodeType>& nodeTypeID) {
    const EntitySet<NodeType> types = graph.nodeTypes();
    // A type without a stored identifier matches no identifier, not even the empty one.
    const auto it = std::ranges::find_if(types, [&](const NodeType* type) { return type->nodeTypeID() == nodeTypeID.string(); });
    return it == types.end() ? nullptr : *it;
}

std::vector<Node*> filterIncluded(const Graph& graph, std::span<Node* const> nodes) {
    const EntitySet<Node> members = graph.nodes();
    std::vector<Node*> included;
    std::ranges::copy_if(nodes, std::back_inserter(included), [&](const Node* node) { return members.contains(node); });
    return included;
}

EntitySet<Node> getNodes(const Graph& graph, const NodeType& nodeType) {
    const EntitySet<Node> typed = nodeType.nodes();
    return EntitySet<Node>(filterIncluded(graph, typed.asArray()));
}

EntitySet<Node> getNodes(const Graph& graph, std::span<NodeType* const> nodeTypes) {
    std::vector<Node*> found;
    for (const NodeType* type : nodeTypes) std::ranges::copy(getNodes(graph, *type), std::back_inserter(found));
    return EntitySet<Node>(found);
}

bool contains(const Graph& graph, const Node& node) { return graph.nodes().contains(&node); }
bool contains(const Graph& graph, const Edge& edge) { return graph.edges().contains(&edge); }
bool contains(const Graph& graph, const Cluster& cluster) { return graph.clusters().contains(&cluster); }

EntitySet<Node> allNodes(const Graph& graph) {
    std::vector<Node*> all = graph.nodes().asArray();
    std::ranges::copy(allNodes(graph.clusters()), std::back_inserter(all));
    return EntitySet<Node>(all);
}

bool usesNotation(const Graph& graph, const Identifier<Domain>& id) {
    return std::ranges::any_of(graph.nodes(), [&](const Node* node) { return node->belongsToNotation(id); });
}

bool isSubGraph(const MutableGraph& graph) { return &graph.parentGraph() != &graph; }

Cluster* cluster(const Edge& edge) {
    const Node* from = edge.nodeFrom();
    const Node* to = edge.nodeTo();
    Cluster* const fromCluster = from ? from->cluster() : nullptr;
    Cluster* const toCluster = to ? to->cluster() : nullptr;
    return fromCluster && fromCluster == toCluster ? fromCluster : nullptr;
}

void splitEdge(MutableGraph& graph, Edge& edge, Node& newNode) {
    Node* const from = edge.nodeFrom();
    Node* const to = edge.nodeTo();
    if (!from || !to) return;
    if (!isStrictConform(graph, *from, newNode) || !isStrictConform(graph, newNode, *to)) return;
    const UndoGroup group(graph);
    const Edge* toTarget = nullptr;
    try {
        toTarget = &graph.createNewEdge(newNode, *to);
    } catch (const std::exception&) {
        // Not reported: the split just does not happen.
    }
    // Without an edge on to the old target, or when that edge is this one (the node is the
    // source), re-attaching would cut the target off.
    if (!toTarget || toTarget == &edge) return;
    (void)edge.set(*from, newNode);
}

Node& splitEdge(MutableGraph& graph, Edge& edge, NodeType& nodeType) {
    Node* const from = edge.nodeFrom();
    Node* const to = edge.nodeTo();
    if (!from || !to) throw CoreDataStorageError::noEdge();
    const UndoGroup group(graph);
    Node& node = graph.createNewNode(nodeType);
    Cluster* const fromCluster = from->cluster();
    Cluster* const toCluster = to->cluster();
    // setCluster processes the pending changes itself when it changes something.
    if (!fromCluster && !toCluster)
        node.setCluster(nullptr);
    else if (fromCluster == toCluster)
        node.setCluster(fromCluster);
    splitEdge(graph, edge, node);
    return node;
}

Node* splitEdges(MutableGraph& graph, std::span<Edge* const> edges, NodeType& nodeType) {
    if (edges.empty()) return nullptr;
    // The edges' cluster as they were given: re-attached to the new node they no longer show it.
    Cluster* const shared = cluster(edges);
    const UndoGroup group(graph);
    Node& node = graph.createNewNode(nodeType);
    for (Edge* edge : edges) {
        Node* const from = edge->nodeFrom();
        Node* const to = edge->nodeTo();
        if (!from || !to) continue;
        (void)graph.createNewEdge(node, *to);
        (void)edge->set(*from, node);
    }
    if (shared) node.setCluster(shared);
    return &node;
}

Cluster* createNewCluster(MutableGraph& graph, std::span<Node* const> clusterNodes,
                          std::span<Cluster* const> childClusters) {
    std::cout << "create new Cluster: " << printed(clusterNodes) << ", " << printed(childClusters) << std::endl;
    if (clusterNodes.empty() && childClusters.empty()) return nullptr;

    const std::vector<Node*> nodes(clusterNodes.begin(), clusterNodes.end());
    const std::vector<Cluster*> clusters(childClusters.begin(), childClusters.end());
    // The innermost cluster of the graph around all of them: a later candidate replaces the current
    // one unless it encloses it.
    Cluster* parent = nullptr;
    for (Cluster* candidate : graph.clusters())
        if (candidate->contains(nodes, clusters) && !candidate->isAncestor(parent)) parent = candidate;

    const UndoGroup group(graph);
    Cluster& created = graph.createNewCluster(nullptr);
    const EntitySet<Node> movingWithClusters(allNodes(clusters));
    for (Node* node : nodes)
        if (!movingWithClusters.contains(node)) node->setCluster(&created);
    for (Cluster* child : clusters) child->setParent(&created);
    // Placed last, so that a given cluster that enclosed the new one (as it was created) is now
    // inside it and no nesting cycle remains.
    created.setParent(parent);
    // The second pass takes the changes the first pass's observers made.
    graph.processPendingChanges();
    graph.processPendingChanges();
    return &created;
}

} // namespace ZembrelDataModel
