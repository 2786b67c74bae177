#include "model/apply_layout_data.hpp"

#include "foundation/group.hpp"
#include "foundation/zerror.hpp"
#include "model/attribute_access.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"

#include <string>
#include <utility>

namespace zgraph {

namespace {

ZGraph applyGroupLayout(const GroupLayoutData& layout, const Group& group, ZGraph graph) {
    namespace G = Attributes::Group;
    const std::optional<Group> target = group;
    graph = set(std::move(graph), target, G::layoutedBounds(), layout.boundingBox);
    if (layout.labelPosition)
        graph = set(std::move(graph), target, G::labelLayoutedPos(), *layout.labelPosition);
    if (layout.labelSize)
        graph = set(std::move(graph), target, G::labelLayoutedSize(), *layout.labelSize);
    return graph;
}

bool isRoot(const std::string& id) {
    return text::equal(id, rootGroup);
}

} // namespace

ZGraph applyLayoutData(const GraphLayoutData& layout, const ZGraph& graph, ZForLogMessages& logger) {
    // Setting a group value checks only that the id has an item entry, so a node's id would take
    // group values: every key must name a group before anything is written.
    for (const auto& [id, groupLayout] : layout.groupLayouts)
        if (!isRoot(id) && !graph.has(Group(id)))
            throw ZError::unknownItem(id);

    ZGraph result = graph; // one copy; every write below edits it in place
    for (const NodeId& node : graph.nodes()) {
        if (auto found = layout.nodePositions.find(node.id); found != layout.nodePositions.end())
            result = set(std::move(result), node, Attributes::Node::layoutedPos(), found->second);
        else
            logger.log("[applyLayoutData] No position found for node " + node.id);
    }
    for (const Edge& edge : graph.edges()) {
        if (auto found = layout.edgeLayouts.find(edge.id.id); found != layout.edgeLayouts.end())
            result = set(std::move(result), edge.id, Attributes::Edge::layoutData(), found->second);
        else
            logger.log("[applyLayoutData] \u2717 No layout found for " + edge.id.id);
    }
    if (layout.rootLayout)
        result = applyGroupLayout(*layout.rootLayout, Group::root(), std::move(result));
    // The graph's group order, so that the writes come in the same order on every run.
    for (const auto& [id, groupLayout] : layout.groupLayouts)
        if (isRoot(id))
            result = applyGroupLayout(groupLayout, Group::root(), std::move(result));
    for (const Group& group : graph.groups())
        if (auto found = layout.groupLayouts.find(group.id.id); found != layout.groupLayouts.end())
            result = applyGroupLayout(found->second, group, std::move(result));
    return result;
}

} // namespace zgraph
