#pragma once
// What a change could look like before a command makes it: the node types that may follow or
// precede a node and through which edge types, what a node may be retyped to, which edge types
// could carry an edge reversed or split, and which edges a retype leaves for the user to decide.
//
// The queries read the graph's metagraph and, where the notation sets them, the multiplicity
// limits of node and edge types ("node.totalOutMax", "node.totalInMax", "edge.perSourceMax",
// "edge.perTargetMax"; negative or unreadable means no limit). None of them throws or changes the
// graph: a missing element or type gives an empty answer. Fallback types are never offered.
#include "commands/candidate.hpp"
#include "foundation/base_edge.hpp"
#include "foundation/identifier.hpp"
#include "model/zgraph.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace zgraph {

/// The edges leaving or entering the node, in instance edge order; a self-loop once.
[[nodiscard]] std::vector<Edge> edges(const ZGraph& graph, const NodeId& at);

/// The number of edges of any type leaving (or entering) the node.
[[nodiscard]] std::size_t degree(const ZGraph& graph, const NodeId& of, bool leaving);

/// The edge types from `from` to `to`, in metagraph edge order, fallback edge types left out.
[[nodiscard]] std::vector<EdgeType> knownEdgeTypes(const ZGraph& graph, const NodeTypeId& from, const NodeTypeId& to);

/// One candidate per edge type leaving (entering) a node of the type, titled by the other end's
/// id, with the edge type's id in parentheses where several edge types reach that node type.
/// No limits apply.
[[nodiscard]] std::vector<ZCandidate> successorCandidates(const ZGraph& graph, const NodeTypeId& of);
[[nodiscard]] std::vector<ZCandidate> predecessorCandidates(const ZGraph& graph, const NodeTypeId& of);

/// The candidates of the node's type that the multiplicity limits still admit at this node.
/// Titles are those of the unfiltered list.
[[nodiscard]] std::vector<ZCandidate> successorCandidates(const ZGraph& graph, const NodeId& from);
[[nodiscard]] std::vector<ZCandidate> predecessorCandidates(const ZGraph& graph, const NodeId& to);

/// The other node types, in metagraph order, under which every edge at the node still has an
/// edge type.
[[nodiscard]] std::vector<NodeTypeId> retypeCandidates(const ZGraph& graph, const NodeId& for_);

/// The edge types that could carry the edge with its ends swapped.
[[nodiscard]] std::vector<EdgeType> reverseCandidates(const ZGraph& graph, const EdgeId& for_);

/// The pairs of edge types through which a new node could be put into the middle of the edge.
[[nodiscard]] std::vector<ZSplitCandidate> splitCandidates(const ZGraph& graph, const EdgeId& for_);

/// The edges at the node, in item order, that would have two or more fitting edge types once the
/// node has the type `to`; `retyping` expects one answer for each, in this order.
[[nodiscard]] std::vector<ZAmbiguousEdge> ambiguousEdges(const ZGraph& graph, const NodeId& ifRetyping,
                                                         const NodeTypeId& to);

/// The first edge type with the id.
[[nodiscard]] std::optional<EdgeType> named(std::span<const EdgeType> edgeTypes, const EdgeTypeId& id);

// Shared with the connect and reattach queries.
namespace CandidateLookups {

/// The node's type when the metagraph holds it.
[[nodiscard]] std::optional<NodeTypeId> typeOf(const ZGraph& graph, const NodeId& node);
/// The id of the edge's type when the metagraph holds it.
[[nodiscard]] std::optional<EdgeTypeId> typeOf(const ZGraph& graph, const EdgeId& edge);
/// A limit set on the type, else on the graph; none when it is negative or cannot be read.
[[nodiscard]] std::optional<std::int64_t> limit(const ZGraph& graph, const NodeTypeId& type,
                                                const TypedAttributeDefinition<std::int64_t>& attribute);
[[nodiscard]] std::optional<std::int64_t> limit(const ZGraph& graph, const EdgeTypeId& type,
                                                const TypedAttributeDefinition<std::int64_t>& attribute);

} // namespace CandidateLookups

} // namespace zgraph
