#pragma once
// From named styles to node layouts.
//
// `namedStyleLayout` builds the preset a named style stands for out of a fill, a category and an
// icon; the effective layout of a node type and the style factories both go through it.
//
// `StyleFactories` reads a node type declared in a ZGL document: the option readers pick colours,
// the icon and its colour out of the option texts with fixed defaults, and `buildStyle` builds the
// layout of the style the declaration names. Option texts come from documents: none of them makes
// a reader fail, an unreadable one gives the default.
//
//     StyleFactories::buildStyle({.name = "Task", .nodeStyle = "roundedBox",
//                                 .rawAttrs = {{"color", "teal"}}})    simpleRoundedBox in teal
#include "foundation/color.hpp"
#include "foundation/icon.hpp"
#include "foundation/semantic_color.hpp"
#include "style/node_style.hpp"
#include "style/node_style_layout.hpp"
#include "style/node_type_spec.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zgraph {

/// What the named styles are built from; each style takes the parts it shows.
struct NamedStyleParts {
    SemanticColor fill;
    std::string category;
    IconInfo icon;
};

/// The preset of the named style; absent for `presetLayout`, whose layout is stored, not built.
[[nodiscard]] std::optional<NodeStyleLayout> namedStyleLayout(NodeStyle style, NamedStyleParts parts);

namespace StyleFactories {

/// The text under the key; else, the key lower-cased, the first option in source order whose
/// lower-cased name equals it; else absent.
[[nodiscard]] std::optional<std::string> value(std::string_view key, const RawAttributes& attributes);

/// "backgroundColor" (letter case aside), else "color", read as hex or as a colour keyword; a
/// present "backgroundColor" wins even when it is no colour. When no colour reads: the default
/// text as a literal colour's light text (also when it is no colour).
[[nodiscard]] SemanticColor color(const RawAttributes& attributes, std::string_view defaultHex);

/// "iconColor" (exactly that key) read as hex or as a colour keyword; else the default read as
/// hex; else opaque black.
[[nodiscard]] ZColor iconColor(const RawAttributes& attributes, std::string_view defaultHex);

/// Shown on top: the "icon" name (else "questionmark.circle.fill"), `iconColor` with the default,
/// the "iconSize" number (else 24; the empty text reads as 0).
[[nodiscard]] IconInfo makeIcon(const RawAttributes& attributes, std::string_view defaultIconColorHex);

/// The layout of the style the node type declaration names, by the factory's own names
/// (case-sensitive): iconWithText, simpleRoundedText, roundedBox, withCategory,
/// withCategoryAndIcon, iconOnly, circle, bareText, hidden, custom. Colours default to grey
/// "#888888", the category to the declared type's name. ZError parsingError naming the style
/// ("unknown" when the declaration names none), the node type and the valid names.
[[nodiscard]] NodeStyleLayout buildStyle(const NodeTypeSpec& declaration);

} // namespace StyleFactories

} // namespace zgraph
