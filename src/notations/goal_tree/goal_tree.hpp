#pragma once
// The Goal Tree: what a system must achieve. One Goal at the top, the Critical Success Factors it
// cannot be reached without, and layers of Necessary Conditions beneath them, read as necessary
// conditions and laid out top to bottom. No junctor. Two checks watch the tree's shape: exactly
// one Goal, and three to five Critical Success Factors.
//
//     ZGraph graph = Notations::GoalTree::addNotation(ZGraph());   // 3 node types, 3 edge types
//     for (const QualityCheck& check : Notations::GoalTree::qualityChecks())
//         findings = check(graph);                                // exactlyOneGoal, csfCount
//
// The registry finds it under the key "GoalTree", its id. Impact Mapping also has a "Goal"
// type, so the two never share a graph.
#include "foundation/diagram_logic.hpp"
#include "foundation/identifier.hpp"
#include "foundation/quality.hpp"
#include "foundation/semantic_color.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"
#include "notation/quality_check.hpp"

#include <string>
#include <vector>

namespace zgraph::Notations {

struct GoalTree {
    [[nodiscard]] static NotationId id();
    [[nodiscard]] static DiagramLogic diagramLogic() { return DiagramLogic::necessaryCondition; }
    [[nodiscard]] static std::string description();
    [[nodiscard]] static std::string purpose();
    [[nodiscard]] static std::vector<std::string> whenToUse();
    [[nodiscard]] static std::string history();
    [[nodiscard]] static std::vector<NotationReference> references();

    // "goaltree.<kind>.<role>", dark values derived from the light ones.
    [[nodiscard]] static const SemanticColor& goalFill();
    [[nodiscard]] static const SemanticColor& goalBorder();
    [[nodiscard]] static const SemanticColor& goalText();
    [[nodiscard]] static const SemanticColor& csfFill();
    [[nodiscard]] static const SemanticColor& csfBorder();
    [[nodiscard]] static const SemanticColor& csfText();
    [[nodiscard]] static const SemanticColor& ncFill();
    [[nodiscard]] static const SemanticColor& ncBorder();
    [[nodiscard]] static const SemanticColor& ncText();

    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& goal();
        [[nodiscard]] static const NodeTypeId& criticalSuccessFactor();
        [[nodiscard]] static const NodeTypeId& necessaryCondition();
        /// The three above, in this order.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
        [[nodiscard]] static const std::vector<NodeTypeDefinition>& allDefinitions();
    };

    /// Each runs from the supporting element to the one it is necessary for.
    struct EdgeTypes {
        [[nodiscard]] static const EdgeType& csfToGoal();
        [[nodiscard]] static const EdgeType& ncToCSF();
        [[nodiscard]] static const EdgeType& ncToNC();
        /// The three above, in this order.
        [[nodiscard]] static const std::vector<EdgeType>& all();
        /// Built on every call, equal each time.
        [[nodiscard]] static std::vector<EdgeTypeDefinition> allDefinitions();
    };

    using GroupTypes = NoGroupTypes;

    /// Adds the three node types, draws them as accent-strip cards with the badges "Goal", "CSF"
    /// and "NC", adds the three edge types and sets "group.layoutDirection" to "Top to Bottom",
    /// then "graph.diagramLogic" to "Necessary Condition". ZError nodeTypeAlreadyExists,
    /// idCollision, edgeTypeAlreadyExists, at the first failure, and the caller keeps its graph.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo);

    /// `exactlyOneGoal`, then `csfCount`.
    [[nodiscard]] static std::vector<QualityCheck> qualityChecks();

    /// An error on the graph unless exactly one node is a Goal. Nodes whose type cannot be
    /// resolved are not counted; never fails.
    [[nodiscard]] static std::vector<MessageWithSeverity> exactlyOneGoal(const ZGraph& graph);
    /// An info on the graph unless three to five nodes are Critical Success Factors. Nodes whose
    /// type cannot be resolved are not counted; never fails.
    [[nodiscard]] static std::vector<MessageWithSeverity> csfCount(const ZGraph& graph);

    /// The graph as it is: the notation configures nothing beyond what `addNotation` writes.
    [[nodiscard]] ZGraph addGraphConfiguration(ZGraph addTo) const { return addTo; }
};

static_assert(NotationDeclaration<GoalTree>);

} // namespace zgraph::Notations
