/*
 * Computes which edge types fit between two nodes. candidatesBetween first types both ends, then
 * counts the existing edges that leave a or enter b, skipping one edge if asked. It returns
 * nothing when a's total-out or b's total-in limit is already reached. Otherwise it filters the
 * known edge types by their per-source, per-target and same-pair limits. connectCandidates counts
 * every edge. reattachCandidates leaves the moved edge out and keeps its unmoved end in place.
 */
#include "commands/connect_candidates.hpp"

#include "commands/edge_candidates.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace zgraph {

using CandidateLookups::limit;
using CandidateLookups::typeOf;

namespace {

// The existing edges that count for a new edge from a to b: the moved edge, if any, left out.
struct EdgeCounts {
    // An edge from a to b sets both flags. When a equals b, a self-loop on that node also sets
    // both.
    struct Counted {
        bool leavesA, entersB;
        std::optional<EdgeTypeId> type;
    };
    std::vector<Counted> edges;
    std::int64_t leavingA = 0, enteringB = 0;

    // Counts the recorded edges of the given type that also pass `which`. An edge whose type could
    // not be read never matches.
    std::int64_t count(const EdgeTypeId& type, bool (*which)(const Counted&)) const {
        return std::count_if(edges.begin(), edges.end(),
                             [&](const Counted& c) { return c.type && *c.type == type && which(c); });
    }
};

// Edges touching neither end are skipped. For example, with a different from b, an edge a→b adds
// one to both leavingA and enteringB and is recorded once.
EdgeCounts countEdges(const ZGraph& graph, const NodeId& a, const NodeId& b, const EdgeId* leftOut) {
    EdgeCounts counts;
    for (const Edge& edge : graph.edges()) {
        if (leftOut && edge.id == *leftOut)
            continue;
        bool leavesA = edge.from == a, entersB = edge.to == b;
        if (!leavesA && !entersB)
            continue;
        counts.leavingA += leavesA ? 1 : 0;
        counts.enteringB += entersB ? 1 : 0;
        counts.edges.push_back({leavesA, entersB, typeOf(graph, edge.id)});
    }
    return counts;
}

// A missing limit never blocks. A count equal to the limit already blocks: with a limit of 2 and 2
// edges, there is no room for a third.
bool atLimit(std::optional<std::int64_t> max, std::int64_t used) {
    return max && used >= *max;
}

std::vector<EdgeType> candidatesBetween(const ZGraph& graph, const NodeId& a, const NodeId& b,
                                        const EdgeId* leftOut) {
    std::optional<NodeTypeId> typeA = typeOf(graph, a);
    std::optional<NodeTypeId> typeB = typeOf(graph, b);
    if (!typeA || !typeB)
        return {};
    const EdgeCounts counts = countEdges(graph, a, b, leftOut);
    // These checks come before any per-type filtering, because a node already at its total limit
    // admits no new edge of any type.
    if (atLimit(limit(graph, *typeA, Attributes::Node::totalOutMax()), counts.leavingA) ||
        atLimit(limit(graph, *typeB, Attributes::Node::totalInMax()), counts.enteringB))
        return {};
    std::vector<EdgeType> result = knownEdgeTypes(graph, *typeA, *typeB);
    // A type is dropped as soon as one of its limits is reached: edges of that type leaving a,
    // entering b, or going from a to b.
    std::erase_if(result, [&](const EdgeType& t) {
        return atLimit(limit(graph, t.id, Attributes::Edge::perSourceMax()),
                       counts.count(t.id, [](const EdgeCounts::Counted& c) { return c.leavesA; })) ||
               atLimit(limit(graph, t.id, Attributes::Edge::perTargetMax()),
                       counts.count(t.id, [](const EdgeCounts::Counted& c) { return c.entersB; })) ||
               atLimit(limit(graph, t.id, Attributes::Edge::samePairMax()),
                       counts.count(t.id, [](const EdgeCounts::Counted& c) { return c.leavesA && c.entersB; }));
    });
    return result;
}

} // namespace

std::vector<EdgeType> connectCandidates(const ZGraph& graph, const NodeId& from, const NodeId& to) {
    return candidatesBetween(graph, from, to, nullptr);
}

std::vector<EdgeType> reattachCandidates(const ZGraph& graph, const EdgeId& edge, ZEdgeEnd end, const NodeId& to) {
    // An edge the graph does not hold has no candidates.
    std::optional<Edge> moved = graph.get(edge);
    if (!moved)
        return {};
    // Leaving the moved edge out of the counts answers as the graph without it would.
    if (end == ZEdgeEnd::to)
        return candidatesBetween(graph, moved->from, to, &moved->id);
    // Moving the from end makes `to` the new source, while the target stays the edge's current
    // target.
    return candidatesBetween(graph, to, moved->to, &moved->id);
}

} // namespace zgraph
