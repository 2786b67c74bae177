/*
 * Runs the notation-independent checks over a graph and gathers their findings. Each check walks
 * nodes, edges, groups or used node types and catches ZError per element, so one unreadable
 * element is skipped instead of ending the check. The message helpers name elements by label,
 * falling back to ids. `analyze` asks `all` for the fixed check list and concatenates findings in
 * that order.
 */
#include "notation/generic_quality_checks.hpp"

#include "foundation/diagram_logic.hpp"
#include "foundation/icon.hpp"
#include "foundation/zerror.hpp"
#include "model/attribute_access.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/type_definitions.hpp"
#include "notation/multiplicity.hpp"
#include "style/node_style.hpp"
#include "text/text.hpp"

#include <unordered_set>

namespace zgraph::GenericQualityChecks {

namespace {

// A node named in a message: its label in double quotes, its id when the label cannot be read.
std::string nodeName(const ZGraph& graph, const NodeId& node) {
    return quoted(readLabel(graph, node).value_or(node.id));
}

// A group named in a message: its label, its id when the label is empty or cannot be read.
std::string groupName(const ZGraph& graph, const Group& group) {
    std::string label;
    try {
        label = get(graph, group, Attributes::Group::label());
    } catch (const ZError&) {
    }
    return quoted(label.empty() ? group.id.id : label);
}

// A document's unreadable icon declarations count as none here: the check never fails, and the
// built-in tables still answer.
bool knownIcon(const ZGraph& graph, std::string_view name) {
    try {
        return graph.artwork(name).has_value();
    } catch (const ZError&) {
        return BuiltinIcons::artwork(name).has_value();
    }
}

} // namespace

std::string quoted(std::string_view text) {
    return std::string("\"").append(text).append("\"");
}

std::optional<NodeTypeId> resolvedNodeType(const ZGraph& graph, const NodeId& node) {
    try {
        // Both a missing mapping and a type absent from the metagraph surface as ZError here;
        // turning them into none lets every caller simply skip the node.
        return graph.nodeType(node);
    } catch (const ZError&) {
        return std::nullopt;
    }
}

std::optional<std::string> readLabel(const ZGraph& graph, const NodeId& node) {
    try {
        return get(graph, node, Attributes::Node::label());
    } catch (const ZError&) {
        return std::nullopt;
    }
}

std::vector<MessageWithSeverity> unknownNodeTypes(const ZGraph& graph) {
    std::vector<MessageWithSeverity> findings;
    // Node types must equal the placeholder exactly, whereas edge types below are matched only by
    // prefix.
    for (const NodeId& node : graph.nodes())
        if (const auto type = resolvedNodeType(graph, node); type && type->id == unknownNodeTypePrefix)
            findings.emplace_back("Node " + nodeName(graph, node) + " uses an unknown node type for this notation",
                                  Severity::error, QualityTarget::node(node.id));
    return findings;
}

std::vector<MessageWithSeverity> unknownEdgeTypes(const ZGraph& graph) {
    std::vector<MessageWithSeverity> findings;
    for (const Edge& edge : graph.edges()) {
        std::optional<EdgeType> type;
        try {
            // An edge whose type cannot be resolved at all is skipped, not reported.
            type = graph.edgeType(edge);
        } catch (const ZError&) {
            continue;
        }
        if (!type->id.id.starts_with(unknownEdgeTypePrefix))
            continue;
        // The target is built from the two end ids only, so parallel edges between the same nodes
        // share one target.
        findings.emplace_back("Edge from " + nodeName(graph, edge.from) + " to " + nodeName(graph, edge.to) +
                                  " uses an invalid edge type for this notation",
                              Severity::error, QualityTarget::edge(edge.from.id, edge.to.id));
    }
    return findings;
}

std::vector<MessageWithSeverity> unknownGroupTypes(const ZGraph& graph) {
    std::vector<MessageWithSeverity> findings;
    for (const Group& group : graph.groups()) {
        // Reading the attribute store directly returns only the group's own value, which is how an
        // inherited group type is kept out.
        const std::optional<std::string> own = graph.ads().getAttribute(group.id.id, Attributes::Group::groupType().id);
        if (own && *own == unknownGroupTypePrefix)
            findings.emplace_back("Group " + groupName(graph, group) + " uses an unknown group type for this notation",
                                  Severity::error, QualityTarget::graph());
    }
    return findings;
}

std::vector<MessageWithSeverity> unresolvableIcons(const ZGraph& graph) {
    std::vector<MessageWithSeverity> findings;
    for (const NodeTypeId& type : graph.usedNodeTypes()) {
        // A used type the metagraph lacks has no style or icon to read.
        if (!graph.has(type))
            continue;
        // Any ZError while reading the style or the icon info skips this type only; the other
        // types are still checked.
        try {
            if (!needsIcon(get(graph, type, Attributes::Node::nodeStyle())))
                continue;
            const IconInfo icon = get(graph, type, Attributes::Node::iconInfo());
            // An empty icon name means no icon is asked for, so it is never reported.
            if (icon.iconName.empty() || knownIcon(graph, icon.iconName))
                continue;
            findings.emplace_back("Node type " + quoted(type.id) + " uses an unknown icon " + quoted(icon.iconName),
                                  Severity::warning, QualityTarget::graph());
        } catch (const ZError&) {
        }
    }
    return findings;
}

std::vector<MessageWithSeverity> disconnectedNodes(const ZGraph& graph) {
    // The ends are gathered once, so the check is linear in edges plus nodes; a self-loop makes
    // its node connected.
    std::unordered_set<NodeId> ends;
    for (const Edge& edge : graph.edges()) {
        ends.insert(edge.from);
        ends.insert(edge.to);
    }
    std::vector<MessageWithSeverity> findings;
    for (const NodeId& node : graph.nodes())
        if (!ends.contains(node))
            findings.emplace_back("Node " + nodeName(graph, node) + " is disconnected (no edges)", Severity::warning,
                                  QualityTarget::node(node.id));
    return findings;
}

std::vector<MessageWithSeverity> redundantJunctor(const ZGraph& graph) {
    DiagramLogic logic = DiagramLogic::noLogic;
    try {
        // An unreadable diagram logic yields no findings rather than a failure.
        logic = graph.getAttribute(Attributes::Group::diagramLogic());
    } catch (const ZError&) {
        return {};
    }
    if (logic == DiagramLogic::noLogic)
        return {};
    // Only sufficient cause picks the OR pair; every other logic except none picks the AND pair,
    // e.g. necessary condition flags "AndJunctor" and "AND".
    const bool sufficient = logic == DiagramLogic::sufficientCause;
    const std::string_view junctor = sufficient ? "OrJunctor" : "AndJunctor";
    const std::string_view shortJunctor = sufficient ? "OR" : "AND";
    // The shared tail is built once and appended to every finding, giving e.g. "Node "J" is a
    // OrJunctor, but … implicit OR. Replace …".
    const std::string tail = std::string(", but ").append(readableName(logic)).append(
        " logic already treats multiple unjoined inputs as implicit ").append(shortJunctor).append(
        ". Replace the junctor with direct edges.");
    std::vector<MessageWithSeverity> findings;
    for (const NodeId& node : graph.nodes()) {
        const auto type = resolvedNodeType(graph, node);
        if (!type || (type->id != junctor && type->id != shortJunctor))
            continue;
        findings.emplace_back("Node " + nodeName(graph, node) + " is a " + type->id + tail, Severity::warning,
                              QualityTarget::node(node.id));
    }
    return findings;
}

const std::vector<QualityCheck>& all() {
    // The list is built on the first call and reused; its order is the order in which `analyze`
    // reports.
    static const std::vector<QualityCheck> checks{unknownNodeTypes,  unknownEdgeTypes, unknownGroupTypes, unresolvableIcons,
                                                  disconnectedNodes, redundantJunctor, multiplicityBounds};
    return checks;
}

std::vector<MessageWithSeverity> analyze(const ZGraph& graph) {
    std::vector<MessageWithSeverity> findings;
    for (const QualityCheck& check : all())
        for (MessageWithSeverity& finding : check(graph))
            findings.push_back(std::move(finding));
    return findings;
}

} // namespace zgraph::GenericQualityChecks
