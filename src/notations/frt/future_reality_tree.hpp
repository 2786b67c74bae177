#pragma once
// The Future Reality Tree: the check of what to change to. Proposed changes, the injections, are
// projected forward through sufficient-cause links, to show that they reach the desirable effects
// and to expose the undesirable ones they would bring (negative branches).
// Types, cards and installer are the ones all three sufficient-cause trees share
// (notations/shared/cause_effect_trees.hpp); the tree is its table of texts and colours.
//
//     ZGraph graph = Notations::FutureRealityTree::addNotation(ZGraph());   // 6 node, 23 edge types
//
// The registry finds it under the key "FRT", its id.
#include "notation/notation_declaration.hpp"
#include "notations/shared/cause_effect_trees.hpp"

namespace zgraph::Notations {

struct FutureRealityTree : CauseEffectTree<FutureRealityTree> {
    /// Its texts, descriptions and "frt.<kind>.<role>" colours, built once, on first use.
    [[nodiscard]] static const CauseEffectTreeTable& table();
};

static_assert(NotationDeclaration<FutureRealityTree>);

} // namespace zgraph::Notations
