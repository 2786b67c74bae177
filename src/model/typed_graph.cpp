/*
 * Implements a graph model built from four copy-on-write collections: the instance graph, the
 * metagraph of node and edge types, and the two mappings from instances to their types. Reads look
 * an id up in its mapping and then confirm the mapped type in the metagraph, so a type that has
 * left the metagraph reads as absent. Edits run their checks first and throw before anything
 * changes. They then prepare a step, which unshares only the collections it touches, and finish
 * with a noexcept commit. Each `const&` edit copies the graph and runs the matching `&&` edit on
 * the copy. Debug text, an invariant check, equality and hashing come last.
 */
#include "model/typed_graph.hpp"

#include "foundation/hash.hpp"
#include "foundation/invariants.hpp"
#include "foundation/zerror.hpp"
#include "model/type_definitions.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace zgraph {

// Each field is moved out of its replacement when one is given, and otherwise copied from
// `previous`. A copied field stays shared with `previous` until one of them edits it.
TypedGraph::TypedGraph(const TypedGraph& previous, Replacements replacements)
    : graph_(replacements.graph ? std::move(*replacements.graph) : previous.graph_),
      metagraph_(replacements.metagraph ? std::move(*replacements.metagraph) : previous.metagraph_),
      nodeTypeMapping_(replacements.nodeTypes ? std::move(*replacements.nodeTypes)
                                              : previous.nodeTypeMapping_),
      edgeTypeMapping_(replacements.edgeTypes ? std::move(*replacements.edgeTypes)
                                              : previous.edgeTypeMapping_) {}

TypedGraph TypedGraph::withMetagraphFrom(const TypedGraph& other) {
    // Default construction leaves the instance graph and both mappings empty. Only the metagraph
    // is carried over.
    TypedGraph result;
    result.metagraph_ = other.metagraph_;
    return result;
}

TypedGraph TypedGraph::updatedSelfWith(Replacements replacements) const& {
    return TypedGraph(*this, std::move(replacements));
}

// The rvalue form leaves `*this` moved-from. The caller gets the updated graph as the return
// value.
TypedGraph TypedGraph::updatedSelfWith(Replacements replacements) && {
    // Made apart first: the new collections take their places without failing.
    TypedGraph replaced(*this, std::move(replacements));
    *this = std::move(replaced);
    return std::move(*this);
}

// ---- Reading ----

std::optional<NodeTypeId> TypedGraph::nodeType(const NodeId& node) const {
    // This goes through `placedNodeType`, so a node whose mapped type the metagraph no longer
    // holds gives nullopt, just as an unmapped node does.
    std::optional<PlacedNodeType> placed = placedNodeType(node);
    if (!placed)
        return std::nullopt;
    return std::move(placed->type);
}

std::optional<TypedGraph::PlacedNodeType> TypedGraph::placedNodeType(const NodeId& node) const {
    return placedNodeType(IdKey(node));
}

// Two lookups must both succeed: the mapping gives the type id, and the metagraph gives that
// type's vertex index. Failing either one gives nullopt.
std::optional<TypedGraph::PlacedNodeType> TypedGraph::placedNodeType(IdKey node) const {
    const NodeTypeId* mapped = nodeTypeMapping_->one(node);
    if (!mapped)
        return std::nullopt;
    const std::optional<WeightedGraph<NodeType_>::Index> vertex = metagraph_->indexOfVertex(*mapped);
    if (!vertex)
        return std::nullopt;
    return PlacedNodeType{*mapped, *vertex};
}

// When a vertex index is given, the mapping's lookup uses it. The pointer is into the mapping and
// is returned only if the metagraph still has that type.
const NodeTypeId* TypedGraph::heldNodeType(IdKey node, std::optional<WeightedGraph<Node_>::Index> vertex) const {
    const NodeTypeId* mapped =
        vertex ? nodeTypeMapping_->one(node, static_cast<std::size_t>(*vertex)) : nodeTypeMapping_->one(node);
    return mapped && metagraph_->has(*mapped) ? mapped : nullptr;
}

// The result is the record as the metagraph stores it, not the id from the mapping. An edge mapped
// to a type whose record is gone gives nullopt.
std::optional<EdgeType> TypedGraph::edgeType(const EdgeId& edge) const {
    const EdgeTypeId* type = edgeTypeMapping_->one(edge);
    if (!type)
        return std::nullopt;
    const WeightedGraph<NodeType_>::Record* record = metagraph_->findRecord(*type);
    return record ? std::optional<EdgeType>(metagraph_->edgeOf(*record)) : std::nullopt;
}

// The fields are, in order: instance nodes, instance edges, node types, edge types.
TypedGraph::Counts TypedGraph::counts() const noexcept {
    return Counts{graph_->vertexCount(), graph_->edgeCount(), metagraph_->vertexCount(), metagraph_->edgeCount()};
}

