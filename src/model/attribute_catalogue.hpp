#pragma once
// What the standard attribute catalogues (node, edge, group) share: a definition is a function
// returning one typed definition built on first use, and a module adds a list of them in order.
//
//     constexpr AttributeTarget target = AttributeTarget::edge;    // read by ZG_ATTRIBUTE
//     ZG_ATTRIBUTE(double, penwidth, .id = "edge.penwidth", .name = "Penwidth",
//                  .description = "The width of the pen", .defaultValue = 1.0,
//                  .kind = AttributeKind::persistent)
//     addAll(module, label(), penwidth());
#include "foundation/attribute_definition.hpp"
#include "foundation/attribute_store.hpp"

/// Defines `const TypedAttributeDefinition<Type>& name()` from the designated fields before
/// `.target`, which is the `target` in scope where it is used; the definition is built once, on
/// first use (safe under concurrent first use). A `Type` with a comma goes through a using-alias.
#define ZG_ATTRIBUTE(Type, name, ...)                                                                        \
    const TypedAttributeDefinition<Type>& name() {                                                           \
        static const TypedAttributeDefinition<Type> definition{__VA_ARGS__, .target = target};               \
        return definition;                                                                                   \
    }

namespace zgraph {

/// Adds each definition in turn; a later one replaces an earlier one with its id.
template <AttributeModule M, typename... Definitions>
void addAll(M& module, const Definitions&... definitions) {
    (add(module, definitions), ...);
}

} // namespace zgraph
