#pragma once
// The Transition Tree: how to cause the change, step by step. Concrete actions (the Changeable
// kind), the conditions they act on and the effects they produce are linked by sufficient cause
// up to the target condition; obstacles are the undesirable effects.
// Types, cards and installer are the ones all three sufficient-cause trees share
// (notations/shared/cause_effect_trees.hpp).
//
//     ZGraph graph = Notations::TransitionTree::addNotation(ZGraph());   // 6 node, 23 edge types
//
// The registry finds it under the key "TRT", its id.
#include "foundation/identifier.hpp"
#include "foundation/semantic_color.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"
#include "notations/shared/cause_effect_trees.hpp"

#include <string>
#include <vector>

namespace zgraph::Notations {

struct TransitionTree : CauseEffectTree<TransitionTree> {
    struct NodeTypes : CauseEffectTrees::NodeTypes {
        /// Built on every call, equal each time.
        [[nodiscard]] static std::vector<NodeTypeDefinition> allDefinitions();
    };
    struct EdgeTypes : CauseEffectTrees::EdgeTypes {
        /// Built on every call, equal each time.
        [[nodiscard]] static std::vector<EdgeTypeDefinition> allDefinitions();
    };

    [[nodiscard]] static NotationId id();
    [[nodiscard]] static std::string description();
    [[nodiscard]] static std::string purpose();
    [[nodiscard]] static std::vector<std::string> whenToUse();
    [[nodiscard]] static std::string history();
    [[nodiscard]] static std::vector<NotationReference> references();

    // Three colours per kind of statement, "trt.<kind>.<role>", dark values derived from the light.
    [[nodiscard]] static const SemanticColor& udeFill();
    [[nodiscard]] static const SemanticColor& udeBorder();
    [[nodiscard]] static const SemanticColor& udeText();
    [[nodiscard]] static const SemanticColor& imeFill();
    [[nodiscard]] static const SemanticColor& imeBorder();
    [[nodiscard]] static const SemanticColor& imeText();
    [[nodiscard]] static const SemanticColor& deFill();
    [[nodiscard]] static const SemanticColor& deBorder();
    [[nodiscard]] static const SemanticColor& deText();
    [[nodiscard]] static const SemanticColor& givFill();
    [[nodiscard]] static const SemanticColor& givBorder();
    [[nodiscard]] static const SemanticColor& givText();
    [[nodiscard]] static const SemanticColor& chgFill();
    [[nodiscard]] static const SemanticColor& chgBorder();
    [[nodiscard]] static const SemanticColor& chgText();
};

static_assert(NotationDeclaration<TransitionTree>);

} // namespace zgraph::Notations