// The largest `size_t` serves as the limit, so every cycle is listed. The `complete` flag is
// dropped.
std::vector<std::vector<Edge>> TypedGraph::detectRawCycles() const {
    return detectRawCycles(std::numeric_limits<std::size_t>::max()).cycles;
}

// Each cycle's records become `Edge` values through `edgeOf`, keeping both the order of the cycles
// and the order within each one. `complete` is passed on as the instance graph reported it.
CycleListing<Edge> TypedGraph::detectRawCycles(std::size_t limit) const {
    CycleListing<WeightedGraph<Node_>::Record> found = graph_->listCycles(limit);
    CycleListing<Edge> listing{.cycles = {}, .complete = found.complete};
    listing.cycles.reserve(found.cycles.size());
    for (auto& records : found.cycles) {
        std::vector<Edge> cycle;
        cycle.reserve(records.size());
        for (const auto& record : records)
            cycle.push_back(graph_->edgeOf(record));
        listing.cycles.push_back(std::move(cycle));
    }
    return listing;
}

// A fixed header and the four counts come first, followed by the type sections and then the
// instance sections.
std::string TypedGraph::debugDescription() const {
    const Counts c = counts();
    return "TypedGraph Debug Info:\n=====================\n\nGraph Structure:\n----------------\nNodes: " +
           std::to_string(c.nodes) + "\nEdges: " + std::to_string(c.edges) +
           "\nNode Types: " + std::to_string(c.nodeTypes) + "\nEdge Types: " + std::to_string(c.edgeTypes) +
           "\n" + debugTypeSections() + debugInstanceSections();
}

namespace {
// A type with no mapping set yields a null pointer, which counts as 0. `auto*` lets this serve
// both the node mapping and the edge mapping.
std::string mappedCount(const auto* set) {
    return std::to_string(set ? set->size() : 0);
}
constexpr std::int64_t shownInstances = 20;
} // namespace

// A section is written only when its count is above zero. Each section ends with a blank line.
std::string TypedGraph::debugTypeSections() const {
    const Counts c = counts();
    std::string out;
    if (c.nodeTypes > 0) {
        out += "Node Types:\n";
        // Node types appear in the metagraph's vertex order, each with the number of nodes mapped
        // to it.
        for (const auto& type : nodeTypes())
            out += "  - " + type.id + " (" + mappedCount(nodeTypeMapping_->many(type)) + " nodes)\n";
        out += "\n";
    }
    if (c.edgeTypes > 0) {
        out += "Edge Types:\n";
        // Each record is turned into its `EdgeType` to print its ends. The count beside it comes
        // from the edge mapping, not from the instance graph.
        for (const auto& list : metagraph_->edges())
            for (const auto& record : list) {
                const EdgeType type = metagraph_->edgeOf(record);
                out += "  - " + type.id.id + ": " + type.from.id + " -> " + type.to.id + " (" +
                       mappedCount(edgeTypeMapping_->many(type.id)) + " edges)\n";
            }
        out += "\n";
    }
    return out;
}

std::string TypedGraph::debugInstanceSections() const {
    const Counts c = counts();
    std::string out;
    // The node section ends with a blank line, but the edge section does not.
    if (c.nodes > 0) {
        out += "Nodes:\n";
        std::int64_t listed = 0;
        for (const auto& node : nodes()) {
            // The post-increment compares the old count, so the loop breaks on the 21st node. With
            // 25 nodes, 20 are listed, then "... and 5 more nodes".
            if (listed++ == shownInstances)
                break;
            auto type = nodeType(node);
            // A node with no type in the metagraph shows as "unknown".
            out += "  - " + node.id + " [type: " + (type ? type->id : std::string("unknown")) + "]\n";
        }
        if (c.nodes > shownInstances)
            out += "  ... and " + std::to_string(c.nodes - shownInstances) + " more nodes\n";
        out += "\n";
    }
    if (c.edges > 0) {
        out += "Edges:\n";
        std::int64_t listed = 0;
        // The check runs before `listed` is incremented, so at most 20 edges are listed. `break`
        // leaves only the inner loop, so each later list stops at its first record.
        for (const auto& list : graph_->edges()) {
            for (const auto& record : list) {
                if (listed == shownInstances)
                    break;
                ++listed;
                const Edge edge = graph_->edgeOf(record);
                // The edge's type is looked up by its id, so this reads the same mapping entry as
                // `edgeType(edge.id)`.
                auto type = edgeType(edge.id);
                out += "  - " + edge.id.id + ": " + edge.from.id + " -> " + edge.to.id +
                       " [type: " + (type ? type->id.id : std::string("unknown")) + "]\n";
            }
        }
        // The remainder is computed from the edge count: 30 edges give "... and 10 more edges".
        if (c.edges > shownInstances)
            out += "  ... and " + std::to_string(c.edges - shownInstances) + " more edges\n";
    }
    return out;
}

