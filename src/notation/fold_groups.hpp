#pragma once
// Folding groups for rendering: every folded group becomes one "FoldedGroup" node under the
// group's id, standing where the group stood. Its nodes (at any depth) and nested groups leave the
// graph; an edge that crossed the group's boundary is re-attached to the new node, under an edge
// type made for the new ends where its own does not fit; an edge that ran inside the group goes
// with its values.
//
//     ZGraph shown = callAsFunction(Notations::FoldGroups::foldStep(), graph);   // records "foldGroups"
//
// A re-attached edge keeps its id, values and item order. Its new edge type is named after the old
// one and the new end types, "answered_by__Question__FoldedGroup", and is shared by every edge of
// that type between the same pair of node types; it carries the old type's own values.
#include "foundation/semantic_color.hpp"
#include "model/transform_step.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"

#include <vector>

namespace zgraph {

namespace Notations {

/// The extension of the "FoldedGroup" node type, and the step that makes its nodes.
struct FoldGroups {
    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& foldedGroup();
        [[nodiscard]] static std::vector<NodeTypeId> all() { return {foldedGroup()}; }
    };
    struct EdgeTypes {
        [[nodiscard]] static std::vector<EdgeType> all() { return {}; }
    };
    using GroupTypes = NoGroupTypes;

    [[nodiscard]] static const SemanticColor& foldedGroupFill();
    [[nodiscard]] static const SemanticColor& foldedGroupBorder();
    [[nodiscard]] static const SemanticColor& foldedGroupText();

    /// The "FoldedGroup" node type, drawn as a preset layout in DM Sans at 13; each folded node
    /// carries its own "node.style". ZError nodeTypeAlreadyExists, idCollision.
    [[nodiscard]] static ZGraph addNodeTypes(ZGraph to);

    /// "foldGroups", without prerequisites; its body is `applyFoldingLayoutStep`.
    [[nodiscard]] static TransformStep foldStep();
    [[nodiscard]] static TransformStep step() { return foldStep(); }
};

static_assert(NotationExtension<FoldGroups>);

} // namespace Notations

/// The graph with every outermost folded group folded into its "FoldedGroup" node; the graph as
/// given when no group is folded. The node type is installed when the graph lacks it; one it has
/// is used as it is. A node gets "node.foldedNodeCount" (the nodes the group held at any depth),
/// "node.label" (the group's effective label, when not empty) and "node.style": the folded layout
/// of the group's style, else the preset card with label and count. Records nothing. ZError
/// edgeTypeNotFoundForEdge (an edge to re-attach without an edge type), nodeTypeNotFoundForNode
/// (a new end without a node type), and any failure of the graph edits, such as idCollision on
/// "FoldedGroup" or the layout writer's conversionError for a label it cannot carry; the graph
/// given stays as it was.
[[nodiscard]] ZGraph applyFoldingLayoutStep(const ZGraph& graph);

} // namespace zgraph
