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

inline constexpr std::array<NodeShape, 5> allNodeShapes{NodeShape::box, NodeShape::circle, NodeShape::point,
                                                        NodeShape::cylinder, NodeShape::person};

/// The case name: "box", "circle", "point", "cylinder", "person".
[[nodiscard]] std::string_view rawValue(NodeShape shape) noexcept;

template <> struct AttributeTraits<NodeShape> {
    [[nodiscard]] static std::string typeName() { return "NodeShape"; }
    /// Exactly a case name (case-sensitive, untrimmed); else ZError conversionError to "NodeShape".
    [[nodiscard]] static NodeShape fromString(std::string_view text);
    [[nodiscard]] static std::string asString(NodeShape shape) { return std::string(rawValue(shape)); }
};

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
        return NodeBackground(Appearance{shape, std::move(color)});
    }
    [[nodiscard]] static NodeBackground solid(NodeShape shape, SemanticColor color) {
        return NodeBackground(Solid{shape, std::move(color)});
    }
    [[nodiscard]] static NodeBackground clear(NodeShape shape) { return NodeBackground(Clear{shape}); }
    [[nodiscard]] static NodeBackground pill(SemanticColor color) { return NodeBackground(Pill{std::move(color)}); }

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
    Value value_;
};

} // namespace zgraph

template <> struct std::hash<zgraph::NodeShape> {
    [[nodiscard]] std::size_t operator()(zgraph::NodeShape shape) const noexcept { return static_cast<std::size_t>(shape); }
};

template <> struct std::hash<zgraph::NodeBackground> {
    [[nodiscard]] std::size_t operator()(const zgraph::NodeBackground& background) const noexcept;
};