// A one-line form of the same four counts.
std::string TypedGraph::debugSummary() const {
    const Counts c = counts();
    return "TypedGraph(nodes: " + std::to_string(c.nodes) + ", edges: " + std::to_string(c.edges) +
           ", nodeTypes: " + std::to_string(c.nodeTypes) + ", edgeTypes: " + std::to_string(c.edgeTypes) +
           ")";
}

// ---- Checks ----

void TypedGraph::ensureExists(const NodeId& node) const {
    // Each `ensureExists` overload throws the not-found ZError of its own kind and changes
    // nothing.
    if (!has(node))
        throw ZError::nodeNotFound(node);
}
void TypedGraph::ensureExists(const EdgeId& edge) const {
    if (!has(edge))
        throw ZError::edgeNotFound(edge);
}
void TypedGraph::ensureExists(const NodeTypeId& nodeType) const {
    if (!has(nodeType))
        throw ZError::nodeTypeNotFound(nodeType);
}
void TypedGraph::ensureExists(const EdgeTypeId& edgeType) const {
    if (!has(edgeType))
        throw ZError::edgeTypeNotFound(edgeType);
}

// ---- Edits in place ----

void TypedGraph::checkAdd(const NodeTypeId& nodeType) const {
    // Adding a node type that is already present is refused.
    if (metagraph_->has(nodeType))
        throw ZError::nodeTypeAlreadyExists(nodeType);
}

// The order is: duplicate id, then a missing from type, then a missing to type. An edge type whose
// id exists and whose from type is missing throws `edgeTypeAlreadyExists`.
void TypedGraph::checkAdd(const EdgeType& edgeType) const {
    if (metagraph_->findRecord(edgeType.id))
        throw ZError::edgeTypeAlreadyExists(edgeType.id);
    if (!metagraph_->has(edgeType.from))
        throw ZError::nodeTypeNotFound(edgeType.from);
    if (!metagraph_->has(edgeType.to))
        throw ZError::nodeTypeNotFound(edgeType.to);
}

void TypedGraph::checkAdd(const NodeId& node, const NodeTypeId& type) const {
    // The ids are wrapped as keys so the check uses the same key form as `addNodeInPlace`.
    checkAdd(Key<NodeId>(node), Key<NodeTypeId>(type));
}

// The type is checked before the node, so an existing node given a missing type throws
// `nodeTypeNotFound`.
void TypedGraph::checkAdd(Key<NodeId> node, Key<NodeTypeId> type) const {
    if (!metagraph_->indexOfVertex(type))
        throw ZError::nodeTypeNotFound(type.id());
    if (graph_->indexOfVertex(node))
        throw ZError::nodeAlreadyExists(node.id());
}

// The check comes first because `prepareType` unshares the metagraph. A refused add throws before
// any copy is made.
void TypedGraph::addNodeTypeInPlace(NodeTypeId nodeType) {
    checkAdd(nodeType);
    commit(prepareType(nodeType));
}

void TypedGraph::addEdgeTypeInPlace(EdgeType edgeType) {
    checkAdd(edgeType);
    commit(prepareType(edgeType));
}

TypedGraph::PreparedNodeType TypedGraph::prepareType(const NodeTypeId& nodeType) {
    // Only the metagraph is unshared. The instance graph and both mappings stay shared.
    WeightedGraph<NodeType_>& metagraph = metagraph_.edit();
    return {&metagraph, metagraph.prepareVertex(IdKey(nodeType))};
}

// An end the metagraph lacks becomes index -1 through `value_or`. On the in-place path, `checkAdd`
// has already refused that case.
TypedGraph::PreparedEdgeType TypedGraph::prepareType(const EdgeType& edgeType) {
    WeightedGraph<NodeType_>& metagraph = metagraph_.edit();
    const auto from = metagraph.findVertexIndex(edgeType.from);
    const auto to = metagraph.findVertexIndex(edgeType.to);
    return {&metagraph, metagraph.prepareLine(from.value_or(-1), to.value_or(-1), edgeType, IdKey(edgeType.id))};
}

// The keys are built once and used for both the check and the prepare step.
void TypedGraph::addNodeInPlace(NodeId node, NodeTypeId type) {
    const Key<NodeId> nodeKey(node);
    const Key<NodeTypeId> typeKey(type);
    checkAdd(nodeKey, typeKey);
    commit(prepareNode(nodeKey, typeKey));
}

// Only the instance graph and the node mapping are unshared. The metagraph and the edge mapping
// stay shared.
TypedGraph::PreparedNode TypedGraph::prepareNode(Key<NodeId> node, Key<NodeTypeId> type) {
    WeightedGraph<Node_>& graph = graph_.edit();
    NodeTypeMapping& mapping = nodeTypeMapping_.edit();
    return PreparedNode{{&graph, graph.prepareVertex(node)}, {&mapping, mapping.prepareInsert(node, type)}};
}

