// Placeholder types for elements whose own type is missing or does not fit, and the edge types
// that fit a pair of node types.
#include "model/zgraph.hpp"

#include "model/attributes_edge.hpp"
#include "model/type_definitions.hpp"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace zgraph {

namespace {

// The node's type; ZError nodeWithoutNodeType when it has none the metagraph holds.
TypedGraph::PlacedNodeType placedTypeOfEnd(std::optional<TypedGraph::PlacedNodeType> placed, const NodeId& node) {
    if (!placed)
        throw ZError::nodeWithoutNodeType(node);
    return std::move(*placed);
}
TypedGraph::PlacedNodeType placedTypeOfEnd(const TypedGraph& graph, const NodeId& node) {
    return placedTypeOfEnd(graph.placedNodeType(node), node);
}
NodeTypeId typeOfEnd(const TypedGraph& graph, const NodeId& node) {
    return placedTypeOfEnd(graph, node).type;
}

} // namespace

// ---- Placeholder types ----

ZGraph ZGraph::ensureUnknownNodeType() const& {
    return ZGraph(*this).ensureUnknownNodeType();
}
ZGraph ZGraph::ensureUnknownNodeType() && {
    if (graph_.has(unknownNodeType()))
        return std::move(*this);
    return std::move(*this).add(unknownNodeType());
}

std::pair<ZGraph, EdgeType> ZGraph::ensureUnknownEdgeType(const NodeTypeId& from, const NodeTypeId& to) const& {
    return ZGraph(*this).ensureUnknownEdgeType(from, to);
}
std::pair<ZGraph, EdgeType> ZGraph::ensureUnknownEdgeType(const NodeTypeId& from, const NodeTypeId& to) && {
    EdgeType fallback = unknownEdgeType(from, to);
    if (std::optional<EdgeType> existing = graph_.get(fallback.id))
        return {std::move(*this), std::move(*existing)};

    // Everything is checked first; the typed graph then cannot refuse the types it is asked for.
    const bool addsFrom = !graph_.has(fallback.from);
    const bool addsTo = !graph_.has(fallback.to) && !(addsFrom && fallback.to == fallback.from);
    if (addsFrom)
        checkId(fallback.from.id);
    if (addsTo)
        checkId(fallback.to.id);
    checkId(fallback.id.id);
    const auto& color = Attributes::Edge::color();
    const auto& penwidth = Attributes::Edge::penwidth();
    for (const AttributeId* id : {&color.id, &penwidth.id})
        if (!ads_->definitions.contains(*id))
            throw ZError::attributeNotFound(*id);

    // The metagraph with the new types, the item entries with the placeholder's values and the
    // marks of use are made aside; then they take their places without failing.
    const Attribute drawnRed = color.attribute(ZColor::red());
    const Attribute drawnWide = penwidth.attribute(3.0);
    const ValueText drawn[] = {{&drawnRed.definition(), drawnRed.stringValue()},
                               {&drawnWide.definition(), drawnWide.stringValue()}};
    std::vector<IdKey> keys;
    if (addsFrom)
        keys.emplace_back(fallback.from.id);
    if (addsTo)
        keys.emplace_back(fallback.to.id);
    keys.emplace_back(fallback.id.id);
    AttributeStore& store = ads_.edit();
    TypedGraph::PreparedMetagraph types = graph_.prepareUnknownEdgeType(fallback);
    ItemTable::PreparedEntry entries = store.items.prepareNewEach(keys, [&](std::size_t k) {
        return k + 1 == keys.size() ? withValues(ItemValues(), drawn) : ItemValues();
    });
    PreparedUse use = prepareUse(store, drawn);
    // Nothing below can fail.
    TypedGraph::commit(std::move(types));
    store.items.commit(std::move(entries));
    commit(std::move(use), drawn);
    return {std::move(*this), std::move(fallback)};
}

// ---- Edge-type fitting ----

