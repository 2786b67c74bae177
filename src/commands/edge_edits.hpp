#pragma once
// Edits that change existing edges: retyping a node together with its edges, reversing an edge,
// moving one of its ends, and writing a set of values onto an edge.
//
// An edge whose ends or direction change is deleted and added again under the same id through
// the graph's ordinary add, so every check of the add applies; its own values are then written
// back, its old item order included. It thus keeps its id, label, style values and place in
// document order, while the graph's next item order number has moved on by one.
//
// Every edit returns the new graph or throws ZError; the caller keeps the graph it passed in.
#include "commands/edge_end.hpp"
#include "foundation/attribute_store.hpp"
#include "foundation/base_edge.hpp"
#include "foundation/identifier.hpp"
#include "model/zgraph.hpp"

#include <optional>
#include <span>

namespace zgraph {

/// Re-adds the edge between the given ends (its current ones where none is given) with the edge
/// type, and writes its own values back. ZError edgeNotFound, then the failures of deleting,
/// adding and setting.
[[nodiscard]] ZGraph reattach(ZGraph graph, const EdgeId& edge, const std::optional<NodeId>& from,
                              const std::optional<NodeId>& to, const EdgeType& edgeType);

/// Sets each value whose definition the graph has as the edge's own, in ascending definition id
/// order; a definition the graph lacks is passed over. ZError of the first setter that fails
/// (wrongTarget for a definition not aimed at edges).
[[nodiscard]] ZGraph set(ZGraph graph, const EdgeId& edge, const ValueTable& attributes);

/// The edge with its ends swapped, typed `as`. An id that is not an edge changes nothing.
[[nodiscard]] ZGraph reversing(ZGraph graph, const EdgeId& edge, const EdgeType& as);

/// The edge with its ends swapped, typed by the fallback edge type of its swapped end types
/// (made when missing). An id that is not an edge changes nothing. ZError
/// nodeTypeNotFoundForNode (the to end first).
[[nodiscard]] ZGraph reversingWithUnknownType(ZGraph graph, const EdgeId& edge);

/// The edge with its end `end` moved onto `to`, typed `using_`, or without one by the fallback
/// edge type of its new end types (made when missing). An id that is not an edge changes
/// nothing. No candidate or limit check: the add refuses a type that does not join the ends.
[[nodiscard]] ZGraph reattaching(ZGraph graph, const EdgeId& edge, ZEdgeEnd end, const NodeId& to,
                                 const std::optional<EdgeType>& using_);

/// One edge's decided type in a retype.
struct RetypeAssignment {
    EdgeId edge;
    EdgeType type;

    friend bool operator==(const RetypeAssignment&, const RetypeAssignment&) = default;
};

/// Gives the node the type `to` and each listed edge its type, in list order, then checks that
/// every edge at the node, and every listed edge elsewhere, is joined by a type that fits its
/// ends. Ids, ends and values stay. ZError nodeNotFound, nodeTypeNotFound, edgeNotFound,
/// edgeTypeNotFound; then edgeTypeNotFoundForEdge, nodeTypeNotFoundForNode and the fit check's
/// failures for the first edge that does not fit.
[[nodiscard]] ZGraph retype(ZGraph graph, const NodeId& node, const NodeTypeId& to,
                            std::span<const RetypeAssignment> edgeTypes);

/// Retypes the node and decides its edges' types, taking its edges in item order: an edge that
/// one known edge type fits gets it, one that none fits gets the fallback edge type (made when
/// missing), and each edge that several fit takes the next answer, which `ambiguousEdges` asks
/// for. ZError nodeNotFound; nodeWithoutNodeType for an edge's other end without type;
/// commandAnswersMismatched("changeType", node) for too few or too many answers,
/// commandOptionNotOffered("changeType", node, answer) for an answer that fits not its edge;
/// then as `retype`.
[[nodiscard]] ZGraph retyping(ZGraph graph, const NodeId& node, const NodeTypeId& to,
                              std::span<const EdgeTypeId> edgeTypes);

// Shared with the edits that add edges.
namespace EdgeEditSteps {

/// The fallback edge type from `from` to `to`, made in the graph when missing. ZError
/// nodeTypeNotFound when either type is missing (a fallback never brings its end types in), and
/// the failures of making it; the graph is unchanged then.
[[nodiscard]] EdgeType fallbackEdgeType(ZGraph& graph, const NodeTypeId& from, const NodeTypeId& to);

} // namespace EdgeEditSteps

} // namespace zgraph
