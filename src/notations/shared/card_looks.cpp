/*
 * Builds the attribute lists that style a node type as a preset card. accentStripCard wraps
 * presetCard at a fixed font size and appends a minimum width taken from the badge label.
 */
#include "notations/shared/card_looks.hpp"

#include "model/attributes_node.hpp"
#include "style/node_style.hpp"
#include "style/node_style_constants.hpp"

#include <utility>

namespace zgraph::Notations {

namespace {
// The font size of every accent-strip card, in points.
constexpr double accentStripFontSize = 13;
} // namespace

std::vector<Attribute> presetCard(const NodeStyleLayout& layout, double fontSize) {
    return {
        Attributes::Node::nodeStyle().attribute(NodeStyle::presetLayout),
        Attributes::Node::style().attribute(layout),
        Attributes::Node::fontsize().attribute(fontSize),
        Attributes::Node::fontname().attribute(FontFamily::dmSans),
    };
}

std::vector<Attribute> accentStripCard(const SemanticColor& fill, const SemanticColor& border,
                                       const SemanticColor& text, std::string glyph, std::string badgeLabel) {
    // Computed before the label is moved into the layout below, which would leave badgeLabel
    // moved-from.
    const double minWidth = NodeStyleConstants::iconBadgeMinWidth(badgeLabel);
    std::vector<Attribute> look = presetCard(
        NodeStyleLayout::iconAccentStrip(fill, border, text, std::move(glyph), std::move(badgeLabel)),
        accentStripFontSize);
    // Appended after the four presetCard attributes, so it is always the last entry.
    look.push_back(Attributes::Node::minWidth().attribute(minWidth));
    return look;
}

} // namespace zgraph::Notations