std::vector<EdgeType> ZGraph::getAllEdgeTypes(const NodeTypeId& from, const NodeTypeId& to) const {
    return graph_.metagraph().weights(from, to);
}

std::vector<EdgeType> ZGraph::getAllEdgeTypes(const NodeId& from, const NodeId& to) const {
    // The ends' types are in the metagraph, where their vertices were found with them.
    const auto fromVertex = placedTypeOfEnd(graph_, from).vertex;
    return graph_.metagraph().weights(fromVertex, placedTypeOfEnd(graph_, to).vertex);
}

ZGraph ZGraph::addWithOnlyFittingType(const Edge& edge, std::vector<EdgeType>& fitting) const& {
    return ZGraph(*this).addWithOnlyFittingType(edge, fitting);
}
ZGraph ZGraph::addWithOnlyFittingType(const Edge& edge, std::vector<EdgeType>& fitting) && {
    // What `getAllEdgeTypes(edge.from, edge.to)` finds, with the ends' keys the add takes.
    const IdKey fromKey(edge.from);
    const IdKey toKey(edge.to);
    TypedGraph::PlacedNodeType from = placedTypeOfEnd(graph_.placedNodeType(fromKey), edge.from);
    TypedGraph::PlacedNodeType to = placedTypeOfEnd(graph_.placedNodeType(toKey), edge.to);
    // Filled in place: a caller that passes the same list edge after edge keeps its storage.
    graph_.metagraph().weights(from.vertex, to.vertex, fitting);
    if (fitting.size() != 1)
        return std::move(*this);
    checkEndsAreNoGroups(edge, fromKey, toKey);
    addEdgeInPlace(edge, fitting.front(), from.type, to.type, graph_.findEnds(fromKey, toKey));
    return std::move(*this);
}

std::vector<EdgeType> ZGraph::getAllEdgeTypesForNodeIds(std::string from, std::string to) const {
    return getAllEdgeTypes(NodeId(std::move(from)), NodeId(std::move(to)));
}

std::optional<EdgeType> ZGraph::getFirstEdgeType(const NodeTypeId& from, const NodeTypeId& to) const {
    std::vector<EdgeType> fitting = getAllEdgeTypes(from, to);
    if (fitting.empty())
        return std::nullopt;
    return std::move(fitting.front());
}

std::optional<EdgeType> ZGraph::getFirstEdgeType(const NodeId& from, const NodeId& to) const {
    NodeTypeId fromType = typeOfEnd(graph_, from);
    return getFirstEdgeType(fromType, typeOfEnd(graph_, to));
}

std::optional<EdgeType> ZGraph::getFirstEdgeTypeForNodeIds(std::string from, std::string to) const {
    return getFirstEdgeType(NodeId(std::move(from)), NodeId(std::move(to)));
}

ZGraph ZGraph::addEdge(std::string edgeId, std::string type, std::string from, std::string to) const& {
    return ZGraph(*this).addEdge(std::move(edgeId), std::move(type), std::move(from), std::move(to));
}
ZGraph ZGraph::addEdge(std::string edgeId, std::string type, std::string from, std::string to) && {
    Edge edge(EdgeId(std::move(edgeId)), NodeId(std::move(from)), NodeId(std::move(to)));
    const EdgeTypeId named(std::move(type));
    const NodeTypeId fromType = typeOfEnd(graph_, edge.from);
    const NodeTypeId toType = typeOfEnd(graph_, edge.to);
    // The type text must name one of the fitting edge types; the first fitting one is not taken
    // in its place, so a document never gets an edge of a type it did not ask for.
    for (EdgeType& fitting : getAllEdgeTypes(fromType, toType))
        if (fitting.id == named)
            return std::move(*this).add(edge, fitting);
    if (!graph_.has(named))
        throw ZError::edgeTypeNotFound(named);
    throw ZError::EdgeTypeWrong(named, fromType, toType);
}

} // namespace zgraph
