#pragma once
// IBIS, the argumentation notation and every graph's default: Questions, Answers, Pros and Cons,
// joined by seven edge types that lead from what is addressed to what responds to it. Each node
// type is drawn as an accent-strip card in its own three colours with its own glyph.
//
//     ZGraph graph = Notations::Ibis::addNotation(ZGraph());   // 4 node types, 7 edge types
//     for (const QualityCheck& check : Notations::Ibis::qualityChecks())
//         findings = check(graph);                              // multipleParents, unansweredQuestions
//
// The registry finds it under the key "IBIS"; its own id is "Ibis".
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

struct Ibis {
    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& question();
        [[nodiscard]] static const NodeTypeId& answer();
        [[nodiscard]] static const NodeTypeId& pro();
        [[nodiscard]] static const NodeTypeId& con();
        /// Question, Answer, Pro, Con.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
        [[nodiscard]] static const std::vector<NodeTypeDefinition>& allDefinitions();
    };

    /// Each edge leads from the node addressed to the node responding to it.
    struct EdgeTypes {
        [[nodiscard]] static const EdgeType& questionToQuestion();
        [[nodiscard]] static const EdgeType& answerToQuestion();
        [[nodiscard]] static const EdgeType& proToQuestion();
        [[nodiscard]] static const EdgeType& conToQuestion();
        [[nodiscard]] static const EdgeType& questionToAnswer();
        [[nodiscard]] static const EdgeType& answerToPro();
        [[nodiscard]] static const EdgeType& answerToCon();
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

    // Three colours per node type, "ibis.<type>.<role>", dark values derived from the light ones.
    [[nodiscard]] static const SemanticColor& questionFill();
    [[nodiscard]] static const SemanticColor& questionBorder();
    [[nodiscard]] static const SemanticColor& questionText();
    [[nodiscard]] static const SemanticColor& answerFill();
    [[nodiscard]] static const SemanticColor& answerBorder();
    [[nodiscard]] static const SemanticColor& answerText();
    [[nodiscard]] static const SemanticColor& proFill();
    [[nodiscard]] static const SemanticColor& proBorder();
    [[nodiscard]] static const SemanticColor& proText();
    [[nodiscard]] static const SemanticColor& conFill();
    [[nodiscard]] static const SemanticColor& conBorder();
    [[nodiscard]] static const SemanticColor& conText();

    /// Adds the four node types, draws each as an accent-strip card, adds the seven edge types and
    /// sets "graph.diagramLogic" to "None"; the layout direction is left as it is. ZError
    /// nodeTypeAlreadyExists, idCollision, edgeTypeAlreadyExists, nodeTypeNotFound, at the first
    /// failure, and the caller keeps the graph it passed in.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo);

    /// `multipleParents`, then `unansweredQuestions`.
    [[nodiscard]] static std::vector<QualityCheck> qualityChecks();

    /// A warning on every typed node that two or more edges end at, whatever their type: an IBIS
    /// argument is a tree. In node order.
    [[nodiscard]] static std::vector<MessageWithSeverity> multipleParents(const ZGraph& graph);
    /// A warning on every Question none of whose outgoing edges leads to an Answer. In node order.
    [[nodiscard]] static std::vector<MessageWithSeverity> unansweredQuestions(const ZGraph& graph);
};

static_assert(NotationDeclaration<Ibis>);

} // namespace zgraph::Notations
