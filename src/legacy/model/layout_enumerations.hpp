#pragma once
// The layout and logic settings that legacy documents store as raw numbers: the layout direction,
// diagram logic and graph kind, the edge routing, layout engine and placement bias, with the
// readable names of the legacy editor's menus. Operations on them are defined on the cases; for a
// stored number that is no case they answer an empty text or false (raw_enum.hpp).
#include "legacy/model/raw_enum.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace ZembrelDataModel {

/// The direction in which a diagram flows (Canvas.direction).
enum class ModelDirection : std::int64_t { rightToLeft = 0, leftToRight = 1, bottomToTop = 2, topToBottom = 3 };

} // namespace ZembrelDataModel

template <> struct zgraph::ReadableNames<ZembrelDataModel::ModelDirection> {
    static constexpr std::string_view typeName = "ModelDirection";
    using D = ZembrelDataModel::ModelDirection;
    static constexpr std::array<ReadableCase<D>, 4> cases{{
        {.case_ = D::rightToLeft, .readableName = "Right to Left"},
        {.case_ = D::leftToRight, .readableName = "Left to Right"},
        {.case_ = D::bottomToTop, .readableName = "Bottom to Top"},
        {.case_ = D::topToBottom, .readableName = "Top to Bottom"},
    }};
    // The editor's menu has a fifth entry, for the number 4, which no case has.
    static constexpr std::array<std::string_view, 1> namesBeyondCases{"MindMap"};
};

namespace ZembrelDataModel {

/// Right to Left or Left to Right.
bool isHorizontal(ModelDirection direction) noexcept;
/// Bottom to Top or Top to Bottom.
bool isVertical(ModelDirection direction) noexcept;
/// The other direction on the same axis; a number that is no direction is returned unchanged.
ModelDirection opposite(ModelDirection direction) noexcept;
bool isOpposite(ModelDirection direction, ModelDirection other) noexcept;
bool isSameDirection(ModelDirection direction, ModelDirection other) noexcept;
/// Whether `direction` is the one perpendicular direction listed for `other` (Right to Left: Top
/// to Bottom; Left to Right: Bottom to Top; Bottom to Top: Right to Left; Top to Bottom: Left to
/// Right). Not symmetric.
bool is90Degrees(ModelDirection direction, ModelDirection other) noexcept;

/// How the predecessors of a node combine (Database.logic).
enum class GraphLogic : std::int64_t { noLogic = 0, sufficientCause = 1, necessaryCondition = 2 };

} // namespace ZembrelDataModel

// The tool tips are the legacy editor's texts, spelling included.
template <> struct zgraph::ReadableNames<ZembrelDataModel::GraphLogic> {
    static constexpr std::string_view typeName = "GraphLogic";
    using L = ZembrelDataModel::GraphLogic;
    static constexpr std::array<ReadableCase<L>, 3> cases{{
        {.case_ = L::noLogic, .readableName = "None", .toolTip = "Don't use any particular logic"},
        {.case_ = L::sufficientCause,
         .readableName = "Sufficient Cause",
         .toolTip = "'Sufficient Cause' logic means that each predecessor is enough (=sufficient) to achieve the "
                    "successor. So, if any predecessor is valid then the successors are valid, too."},
        {.case_ = L::necessaryCondition,
         .readableName = "Necessary Condition",
         .toolTip = "'Necessary Condition' logic means that each predessor is needed to achieve the successor but "
                    "not necessarily sufficient. So, only if all predessors are valid is the successor also valid."},
    }};
};

namespace ZembrelDataModel {

/// "points at", "sufficient causes", "is necessary for".
std::string_view relationshipName(GraphLogic logic) noexcept;
/// "connection", "sufficient cause", "necessary condition".
std::string_view connectionName(GraphLogic logic) noexcept;

/// Whether edges have a direction and whether two nodes may be joined more than once
/// (Canvas.graphType).
enum class GraphType : std::int64_t {
    nonStrictDirected = 0,
    strictDirected = 1,
    nonStrictNonDirected = 2,
    strictNonDirected = 3,
};

} // namespace ZembrelDataModel

