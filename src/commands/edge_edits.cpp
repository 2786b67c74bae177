#include "commands/edge_edits.hpp"

#include "commands/edge_candidates.hpp"
#include "foundation/command_id.hpp"
#include "foundation/zerror.hpp"
#include "model/graph_export_order_preservation.hpp"

#include <string>
#include <vector>


namespace zgraph {

namespace EdgeEditSteps {

EdgeType fallbackEdgeType(ZGraph& graph, const NodeTypeId& from, const NodeTypeId& to) {
    // The graph's own maker would register a missing end type as a side effect, turning a retype
    // or split to a type that does not exist into one that creates it.
    graph.ensureExists(from);
    graph.ensureExists(to);
    // It checks everything before it changes the graph, so a failure leaves `graph` as it was.
    auto [withFallback, fallback] = std::move(graph).ensureUnknownEdgeType(from, to);
    graph = std::move(withFallback);
    return std::move(fallback);
}

} // namespace EdgeEditSteps

using EdgeEditSteps::fallbackEdgeType;

namespace {

// The one way an edge changes its ends: delete, add through every check of the add, write back.
ZGraph readd(ZGraph graph, const Edge& changed, const EdgeType& edgeType) {
    ValueTable saved = graph.getOwnAttributes(changed.id);
    graph = std::move(graph).delete_(changed.id);
    graph = std::move(graph).add(changed, edgeType);
    return set(std::move(graph), changed.id, saved);
}

// The edge's type must be in the metagraph and join the types its ends have now.
void checkFits(const ZGraph& graph, const EdgeId& edge) {
    EdgeType type = graph.edgeType(edge);
    const Edge ends = *graph.get(edge);
    NodeTypeId fromType = graph.nodeType(ends.from);
    NodeTypeId toType = graph.nodeType(ends.to);
    graph.ensureEdgeTypeFits(type, fromType, toType);
}

} // namespace

ZGraph reattach(ZGraph graph, const EdgeId& edge, const std::optional<NodeId>& from, const std::optional<NodeId>& to,
                const EdgeType& edgeType) {
    std::optional<Edge> current = graph.get(edge);
    if (!current)
        throw ZError::edgeNotFound(edge);
    return readd(std::move(graph), Edge(*current, from, to), edgeType);
}

ZGraph set(ZGraph graph, const EdgeId& edge, const ValueTable& attributes) {
    for (const auto& [id, value] : attributes) {
        if (std::optional<AttributeDefinition> definition = graph.find(id))
            graph = std::move(graph).set(edge, Attribute(std::move(*definition), value));
    }
    return graph;
}

ZGraph reversing(ZGraph graph, const EdgeId& edge, const EdgeType& as) {
    std::optional<Edge> current = graph.get(edge);
    if (!current)
        return graph;
    return readd(std::move(graph), Edge(current->id, current->to, current->from), as);
}

ZGraph reversingWithUnknownType(ZGraph graph, const EdgeId& edge) {
    std::optional<Edge> current = graph.get(edge);
    if (!current)
        return graph;
    NodeTypeId toType = graph.nodeType(current->to);
    NodeTypeId fromType = graph.nodeType(current->from);
    EdgeType fallback = fallbackEdgeType(graph, toType, fromType);
    return readd(std::move(graph), Edge(current->id, current->to, current->from), fallback);
}

ZGraph reattaching(ZGraph graph, const EdgeId& edge, ZEdgeEnd end, const NodeId& to,
                   const std::optional<EdgeType>& using_) {
    std::optional<Edge> current = graph.get(edge);
    if (!current)
        return graph;
    Edge changed = end == ZEdgeEnd::from ? Edge(*current, to, std::nullopt) : Edge(*current, std::nullopt, to);
    if (using_)
        return readd(std::move(graph), changed, *using_);
    NodeTypeId fromType = graph.nodeType(changed.from);
    NodeTypeId toType = graph.nodeType(changed.to);
    EdgeType fallback = fallbackEdgeType(graph, fromType, toType);
    return readd(std::move(graph), changed, fallback);
}

ZGraph retype(ZGraph graph, const NodeId& node, const NodeTypeId& to, std::span<const RetypeAssignment> edgeTypes) {
    // No type mapping may be recorded for an id that is not a node.
    graph.ensureExists(node);
    graph = std::move(graph).setNodeType(node, to);
    for (const RetypeAssignment& assignment : edgeTypes) {
        // The typed graph would map an id that is not an edge without a word.
        graph.ensureExists(assignment.edge);
        graph = std::move(graph).setEdgeType(assignment.edge, assignment.type.id);
    }
    for (const Edge& edge : edges(graph, node))
        checkFits(graph, edge.id);
    // A listed edge elsewhere was retyped too; it must fit as much as those at the node.
    for (const RetypeAssignment& assignment : edgeTypes) {
        const Edge listed = *graph.get(assignment.edge);
        if (listed.from != node && listed.to != node)
            checkFits(graph, assignment.edge);
    }
    return graph;
}

ZGraph retyping(ZGraph graph, const NodeId& node, const NodeTypeId& to, std::span<const EdgeTypeId> edgeTypes) {
    graph.ensureExists(node);
    const std::vector<Edge> here = GraphExportOrderPreservation::sortByItemOrder(edges(graph, node), graph);
    // The graph being built differs from the one passed in only by fallback edge types, which
    // knownEdgeTypes passes over, so the candidates read from it are those of the graph as it was.
    const std::string& target = node.id;
    std::vector<RetypeAssignment> assignments;
    std::size_t answered = 0;
    for (const Edge& edge : here) {
        std::optional<NodeTypeId> fromType = edge.from == node ? std::optional(to) : CandidateLookups::typeOf(graph, edge.from);
        std::optional<NodeTypeId> toType = edge.to == node ? std::optional(to) : CandidateLookups::typeOf(graph, edge.to);
        std::vector<EdgeType> candidates;
        if (fromType && toType)
            candidates = knownEdgeTypes(graph, *fromType, *toType);

        if (candidates.empty()) {
            if (!fromType)
                throw ZError::nodeWithoutNodeType(edge.from);
            if (!toType)
                throw ZError::nodeWithoutNodeType(edge.to);
            assignments.push_back({edge.id, fallbackEdgeType(graph, *fromType, *toType)});
        } else if (candidates.size() == 1) {
            assignments.push_back({edge.id, std::move(candidates.front())});
        } else {
            if (answered >= edgeTypes.size())
                throw ZError::commandAnswersMismatched(ZCommandID::changeType(), target);
            const EdgeTypeId& answer = edgeTypes[answered];
            std::optional<EdgeType> chosen = named(candidates, answer);
            if (!chosen)
                throw ZError::commandOptionNotOffered(ZCommandID::changeType(), target, answer.id);
            assignments.push_back({edge.id, std::move(*chosen)});
            ++answered;
        }
    }
    if (answered != edgeTypes.size())
        throw ZError::commandAnswersMismatched(ZCommandID::changeType(), target);
    return retype(std::move(graph), node, to, assignments);
}

} // namespace zgraph
