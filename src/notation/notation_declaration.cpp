/*
 * Three installer steps, each taking a graph by value and passing it through one ZGraph edit after
 * another, in list order; each edit's result replaces the graph before the next edit.
 */
#include "notation/notation_declaration.hpp"

#include "model/attributes_group.hpp"

namespace zgraph {

ZGraph addNodeTypes(ZGraph graph, const std::vector<NodeTypeId>& nodeTypes) {
    for (const NodeTypeId& type : nodeTypes)
        graph = std::move(graph).add(type);
    return graph;
}

ZGraph addEdgeTypes(ZGraph graph, const std::vector<EdgeType>& edgeTypes) {
    for (const EdgeType& type : edgeTypes)
        graph = std::move(graph).add(type);
    return graph;
}

ZGraph settingDiagramLogic(ZGraph graph, DiagramLogic logic) {
    return std::move(graph).setGraphAttribute(Attributes::Group::diagramLogic().attribute(logic));
}

} // namespace zgraph
