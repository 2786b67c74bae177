/*
 * Database is the document root. Its to-many relationships are wrapped as EntitySet, it creates
 * nodes, clusters, edges and domains in its own context, and it keeps the uid counters. Layout
 * settings live on the first Canvas: reads fall back to fixed defaults when there is none, and
 * writes are skipped when there is no canvas or the value is unchanged, and are otherwise followed
 * by processPendingChanges. Node-type and notation lookups go to free functions over domains().
 * The counters get starting values on insert and go through liftIntoRange on fetch.
 */
#include "legacy/model/database.hpp"

#include "legacy/model/attribute.hpp"
#include "legacy/model/basics_notation.hpp"
#include "legacy/model/canvas.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/date_text.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/node_type_selectable.hpp"
#include "objectstore/managed_object_context.hpp"

#include <algorithm>
#include <exception>
#include <limits>
#include <type_traits>
#include <stdexcept>

namespace ZembrelDataModel {

EntitySet<Edge> Database::edges() const { return EntitySet<Edge>(toMany("edges")); }
EntitySet<Canvas> Database::canvas() const { return EntitySet<Canvas>(toMany("canvas")); }
EntitySet<Domain> Database::domains() const { return EntitySet<Domain>(toMany("domains")); }
EntitySet<Node> Database::nodes() const { return EntitySet<Node>(*this, "nodes"); }
EntitySet<NodeType> Database::startingNodeTypes() const { return EntitySet<NodeType>(toMany("startingNodeTypes")); }
EntitySet<Cluster> Database::clusters() const { return EntitySet<Cluster>(toMany("clusters")); }
EntitySet<Attribute> Database::attributes() const { return EntitySet<Attribute>(toMany("attributes")); }

Database& Database::insertIntoContext(objectstore::ManagedObjectContext& context) {
    Database& database = insertObject<Database>(context);
    // The domain counter is set to 0 here, so the first nextDomainID answers 1.
    database.setCountDomains(0);
    // Every new document starts with a canvas, with splines as its edge style.
    Canvas& canvas = Canvas::insertIntoContext(context, database);
    canvas.setEdgeStyle(EdgeStyle::splines);
    return database;
}

// Only the stem of the file name is kept, e.g. "/docs/plan.zgr" gives "plan".
std::string Database::graphName() const { return fileName_.filename().stem().string(); }

std::string Database::debugDescription() const { return name().value_or(graphName()); }

Canvas* Database::theCanvas() {
    // The first canvas is used when there is one; otherwise one is made, and nullptr comes back
    // only when the database has no context.
    if (Canvas* canvas = this->canvas().first()) return canvas;
    auto* context = managedObjectContext();
    return context ? &Canvas::insertIntoContext(*context, *this) : nullptr;
}

namespace {

// Raw values of enumerations, numbers numerically.
template <class Value> bool sameSetting(Value a, Value b) {
    // Enumerations are compared by raw value and numbers with ==.
    if constexpr (std::is_enum_v<Value>)
        return rawValue(a) == rawValue(b);
    else
        return a == b;
}

} // namespace

template <class Value> Value Database::readSetting(Value (Canvas::*read)() const, Value fallback) const {
    const Canvas* canvas = this->canvas().first();
    // Without a canvas the caller's fallback is returned, e.g. 200.0 for maxNodeWidth.
    return canvas ? (canvas->*read)() : fallback;
}

template <class Value>
void Database::writeSetting(Value (Canvas::*read)() const, void (Canvas::*write)(Value), Value value) {
    Canvas* canvas = this->canvas().first();
    // Without a canvas nothing is written, and an equal value never reaches the setter, so no
    // change is made.
    if (!canvas || sameSetting((canvas->*read)(), value)) return;
    (canvas->*write)(value);
    processPendingChanges();
}

ModelDirection Database::direction() const { return readSetting(&Canvas::direction, ModelDirection::topToBottom); }
void Database::setDirection(ModelDirection value) { writeSetting(&Canvas::direction, &Canvas::setDirection, value); }

GraphType Database::graphType() const { return readSetting(&Canvas::graphType, GraphType::strictDirected); }
void Database::setGraphType(GraphType value) { writeSetting(&Canvas::graphType, &Canvas::setGraphType, value); }

double Database::maxNodeWidth() const { return readSetting(&Canvas::maxNodeWidth, 200.0); }
void Database::setMaxNodeWidth(double value) { writeSetting(&Canvas::maxNodeWidth, &Canvas::setMaxNodeWidth, value); }

double Database::maxNodeHeight() const { return readSetting(&Canvas::maxNodeHeight, 200.0); }
void Database::setMaxNodeHeight(double value) {
    writeSetting(&Canvas::maxNodeHeight, &Canvas::setMaxNodeHeight, value);
}

double Database::nodeSep() const { return readSetting(&Canvas::nodeSep, 10.0); }
void Database::setNodeSep(double value) { writeSetting(&Canvas::nodeSep, &Canvas::setNodeSep, value); }

double Database::rankSep() const { return readSetting(&Canvas::rankSep, 10.0); }
void Database::setRankSep(double value) { writeSetting(&Canvas::rankSep, &Canvas::setRankSep, value); }

EdgeStyle Database::edgeStyle() const { return readSetting(&Canvas::edgeStyle, EdgeStyle::splines); }
void Database::setEdgeStyle(EdgeStyle value) { writeSetting(&Canvas::edgeStyle, &Canvas::setEdgeStyle, value); }

Layouter Database::layoutEngine() const { return readSetting(&Canvas::layoutEngine, Layouter::layeredDot); }
void Database::setLayoutEngine(Layouter value) {
    writeSetting(&Canvas::layoutEngine, &Canvas::setLayoutEngine, value);
}

ZGraphBias Database::bias() const { return readSetting(&Canvas::bias, ZGraphBias::sourceModelDirection); }
void Database::setBias(ZGraphBias value) { writeSetting(&Canvas::bias, &Canvas::setBias, value); }

EntitySet<Cluster> Database::foldedClusters() const {
    // Only folded clusters are collected, into a new set that is not the relationship itself.
    std::vector<Cluster*> folded;
    for (Cluster* cluster : clusters())
        if (cluster->isFolded()) folded.push_back(cluster);
    return EntitySet<Cluster>(folded);
}

EntitySet<NodeType> Database::nodeTypes() const { return EntitySet<NodeType>(allNodeTypes()); }

objectstore::UndoManager* Database::undoManager() const {
    auto* context = managedObjectContext();
    return context ? context->undoManager() : nullptr;
}

namespace {

objectstore::ManagedObjectContext& contextOf(const objectstore::ManagedObject& object) {
    auto* context = object.managedObjectContext();
    // Creation helpers throw noCoreDataContext instead of working on an object that has no
    // context.
    if (!context) throw CoreDataStorageError::noCoreDataContext();
    return *context;
}

} // namespace

Node& Database::createNewNode(NodeType& nodeType) {
    return Node::insertIntoContext(contextOf(*this), nodeType);
}

Node* Database::createNewNode(const Identifier<NodeType>& nodeTypeID) {
    // An unknown ID gives nullptr; the node goes into the node type's context, not necessarily
    // this database's.
    NodeType* nodeType = containsNodeTypeID(nodeTypeID);
    if (!nodeType) return nullptr;
    return &Node::insertIntoContext(contextOf(*nodeType), *nodeType);
}

Cluster& Database::createNewCluster(Cluster* parentCluster) {
    auto& context = contextOf(*this);
    // One group around both, so that making and placing the cluster undo in one step.
    beginUndoGrouping();
    try {
        Cluster& cluster = Cluster::insertIntoContext(context, *this);
        cluster.setParent(parentCluster);
        endUndoGrouping();
        return cluster;
    } catch (...) {
        // The group is closed on failure too, so undo groups stay balanced before the exception is
        // rethrown.
        endUndoGrouping();
        throw;
    }
}

Edge& Database::createNewEdge(Node& from, Node& to) {
    auto& context = contextOf(*this);
    // An edge that already exists between the two nodes is returned as is, and no rule runs.
    if (Edge* existing = Edge::existing(from, to)) return *existing;
    // The edge type comes from the standard determinor, applied to this database and both nodes.
    const EdgeType type = stdEdgeTypeDeterminor()(*this, from, to);
    // The rule may have drawn the edge itself.
    if (Edge* existing = Edge::existing(from, to)) return *existing;
    return Edge::insertNew(context, *this, from, to, type);
}

Domain& Database::createNewDomain() { return Domain::insertIntoContext(contextOf(*this), *this); }

void Database::anchorTypelessNodes() {
    const auto typeless = [](const Node* node) { return node->nodeType() == nullptr; };
    // Documents without typeless nodes return before the generic type is looked up.
    if (std::ranges::none_of(nodes(), typeless)) return;
    NodeType* generic = nullptr;
    try {
        generic = &getGenericNodeType();
    } catch (const std::exception&) {
        return; // without the generic type there is nothing to anchor to
    }
    // asArray gives a fixed list, so nodes can be changed while it is walked.
    for (Node* node : nodes().asArray())
        if (typeless(node)) node->setNodeType(generic);
}

void Database::deleteEmptyClusters() {
    // Pending changes are processed first, so each cluster checks emptiness against its current
    // members.
    processPendingChanges();
    // The array copy keeps the walk valid while clusters delete themselves.
    for (Cluster* cluster : clusters().asArray()) cluster->deleteIfEmpty();
}

void Database::removeAllStartingNodeType() {
    // Removal works on a copy of the set, because it shrinks as the loop runs.
    for (NodeType* nodeType : startingNodeTypes().asArray()) removeFromMany("startingNodeTypes", *nodeType);
}

Domain* Database::basicsDomain() const { return getNotation(domainBasicsID()); }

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
    // A node type without a domain is never contained.
    return domain && domains().contains(domain);
}

// The count and the first element are those of the domains.
std::size_t Database::count() const { return domains().size(); }
Domain* Database::first() const { return domains().first(); }

std::int64_t Database::nextID(std::string_view counter) {
    // The counter holds the last ID handed out: 41 is stored as 42 and 42 is returned.
    const std::int64_t value = integer(counter);
    // At the int64 maximum it throws and leaves the counter unchanged, instead of wrapping around.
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
    // Every counter starts from its first value, so the first next…ID call answers one more than
    // that value.
    setCountClusters(firstCountCluster);
    setCountNodes(firstCountNodes);
    setCountEdges(firstCountEdges);
    setCountDomains(firstCountNotations);
    setCountNodeTypes(firstCountNodeTypes);
}

void Database::awakeFromFetch() {
    // Counters read from the store go through liftIntoRange with the same starting values as on
    // insert.
    liftIntoRange("countClusters", firstCountCluster);
    liftIntoRange("countNodes", firstCountNodes);
    liftIntoRange("countEdges", firstCountEdges);
    liftIntoRange("countDomains", firstCountNotations);
    liftIntoRange("countNodeTypes", firstCountNodeTypes);
}

} // namespace ZembrelDataModel
