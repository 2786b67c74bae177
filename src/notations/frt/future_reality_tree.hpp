#pragma once
// The Future Reality Tree: the check of what to change to. Proposed changes, the injections, are
// projected forward through sufficient-cause links, to show that they reach the desirable effects
// and to expose the undesirable ones they would bring (negative branches).
// Types, cards and installer are the ones all three sufficient-cause trees share
// (notations/shared/cause_effect_trees.hpp).
//
//     ZGraph graph = Notations::FutureRealityTree::addNotation(ZGraph());   // 6 node, 23 edge types
//
// The registry finds it under the key "FRT", its id.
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

struct FutureRealityTree : CauseEffectTree<FutureRealityTree> {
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

    // Three colours per kind of statement, "frt.<kind>.<role>", dark values derived from the light.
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

static_assert(NotationDeclaration<FutureRealityTree>);

} // namespace zgraph::Notations
