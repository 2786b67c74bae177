#pragma once
// Icons: a node's icon setting (IconInfo), the vector artwork of an icon (IconArtwork), the icons a
// document declares (IconRegistry, the value of "graph.icons"), and the two constant tables that
// supply artwork for names a document does not declare (BuiltinIcons, ZembrelIcons).
//
//     IconInfo::completeTask().asString()                  "0|checkmark|#00ff00ff|24.0"
//     IconArtwork::make("0,0,24,24", " M2 2h4v4z ")         view box 0 0 24 24, path "M2 2h4v4z"
//     IconRegistry().adding("a", art).asString()            "a|0.0|0.0|24.0|24.0|M2 2h4v4z"
//     BuiltinIcons::artwork("checkmark")                   from the maker's table
//
// Artwork reaching a registry from text is checked exactly as `make` checks it, so whatever a
// registry holds after `fromString` writes back into a text that reads again.
#include "foundation/color.hpp"
#include "foundation/hash.hpp"
#include "foundation/readable_names.hpp"
#include "text/text.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zgraph {

/// Where a node shows its icon. The raw value is the number of the icon setting text form.
enum class IconPosition { none = 0, left = 1, center = 2, top = 3 };

[[nodiscard]] constexpr std::int64_t rawValue(IconPosition position) noexcept {
    return static_cast<std::int64_t>(position);
}
template <> struct ReadableNames<IconPosition> {
    static constexpr std::string_view typeName = "IconPosition";
    static constexpr std::array<ReadableCase<IconPosition>, 4> cases{{
        {.case_ = IconPosition::none, .readableName = "none", .value = "none"},
        {.case_ = IconPosition::left, .readableName = "left", .value = "left"},
        {.case_ = IconPosition::center, .readableName = "center", .value = "center"},
        {.case_ = IconPosition::top, .readableName = "top", .value = "top"},
    }};
};

/// The position of a raw value 0 to 3; absent for any other integer.
[[nodiscard]] std::optional<IconPosition> iconPositionFromRawValue(std::int64_t raw) noexcept;
/// The case name: "none", "left", "center" or "top".
[[nodiscard]] constexpr std::string_view caseName(IconPosition position) noexcept {
    return value(position);
}

/// A node's icon setting; the value type of "node.iconInfo". A default-made setting is "no icon":
/// position none, empty name, opaque black, size 0, written "0||#000000ff|0.0".
struct IconInfo {
    IconPosition iconPosition = IconPosition::none;
    std::string iconName;
    ZColor iconColor = ZColor(0, 0, 0, 1);
    double iconSize = 0;

    static constexpr std::string_view typeName = "IconInfo";

    /// Position number, name, colour with alpha and size in the shortest number text, joined by "|".
    [[nodiscard]] std::string asString() const;
    /// Reads the text form. Empty parts are dropped while splitting at "|" (the fourth part keeps
    /// any further "|"). A text that reading refuses but that is in the writer's own form (an
    /// empty name as in "0||#000000ff|0.0", or a name holding "|") reads as the writer wrote it.
    /// Throws ZError conversionError(text, "IconInfo") for a wrong number of parts, a position
    /// other than 0 to 3 or a size that is no number, and invalidHexString(colour part) for a colour
    /// that is neither hex nor a keyword, checked in that order.
    [[nodiscard]] static IconInfo fromString(std::string_view text);
    /// "IconInfo(iconPosition: none, iconName: x, iconColor: #000000ff, iconSize: 24.0)".
    [[nodiscard]] std::string description() const;

    /// Position none, "untickedCheckmark", opaque red, size 24.
    [[nodiscard]] static const IconInfo& incompleteTask();
    /// Position none, "checkmark", opaque green, size 24.
    [[nodiscard]] static const IconInfo& completeTask();

    /// All four fields equal; names under canonical equivalence, colours component by component.
    friend bool operator==(const IconInfo& a, const IconInfo& b);
};

/// An icon's vector artwork: a view box and SVG path data in it.
class IconArtwork {
public:
    /// The longest path, in characters, that `make` accepts.
    static constexpr std::size_t maxPathLength = 4096;

    /// The values as given, unchecked; `make` is the checking road.
    IconArtwork(double minX, double minY, double width, double height, std::string path)
        : minX_(minX), minY_(minY), width_(width), height_(height), path_(std::move(path)) {}

    /// Checked artwork, or absent. The view box is four numbers separated by blanks, commas, tabs
    /// or line feeds (runs and separators at either end do not count), read by the library's
    /// decimal reader, width and height above 0, each one that writes in a text that reads back
    /// (finite and not exponential: 0, or 0.0001 to 2^53 in magnitude). The path is trimmed of
    /// blanks, tabs, line feeds and carriage returns, must not be empty, has at most
    /// `maxPathLength` characters, all of them SVG path characters (command letters, digits, ".",
    /// ",", "+", "-", "e", "E", blank, tab, line feed, carriage return; a carriage return with a
    /// line feed is no such character). The trimmed path is stored.
    [[nodiscard]] static std::optional<IconArtwork> make(std::string_view viewBox, std::string_view path);

