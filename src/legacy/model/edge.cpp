/*
 * Implements the legacy edge entity: accessors over its stored to-one links, creation that reuses
 * an edge already leading from source to target, re-attachment guarded by the strictness rule, and
 * read-only views derived from the two end nodes' types. Creation takes a number from the
 * document's counter before inserting the object. The derived queries all go through fromType and
 * toType, which yield none for a missing end or a missing type.
 */
#include "legacy/model/edge.hpp"

#include "legacy/model/attribute.hpp"
#include "legacy/model/basics_notation.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/date_text.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/loggers.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "objectstore/object_store_error.hpp"

#include <algorithm>

namespace ZembrelDataModel {

// Each relationship accessor reads or writes the named to-one link; entityCast turns the stored
// object into the expected class.
Database* Edge::database() const { return entityCast<Database>(toOne("database")); }
void Edge::setDatabase(Database* database) { setToOne("database", database); }
Node* Edge::nodeFrom() const { return entityCast<Node>(toOne("nodeFrom")); }
void Edge::setNodeFrom(Node* node) { setToOne("nodeFrom", node); }
Node* Edge::nodeTo() const { return entityCast<Node>(toOne("nodeTo")); }
void Edge::setNodeTo(Node* node) { setToOne("nodeTo", node); }

void Edge::awakeFromFetch() { liftIntoRange("uid", Database::firstCountEdges); }

Edge& Edge::insertIntoContext(objectstore::ManagedObjectContext& context, Database& database, Node& from, Node& to,
                              EdgeType type) {
    // An edge already leading from source to target is returned as it is, even when its kind
    // differs from type, so this call never adds a second edge in the same direction.
    if (Edge* found = existing(from, to)) return *found;
    return insertNew(context, database, from, to, type);
}

Edge& Edge::insertNew(objectstore::ManagedObjectContext& context, Database& database, Node& from, Node& to,
                      EdgeType type) {
    // The relationships set below link the new edge to the document, so both must belong to one
    // context.
    if (database.managedObjectContext() != &context)
        throw objectstore::ObjectStoreError::invalidOperation("the document of a new edge is in another context");
    // Numbered before the insertion, so that an exhausted counter leaves no object behind.
    const std::int64_t uid = database.nextEdgeID();
    Edge& edge = insertObject<Edge>(context);
    edge.setDatabase(&database);
    edge.setNodeFrom(&from);
    edge.setNodeTo(&to);
    edge.setEdgeType(type);
    edge.setUid(uid);
    // The drawing order starts equal to the uid, so edges are drawn in creation order until they
    // are reordered.
    edge.setDrawingOrder(uid);
    edge.setCreated(currentDate());
    return edge;
}

// Only the source's outgoing edges are scanned; if several lead to the target, the first one the
// walk meets is returned.
Edge* Edge::existing(const Node& from, const Node& to) {
    for (Edge* edge : from.outgoing())
        if (edge->nodeTo() == &to) return edge;
    return nullptr;
}

bool Edge::set(Node& from, Node& to) {
    Database* database = this->database();
    // isStrictConform counts this edge among the source's outgoing ones, so in a strict graph
    // re-setting the ends this edge already has returns false.
    if (!database || !isStrictConform(*database, from, to)) return false;
    beginUndoGrouping();
    // Target first, then source, and each write is skipped when that end is already in place, so
    // an unchanged end is not rewritten.
    if (nodeTo() != &to) setNodeTo(&to);
    if (nodeFrom() != &from) setNodeFrom(&from);
    endUndoGrouping();
    return true;
}

// Both ends are read before either is written, so the swap holds when one end is missing: null
// simply moves to the other side.
void Edge::changeDirection() {
    Node* from = nodeFrom();
    Node* to = nodeTo();
    setNodeFrom(to);
    setNodeTo(from);
}

namespace {

spdlog::logger& edgeLogger() {
    static const auto logger = labelledLogger("com.zembrel.model.Edge");
    return *logger;
}

// Treats a missing node and a node without a type alike, so each derived query needs only one null
// check per end.
NodeType* typeOf(const Node* node) { return node ? node->nodeType() : nullptr; }

} // namespace

bool Edge::makeSuggestion() {
    NodeType* from = fromType();
    NodeType* to = toType();
    if (!from || !to) {
        edgeLogger().warn("no nodes or no nodetypes!");
        return false;
    }
    // The result of addSuggestedOutgoingType is passed on unchanged.
    return from->addSuggestedOutgoingType(*to);
}

NodeType* Edge::fromType() const { return typeOf(nodeFrom()); }
NodeType* Edge::toType() const { return typeOf(nodeTo()); }

Domain* Edge::domain() const {
    const NodeType* from = fromType();
    const NodeType* to = toType();
    Domain* domain = from ? from->domain() : nullptr;
    // A domain is returned only when both types exist and report the very same Domain object; a
    // source type in one domain and a target type in another, or a target without a type, give
    // null.
    return domain && to && to->domain() == domain ? domain : nullptr;
}

bool Edge::partOfJunctor() const {
    const NodeType* from = fromType();
    const NodeType* to = toType();
    if (!from || !to) return false;
    const auto isJunctor = [](const NodeType& type) {
        // Matching is by identifier text, so any type carrying a junctor's identifier counts,
        // whichever object it is.
        const std::string id = type.nodeTypeID().value_or(std::string());
        return id == orJunctorNodeTypeID().string() || id == andJunctorNodeTypeID().string();
    };
    return isJunctor(*from) || isJunctor(*to);
}

NodeUsability Edge::usability() const {
    const auto of = [](const NodeType* type) { return type ? type->usability() : NodeUsability::normal; };
    // The && here combines two NodeUsability values into one; a missing side passes normal into
    // it.
    return of(fromType()) && of(toType());
}

bool Edge::isPartOfExpandsSelectionToNeighbors() const {
    const NodeType* from = fromType();
    const NodeType* to = toType();
    if (!from || !to) return false;
    return from->expandsSelectionToNeighbors() || to->expandsSelectionToNeighbors();
}

std::string Edge::description() const {
    const auto end = [](const Node* node) { return node ? node->description() : std::string(); };
    // Compares the raw stored integer with the Bi-directional raw value, so every other number,
    // including one that is no edge type, gets the plain arrow.
    const std::string arrow = integer("edgeType") == rawValue(EdgeType::biDirectional) ? "<-> " : "-> ";
    return "Edge" + std::to_string(uid()) + ": " + end(nodeFrom()) + " " + arrow + end(nodeTo());
}

} // namespace ZembrelDataModel
