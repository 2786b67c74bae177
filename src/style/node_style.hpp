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

inline constexpr std::array<NodeStyle, 10> allNodeStyles{NodeStyle::iconWithText,
                                                         NodeStyle::simpleRoundedText,
                                                         NodeStyle::simpleRoundedBox,
                                                         NodeStyle::withCategory,
                                                         NodeStyle::withCategoryAndIcon,
                                                         NodeStyle::iconOnly,
                                                         NodeStyle::circle,
                                                         NodeStyle::bareText,
                                                         NodeStyle::hidden,
                                                         NodeStyle::presetLayout};

/// The case name ("bareText").
[[nodiscard]] std::string_view rawValue(NodeStyle style) noexcept;
/// iconWithText, withCategoryAndIcon and iconOnly.
[[nodiscard]] bool needsIcon(NodeStyle style) noexcept;
/// withCategory and withCategoryAndIcon.
[[nodiscard]] bool needsCategory(NodeStyle style) noexcept;

template <> struct AttributeTraits<NodeStyle> {
    [[nodiscard]] static std::string typeName() { return "NodeStyle"; }
    /// A case name, "roundedBox" or "custom" (case-sensitive, untrimmed); else ZError
    /// conversionError to "NodeStyle".
    [[nodiscard]] static NodeStyle fromString(std::string_view text);
    [[nodiscard]] static std::string asString(NodeStyle style) { return std::string(rawValue(style)); }
};

} // namespace zgraph

template <> struct std::hash<zgraph::NodeStyle> {
    [[nodiscard]] std::size_t operator()(zgraph::NodeStyle style) const noexcept { return static_cast<std::size_t>(style); }
};
