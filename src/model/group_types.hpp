#pragma once
// What a group's type and folding mean beyond the values stored on it: the boundary of the
// fallback group type, and the folding flag and label name of a group as read from any attribute
// source. The graph's registry of group types, folding states and visibility are ZGraph's.
#include "model/attribute_access.hpp"
#include "model/attributes_group.hpp"
#include "style/group_style.hpp"

#include <string>

namespace zgraph {

/// The boundary of a group whose type no notation declares: radius 8.0, dash "8,4", a red border
/// (light "#d32f2f", dark "#ef5350") and a fully transparent fill.
[[nodiscard]] const BoundaryChrome& unknownGroupTypeChrome();

/// The group's effective "group.isFolded", without regard to the groups around it; false when the
/// lookup fails.
template <GetAttribute G> [[nodiscard]] bool isFolded(const Group& group, const G& source) {
    try {
        return zgraph::get(source, group, Attributes::Group::isFolded());
    } catch (const ZError&) {
        return false;
    }
}

/// The group's effective "group.label"; empty when the lookup fails.
template <GetAttribute G> [[nodiscard]] std::string getName(const Group& group, const G& source) {
    try {
        return source.get(group, untypedDefinition<&Attributes::Group::label>());
    } catch (const ZError&) {
        return std::string();
    }
}

} // namespace zgraph
