// The two checks of an IBIS argument. Both pass over nodes whose type the graph cannot resolve and
// read labels through the usual inheritance chain, falling back to the node's id.
#include "notations/ibis/ibis.hpp"

#include "foundation/zerror.hpp"
#include "model/attribute_access.hpp"
#include "model/attributes_node.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace zgraph::Notations {

namespace {

// The node's type, or none when it has no type the metagraph holds.
std::optional<NodeTypeId> typeOf(const ZGraph& graph, const NodeId& node) {
    try {
        return graph.nodeType(node);
    } catch (const ZError&) {
        return std::nullopt;
    }
}

std::string labelOf(const ZGraph& graph, const NodeId& node) {
    try {
        return get(graph, node, Attributes::Node::label());
    } catch (const ZError&) {
        return node.id;
    }
}

} // namespace

std::vector<MessageWithSeverity> Ibis::multipleParents(const ZGraph& graph) {
    // Every edge ending at a node is a parent edge, whatever its type or source.
    std::unordered_map<NodeId, std::size_t> parents;
    for (const Edge& edge : graph.edges())
        ++parents[edge.to];
    std::vector<MessageWithSeverity> findings;
    for (const NodeId& node : graph.nodes()) {
        const auto count = parents.find(node);
        if (count == parents.end() || count->second < 2)
            continue;
        const std::optional<NodeTypeId> type = typeOf(graph, node);
        if (!type)
            continue;
        findings.emplace_back(type->id + " \"" + labelOf(graph, node) + "\" has " +
                                  std::to_string(count->second) +
                                  " parent nodes (tree structure expects at most 1)",
                              Severity::warning, QualityTarget::node(node.id));
    }
    return findings;
}

std::vector<MessageWithSeverity> Ibis::unansweredQuestions(const ZGraph& graph) {
    // Any outgoing edge to an Answer answers a Question, whatever the edge's type.
    std::unordered_set<NodeId> answered;
    for (const Edge& edge : graph.edges()) {
        const std::optional<NodeTypeId> targetType = typeOf(graph, edge.to);
        if (targetType && *targetType == NodeTypes::answer())
            answered.insert(edge.from);
    }
    std::vector<MessageWithSeverity> findings;
    for (const NodeId& node : graph.nodes()) {
        const std::optional<NodeTypeId> type = typeOf(graph, node);
        if (!type || *type != NodeTypes::question() || answered.contains(node))
            continue;
        findings.emplace_back("Question \"" + labelOf(graph, node) +
                                  "\" has no Answer \u2014 every Question should have at least one Answer",
                              Severity::warning, QualityTarget::node(node.id));
    }
    return findings;
}

} // namespace zgraph::Notations
