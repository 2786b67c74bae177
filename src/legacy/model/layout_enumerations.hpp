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

template <> struct RawEnumCases<ModelDirection> {
    static constexpr std::string_view typeName = "ModelDirection";
    using D = ModelDirection;
    static constexpr std::array<ModelDirection, 4> cases{D::rightToLeft, D::leftToRight, D::bottomToTop,
                                                         D::topToBottom};
    static constexpr std::array<std::string_view, 4> names{"Right to Left", "Left to Right", "Bottom to Top",
                                                           "Top to Bottom"};
    // The editor's menu has a fifth entry, for the number 4, which no case has.
    static constexpr std::array<std::string_view, 5> readableNames{"Right to Left", "Left to Right",
                                                                   "Bottom to Top", "Top to Bottom", "MindMap"};
};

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

template <> struct RawEnumCases<GraphLogic> {
    static constexpr std::string_view typeName = "GraphLogic";
    using L = GraphLogic;
    static constexpr std::array<GraphLogic, 3> cases{L::noLogic, L::sufficientCause, L::necessaryCondition};
    static constexpr std::array<std::string_view, 3> names{"None", "Sufficient Cause", "Necessary Condition"};
    // The legacy editor's texts, spelling included.
    static constexpr std::array<std::string_view, 3> toolTips{
        "Don't use any particular logic",
        "'Sufficient Cause' logic means that each predecessor is enough (=sufficient) to achieve the successor. "
        "So, if any predecessor is valid then the successors are valid, too.",
        "'Necessary Condition' logic means that each predessor is needed to achieve the successor but not "
        "necessarily sufficient. So, only if all predessors are valid is the successor also valid.",
    };
};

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

template <> struct RawEnumCases<GraphType> {
    static constexpr std::string_view typeName = "GraphType";
    using G = GraphType;
    static constexpr std::array<GraphType, 4> cases{G::nonStrictDirected, G::strictDirected,
                                                    G::nonStrictNonDirected, G::strictNonDirected};
    static constexpr std::array<std::string_view, 4> names{"Non-Strict Directed", "Strict Directed",
                                                           "Non-Strict Non-Directed", "Strict Non-Directed"};
};

/// Raw 1 and 3.
bool isStrict(GraphType type) noexcept;
/// Raw 0 and 1.
bool isDirected(GraphType type) noexcept;

/// How edges are routed (Canvas.edgeStyle).
enum class EdgeStyle : std::int64_t { curved = 0, lines = 1, polyLines = 2, orthogonal = 3, splines = 4 };

template <> struct RawEnumCases<EdgeStyle> {
    static constexpr std::string_view typeName = "EdgeStyle";
    using E = EdgeStyle;
    static constexpr std::array<EdgeStyle, 5> cases{E::curved, E::lines, E::polyLines, E::orthogonal, E::splines};
    static constexpr std::array<std::string_view, 5> names{"Curved", "Lines", "PolyLines", "Orthogonal", "Splines"};
    static constexpr std::array<std::string_view, 5> graphvizNames{"curved", "line", "polyLine", "ortho", "spline"};
};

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

template <> struct RawEnumCases<Layouter> {
    static constexpr std::string_view typeName = "Layouter";
    using L = Layouter;
    static constexpr std::array<Layouter, 7> cases{L::layeredDot, L::starNeato, L::starFdp, L::nop,
                                                   L::nop2,       L::twopi,     L::systemThinking};
    static constexpr std::array<std::string_view, 7> names{"Layered (Dot)", "Star (neato)", "Star (fdp)", "nop",
                                                           "nop2",          "twopi",        "System Thinking"};
};

bool isLayered(Layouter layouter) noexcept;
/// The case itself (its identity in pickers).
constexpr Layouter id(Layouter layouter) noexcept { return layouter; }

/// Where the layout places a node when in doubt (Canvas.bias).
enum class ZGraphBias : std::int64_t { sourceModelDirection = 0, targetModelDirection = 1 };

template <> struct RawEnumCases<ZGraphBias> {
    static constexpr std::string_view typeName = "ZGraphBias";
    static constexpr std::array<ZGraphBias, 2> cases{ZGraphBias::sourceModelDirection,
                                                     ZGraphBias::targetModelDirection};
    static constexpr std::array<std::string_view, 2> names{"Source Model Direction", "Target Model Direction"};
    static constexpr std::array<std::string_view, 2> toolTips{
        "If in doubt, then place the nodes as far as possible towards the backside of the graphs arrows (the side "
        "where the fletchings would be at a real arrow).",
        "If in doubt, then place the nodes as far as possible towards the pointy side of the graphs arrows",
    };
};

} // namespace ZembrelDataModel
