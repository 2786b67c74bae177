/*
 * Implements the placeholder graph's out-of-line members. The constructor installs the standard
 * edge-type rule. nodeTypes gathers the types of the member nodes. Each create call inserts a
 * fresh default entity into a private object context, which context() builds lazily from the
 * current model version.
 */
#include "legacy/graph/dummy_graph.hpp"

#include "legacy/model/cluster.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/version.hpp"
#include "objectstore/managed_object_context.hpp"

#include <vector>

namespace ZembrelDataModel {

DummyGraph::DummyGraph(Token) : determineNewEdgeType_(stdEdgeTypeDeterminor()) {}

// Out of line: the private context is complete only here.
DummyGraph::~DummyGraph() = default;

EntitySet<NodeType> DummyGraph::nodeTypes() const {
    std::vector<NodeType*> types;
    for (const Node* node : nodes())
        if (NodeType* type = node->nodeType()) types.push_back(type);
    return EntitySet<NodeType>(types);
}

// The context is built on the first create call and kept for the placeholder's lifetime, so
// entities made earlier stay valid; later calls reuse the same context.
objectstore::ManagedObjectContext& DummyGraph::context() {
    if (!context_)
        context_ = std::make_unique<objectstore::ManagedObjectContext>(
            managedObjectModel(ModelVersionTraits<Version>::current()));
    return *context_;
}

Node& DummyGraph::createNewNode(NodeType&) { return insertObject<Node>(context()); }
Cluster& DummyGraph::createNewCluster(Cluster*) { return insertObject<Cluster>(context()); }
Edge& DummyGraph::createNewEdge(Node&, Node&) { return insertObject<Edge>(context()); }
Domain& DummyGraph::createNewDomain() { return insertObject<Domain>(context()); }

} // namespace ZembrelDataModel