// The vertex is committed before the mapping entry. Both commits run, since neither can throw, and
// the vertex commit's result is discarded.
[[gnu::flatten]] void TypedGraph::commit(PreparedNode&& prepared) noexcept {
    (void)prepared.vertex.store->commit(std::move(prepared.vertex.step));
    prepared.type.store->commit(std::move(prepared.type.step));
}

// The ends are looked up first, so a missing node is reported before a missing edge type. Example:
// a missing `from` node and a missing type give `nodeNotFound(from)`.
TypedGraph::EdgeEnds TypedGraph::checkEdgeFits(const Edge& edge, const EdgeTypeId& type,
                                               const std::optional<NodeTypeId>& fromType,
                                               const std::optional<NodeTypeId>& toType) const {
    const EdgeEnds ends = endsOf(edge, findEnds(IdKey(edge.from), IdKey(edge.to)));
    const WeightedGraph<NodeType_>::Record* record = metagraph_->findRecord(type);
    if (!record)
        throw ZError::edgeTypeNotFound(type);
    // The optional types become pointers, with nullptr for an end that has no type.
    checkEndTypes(edge, *record, fromType ? &*fromType : nullptr, toType ? &*toType : nullptr);
    return ends;
}

TypedGraph::FoundEnds TypedGraph::findEnds(IdKey from, IdKey to) const {
    return FoundEnds{graph_->indexOfVertex(from), graph_->indexOfVertex(to)};
}

// The `from` end is checked before the `to` end.
TypedGraph::EdgeEnds TypedGraph::endsOf(const Edge& edge, const FoundEnds& found) {
    if (!found.from)
        throw ZError::nodeNotFound(edge.from);
    if (!found.to)
        throw ZError::nodeNotFound(edge.to);
    return EdgeEnds{*found.from, *found.to};
}

// This fails when either end has no type, or when an end's type differs from the record's vertex
// at that end. Example: type A->B against nodes typed A and C throws a mismatch that carries A->B,
// A and C.
void TypedGraph::checkEndTypes(const Edge& edge, const WeightedGraph<NodeType_>::Record& record,
                               const NodeTypeId* fromType, const NodeTypeId* toType) const {
    // The record's vertices equal its ends' ids under canonical equality, whatever spelling the
    // edge type was added with, so the check needs no spelling looked up.
    if (!fromType || *fromType != metagraph_->vertexAtIndex(record.u) || !toType ||
        *toType != metagraph_->vertexAtIndex(record.v)) {
        // The pointers are turned back into optionals for the error, with nullopt for an untyped
        // end.
        auto given = [](const NodeTypeId* type) { return type ? std::optional<NodeTypeId>(*type) : std::nullopt; };
        throw ZError::edgeTypeNodeTypeMismatch(edge.id, metagraph_->edgeOf(record), given(fromType), given(toType));
    }
}

// The line uses the vertex indices the checks found. The edge mapping joins the id to the type.
TypedGraph::PreparedEdge TypedGraph::prepareEdge(const Edge& edge, Key<EdgeId> id, Key<EdgeTypeId> type,
                                                 EdgeEnds ends) {
    WeightedGraph<Node_>& graph = graph_.edit();
    EdgeTypeMapping& mapping = edgeTypeMapping_.edit();
    return PreparedEdge{{&graph, graph.prepareLine(ends.from, ends.to, edge, id)},
                        {&mapping, mapping.prepareInsert(id, type)}};
}

// The record is committed before its mapping entry. Both run because neither can throw.
[[gnu::flatten]] void TypedGraph::commit(PreparedEdge&& prepared) noexcept {
    prepared.record.store->commit(std::move(prepared.record.step));
    prepared.type.store->commit(std::move(prepared.type.step));
}

// The ends' types are read before anything is unshared. The edge id is not checked here for
// novelty.
void TypedGraph::addEdgeInPlace(Edge edge, EdgeTypeId type) {
    const EdgeEnds ends = checkEdgeFits(edge, type, nodeType(edge.from), nodeType(edge.to));
    commit(prepareEdge(edge, Key<EdgeId>(edge.id), Key<EdgeTypeId>(type), ends));
}

// The node is moved into a fresh vector, so the list given to `prepareDelete` is never the graph's
// own.
void TypedGraph::deleteNodeInPlace(NodeId node) {
    commit(prepareDelete(std::vector<NodeId>{std::move(node)}));
}

void TypedGraph::deleteEdgeInPlace(EdgeId edge) {
    commit(prepareDelete(edge));
}

