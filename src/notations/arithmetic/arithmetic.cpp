/*
 * Defines the Arithmetic notation's node types, edge types, texts and semantic colours as
 * function-local statics, each built once on first use. It also defines the operator table, which
 * pairs each operator node type with its two operand edge types, its result edge type and a
 * compute function. addNotation installs everything on a graph in dependency order: node types,
 * then their styles, then edge types with per-operator bounds, then graph-level layout and diagram
 * logic. The evaluation reads operatorSpecs to compute values and glyphNodeStyle to repaint Equals
 * nodes, so a change to either affects judging and painting too.
 */
#include "notations/arithmetic/arithmetic.hpp"

#include "foundation/attribute_definition.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "notations/arithmetic/arithmetic_evaluation.hpp"
#include "style/node_style.hpp"

#include <cmath>
#include <utility>

namespace zgraph::Notations {

namespace {

using NodeTypes = Arithmetic::NodeTypes;
using EdgeTypes = Arithmetic::EdgeTypes;

// Wraps the id string so each edge type below is one line.
EdgeType edgeType(const char* id, const NodeTypeId& from, const NodeTypeId& to) {
    return EdgeType(EdgeTypeId(id), from, to);
}

} // namespace

// ---- Node types ----

const NodeTypeId& Arithmetic::NodeTypes::number() {
    // Initialised once, on first call; every later call returns this same object.
    static const NodeTypeId id("Number");
    return id;
}
const NodeTypeId& Arithmetic::NodeTypes::equals() {
    static const NodeTypeId id("Equals");
    return id;
}
const NodeTypeId& Arithmetic::NodeTypes::plus() {
    static const NodeTypeId id("Plus");
    return id;
}
const NodeTypeId& Arithmetic::NodeTypes::minus() {
    static const NodeTypeId id("Minus");
    return id;
}
const NodeTypeId& Arithmetic::NodeTypes::times() {
    static const NodeTypeId id("Times");
    return id;
}
const NodeTypeId& Arithmetic::NodeTypes::divide() {
    static const NodeTypeId id("Divide");
    return id;
}

// addNotation installs node types in this order and sets presetLayout on each in the same order.
const std::vector<NodeTypeId>& Arithmetic::NodeTypes::all() {
    static const std::vector<NodeTypeId> types{number(), equals(), plus(), minus(), times(), divide()};
    return types;
}

const std::vector<NodeTypeId>& Arithmetic::NodeTypes::operators() {
    static const std::vector<NodeTypeId> types{plus(), minus(), times(), divide()};
    return types;
}

// Each entry pairs with the type at the same position in all().
const std::vector<NodeTypeDefinition>& Arithmetic::NodeTypes::allDefinitions() {
    static const std::vector<NodeTypeDefinition> definitions{
        {number(), "A value — either given, or filled in as a candidate answer."},
        {equals(), "Asserts that everything connected to it — plus its own typed value, if any — shares the "
                   "same value. Green and shows the value when they agree, red and shows what's wrong when "
                   "they don't, neutral while incomplete."},
        {plus(), "Addition: takes two operands, produces their sum."},
        {minus(), "Subtraction: takes two operands, produces their difference."},
        {times(), "Multiplication: takes two operands, produces their product."},
        {divide(), "Division: takes two operands, produces their quotient."},
    };
    return definitions;
}

// ---- Edge types ----

const EdgeType& Arithmetic::EdgeTypes::plusFirstOperand() {
    // Both operand edge types of an operator have the same endpoints, Number to the operator, so
    // only their ids tell first from second. operandValue therefore matches on the id.
    static const EdgeType type = edgeType("plus_first_operand", NodeTypes::number(), NodeTypes::plus());
    return type;
}
const EdgeType& Arithmetic::EdgeTypes::plusSecondOperand() {
    static const EdgeType type = edgeType("plus_second_operand", NodeTypes::number(), NodeTypes::plus());
    return type;
}
const EdgeType& Arithmetic::EdgeTypes::plusResult() {
    // Result edges run from the operator into Equals; judge counts any incoming edge whose source
    // has a computed value.
    static const EdgeType type = edgeType("plus_result", NodeTypes::plus(), NodeTypes::equals());
    return type;
}
const EdgeType& Arithmetic::EdgeTypes::minusFirstOperand() {
    static const EdgeType type = edgeType("minus_first_operand", NodeTypes::number(), NodeTypes::minus());
    return type;
}
const EdgeType& Arithmetic::EdgeTypes::minusSecondOperand() {
    static const EdgeType type = edgeType("minus_second_operand", NodeTypes::number(), NodeTypes::minus());
    return type;
}
const EdgeType& Arithmetic::EdgeTypes::minusResult() {
    static const EdgeType type = edgeType("minus_result", NodeTypes::minus(), NodeTypes::equals());
    return type;
}
const EdgeType& Arithmetic::EdgeTypes::timesFirstOperand() {
    static const EdgeType type = edgeType("times_first_operand", NodeTypes::number(), NodeTypes::times());
    return type;
}
const EdgeType& Arithmetic::EdgeTypes::timesSecondOperand() {
    static const EdgeType type = edgeType("times_second_operand", NodeTypes::number(), NodeTypes::times());
    return type;
}
const EdgeType& Arithmetic::EdgeTypes::timesResult() {
    static const EdgeType type = edgeType("times_result", NodeTypes::times(), NodeTypes::equals());
    return type;
}
const EdgeType& Arithmetic::EdgeTypes::divideFirstOperand() {
    static const EdgeType type = edgeType("divide_first_operand", NodeTypes::number(), NodeTypes::divide());
    return type;
}
const EdgeType& Arithmetic::EdgeTypes::divideSecondOperand() {
    static const EdgeType type = edgeType("divide_second_operand", NodeTypes::number(), NodeTypes::divide());
    return type;
}
const EdgeType& Arithmetic::EdgeTypes::divideResult() {
    static const EdgeType type = edgeType("divide_result", NodeTypes::divide(), NodeTypes::equals());
    return type;
}

// The order is per operator: first, second, result. addNotation installs the edge types in this
// order.
const std::vector<EdgeType>& Arithmetic::EdgeTypes::all() {
    static const std::vector<EdgeType> types{
        plusFirstOperand(),   plusSecondOperand(),  plusResult(),          minusFirstOperand(),
        minusSecondOperand(), minusResult(),        timesFirstOperand(),   timesSecondOperand(),
        timesResult(),        divideFirstOperand(), divideSecondOperand(), divideResult(),
    };
    return types;
}

// Built fresh on each call, unlike all(), which is cached.
std::vector<EdgeTypeDefinition> Arithmetic::EdgeTypes::allDefinitions() {
    return {
        {plusFirstOperand(), "The first number added."},
        {plusSecondOperand(), "The second number added."},
        {plusResult(), "The sum, asserted equal at the Equals node."},
        {minusFirstOperand(), "The number subtracted from."},
        {minusSecondOperand(), "The number subtracted."},
        {minusResult(), "The difference, asserted equal at the Equals node."},
        {timesFirstOperand(), "The first factor."},
        {timesSecondOperand(), "The second factor."},
        {timesResult(), "The product, asserted equal at the Equals node."},
        {divideFirstOperand(), "The dividend."},
        {divideSecondOperand(), "The divisor."},
        {divideResult(), "The quotient, asserted equal at the Equals node."},
    };
}

// ---- Operators ----

const std::vector<Arithmetic::OperatorSpec>& Arithmetic::operatorSpecs() {
    // compute returns an optional so that Divide can report no value. The other three always
    // return a number, which may be infinite or not-a-number for extreme inputs. For example,
    // Plus(2, 3) gives 5 and Minus(7, 4) gives 3.
    static const std::vector<OperatorSpec> specs{
        {NodeTypes::plus(), EdgeTypes::plusFirstOperand(), EdgeTypes::plusSecondOperand(),
         EdgeTypes::plusResult(), [](double a, double b) -> std::optional<double> { return a + b; }},
        {NodeTypes::minus(), EdgeTypes::minusFirstOperand(), EdgeTypes::minusSecondOperand(),
         EdgeTypes::minusResult(), [](double a, double b) -> std::optional<double> { return a - b; }},
        {NodeTypes::times(), EdgeTypes::timesFirstOperand(), EdgeTypes::timesSecondOperand(),
         EdgeTypes::timesResult(), [](double a, double b) -> std::optional<double> { return a * b; }},
        {NodeTypes::divide(), EdgeTypes::divideFirstOperand(), EdgeTypes::divideSecondOperand(),
         EdgeTypes::divideResult(),
         [](double a, double b) -> std::optional<double> {
             // A not-a-number divisor is not below the bound: it divides, giving not-a-number.
             if (std::abs(b) < ArithmeticEvaluation::epsilon)
                 return std::nullopt;
             // For example, a divisor of 0 gives nullopt, since 0 is below epsilon. A divisor of 2
             // with dividend 6 gives 3. A tiny divisor that is not below epsilon still divides,
             // and can give a very large quotient.
             return a / b;
         }},
    };
    return specs;
}

// ---- Texts ----

NotationId Arithmetic::id() {
    // A new id is built on each call.
    return NotationId("Arithmetic");
}

std::string Arithmetic::description() {
    return "A basic arithmetic notation — Number, Equals, and the four operators — for building and checking "
           "simple equations.";
}

std::string Arithmetic::purpose() {
    return "Arithmetic represents a simple equation as a graph: Number nodes carry values, an operator node "
           "(Plus, Minus, Times, Divide) takes two operands and produces a result, and an Equals node "
           "asserts "
           "that everything connected to it shares the same value. Built for a kids' maths game — the "
           "notation "
           "is deliberately small, with no chaining of operators and no algebraic variables, just numbers, "
           "operators, and equality.";
}

std::vector<std::string> Arithmetic::whenToUse() {
    return {
        "Building a simple equation as a diagram: two operands, one operator, one result.",
        "A puzzle where one connection is missing and a value must be chosen to complete it correctly.",
        "Asserting that two expressions are equal (e.g. 7 − 4 = 2 + 1) without naming which side is 'the "
        "answer'.",
    };
}

std::string Arithmetic::history() {
    return "Designed for ZGraph's own kids' maths game rather than adapted from an external standard. The "
           "`=` "
           "node follows this codebase's existing junctor pattern (as seen in ADTree's AND junctor and "
           "CurrentRealityTree's OR junctor) rather than introducing a new kind of construct.";
}

std::vector<NotationReference> Arithmetic::references() {
    // The notation lists no references.
    return {};
}

// ---- Colours ----

const SemanticColor& Arithmetic::numberFill() {
    // Each colour is a key with a default value, built once and shared by reference.
    static const SemanticColor color("arithmetic.number.fill", "#eef2f7");
    return color;
}
const SemanticColor& Arithmetic::numberBorder() {
    static const SemanticColor color("arithmetic.number.border", "#64748b");
    return color;
}
const SemanticColor& Arithmetic::numberText() {
    static const SemanticColor color("arithmetic.number.text", "#1e293b");
    return color;
}
const SemanticColor& Arithmetic::plusFill() {
    static const SemanticColor color("arithmetic.plus.fill", "#dbeafe");
    return color;
}
const SemanticColor& Arithmetic::plusBorder() {
    static const SemanticColor color("arithmetic.plus.border", "#2563eb");
    return color;
}
const SemanticColor& Arithmetic::minusFill() {
    static const SemanticColor color("arithmetic.minus.fill", "#ede9fe");
    return color;
}
const SemanticColor& Arithmetic::minusBorder() {
    static const SemanticColor color("arithmetic.minus.border", "#7c3aed");
    return color;
}
const SemanticColor& Arithmetic::timesFill() {
    static const SemanticColor color("arithmetic.times.fill", "#ccfbf1");
    return color;
}
const SemanticColor& Arithmetic::timesBorder() {
    static const SemanticColor color("arithmetic.times.border", "#0d9488");
    return color;
}
const SemanticColor& Arithmetic::divideFill() {
    static const SemanticColor color("arithmetic.divide.fill", "#fef3c7");
    return color;
}
const SemanticColor& Arithmetic::divideBorder() {
    static const SemanticColor color("arithmetic.divide.border", "#d97706");
    return color;
}
// addNotation installs only the neutral pair on the Equals type. The correct and incorrect pairs
// are applied per node by the evaluation's paint step.
const SemanticColor& Arithmetic::equalsNeutralFill() {
    static const SemanticColor color("arithmetic.equals.neutral.fill", "#f1f5f9");
    return color;
}
const SemanticColor& Arithmetic::equalsNeutralBorder() {
    static const SemanticColor color("arithmetic.equals.neutral.border", "#64748b");
    return color;
}
const SemanticColor& Arithmetic::equalsCorrectFill() {
    static const SemanticColor color("arithmetic.equals.correct.fill", "#dcfce7");
    return color;
}
const SemanticColor& Arithmetic::equalsCorrectBorder() {
    static const SemanticColor color("arithmetic.equals.correct.border", "#16a34a");
    return color;
}
const SemanticColor& Arithmetic::equalsIncorrectFill() {
    static const SemanticColor color("arithmetic.equals.incorrect.fill", "#fee2e2");
    return color;
}
const SemanticColor& Arithmetic::equalsIncorrectBorder() {
    static const SemanticColor color("arithmetic.equals.incorrect.border", "#dc2626");
    return color;
}

NodeStyleLayout Arithmetic::glyphNodeStyle(const SemanticColor& fill, const SemanticColor& border,
                                           std::string glyph) {
    // border is passed twice: once as the outline and once as the glyph colour.
    return NodeStyleLayout::glyphCircle(fill, border, std::move(glyph), border, 22);
}

// ---- Installing ----

namespace {

// The glyph styles of Equals and the operators, in the order they are written.
struct GlyphStyle {
    // These hold functions rather than the ids and colours themselves, so the table does not need
    // those statics built first. They are called only when the looks are built.
    const NodeTypeId& (*type)();
    const SemanticColor& (*fill)();
    const SemanticColor& (*border)();
    const char* glyph;
};

// Equals comes first, then the four operators; glyph styles are set on the graph in this order.
const GlyphStyle glyphStyles[] = {
    {&NodeTypes::equals, &Arithmetic::equalsNeutralFill, &Arithmetic::equalsNeutralBorder, "="},
    {&NodeTypes::plus, &Arithmetic::plusFill, &Arithmetic::plusBorder, "+"},
    {&NodeTypes::minus, &Arithmetic::minusFill, &Arithmetic::minusBorder, "\u2212"},
    {&NodeTypes::times, &Arithmetic::timesFill, &Arithmetic::timesBorder, "\u00d7"},
    {&NodeTypes::divide, &Arithmetic::divideFill, &Arithmetic::divideBorder, ":"},
};

} // namespace

ZGraph Arithmetic::addNotation(ZGraph addTo) {
    // The values written: nothing here depends on the graph, so they are built once.
    struct Looks {
        // Each field is an attribute value; none depends on the graph, so one shared set serves
        // every call.
        Attribute presetLayout = Attributes::Node::nodeStyle().attribute(NodeStyle::presetLayout);
        Attribute numberStyle = untypedDefinition<&Attributes::Node::style>().attributeFromValue(
            NodeStyleLayout::contentNode(numberFill(), numberBorder(), numberText()));
        Attribute numberFont = untypedDefinition<&Attributes::Node::fontname>().attributeFromString("DM Sans");
        Attribute numberFontSize = Attributes::Node::fontsize().attribute(13.0);
        std::vector<std::pair<NodeTypeId, Attribute>> glyphs;
        Attribute onePerTarget = Attributes::Edge::perTargetMax().attribute(1);
        Attribute onePerSource = Attributes::Edge::perSourceMax().attribute(1);
        Attribute layout = Attributes::Group::layoutDirection().attribute(LayoutDirection::leftToRight);
    };
    // An immediately invoked lambda fills the glyph list in a loop, which a default member
    // initialiser cannot do. The static is initialised once.
    static const Looks looks = [] {
        Looks built;
        const AttributeDefinition& style = untypedDefinition<&Attributes::Node::style>();
        for (const GlyphStyle& glyph : glyphStyles)
            built.glyphs.emplace_back(
                glyph.type(), style.attributeFromValue(glyphNodeStyle(glyph.fill(), glyph.border(), glyph.glyph)));
        return built;
    }();

    // The node types must exist before any attribute can be set on them.
    ZGraph graph = addNodeTypes(std::move(addTo), NodeTypes::all());
    // presetLayout goes on all six types before Number's own style and the glyph styles are added.
    for (const NodeTypeId& type : NodeTypes::all())
        graph = std::move(graph).set(type, looks.presetLayout);
    graph = std::move(graph).set(NodeTypes::number(), looks.numberStyle);
    graph = std::move(graph).set(NodeTypes::number(), looks.numberFont);
    graph = std::move(graph).set(NodeTypes::number(), looks.numberFontSize);
    // This gives Equals its neutral glyph style. The paint step later sets a per-node style on
    // each judged Equals node.
    for (const auto& [type, style] : looks.glyphs)
        graph = std::move(graph).set(type, style);

    // Edge types come after the node types they connect.
    graph = addEdgeTypes(std::move(graph), EdgeTypes::all());
    // A value of 1 is set as perTargetMax on both operand edge types and as perSourceMax on the
    // result edge type. operandValue reads only the first matching operand edge, so a second one
    // would be silently ignored.
    for (const OperatorSpec& spec : operatorSpecs()) {
        graph = std::move(graph).set(spec.first, looks.onePerTarget);
        graph = std::move(graph).set(spec.second, looks.onePerTarget);
        graph = std::move(graph).set(spec.result, looks.onePerSource);
    }

    // The layout direction and diagram logic go last, onto the graph that already holds all the
    // types.
    graph = std::move(graph).setGraphAttribute(looks.layout);
    return settingDiagramLogic(std::move(graph), DiagramLogic::noLogic);
}

ZGraph Arithmetic::addGraphConfiguration(ZGraph addTo) {
    // Returns the graph unchanged.
    return addTo;
}

// A new step is built on each call.
TransformStep Arithmetic::step() {
    return ArithmeticEvaluation::paintEqualsStep();
}

const std::vector<QualityCheck>& Arithmetic::qualityChecks() {
    // The only check is the division check, built once.
    static const std::vector<QualityCheck> checks{&ArithmeticEvaluation::notEvaluableCheck};
    return checks;
}

} // namespace zgraph::Notations
