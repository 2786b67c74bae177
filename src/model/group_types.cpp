/*
 * Supplies the boundary drawn around a group whose type has no declaration.
 */
#include "model/group_types.hpp"

namespace zgraph {

const BoundaryChrome& unknownGroupTypeChrome() {
    // A function-local static, so every call returns a reference to this one object, built on
    // first use.
    static const BoundaryChrome chrome{
        .cornerRadius = 8.0,
        .borderDash = "8,4",
        .borderColor = SemanticColor("group.unknown.border", "#d32f2f", "#ef5350"),
        .fill = SemanticColor("group.unknown.fill", "#00000000", "#00000000"),
    };
    return chrome;
}

} // namespace zgraph
