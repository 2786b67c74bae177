/*
 * Makes a new neighbour node for a node and builds the type-picker offers for nodes and node
 * types. Both directions of node creation share createNewNode, which checks that the base is in
 * the graph, makes the node and then the edge, and deletes the node again when the edge fails. The
 * offer builders go from the value's notation to its document, put together a list of types, and
 * pass it to NodeTypeSelectable::make with the document's notations and logic. The templates are
 * defined here rather than in the header, so they exist only for Node and NodeType, the types
 * instantiated at the end.
 */
#include "legacy/graph/node_type_suggestion.hpp"

#include "legacy/graph/graph_operations.hpp"
#include "legacy/graph/undo_group.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/graph.hpp"

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

namespace ZembrelDataModel {

// The explicit instantiations at the end of the file need both types to meet the concept.
static_assert(ControlPreSuccessors<Node>);
static_assert(ControlPreSuccessors<NodeType>);

namespace {

// Which end of the new edge is the new node: `from` makes it the source, so the base gets an
// incoming edge.
enum class NewEnd { from, to };

std::optional<NewNode> createNewNode(MutableGraph& graph, Node& base, NodeType& nodeType, NewEnd newEnd) {
    // The group lives until the function returns, so it covers the node, the edge and the deletion
    // done when the edge fails.
    const UndoGroup group(graph);
    if (!graph.nodes().contains(&base)) return std::nullopt;
    Node* node = nullptr;
    try {
        node = &graph.createNewNode(nodeType);
    } catch (const std::exception&) {
        // Nothing has been made yet, so failing here changes nothing.
        return std::nullopt;
    }
    Edge* edge = nullptr;
    try {
        edge = newEnd == NewEnd::from ? &graph.createNewEdge(*node, base) : &graph.createNewEdge(base, *node);
    } catch (const std::exception&) {
        // The node already exists, and deleting it leaves the graph as it was before the call.
        node->deleteYourself();
        return std::nullopt;
    }
    // The cluster is set only after both parts succeed; the base's cluster, null or not, is copied
    // as it is.
    node->setCluster(base.cluster());
    return NewNode{node, edge};
}

} // namespace

std::optional<NewNode> createNewIncomingNode(MutableGraph& graph, Node& base, NodeType& nodeType) {
    return createNewNode(graph, base, nodeType, NewEnd::from);
}

std::optional<NewNode> createNewOutgoingNode(MutableGraph& graph, Node& base, NodeType& nodeType) {
    return createNewNode(graph, base, nodeType, NewEnd::to);
}

std::optional<NewNode> createNewOutgoingNode(MutableGraph& graph, Node& base, const Identifier<NodeType>& nodeTypeID) {
    NodeType* type = findNodeType(graph, nodeTypeID);
    // An unknown identifier returns before createNewNode, so no undo group is opened.
    if (!type) return std::nullopt;
    return createNewOutgoingNode(graph, base, *type);
}

Node* addPredeccessor(Node& node, NodeType& nt) {
    Database* document = node.database();
    if (!document) return nullptr;
    // The node's own document serves as the graph; only the node is returned and the edge is
    // dropped.
    const auto made = createNewIncomingNode(*document, node, nt);
    return made ? made->node : nullptr;
}

Node* addSuccessor(Node& node, NodeType& nt) {
    Database* document = node.database();
    if (!document) return nullptr;
    const auto made = createNewOutgoingNode(*document, node, nt);
    return made ? made->node : nullptr;
}

std::shared_ptr<NodeTypeSelectable> nodeTypeSelectable(const MutableGraph& graph, const Database& notations) {
    const MutableGraph& parent = graph.parentGraph();
    // No notation is preselected and no selection action is given. Recommendations count unless
    // the parent graph ignores them.
    return NodeTypeSelectable::make(notations.startingNodeTypes().asArray(), notations.domains().asArray(), nullptr,
                                    !parent.ignoreRecommendations(), parent.logic());
}

NodeType* addPredeccessor(NodeType& type, NodeType& nt) {
    // Returns `nt` whatever happens, whether or not it was already recommended.
    type.addSuggestedIncomingType(nt);
    return &nt;
}

NodeType* addSuccessor(NodeType& type, NodeType& nt) {
    (void)type.addSuggestedOutgoingType(nt);
    return &nt;
}

namespace {

Database* documentOf(const Domain* domain) { return domain ? domain->database() : nullptr; }

std::vector<NodeType*> suggestedSuggested(const Domain* domain, const std::vector<NodeType*>& recommended) {
    std::vector<NodeType*> open;
    if (!domain) return open;
    // Each of the notation's types is kept unless it is in `recommended`; that list is searched in
    // full for every type.
    for (NodeType* type : domain->nodeTypes())
        if (std::ranges::find(recommended, type) == recommended.end()) open.push_back(type);
    return open;
}

// The picker's action that adds a neighbour of the chosen type in the direction.
template <ControlPreSuccessors T> NodeTypeSelectable::OnSelection addingAction(T& value, DirectedGraphDirection dir) {
    // Captures the value's address, not a copy, so the choice adds the neighbour to the live node
    // or type.
    if (dir == DirectedGraphDirection::outgoing) return [held = &value](NodeType& nt) { (void)addSuccessor(*held, nt); };
    return [held = &value](NodeType& nt) { (void)addPredeccessor(*held, nt); };
}

} // namespace

template <ControlPreSuccessors T> std::vector<NodeType*> suggestedSuggestedOutgoing(const T& value) {
    return suggestedSuggested(value.domain(), suggested(value, DirectedGraphDirection::outgoing));
}

template <ControlPreSuccessors T> std::vector<NodeType*> suggestedSuggestedIncoming(const T& value) {
    return suggestedSuggested(value.domain(), suggested(value, DirectedGraphDirection::incoming));
}

template <ControlPreSuccessors T>
std::shared_ptr<NodeTypeSelectable> nodeTypeSelectable(T& value, DirectedGraphDirection dir,
                                                       bool ignoreRecommendations) {
    Domain* domain = value.domain();
    Database* document = documentOf(domain);
    if (!document) return nullptr;
    std::vector<NodeType*> recommended = suggested(value, dir);
    // The always-usable types are appended after the recommended ones, repeats not removed.
    std::ranges::copy(document->alwaysUsableNodeTypes(), std::back_inserter(recommended));
    if (const Domain* basics = document->basicsDomain())
        std::erase_if(recommended, [&](const NodeType* type) { return basics->nodeTypes().contains(type); });
    // Recommendations count only when the document cares about them and the caller does not ignore
    // them.
    return NodeTypeSelectable::make(std::move(recommended), document->domains().asArray(), domain,
                                    document->careAboutRecommendations() && !ignoreRecommendations,
                                    document->logic(), addingAction(value, dir));
}

template <ControlPreSuccessors T>
std::shared_ptr<NodeTypeSelectable> suggestedNodeTypeSelectable(const T& value, DirectedGraphDirection dir,
                                                                bool ignoreRecommendations,
                                                                NodeTypeSelectable::OnSelection onSelection) {
    Domain* domain = value.domain();
    Database* document = documentOf(domain);
    if (!document) return nullptr;
    // The list is the types not yet recommended in the direction, not the recommended ones.
    return NodeTypeSelectable::make(dir == DirectedGraphDirection::outgoing ? suggestedSuggestedOutgoing(value)
                                                                            : suggestedSuggestedIncoming(value),
                                    document->domains().asArray(), domain,
                                    document->careAboutRecommendations() && !ignoreRecommendations,
                                    document->logic(), std::move(onSelection));
}

template <ControlPreSuccessors T>
std::shared_ptr<NodeTypeSelectable> nodeTypeSelectableOnSelection(const T& value, DirectedGraphDirection dir,
                                                                  NodeTypeSelectable::OnSelection onSelection) {
    Domain* domain = value.domain();
    Database* document = documentOf(domain);
    // Unlike the other offers, this one throws instead of answering none when there is no
    // document.
    if (!document) throw CoreDataStorageError::noDatabase();
    return NodeTypeSelectable::make(suggested(value, dir), document->domains().asArray(), domain,
                                    document->careAboutRecommendations(), document->logic(), std::move(onSelection));
}

// Explicitly instantiates each template of this file for a type, so code outside this file can
// link against them.
#define ZG_CONTROL_PRE_SUCCESSORS(T)                                                                                   \
    template std::vector<NodeType*> suggestedSuggestedOutgoing<T>(const T&);                                           \
    template std::vector<NodeType*> suggestedSuggestedIncoming<T>(const T&);                                           \
    template std::shared_ptr<NodeTypeSelectable> nodeTypeSelectable<T>(T&, DirectedGraphDirection, bool);             \
    template std::shared_ptr<NodeTypeSelectable> suggestedNodeTypeSelectable<T>(                                       \
        const T&, DirectedGraphDirection, bool, NodeTypeSelectable::OnSelection);                                      \
    template std::shared_ptr<NodeTypeSelectable> nodeTypeSelectableOnSelection<T>(const T&, DirectedGraphDirection,    \
                                                                                  NodeTypeSelectable::OnSelection);
ZG_CONTROL_PRE_SUCCESSORS(Node)
ZG_CONTROL_PRE_SUCCESSORS(NodeType)
#undef ZG_CONTROL_PRE_SUCCESSORS

} // namespace ZembrelDataModel
