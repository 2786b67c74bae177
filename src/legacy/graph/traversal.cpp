#include "legacy/graph/traversal.hpp"

#include <algorithm>

namespace ZembrelDataModel {

std::vector<Node*> nextNodes(const Node& node, DirectedGraphDirection dir) {
    return dir == DirectedGraphDirection::outgoing ? outgoingNodes(node) : incomingNodes(node);
}

namespace detail {

bool FoundNodes::contains(const Node* node) const {
    const std::uint64_t place = node->joinOrder();
    const std::uint64_t page = place >> pageBits;
    if (page < pages_.size() && !pages_[page].empty() && pages_[page][place & ((1U << pageBits) - 1)] == node)
        return true;
    return !others_.empty() && others_.contains(node);
}

bool FoundNodes::insert(const Node* node) {
    if (contains(node)) return false;
    const std::uint64_t place = node->joinOrder();
    const auto page = static_cast<std::size_t>(place >> pageBits);
    if (page >= pages_.size()) pages_.resize(page + 1);
    if (pages_[page].empty()) pages_[page].assign(std::size_t{1} << pageBits, nullptr);
    const Node*& slot = pages_[page][place & ((1U << pageBits) - 1)];
    if (!slot)
        slot = node;
    else
        others_.insert(node);
    return true;
}

} // namespace detail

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
