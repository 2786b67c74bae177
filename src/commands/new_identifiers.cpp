#include "commands/new_identifiers.hpp"

#include "model/attribute_access.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/effective_node_layout.hpp"
#include "text/text.hpp"

#include <cstddef>
#include <string>

namespace zgraph {

namespace {

// Node types and edge types share the keyspace but are not asked: see the header.
bool isInUse(const ZGraph& graph, const std::string& id) {
    return graph.has(NodeId(id)) || graph.has(Group(id)) || graph.has(EdgeId(id));
}

// The first of base + counter, counting up from `first`, that is not in use.
std::string firstFree(const ZGraph& graph, const std::string& base, std::size_t first) {
    for (std::size_t n = first;; ++n) {
        std::string candidate = base + std::to_string(n);
        if (!isInUse(graph, candidate))
            return candidate;
    }
}

} // namespace

NodeId newNodeId(const ZGraph& graph, const NodeTypeId& for_) {
    const auto* nodesOfType = graph.typedGraph().nodeTypeMapping().many(for_);
    const std::size_t count = nodesOfType ? nodesOfType->size() : 0;
    return NodeId(firstFree(graph, text::lowercased(for_.id) + "_", count + 1));
}

EdgeId newEdgeId(const ZGraph& graph, const NodeId& from, const NodeId& to) {
    std::string base = from.id + "_" + to.id;
    if (!isInUse(graph, base))
        return EdgeId(std::move(base));
    return EdgeId(firstFree(graph, base + "_", 2));
}

Group newGroupId(const ZGraph& graph) {
    return Group(firstFree(graph, "group_", graph.groups().size() + 1));
}

ZNewNode addingNewNode(ZGraph graph, NodeId node, const NodeTypeId& ofType, const std::optional<Group>& placement) {
    graph = std::move(graph).add(node, ofType, placement);
    const auto& label = Attributes::Node::label();
    graph = std::move(graph).set(node, label.attribute(label.defaultValue));
    std::optional<NodeId> editHint;
    if (hasUserText(graph, ofType))
        editHint = node;
    return ZNewNode{std::move(graph), std::move(node), std::move(editHint)};
}

std::pair<ZGraph, std::optional<NodeId>> addingNode(ZGraph graph, const NodeTypeId& ofType,
                                                    const std::optional<Group>& in) {
    NodeId node = newNodeId(graph, ofType);
    ZNewNode added = addingNewNode(std::move(graph), std::move(node), ofType, in.value_or(Group::root()));
    // A node added into a folded group would be out of sight: that group opens, and only it.
    if (in && zgraph::get(added.graph, *in, Attributes::Group::isFolded()))
        added.graph = std::move(added.graph).set(in, Attributes::Group::isFolded().attribute(false));
    return {std::move(added.graph), std::move(added.editHint)};
}

} // namespace zgraph
