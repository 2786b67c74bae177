#pragma once
// The layout a node type's nodes are drawn with, assembled from the node type's attributes: its
// named style ("node.nodeStyle"), fill ("node.backgroundColor"), category and icon, or for
// `presetLayout` the layout stored in "node.style". Node type values fall back to the root group's
// and then to the catalogue's defaults. A value that does not read counts as absent; none of these
// fail.
//
//     effectiveNodeLayout(graph, NodeTypeId("Task"))                     the type's own look
//     effectiveNodeLayout(graph, NodeTypeId("Task"), navy, std::nullopt) the same on navy
//     effectiveNodeLayout(graph, NodeId("n1"))                           with n1's own colours
#include "foundation/color.hpp"
#include "foundation/identifier.hpp"
#include "model/zgraph.hpp"
#include "style/node_style_layout.hpp"

#include <optional>

namespace zgraph {

/// The node type's layout, optionally on another fill and in another text colour.
///
/// A named style is built with the background when given, else the type's fill; the font colour
/// plays no part there. A stored layout is returned as read when neither colour is given (absent
/// when it does not read); otherwise it is recoloured to the background, or else to the type's
/// fill, with the font colour. When only a font colour is given and neither the type nor the root
/// group sets a fill, the stored layout keeps its own fill and only its texts change colour: a
/// card would otherwise lose its fill to the catalogue default.
///
/// Absent only for a stored layout; a type the graph lacks gets `bareText`.
[[nodiscard]] std::optional<NodeStyleLayout> effectiveNodeLayout(const ZGraph& graph, const NodeTypeId& nodeType,
                                                                 const std::optional<ZColor>& background,
                                                                 const std::optional<ZColor>& fontColor);
[[nodiscard]] std::optional<NodeStyleLayout> effectiveNodeLayout(const ZGraph& graph, const NodeTypeId& nodeType);

/// The layout of the node's type in the node's own background and font colours (hex or colour
/// keywords set on the node itself; values inherited from groups, the type or the root group do
/// not count). Absent when the node has no node type the graph holds.
[[nodiscard]] std::optional<NodeStyleLayout> effectiveNodeLayout(const ZGraph& graph, const NodeId& node);

/// Whether the node type's layout shows the text the user types; false when it has none.
[[nodiscard]] bool hasUserText(const ZGraph& graph, const NodeTypeId& nodeType);

} // namespace zgraph
