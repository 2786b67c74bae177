#pragma once
// The quality checks that run on every graph, whatever its notation: elements of the unknown-type
// placeholders, icons nothing can draw, nodes without edges, junctors the diagram logic makes
// redundant, and the multiplicity bounds (notation/multiplicity.hpp). Each check reads the graph
// and returns findings; none fails, and what it cannot read it skips.
#include "foundation/quality.hpp"
#include "model/zgraph.hpp"
#include "notation/quality_check.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph::GenericQualityChecks {

/// An error at each node whose type is "__UNKNOWN_NODE_TYPE__", in node order.
[[nodiscard]] std::vector<MessageWithSeverity> unknownNodeTypes(const ZGraph& graph);
/// An error at each edge whose type id begins with "__UNKNOWN_EDGE_TYPE__", in edge order.
[[nodiscard]] std::vector<MessageWithSeverity> unknownEdgeTypes(const ZGraph& graph);
/// An error on the graph for each group whose own "group.groupType" is "__UNKNOWN_GROUP_TYPE__"
/// (an inherited one does not count), in registration order.
[[nodiscard]] std::vector<MessageWithSeverity> unknownGroupTypes(const ZGraph& graph);
/// A warning on the graph for each node type with nodes whose style shows an icon that neither the
/// document's declared icons nor the built-in tables know, in metagraph order.
[[nodiscard]] std::vector<MessageWithSeverity> unresolvableIcons(const ZGraph& graph);
/// A warning at each node that is no edge's end, in node order.
[[nodiscard]] std::vector<MessageWithSeverity> disconnectedNodes(const ZGraph& graph);
/// A warning at each junctor node that the graph's diagram logic already implies ("OrJunctor" and
/// "OR" under sufficient cause, "AndJunctor" and "AND" under necessary condition).
[[nodiscard]] std::vector<MessageWithSeverity> redundantJunctor(const ZGraph& graph);

/// The seven checks in their order: the six above, then `multiplicityBounds`.
[[nodiscard]] const std::vector<QualityCheck>& all();
/// Every check of `all` on the graph, findings concatenated in that order.
[[nodiscard]] std::vector<MessageWithSeverity> analyze(const ZGraph& graph);

/// The node's label as the graph resolves it; none when it cannot be read.
[[nodiscard]] std::optional<std::string> readLabel(const ZGraph& graph, const NodeId& node);
/// The node's type; none without a mapping or when the metagraph lacks the type.
[[nodiscard]] std::optional<NodeTypeId> resolvedNodeType(const ZGraph& graph, const NodeId& node);
/// The text between double quotes, as findings name things.
[[nodiscard]] std::string quoted(std::string_view text);

} // namespace zgraph::GenericQualityChecks
