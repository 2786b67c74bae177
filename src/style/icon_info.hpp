#pragma once
// A node's icon setting: where the icon sits, which icon, its colour and its size. Node style
// layouts embed it, so it lives with the style values below the graph model.
//
// Text form: position number, name, colour, size joined by "|": "0|checkmark|#00ff00ff|24.0".
#include "foundation/color.hpp"
#include "foundation/hash.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zgraph {

enum class IconPosition { none, left, center, top };

inline constexpr std::array<IconPosition, 4> allIconPositions{IconPosition::none, IconPosition::left,
                                                              IconPosition::center, IconPosition::top};

/// 0 to 3 in declaration order.
constexpr int rawValue(IconPosition position) noexcept {
    return static_cast<int>(position);
}

/// The case of 0 to 3; absent for any other number.
std::optional<IconPosition> iconPositionFromRawValue(std::int64_t value) noexcept;

struct IconInfo {
    IconPosition iconPosition = IconPosition::none;
    std::string iconName;
    ZColor iconColor;
    double iconSize = 0;

    static constexpr std::string_view typeName = "IconInfo";

    std::string asString() const;
    /// Four parts split at "|", empty parts dropped and the fourth taking the rest. A text in the
    /// writer's own form that this split misreads (an empty name, a name holding "|") is read as
    /// the writer wrote it: position before the first "|", colour and size after the last two.
    /// Throws ZError conversionError to "IconInfo", or invalidHexString for the colour part.
    static IconInfo fromString(std::string_view text);

    friend bool operator==(const IconInfo& a, const IconInfo& b);
};

} // namespace zgraph

template <> struct std::hash<zgraph::IconInfo> {
    std::size_t operator()(const zgraph::IconInfo& info) const noexcept;
};