// `indexOfEach` gives one index per node, with a negative value for a node the graph lacks. Every
// node is checked in list order before anything is unshared.
TypedGraph::PreparedRemoval TypedGraph::prepareDelete(const std::vector<NodeId>& nodes) {
    std::vector<WeightedGraph<Node_>::Index> vertices = graph_->indexOfEach(nodes);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (vertices[k] < 0)
            throw ZError::nodeNotFound(nodes[k]);
        if (!nodeTypeMapping_->one(nodes[k]))
            throw ZError::nodeWithoutNodeType(nodes[k]);
    }
    PreparedRemoval prepared;
    WeightedGraph<Node_>& graph = graph_.edit();
    // The removal step records the ids of the edges that go with the vertices. Those ids drive the
    // edge mapping's removal below.
    prepared.graph = {&graph, graph.prepareRemoveVerticesAt(std::move(vertices))};
    // This reference points into `prepared` and is read only while `prepared` is still local.
    const std::vector<EdgeId>& edges = prepared.graph.step.edges;
    // The read-only mapping is passed alongside a lambda that unshares it. The store returned may
    // be null, and `commit` then skips it.
    prepared.nodeTypes.store = prepareRemovalFromOwners(
        *nodeTypeMapping_, [&]() -> NodeTypeMapping& { return nodeTypeMapping_.edit(); }, nodes.size(),
        [&](std::size_t k) -> const NodeId& { return nodes[k]; }, prepared.nodeTypes.step);
    prepared.edgeTypes.store = prepareRemovalFromOwners(
        *edgeTypeMapping_, [&]() -> EdgeTypeMapping& { return edgeTypeMapping_.edit(); }, edges.size(),
        [&](std::size_t e) -> const EdgeId& { return edges[e]; }, prepared.edgeTypes.step);
    return prepared;
}

// Only the instance graph and the edge mapping are involved. The node mapping store stays null.
TypedGraph::PreparedRemoval TypedGraph::prepareDelete(const EdgeId& edge) {
    if (!graph_->findRecord(edge))
        throw ZError::edgeNotFound(edge);
    PreparedRemoval prepared;
    WeightedGraph<Node_>& graph = graph_.edit();
    prepared.graph = {&graph, graph.prepareRemoveEdge(edge)};
    prepared.edgeTypes.store = prepareRemovalFromOwners(
        *edgeTypeMapping_, [&]() -> EdgeTypeMapping& { return edgeTypeMapping_.edit(); }, 1,
        [&](std::size_t) -> const EdgeId& { return edge; }, prepared.edgeTypes.step);
    return prepared;
}

// The instance graph changes first. Each mapping commits only when its prepare step set a store.
void TypedGraph::commit(PreparedRemoval&& prepared) noexcept {
    prepared.graph.store->commit(std::move(prepared.graph.step));
    if (prepared.nodeTypes.store)
        prepared.nodeTypes.store->commit(prepared.nodeTypes.step);
    if (prepared.edgeTypes.store)
        prepared.edgeTypes.store->commit(prepared.edgeTypes.step);
}

// Use is checked before existence, so a type that still holds nodes reports `nodeTypeStillInUse`
// even if the metagraph lacks it.
void TypedGraph::checkDelete(const NodeTypeId& nodeType) const {
    if (const auto* nodes = nodeTypeMapping_->many(nodeType); nodes && !nodes->empty())
        throw ZError::nodeTypeStillInUse(nodeType);
    if (!metagraph_->has(nodeType))
        throw ZError::nodeTypeNotFound(nodeType);
}

// A missing edge type passes this check. `prepareDelete` then turns it into a no-op.
void TypedGraph::checkDelete(const EdgeTypeId& edgeType) const {
    // An edge type in use is reported as not found.
    if (const auto* edges = edgeTypeMapping_->many(edgeType); edges && !edges->empty())
        throw ZError::edgeTypeNotFound(edgeType);
}

// A type's mapping has no members once `checkDelete` has passed, so the mappings stay as they are.
TypedGraph::PreparedTypeRemoval TypedGraph::prepareDelete(const NodeTypeId& nodeType) {
    // Once `checkDelete` has passed, the metagraph holds the type, so the dereferenced index is
    // present.
    checkDelete(nodeType);
    WeightedGraph<NodeType_>& metagraph = metagraph_.edit();
    return {&metagraph, metagraph.prepareRemoveVerticesAt({*metagraph.indexOfVertex(nodeType)})};
}

TypedGraph::PreparedTypeRemoval TypedGraph::prepareDelete(const EdgeTypeId& edgeType) {
    checkDelete(edgeType);
    // An edge type the graph lacks changes nothing, and copies nothing.
    if (!metagraph_->findRecord(edgeType))
        return {};
    WeightedGraph<NodeType_>& metagraph = metagraph_.edit();
    return {&metagraph, metagraph.prepareRemoveEdge(edgeType)};
}

