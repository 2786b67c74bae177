#pragma once
// The Current Reality Tree: the diagnosis of what to change. Undesirable effects observed today
// are traced through sufficient-cause links down to the root causes that drive them; an AND
// junctor joins causes that produce an effect only together. Types, cards and installer are the
// ones all three sufficient-cause trees share (notations/shared/cause_effect_trees.hpp).
//
//     ZGraph graph = Notations::CurrentRealityTree::addNotation(ZGraph());   // 6 node, 23 edge types
//
// The registry finds it under the key "CRT", its id.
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

struct CurrentRealityTree : CauseEffectTree<CurrentRealityTree> {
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

    // Three colours per kind of statement, "crt.<kind>.<role>", dark values derived from the light.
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

static_assert(NotationDeclaration<CurrentRealityTree>);

} // namespace zgraph::Notations
