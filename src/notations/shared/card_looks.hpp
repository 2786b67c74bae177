#pragma once
// The looks of node types drawn as preset cards, as the attribute values the notation installer
// writes on each type (notations/shared/notation_installer.hpp). Most built-in notations draw every
// node type as an accent-strip card: a framed box in the type's fill, a strip and a badge in its
// border colour, the node's text in its text colour.
//
//     accentStripCard(Ibis::questionFill(), Ibis::questionBorder(), Ibis::questionText(), "?", "Question")
//         node.nodeStyle "presetLayout", node.style "bg{a{box|#f0ebffff}|…}", node.fontsize "13.0",
//         node.fontname "DM Sans", node.minWidth "94.98"
#include "foundation/attribute_definition.hpp"
#include "foundation/semantic_color.hpp"
#include "style/node_style_layout.hpp"

#include <string>
#include <vector>

namespace zgraph::Notations {

/// The preset card at the font size, in DM Sans: "node.nodeStyle" "presetLayout", "node.style" the
/// layout's text form, "node.fontsize", "node.fontname", in this order. ZError conversionError
/// when the layout has a text no form carries.
[[nodiscard]] std::vector<Attribute> presetCard(const NodeStyleLayout& layout, double fontSize);

/// The accent-strip card at 13 points, followed by "node.minWidth": the badge's least width for
/// the badge label, which the badge shows as written.
[[nodiscard]] std::vector<Attribute> accentStripCard(const SemanticColor& fill, const SemanticColor& border,
                                                     const SemanticColor& text, std::string glyph,
                                                     std::string badgeLabel);

} // namespace zgraph::Notations
