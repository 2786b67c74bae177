/*
 * Holds the non-template parts of the causal loop code: the polarity rule for one more link, the
 * signed-sum turn test and the hash of a TLoop. The hash mixes the edge count, each edge's id and
 * both ends, the node count, each node and the loop style.
 */
#include "notation/causal_loops.hpp"

#include "foundation/hash.hpp"

#include <functional>

namespace zgraph {

LoopStyle polarityAfter(LoopStyle loop, LoopStyle link) noexcept {
    if (loop == LoopStyle::none || link == LoopStyle::none)
        return LoopStyle::none;
    if (link == LoopStyle::balancing)
        return loop == LoopStyle::balancing ? LoopStyle::reinforcing : LoopStyle::balancing;
    return loop;
}

LoopDirection turnDirection(const std::vector<ZPoint>& points) noexcept {
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ZPoint& p = points[i];
        const ZPoint& q = points[(i + 1) % points.size()];
        // For (0,0), (0,1), (1,0) the terms are 0, 1 and 0, so the sum is 1 and the turn is
        // counterClockwise.
        sum += (q.x - p.x) * (q.y + p.y);
    }
    if (sum > 0)
        return LoopDirection::counterClockwise;
    if (sum < 0)
        return LoopDirection::clockwise;
    return LoopDirection::error; // zero, or not a number
}

} // namespace zgraph

std::size_t std::hash<zgraph::TLoop>::operator()(const zgraph::TLoop& loop) const noexcept {
    using zgraph::hashCombine;
    // Seeding with the edge count, and mixing in the node count before the nodes, keeps the
    // boundary between the two lists in the hash.
    std::size_t h = std::hash<std::size_t>{}(loop.edges.size());
    for (const auto& edge : loop.edges) {
        h = hashCombine(h, std::hash<zgraph::EdgeId>{}(edge.id));
        h = hashCombine(h, std::hash<zgraph::NodeId>{}(edge.from));
        h = hashCombine(h, std::hash<zgraph::NodeId>{}(edge.to));
    }
    h = hashCombine(h, loop.nodes.size());
    for (const auto& node : loop.nodes)
        h = hashCombine(h, std::hash<zgraph::NodeId>{}(node));
    return hashCombine(h, static_cast<std::size_t>(loop.loopStyle));
}
