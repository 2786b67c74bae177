#pragma once
// The Evaporating Cloud: a conflict drawn as necessary conditions. A Common Objective both sides
// share, the Need each side must meet for it, the Want each insists on for its Need, the Conflict
// between the Wants, the Assumptions that make the links look necessary and the Solutions that
// break one. Conflict is drawn as an icon only but joins nothing; OrJunctor is the junctor. Laid
// out left to right.
//
//     ZGraph graph = Notations::EvaporatingCloud::addNotation(ZGraph());   // 7 node, 14 edge types
//
// The registry finds it under the key "EC", its id.
#include "foundation/diagram_logic.hpp"
#include "foundation/identifier.hpp"
#include "foundation/semantic_color.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"

#include <string>
#include <vector>

namespace zgraph::Notations {

struct EvaporatingCloud {
    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& commonObjective();
        [[nodiscard]] static const NodeTypeId& need();
        [[nodiscard]] static const NodeTypeId& want();
        [[nodiscard]] static const NodeTypeId& conflict();
        [[nodiscard]] static const NodeTypeId& orJunctor();
        [[nodiscard]] static const NodeTypeId& assumption();
        [[nodiscard]] static const NodeTypeId& solution();
        /// The seven above, in this order.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
        [[nodiscard]] static const std::vector<NodeTypeDefinition>& allDefinitions();
    };

    struct EdgeTypes {
        [[nodiscard]] static const EdgeType& objectiveToNeed();
        [[nodiscard]] static const EdgeType& objectiveToOr();
        [[nodiscard]] static const EdgeType& needToWant();
        [[nodiscard]] static const EdgeType& needToOr();
        [[nodiscard]] static const EdgeType& needToAssumption();
        [[nodiscard]] static const EdgeType& needToSolution();
        [[nodiscard]] static const EdgeType& wantToConflict();
        [[nodiscard]] static const EdgeType& wantToOr();
        [[nodiscard]] static const EdgeType& wantToAssumption();
        [[nodiscard]] static const EdgeType& conflictToOr();
        [[nodiscard]] static const EdgeType& conflictToAssumption();
        [[nodiscard]] static const EdgeType& orToWant();
        [[nodiscard]] static const EdgeType& orToConflict();
        [[nodiscard]] static const EdgeType& orToOr();
        /// The fourteen above, in this order.
        [[nodiscard]] static const std::vector<EdgeType>& all();
        [[nodiscard]] static std::vector<EdgeTypeDefinition> allDefinitions();
    };

    using GroupTypes = NoGroupTypes;

    [[nodiscard]] static NotationId id();
    [[nodiscard]] static std::string description();
    [[nodiscard]] static DiagramLogic diagramLogic() { return DiagramLogic::necessaryCondition; }
    [[nodiscard]] static std::string purpose();
    [[nodiscard]] static std::vector<std::string> whenToUse();
    [[nodiscard]] static std::string history();
    [[nodiscard]] static std::vector<NotationReference> references();

    // "ec.<kind>.<role>" for the five card types; Conflict and OrJunctor have no colours.
    [[nodiscard]] static const SemanticColor& objFill();
    [[nodiscard]] static const SemanticColor& objBorder();
    [[nodiscard]] static const SemanticColor& objText();
    [[nodiscard]] static const SemanticColor& needFill();
    [[nodiscard]] static const SemanticColor& needBorder();
    [[nodiscard]] static const SemanticColor& needText();
    [[nodiscard]] static const SemanticColor& wantFill();
    [[nodiscard]] static const SemanticColor& wantBorder();
    [[nodiscard]] static const SemanticColor& wantText();
    [[nodiscard]] static const SemanticColor& asmFill();
    [[nodiscard]] static const SemanticColor& asmBorder();
    [[nodiscard]] static const SemanticColor& asmText();
    [[nodiscard]] static const SemanticColor& solFill();
    [[nodiscard]] static const SemanticColor& solBorder();
    [[nodiscard]] static const SemanticColor& solText();

    /// Adds the seven node types and draws them in that order: accent-strip cards for the five
    /// statements (CommonObjective's badge reads "Objective"), the "conflict" icon alone for
    /// Conflict, the "or" junctor for OrJunctor; adds the fourteen edge types; sets
    /// "group.layoutDirection" to "Left to Right", then "graph.diagramLogic" to "Necessary
    /// Condition". ZError nodeTypeAlreadyExists, idCollision, edgeTypeAlreadyExists, at the first
    /// failure, and the caller keeps the graph it passed in.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo);

    /// The graph as it is: the notation configures nothing beyond what `addNotation` writes.
    [[nodiscard]] ZGraph addGraphConfiguration(ZGraph addTo) const { return addTo; }
};

static_assert(NotationDeclaration<EvaporatingCloud>);

} // namespace zgraph::Notations