// The order of errors is: no mapped type, then no edge in the graph, then the checks of
// `checkEdgeFits`.
void TypedGraph::redirectInPlace(Edge edge) {
    const EdgeTypeId* mapped = edgeTypeMapping_->one(edge.id);
    if (!mapped)
        throw ZError::edgeTypeNotFoundForEdge(edge.id);
    // The type is copied because the pointer points into the mapping, which the edits below
    // change.
    EdgeTypeId type = *mapped;
    if (!graph_->findRecord(edge.id))
        throw ZError::edgeNotFound(edge.id);
    // Deleting the edge changes none of what the fit reads (nodes, their types, the metagraph),
    // so checking before the deletion keeps a failed redirect from changing anything.
    const EdgeEnds ends = checkEdgeFits(edge, type, nodeType(edge.from), nodeType(edge.to));
    // The edge keeps its type, so its mapping stays as it is.
    if (graph_.edit().moveRecord(WeightedGraph<Node_>::Line(ends.from, ends.to, edge)))
        return;
    // Another spelling of the id replaces the stored one everywhere (or the id is held more than
    // once): the edge goes and comes back, on a copy that takes the graph's place only when both
    // steps are made.
    TypedGraph moved(*this);
    moved.deleteEdgeInPlace(edge.id);
    // `ends` was found on `*this`. Deleting an edge removes no vertex, so the same indices hold in
    // `moved`.
    commit(moved.prepareEdge(edge, Key<EdgeId>(edge.id), Key<EdgeTypeId>(type), ends)); // the vertices stay where they are
    *this = std::move(moved);
}

// Each move is checked in order: the type exists, then the edge exists, then the ends fit. The
// first failure throws before any collection is unshared.
void TypedGraph::redirectInPlace(const std::vector<EdgeMove>& moves) {
    // The pair of edits reads nothing the moves change (nodes, their types, the metagraph), so
    // every move is checked against the graph as it is.
    using Line = WeightedGraph<Node_>::Line;
    std::vector<Line> lines;
    lines.reserve(moves.size());
    for (const auto& [edge, type] : moves) {
        if (!metagraph_->findRecord(type))
            throw ZError::edgeTypeNotFound(type);
        if (!graph_->findRecord(edge.id))
            throw ZError::edgeNotFound(edge.id);
        const EdgeEnds ends = checkEdgeFits(edge, type, nodeType(edge.from), nodeType(edge.to));
        lines.emplace_back(ends.from, ends.to, edge);
    }
    // An empty list passes the loop untouched and changes nothing.
    if (moves.empty())
        return;
    // The mapping is made aside and takes its place, without failing, once the edges have moved.
    EdgeTypeMapping reassigned = std::move(edgeTypeMapping_.edit())
                                     .reassignEach(
                                         moves.size(), [&](std::size_t k) -> const EdgeId& { return moves[k].edge.id; },
                                         [&](std::size_t k) -> const EdgeTypeId& { return moves[k].type; });
    // The moved graph replaces the old one. Only after this is the reassigned mapping put in
    // place.
    graph_ = std::move(graph_.edit()).moveEdges(lines);
    edgeTypeMapping_ = std::move(reassigned); // held by this graph alone since the edit above
}

// Only the type is checked. The node need not be in the instance graph.
void TypedGraph::setNodeTypeInPlace(NodeId node, NodeTypeId type) {
    if (!metagraph_->has(type))
        throw ZError::nodeTypeNotFound(type);
    // The element leaves its type's set and joins the new type's in one step that changes all or
    // nothing.
    nodeTypeMapping_ = std::move(nodeTypeMapping_.edit()).reassign(node, type);
}

// Only the edge type's record is checked. The edge need not be in the instance graph.
void TypedGraph::setEdgeTypeInPlace(EdgeId edge, EdgeTypeId type) {
    if (!metagraph_->findRecord(type))
        throw ZError::edgeTypeNotFound(type);
    edgeTypeMapping_ = std::move(edgeTypeMapping_.edit()).reassign(edge, type);
}

void TypedGraph::ensureUnknownNodeTypeInPlace() {
    // The fallback is added only when missing. `addNodeTypeInPlace` repeats the duplicate check.
    if (!metagraph_->has(unknownNodeType()))
        addNodeTypeInPlace(unknownNodeType());
}

EdgeType TypedGraph::ensureUnknownEdgeTypeInPlace(NodeTypeId from, NodeTypeId to) {
    EdgeType fallback = unknownEdgeType(from, to);
    // A record already holding the fallback's id is returned as the metagraph stores it, whatever
    // its ends.
    if (const WeightedGraph<NodeType_>::Record* existing = metagraph_->findRecord(fallback.id))
        return metagraph_->edgeOf(*existing);
    commit(prepareUnknownEdgeType(fallback));
    return fallback;
}