    /// The placeholder: view box 0 0 24 24, eight bars drawing the four corners of a frame.
    [[nodiscard]] static const IconArtwork& missing();

    [[nodiscard]] double minX() const noexcept { return minX_; }
    [[nodiscard]] double minY() const noexcept { return minY_; }
    [[nodiscard]] double width() const noexcept { return width_; }
    [[nodiscard]] double height() const noexcept { return height_; }
    [[nodiscard]] const std::string& path() const noexcept { return path_; }

    /// The four numbers joined by single blanks, whole numbers below 10^15 in magnitude as plain
    /// integers ("0 0 24 24", "0 -1.44 25.45 25.44"), others in the shortest number text.
    [[nodiscard]] std::string viewBox() const;

    /// Whether `make` would give exactly this artwork (an unchecked one may not pass).
    [[nodiscard]] bool isValid() const;

    /// The four numbers equal and the paths canonically equal.
    friend bool operator==(const IconArtwork& a, const IconArtwork& b);

private:
    double minX_;
    double minY_;
    double width_;
    double height_;
    std::string path_;
};

/// Icon name to artwork, in the text order of names (canonically equivalent names are one).
using IconArtworkMap = std::map<std::string, IconArtwork, text::Less>;

/// The icons a document declares, by name; the value type of "graph.icons".
class IconRegistry {
public:
    static constexpr std::string_view typeName = "IconRegistry";

    IconRegistry() = default;
    explicit IconRegistry(IconArtworkMap entries) : entries_(std::move(entries)) {}

    [[nodiscard]] const IconArtworkMap& entries() const noexcept { return entries_; }

    /// The artwork under the name, absent if none.
    [[nodiscard]] std::optional<IconArtwork> operator[](std::string_view name) const;

    /// A registry with the entry under the name set to the artwork, replacing any earlier one.
    /// The artwork is taken as it is; check it with `IconArtwork::isValid` where it may be unchecked.
    [[nodiscard]] IconRegistry adding(std::string name, IconArtwork artwork) const&;
    [[nodiscard]] IconRegistry adding(std::string name, IconArtwork artwork) &&;

    /// One line per entry in name order, "name|minX|minY|width|height|path" with the numbers in the
    /// shortest number text ("a|0.0|0.0|24.0|24.0|M2 2h4v4z"), joined by line feeds, none after the
    /// last; the empty text for no entries.
    [[nodiscard]] std::string asString() const;

    /// Reads the text form: lines split at line feeds (empty lines dropped, nothing trimmed), each
    /// split at its first five "|" into name (may be empty), four numbers and the path; a later line
    /// replaces an earlier one of the same name. Each entry is checked as `IconArtwork::make` checks
    /// artwork and stored as `make` gives it. Throws ZError conversionError(text, "IconRegistry")
    /// at the first bad line or entry; never a partial registry.
    [[nodiscard]] static IconRegistry fromString(std::string_view text);

    friend bool operator==(const IconRegistry& a, const IconRegistry& b);

private:
    IconArtworkMap entries_;
};

/// The built-in icons, backed by the maker's set.
namespace BuiltinIcons {
/// The built-in table's artwork of the name, else the maker table's, else absent.
[[nodiscard]] std::optional<IconArtwork> artwork(std::string_view name);
/// The built-in table's names, then the maker table's, each part in name order.
[[nodiscard]] std::vector<std::string> names();
} // namespace BuiltinIcons

/// The maker's own icon set.
namespace ZembrelIcons {
[[nodiscard]] const IconArtworkMap& table();
} // namespace ZembrelIcons

} // namespace zgraph

template <> struct std::hash<zgraph::IconInfo> {
    [[nodiscard]] std::size_t operator()(const zgraph::IconInfo& info) const noexcept {
        std::size_t h = std::hash<zgraph::IconPosition>{}(info.iconPosition);
        h = zgraph::hashCombine(h, zgraph::text::hash(info.iconName));
        h = zgraph::hashCombine(h, std::hash<zgraph::ZColor>{}(info.iconColor));
        return zgraph::hashCombine(h, std::hash<double>{}(info.iconSize));
    }
};

template <> struct std::hash<zgraph::IconArtwork> {
    [[nodiscard]] std::size_t operator()(const zgraph::IconArtwork& artwork) const noexcept {
        std::size_t h = 0;
        for (double number : {artwork.minX(), artwork.minY(), artwork.width(), artwork.height()})
            h = zgraph::hashCombine(h, std::hash<double>{}(number));
        return zgraph::hashCombine(h, zgraph::text::hash(artwork.path()));
    }
};

template <> struct std::hash<zgraph::IconRegistry> {
    [[nodiscard]] std::size_t operator()(const zgraph::IconRegistry& registry) const noexcept {
        std::size_t h = registry.entries().size();
        for (const auto& [name, artwork] : registry.entries()) {
            h = zgraph::hashCombine(h, zgraph::text::hash(name));
            h = zgraph::hashCombine(h, std::hash<zgraph::IconArtwork>{}(artwork));
        }
        return h;
    }
};
