#pragma once
// The installer every built-in notation shares, driven by the notation's own tables: node types in
// table order, each node type's look in the order the notation writes it, edge types, their
// attributes, then the graph attributes. What one notation does beyond that (defining an attribute
// module first, adding group types last) it does around `install`.
//
//     ZGraph installed = install(std::move(graph), NotationTables{
//         .nodeTypes = {{"Idea", accentStripCard(ideaFill(), ideaBorder(), ideaText(), "!", "Idea")}},
//         .edgeTypes = {EdgeType("leads_to", "Idea", "Idea")},
//         .graphAttributes = {Attributes::Group::diagramLogic().attribute(DiagramLogic::noLogic)},
//     });
//
// The graph is taken by value and edited in place, write after write; the first ZError leaves
// `install` and the caller keeps the graph it passed in.
#include "foundation/attribute_definition.hpp"
#include "foundation/base_edge.hpp"
#include "foundation/identifier.hpp"
#include "model/zgraph.hpp"

#include <utility>
#include <vector>

namespace zgraph::Notations {

/// A node type and the attribute values that draw it, in the order they are written.
struct NodeTypeLook {
    NodeTypeId type;
    std::vector<Attribute> attributes;
};

/// One value written on an edge type.
struct EdgeTypeAttribute {
    EdgeTypeId edgeType;
    Attribute attribute;
};

/// What a notation installs, each list in its writing order.
struct NotationTables {
    std::vector<NodeTypeLook> nodeTypes;
    std::vector<EdgeType> edgeTypes;
    std::vector<EdgeTypeAttribute> edgeTypeAttributes;
    std::vector<Attribute> graphAttributes;
};

/// Writes the look's attributes on its node type, in order; the attribute store's ZErrors pass.
[[nodiscard]] ZGraph withLook(ZGraph graph, const NodeTypeLook& look);

/// Adds every node type, then writes every look, then adds every edge type, writes the edge-type
/// attributes and sets the graph attributes. ZError nodeTypeAlreadyExists, idCollision,
/// edgeTypeAlreadyExists, nodeTypeNotFound and the attribute store's, at the first failure.
[[nodiscard]] ZGraph install(ZGraph graph, const NotationTables& tables);

} // namespace zgraph::Notations
