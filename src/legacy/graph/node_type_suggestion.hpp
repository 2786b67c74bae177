#pragma once
// Node-type suggestions of the legacy editor: what nodes and node types recommend before and after
// them (ControlPreSuccessors), the types that could still be recommended, the offers handed to a
// type picker, and the new node before or after a node, made in one undo step.
#include "legacy/graph/directed_graph_direction.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/node_type_selectable.hpp"
#include "legacy/model/suggestion_intersection.hpp"

#include <concepts>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <vector>

namespace ZembrelDataModel {

class Database;
class Domain;
class Edge;
class MutableGraph;

/// The node type in question: a node's type (none for a typeless node), or the type itself.
[[nodiscard]] inline NodeType* nodeType(const Node& node) { return node.nodeType(); }
[[nodiscard]] inline NodeType* nodeType(NodeType& type) { return &type; }

// Adding a predecessor or successor of the chosen type. A node gets a new neighbour node joined by
// a new edge (none without a document or when that fails); a type gets the type recommended before
// or after it (unless it is already) and answers it.
Node* addPredeccessor(Node& node, NodeType& nt);
Node* addSuccessor(Node& node, NodeType& nt);
NodeType* addPredeccessor(NodeType& type, NodeType& nt);
NodeType* addSuccessor(NodeType& type, NodeType& nt);

/// What nodes and node types share: a type, a notation, the types recommended after and before
/// them (a junctor node passes its neighbours' on), the types their neighbours all recommend for
/// them, and adding a neighbour of a chosen type.
template <class T>
concept ControlPreSuccessors = requires(T& value, NodeType& nt) {
    { nodeType(value) } -> std::convertible_to<NodeType*>;
    { value.domain() } -> std::convertible_to<Domain*>;
    { value.suggestedOutgoing() } -> std::ranges::input_range;
    { value.suggestedIncoming() } -> std::ranges::input_range;
    { value.predecessorsPossibleSuccessorsTypes() } -> std::convertible_to<std::optional<std::vector<NodeType*>>>;
    { value.successorsPossiblePredecessorTypes() } -> std::convertible_to<std::optional<std::vector<NodeType*>>>;
    { addPredeccessor(value, nt) } -> std::convertible_to<T*>;
    { addSuccessor(value, nt) } -> std::convertible_to<T*>;
};

/// The types recommended in the direction, as a list.
template <ControlPreSuccessors T>
[[nodiscard]] std::vector<NodeType*> suggested(const T& value, DirectedGraphDirection dir) {
    const auto list = [](const auto& types) { return std::vector<NodeType*>(types.begin(), types.end()); };
    return dir == DirectedGraphDirection::outgoing ? list(value.suggestedOutgoing())
                                                   : list(value.suggestedIncoming());
}

/// A list or set of nodes or of node types.
template <class R>
concept ControlPreSuccessorsRange =
    std::ranges::input_range<R> &&
    ControlPreSuccessors<std::remove_cv_t<std::remove_pointer_t<std::ranges::range_value_t<R>>>>;

/// The types all the values recommend after (before) them; empty for no values.
template <ControlPreSuccessorsRange R>
[[nodiscard]] std::vector<NodeType*> suggested(const R& values, DirectedGraphDirection dir) {
    std::optional<std::vector<NodeType*>> running;
    for (const auto* value : values) intersect(running, suggested(*value, dir));
    return running.value_or(std::vector<NodeType*>{});
}
template <ControlPreSuccessorsRange R> [[nodiscard]] std::vector<NodeType*> suggestedOutgoing(const R& values) {
    return suggested(values, DirectedGraphDirection::outgoing);
}
template <ControlPreSuccessorsRange R> [[nodiscard]] std::vector<NodeType*> suggestedIncoming(const R& values) {
    return suggested(values, DirectedGraphDirection::incoming);
}

/// A node made before or after another, with the edge that joins them.
struct NewNode {
    Node* node;
    Edge* edge;
};

// A new node of the type with an edge from it to `base` (incoming) or from `base` to it (outgoing),
// placed in the cluster of `base`, in one undo group of the graph. None, changing nothing, when
// `base` is no node of the graph, the node cannot be made or the edge fails (the node is deleted
// again).
std::optional<NewNode> createNewIncomingNode(MutableGraph& graph, Node& base, NodeType& nodeType);
std::optional<NewNode> createNewOutgoingNode(MutableGraph& graph, Node& base, NodeType& nodeType);
/// The same for the graph's type with that identifier; none, opening no undo group, without one.
std::optional<NewNode> createNewOutgoingNode(MutableGraph& graph, Node& base, const Identifier<NodeType>& nodeTypeID);

/// The offer for a node without neighbours: the document's starting types, all its notations, none
/// to start with, recommendations and logic as the graph's parent graph has them; no action.
[[nodiscard]] std::shared_ptr<NodeTypeSelectable> nodeTypeSelectable(const MutableGraph& graph,
                                                                     const Database& notations);

// The offers below are defined for the two conformers, Node and NodeType.

/// The types of the value's notation not yet recommended after (before) it: those that could still
/// be added, in no particular order. Empty without a notation.
template <ControlPreSuccessors T> [[nodiscard]] std::vector<NodeType*> suggestedSuggestedOutgoing(const T& value);
template <ControlPreSuccessors T> [[nodiscard]] std::vector<NodeType*> suggestedSuggestedIncoming(const T& value);

/// The offer for a new neighbour in the direction: the recommended types plus the types every
/// notation of the document offers everywhere, less the Basics types (the logic's junctor comes
/// back at the end); recommendations count when the document cares and they are not ignored;
/// choosing adds the neighbour (the action holds the value by pointer: it lives with its context).
/// None without a notation or document.
template <ControlPreSuccessors T>
[[nodiscard]] std::shared_ptr<NodeTypeSelectable> nodeTypeSelectable(T& value, DirectedGraphDirection dir,
                                                                     bool ignoreRecommendations);

/// The offer of the types that could still be recommended in the direction, with the given action.
/// None without a notation or document.
template <ControlPreSuccessors T>
[[nodiscard]] std::shared_ptr<NodeTypeSelectable>
suggestedNodeTypeSelectable(const T& value, DirectedGraphDirection dir, bool ignoreRecommendations,
                            NodeTypeSelectable::OnSelection onSelection);

/// The offer of exactly the recommended types in the direction, under the document's own setting,
/// with the given action. Throws CoreDataStorageError noDatabase without a notation or document.
template <ControlPreSuccessors T>
[[nodiscard]] std::shared_ptr<NodeTypeSelectable>
nodeTypeSelectableOnSelection(const T& value, DirectedGraphDirection dir, NodeTypeSelectable::OnSelection onSelection);

} // namespace ZembrelDataModel
