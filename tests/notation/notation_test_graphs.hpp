#pragma once
// Small graphs for the notation framework's tests.
#include "model/zgraph.hpp"

#include <initializer_list>
#include <utility>

namespace zgraph::notation_test {

inline Edge edge(const char* id, const char* from, const char* to) {
    return Edge(EdgeId(id), NodeId(from), NodeId(to));
}

/// Nodes of the one node type V, joined by edges of the one edge type link: V -> V.
inline ZGraph linkGraph(std::initializer_list<const char*> nodes, std::initializer_list<Edge> edges) {
    const EdgeType link(EdgeTypeId("link"), NodeTypeId("V"), NodeTypeId("V"));
    ZGraph g = ZGraph().add(NodeTypeId("V")).add(link);
    for (const char* node : nodes)
        g = std::move(g).add(NodeId(node), NodeTypeId("V"));
    for (const Edge& e : edges)
        g = std::move(g).add(e, link);
    return g;
}

} // namespace zgraph::notation_test
