#include "legacy/model/database.hpp"

#include "legacy/model/attribute.hpp"
#include "legacy/model/canvas.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/node_type_selectable.hpp"

#include <limits>
#include <stdexcept>

namespace ZembrelDataModel {

EntitySet<Edge> Database::edges() const { return EntitySet<Edge>(toMany("edges")); }
EntitySet<Canvas> Database::canvas() const { return EntitySet<Canvas>(toMany("canvas")); }
EntitySet<Domain> Database::domains() const { return EntitySet<Domain>(toMany("domains")); }
EntitySet<Node> Database::nodes() const { return EntitySet<Node>(toMany("nodes")); }
EntitySet<NodeType> Database::startingNodeTypes() const { return EntitySet<NodeType>(toMany("startingNodeTypes")); }
EntitySet<Cluster> Database::clusters() const { return EntitySet<Cluster>(toMany("clusters")); }
EntitySet<Attribute> Database::attributes() const { return EntitySet<Attribute>(toMany("attributes")); }

ModelDirection Database::direction() const {
    const Canvas* canvas = this->canvas().first();
    return canvas ? canvas->direction() : ModelDirection::topToBottom;
}

GraphType Database::graphType() const {
    const Canvas* canvas = this->canvas().first();
    return canvas ? canvas->graphType() : GraphType::strictDirected;
}

std::vector<NodeType*> Database::allNodeTypes() const { return ZembrelDataModel::allNodeTypes(domains()); }

NodeType* Database::getNodeType(const Identifier<NodeType>& id) const {
    return ZembrelDataModel::getNodeType(domains(), id);
}

bool Database::hasNodeType(const Identifier<NodeType>& id) const { return ZembrelDataModel::hasNodeType(domains(), id); }

std::vector<NodeType*> Database::getNodesTypes(std::span<const Identifier<NodeType>> nodeTypeIDs) const {
    return ZembrelDataModel::getNodesTypes(domains(), nodeTypeIDs);
}

std::vector<NodeType*> Database::alwaysUsableNodeTypes() const {
    return ZembrelDataModel::alwaysUsableNodeTypes(domains());
}

std::shared_ptr<NodeTypeSelectable> Database::selectAnyNodeType(GraphLogic logic) const {
    return ZembrelDataModel::selectAnyNodeType(domains(), logic);
}

bool Database::hasNotation(const Identifier<Domain>& id) const { return hasDomain(domains(), id); }
Domain* Database::getNotation(const Identifier<Domain>& id) const { return getDomain(domains(), id); }

bool Database::containsNotation(const Domain& notation) const { return domains().contains(&notation); }

bool Database::containsNodeType(const NodeType& nodeType) const {
    const Domain* domain = nodeType.domain();
    return domain && domains().contains(domain);
}

std::size_t Database::count() const { return domains().size(); }
Domain* Database::first() const { return domains().first(); }

std::int64_t Database::nextID(std::string_view counter) {
    const std::int64_t value = integer(counter);
    if (value == std::numeric_limits<std::int64_t>::max())
        throw std::overflow_error("the uid counter " + std::string(counter) + " is exhausted");
    setInteger(counter, value + 1);
    return value + 1;
}

std::int64_t Database::nextClusterID() { return nextID("countClusters"); }
std::int64_t Database::nextNodeID() { return nextID("countNodes"); }
std::int64_t Database::nextEdgeID() { return nextID("countEdges"); }
std::int64_t Database::nextDomainID() { return nextID("countDomains"); }
std::int64_t Database::nextNodeTypeID() { return nextID("countNodeTypes"); }

void Database::awakeFromInsert() {
    setCountClusters(firstCountCluster);
    setCountNodes(firstCountNodes);
    setCountEdges(firstCountEdges);
    setCountDomains(firstCountNotations);
    setCountNodeTypes(firstCountNodeTypes);
}

void Database::awakeFromFetch() {
    liftIntoRange("countClusters", firstCountCluster);
    liftIntoRange("countNodes", firstCountNodes);
    liftIntoRange("countEdges", firstCountEdges);
    liftIntoRange("countDomains", firstCountNotations);
    liftIntoRange("countNodeTypes", firstCountNodeTypes);
}

} // namespace ZembrelDataModel
