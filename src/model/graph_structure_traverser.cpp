#include "model/graph_structure_traverser.hpp"

namespace zgraph::detail {

OrderedLevel::OrderedLevel(const ZGraph& graph, const Group& group, TraversalOrder order)
    : OrderedLevel(graph, graph.groupStructure().heldEntries(group), order) {}

// The groups are put in order before the nodes, so that their failure comes first.
OrderedLevel::OrderedLevel(const ZGraph& graph, GroupStructure::HeldEntries entries, TraversalOrder order)
    : groups_(entries.subgroups, graph), nodes_(entries.nodes, graph), nodesFirst_(order == TraversalOrder::nodesFirst) {}

OrderedLevel::Entry OrderedLevel::next() {
    if (nodesFirst_)
        if (const NodeId* node = nodes_.next()) return Entry{node, nullptr};
    if (const Group* group = groups_.next()) return Entry{nullptr, group};
    return Entry{nodesFirst_ ? nullptr : nodes_.next(), nullptr};
}

} // namespace zgraph::detail
