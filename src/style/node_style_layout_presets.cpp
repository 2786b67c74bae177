/*
 * Builds the ready-made node layouts out of NodeStyleLayout's element constructors. Most presets
 * go through strokedCard, which puts a shaped background behind a padded overlay of outline and
 * content. The helpers above it supply the common frame, paddings, fonts and a border darkened
 * from the fill. Presets without arguments build their tree once in a function-local static and
 * return copies. Each ZColor overload wraps its colours with SemanticColor::literal and forwards
 * to the SemanticColor overload of the same name.
 */
#include "style/node_style_constants.hpp"
#include "style/node_style_layout.hpp"

#include <string>
#include <utility>

namespace zgraph {

using L = NodeStyleLayout;

namespace {

namespace K = NodeStyleConstants;

// Amount handed to SemanticColor::darken wherever a border is derived from the fill.
constexpr double darkenedBorder = 0.3;

// The same inset on all four sides: insets(3) gives {3, 3, 3, 3}.
constexpr ZEdgeInsets insets(double all) {
    return {all, all, all, all};
}

constexpr ZFont dmSans(double size) {
    return {FontFamily::dmSans, size};
}

SemanticColor darkened(const SemanticColor& color) {
    return color.darken(darkenedBorder);
}

L standardFrame(const SemanticColor& borderColor) {
    return L::frame(K::cornerRadius, K::borderWidth, borderColor);
}

/// Most cards: a shape filled with the colour, inset by the frame's stroke, the outline drawn
/// under the content.
L strokedCard(NodeShape shape, const SemanticColor& fill, L outline, L content) {
    // The background sits outside the padding, so it covers the whole node while outline and
    // content are inset by frameStrokePadding. Overlay puts the outline first and the content over
    // it.
    return L::background(
        NodeBackground::appearance(shape, fill),
        L::padded(K::frameStrokePadding, L::overlay(std::move(outline), std::move(content))));
}

/// The node's text inside the standard padding.
L paddedText(L text) {
    return L::padded(K::roundedBoxInsets, std::move(text));
}

// Outline is a dashed frame of width 1 with the pattern text "3 3", and the text is italic; the
// annotation and warning presets share it.
L dashedCard(const SemanticColor& fill, const SemanticColor& border, const SemanticColor& text) {
    return strokedCard(NodeShape::box, fill, L::dashedFrame(K::cornerRadius, 1, border, "3 3"),
                       paddedText(L::italicNodeText(text)));
}

// The header text takes the category colour's bwContrastColor so it reads on its own background.
// Spacing 0 leaves no gap, because the body's offset comes from belowCategoryInsets. The card is
// white with a black frame whatever the category colour.
L categoryCard(std::string category, const SemanticColor& categoryColor, L body) {
    auto header = L::categoryHeader(std::move(category), K::categoryFont, categoryColor,
                                    categoryColor.bwContrastColor());
    return strokedCard(
        NodeShape::box, SemanticColor::white(), standardFrame(SemanticColor::black()),
        L::vertical({std::move(header), L::padded(K::belowCategoryInsets, std::move(body))}, 0));
}

L iconAndText(IconInfo icon, const SemanticColor& textColor) {
    return L::horizontal({L::icon(std::move(icon)), L::nodeText(textColor)}, K::separation);
}

SemanticColor literal(const ZColor& color) {
    return SemanticColor::literal(color);
}

} // namespace

// Constant trees are built once and handed out as copies; a copy shares its immutable children.

L L::bareText() {
    // Uses NodeBackground::solid rather than appearance, with no frame and no padding.
    static const L layout = L::background(NodeBackground::solid(NodeShape::box, SemanticColor::white()),
                                          L::nodeText(SemanticColor::black()));
    return layout;
}

L L::hidden() {
    return L::empty();
}

L L::ghostPill() {
    // Pill background around italic text padded by {4, 10, 4, 10}, with no outline.
    static const L layout =
        L::background(NodeBackground::pill(SemanticColor::ghostPillFill()),
                      L::padded({4, 10, 4, 10}, L::italicNodeText(SemanticColor::ghostPillText())));
    return layout;
}

L L::annotationNode() {
    static const L layout = dashedCard(SemanticColor::annotationFill(), SemanticColor::annotationBorder(),
                                       SemanticColor::annotationText());
    return layout;
}

L L::warningNode() {
    static const L layout = dashedCard(SemanticColor::warningFill(), SemanticColor::warningBorder(),
                                       SemanticColor::warningText());
    return layout;
}

// Draws no text: the only child is the frame, darkened from the fill and inset by roundedBoxInsets
// inside a solid background.
L L::simpleRoundedBox(const SemanticColor& color) {
    return L::background(NodeBackground::solid(NodeShape::box, color),
                         L::padded(K::roundedBoxInsets, standardFrame(darkened(color))));
}

// The same darkened frame as simpleRoundedBox, built through strokedCard with black node text over
// it.
L L::simpleRoundedText(const SemanticColor& color) {
    return strokedCard(NodeShape::box, color, standardFrame(darkened(color)),
                       paddedText(L::nodeText(SemanticColor::black())));
}

// A circular shape outlined by circleBorder instead of a rectangular frame.
L L::circle(const SemanticColor& color) {
    return strokedCard(NodeShape::circle, color, L::circleBorder(K::borderWidth, darkened(color)),
                       paddedText(L::nodeText(SemanticColor::black())));
}

L L::contentNode(const SemanticColor& fill, const SemanticColor& border, const SemanticColor& textColor) {
    return strokedCard(NodeShape::box, fill, standardFrame(border), paddedText(L::nodeText(textColor)));
}

L L::iconOnly(IconInfo icon) {
    return L::icon(std::move(icon));
}

// The text takes the background's bwContrastColor; icon and text share a uniform inset of 3.
L L::iconWithText(const SemanticColor& backgroundColor, IconInfo icon) {
    return strokedCard(NodeShape::box, backgroundColor, standardFrame(darkened(backgroundColor)),
                       L::padded(insets(3), iconAndText(std::move(icon), backgroundColor.bwContrastColor())));
}

L L::withCategory(std::string category, const SemanticColor& categoryColor) {
    return categoryCard(std::move(category), categoryColor, L::nodeText(SemanticColor::labelText()));
}

L L::withCategoryAndIcon(std::string category, const SemanticColor& categoryColor, IconInfo icon) {
    return categoryCard(std::move(category), categoryColor,
                        iconAndText(std::move(icon), SemanticColor::labelText()));
}

// Only the glyph is drawn inside the circle, with no node text, in the font dmSans(fontSize)
// gives.
L L::glyphCircle(const SemanticColor& fill, const SemanticColor& border, std::string glyph,
                 const SemanticColor& glyphColor, double fontSize) {
    return strokedCard(NodeShape::circle, fill, L::circleBorder(K::borderWidth, border),
                       L::centeredGlyph(std::move(glyph), dmSans(fontSize), glyphColor));
}

L L::iconAccentStrip(const SemanticColor& backgroundColor, const SemanticColor& borderColor,
                     const SemanticColor& textColor, std::string glyph, std::string typeName) {
    auto badgeAndText = L::vertical(
        {L::typeBadge(std::move(glyph), std::move(typeName), borderColor), L::nodeText(textColor)},
        K::separation);
    // The accent bar comes first in the overlay, so it lies under the padded badge and text;
    // badge, bar and frame all use borderColor.
    return strokedCard(NodeShape::box, backgroundColor, standardFrame(borderColor),
                       L::overlay(L::accentBar(K::accentBarWidth, borderColor),
                                  L::padded({4, 12, 6, 8}, std::move(badgeAndText))));
}

L L::c4Element(std::string_view stereotype, const SemanticColor& fill, const SemanticColor& textColor,
               NodeShape shape) {
    // The stereotype goes between double angle quotation marks, so "Database" becomes «Database».
    auto label = "\u00ab" + std::string(stereotype) + "\u00bb";
    auto content = L::vertical(
        {L::typeLabel(std::move(label), dmSans(11), textColor), L::nodeText(textColor)}, K::separation);
    // Cylinder and person take their outline from the background and get no frame. Box, circle and
    // point all fall through to the framed box below, so a circle still yields a box.
    switch (shape) {
    case NodeShape::cylinder:
        return L::background(NodeBackground::appearance(shape, fill),
                             L::padded({15, 12, 17, 12}, std::move(content)));
    case NodeShape::person:
        return L::background(NodeBackground::appearance(shape, fill),
                             L::padded({22.7, 12, 8, 12}, std::move(content)));
    case NodeShape::box:
    case NodeShape::circle:
    case NodeShape::point:
        break;
    }
    // Kept as documents have it: the frame is drawn in the fill colour.
    return strokedCard(NodeShape::box, fill, standardFrame(fill),
                       L::padded({6, 12, 8, 12}, std::move(content)));
}

// std::to_string turns a count of 12 into the badge text "12"; label and badge sit in a row 12
// apart.
L L::foldedGroupNode(std::string label, std::int64_t count, const SemanticColor& fill,
                     const SemanticColor& border, const SemanticColor& textColor) {
    auto row = L::horizontal(
        {L::typeLabel(std::move(label), dmSans(11), textColor),
         L::pillBadge(std::to_string(count), SemanticColor::foldedBadgeFill(), SemanticColor::white())},
        12);
    // No padding goes around the outline here, so the stacked shadow, given the pattern text
    // "6,4", spans the whole node under the padded row.
    return L::background(NodeBackground::appearance(NodeShape::box, fill),
                         L::overlay(L::stackedShadow(K::cornerRadius, K::borderWidth, fill, border, "6,4"),
                                    L::padded({10, 12, 10, 10}, std::move(row))));
}

// --- the same presets with plain colours ---

L L::simpleRoundedBox(const ZColor& color) {
    // literal returns a SemanticColor, so each overload here resolves to the SemanticColor version
    // and does not call itself.
    return simpleRoundedBox(literal(color));
}
L L::simpleRoundedText(const ZColor& color) {
    return simpleRoundedText(literal(color));
}
L L::circle(const ZColor& color) {
    return circle(literal(color));
}
L L::contentNode(const ZColor& fill, const ZColor& border, const ZColor& textColor) {
    return contentNode(literal(fill), literal(border), literal(textColor));
}
L L::iconWithText(const ZColor& backgroundColor, IconInfo icon) {
    return iconWithText(literal(backgroundColor), std::move(icon));
}
L L::withCategory(std::string category, const ZColor& categoryColor) {
    return withCategory(std::move(category), literal(categoryColor));
}
L L::withCategoryAndIcon(std::string category, const ZColor& categoryColor, IconInfo icon) {
    return withCategoryAndIcon(std::move(category), literal(categoryColor), std::move(icon));
}
L L::iconAccentStrip(const ZColor& backgroundColor, const ZColor& borderColor, const ZColor& textColor,
                     std::string glyph, std::string typeName) {
    return iconAccentStrip(literal(backgroundColor), literal(borderColor), literal(textColor),
                           std::move(glyph), std::move(typeName));
}
L L::foldedGroupNode(std::string label, std::int64_t count, const ZColor& fill, const ZColor& border,
                     const ZColor& textColor) {
    return foldedGroupNode(std::move(label), count, literal(fill), literal(border), literal(textColor));
}

} // namespace zgraph
