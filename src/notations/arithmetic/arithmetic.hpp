#pragma once
// The Arithmetic notation, for a children's arithmetic game: Number nodes carry numbers in their
// labels, an operator node (Plus, Minus, Times, Divide) takes a first and a second operand from
// Number nodes through typed operand edges, and a result edge leads from the operator into an
// Equals node, which asserts that everything leading into it, with the number in its own label,
// has one value. Operators never feed one another and there are no variables.
//
//     ZGraph graph = Notations::Arithmetic::addNotation(ZGraph());
//     graph = callAsFunction(Notations::Arithmetic::step(), graph);   // paints the Equals nodes
//
// Besides its types, colours and styles the notation supplies the operator table and the glyph
// style that the evaluation (notations/arithmetic/arithmetic_evaluation.hpp) judges and paints
// with; its step and its one quality check are the evaluation's.
#include "foundation/identifier.hpp"
#include "foundation/semantic_color.hpp"
#include "model/transform_step.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"
#include "notation/quality_check.hpp"
#include "style/node_style_layout.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zgraph::Notations {

struct Arithmetic {
    struct NodeTypes {
        [[nodiscard]] static const NodeTypeId& number();
        [[nodiscard]] static const NodeTypeId& equals();
        [[nodiscard]] static const NodeTypeId& plus();
        [[nodiscard]] static const NodeTypeId& minus();
        [[nodiscard]] static const NodeTypeId& times();
        [[nodiscard]] static const NodeTypeId& divide();
        /// Number, Equals, Plus, Minus, Times, Divide: the installation order.
        [[nodiscard]] static const std::vector<NodeTypeId>& all();
        /// Plus, Minus, Times, Divide.
        [[nodiscard]] static const std::vector<NodeTypeId>& operators();
        /// One per type of `all`, in order.
        [[nodiscard]] static const std::vector<NodeTypeDefinition>& allDefinitions();
    };

    /// Per operator a first and a second operand edge type from Number into the operator, and a
    /// result edge type from the operator into Equals; ids "<operator>_first_operand" and so on.
    struct EdgeTypes {
        [[nodiscard]] static const EdgeType& plusFirstOperand();
        [[nodiscard]] static const EdgeType& plusSecondOperand();
        [[nodiscard]] static const EdgeType& plusResult();
        [[nodiscard]] static const EdgeType& minusFirstOperand();
        [[nodiscard]] static const EdgeType& minusSecondOperand();
        [[nodiscard]] static const EdgeType& minusResult();
        [[nodiscard]] static const EdgeType& timesFirstOperand();
        [[nodiscard]] static const EdgeType& timesSecondOperand();
        [[nodiscard]] static const EdgeType& timesResult();
        [[nodiscard]] static const EdgeType& divideFirstOperand();
        [[nodiscard]] static const EdgeType& divideSecondOperand();
        [[nodiscard]] static const EdgeType& divideResult();
        /// The twelve, operator by operator (first, second, result): the installation order.
        [[nodiscard]] static const std::vector<EdgeType>& all();
        /// Each of `all` with its description, in order; built on each call.
        [[nodiscard]] static std::vector<EdgeTypeDefinition> allDefinitions();
    };

    using GroupTypes = NoGroupTypes;

    /// One row of the operator table.
    struct OperatorSpec {
        NodeTypeId type;
        EdgeType first;
        EdgeType second;
        EdgeType result;
        /// First operand, second operand; none where the operation has no value.
        std::optional<double> (*compute)(double, double);
    };

    /// Plus, Minus, Times, Divide, computing in double precision. Divide has no value for a
    /// divisor of magnitude strictly below 1e-9; a not-a-number divisor divides.
    [[nodiscard]] static const std::vector<OperatorSpec>& operatorSpecs();

    // ---- Texts ----

    [[nodiscard]] static NotationId id();
    [[nodiscard]] static std::string description();
    [[nodiscard]] static std::string purpose();
    [[nodiscard]] static std::vector<std::string> whenToUse();
    [[nodiscard]] static std::string history();
    /// None.
    [[nodiscard]] static std::vector<NotationReference> references();

    // ---- Colours: operators and Equals draw their glyphs in their border colour ----

    [[nodiscard]] static const SemanticColor& numberFill();
    [[nodiscard]] static const SemanticColor& numberBorder();
    [[nodiscard]] static const SemanticColor& numberText();
    [[nodiscard]] static const SemanticColor& plusFill();
    [[nodiscard]] static const SemanticColor& plusBorder();
    [[nodiscard]] static const SemanticColor& minusFill();
    [[nodiscard]] static const SemanticColor& minusBorder();
    [[nodiscard]] static const SemanticColor& timesFill();
    [[nodiscard]] static const SemanticColor& timesBorder();
    [[nodiscard]] static const SemanticColor& divideFill();
    [[nodiscard]] static const SemanticColor& divideBorder();
    /// The Equals type's own colours; the evaluation paints judged nodes with the other two pairs.
    [[nodiscard]] static const SemanticColor& equalsNeutralFill();
    [[nodiscard]] static const SemanticColor& equalsNeutralBorder();
    [[nodiscard]] static const SemanticColor& equalsCorrectFill();
    [[nodiscard]] static const SemanticColor& equalsCorrectBorder();
    [[nodiscard]] static const SemanticColor& equalsIncorrectFill();
    [[nodiscard]] static const SemanticColor& equalsIncorrectBorder();

    /// The glyph circle preset with the glyph in the border colour at size 22.
    [[nodiscard]] static NodeStyleLayout glyphNodeStyle(const SemanticColor& fill,
                                                        const SemanticColor& border, std::string glyph);

    // ---- Installing ----

    /// On the given graph: the six node types; "node.nodeStyle" presetLayout on each; Number's
    /// "node.style", "node.fontname" and "node.fontsize"; the glyph styles of Equals and the four
    /// operators; the twelve edge types; per operator row the bounds perTargetMax 1 on both operand
    /// types and perSourceMax 1 on the result type; then "Left to Right" and "None" on the root
    /// group. ZError nodeTypeAlreadyExists, edgeTypeAlreadyExists, idCollision; the caller's graph
    /// stays as it was.
    [[nodiscard]] static ZGraph addNotation(ZGraph addTo);
    /// The graph as given: the notation has no configuration beyond what it installs.
    [[nodiscard]] static ZGraph addGraphConfiguration(ZGraph addTo);

    /// The evaluation's paint step "arithmeticEvaluate", built on each call.
    [[nodiscard]] static TransformStep step();
    /// The evaluation's division check, alone.
    [[nodiscard]] static const std::vector<QualityCheck>& qualityChecks();
};

static_assert(NotationDeclaration<Arithmetic>);

} // namespace zgraph::Notations
