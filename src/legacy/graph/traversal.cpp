#include "legacy/graph/traversal.hpp"

#include <algorithm>

namespace ZembrelDataModel {

std::vector<Node*> nextNodes(const Node& node, DirectedGraphDirection dir) {
    return dir == DirectedGraphDirection::outgoing ? outgoingNodes(node) : incomingNodes(node);
}

GraphTransversalIterator::GraphTransversalIterator(const std::vector<Node*>& startingNodes, const Graph& graph,
                                                   TransversalOrder order, DirectedGraphDirection direction)
    : order_(order), direction_(direction), graph_(&graph) {
    std::vector<Node*> starts;
    std::ranges::copy_if(startingNodes, std::back_inserter(starts), [](const Node* node) { return node != nullptr; });
    for (Node* node : EntitySet<Node>(std::move(starts))) {
        visited_.insert(node);
        nodes_.push_back(node);
    }
    current_ = next();
}

Node* GraphTransversalIterator::next() {
    if (nodes_.empty()) return nullptr;
    Node* current = nodes_.front();
    nodes_.pop_front();
    std::vector<Node*> neighbours = nextNodes(*current, direction_);
    const EntitySet<Node> members = graph_->nodes();
    // Found before is asked first: it is cheaper than membership.
    std::erase_if(neighbours, [&](const Node* node) { return visited_.contains(node) || !members.contains(node); });
    addToQueue(std::move(neighbours));
    return current;
}

void GraphTransversalIterator::addToQueue(std::vector<Node*> newNodes) {
    if (newNodes.empty()) return;
    // As a set: each once, in the order the nodes joined their context, before the stable sort.
    std::vector<Node*> fresh = EntitySet<Node>(std::move(newNodes)).asArray();
    for (const Node* node : fresh) visited_.insert(node);
    std::ranges::stable_sort(fresh, {}, [](const Node* node) { return node->drawingOrder(); });
    if (order_ == TransversalOrder::depthFirstSearch)
        nodes_.insert(nodes_.begin(), fresh.begin(), fresh.end());
    else
        nodes_.insert(nodes_.end(), fresh.begin(), fresh.end());
}

} // namespace ZembrelDataModel
