#include "legacy/graph/traversal.hpp"

#include "legacy/model/edge.hpp"

#include <algorithm>

namespace ZembrelDataModel {

std::vector<Node*> nextNodes(const Node& node, DirectedGraphDirection dir) {
    return dir == DirectedGraphDirection::outgoing ? outgoingNodes(node) : incomingNodes(node);
}

namespace detail {

const std::uint64_t* FoundNodes::wordOf(const objectstore::ManagedObject* node) const {
    if (!context_ || node->managedObjectContext() != context_) return nullptr;
    const std::uint64_t place = node->joinOrder();
    const std::uint64_t page = place >> pageBits;
    if (page >= pages_.size() || pages_[page].empty()) return nullptr;
    return &pages_[page][(place & ((std::uint64_t{1} << pageBits) - 1)) / 64];
}

bool FoundNodes::contains(const objectstore::ManagedObject* node) const {
    if (const std::uint64_t* word = wordOf(node)) return (*word >> (node->joinOrder() % 64)) & 1U;
    return !others_.empty() && others_.contains(node);
}

bool FoundNodes::insert(const objectstore::ManagedObject* node) {
    const objectstore::ManagedObjectContext* context = node->managedObjectContext();
    if (!context_) context_ = context;
    if (!context || context != context_) return others_.insert(node).second;
    const std::uint64_t place = node->joinOrder();
    const auto page = static_cast<std::size_t>(place >> pageBits);
    if (page >= pages_.size()) pages_.resize(page + 1);
    if (pages_[page].empty()) pages_[page].assign(wordsPerPage, 0);
    std::uint64_t& word = pages_[page][(place & ((std::uint64_t{1} << pageBits) - 1)) / 64];
    const std::uint64_t bit = std::uint64_t{1} << (place % 64);
    if (word & bit) return false;
    word |= bit;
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
    if (order_ == TransversalOrder::breadthFirstSearch) fetchAhead();
    Node* current = nodes_.front();
    nodes_.pop_front();
    std::vector<Node*> neighbours = neighboursOf(*current);
    const EntitySet<Node> members = graph_->nodes();
    // Found before is asked first: it is cheaper than membership.
    std::erase_if(neighbours, [&](const Node* node) { return visited_.contains(node) || !members.contains(node); });
    addToQueue(std::move(neighbours));
    return current;
}

// Walking a document larger than the caches, each step waits for its node's edges, then for their
// far ends, one miss after another. The queue of a breadth-first walk says which nodes come next, so
// each step asks for what a later step will read, in stages that each need the one before to have
// arrived: the node (its links), its set of edges, the edges, the nodes they lead to, and of those
// not found yet the drawing order their queueing sorts by. Prefetching reads nothing that changes
// and changes nothing.
void GraphTransversalIterator::fetchAhead() {
    constexpr std::size_t nodeAhead = 32, setAhead = 24, edgesAhead = 16, endsAhead = 8, valueAhead = 4;
    const bool outgoing = direction_ == DirectedGraphDirection::outgoing;
    const std::string_view edgesKey = outgoing ? "outgoing" : "incoming";
    const std::string_view endKey = outgoing ? "nodeTo" : "nodeFrom";
    const std::size_t queued = nodes_.size();
    auto edgesOf = [&](const Node& node) -> const objectstore::ObjectSet* {
        const objectstore::RelationshipDescription* rel = relationshipOf(node, edgesKey, true, edgesKept_);
        return rel ? &node.toMany(*rel) : nullptr;
    };
    if (queued > nodeAhead) __builtin_prefetch(nodes_[nodeAhead]);
    if (queued > setAhead)
        if (const objectstore::ObjectSet* edges = edgesOf(*nodes_[setAhead])) __builtin_prefetch(edges);
    if (queued > edgesAhead)
        if (const objectstore::ObjectSet* edges = edgesOf(*nodes_[edgesAhead]))
            for (const objectstore::ManagedObject* edge : *edges) __builtin_prefetch(edge);
    auto forEachEnd = [&](const Node& node, auto use) {
        if (const objectstore::ObjectSet* edges = edgesOf(node))
            for (const objectstore::ManagedObject* edge : *edges)
                if (const objectstore::RelationshipDescription* rel = relationshipOf(*edge, endKey, false, endKept_))
                    if (const objectstore::ManagedObject* end = edge->toOne(*rel)) use(end);
    };
    if (queued > endsAhead)
        forEachEnd(*nodes_[endsAhead], [](const objectstore::ManagedObject* end) {
            __builtin_prefetch(end);
            end->prefetchValues();
        });
    // The far ends' lines have arrived by now: the drawing order the queueing of a fresh one sorts by.
    if (queued > valueAhead)
        forEachEnd(*nodes_[valueAhead], [&](const objectstore::ManagedObject* end) {
            if (visited_.contains(end)) return;
            if (const objectstore::AttributeDescription* order = orderOf(*end)) end->prefetchValue(*order);
        });
}

const objectstore::RelationshipDescription* GraphTransversalIterator::relationshipOf(
    const objectstore::ManagedObject& object, std::string_view key, bool toMany,
    std::pair<const objectstore::EntityDescription*, const objectstore::RelationshipDescription*>& kept) {
    if (kept.first != &object.entity()) {
        const objectstore::RelationshipDescription* rel = object.entity().relationship(key);
        kept = {&object.entity(), rel && rel->isToMany() == toMany ? rel : nullptr};
    }
    return kept.second;
}

const objectstore::AttributeDescription* GraphTransversalIterator::orderOf(const objectstore::ManagedObject& object) {
    if (orderKept_.first != &object.entity()) orderKept_ = {&object.entity(), object.entity().attribute("drawingOrder")};
    return orderKept_.second;
}

// nextNodes by the relationships kept: no lookup by name per node and edge. An entity lacking them
// takes nextNodes itself, which reports that as it does.
std::vector<Node*> GraphTransversalIterator::neighboursOf(const Node& node) {
    const bool outgoing = direction_ == DirectedGraphDirection::outgoing;
    const objectstore::RelationshipDescription* edgesRel =
        relationshipOf(node, outgoing ? "outgoing" : "incoming", true, edgesKept_);
    if (!edgesRel) return nextNodes(node, direction_);
    const objectstore::ObjectSet& edges = node.toMany(*edgesRel);
    std::vector<Node*> found;
    found.reserve(edges.size());
    for (objectstore::ManagedObject* object : edges) {
        const Edge* edge = entityCast<Edge>(object);
        const objectstore::RelationshipDescription* endRel =
            relationshipOf(*edge, outgoing ? "nodeTo" : "nodeFrom", false, endKept_);
        Node* end = endRel ? entityCast<Node>(edge->toOne(*endRel)) : outgoing ? edge->nodeTo() : edge->nodeFrom();
        if (end) found.push_back(end);
    }
    return found;
}

void GraphTransversalIterator::addToQueue(std::vector<Node*> newNodes) {
    if (newNodes.empty()) return;
    // As a set: each once, in the order the nodes joined their context, before the stable sort.
    std::vector<Node*> fresh = std::move(newNodes);
    const auto byJoinOrder = [](const Node* a, const Node* b) { return a->joinOrder() < b->joinOrder(); };
    if (!std::is_sorted(fresh.begin(), fresh.end(), byJoinOrder)) std::sort(fresh.begin(), fresh.end(), byJoinOrder);
    fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());
    for (const Node* node : fresh) visited_.insert(node);
    std::ranges::stable_sort(fresh, {}, [](const Node* node) { return node->drawingOrder(); });
    if (order_ == TransversalOrder::depthFirstSearch)
        nodes_.insert(nodes_.begin(), fresh.begin(), fresh.end());
    else
        nodes_.insert(nodes_.end(), fresh.begin(), fresh.end());
}

} // namespace ZembrelDataModel