// The metagraph is copied into a local value, and every step edits that copy. A throw leaves
// `metagraph_` as it was.
TypedGraph::PreparedMetagraph TypedGraph::prepareUnknownEdgeType(const EdgeType& fallback) {
    WeightedGraph<NodeType_> metagraph = *metagraph_;
    // The to type is looked for after the from type is added, so a loop adds its type once.
    if (!metagraph.has(fallback.from))
        metagraph = std::move(metagraph).addVertex(fallback.from);
    if (!metagraph.has(fallback.to))
        metagraph = std::move(metagraph).addVertex(fallback.to);
    // The line is added after both ends exist, so the metagraph can place it.
    metagraph = std::move(metagraph).addLine(fallback.from, fallback.to, fallback);
    return PreparedMetagraph{this, CopyOnWrite<WeightedGraph<NodeType_>>(std::move(metagraph))};
}

// Assigning the prepared metagraph is the whole commit.
void TypedGraph::commit(PreparedMetagraph&& prepared) noexcept {
    prepared.graph->metagraph_ = std::move(prepared.metagraph);
}

// ---- The value forms of the edits ----

TypedGraph TypedGraph::add(const NodeTypeId& nodeType, const Notation& notation) const& {
    // Each `const&` form copies the graph, sharing its collections, and runs the `&&` form on that
    // copy. The original stays as it was.
    return TypedGraph(*this).add(nodeType, notation);
}
// The notation is ignored, since the typed graph keeps none.
TypedGraph TypedGraph::add(const NodeTypeId& nodeType, const Notation&) && {
    addNodeTypeInPlace(nodeType);
    return std::move(*this);
}
TypedGraph TypedGraph::add(const EdgeType& edgeType, const Notation& notation) const& {
    return TypedGraph(*this).add(edgeType, notation);
}
TypedGraph TypedGraph::add(const EdgeType& edgeType, const Notation&) && {
    addEdgeTypeInPlace(edgeType);
    return std::move(*this);
}
TypedGraph TypedGraph::add(const NodeId& node, const NodeTypeId& type) const& {
    return TypedGraph(*this).add(node, type);
}
TypedGraph TypedGraph::add(const NodeId& node, const NodeTypeId& type) && {
    addNodeInPlace(node, type);
    return std::move(*this);
}
TypedGraph TypedGraph::add(const Edge& edge, const EdgeTypeId& type) const& {
    return TypedGraph(*this).add(edge, type);
}
TypedGraph TypedGraph::add(const Edge& edge, const EdgeTypeId& type) && {
    addEdgeInPlace(edge, type);
    return std::move(*this);
}

TypedGraph TypedGraph::delete_(const NodeId& node) const& {
    return TypedGraph(*this).delete_(node);
}
TypedGraph TypedGraph::delete_(const NodeId& node) && {
    deleteNodeInPlace(node);
    return std::move(*this);
}
TypedGraph TypedGraph::delete_(const std::vector<NodeId>& nodes) const& {
    return TypedGraph(*this).delete_(nodes);
}
TypedGraph TypedGraph::delete_(const std::vector<NodeId>& nodes) && {
    commit(prepareDelete(std::vector<NodeId>(nodes))); // the list may be the graph's own
    return std::move(*this);
}
TypedGraph TypedGraph::delete_(const EdgeId& edge) const& {
    return TypedGraph(*this).delete_(edge);
}
TypedGraph TypedGraph::delete_(const EdgeId& edge) && {
    deleteEdgeInPlace(edge);
    return std::move(*this);
}
TypedGraph TypedGraph::delete_(const NodeTypeId& nodeType) const& {
    return TypedGraph(*this).delete_(nodeType);
}
TypedGraph TypedGraph::delete_(const NodeTypeId& nodeType) && {
    // `prepareDelete` runs `checkDelete` first, so a type in use throws before the metagraph is
    // unshared.
    commit(prepareDelete(nodeType));
    return std::move(*this);
}
TypedGraph TypedGraph::delete_(const EdgeTypeId& edgeType) const& {
    return TypedGraph(*this).delete_(edgeType);
}
TypedGraph TypedGraph::delete_(const EdgeTypeId& edgeType) && {
    // For a missing edge type, the prepared step has a null store, and the generic `commit` skips
    // it.
    commit(prepareDelete(edgeType));
    return std::move(*this);
}

TypedGraph TypedGraph::redirect(const Edge& edge) const& {
    return TypedGraph(*this).redirect(edge);
}
TypedGraph TypedGraph::redirect(const Edge& edge) && {
    redirectInPlace(edge);
    return std::move(*this);
}

TypedGraph TypedGraph::redirect(const std::vector<EdgeMove>& moves) const& {
    return TypedGraph(*this).redirect(moves);
}
TypedGraph TypedGraph::redirect(const std::vector<EdgeMove>& moves) && {
    redirectInPlace(moves);
    return std::move(*this);
}

