#pragma once
// Writes a host layout engine's result into a graph as computed attributes, so that drawing code
// and exporters read positions and paths like any other value.
#include "foundation/host_ports.hpp"
#include "model/zgraph.hpp"
#include "style/graph_layout_data.hpp"

namespace zgraph {

/// A copy of the graph with "node.layoutedPos" of every node the layout places, "edge.layoutData"
/// of every edge it lays out, and "group.layoutedBounds" (with "group.labelLayoutedPos" and
/// "group.labelLayoutedSize" when given) of the graph and of each group, applied in the graph's
/// group order. A node or edge the layout leaves out keeps its values and is named to
/// `logger.log`, nodes in node order first, then edges in edge order; keys that name no node or
/// edge are ignored. ZError unknownItem when a group key names no group of the graph (nor the root
/// group), checked before anything is written; else the first failed write. The caller's graph
/// never changes.
[[nodiscard]] ZGraph applyLayoutData(const GraphLayoutData& layout, const ZGraph& graph, ZForLogMessages& logger);

} // namespace zgraph
