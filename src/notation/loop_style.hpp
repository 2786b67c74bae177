#pragma once
// The polarity of a causal link: a balancing link turns a loop's effect around, a reinforcing one
// carries it on, and a link without a style leaves the loop's polarity unknown. Causal loop
// diagrams mark their edge types with it through the loop-style edge attribute.
//
//     loopStyle(edge, graph)       the edge's effective style; none when it cannot be read
#include "foundation/attribute_definition.hpp"
#include "foundation/attribute_store.hpp"
#include "foundation/base_edge.hpp"
#include "foundation/readable_names.hpp"
#include "foundation/zerror.hpp"
#include "model/attribute_access.hpp"

#include <array>
#include <string_view>

namespace zgraph {

enum class LoopStyle { none, balancing, reinforcing };

template <> struct ReadableNames<LoopStyle> {
    static constexpr std::string_view typeName = "LoopStyle";
    static constexpr bool enumAttributeType = true;
    static constexpr std::array<ReadableCase<LoopStyle>, 3> cases{{
        {.case_ = LoopStyle::none, .readableName = "none", .value = "none"},
        {.case_ = LoopStyle::balancing, .readableName = "balancing", .value = "balancing"},
        {.case_ = LoopStyle::reinforcing, .readableName = "reinforcing", .value = "reinforcing"},
    }};
};

} // namespace zgraph

namespace zgraph::Attributes::Loop {

/// "systemsThinking.loopStyle", computed, on edges, default none.
[[nodiscard]] const TypedAttributeDefinition<LoopStyle>& loopStyle();

/// The loop-style definition, by id; a causal loop diagram registers it.
struct Module {
    DefinitionTable definitions;
    Module();
};

static_assert(AttributeModule<Module>);

} // namespace zgraph::Attributes::Loop

namespace zgraph {

/// The edge's effective loop style (own value, inherited values, its edge type's, the default);
/// none when the reader fails or the text names no style.
template <GetAttribute G> [[nodiscard]] LoopStyle loopStyle(const Edge& edge, const G& reader) {
    try {
        return zgraph::get(reader, edge.id, Attributes::Loop::loopStyle());
    } catch (const ZError&) {
        return LoopStyle::none;
    }
}

} // namespace zgraph
