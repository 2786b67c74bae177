#pragma once
// Decision Tree: Decision Points that pose a question, the Choices that answer it, and the
// Outcomes that end a path, laid out from top to bottom. A Choice leads to a further Decision
// Point or to an Outcome. Each node type is drawn as an accent-strip card in its own colours.
//
//     ZGraph graph = Notations::DecisionTree::addNotation(ZGraph());   // 3 node types, 3 edge types
//
// The registry finds it under its id, "DecisionTree".
#include "foundation/identifier.hpp"
#include "foundation/semantic_color.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"

#include <string>
#include <vector>

namespace zgraph::Notations {

struct DecisionTree {
    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& decisionPoint();
        [[nodiscard]] static const NodeTypeId& choice();
        [[nodiscard]] static const NodeTypeId& outcome();
        /// DecisionPoint, Choice, Outcome.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
        [[nodiscard]] static const std::vector<NodeTypeDefinition>& allDefinitions();
    };

    struct EdgeTypes {
        [[nodiscard]] static const EdgeType& decisionToChoice();
        [[nodiscard]] static const EdgeType& choiceToDecision();
        [[nodiscard]] static const EdgeType& choiceToOutcome();
        /// The three above, in this order.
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

    // Three colours per node type, "decisiontree.<type, first letter lower-cased>.<role>", dark
    // values derived from the light ones.
    [[nodiscard]] static const SemanticColor& dpFill();
    [[nodiscard]] static const SemanticColor& dpBorder();
    [[nodiscard]] static const SemanticColor& dpText();
    [[nodiscard]] static const SemanticColor& chFill();
    [[nodiscard]] static const SemanticColor& chBorder();
    [[nodiscard]] static const SemanticColor& chText();
    [[nodiscard]] static const SemanticColor& outFill();
    [[nodiscard]] static const SemanticColor& outBorder();
    [[nodiscard]] static const SemanticColor& outText();

    /// Adds the three node types, draws each as an accent-strip card (DecisionPoint's badge reads
    /// "Decision"), adds the three edge types and sets "group.layoutDirection" to "Top to Bottom",
    /// then "graph.diagramLogic" to "None". ZError nodeTypeAlreadyExists, idCollision,
    /// edgeTypeAlreadyExists, at the first failure, and the caller keeps the graph it passed in.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo);

    /// The graph as it is: the notation configures nothing beyond what `addNotation` writes.
    [[nodiscard]] ZGraph addGraphConfiguration(ZGraph addTo) const { return addTo; }
};

static_assert(NotationDeclaration<DecisionTree>);

} // namespace zgraph::Notations
