/*
 * Supplies the default behaviour of the graph protocols. MutableGraph forwards its logic, kind and
 * switches to its parent graph. The module-wide rule picks Directed or Bi-directional from the
 * graph kind. isStrictConform guards new edges, and reset deletes a graph's contents inside one
 * undo group.
 */
#include "legacy/model/graph.hpp"

#include "legacy/model/cluster.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"

#include <algorithm>
#include <vector>

namespace ZembrelDataModel {

EdgeTypeDeterminor Graph::determineNewEdgeType() const { return stdEdgeTypeDeterminor(); }

// The argument is discarded, so determineNewEdgeType keeps returning the module-wide rule.
void MutableGraph::setDetermineNewEdgeType(EdgeTypeDeterminor) {}

// A top-level graph is its own parent, so without an override these forwarders would call
// themselves without end.
GraphLogic MutableGraph::logic() const { return parentGraph().logic(); }
void MutableGraph::setLogic(GraphLogic logic) { parentGraph().setLogic(logic); }
GraphType MutableGraph::graphType() const { return parentGraph().graphType(); }
void MutableGraph::setGraphType(GraphType type) { parentGraph().setGraphType(type); }
bool MutableGraph::careAboutMultiplicity() const { return parentGraph().careAboutMultiplicity(); }
void MutableGraph::setCareAboutMultiplicity(bool value) { parentGraph().setCareAboutMultiplicity(value); }
bool MutableGraph::careAboutRecommendations() const { return parentGraph().careAboutRecommendations(); }
void MutableGraph::setCareAboutRecommendations(bool value) { parentGraph().setCareAboutRecommendations(value); }
bool MutableGraph::ignoreRecommendations() const { return parentGraph().ignoreRecommendations(); }

EdgeTypeDeterminor& stdEdgeTypeDeterminor() {
    // The static is handed out by reference, so a host that assigns to it changes the rule for
    // every later Graph::determineNewEdgeType.
    static EdgeTypeDeterminor determinor = [](MutableGraph& graph, Node&, Node&) {
        switch (graph.graphType()) {
        case GraphType::nonStrictNonDirected:
        case GraphType::strictNonDirected:
            return EdgeType::biDirectional;
        // Covers the directed kinds and any stored number that is no GraphType.
        default:
            return EdgeType::directed;
        }
    };
    return determinor;
}

bool isStrictConform(const MutableGraph& graph, const Node& from, const Node& to) {
    const EntitySet<Node> nodes = graph.nodes();
    // Membership is tested first, so a node outside the graph fails even in a non-strict graph;
    // every kind other than the two non-strict ones, an unknown number included, goes on to the
    // duplicate check.
    if (!nodes.contains(&from) || !nodes.contains(&to)) return false;
    const GraphType type = graph.graphType();
    if (type == GraphType::nonStrictDirected || type == GraphType::nonStrictNonDirected) return true;
    const auto outgoing = from.outgoing();
    if (std::ranges::any_of(outgoing, [&](const Edge* edge) { return edge->nodeTo() == &to; })) return false;
    const auto incoming = to.incoming();
    // Both sides' records are searched, so an edge from this source to this target that shows up
    // only in the target's incoming set also refuses the pair.
    return std::ranges::none_of(incoming, [&](const Edge* edge) { return edge->nodeFrom() == &from; });
}

void reset(MutableGraph& graph) {
    graph.beginUndoGrouping();
    // Deleting only marks the objects; the stored sets lose them when the group closes and the
    // pending changes are processed, so they are walked as they are, without copies.
    for (Node* node : graph.nodes()) node->deleteYourself();
    for (Edge* edge : graph.edges()) edge->deleteYourself();
    for (Cluster* cluster : graph.clusters()) cluster->deleteYourself();
    graph.endUndoGrouping();
}

} // namespace ZembrelDataModel
