/*
 * Defines the computed loop-style edge attribute and a module registering it by id.
 */
#include "notation/loop_style.hpp"

namespace zgraph::Attributes::Loop {

const TypedAttributeDefinition<LoopStyle>& loopStyle() {
    // Built once on first call, so every caller gets the same definition object.
    static const TypedAttributeDefinition<LoopStyle> definition{
        .id = "systemsThinking.loopStyle",
        .name = "Loop Style",
        .description = "In Causal Loop Diagram, the connections are either balanced or reinforcing.",
        .defaultValue = LoopStyle::none,
        .kind = AttributeKind::computed,
        .target = AttributeTarget::edge};
    return definition;
}

Module::Module() {
    add(*this, loopStyle());
}

} // namespace zgraph::Attributes::Loop
