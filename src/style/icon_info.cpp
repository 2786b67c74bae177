/*
 * Converts icon settings to their |-joined text and back. fromString first splits into four
 * non-empty parts. When that split or any conversion fails, fromWrittenForm retries with the
 * writer's layout, and only if that also fails is the first error rethrown. Both paths convert
 * through fromParts, so they accept the same part contents.
 */
#include "style/icon_info.hpp"

#include "foundation/zerror.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"

#include <vector>

namespace zgraph {

namespace {

// The four parts as texts, converted in order; any failure throws.
IconInfo fromParts(std::string_view text, std::string_view position, std::string_view name,
                   std::string_view color, std::string_view size) {
    auto malformed = [&] {
        return ZError::conversionError(std::string(text), std::string(IconInfo::typeName));
    };
    auto positionNumber = text::parseInteger(position);
    if (!positionNumber)
        throw malformed();
    auto iconPosition = iconPositionFromRawValue(*positionNumber);
    if (!iconPosition)
        throw malformed();
    // The colour part is tried as hex, then as a colour name. Only its failure throws
    // invalidHexString instead of conversionError.
    std::optional<ZColor> iconColor = ZColor::fromHexString(color);
    if (!iconColor)
        iconColor = ZColor::named(color);
    if (!iconColor)
        throw ZError::invalidHexString(std::string(color));
    auto iconSize = text::parseDecimal(size);
    if (!iconSize)
        throw malformed();
    return IconInfo{*iconPosition, std::string(name), *iconColor, *iconSize};
}

// The writer's form: the name is whatever lies between the first "|" and the last two.
std::optional<IconInfo> fromWrittenForm(std::string_view text) {
    auto pieces = text::split(text, '|', {.omitEmpty = false});
    if (pieces.size() < 4)
        return std::nullopt;
    std::size_t nameStart = pieces[1].data() - text.data();
    // Example: in 0|a|b|#00ff00ff|24.0 the name runs from byte 2 to the bar before the colour,
    // giving a|b; 0||#00ff00ff|24.0 gives an empty name.
    std::size_t nameEnd = pieces[pieces.size() - 2].data() - text.data() - 1;
    try {
        return fromParts(text, pieces[0], text.substr(nameStart, nameEnd - nameStart),
                         pieces[pieces.size() - 2], pieces.back());
    } catch (const ZError&) {
        // Any failure here is swallowed, so that fromString rethrows its own first error instead.
        return std::nullopt;
    }
}

} // namespace

std::optional<IconPosition> iconPositionFromRawValue(std::int64_t value) noexcept {
    // Scans the four cases, so any other number, negative or huge, gives absent without a cast.
    for (IconPosition position : allIconPositions)
        if (rawValue(position) == value)
            return position;
    return std::nullopt;
}

std::string IconInfo::asString() const {
    return std::to_string(rawValue(iconPosition)) + "|" + iconName + "|" + iconColor.hexString(true) + "|" +
           text::shortestNumberText(iconSize);
}

IconInfo IconInfo::fromString(std::string_view text) {
    auto parts = text::split(text, '|', {.omitEmpty = true, .maxSplits = 3});
    try {
        if (parts.size() != 4)
            throw ZError::conversionError(std::string(text), std::string(typeName));
        return fromParts(text, parts[0], parts[1], parts[2], parts[3]);
    } catch (const ZError&) {
        if (auto written = fromWrittenForm(text))
            return *written;
        // Rethrows the error from the four-part reading, not one from the fallback.
        throw;
    }
}

bool operator==(const IconInfo& a, const IconInfo& b) {
    return a.iconPosition == b.iconPosition && text::equal(a.iconName, b.iconName) &&
           a.iconColor == b.iconColor && a.iconSize == b.iconSize;
}

} // namespace zgraph

std::size_t std::hash<zgraph::IconInfo>::operator()(const zgraph::IconInfo& info) const noexcept {
    std::size_t h = std::hash<int>{}(zgraph::rawValue(info.iconPosition));
    h = zgraph::hashCombine(h, zgraph::text::hash(info.iconName));
    h = zgraph::hashCombine(h, std::hash<zgraph::ZColor>{}(info.iconColor));
    return zgraph::hashCombine(h, zgraph::hashDouble(info.iconSize));
}
