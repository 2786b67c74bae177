#pragma once
// Walking a legacy graph from starting nodes along edges of one direction, breadth or depth first,
// each reachable node handed out once. The walk is lazy: asking for it does no work, and a node's
// edges are read only when the node is handed out, so an edge added or removed during a walk counts
// for the nodes not yet handed out. It stays inside its graph: a neighbour that is not among the
// graph's nodes is neither handed out nor walked through (a starting node is handed out anyway).
//
// Among several starting nodes, and among newly found nodes of equal drawing order, nodes come in
// the order they joined their context, so a walk comes out the same in every run.
#include "legacy/graph/directed_graph_direction.hpp"
#include "legacy/model/graph.hpp"
#include "legacy/model/node.hpp"

#include <absl/container/flat_hash_set.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace ZembrelDataModel {

enum class TransversalOrder {
    /// Newly found nodes join the end of the queue.
    breadthFirstSearch,
    /// Newly found nodes join the front of the queue.
    depthFirstSearch,
};

/// The node's neighbours in the direction, one entry per edge: the target of each outgoing edge or
/// the source of each incoming edge; edges without that end are skipped.
[[nodiscard]] std::vector<Node*> nextNodes(const Node& node, DirectedGraphDirection dir);

namespace detail {
/// The nodes one walk has found, by address. The nodes of one context (the first found) are kept
/// as bits by their join order, in pages made as needed: a walk of a large document then tests
/// one bit in a table a few kilobytes large, which stays in the caches, instead of a line of its
/// own per node. Nodes of other contexts, or of none, go to a hash set. A node its context let go
/// of during a walk (deleted, and the deletion saved) counts as not found from then on; it is no
/// member of a graph any more, so the walk does not take it again.
class FoundNodes {
public:
    [[nodiscard]] bool contains(const objectstore::ManagedObject* node) const;
    /// Adds the node; false when it was found before.
    bool insert(const objectstore::ManagedObject* node);

private:
    static constexpr std::size_t pageBits = 15;
    static constexpr std::size_t wordsPerPage = (std::size_t{1} << pageBits) / 64;
    /// The word holding the node's bit when it is of the kept context and its page exists.
    [[nodiscard]] const std::uint64_t* wordOf(const objectstore::ManagedObject* node) const;

    const objectstore::ManagedObjectContext* context_ = nullptr;
    std::vector<std::vector<std::uint64_t>> pages_;
    absl::flat_hash_set<const objectstore::ManagedObject*> others_;
};
} // namespace detail

/// One walk of a GraphTransversalSequence: an input iterator whose end is std::default_sentinel.
class GraphTransversalIterator {
public:
    using iterator_concept = std::input_iterator_tag;
    using value_type = Node*;
    using difference_type = std::ptrdiff_t;

    GraphTransversalIterator() = default;
    /// Queues the starting nodes (each once, in the order they joined their context) and hands out
    /// the first of them.
    GraphTransversalIterator(const std::vector<Node*>& startingNodes, const Graph& graph, TransversalOrder order,
                             DirectedGraphDirection direction);

    /// The node handed out last; none once the walk is over.
    Node* operator*() const { return current_; }
    GraphTransversalIterator& operator++() {
        current_ = next();
        return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const GraphTransversalIterator& it, std::default_sentinel_t) { return !it.current_; }

    /// Hands out the first queued node after queueing its fresh neighbours; none when the queue is
    /// empty.
    [[nodiscard]] Node* next();
    TransversalOrder order() const { return order_; }
    DirectedGraphDirection direction() const { return direction_; }

private:
    /// Queues fresh nodes (none found before; repeats allowed), by ascending drawing order
    /// (stable), at the end (breadth first) or at the front (depth first); they count as found from
    /// now on, so a node keeps the place it got when first found.
    void addToQueue(std::vector<Node*> newNodes);
    /// nextNodes(node, direction_).
    [[nodiscard]] std::vector<Node*> neighboursOf(const Node& node);
    /// Asks the memory for what the nodes next in a breadth-first queue will read (see the .cpp).
    void fetchAhead();
    /// The relationship `key` of the object's entity, to-many or not as asked; none when it has no
    /// such relationship. The last answer is kept: a walk meets few entities.
    const objectstore::RelationshipDescription* relationshipOf(
        const objectstore::ManagedObject& object, std::string_view key, bool toMany,
        std::pair<const objectstore::EntityDescription*, const objectstore::RelationshipDescription*>& kept);

    /// The drawing order attribute of the object's entity, kept as relationshipOf keeps its answer.
    const objectstore::AttributeDescription* orderOf(const objectstore::ManagedObject& object);

    std::deque<Node*> nodes_;
    detail::FoundNodes visited_;
    TransversalOrder order_ = TransversalOrder::breadthFirstSearch;
    DirectedGraphDirection direction_ = DirectedGraphDirection::outgoing;
    const Graph* graph_ = nullptr;
    Node* current_ = nullptr;
    std::pair<const objectstore::EntityDescription*, const objectstore::RelationshipDescription*>
        edgesKept_{};
    std::pair<const objectstore::EntityDescription*, const objectstore::RelationshipDescription*> endKept_{};
    std::pair<const objectstore::EntityDescription*, const objectstore::AttributeDescription*> orderKept_{};
};

/// A walk that can be taken again: every begin() starts a fresh one. It holds its graph by
/// reference: the graph must outlive the sequence and its iterators.
class GraphTransversalSequence {
public:
    GraphTransversalSequence(std::vector<Node*> startingNodes, const Graph& graph, TransversalOrder order,
                             DirectedGraphDirection direction)
        : startingNodes_(std::move(startingNodes)), graph_(&graph), order_(order), direction_(direction) {}

    TransversalOrder order() const { return order_; }
    DirectedGraphDirection direction() const { return direction_; }

    [[nodiscard]] GraphTransversalIterator makeIterator() const {
        return GraphTransversalIterator(startingNodes_, *graph_, order_, direction_);
    }
    GraphTransversalIterator begin() const { return makeIterator(); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::vector<Node*> startingNodes_;
    const Graph* graph_;
    TransversalOrder order_;
    DirectedGraphDirection direction_;
};

/// The walk over the graph from the starting nodes; nothing is read before it is walked.
[[nodiscard]] inline GraphTransversalSequence transversal(const Graph& graph, std::vector<Node*> startingNodes,
                                                          TransversalOrder order, DirectedGraphDirection direction) {
    return GraphTransversalSequence(std::move(startingNodes), graph, order, direction);
}
[[nodiscard]] inline GraphTransversalSequence transversal(const Graph& graph, Node& startingNode,
                                                          TransversalOrder order, DirectedGraphDirection direction) {
    return transversal(graph, std::vector<Node*>{&startingNode}, order, direction);
}

} // namespace ZembrelDataModel
