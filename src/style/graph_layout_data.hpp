#pragma once
// A host layout engine's result for a whole graph: a position per node, a layout per edge, and the
// frame and label placement of each group and of the graph as a whole. Keys are identifier texts,
// ordered and compared as identifiers are.
#include "foundation/geometry.hpp"
#include "foundation/hash.hpp"
#include "style/edge_layout.hpp"
#include "text/text.hpp"

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace zgraph {

/// The layout of one group, or of the graph as a whole.
struct GroupLayoutData {
    ZRect boundingBox;
    std::optional<ZPoint> labelPosition = std::nullopt;
    std::optional<ZSize> labelSize = std::nullopt;

    friend bool operator==(const GroupLayoutData&, const GroupLayoutData&) = default;
};

struct GraphLayoutData {
    std::map<std::string, ZPoint, text::Less> nodePositions = {};
    std::map<std::string, EdgeLayoutData, text::Less> edgeLayouts = {};
    std::optional<GroupLayoutData> rootLayout = std::nullopt;
    std::map<std::string, GroupLayoutData, text::Less> groupLayouts = {};

    friend bool operator==(const GraphLayoutData&, const GraphLayoutData&) = default;
};

} // namespace zgraph

template <> struct std::hash<zgraph::GroupLayoutData> {
    [[nodiscard]] std::size_t operator()(const zgraph::GroupLayoutData& layout) const noexcept {
        std::size_t h = std::hash<zgraph::ZRect>{}(layout.boundingBox);
        h = zgraph::hashCombine(h, layout.labelPosition ? std::hash<zgraph::ZPoint>{}(*layout.labelPosition) : 0);
        return zgraph::hashCombine(h, layout.labelSize ? std::hash<zgraph::ZSize>{}(*layout.labelSize) : 0);
    }
};

template <> struct std::hash<zgraph::GraphLayoutData> {
    [[nodiscard]] std::size_t operator()(const zgraph::GraphLayoutData& layout) const noexcept {
        std::size_t h = 0;
        for (const auto& [id, point] : layout.nodePositions)
            h = zgraph::hashCombine(h, zgraph::hashCombine(zgraph::text::hash(id), std::hash<zgraph::ZPoint>{}(point)));
        for (const auto& [id, edge] : layout.edgeLayouts)
            h = zgraph::hashCombine(h, zgraph::hashCombine(zgraph::text::hash(id), std::hash<zgraph::EdgeLayoutData>{}(edge)));
        h = zgraph::hashCombine(h, layout.rootLayout ? std::hash<zgraph::GroupLayoutData>{}(*layout.rootLayout) : 0);
        for (const auto& [id, group] : layout.groupLayouts)
            h = zgraph::hashCombine(h, zgraph::hashCombine(zgraph::text::hash(id), std::hash<zgraph::GroupLayoutData>{}(group)));
        return h;
    }
};
