#pragma once
// The Transition Tree: how to cause the change, step by step. Concrete actions (the Changeable
// kind), the conditions they act on and the effects they produce are linked by sufficient cause
// up to the target condition; obstacles are the undesirable effects.
// Types, cards and installer are the ones all three sufficient-cause trees share
// (notations/shared/cause_effect_trees.hpp); the tree is its table of texts and colours.
//
//     ZGraph graph = Notations::TransitionTree::addNotation(ZGraph());   // 6 node, 23 edge types
//
// The registry finds it under the key "TRT", its id.
#include "notation/notation_declaration.hpp"
#include "notations/shared/cause_effect_trees.hpp"

namespace zgraph::Notations {

struct TransitionTree : CauseEffectTree<TransitionTree> {
    /// Its texts, descriptions and "trt.<kind>.<role>" colours, built once, on first use.
    [[nodiscard]] static const CauseEffectTreeTable& table();
};

static_assert(NotationDeclaration<TransitionTree>);

} // namespace zgraph::Notations
