#pragma once
// Node outlines and the shapes drawn behind layout elements.
//
//     NodeShape           "box", "circle", "point", "cylinder", "person"
//     NodeBackground      "a{box|#ffffffff}" appearance, "s{...}" solid, "clear{circle}", "pill{#...}"
// A background colour is written as its light colour only ("#rrggbbaa", opaque black when the
// light text is no colour) and read back as a literal colour.
#include "foundation/attribute_type.hpp"
#include "foundation/semantic_color.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zgraph {

enum class NodeShape { box, circle, point, cylinder, person };

/// Written and read as the case name, exactly (case-sensitive, untrimmed); any other text is a
/// ZError conversionError to "NodeShape".
template <> struct ReadableNames<NodeShape> {
    static constexpr std::string_view typeName = "NodeShape";
    static constexpr std::array<ReadableCase<NodeShape>, 5> cases{{
        {.case_ = NodeShape::box, .readableName = "box", .value = "box"},
        {.case_ = NodeShape::circle, .readableName = "circle", .value = "circle"},
        {.case_ = NodeShape::point, .readableName = "point", .value = "point"},
        {.case_ = NodeShape::cylinder, .readableName = "cylinder", .value = "cylinder"},
        {.case_ = NodeShape::person, .readableName = "person", .value = "person"},
    }};
};

inline constexpr std::array<NodeShape, 5> allNodeShapes = allCases<NodeShape>();

/// The case name: "box", "circle", "point", "cylinder", "person".
[[nodiscard]] constexpr std::string_view rawValue(NodeShape shape) noexcept {
    return value(shape);
}

class NodeBackground {
public:
    struct Appearance {
        NodeShape shape;
        SemanticColor color;
    };
    struct Solid {
        NodeShape shape;
        SemanticColor color;
    };
    struct Clear {
        NodeShape shape;
    };
    struct Pill {
        SemanticColor color;
    };
    using Value = std::variant<Appearance, Solid, Clear, Pill>;

    NodeBackground(Value value) : value_(std::move(value)) {}

    [[nodiscard]] static NodeBackground appearance(NodeShape shape, SemanticColor color) {
        return NodeBackground(std::in_place, Appearance{shape, std::move(color)});
    }
    [[nodiscard]] static NodeBackground solid(NodeShape shape, SemanticColor color) {
        return NodeBackground(std::in_place, Solid{shape, std::move(color)});
    }
    [[nodiscard]] static NodeBackground clear(NodeShape shape) { return NodeBackground(std::in_place, Clear{shape}); }
    [[nodiscard]] static NodeBackground pill(SemanticColor color) { return NodeBackground(std::in_place, Pill{std::move(color)}); }

    [[nodiscard]] const Value& value() const noexcept { return value_; }
    /// The case's shape; `box` for a pill.
    [[nodiscard]] NodeShape shape() const noexcept;
    /// The case's colour; absent for `clear`.
    [[nodiscard]] const SemanticColor* color() const noexcept;

    [[nodiscard]] std::string asString() const;
    /// "clear", or a tagged text as written; throws ZError conversionError to "NodeBackground" for
    /// any other text, and passes on the shape's and the colour's errors.
    [[nodiscard]] static NodeBackground fromString(std::string_view text);

    friend bool operator==(const NodeBackground& a, const NodeBackground& b);

private:
    // Made in place from the case: for a whole variant moved in, GCC 12 optimising with the
    // sanitizers warns wrongly of uninitialised members.
    template <typename Alternative>
    NodeBackground(std::in_place_t, Alternative value) : value_(std::in_place_type<Alternative>, std::move(value)) {}

    Value value_;
};

} // namespace zgraph

template <> struct std::hash<zgraph::NodeShape> {
    [[nodiscard]] std::size_t operator()(zgraph::NodeShape shape) const noexcept { return static_cast<std::size_t>(shape); }
};

template <> struct std::hash<zgraph::NodeBackground> {
    [[nodiscard]] std::size_t operator()(const zgraph::NodeBackground& background) const noexcept;
};
