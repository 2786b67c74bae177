// The read side of the graph document: type lookups, counts and the debug texts.
#include "model/zgraph.hpp"

#include "model/attributes_group.hpp"

#include <algorithm>
#include <utility>

namespace zgraph {

// Keeps each type from nodeTypes() whose mapping entry exists and names at least one node; a type
// with no entry or an empty one is left out.
std::vector<NodeTypeId> ZGraph::usedNodeTypes() const {
    // In the metagraph's order rather than the mapping's hash order, so callers see a stable list.
    std::vector<NodeTypeId> used;
    for (const auto& type : nodeTypes())
        if (const auto* members = graph_.nodeTypeMapping().many(type); members && !members->empty())
            used.push_back(type);
    return used;
}

// Turns the typed graph's empty answer into ZError nodeTypeNotFoundForNode, so a caller gets a
// type or an exception, never an empty optional.
NodeTypeId ZGraph::nodeType(const NodeId& node) const {
    auto type = graph_.nodeType(node);
    if (!type)
        throw ZError::nodeTypeNotFoundForNode(node);
    return std::move(*type);
}

// Same rule for edges: no type found throws ZError edgeTypeNotFoundForEdge.
EdgeType ZGraph::edgeType(const EdgeId& edge) const {
    auto type = graph_.edgeType(edge);
    if (!type)
        throw ZError::edgeTypeNotFoundForEdge(edge);
    return std::move(*type);
}

// Hands plain id texts to the attribute store's sort for `by` and wraps each text it returns back
// into a NodeId, keeping the store's order.
std::vector<NodeId> ZGraph::sort(const std::vector<NodeId>& nodes, const Attribute& by) const {
    std::vector<std::string> ids;
    ids.reserve(nodes.size());
    for (const auto& node : nodes)
        ids.push_back(node.id);
    std::vector<NodeId> sorted;
    sorted.reserve(nodes.size());
    for (auto& id : ads_->sort(std::move(ids), by))
        sorted.emplace_back(std::move(id));
    return sorted;
}

// Gathers the counts of the three stores: the typed graph, the attribute store and the group
// structure.
ZGraph::Counts ZGraph::counts() const {
    return Counts{graph_.counts(), ads_->counts(), groupStructure_->counts()};
}

// The group count comes from groups(), not from the typed graph's counts.
std::string ZGraph::debugSummary() const {
    const TypedGraph::Counts c = graph_.counts();
    return "ZGraph(nodes: " + std::to_string(c.nodes) + ", edges: " + std::to_string(c.edges) +
           ", nodeTypes: " + std::to_string(c.nodeTypes) + ", edgeTypes: " + std::to_string(c.edgeTypes) +
           ", groups: " + std::to_string(groups().size()) + ")";
}

std::string ZGraph::debugDescription() const {
    // Caps the group list: with 13 groups the first 10 ids are listed, then "... and 3 more
    // groups".
    constexpr std::size_t shownGroups = 10;
    const TypedGraph::Counts c = graph_.counts();
    const std::vector<Group> listed = groups();

    // Stays "none" when the attribute store has no item for rootGroup; an item without a label
    // value gives the label's default value.
    std::string name = "none";
    if (auto root = ads_->items.find(rootGroup); root != ads_->items.end()) {
        const auto& label = Attributes::Group::label();
        name = value(root->second, label.id).value_or(label.defaultValue);
    }

    std::string out = "ZGraph Debug Info:\n==================\nName: " + name +
                      "\nNodes: " + std::to_string(c.nodes) + "\nEdges: " + std::to_string(c.edges) +
                      "\nNode Types: " + std::to_string(c.nodeTypes) +
                      "\nEdge Types: " + std::to_string(c.edgeTypes) +
                      "\nGroups: " + std::to_string(listed.size()) + "\n";
    // Type sections come before the group list and instance sections after it.
    out += graph_.debugTypeSections();
    if (!listed.empty()) {
        out += "Groups:\n";
        for (std::size_t i = 0; i < std::min(listed.size(), shownGroups); ++i)
            out += "  - " + listed[i].id.id + "\n";
        if (listed.size() > shownGroups)
            out += "  ... and " + std::to_string(listed.size() - shownGroups) + " more groups\n";
        // The blank line closing the group section is written only when there are groups.
        out += "\n";
    }
    out += graph_.debugInstanceSections();
    return out;
}

} // namespace zgraph
