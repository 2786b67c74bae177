#pragma once
// Reading, writing and registering attributes without depending on the graph document: the three
// interfaces a graph type conforms to, and the typed layer every conformer gets from them.
//
//     GetAttribute       get(element, definition) -> the effective value text, for nodes, edges,
//                        node types, edge types and groups
//     SetAttribute       set(element, attribute) -> the changed graph, for the same elements (a
//                        group as an optional one: none is the graph), and setGraphAttribute
//     AttributeRegistry  find(attributeId), define(definition)
//
// The typed layer reads and writes values instead of texts; it takes the graph first:
//     double width = get(graph, node, Attributes::Node::width());         // parsed, or ZError
//     graph = set(std::move(graph), nodeType, Attributes::Node::style(), layout);
//     graph = setGraphAttribute(std::move(graph), Attributes::Group::notation(), "IBIS");
// A typed read fails with what the untyped read fails with, then with the value type's parse error
// (also for a default text that does not parse); a typed write stores the value's text form.
#include "foundation/attribute_definition.hpp"
#include "foundation/attribute_type.hpp"
#include "foundation/base_edge.hpp"
#include "foundation/group.hpp"
#include "foundation/identifier.hpp"

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace zgraph {

template <typename G>
concept GetAttribute = requires(const G& graph, const NodeId& node, const EdgeId& edge, const NodeTypeId& nodeType,
                                const EdgeTypeId& edgeType, const Group& group, const AttributeDefinition& attribute) {
    { graph.get(node, attribute) } -> std::same_as<std::string>;
    { graph.get(edge, attribute) } -> std::same_as<std::string>;
    { graph.get(nodeType, attribute) } -> std::same_as<std::string>;
    { graph.get(edgeType, attribute) } -> std::same_as<std::string>;
    { graph.get(group, attribute) } -> std::same_as<std::string>;
};

template <typename G>
concept SetAttribute =
    GetAttribute<G> && requires(const G& graph, const NodeId& node, const EdgeId& edge, const NodeTypeId& nodeType,
                                const EdgeTypeId& edgeType, const std::optional<Group>& group,
                                const Attribute& attribute) {
        { graph.set(node, attribute) } -> std::same_as<G>;
        { graph.set(edge, attribute) } -> std::same_as<G>;
        { graph.set(nodeType, attribute) } -> std::same_as<G>;
        { graph.set(edgeType, attribute) } -> std::same_as<G>;
        { graph.set(group, attribute) } -> std::same_as<G>;
        { graph.setGraphAttribute(attribute) } -> std::same_as<G>;
    };

template <typename G>
concept AttributeRegistry = requires(const G& graph, const AttributeId& id, const AttributeDefinition& definition) {
    { graph.find(id) } -> std::same_as<std::optional<AttributeDefinition>>;
    { graph.define(definition) } -> std::same_as<G>;
};

/// The element's effective value read as `A`.
template <AttributeType A, GetAttribute G, typename Element>
requires requires(const G& graph, const Element& element, const AttributeDefinition& attribute) {
    { graph.get(element, attribute) } -> std::same_as<std::string>;
}
[[nodiscard]] A get(const G& graph, const Element& element, const TypedAttributeDefinition<A>& attribute) {
    return zgraph::fromString<A>(graph.get(element, attribute.asDefinition()));
}

/// The element's value set to the text, unchecked, through the element's setter.
template <typename G, typename Element>
requires SetAttribute<std::remove_cvref_t<G>> && requires(G&& graph, const Element& element, const Attribute& a) {
    std::forward<G>(graph).set(element, a);
}
[[nodiscard]] std::remove_cvref_t<G> set(G&& graph, const Element& element, const AttributeDefinition& attribute,
                           std::string value) {
    return std::forward<G>(graph).set(element, attribute.attributeFromString(std::move(value)));
}

/// The element's value set to the value's text form.
template <typename G, typename Element, AttributeType A>
requires SetAttribute<std::remove_cvref_t<G>> && requires(G&& graph, const Element& element, const Attribute& a) {
    std::forward<G>(graph).set(element, a);
}
[[nodiscard]] std::remove_cvref_t<G> set(G&& graph, const Element& element, const TypedAttributeDefinition<A>& attribute,
                           const std::type_identity_t<A>& value) {
    return std::forward<G>(graph).set(element, attribute.attribute(value));
}

template <typename G>
requires SetAttribute<std::remove_cvref_t<G>>
std::remove_cvref_t<G> setGraphAttribute(G&& graph, const AttributeDefinition& attribute, std::string value) {
    return std::forward<G>(graph).setGraphAttribute(attribute.attributeFromString(std::move(value)));
}

template <typename G, AttributeType A>
requires SetAttribute<std::remove_cvref_t<G>>
std::remove_cvref_t<G> setGraphAttribute(G&& graph, const TypedAttributeDefinition<A>& attribute,
                                         const std::type_identity_t<A>& value) {
    return std::forward<G>(graph).setGraphAttribute(attribute.attribute(value));
}

} // namespace zgraph
