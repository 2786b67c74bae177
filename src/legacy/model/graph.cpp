#include "legacy/model/graph.hpp"

namespace ZembrelDataModel {

EdgeTypeDeterminor& stdEdgeTypeDeterminor() {
    static EdgeTypeDeterminor determinor = [](MutableGraph& graph, Node&, Node&) {
        switch (graph.graphType()) {
        case GraphType::nonStrictNonDirected:
        case GraphType::strictNonDirected:
            return EdgeType::biDirectional;
        default:
            return EdgeType::directed;
        }
    };
    return determinor;
}

} // namespace ZembrelDataModel
