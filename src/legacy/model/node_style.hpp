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

} // namespace ZembrelDataModel

template <> struct zgraph::ReadableNames<ZembrelDataModel::NodeStyle> {
    static constexpr std::string_view typeName = "NodeStyle";
    using S = ZembrelDataModel::NodeStyle;
    static constexpr std::array<ReadableCase<S>, 17> cases{{
        {.case_ = S::roundedBoxWithTypeName, .readableName = "Rounded Box with Type Name"},
        {.case_ = S::roundedBoxWithIcon, .readableName = "Rounded Box with Icon"},
        {.case_ = S::bare, .readableName = "Bare"},
        {.case_ = S::simpleRoundedBox, .readableName = "Simple Rounded Box"},
        {.case_ = S::junctor, .readableName = "Junctor"},
        {.case_ = S::hidden, .readableName = "Hidden"},
        {.case_ = S::branchLeaf, .readableName = "Branch/Leaf"},
        {.case_ = S::circle, .readableName = "Circle"},
        {.case_ = S::roundedBoxWithTypeNameAndImage, .readableName = "Rounded Box with Type Name and Image"},
        {.case_ = S::roundedBoxWithTypeNameAndIcon, .readableName = "Rounded Box with Type Name and Icon"},
        {.case_ = S::roundedBoxWithTypeNameAndMultiText, .readableName = "Rounded Box with Type Name and Multi-text"},
        {.case_ = S::roundedBoxWithTypeNameAndUID, .readableName = "Rounded Box with Type Name and UID"},
        {.case_ = S::iconAndUnchangeableText, .readableName = "Icon and Unchangeable Text"},
        {.case_ = S::task, .readableName = "Task"},
        {.case_ = S::iconAndChangeableText, .readableName = "Icon and Changeable Text"},
        {.case_ = S::relationship, .readableName = "Relationship"},
        {.case_ = S::measure, .readableName = "Measure"},
    }};
};

namespace ZembrelDataModel {

/// The size class of a node style.
enum class NodeStyleSize : std::int64_t { regular = 0, small = 1 };

} // namespace ZembrelDataModel

template <> struct zgraph::ReadableNames<ZembrelDataModel::NodeStyleSize> {
    static constexpr std::string_view typeName = "NodeStyleSize";
    using S = ZembrelDataModel::NodeStyleSize;
    static constexpr std::array<ReadableCase<S>, 2> cases{{{.case_ = S::regular}, {.case_ = S::small}}};
};

namespace ZembrelDataModel {

/// Where a node type draws its icon; readers take 2 as centred and 0 and 1 as on the left.
enum class IconPosition : std::int64_t { automatic = 0, left = 1, center = 2 };

} // namespace ZembrelDataModel

template <> struct zgraph::ReadableNames<ZembrelDataModel::IconPosition> {
    static constexpr std::string_view typeName = "IconPosition";
    using P = ZembrelDataModel::IconPosition;
    static constexpr std::array<ReadableCase<P>, 3> cases{
        {{.case_ = P::automatic}, {.case_ = P::left}, {.case_ = P::center}}};
};

namespace ZembrelDataModel {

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
