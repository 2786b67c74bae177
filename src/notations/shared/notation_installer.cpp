/*
 * Writes a notation's tables onto a graph in a fixed sequence. Each step moves the graph into an
 * add or set call and takes back the graph that call returns, so each write sees all the earlier
 * ones.
 */
#include "notations/shared/notation_installer.hpp"

#include "notation/notation_declaration.hpp"

namespace zgraph::Notations {

// Attributes are written one at a time in list order, so when a look names the same attribute
// twice, the later value is what the graph keeps.
ZGraph withLook(ZGraph graph, const NodeTypeLook& look) {
    for (const Attribute& attribute : look.attributes)
        graph = std::move(graph).set(look.type, attribute);
    return graph;
}

// All node types are added before any look is written, so a look never targets a type that is
// still missing.
ZGraph install(ZGraph graph, const NotationTables& tables) {
    for (const NodeTypeLook& look : tables.nodeTypes)
        graph = std::move(graph).add(look.type);
    for (const NodeTypeLook& look : tables.nodeTypes)
        graph = withLook(std::move(graph), look);
    // Edge types go in only after every node type exists, because their endpoints name node types;
    // the whole list is passed in one call.
    graph = zgraph::addEdgeTypes(std::move(graph), tables.edgeTypes);
    for (const EdgeTypeAttribute& value : tables.edgeTypeAttributes)
        graph = std::move(graph).set(value.edgeType, value.attribute);
    for (const Attribute& attribute : tables.graphAttributes)
        graph = std::move(graph).setGraphAttribute(attribute);
    return graph;
}

} // namespace zgraph::Notations
