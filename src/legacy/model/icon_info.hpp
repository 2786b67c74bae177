#pragma once
// The icon setting of a legacy node type: position, optional icon name, optional colour and size,
// with its keyed stored form (a property-list dictionary; the colour as a keyed colour archive).
#include "legacy/model/node_style.hpp"
#include "objectstore/archive/archive.hpp"
#include "objectstore/property_list.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ZembrelDataModel {

struct IconInfo {
    /// The keys of the stored form; each key's text is its name (stringValue).
    enum class CodingKeys { iconPosition, iconName, iconColor, iconSize };

    IconPosition iconPosition;
    std::optional<std::string> iconName = std::nullopt;
    std::optional<objectstore::ArchivedColor> iconColor = std::nullopt;
    double iconSize = 0;

    static const IconInfo& zero();
    /// An unticked check mark in the system red, size 24.
    static const IconInfo& incompleteTask();
    /// A check mark in the system green, size 24.
    static const IconInfo& completeTask();

    /// Positions equal, names both absent or equal, colours both absent or equal, sizes numerically
    /// equal.
    friend bool operator==(const IconInfo& a, const IconInfo& b);

    /// A dictionary with "iconPosition" and "iconSize", and "iconName" and "iconColor" only when
    /// present. Throws EncodingError when the colour cannot be archived.
    objectstore::PropertyList encode() const;
    /// Reads the stored form. Throws DecodingError (a missing or mistyped required key, an unknown
    /// position, colour data that holds no colour: "Color data is not valid NSColor"), and passes
    /// on the ArchiveError of colour data that cannot be unarchived.
    static IconInfo decode(const objectstore::PropertyList& stored);

    std::size_t hash() const noexcept;
};

} // namespace ZembrelDataModel

template <> struct zgraph::ReadableNames<ZembrelDataModel::IconInfo::CodingKeys> {
    static constexpr std::string_view typeName = "CodingKeys";
    using K = ZembrelDataModel::IconInfo::CodingKeys;
    static constexpr std::array<ReadableCase<K>, 4> cases{{
        {.case_ = K::iconPosition, .readableName = "iconPosition", .value = "iconPosition"},
        {.case_ = K::iconName, .readableName = "iconName", .value = "iconName"},
        {.case_ = K::iconColor, .readableName = "iconColor", .value = "iconColor"},
        {.case_ = K::iconSize, .readableName = "iconSize", .value = "iconSize"},
    }};
};

namespace ZembrelDataModel {

/// The key's text, its case name.
constexpr std::string_view stringValue(IconInfo::CodingKeys key) noexcept { return zgraph::value(key); }

} // namespace ZembrelDataModel

template <> struct std::hash<ZembrelDataModel::IconInfo> {
    std::size_t operator()(const ZembrelDataModel::IconInfo& info) const noexcept { return info.hash(); }
};
