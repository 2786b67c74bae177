/*
 * Implements IconInfo's shared constants, equality, hashing and property-list form. encode writes
 * the position as its raw value and the size as a number, and adds the name and colour only when
 * present. decode reads the same keys back, checking each value's kind by hand and throwing
 * DecodingError at the key's path when a value is missing or mistyped.
 */
#include "legacy/model/icon_info.hpp"

#include "foundation/hash.hpp"
#include "legacy/model/coding_error.hpp"
#include "legacy/model/system_color.hpp"

#include <functional>
#include <vector>

namespace ZembrelDataModel {

using objectstore::ArchivedColor;
using objectstore::PropertyList;

namespace {

// The key text comes from the ReadableNames table, where each key's value equals its case name.
std::string keyName(IconInfo::CodingKeys key) { return std::string(stringValue(key)); }

// Returns the value stored under a key that must be present; a missing key throws keyNotFound
// naming that key.
const PropertyList& required(const PropertyList& dict, IconInfo::CodingKeys key) {
    const std::string name = keyName(key);
    if (const auto* value = dict.find(name)) return *value;
    throw DecodingError::keyNotFound({name}, "No value associated with key " + name + " (\"" + name + "\").");
}

[[noreturn]] void mismatch(IconInfo::CodingKeys key, const char* expected) {
    throw DecodingError::typeMismatch({keyName(key)}, std::string("Expected to decode ") + expected +
                                                          " but found another kind of value.");
}

} // namespace

const IconInfo& IconInfo::zero() {
    static const IconInfo info{.iconPosition = IconPosition::automatic, .iconSize = 0.0};
    return info;
}

const IconInfo& IconInfo::incompleteTask() {
    static const IconInfo info{.iconPosition = IconPosition::automatic,
                               .iconName = "untickedCheckmark",
                               .iconColor = systemColor("systemRedColor", 255, 59, 48),
                               .iconSize = 24.0};
    return info;
}

const IconInfo& IconInfo::completeTask() {
    static const IconInfo info{.iconPosition = IconPosition::automatic,
                               .iconName = "checkmark",
                               .iconColor = systemColor("systemGreenColor", 40, 205, 65),
                               .iconSize = 24.0};
    return info;
}

bool operator==(const IconInfo& a, const IconInfo& b) {
    return a.iconPosition == b.iconPosition && a.iconName == b.iconName && a.iconColor == b.iconColor &&
           a.iconSize == b.iconSize;
}

std::size_t IconInfo::hash() const noexcept {
    // The presence flags are hashed before the optional contents, so an absent name and a present
    // one feed different values into the seed.
    std::size_t seed = std::hash<std::int64_t>{}(rawValue(iconPosition));
    seed = zgraph::hashCombine(seed, iconName.has_value());
    if (iconName) seed = zgraph::hashCombine(seed, std::hash<std::string>{}(*iconName));
    seed = zgraph::hashCombine(seed, iconColor.has_value());
    if (iconColor) seed = zgraph::hashCombine(seed, iconColor->hash());
    return zgraph::hashCombine(seed, zgraph::hashDouble(iconSize));
}

PropertyList IconInfo::encode() const {
    PropertyList dict;
    dict.set(keyName(CodingKeys::iconPosition), encodeRawValue(iconPosition));
    if (iconName) dict.set(keyName(CodingKeys::iconName), *iconName);
    dict.set(keyName(CodingKeys::iconSize), iconSize);
    if (iconColor) {
        auto archived = objectstore::encodeArchivedColor(*iconColor);
        // A colour that cannot be archived becomes EncodingError invalidValue at the iconColor
        // path, carrying the archive error's text.
        if (!archived) throw EncodingError::invalidValue({keyName(CodingKeys::iconColor)}, archived.error().description());
        dict.set(keyName(CodingKeys::iconColor), std::move(archived).value());
    }
    return dict;
}

IconInfo IconInfo::decode(const PropertyList& stored) {
    // Only a dictionary can hold the keyed fields, so any other value fails before a single key is
    // read.
    if (!stored.is<PropertyList::Dictionary>())
        throw DecodingError::typeMismatch({}, "Expected to decode a keyed container but found another kind of value.");

    // The key path is passed along so that an unknown position number is reported against
    // iconPosition.
    IconInfo info{.iconPosition = decodeRawValue<IconPosition>(required(stored, CodingKeys::iconPosition),
                                                               {keyName(CodingKeys::iconPosition)})};

    // An absent name stays none, but a present value that is not text is an error rather than
    // being ignored.
    if (const auto* name = stored.find(keyName(CodingKeys::iconName))) {
        const auto* text = name->as<std::string>();
        if (!text) mismatch(CodingKeys::iconName, "String");
        info.iconName = *text;
    }

    // The size accepts a floating value or an integer, so a stored 24 reads as 24.0; any other
    // kind is a mismatch.
    const PropertyList& size = required(stored, CodingKeys::iconSize);
    if (const auto* d = size.as<double>())
        info.iconSize = *d;
    else if (const auto* i = size.as<std::int64_t>())
        info.iconSize = static_cast<double>(*i);
    else
        mismatch(CodingKeys::iconSize, "CGFloat");

    if (const auto* color = stored.find(keyName(CodingKeys::iconColor))) {
        const auto* bytes = color->as<objectstore::Bytes>();
        if (!bytes) mismatch(CodingKeys::iconColor, "Data");
        auto decoded = objectstore::decodeArchivedColor(*bytes);
        // Only the no-object case is recast as dataCorrupted; every other archive error propagates
        // unchanged.
        if (!decoded) {
            if (decoded.error().is(objectstore::ArchiveError::Case::noObject))
                throw DecodingError::dataCorrupted({keyName(CodingKeys::iconColor)}, "Color data is not valid NSColor");
            throw decoded.error();
        }
        info.iconColor = std::move(decoded).value();
    }
    return info;
}

} // namespace ZembrelDataModel
