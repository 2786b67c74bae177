/*
 * Every answer is read from the node's own incoming and outgoing edge lists, except the two trees,
 * which run a breadth-first transversal over the node's document. Lists are built by appending, so
 * repeats survive; the functions that return an EntitySet wrap the list last and leave it to the
 * set to hold each node once. relatedNodes calls the other queries, one per selected option, and
 * unites what they return.
 */
#include "legacy/graph/neighbourhood.hpp"

#include "legacy/model/database.hpp"
#include "legacy/model/edge.hpp"

namespace ZembrelDataModel {

namespace {

// Takes `first` by value so a caller can move its list in; `second` is appended as is, repeats
// kept.
std::vector<Node*> concatenated(std::vector<Node*> first, const std::vector<Node*>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// With no document there is nothing to walk, so the answer is empty, not even the node itself.
std::vector<Node*> breadthFirstTree(Node& node, DirectedGraphDirection direction) {
    const Database* document = node.database();
    if (!document) return {};
    std::vector<Node*> tree;
    for (Node* reached : transversal(*document, node, TransversalOrder::breadthFirstSearch, direction))
        tree.push_back(reached);
    return tree;
}

std::vector<NodeType*> typesOf(const std::vector<Node*>& nodes) {
    std::vector<NodeType*> types;
    for (const Node* node : nodes)
        if (NodeType* type = node->nodeType()) types.push_back(type);
    return types;
}

} // namespace

std::vector<Node*> connectedNodes(const Node& node) { return concatenated(outgoingNodes(node), incomingNodes(node)); }

std::vector<Node*> selfPlusConnectedNodes(Node& node) { return concatenated({&node}, connectedNodes(node)); }

EntitySet<Node> secondDegreeNodes(Node& node) {
    std::vector<Node*> found = selfPlusConnectedNodes(node);
    // Each neighbour's own neighbours are appended, and those include the start node again.
    // Example: for a→b→c starting at a, found is [a, b], then b adds [c, a], giving [a, b, c, a];
    // the set keeps a, b, c.
    for (const Node* neighbour : connectedNodes(node)) found = concatenated(std::move(found), connectedNodes(*neighbour));
    return EntitySet<Node>(std::move(found));
}

std::vector<Node*> incomingTree(Node& node) { return breadthFirstTree(node, DirectedGraphDirection::incoming); }
std::vector<Node*> outgoingTree(Node& node) { return breadthFirstTree(node, DirectedGraphDirection::outgoing); }

std::vector<NodeType*> incomingNodeTypes(const Node& node) { return typesOf(incomingNodes(node)); }
std::vector<NodeType*> outgoingNodeTypes(const Node& node) { return typesOf(outgoingNodes(node)); }

Edge* findEdgeGoingTo(const Node& node, const Node& to) {
    for (Edge* edge : node.outgoing())
        if (edge->nodeTo() == &to) return edge;
    return nullptr;
}

Edge* findEdgeComingFrom(const Node& node, const Node& from) {
    for (Edge* edge : node.incoming())
        if (edge->nodeFrom() == &from) return edge;
    return nullptr;
}

EntitySet<Edge> connectedEdges(const Node& node) {
    // Incoming edges come first. A self-loop is in both lists, and the set holds it once.
    std::vector<Edge*> edges = node.incoming().asArray();
    std::ranges::copy(node.outgoing(), std::back_inserter(edges));
    return EntitySet<Edge>(std::move(edges));
}

EntitySet<Node> relatedNodes([[maybe_unused]] const Graph& graph, Node& startNode, RelatedNodeSelector relation) {
    std::vector<Node*> found;
    auto add = [&](const std::vector<Node*>& more) { found.insert(found.end(), more.begin(), more.end()); };
    // The options are tested in this fixed order, so the set's order follows it. The trees already
    // hold the start node, and the set collapses that repeat.
    if (relation.contains(RelatedNodeSelector::node)) found.push_back(&startNode);
    if (relation.contains(RelatedNodeSelector::predecessorTree)) add(incomingTree(startNode));
    if (relation.contains(RelatedNodeSelector::successorTree)) add(outgoingTree(startNode));
    if (relation.contains(RelatedNodeSelector::predecessors)) add(incomingNodes(startNode));
    if (relation.contains(RelatedNodeSelector::successors)) add(outgoingNodes(startNode));
    // predecessors returns a set, turned back into a list so it can be appended like the other
    // options.
    if (relation.contains(RelatedNodeSelector::predecessorsRange2))
        add(predecessors(incomingNodes(startNode)).asArray());
    if (relation.contains(RelatedNodeSelector::successorsRange2)) add(successors(outgoingNodes(startNode)).asArray());
    return EntitySet<Node>(std::move(found));
}

} // namespace ZembrelDataModel
