#include "model/graph_structure_traverser.hpp"

namespace zgraph::detail {

std::vector<LevelItem> orderedLevel(const ZGraph& graph, GroupStructure::Content content, TraversalOrder order) {
    std::vector<Group> groups = GraphExportOrderPreservation::sortByItemOrderThenId(std::move(content.subgroups), graph);
    std::vector<NodeId> nodes = GraphExportOrderPreservation::sortByItemOrderThenId(std::move(content.nodes), graph);
    std::vector<LevelItem> items;
    items.reserve(groups.size() + nodes.size());
    auto append = [&items](auto& elements) {
        for (auto& element : elements)
            items.emplace_back(std::move(element));
    };
    if (order == TraversalOrder::nodesFirst) {
        append(nodes);
        append(groups);
    } else {
        append(groups);
        append(nodes);
    }
    return items;
}

} // namespace zgraph::detail
