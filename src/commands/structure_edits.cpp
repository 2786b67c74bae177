/*
 * Builds the structure edits on the id minting and node adding of new_identifiers. Each edit mints
 * its ids on the graph as it stands at that step, adds any new node through addingNewNode and then
 * adds the edges, moving one ZGraph value through every step. Edge types come from the caller,
 * else from the known-type query or the fallback edge type.
 */
#include "commands/structure_edits.hpp"

#include "commands/edge_candidates.hpp"
#include "commands/edge_edits.hpp"
#include "commands/new_identifiers.hpp"

#include <vector>

namespace zgraph {

using EdgeEditSteps::fallbackEdgeType;

namespace {

// The given type, else the first known one between the types, else their fallback type.
EdgeType firstFitting(ZGraph& graph, const std::optional<EdgeType>& given, const NodeTypeId& from, const NodeTypeId& to) {
    // An explicit type wins and is not checked against the two node types here.
    if (given)
        return *given;
    std::vector<EdgeType> known = knownEdgeTypes(graph, from, to);
    if (!known.empty())
        return std::move(known.front());
    return fallbackEdgeType(graph, from, to);
}

} // namespace

std::pair<ZGraph, std::optional<NodeId>> splitting(ZGraph graph, const EdgeId& edge, const NodeTypeId& into,
                                                   const std::optional<EdgeType>& incoming,
                                                   const std::optional<EdgeType>& outgoing) {
    std::optional<Edge> split = graph.get(edge);
    if (!split)
        return {std::move(graph), std::nullopt};
    NodeTypeId a = graph.nodeType(split->from);
    NodeTypeId b = graph.nodeType(split->to);
    NodeId middle = newNodeId(graph, into);
    std::optional<Group> placement = graph.group(edge);
    // Only the edge's own values are saved, so the new incoming edge does not take inherited or
    // default values as its own.
    ValueTable saved = graph.getOwnAttributes(edge);
    // The old edge is gone before the types are chosen, so the known-type queries see the graph
    // without it.
    graph = std::move(graph).delete_(edge);
    EdgeType incomingType = firstFitting(graph, incoming, a, into);
    EdgeType outgoingType = firstFitting(graph, outgoing, into, b);

    ZNewNode added = addingNewNode(std::move(graph), std::move(middle), into, placement);
    graph = std::move(added.graph);
    // Each edge id is minted after the node is in the graph, on the graph as it then stands: ends
    // a and b with a new node question_1 give a_question_1 and question_1_b.
    const Edge in(newEdgeId(graph, split->from, added.node), split->from, added.node);
    graph = std::move(graph).add(in, incomingType);
    // The saved values go onto the incoming edge only, once it exists; the outgoing edge starts
    // with no values of its own.
    graph = set(std::move(graph), in.id, saved);
    const Edge out(newEdgeId(graph, added.node, split->to), added.node, split->to);
    graph = std::move(graph).add(out, outgoingType);
    return {std::move(graph), std::move(added.editHint)};
}

ZGraph connecting(ZGraph graph, const NodeId& from, const NodeId& to, const std::optional<EdgeType>& using_) {
    std::optional<EdgeType> type = using_;
    if (!type) {
        NodeTypeId a = graph.nodeType(from);
        NodeTypeId b = graph.nodeType(to);
        type = fallbackEdgeType(graph, a, b);
    }
    const Edge edge(newEdgeId(graph, from, to), from, to);
    return std::move(graph).add(edge, *type);
}

std::pair<ZGraph, std::optional<NodeId>> addingRelated(ZGraph graph, const NodeId& to, const NodeTypeId& ofType,
                                                       const std::optional<EdgeType>& using_, bool outgoing) {
    NodeTypeId anchorType = graph.nodeType(to);
    std::optional<Group> placement = graph.group(to);
    NodeId node = newNodeId(graph, ofType);
    ZNewNode added = addingNewNode(std::move(graph), std::move(node), ofType, placement);
    graph = std::move(added.graph);
    // With outgoing true the edge runs from the anchor to the new node and the fallback is asked
    // for (anchorType, ofType); otherwise both the ends and the pair are reversed.
    const NodeId& from = outgoing ? to : added.node;
    const NodeId& target = outgoing ? added.node : to;
    EdgeType type = using_ ? *using_
                           : fallbackEdgeType(graph, outgoing ? anchorType : ofType, outgoing ? ofType : anchorType);
    // Named as it stands, without looking for a free id: a taken one fails the add.
    const Edge edge(EdgeId(from.id + "_" + target.id), from, target);
    graph = std::move(graph).add(edge, type);
    return {std::move(graph), std::move(added.editHint)};
}

} // namespace zgraph
