#pragma once
// The few standard attribute definitions that the graph document itself needs: the three item
// orders that every graph defines at construction and stamps on each node, edge and group, and
// the group label that names the graph in its debug description. They are the same definitions
// as the entries of the standard node, edge and group catalogues; once those catalogues exist,
// these accessors should hand out the catalogues' entries instead.
#include "foundation/attribute_definition.hpp"
#include "foundation/attribute_target.hpp"

#include <cstdint>
#include <string>

namespace zgraph::ItemOrderAttributes {

inline const TypedAttributeDefinition<std::int64_t>& node() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "node.itemOrder",
        .name = "Item Order",
        .description = "Order in which this node was added to the graph",
        .defaultValue = -1,
        .kind = AttributeKind::transient,
        .target = AttributeTarget::node};
    return definition;
}

inline const TypedAttributeDefinition<std::int64_t>& edge() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "edge.itemOrder",
        .name = "Item Order",
        .description = "Order in which this edge was added to the graph",
        .defaultValue = -1,
        .kind = AttributeKind::transient,
        .target = AttributeTarget::edge};
    return definition;
}

inline const TypedAttributeDefinition<std::int64_t>& group() {
    static const TypedAttributeDefinition<std::int64_t> definition{
        .id = "group.itemOrder",
        .name = "Item Order",
        .description = "Order in which this group was added to the graph",
        .defaultValue = -1,
        .kind = AttributeKind::transient,
        .target = AttributeTarget::graph};
    return definition;
}

/// The untyped forms of the three, built once: every add of a node, edge or group stamps one.
inline const AttributeDefinition& untypedNode() {
    static const AttributeDefinition definition = node().asDefinition();
    return definition;
}
inline const AttributeDefinition& untypedEdge() {
    static const AttributeDefinition definition = edge().asDefinition();
    return definition;
}
inline const AttributeDefinition& untypedGroup() {
    static const AttributeDefinition definition = group().asDefinition();
    return definition;
}

/// The group label; on the root group it is the graph's name.
inline const TypedAttributeDefinition<std::string>& groupLabel() {
    static const TypedAttributeDefinition<std::string> definition{
        .id = "group.label",
        .name = "labeltext",
        .description = "Name/Label of the Group of Nodes (only visible if \"Render Group Together\" is true",
        .defaultValue = "",
        .kind = AttributeKind::persistent,
        .target = AttributeTarget::graph};
    return definition;
}

} // namespace zgraph::ItemOrderAttributes
