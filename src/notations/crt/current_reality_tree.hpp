#pragma once
// The Current Reality Tree: the diagnosis of what to change. Undesirable effects observed today
// are traced through sufficient-cause links down to the root causes that drive them; an AND
// junctor joins causes that produce an effect only together.
// Types, cards and installer are the ones all three sufficient-cause trees share
// (notations/shared/cause_effect_trees.hpp); the tree is its table of texts and colours.
//
//     ZGraph graph = Notations::CurrentRealityTree::addNotation(ZGraph());   // 6 node, 23 edge types
//
// The registry finds it under the key "CRT", its id.
#include "notation/notation_declaration.hpp"
#include "notations/shared/cause_effect_trees.hpp"

namespace zgraph::Notations {

struct CurrentRealityTree : CauseEffectTree<CurrentRealityTree> {
    /// Its texts, descriptions and "crt.<kind>.<role>" colours, built once, on first use.
    [[nodiscard]] static const CauseEffectTreeTable& table();
};

static_assert(NotationDeclaration<CurrentRealityTree>);

} // namespace zgraph::Notations
