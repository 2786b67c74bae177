#pragma once
// Document order: nodes, edges and groups in the order they were added to a graph, which is the
// order of their item order numbers. Writers list elements in this order so that a document read
// and written again keeps it, and the structure walk orders every level by it.
//
// It belongs with the export helpers of the ZGL language, but the structure walk of the graph
// model needs it, so it lives here, beside the graph document.
#include "foundation/base_edge.hpp"
#include "foundation/group.hpp"
#include "foundation/identifier.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace zgraph {

struct ZGraph;

namespace GraphExportOrderPreservation {

/// The elements in ascending order of their effective item order (the element's own value, else
/// what its lookup falls back to, ending at the default -1, read as a whole number); equal numbers
/// keep their input order. ZError of the first failed lookup (nodeNotFound, edgeNotFound,
/// unknownItem) or conversionError(text, "Int") for a text that is no whole number.
[[nodiscard]] std::vector<Edge> sortByItemOrder(const std::vector<Edge>& edges, const ZGraph& graph);
[[nodiscard]] std::vector<Group> sortByItemOrder(const std::vector<Group>& groups, const ZGraph& graph);
[[nodiscard]] std::vector<NodeId> sortByItemOrder(const std::vector<NodeId>& nodes, const ZGraph& graph);

/// The same order for edges held elsewhere, without copying them. Same failures.
[[nodiscard]] std::vector<const Edge*> sortByItemOrder(std::vector<const Edge*> edges, const ZGraph& graph);

/// An edge where the graph holds it, with the places of its ends in
/// `graph.typedGraph().graph().vertices()`: a writer keeps what it found of a node by place.
struct HeldEdge {
    const Edge& edge;
    std::int32_t from;
    std::int32_t to;

    // Implicit: a visit that wants the edge alone takes it so.
    operator const Edge&() const noexcept { return edge; }
};

/// Calls `visit` with each edge of the graph where the graph holds it, in the order
/// `sortByItemOrder` gives `graph.edges()`. Every number is read before the first call, so a
/// failure (the same failures) calls nothing. Edges already in order take no room.
void visitEdgesByItemOrder(const ZGraph& graph, const std::function<void(const HeldEdge&)>& visit);

/// The elements in ascending order of their effective item order, equal numbers by id: one order
/// whatever order they come in. Same failures as `sortByItemOrder`.
[[nodiscard]] std::vector<Group> sortByItemOrderThenId(std::vector<Group> groups, const ZGraph& graph);
[[nodiscard]] std::vector<NodeId> sortByItemOrderThenId(std::vector<NodeId> nodes, const ZGraph& graph);

} // namespace GraphExportOrderPreservation

} // namespace zgraph
