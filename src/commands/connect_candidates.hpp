#pragma once
// The edge types a new edge between two nodes, or an edge with one end moved, may take: those the
// metagraph allows between the nodes' types that the multiplicity limits ("node.totalOutMax",
// "node.totalInMax", "edge.perSourceMax", "edge.perTargetMax", "edge.samePairMax") still admit,
// counting the edges the graph already has. Neither query throws or changes the graph.
#include "commands/edge_end.hpp"
#include "foundation/base_edge.hpp"
#include "foundation/identifier.hpp"
#include "model/zgraph.hpp"

#include <vector>

namespace zgraph {

/// In metagraph edge order; empty when either node has no type. A self-loop counts as leaving,
/// entering and joining the same pair.
[[nodiscard]] std::vector<EdgeType> connectCandidates(const ZGraph& graph, const NodeId& from, const NodeId& to);

/// The edge types the edge may take once its end `end` is on `to`; the edge itself does not count
/// against any limit. Empty for an unknown edge.
[[nodiscard]] std::vector<EdgeType> reattachCandidates(const ZGraph& graph, const EdgeId& edge, ZEdgeEnd end,
                                                       const NodeId& to);

} // namespace zgraph
