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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

namespace zgraph {

class ItemValues;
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

/// An edge of the graph, made from its record for the call (a visit keeps no reference to it), with
/// its own values as the graph's item table holds them and the places of its ends in
/// `graph.typedGraph().graph().vertices()`: a writer keeps what it found of a node by place.
struct HeldEdge {
    const Edge& edge;
    const ItemValues& values;
    std::int32_t from;
    std::int32_t to;

    // Implicit: a visit that wants the edge alone takes it so.
    operator const Edge&() const noexcept { return edge; }
};

/// Calls `visit` with each edge of the graph, in the order
/// `sortByItemOrder` gives `graph.edges()`. Every number is read before the first call, so a
/// failure (the same failures) calls nothing. Edges already in order take no room.
void visitEdgesByItemOrder(const ZGraph& graph, const std::function<void(const HeldEdge&)>& visit);

/// The elements in ascending order of their effective item order, equal numbers by id: one order
/// whatever order they come in. Same failures as `sortByItemOrder`.
[[nodiscard]] std::vector<Group> sortByItemOrderThenId(std::vector<Group> groups, const ZGraph& graph);
[[nodiscard]] std::vector<NodeId> sortByItemOrderThenId(std::vector<NodeId> nodes, const ZGraph& graph);

/// The effective item order of the element, as the sorts read it. Same failures.
[[nodiscard]] std::int64_t itemOrderNumber(const NodeId& node, const ZGraph& graph);
[[nodiscard]] std::int64_t itemOrderNumber(const Group& group, const ZGraph& graph);

/// The order `sortByItemOrderThenId` gives elements held elsewhere, as pointers to where they
/// are held; none, taking no room, when they come in that order already. Every number is read
/// before anything is ordered. Same failures.
template <std::ranges::forward_range Elements>
[[nodiscard]] std::optional<std::vector<const std::ranges::range_value_t<Elements>*>>
heldByItemOrderThenId(const Elements& elements, const ZGraph& graph) {
    using T = std::ranges::range_value_t<Elements>;
    using Keyed = std::pair<std::int64_t, const T*>;
    auto less = [](const Keyed& a, const Keyed& b) {
        if (a.first != b.first) return a.first < b.first;
        return *a.second < *b.second;
    };
    // Elements mostly come in the order they were added: then one pass reads every number and
    // finds nothing to order.
    std::optional<Keyed> last;
    bool ordered = true;
    for (const T& element : elements) {
        const Keyed keyed{itemOrderNumber(element, graph), &element};
        if (last && less(keyed, *last)) {
            ordered = false;
            break;
        }
        last = keyed;
    }
    if (ordered) return std::nullopt;
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(std::ranges::distance(elements)));
    for (const T& element : elements)
        keyed.emplace_back(itemOrderNumber(element, graph), &element);
    std::sort(keyed.begin(), keyed.end(), less);
    std::vector<const T*> places;
    places.reserve(keyed.size());
    for (const Keyed& entry : keyed)
        places.push_back(entry.second);
    return places;
}

} // namespace GraphExportOrderPreservation

} // namespace zgraph
