#pragma once
// The drawing measures and fonts shared by the preset layouts, the style factories and renderers.
#include "foundation/font.hpp"
#include "foundation/geometry.hpp"

#include <string_view>

namespace zgraph::NodeStyleConstants {

inline constexpr double cornerRadius = 9;
inline constexpr double borderWidth = 1.5;
inline constexpr double emptyBorder = 2;
inline constexpr double readableDiff = 5;
inline constexpr double separation = 4;
inline constexpr double categoryHeight = 19;
inline constexpr double categoryTextFontSize = 11;
inline constexpr double defaultPadding = 7;
inline constexpr ZFont categoryFont{FontFamily::dmSans, 11};
inline constexpr ZFont defaultFont{FontFamily::dmSans, 11};
inline constexpr ZFont typeLabelFont{FontFamily::dmSans, 9};
inline constexpr ZFont contentFont{FontFamily::dmSans, 13};
inline constexpr double accentBarWidth = 4;
inline constexpr double typeLabelRowHeight = 22;
inline constexpr ZEdgeInsets belowCategoryInsets{7, 7, 7, 7};
inline constexpr ZEdgeInsets roundedBoxInsets{7, 7, 7, 7};
inline constexpr ZEdgeInsets frameStrokePadding{0.75, 0.75, 0.75, 0.75};
inline constexpr double c4PersonHeadRadius = 11;
inline constexpr double c4PersonHeadBand = 18.7;
inline constexpr double c4CylinderCapHeight = 9;

/// The least width of an icon badge: with n the characters of the upper-cased label,
/// (n × 4.86) × 1.2 + (n × 9) × 0.06 + 24 + 12 + 8.
[[nodiscard]] double iconBadgeMinWidth(std::string_view typeLabel);

} // namespace zgraph::NodeStyleConstants
