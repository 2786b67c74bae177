/*
 * Finds a layout's fill by walking down through padding, sizing and overlay bases to the first
 * background. It then rebuilds the whole tree with a visitor that puts each colour slot through
 * two rules: fill slots equal to the old fill take the new fill, and text slots take the font
 * colour or a colour that reads on the new fill. The visitor holds references to the old fill, the
 * new fill and the font colour, so it lives only for the one call in recolored. A layout without a
 * fill comes back as it is.
 */
#include "style/recoloring.hpp"

#include <utility>
#include <variant>
#include <vector>

namespace zgraph {

using L = NodeStyleLayout;

std::optional<SemanticColor> backgroundFill(const L& layout) {
    const L* current = &layout;
    // Loops rather than recursing: each step goes one level down, and the walk stops at the first
    // case that is not one of the three wrappers.
    for (;;) {
        if (const auto* c = current->as<L::Padded>())
            current = &*c->child;
        else if (const auto* c = current->as<L::Sized>())
            current = &*c->child;
        else if (const auto* c = current->as<L::Overlay>())
            current = &*c->base;
        else if (const auto* c = current->as<L::Background>()) {
            // A background without a colour, such as clear, gives no fill, so recolored then
            // returns the layout unchanged.
            const SemanticColor* color = c->background.color();
            return color ? std::optional<SemanticColor>(*color) : std::nullopt;
        } else
            return std::nullopt;
    }
}

namespace {

// One rebuild of the tree: every case again with its colours put through the two rules. Trees
// read from text are at most a few hundred levels deep, so the walk recurses.
class Recoloring {
public:
    Recoloring(const SemanticColor& oldFill, const SemanticColor& newFill,
               const std::optional<SemanticColor>& fontColor)
        : oldFill_(oldFill), newFill_(newFill), fontColor_(fontColor) {}

    L operator()(const L& layout) const {
        // The generic lambda calls the rebuilt overload for the element's own type and wraps the
        // result back into a layout. Each case of the variant needs an overload here, or the visit
        // does not compile.
        return std::visit([this](const auto& element) { return L(rebuilt(element)); }, layout.value());
    }

private:
    // Matches by equality only: a border equal to the old fill is recoloured along with the
    // background, and any other colour stays.
    SemanticColor fill(const SemanticColor& color) const { return color == oldFill_ ? newFill_ : color; }

    SemanticColor text(const SemanticColor& color) const {
        if (fontColor_)
            return *fontColor_;
        // Text as light as the new fill would not read on it. Black text moved onto a dark fill
        // takes the fill's contrast colour, while white text on that fill is kept.
        if (color.isLight() == newFill_.isLight())
            return newFill_.bwContrastColor();
        return color;
    }

    NodeBackground background(const NodeBackground& background) const {
        const NodeBackground::Value& value = background.value();
        if (const auto* b = std::get_if<NodeBackground::Appearance>(&value))
            return NodeBackground::appearance(b->shape, fill(b->color));
        if (const auto* b = std::get_if<NodeBackground::Solid>(&value))
            return NodeBackground::solid(b->shape, fill(b->color));
        if (const auto* b = std::get_if<NodeBackground::Pill>(&value))
            return NodeBackground::pill(fill(b->color));
        // Backgrounds of any other kind carry no fill and are returned as they are.
        return background;
    }

    std::vector<L> all(const std::vector<L>& children) const {
        std::vector<L> result;
        result.reserve(children.size());
        for (const L& child : children)
            result.push_back((*this)(child));
        return result;
    }

    L::CategoryHeader rebuilt(const L::CategoryHeader& c) const {
        return {c.text, c.font, fill(c.backgroundColor), text(c.textColor)};
    }
    L::Frame rebuilt(const L::Frame& c) const { return {c.cornerRadius, c.borderWidth, fill(c.borderColor)}; }
    L::CircleBorder rebuilt(const L::CircleBorder& c) const { return {c.borderWidth, fill(c.borderColor)}; }
    // Icons keep their own colour; only fill and text slots change.
    L::Icon rebuilt(const L::Icon& c) const { return c; }
    L::NodeText rebuilt(const L::NodeText& c) const { return {text(c.color)}; }
    L::Padded rebuilt(const L::Padded& c) const { return {c.insets, (*this)(*c.child)}; }
    L::Background rebuilt(const L::Background& c) const {
        return {background(c.background), (*this)(*c.child)};
    }
    L::Sized rebuilt(const L::Sized& c) const { return {c.multiplier, (*this)(*c.child)}; }
    L::Vertical rebuilt(const L::Vertical& c) const { return {all(c.children), c.spacing}; }
    L::Horizontal rebuilt(const L::Horizontal& c) const { return {all(c.children), c.spacing}; }
    L::Overlay rebuilt(const L::Overlay& c) const { return {(*this)(*c.base), (*this)(*c.overlay)}; }
    L::AccentBar rebuilt(const L::AccentBar& c) const { return {c.width, fill(c.color)}; }
    L::TypeLabel rebuilt(const L::TypeLabel& c) const { return {c.text, c.font, text(c.color)}; }
    L::TypeBadge rebuilt(const L::TypeBadge& c) const { return {c.glyph, c.typeLabel, fill(c.color)}; }
    L::DashedFrame rebuilt(const L::DashedFrame& c) const {
        return {c.cornerRadius, c.borderWidth, fill(c.borderColor), c.dashPattern};
    }
    L::ItalicNodeText rebuilt(const L::ItalicNodeText& c) const { return {text(c.color)}; }
    L::SubtitleText rebuilt(const L::SubtitleText& c) const { return {c.text, text(c.color)}; }
    L::PillBadge rebuilt(const L::PillBadge& c) const { return {c.text, fill(c.fill), text(c.textColor)}; }
    L::StackedShadow rebuilt(const L::StackedShadow& c) const {
        // Both the shadow's fill and its border go through the fill rule.
        return {c.cornerRadius, c.borderWidth, fill(c.fill), fill(c.border), c.dash};
    }
    L::CenteredGlyph rebuilt(const L::CenteredGlyph& c) const { return {c.text, c.font, text(c.color)}; }
    L::Empty rebuilt(const L::Empty& c) const { return c; }

    const SemanticColor& oldFill_;
    const SemanticColor& newFill_;
    const std::optional<SemanticColor>& fontColor_;
};

} // namespace

L recolored(const L& layout, const SemanticColor& newFill, const std::optional<SemanticColor>& fontColor) {
    const std::optional<SemanticColor> oldFill = backgroundFill(layout);
    if (!oldFill)
        return layout;
    return Recoloring(*oldFill, newFill, fontColor)(layout);
}

} // namespace zgraph
