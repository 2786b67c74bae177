#pragma once
// Ids for the elements the editing commands create, which the user never typed, and the edit that
// adds a free-standing node. A minted id is readable (a word and a counter) and free among the
// graph's nodes, groups (the root group included) and edges when it is minted; nothing reserves
// it, so an edit mints and uses it at once. Node and edge types are not looked at: an id one of
// them holds fails the add with idCollision.
#include "foundation/base_edge.hpp"
#include "foundation/group.hpp"
#include "foundation/identifier.hpp"
#include "model/zgraph.hpp"

#include <optional>
#include <utility>

namespace zgraph {

/// The node type's id lower-cased, "_" and a counter starting after the number of nodes of that
/// type: "question_3" for the third node of type "Question" when that id is free.
[[nodiscard]] NodeId newNodeId(const ZGraph& graph, const NodeTypeId& for_);

/// "from_to", else "from_to_2", "from_to_3" and so on.
[[nodiscard]] EdgeId newEdgeId(const ZGraph& graph, const NodeId& from, const NodeId& to);

/// "group_" and a counter starting after the number of groups besides the root group.
[[nodiscard]] Group newGroupId(const ZGraph& graph);

/// A node added by a command, with the node to start editing the text of: the new node when its
/// type shows the text the user types, none otherwise.
struct ZNewNode {
    ZGraph graph;
    NodeId node;
    std::optional<NodeId> editHint;
};

/// Adds the node, of the type, into the group (in no group without one), labelled "Change Me" as
/// its own value. The id comes from `newNodeId`, minted by the caller on the graph the edit was
/// given. ZError nodeTypeNotFound, idCollision, groupNotFound.
[[nodiscard]] ZNewNode addingNewNode(ZGraph graph, NodeId node, const NodeTypeId& ofType,
                                     const std::optional<Group>& placement);

/// Adds a node of the type into the group, or explicitly into the root group without one, and
/// unfolds the group it goes into when that is folded (enclosing folded groups stay folded).
/// Answers the graph and the edit hint. Throws the ZError of the step that fails.
[[nodiscard]] std::pair<ZGraph, std::optional<NodeId>> addingNode(ZGraph graph, const NodeTypeId& ofType,
                                                                  const std::optional<Group>& in);

} // namespace zgraph
