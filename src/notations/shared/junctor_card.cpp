/*
 * Builds the attributes that mark a node type as a junctor, drawn only as a centred icon of the
 * given name.
 */
#include "notations/shared/junctor_card.hpp"

#include "foundation/icon.hpp"
#include "model/attributes_node.hpp"
#include "style/node_style.hpp"

#include <utility>

namespace zgraph::Notations {

namespace {
// The icon's size, the same for every junctor.
constexpr double junctorIconSize = 32;
} // namespace

std::vector<Attribute> junctorCard(std::string iconName) {
    // The colour is fixed here, not taken from a notation's colours, so every junctor draws alike.
    const IconInfo icon{
        .iconPosition = IconPosition::center,
        .iconName = std::move(iconName),
        .iconColor = ZColor(0, 0, 0, 1),
        .iconSize = junctorIconSize,
    };
    // The junctor flag, the icon-only style, then the icon, in this order.
    return {
        Attributes::Node::isJunctor().attribute(true),
        Attributes::Node::nodeStyle().attribute(NodeStyle::iconOnly),
        Attributes::Node::iconInfo().attribute(icon),
    };
}

} // namespace zgraph::Notations
