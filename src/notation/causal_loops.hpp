#pragma once
// Cycles read as loops of a causal loop diagram: a loop's polarity follows from the loop styles of
// its edges, its turning direction from the layout a host's layout engine stored in the graph.
//
//     for (const TLoop& loop : TLoop::fromCycles(CycleAnalysis::analyze(graph).cycles, graph))
//         show(loop.loopStyle, loop.loopDirection(graph));
#include "foundation/base_edge.hpp"
#include "foundation/geometry.hpp"
#include "foundation/identifier.hpp"
#include "foundation/readable_names.hpp"
#include "foundation/zerror.hpp"
#include "model/attribute_access.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"
#include "notation/loop_style.hpp"
#include "style/edge_layout.hpp"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace zgraph {

enum class LoopDirection { clockwise, counterClockwise, error };

template <> struct ReadableNames<LoopDirection> {
    static constexpr std::string_view typeName = "LoopDirection";
    static constexpr std::array<ReadableCase<LoopDirection>, 3> cases{{
        {.case_ = LoopDirection::clockwise, .readableName = "Clockwise", .value = "clockwise"},
        {.case_ = LoopDirection::counterClockwise, .readableName = "CounterClockwise", .value = "counterClockwise"},
        {.case_ = LoopDirection::error, .readableName = "Error", .value = "error"},
    }};
};

/// A loop's polarity after one more link: a link without a style makes it none for good, a
/// balancing link turns it around, a reinforcing one keeps it.
[[nodiscard]] LoopStyle polarityAfter(LoopStyle loop, LoopStyle link) noexcept;

/// The turn of the closed polygon through the points, by the sign of the sum of
/// (x[i+1] − x[i]) × (y[i+1] + y[i]) over the coordinates as stored. The sign reads the turn as
/// seen with y growing downward, as layouts are drawn on screen: (0,0), (1,0), (0,1) is clockwise.
/// A sum of zero or one that is not a number gives error.
[[nodiscard]] LoopDirection turnDirection(const std::vector<ZPoint>& points) noexcept;

struct TLoop {
    /// In path order.
    std::vector<Edge> edges;
    /// For loops made from cycles: the source of each edge.
    std::vector<NodeId> nodes;
    /// Reinforcing with an even number of balancing edges, balancing with an odd one, none as soon
    /// as any edge has no style (or one that cannot be read).
    LoopStyle loopStyle = LoopStyle::reinforcing;

    template <GetAttribute G>
    TLoop(std::vector<Edge> loopEdges, std::vector<NodeId> loopNodes, const G& getter)
        : edges(std::move(loopEdges)), nodes(std::move(loopNodes)) {
        for (const Edge& edge : edges) {
            if (loopStyle == LoopStyle::none)
                break;
            loopStyle = polarityAfter(loopStyle, zgraph::loopStyle(edge, getter));
        }
    }

    /// One loop per cycle, in order.
    template <GetAttribute G>
    [[nodiscard]] static std::vector<TLoop> fromCycles(const std::vector<std::vector<Edge>>& cycles, const G& getter) {
        std::vector<TLoop> loops;
        loops.reserve(cycles.size());
        for (const auto& cycle : cycles) {
            std::vector<NodeId> sources;
            sources.reserve(cycle.size());
            for (const Edge& edge : cycle)
                sources.push_back(edge.from);
            loops.emplace_back(cycle, std::move(sources), getter);
        }
        return loops;
    }

    /// The loop's turn through its edges' spline ends (first and last point of each edge with a
    /// readable layout), or through its nodes' positions when the edges give two points or fewer.
    /// Error for fewer than two edges, a node position that cannot be read, fewer than three node
    /// points, or a turn that turnDirection cannot tell.
    template <GetAttribute G> [[nodiscard]] LoopDirection loopDirection(const G& reader) const {
        if (edges.size() < 2)
            return LoopDirection::error;
        std::vector<ZPoint> points;
        for (const Edge& edge : edges) {
            try {
                const EdgeLayoutData layout = zgraph::get(reader, edge.id, Attributes::Edge::layoutData());
                if (!layout.splinePoints.empty()) {
                    points.push_back(layout.splinePoints.front());
                    points.push_back(layout.splinePoints.back());
                }
            } catch (const ZError&) {
                // An edge without a layout adds no points.
            }
        }
        if (points.size() <= 2) {
            points.clear();
            for (const NodeId& node : nodes) {
                try {
                    points.push_back(zgraph::get(reader, node, Attributes::Node::layoutedPos()));
                } catch (const ZError&) {
                    return LoopDirection::error;
                }
            }
            if (points.size() < 3)
                return LoopDirection::error;
        }
        return turnDirection(points);
    }

    friend bool operator==(const TLoop&, const TLoop&) = default;
};

} // namespace zgraph

template <> struct std::hash<zgraph::TLoop> {
    [[nodiscard]] std::size_t operator()(const zgraph::TLoop& loop) const noexcept;
};
