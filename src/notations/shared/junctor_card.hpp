#pragma once
// The look of a logical junctor type ("AndJunctor", "OR", "OrJunctor"): no card and no text, only
// the junctor's icon, centred. The marker tells consumers of the graph which types join causes;
// the library's own checks know junctors by their type ids and never read it.
//
//     junctorCard("and")   zembrel.node.isJunctor "true", node.nodeStyle "iconOnly",
//                          node.iconInfo "2|and|#000000ff|32.0"
#include "foundation/attribute_definition.hpp"

#include <string>
#include <vector>

namespace zgraph::Notations {

/// "zembrel.node.isJunctor" true, "node.nodeStyle" "iconOnly", "node.iconInfo" the named icon
/// centred, opaque black, at size 32; in this order, and nothing else.
[[nodiscard]] std::vector<Attribute> junctorCard(std::string iconName);

} // namespace zgraph::Notations
