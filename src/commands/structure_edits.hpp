#pragma once
// Edits that add structure around existing elements: splitting an edge by a new node between its
// ends, connecting two nodes by a new edge, and adding a node related to another together with
// the edge that joins them. A host offers the edge types for them from the candidate queries;
// where it passes none, a split takes the first known edge type of each side (the fallback type
// of that side's pair of node types when none is known), while connecting and adding a related
// node take the fallback type of their pair at once.
//
// A new node gets a fresh id, the label "Change Me" as its own value, and comes back as the edit
// hint when its type shows the text the user types. Every edit returns the new graph or throws
// ZError; the caller keeps the graph it passed in.
#include "foundation/base_edge.hpp"
#include "foundation/identifier.hpp"
#include "model/zgraph.hpp"

#include <optional>
#include <utility>

namespace zgraph {

/// Replaces the edge from a to b by a new node of type `into`, placed in the deepest group holding
/// both ends (in none when they share none), an edge a to the new node that takes over the old
/// edge's values (label, style, item order) and an edge from the new node to b. An id that is
/// not an edge changes nothing. ZError nodeTypeNotFoundForNode for an end without type,
/// nodeTypeNotFound, then the failures of adding the node and the edges.
[[nodiscard]] std::pair<ZGraph, std::optional<NodeId>> splitting(ZGraph graph, const EdgeId& edge, const NodeTypeId& into,
                                                                 const std::optional<EdgeType>& incoming,
                                                                 const std::optional<EdgeType>& outgoing);

/// Adds an edge from `from` to `to` under a fresh id ("from_to", else with a counter from 2),
/// typed `using_` or the fallback edge type of the two nodes' types. No limits are tested.
/// ZError nodeTypeNotFoundForNode, then the failures of the add.
[[nodiscard]] ZGraph connecting(ZGraph graph, const NodeId& from, const NodeId& to, const std::optional<EdgeType>& using_);

/// Adds a node of type `ofType` into the anchor's own group (in none when the anchor has no
/// group entry) and an edge from the anchor to it (`outgoing`) or from it to the anchor, typed
/// `using_` or the fallback edge type of the pair. The edge is named "from_to" as it stands: an
/// element holding that id fails the edit with idCollision. ZError nodeTypeNotFoundForNode for
/// the anchor, nodeTypeNotFound, then the failures of the adds.
[[nodiscard]] std::pair<ZGraph, std::optional<NodeId>> addingRelated(ZGraph graph, const NodeId& to,
                                                                     const NodeTypeId& ofType,
                                                                     const std::optional<EdgeType>& using_, bool outgoing);

} // namespace zgraph
