#pragma once
// The ten named looks a node type can ask for; the value type of "node.nodeStyle". Written as the
// case name; "roundedBox" and "custom" are older names, read as simpleRoundedBox and bareText.
#include "foundation/attribute_type.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zgraph {

enum class NodeStyle {
    iconWithText,
    simpleRoundedText,
    simpleRoundedBox,
    withCategory,
    withCategoryAndIcon,
    iconOnly,
    circle,
    bareText,
    hidden,
    presetLayout,
};

template <> struct ReadableNames<NodeStyle> {
    static constexpr std::string_view typeName = "NodeStyle";
    static constexpr std::array<ReadableCase<NodeStyle>, 10> cases{{
        {.case_ = NodeStyle::iconWithText, .readableName = "iconWithText", .value = "iconWithText"},
        {.case_ = NodeStyle::simpleRoundedText,
         .readableName = "simpleRoundedText",
         .value = "simpleRoundedText"},
        {.case_ = NodeStyle::simpleRoundedBox,
         .readableName = "simpleRoundedBox",
         .value = "simpleRoundedBox"},
        {.case_ = NodeStyle::withCategory, .readableName = "withCategory", .value = "withCategory"},
        {.case_ = NodeStyle::withCategoryAndIcon,
         .readableName = "withCategoryAndIcon",
         .value = "withCategoryAndIcon"},
        {.case_ = NodeStyle::iconOnly, .readableName = "iconOnly", .value = "iconOnly"},
        {.case_ = NodeStyle::circle, .readableName = "circle", .value = "circle"},
        {.case_ = NodeStyle::bareText, .readableName = "bareText", .value = "bareText"},
        {.case_ = NodeStyle::hidden, .readableName = "hidden", .value = "hidden"},
        {.case_ = NodeStyle::presetLayout, .readableName = "presetLayout", .value = "presetLayout"},
    }};
    /// A case name, "roundedBox" or "custom" (case-sensitive, untrimmed); else ZError
    /// conversionError to "NodeStyle".
    [[nodiscard]] static NodeStyle fromString(std::string_view text);
};

inline constexpr std::array<NodeStyle, 10> allNodeStyles = allCases<NodeStyle>();

/// The case name ("bareText").
[[nodiscard]] constexpr std::string_view rawValue(NodeStyle style) noexcept {
    return value(style);
}
/// iconWithText, withCategoryAndIcon and iconOnly.
[[nodiscard]] bool needsIcon(NodeStyle style) noexcept;
/// withCategory and withCategoryAndIcon.
[[nodiscard]] bool needsCategory(NodeStyle style) noexcept;

} // namespace zgraph

template <> struct std::hash<zgraph::NodeStyle> {
    [[nodiscard]] std::size_t operator()(zgraph::NodeStyle style) const noexcept { return static_cast<std::size_t>(style); }
};