template <> struct zgraph::ReadableNames<ZembrelDataModel::GraphType> {
    static constexpr std::string_view typeName = "GraphType";
    using G = ZembrelDataModel::GraphType;
    static constexpr std::array<ReadableCase<G>, 4> cases{{
        {.case_ = G::nonStrictDirected, .readableName = "Non-Strict Directed"},
        {.case_ = G::strictDirected, .readableName = "Strict Directed"},
        {.case_ = G::nonStrictNonDirected, .readableName = "Non-Strict Non-Directed"},
        {.case_ = G::strictNonDirected, .readableName = "Strict Non-Directed"},
    }};
};

namespace ZembrelDataModel {

/// Raw 1 and 3.
bool isStrict(GraphType type) noexcept;
/// Raw 0 and 1.
bool isDirected(GraphType type) noexcept;

/// How edges are routed (Canvas.edgeStyle).
enum class EdgeStyle : std::int64_t { curved = 0, lines = 1, polyLines = 2, orthogonal = 3, splines = 4 };

/// A routing with the name a Graphviz layout engine calls it by.
struct EdgeStyleCase : zgraph::ReadableCase<EdgeStyle> {
    std::string_view graphvizName;
};

} // namespace ZembrelDataModel

template <> struct zgraph::ReadableNames<ZembrelDataModel::EdgeStyle> {
    static constexpr std::string_view typeName = "EdgeStyle";
    using E = ZembrelDataModel::EdgeStyle;
    static constexpr std::array<ZembrelDataModel::EdgeStyleCase, 5> cases{{
        {{.case_ = E::curved, .readableName = "Curved"}, "curved"},
        {{.case_ = E::lines, .readableName = "Lines"}, "line"},
        {{.case_ = E::polyLines, .readableName = "PolyLines"}, "polyLine"},
        {{.case_ = E::orthogonal, .readableName = "Orthogonal"}, "ortho"},
        {{.case_ = E::splines, .readableName = "Splines"}, "spline"},
    }};
};

namespace ZembrelDataModel {

/// The name by which a Graphviz layout engine calls the routing; empty for a number that is no style.
std::string_view graphvizName(EdgeStyle style) noexcept;

/// The layout engine (Canvas.layoutEngine).
enum class Layouter : std::int64_t {
    layeredDot = 0,
    starNeato = 1,
    starFdp = 2,
    nop = 3,
    nop2 = 4,
    twopi = 5,
    systemThinking = 6,
};

} // namespace ZembrelDataModel

template <> struct zgraph::ReadableNames<ZembrelDataModel::Layouter> {
    static constexpr std::string_view typeName = "Layouter";
    using L = ZembrelDataModel::Layouter;
    static constexpr std::array<ReadableCase<L>, 7> cases{{
        {.case_ = L::layeredDot, .readableName = "Layered (Dot)"},
        {.case_ = L::starNeato, .readableName = "Star (neato)"},
        {.case_ = L::starFdp, .readableName = "Star (fdp)"},
        {.case_ = L::nop, .readableName = "nop"},
        {.case_ = L::nop2, .readableName = "nop2"},
        {.case_ = L::twopi, .readableName = "twopi"},
        {.case_ = L::systemThinking, .readableName = "System Thinking"},
    }};
};

namespace ZembrelDataModel {

bool isLayered(Layouter layouter) noexcept;
/// The case itself (its identity in pickers).
constexpr Layouter id(Layouter layouter) noexcept { return layouter; }

/// Where the layout places a node when in doubt (Canvas.bias).
enum class ZGraphBias : std::int64_t { sourceModelDirection = 0, targetModelDirection = 1 };

} // namespace ZembrelDataModel

template <> struct zgraph::ReadableNames<ZembrelDataModel::ZGraphBias> {
    static constexpr std::string_view typeName = "ZGraphBias";
    using B = ZembrelDataModel::ZGraphBias;
    static constexpr std::array<ReadableCase<B>, 2> cases{{
        {.case_ = B::sourceModelDirection,
         .readableName = "Source Model Direction",
         .toolTip = "If in doubt, then place the nodes as far as possible towards the backside of the graphs arrows "
                    "(the side where the fletchings would be at a real arrow)."},
        {.case_ = B::targetModelDirection,
         .readableName = "Target Model Direction",
         .toolTip = "If in doubt, then place the nodes as far as possible towards the pointy side of the graphs "
                    "arrows"},
    }};
};
