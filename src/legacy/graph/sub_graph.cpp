/*
 * Builds sub-graphs and keeps them in step with their parent graph. Every `make` works out a node
 * set and ends in `init`, which records the parent, takes those nodes' clusters and the parent's
 * edges that join two of them. Later edits go to the parent first and then enter the member sets
 * through `insert`. Entities made or deleted elsewhere arrive through
 * `onObjectCreated`/`onObjectDeleted`, which the host reaches through the closures `handler`
 * returns. `setParentGraph` refuses parent chains that loop back, and keeps a shared parent alive.
 */
#include "legacy/graph/sub_graph.hpp"

#include "legacy/graph/dummy_graph.hpp"
#include "legacy/graph/graph_operations.hpp"
#include "legacy/graph/neighbourhood.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"

#include <any>
#include <stdexcept>
#include <unordered_set>

namespace ZembrelDataModel {

namespace {

/// The owner of a graph that lives in a shared pointer; none for an entity.
std::shared_ptr<MutableGraph> sharedOwner(MutableGraph& graph) {
    // `weak_from_this().lock()` yields null when the object is not owned by a shared_ptr, so such
    // a parent is kept only by raw pointer.
    if (auto* sub = dynamic_cast<SubGraph*>(&graph)) return sub->weak_from_this().lock();
    if (auto* dummy = dynamic_cast<DummyGraph*>(&graph)) return dummy->weak_from_this().lock();
    return nullptr;
}

/// The entity a notification names, whichever pointer type it was posted as; none for anything else.
objectstore::ManagedObject* entityOf(const objectstore::Notification& notification) {
    const std::any& object = notification.object;
    // `std::any_cast` matches only the exact stored type, so each pointer type a notification may
    // carry needs its own attempt, and a `Node*` is not found by asking for `ManagedObject*`.
    if (auto* const* p = std::any_cast<objectstore::ManagedObject*>(&object)) return *p;
    if (auto* const* p = std::any_cast<XQManagedObject*>(&object)) return *p;
    if (auto* const* p = std::any_cast<Node*>(&object)) return *p;
    if (auto* const* p = std::any_cast<Edge*>(&object)) return *p;
    if (auto* const* p = std::any_cast<Cluster*>(&object)) return *p;
    return nullptr;
}

} // namespace

std::shared_ptr<SubGraph> SubGraph::init(EntitySet<Node> set, MutableGraph& db) {
    // `Token` is private to the class, so `make_shared` can reach the public constructor from
    // here.
    auto graph = std::make_shared<SubGraph>(Token{});
    graph->setParentGraph(db);
    std::vector<Cluster*> clusters;
    // Nodes without a cluster add nothing; several nodes of one cluster each push it.
    for (Node* node : set)
        if (Cluster* cluster = node->cluster()) clusters.push_back(cluster);
    graph->setClusters(EntitySet<Cluster>(clusters));
    // The name is taken once; renaming `db` later does not change it.
    graph->graphName_ = "Subgraph of " + db.graphName();
    std::vector<Edge*> edges;
    // An edge is kept only when both ends are in the set: with nodes {A, B} and edges A→B and B→C,
    // only A→B is kept.
    for (Edge* edge : db.edges())
        if (set.contains(edge->nodeFrom()) && set.contains(edge->nodeTo())) edges.push_back(edge);
    graph->setEdges(EntitySet<Edge>(edges));
    // The set is moved only now because the edge loop above still reads it.
    graph->setNodes(std::move(set));
    return graph;
}

std::shared_ptr<SubGraph> SubGraph::make(EntitySet<Node> set, MutableGraph& db) { return init(std::move(set), db); }

std::shared_ptr<SubGraph> SubGraph::make(const std::vector<Node*>& nodes, MutableGraph& db) {
    return init(EntitySet<Node>(nodes), db);
}

std::shared_ptr<SubGraph> SubGraph::make(Database& db, const std::vector<NodeType*>& onlyNodeTypes) {
    return init(getNodes(db, onlyNodeTypes), db);
}

std::shared_ptr<SubGraph> SubGraph::make(MutableGraph& graph, const std::vector<NodeType*>& onlyNodeTypes) {
    // Nodes are chosen in `graph`, but the new sub-graph hangs from `graph`'s parent, so a
    // sub-graph of a sub-graph becomes its sibling.
    return init(getNodes(graph, onlyNodeTypes), graph.parentGraph());
}

std::shared_ptr<SubGraph> SubGraph::make(Database& db, const Database& domains,
                                         std::span<const Identifier<NodeType>> onlyNodeTypesID) {
    return make(db, domains.getNodesTypes(onlyNodeTypesID));
}

std::shared_ptr<SubGraph> SubGraph::make(MutableGraph& graph, const Database& domains,
                                         std::span<const Identifier<NodeType>> onlyNodeTypesID) {
    // Here the nodes are taken from the parent itself, not from `graph`.
    MutableGraph& parent = graph.parentGraph();
    return init(getNodes(parent, domains.getNodesTypes(onlyNodeTypesID)), parent);
}

std::shared_ptr<SubGraph> SubGraph::make(MutableGraph& graph, Node& node, RelatedNodeSelector showRelated) {
    // `relatedNodes` searches `graph`, while the result is parented to `graph`'s parent.
    return init(relatedNodes(graph, node, showRelated), graph.parentGraph());
}

std::shared_ptr<SubGraph> SubGraph::make(Database& db, Node& predecessorTreeOf) {
    return init(EntitySet<Node>(incomingTree(predecessorTreeOf)), db);
}

void SubGraph::setParentGraph(MutableGraph& graph) {
    // Walks up to the graph that is its own parent; a cluster chain may loop in memory, hence `seen`.
    std::unordered_set<const MutableGraph*> seen;
    // The walk ends on the first graph already seen, which is the root on its second visit because
    // it is its own parent. For example, with `graph` = S2 whose parent is this sub-graph, the
    // second step finds `this` and throws before any field changes.
    for (MutableGraph* above = &graph; seen.insert(above).second; above = &above->parentGraph())
        if (above == this) throw std::invalid_argument("a sub-graph cannot be part of itself");
    // A raw-pointer-only parent leaves `parentOwner_` null and must outlive this sub-graph.
    parentOwner_ = sharedOwner(graph);
    parentGraph_ = &graph;
}

EntitySet<Cluster> SubGraph::foldedClusters() const {
    std::vector<Cluster*> folded;
    for (Cluster* cluster : clusters())
        if (cluster->isFolded()) folded.push_back(cluster);
    return EntitySet<Cluster>(folded);
}

Node& SubGraph::createNewNode(NodeType& nodeType) {
    // When the parent is itself a sub-graph, its own `createNewNode` inserts there too, so every
    // level of the chain gains the node.
    Node& node = parentGraph_->createNewNode(nodeType);
    insert(node);
    return node;
}

Cluster& SubGraph::createNewCluster(Cluster* parentCluster) {
    Cluster& cluster = parentGraph_->createNewCluster(parentCluster);
    insert(cluster);
    return cluster;
}

Edge& SubGraph::createNewEdge(Node& from, Node& to) {
    Edge& edge = parentGraph_->createNewEdge(from, to);
    insert(edge);
    return edge;
}

void SubGraph::addNode(Node& node) {
    parentGraph_->addNode(node);
    insert(node);
}

void SubGraph::addCluster(Cluster& cluster) {
    parentGraph_->addCluster(cluster);
    insert(cluster);
}

void SubGraph::onObjectCreated(const objectstore::Notification& notification) {
    objectstore::ManagedObject* entity = entityOf(notification);
    // `dynamic_cast` of a null pointer gives null, so a notification with no entity falls through
    // every branch and does nothing.
    if (auto* node = dynamic_cast<Node*>(entity)) insert(*node);
    else if (auto* edge = dynamic_cast<Edge*>(entity)) insert(*edge);
    else if (auto* cluster = dynamic_cast<Cluster*>(entity)) insert(*cluster);
}

void SubGraph::onObjectDeleted(const objectstore::Notification& notification) {
    objectstore::ManagedObject* entity = entityOf(notification);
    if (auto* node = dynamic_cast<Node*>(entity)) remove(*node);
    else if (auto* edge = dynamic_cast<Edge*>(entity)) remove(*edge);
    else if (auto* cluster = dynamic_cast<Cluster*>(entity)) remove(*cluster);
}

objectstore::NotificationCenter::Handler SubGraph::handler(std::string_view name) {
    using Member = void (SubGraph::*)(const objectstore::Notification&);
    Member member = nullptr;
    // Names are matched exactly, trailing colon included.
    if (name == "onObjectCreated:") member = &SubGraph::onObjectCreated;
    else if (name == "onObjectDeleted:") member = &SubGraph::onObjectDeleted;
    else throw std::invalid_argument("SubGraph has no handler " + std::string(name));
    // Capturing a weak pointer keeps the registered handler from holding the sub-graph alive.
    // `lock()` then keeps it alive for the length of the call.
    return [weak = weak_from_this(), member](const objectstore::Notification& notification) {
        if (auto graph = weak.lock()) ((*graph).*member)(notification);
    };
}

} // namespace ZembrelDataModel
