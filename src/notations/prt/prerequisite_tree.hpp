#pragma once
// The Prerequisite Tree: the plan of what must be achieved first. An Objective at the top, the
// Obstacles in its way and the Intermediate Objectives that overcome them, read as necessary
// conditions; an OR junctor joins alternatives of which any one suffices. Laid out bottom to top.
//
//     ZGraph graph = Notations::PrerequisiteTree::addNotation(ZGraph());   // 4 node, 9 edge types
//
// The registry finds it under the key "PRT", its id.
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

struct PrerequisiteTree {
    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& objective();
        [[nodiscard]] static const NodeTypeId& obstacle();
        [[nodiscard]] static const NodeTypeId& intermediateObjective();
        /// The junctor, with the id "OR".
        [[nodiscard]] static const NodeTypeId& orJunctor();
        /// The four above, in this order.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
        [[nodiscard]] static const std::vector<NodeTypeDefinition>& allDefinitions();
    };

    struct EdgeTypes {
        [[nodiscard]] static const EdgeType& obstacleBlocksObjective();
        [[nodiscard]] static const EdgeType& obstacleBlocksIntermediateObjective();
        [[nodiscard]] static const EdgeType& intermediateObjectiveOvercomesObstacle();
        [[nodiscard]] static const EdgeType& intermediateObjectiveToObjective();
        [[nodiscard]] static const EdgeType& obstacleToOr();
        [[nodiscard]] static const EdgeType& intermediateObjectiveToOr();
        [[nodiscard]] static const EdgeType& orToObjective();
        [[nodiscard]] static const EdgeType& orToIntermediateObjective();
        [[nodiscard]] static const EdgeType& orToObstacle();
        /// The nine above, in this order.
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

    // "prt.<kind>.<role>", dark values derived from the light ones.
    [[nodiscard]] static const SemanticColor& objFill();
    [[nodiscard]] static const SemanticColor& objBorder();
    [[nodiscard]] static const SemanticColor& objText();
    [[nodiscard]] static const SemanticColor& ioFill();
    [[nodiscard]] static const SemanticColor& ioBorder();
    [[nodiscard]] static const SemanticColor& ioText();
    [[nodiscard]] static const SemanticColor& obsFill();
    [[nodiscard]] static const SemanticColor& obsBorder();
    [[nodiscard]] static const SemanticColor& obsText();

    /// Adds the four node types; draws Objective, Obstacle and IntermediateObjective ("IO") as
    /// accent-strip cards and marks OR as the "or" junctor; adds the nine edge types; sets
    /// "group.layoutDirection" to "Bottom to Top", then "graph.diagramLogic" to "Necessary
    /// Condition". ZError nodeTypeAlreadyExists, idCollision, edgeTypeAlreadyExists, at the first
    /// failure, and the caller keeps the graph it passed in.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo);

    /// The graph as it is: the notation configures nothing beyond what `addNotation` writes.
    [[nodiscard]] ZGraph addGraphConfiguration(ZGraph addTo) const { return addTo; }
};

static_assert(NotationDeclaration<PrerequisiteTree>);

} // namespace zgraph::Notations
