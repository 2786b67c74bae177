#pragma once
// The legacy node style of a node type with its readable names and drawing traits, the size class
// of a style, and the icon position. Node types store the style and the icon position as raw
// numbers; see raw_enum.hpp for how unchecked numbers are carried.
#include "legacy/model/raw_enum.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace ZembrelDataModel {

enum class NodeStyle : std::int64_t {
    roundedBoxWithTypeName = 0,
    roundedBoxWithIcon = 1,
    bare = 2,
    simpleRoundedBox = 3,
    junctor = 4,
    hidden = 5,
    branchLeaf = 6,
    circle = 7,
    roundedBoxWithTypeNameAndImage = 8,
    roundedBoxWithTypeNameAndIcon = 9,
    roundedBoxWithTypeNameAndMultiText = 10,
    roundedBoxWithTypeNameAndUID = 11,
    iconAndUnchangeableText = 12,
    task = 13,
    iconAndChangeableText = 14,
    relationship = 15,
    measure = 1010,
};

template <> struct RawEnumCases<NodeStyle> {
    static constexpr std::string_view typeName = "NodeStyle";
    using S = NodeStyle;
    static constexpr std::array<NodeStyle, 17> cases{
        S::roundedBoxWithTypeName, S::roundedBoxWithIcon, S::bare, S::simpleRoundedBox, S::junctor, S::hidden,
        S::branchLeaf, S::circle, S::roundedBoxWithTypeNameAndImage, S::roundedBoxWithTypeNameAndIcon,
        S::roundedBoxWithTypeNameAndMultiText, S::roundedBoxWithTypeNameAndUID, S::iconAndUnchangeableText, S::task,
        S::iconAndChangeableText, S::relationship, S::measure,
    };
    static constexpr std::array<std::string_view, 17> names{
        "Rounded Box with Type Name",
        "Rounded Box with Icon",
        "Bare",
        "Simple Rounded Box",
        "Junctor",
        "Hidden",
        "Branch/Leaf",
        "Circle",
        "Rounded Box with Type Name and Image",
        "Rounded Box with Type Name and Icon",
        "Rounded Box with Type Name and Multi-text",
        "Rounded Box with Type Name and UID",
        "Icon and Unchangeable Text",
        "Task",
        "Icon and Changeable Text",
        "Relationship",
        "Measure",
    };
};

/// The size class of a node style.
enum class NodeStyleSize : std::int64_t { regular = 0, small = 1 };

template <> struct RawEnumCases<NodeStyleSize> {
    static constexpr std::string_view typeName = "NodeStyleSize";
    static constexpr std::array<NodeStyleSize, 2> cases{NodeStyleSize::regular, NodeStyleSize::small};
};

/// Where a node type draws its icon; readers take 2 as centred and 0 and 1 as on the left.
enum class IconPosition : std::int64_t { automatic = 0, left = 1, center = 2 };

template <> struct RawEnumCases<IconPosition> {
    static constexpr std::string_view typeName = "IconPosition";
    static constexpr std::array<IconPosition, 3> cases{IconPosition::automatic, IconPosition::left,
                                                       IconPosition::center};
};

/// The style for a menu index: the style of that raw value for 0, 1, 3 to 14 and 1010; "Bare" for
/// every other number, "Relationship" (15) included.
NodeStyle nodeStyleFromIndex(std::int64_t index) noexcept;

inline std::string_view debugDescription(NodeStyle style) noexcept { return readableName(style); }

// Drawing traits; false for a number that is no style.
bool hasColor(NodeStyle style) noexcept;
bool hasIcon(NodeStyle style) noexcept;
bool hasText(NodeStyle style) noexcept;
bool hasImage(NodeStyle style) noexcept;
/// Small for "Hidden" only.
NodeStyleSize size(NodeStyle style) noexcept;

} // namespace ZembrelDataModel
