#pragma once
// The checks the legacy editor makes before it offers an edit on a node or an edge: whether a node
// may take one more edge under its type's upper bounds and recommendations, whether an edge may be
// proposed, whether an edge follows the rules, may be reversed or split (and into which types), and
// whether a node may change its type; with the one edit behind the split offer.
//
// A document switches the bounds (careAboutMultiplicity) and the recommendations
// (careAboutRecommendations) off; an object without a document has both enforced. Unless said
// otherwise the types' stored recommendations count, not what a junctor passes on.
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/node_type_selectable.hpp"

#include <memory>
#include <string>
#include <vector>

namespace ZembrelDataModel {

// On a node.
/// Whether the node may take one more incoming edge from a node of the type: its type's upper bound
/// leaves room, and its type recommends `from` before it. False for a typeless node.
[[nodiscard]] bool canAddIncoming(const Node& node, const NodeType& from);
/// Whether the node may take one more outgoing edge to a node of the type.
[[nodiscard]] bool canAddOutgoing(const Node& node, const NodeType& to);
/// Whether the node may take one more incoming edge at all: the bound leaves room and something is
/// recommended before it (what a junctor passes on counts). False for a typeless node.
[[nodiscard]] bool canAddIncoming(const Node& node);
[[nodiscard]] bool canAddOutgoing(const Node& node);
/// Whether the node may be joined to itself: room both ways, and its type recommended before it.
[[nodiscard]] bool canAddEdgeToSelf(const Node& node);
/// Whether the node may change its type: something is recommended in its place, or its document
/// does not care about recommendations.
[[nodiscard]] bool canChangeNodeType(Node& node);
/// Gives the node the type when it may change its type and the type has a label; true when it did.
bool changeNodeType(Node& node, NodeType& nt);

// On an edge.
/// Whether an edge from the one node to the other may be proposed.
[[nodiscard]] bool canSuggest(const Node& from, const Node& to);
/// Whether the edge follows the rules: it is recommended (or an end type is usable everywhere) and
/// neither end breaks its bounds; true while its document does not care about recommendations.
[[nodiscard]] bool isSuggested(const Edge& edge);
/// Whether the edge may be reversed under the bounds and recommendations.
[[nodiscard]] bool canChangeDirection(const Edge& edge);
/// The types recommended both after the source's type and before the target's: those a node put
/// into the edge could have. Empty when an end or its type is missing.
[[nodiscard]] std::vector<NodeType*> potentialSplitNodeTypes(const Edge& edge);
[[nodiscard]] inline bool canSplit(const Edge& edge) { return !potentialSplitNodeTypes(edge).empty(); }
/// The offer of the split types; choosing one puts a new node of it into the edge in one undo step
/// (the new edge from the source to the node, the edge itself then from the node to the target).
/// None without a document.
[[nodiscard]] std::shared_ptr<NodeTypeSelectable> potentialSplitSelectable(Edge& edge);
/// The source, then the target; an end that is missing is left out.
[[nodiscard]] std::vector<Node*> connectedNodes(const Edge& edge);
/// The label of the source's (target's) type; the empty text when the end, its type or the label is
/// missing.
[[nodiscard]] std::string fromNodeTypeName(const Edge& edge);
[[nodiscard]] std::string toNodeTypeName(const Edge& edge);

// On collections of edges (sortedByDrawingOrder: neighbourhood.hpp).
/// The offer of the types that could split every one of the edges, under the first edge's document
/// (recommendations cared for and no logic without one); no action: splitting several edges is the
/// caller's. None for no edges.
[[nodiscard]] std::shared_ptr<NodeTypeSelectable> potentialSplitSelectable(const std::vector<Edge*>& edges);

} // namespace ZembrelDataModel