TypedGraph TypedGraph::setNodeType(const NodeId& node, const NodeTypeId& type) const& {
    return TypedGraph(*this).setNodeType(node, type);
}
TypedGraph TypedGraph::setNodeType(const NodeId& node, const NodeTypeId& type) && {
    setNodeTypeInPlace(node, type);
    return std::move(*this);
}
TypedGraph TypedGraph::setEdgeType(const EdgeId& edge, const EdgeTypeId& type) const& {
    return TypedGraph(*this).setEdgeType(edge, type);
}
TypedGraph TypedGraph::setEdgeType(const EdgeId& edge, const EdgeTypeId& type) && {
    setEdgeTypeInPlace(edge, type);
    return std::move(*this);
}

TypedGraph TypedGraph::ensureUnknownNodeType() const& {
    return TypedGraph(*this).ensureUnknownNodeType();
}
TypedGraph TypedGraph::ensureUnknownNodeType() && {
    ensureUnknownNodeTypeInPlace();
    return std::move(*this);
}

std::pair<TypedGraph, EdgeType> TypedGraph::ensureUnknownEdgeType(const NodeTypeId& from,
                                                                  const NodeTypeId& to) const& {
    return TypedGraph(*this).ensureUnknownEdgeType(from, to);
}
std::pair<TypedGraph, EdgeType> TypedGraph::ensureUnknownEdgeType(const NodeTypeId& from,
                                                                  const NodeTypeId& to) && {
    EdgeType fallback = ensureUnknownEdgeTypeInPlace(from, to);
    return {std::move(*this), std::move(fallback)};
}

// Notations are carried by the graph document; the typed graph has nothing to record.
TypedGraph TypedGraph::add(const Notation&) const& {
    // Returns an unchanged copy.
    return *this;
}
TypedGraph TypedGraph::add(const Notation&) && {
    return std::move(*this);
}
TypedGraph TypedGraph::delete_(const Notation&) const& {
    return *this;
}
TypedGraph TypedGraph::delete_(const Notation&) && {
    return std::move(*this);
}

void TypedGraph::checkInvariants() const {
    // Each collection's own check runs first, under its name. The rules across collections follow.
    static constexpr std::string_view name = "TypedGraph";
    checkPart(name, "instance graph", [&] { graph_->checkInvariants(); });
    checkPart(name, "metagraph", [&] { metagraph_->checkInvariants(); });
    checkPart(name, "node type mapping", [&] { nodeTypeMapping_->checkInvariants(); });
    checkPart(name, "edge type mapping", [&] { edgeTypeMapping_->checkInvariants(); });
    // Every node is mapped to one type (a member has one back entry), and every type that nodes
    // are mapped to is in the metagraph: deleting a node type is refused while a set holds a node.
    // The converse does not hold: `setNodeType` maps an id the graph lacks, and adding a node of
    // that id later leaves it in the earlier type's set too.
    for (const NodeId& node : nodes())
        if (!nodeTypeMapping_->one(node))
            invariantBroken(name, "node " + std::string(node.id) + " has no node type");
    for (const auto& [type, members] : nodeTypeMapping_->oneToMany())
        if (!metagraph_->has(type))
            invariantBroken(name, std::to_string(members.size()) + " nodes are mapped to node type " +
                                      std::string(type.id) + ", which is not in the metagraph");
    // Edges keep no rule here. `add` takes an edge id again (the graph document refuses it), and
    // deleting one of its records takes the id's mapping; `setEdgeType` maps an id the graph
    // lacks; deleting a node type takes the edge types at it while their edges keep their
    // mappings.
}

// Graphs are equal when all four collections compare equal.
bool operator==(const TypedGraph& a, const TypedGraph& b) {
    return a.graph_ == b.graph_ && a.metagraph_ == b.metagraph_ && a.nodeTypeMapping_ == b.nodeTypeMapping_ &&
           a.edgeTypeMapping_ == b.edgeTypeMapping_;
}

} // namespace zgraph

// The four counts are combined in field order.
std::size_t
std::hash<zgraph::TypedGraph::Counts>::operator()(const zgraph::TypedGraph::Counts& c) const noexcept {
    std::size_t h = std::hash<std::int64_t>{}(c.nodes);
    h = zgraph::hashCombine(h, std::hash<std::int64_t>{}(c.edges));
    h = zgraph::hashCombine(h, std::hash<std::int64_t>{}(c.nodeTypes));
    return zgraph::hashCombine(h, std::hash<std::int64_t>{}(c.edgeTypes));
}

// The four parts are combined in the same order that equality compares them.
std::size_t std::hash<zgraph::TypedGraph>::operator()(const zgraph::TypedGraph& g) const noexcept {
    std::size_t h = std::hash<zgraph::WeightedGraph<zgraph::Node_>>{}(g.graph());
    h = zgraph::hashCombine(h, std::hash<zgraph::WeightedGraph<zgraph::NodeType_>>{}(g.metagraph()));
    h = zgraph::hashCombine(h, g.nodeTypeMapping().hash());
    return zgraph::hashCombine(h, g.edgeTypeMapping().hash());
}
