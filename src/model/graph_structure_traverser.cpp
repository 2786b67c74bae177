#include "model/graph_structure_traverser.hpp"

namespace zgraph::detail {

namespace {

// The entry after `next` of a set, from `sorted` where that is given; nullptr after the last.
template <typename Set, typename T>
const T* nextOf(const Set* set, const std::optional<std::vector<const T*>>* sorted, std::uint32_t& next) {
    if (sorted && *sorted) return next < (*sorted)->size() ? (**sorted)[next++] : nullptr;
    if (set == nullptr || next == set->size()) return nullptr;
    return &*typename Set::const_iterator(set, next++);
}

} // namespace

OrderedLevel::OrderedLevel(const ZGraph& graph, const Group& group)
    : OrderedLevel(graph, graph.groupStructure().heldEntries(group)) {}

OrderedLevel::OrderedLevel(const ZGraph& graph, GroupStructure::HeldEntries held)
    : groups_(held.subgroups), nodes_(held.nodes) {
    // The groups are put in order before the nodes, so that their failure comes first.
    Sorted sorted;
    if (groups_) sorted.groups = GraphExportOrderPreservation::heldByItemOrderThenId(*groups_, graph);
    if (nodes_) sorted.nodes = GraphExportOrderPreservation::heldByItemOrderThenId(*nodes_, graph);
    if (sorted.groups || sorted.nodes)
        sorted_ = std::make_unique<Sorted>(std::move(sorted));
}

OrderedLevel::Entry OrderedLevel::next(TraversalOrder order) {
    const bool nodesFirst = order == TraversalOrder::nodesFirst;
    const std::optional<std::vector<const NodeId*>>* sortedNodes = sorted_ ? &sorted_->nodes : nullptr;
    if (nodesFirst)
        if (const NodeId* node = nextOf(nodes_, sortedNodes, nextNode_)) return Entry{node, nullptr};
    if (const Group* group = nextOf(groups_, sorted_ ? &sorted_->groups : nullptr, nextGroup_))
        return Entry{nullptr, group};
    return Entry{nodesFirst ? nullptr : nextOf(nodes_, sortedNodes, nextNode_), nullptr};
}

} // namespace zgraph::detail
