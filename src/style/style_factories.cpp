/*
 * Turns a declared node type into a layout in three steps. It looks up the style name in a fixed
 * table, reads the fill, the category and the icon out of the option texts with defaults, and
 * hands those parts to namedStyleLayout, which switches on the named style and calls the matching
 * preset builder. The option readers never fail; only an absent or unlisted style name throws,
 * with a message listing the table's names in order.
 */
#include "style/style_factories.hpp"

#include "foundation/zerror.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"

#include <array>
#include <utility>
#include <vector>

namespace zgraph {

std::optional<NodeStyleLayout> namedStyleLayout(NodeStyle style, NamedStyleParts parts) {
    using L = NodeStyleLayout;
    switch (style) {
    case NodeStyle::iconWithText:
        // Parts arrive by value, so the category and the icon are moved into the preset.
        return L::iconWithText(parts.fill, std::move(parts.icon));
    case NodeStyle::simpleRoundedText:
        return L::simpleRoundedText(parts.fill);
    case NodeStyle::simpleRoundedBox:
        return L::simpleRoundedBox(parts.fill);
    case NodeStyle::withCategory:
        return L::withCategory(std::move(parts.category), parts.fill);
    case NodeStyle::withCategoryAndIcon:
        return L::withCategoryAndIcon(std::move(parts.category), parts.fill, std::move(parts.icon));
    case NodeStyle::iconOnly:
        return L::iconOnly(std::move(parts.icon));
    case NodeStyle::circle:
        return L::circle(parts.fill);
    case NodeStyle::bareText:
        return L::bareText();
    case NodeStyle::hidden:
        return L::hidden();
    case NodeStyle::presetLayout:
        break;
    }
    return std::nullopt;
}

namespace StyleFactories {

namespace {

constexpr std::string_view defaultColorHex = "#888888";
constexpr std::string_view defaultIconName = "questionmark.circle.fill";
constexpr double defaultIconSize = 24;

/// A style name a declaration may give, the named style it builds, and the default colour of its
/// icon (for the styles that show one).
struct FactoryStyle {
    std::string_view name;
    NodeStyle style;
    // Overridden only for iconOnly, whose icon defaults to black; every other entry uses white.
    std::string_view iconColorHex = "#ffffff";
};

// The factory's names, in the order the error message lists them. Older names of two styles
// stand in for them; the names of the catalogue's enumeration are not all accepted here.
constexpr std::array<FactoryStyle, 10> factoryStyles{{
    {"iconWithText", NodeStyle::iconWithText},
    {"simpleRoundedText", NodeStyle::simpleRoundedText},
    {"roundedBox", NodeStyle::simpleRoundedBox},
    {"withCategory", NodeStyle::withCategory},
    {"withCategoryAndIcon", NodeStyle::withCategoryAndIcon},
    {"iconOnly", NodeStyle::iconOnly, "#000000"},
    {"circle", NodeStyle::circle},
    {"bareText", NodeStyle::bareText},
    {"hidden", NodeStyle::hidden},
    {"custom", NodeStyle::bareText},
}};

const FactoryStyle* factoryStyle(std::string_view name) {
    // Searches in table order and returns the first entry whose name matches, or null when none
    // does.
    for (const auto& entry : factoryStyles)
        if (text::equal(entry.name, name))
            return &entry;
    return nullptr;
}

ZError unknownStyle(const NodeTypeSpec& declaration) {
    std::vector<std::string_view> names;
    for (const auto& entry : factoryStyles)
        names.push_back(entry.name);
    // An absent style name shows as unknown. The valid names are joined with commas in table
    // order, roundedBox and custom included.
    return ZError::parsingError("Unknown nodeStyle '" + declaration.nodeStyle.value_or("unknown") + "' for node type '" +
                                declaration.name + "'. Valid values: " + text::join(names, ", "));
}

} // namespace

std::optional<std::string> value(std::string_view key, const RawAttributes& attributes) {
    if (attributes.empty())
        return std::nullopt;
    // The exact lookup goes through the name index first. Only when it misses are all options
    // scanned lower-cased, so an option named BackgroundColor answers the key backgroundColor
    // through the scan.
    if (const std::string* text = attributes.find(key))
        return *text;
    const std::string lowered = text::lowercased(key);
    for (const auto& [name, text] : attributes)
        if (text::equal(text::lowercased(name), lowered))
            return text;
    return std::nullopt;
}

SemanticColor color(const RawAttributes& attributes, std::string_view defaultHex) {
    std::optional<std::string> text = value("backgroundColor", attributes);
    // color is tried only when backgroundColor is absent, so an unreadable backgroundColor falls
    // to the default, not to color.
    if (!text)
        text = value("color", attributes);
    if (text)
        if (auto color = hexOrNamedColor(*text))
            return SemanticColor::literal(*color);
    return SemanticColor::literal(std::string(defaultHex));
}

ZColor iconColor(const RawAttributes& attributes, std::string_view defaultHex) {
    if (const std::string* text = attributes.find("iconColor"))
        if (auto color = hexOrNamedColor(*text))
            return *color;
    // Reached when iconColor is absent or unreadable; if the default text is not hex either, the
    // result is opaque black.
    return ZColor::fromHexString(defaultHex).value_or(ZColor(0, 0, 0, 1));
}

IconInfo makeIcon(const RawAttributes& attributes, std::string_view defaultIconColorHex) {
    const std::string* name = attributes.find("icon");
    std::optional<double> size;
    if (const std::string* text = attributes.find("iconSize"))
        size = text::parseDecimalEmptyAsZero(*text);
    return IconInfo{.iconPosition = IconPosition::top,
                    .iconName = name ? *name : std::string(defaultIconName),
                    .iconColor = iconColor(attributes, defaultIconColorHex),
                    .iconSize = size.value_or(defaultIconSize)};
}

NodeStyleLayout buildStyle(const NodeTypeSpec& declaration) {
    // An absent style name and an unlisted one both end in the parsing error.
    const FactoryStyle* entry = declaration.nodeStyle ? factoryStyle(*declaration.nodeStyle) : nullptr;
    if (!entry)
        throw unknownStyle(declaration);
    const std::string* category = declaration.rawAttrs.find("category");
    // Every style here is built; only the stored preset layout, which no name reaches, is not.
    return *namedStyleLayout(entry->style,
                             {.fill = color(declaration.rawAttrs, defaultColorHex),
                              .category = category ? *category : declaration.name,
                              .icon = makeIcon(declaration.rawAttrs, entry->iconColorHex)});
}

} // namespace StyleFactories

} // namespace zgraph
