#pragma once
// Benefits Breakdown Structure: an investment planned backwards. Investment Objectives are served
// by Benefits, Benefits by Business Changes, Business Changes by Enablers, the deliverables a
// project builds. Every edge runs from the lower level to the level it serves; each level may also
// depend on another element of its own kind. Each node type is drawn as an accent-strip card.
//
//     ZGraph graph = Notations::Bbs::addNotation(ZGraph());   // 4 node types, 7 edge types
//
// The registry finds it under its id, "BBS".
#include "foundation/identifier.hpp"
#include "foundation/semantic_color.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"

#include <string>
#include <vector>

namespace zgraph::Notations {

struct Bbs {
    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& investmentObjective();
        [[nodiscard]] static const NodeTypeId& benefit();
        [[nodiscard]] static const NodeTypeId& businessChange();
        [[nodiscard]] static const NodeTypeId& enabler();
        /// InvestmentObjective, Benefit, BusinessChange, Enabler.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
        [[nodiscard]] static const std::vector<NodeTypeDefinition>& allDefinitions();
    };

    /// The first three names read from the higher level down, while their edges run from the lower
    /// level up: the names are kept as they have always been, the ends are as stored.
    struct EdgeTypes {
        [[nodiscard]] static const EdgeType& investmentObjectiveToBenefit();
        [[nodiscard]] static const EdgeType& benefitToBusinessChange();
        [[nodiscard]] static const EdgeType& businessChangeToEnabler();
        [[nodiscard]] static const EdgeType& investmentObjectiveToInvestmentObjective();
        [[nodiscard]] static const EdgeType& benefitToBenefit();
        [[nodiscard]] static const EdgeType& businessChangeToBusinessChange();
        [[nodiscard]] static const EdgeType& enablerToEnabler();
        /// The seven above, in this order.
        [[nodiscard]] static const std::vector<EdgeType>& all();
        /// Built on every call, equal each time.
        [[nodiscard]] static std::vector<EdgeTypeDefinition> allDefinitions();
    };

    using GroupTypes = NoGroupTypes;

    [[nodiscard]] static NotationId id();
    [[nodiscard]] static std::string description();
    [[nodiscard]] static std::string purpose();
    [[nodiscard]] static std::vector<std::string> whenToUse();
    [[nodiscard]] static std::string history();
    [[nodiscard]] static std::vector<NotationReference> references();

    // Three colours per node type, "bbs.<role word>.<role>", dark values derived from the light
    // ones. BusinessChange's carry the role word "businessCase", kept as it has always been.
    [[nodiscard]] static const SemanticColor& ioFill();
    [[nodiscard]] static const SemanticColor& ioBorder();
    [[nodiscard]] static const SemanticColor& ioText();
    [[nodiscard]] static const SemanticColor& benFill();
    [[nodiscard]] static const SemanticColor& benBorder();
    [[nodiscard]] static const SemanticColor& benText();
    [[nodiscard]] static const SemanticColor& bcFill();
    [[nodiscard]] static const SemanticColor& bcBorder();
    [[nodiscard]] static const SemanticColor& bcText();
    [[nodiscard]] static const SemanticColor& enFill();
    [[nodiscard]] static const SemanticColor& enBorder();
    [[nodiscard]] static const SemanticColor& enText();

    /// Adds the four node types, draws each as an accent-strip card (badges "IO", "Benefit",
    /// "Business Change", "Enabler"), adds the seven edge types and sets "group.layoutDirection" to
    /// "Left to Right", then "graph.diagramLogic" to "None". ZError nodeTypeAlreadyExists,
    /// idCollision, edgeTypeAlreadyExists, at the first failure, and the caller keeps the graph it
    /// passed in.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo);

    /// The graph as it is: the notation configures nothing beyond what `addNotation` writes.
    [[nodiscard]] ZGraph addGraphConfiguration(ZGraph addTo) const { return addTo; }
};

static_assert(NotationDeclaration<Bbs>);

} // namespace zgraph::Notations
