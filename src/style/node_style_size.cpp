// The measured size of a node layout around its text, and the badge width that shares its numbers.
#include "foundation/text_measuring.hpp"
#include "style/node_style_constants.hpp"
#include "style/node_style_layout.hpp"
#include "text/text.hpp"

#include <algorithm>

namespace zgraph {

namespace {

// Characters of the upper-cased text: type names are drawn in capitals.
double upperCasedCount(std::string_view text) {
    // Counted after upper-casing, so widths follow the text as drawn, and returned as a double for
    // the width arithmetic.
    return static_cast<double>(text::characterCount(text::uppercased(text)));
}

// Each child measured around the same text size.
std::vector<ZSize> childSizes(const std::vector<NodeStyleLayout>& children, const ZSize& textSize) {
    std::vector<ZSize> sizes;
    for (const NodeStyleLayout& child : children)
        sizes.push_back(child.calculateSizeWithText(textSize));
    return sizes;
}

// The spacing counts between children only: never for none or one.
double gaps(const std::vector<NodeStyleLayout>& children, double spacing) {
    // Three children with spacing 8 give 8 × 2 = 16; one child gives max(0, 0) and none gives
    // max(-1, 0), both 0.
    return spacing * std::max(static_cast<double>(children.size()) - 1, 0.0);
}

// Visitor over the layout's cases. It holds a reference to the caller's text size, which text
// cases return as is and wrappers pass on to their children.
struct Measure {
    const ZSize& textSize;

    ZSize operator()(const NodeStyleLayout::CategoryHeader& c) const {
        return {TextSizeEstimator::estimateWidth(c.text, c.font), NodeStyleConstants::categoryHeight};
    }
    ZSize operator()(const NodeStyleLayout::Icon& c) const { return {c.info.iconSize, c.info.iconSize}; }
    ZSize operator()(const NodeStyleLayout::NodeText&) const { return textSize; }
    ZSize operator()(const NodeStyleLayout::ItalicNodeText&) const { return textSize; }
    ZSize operator()(const NodeStyleLayout::Padded& c) const {
        // Insets add on both sides: insets of 4 all round a 100 × 20 child give 108 × 28.
        ZSize child = c.child->calculateSizeWithText(textSize);
        return {c.insets.left + child.width + c.insets.right, c.insets.top + child.height + c.insets.bottom};
    }
    ZSize operator()(const NodeStyleLayout::Background& c) const {
        return c.child->calculateSizeWithText(textSize);
    }
    ZSize operator()(const NodeStyleLayout::Sized& c) const {
        ZSize child = c.child->calculateSizeWithText(textSize);
        // Both sides scale by one factor: 1.5 on a 40 × 20 child gives 60 × 30.
        return {c.multiplier * child.width, c.multiplier * child.height};
    }
    ZSize operator()(const NodeStyleLayout::Vertical& c) const {
        double width = 0;
        double height = 0;
        // Stacked: the widest child's width, the heights summed, then the gaps. Children 50 × 10
        // and 30 × 20 with spacing 4 give 50 × 34.
        for (const ZSize& child : childSizes(c.children, textSize)) {
            width = std::max(width, child.width);
            height += child.height;
        }
        if (c.children.empty())
            return {0, 0};
        return {width, height + gaps(c.children, c.spacing)};
    }
    ZSize operator()(const NodeStyleLayout::Horizontal& c) const {
        double width = 0;
        double height = 0;
        // The mirror of the vertical case: widths and gaps add across, and the height is the
        // tallest child's.
        for (const ZSize& child : childSizes(c.children, textSize)) {
            width += child.width;
            height = std::max(height, child.height);
        }
        if (c.children.empty())
            return {0, 0};
        return {width + gaps(c.children, c.spacing), height};
    }
    ZSize operator()(const NodeStyleLayout::Overlay& c) const {
        ZSize base = c.base->calculateSizeWithText(textSize);
        ZSize over = c.overlay->calculateSizeWithText(textSize);
        // The overlay lies over the base, so the size covers both rather than adding them.
        return {std::max(base.width, over.width), std::max(base.height, over.height)};
    }
    ZSize operator()(const NodeStyleLayout::TypeLabel& c) const {
        double n = upperCasedCount(c.text);
        // Font size 10 and four characters give 10 × ratio × 4 × 1.2 + 10 × 4 × 0.07 = 48 × ratio
        // + 2.8.
        double width = (c.font.size * c.font.charWidthRatio() * n) * 1.2 + (c.font.size * n) * 0.07;
        return {width, NodeStyleConstants::typeLabelRowHeight};
    }
    ZSize operator()(const NodeStyleLayout::TypeBadge& c) const {
        // Four characters give 4 × 4.86 + 24 = 43.44.
        return {upperCasedCount(c.typeLabel) * 4.86 + 24, NodeStyleConstants::typeLabelRowHeight};
    }
    ZSize operator()(const NodeStyleLayout::SubtitleText&) const { return {0, 16}; }
    ZSize operator()(const NodeStyleLayout::PillBadge&) const { return {22, 16}; }
    ZSize operator()(const NodeStyleLayout::CenteredGlyph& c) const {
        // Never narrower than the font size: size 20 with an estimated width of 8 gives 20 × 26.
        return {std::max(TextSizeEstimator::estimateWidth(c.text, c.font), c.font.size), c.font.size * 1.3};
    }
    // Outlines, strips, shadows and the empty layout take no room of their own.
    template <typename Case> ZSize operator()(const Case&) const { return {0, 0}; }
};

} // namespace

ZSize NodeStyleLayout::calculateSizeWithText(const ZSize& textSize) const {
    // Wrapper and container cases call back into this method for their children, so one recursive
    // walk measures the tree bottom-up.
    return std::visit(Measure{textSize}, value_);
}

double NodeStyleConstants::iconBadgeMinWidth(std::string_view typeLabel) {
    double n = upperCasedCount(typeLabel);
    // Four characters give 23.328 + 2.16 + 44 = 69.488, wider than the 43.44 the type badge
    // measures for the same label.
    return (n * 4.86) * 1.2 + (n * 9) * 0.06 + 24 + 12 + 8;
}

} // namespace zgraph
