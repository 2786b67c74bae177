/*
 * Maps an id to a command target by trying node, then group, then edge. Labels and links are read
 * through effectiveValue. attributesOf picks the label or url definition that fits the target's
 * kind, and effectiveValue visits the target's payload to call the matching graph lookup. Any
 * ZError from a lookup becomes none, so these reads never throw. setURL builds the kind's url
 * attribute and hands the graph to the matching setter, returning the new graph.
 */
#include "commands/command_targets.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"

#include <utility>
#include <variant>

namespace zgraph {

namespace {

// Merges the lambdas into one visitor, so that std::visit calls the one whose parameter matches
// the payload's alternative.
template <typename... F> struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F> Overloaded(F...) -> Overloaded<F...>;

// The label and url definitions of one element kind, held as references.
struct TargetAttributes {
    const TypedAttributeDefinition<std::string>& label;
    const TypedAttributeDefinition<std::string>& url;
};

// Nodes and edges get their own definitions. A group, or any value the switch does not match,
// falls through to the group definitions after the switch.
TargetAttributes attributesOf(ZElementKind kind) {
    switch (kind) {
    case ZElementKind::node:
        return {Attributes::Node::label(), Attributes::Node::url()};
    case ZElementKind::edge:
        return {Attributes::Edge::label(), Attributes::Edge::url()};
    case ZElementKind::group:
        break;
    }
    return {Attributes::Group::label(), Attributes::Group::url()};
}

// The element's effective value, or none when the element is not in the graph.
std::optional<std::string> effectiveValue(const ZGraph& graph, const ZCommandTarget& target,
                                          const AttributeDefinition& attribute) {
    // A ZError thrown by any of the lookups is caught below, so callers get none instead of an
    // exception.
    try {
        return std::visit(Overloaded{[&](const NodeId& node) -> std::optional<std::string> {
                                         return graph.get(node, attribute);
                                     },
                                     [&](const EdgeId& edge) -> std::optional<std::string> {
                                         return graph.get(edge, attribute);
                                     },
                                     [&](const Group& group) -> std::optional<std::string> {
                                         // A group lookup would answer for any id; only a group of
                                         // the graph has a label.
                                         if (!graph.has(group))
                                             return std::nullopt;
                                         return graph.get(group, attribute);
                                     }},
                          target.payload());
    } catch (const ZError&) {
        return std::nullopt;
    }
}

} // namespace

// The order decides which element wins when an id is shared. A node wins over a group, and a group
// wins over an edge, so an id naming both a node and an edge resolves to the node.
std::optional<ZCommandTarget> resolveCommandTarget(const ZGraph& graph, std::string_view id) {
    NodeId node(id);
    if (graph.has(node))
        return ZCommandTarget::node(std::move(node));
    Group group(id);
    if (graph.has(group))
        return ZCommandTarget::group(std::move(group));
    EdgeId edge(id);
    if (graph.has(edge))
        return ZCommandTarget::edge(std::move(edge));
    return std::nullopt;
}

std::optional<std::string> label(const ZGraph& graph, const ZCommandTarget& of) {
    return effectiveValue(graph, of, attributesOf(of.kind()).label.asDefinition());
}

std::optional<std::string> url(const ZGraph& graph, const ZCommandTarget& of) {
    std::optional<std::string> link = effectiveValue(graph, of, attributesOf(of.kind()).url.asDefinition());
    // A stored empty link is reported as none, so a present result always carries some text.
    if (link && link->empty())
        return std::nullopt;
    return link;
}

ZGraph setURL(ZGraph graph, std::string url, const ZCommandTarget& on) {
    // The attribute is built from the url definition of the target's kind, so the same text is
    // stored under a node, edge or group attribute as the kind requires.
    Attribute attribute = attributesOf(on.kind()).url.attribute(std::move(url));
    // The graph parameter is moved into the setter that matches the payload, and the setter's
    // result is returned.
    return std::visit(Overloaded{[&](const NodeId& node) { return std::move(graph).set(node, attribute); },
                                 [&](const EdgeId& edge) { return std::move(graph).set(edge, attribute); },
                                 [&](const Group& group) {
                                     // The group setter takes an optional group, so the group is
                                     // wrapped before the call.
                                     return std::move(graph).set(std::optional<Group>(group), attribute);
                                 }},
                      on.payload());
}

} // namespace zgraph
