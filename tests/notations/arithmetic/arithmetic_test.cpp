// The Arithmetic notation: its tables, operator table, glyph styles, installer and registry row.
#include "notations/arithmetic/arithmetic.hpp"

#include "model/attributes_node.hpp"
#include "model/zgraph_checks.hpp"
#include "notations/registry/notation_registry.hpp"
#include "notations/registry/step_resolution.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using zgraph::Notations::Arithmetic;
using zgraph::test_support::expectError;

namespace {

using Texts = std::map<std::string, std::string>;

// Turns attribute ids into plain strings so map comparisons print readable diffs; emplace keeps
// the first value if an id text repeats.
Texts texts(const ValueTable& table) {
    Texts out;
    for (const auto& [id, text] : table)
        out.emplace(id.id, text);
    return out;
}

// Expected node.style of the Number type, a box rather than a glyph circle.
const std::string numberStyle = "bg{a{box|#eef2f7ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#64748bff}|pad{7.0,"
                                "7.0,7.0,7.0|txt{#1e293bff}}}}}";

// Expected text of a circle glyph style; the border colour draws both the circle border and the
// glyph.
std::string glyphStyle(const char* fill, const char* border, const char* glyph) {
    return std::string("bg{a{circle|") + fill + "}|pad{0.75,0.75,0.75,0.75|o{cb{1.5|" + border + "}|cglyph{" +
           glyph + "|DM Sans;22.0|" + border + "}}}}";
}

TEST(ArithmeticNotation, TypeTablesInTheirOrder) {
    std::vector<std::string> nodeTypes;
    for (const NodeTypeDefinition& definition : Arithmetic::NodeTypes::allDefinitions())
        nodeTypes.push_back(definition.nodeType.id);
    // Number and Equals come first, then the four operators, which operators() returns in the same
    // order.
    EXPECT_EQ(nodeTypes, (std::vector<std::string>{"Number", "Equals", "Plus", "Minus", "Times", "Divide"}));
    EXPECT_EQ(Arithmetic::NodeTypes::operators(),
              (std::vector<NodeTypeId>{NodeTypeId("Plus"), NodeTypeId("Minus"), NodeTypeId("Times"),
                                       NodeTypeId("Divide")}));

    const std::vector<EdgeTypeDefinition> edges = Arithmetic::EdgeTypes::allDefinitions();
    // Three edge types per operator: first operand, second operand, result, at indices 3o, 3o+1,
    // 3o+2. Operands run from Number to the operator, the result from the operator to Equals.
    ASSERT_EQ(edges.size(), 12u);
    const char* operators[] = {"plus", "minus", "times", "divide"};
    const char* types[] = {"Plus", "Minus", "Times", "Divide"};
    for (std::size_t o = 0; o < 4; ++o) {
        const std::string name = operators[o];
        EXPECT_EQ(edges[3 * o].edgeType,
                  EdgeType(EdgeTypeId(name + "_first_operand"), NodeTypeId("Number"), NodeTypeId(types[o])));
        EXPECT_EQ(edges[3 * o + 1].edgeType,
                  EdgeType(EdgeTypeId(name + "_second_operand"), NodeTypeId("Number"), NodeTypeId(types[o])));
        EXPECT_EQ(edges[3 * o + 2].edgeType,
                  EdgeType(EdgeTypeId(name + "_result"), NodeTypeId(types[o]), NodeTypeId("Equals")));
        EXPECT_EQ(Arithmetic::EdgeTypes::all()[3 * o + 2], edges[3 * o + 2].edgeType);
    }
    // Index 4 is minus_second_operand and index 11 is divide_result.
    EXPECT_EQ(edges[4].description, "The number subtracted.");
    EXPECT_EQ(edges[11].description, "The quotient, asserted equal at the Equals node.");
}

TEST(ArithmeticNotation, OperatorTableComputesInTableOrder) {
    const auto& specs = Arithmetic::operatorSpecs();
    ASSERT_EQ(specs.size(), 4u);
    // compute(7, 4) in table order: 7 + 4 = 11, 7 - 4 = 3, 7 × 4 = 28, 7 / 4 = 1.75.
    const double expected[] = {11, 3, 28, 1.75};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(specs[i].type, Arithmetic::NodeTypes::operators()[i]);
        EXPECT_EQ(specs[i].first, Arithmetic::EdgeTypes::all()[3 * i]);
        EXPECT_EQ(specs[i].second, Arithmetic::EdgeTypes::all()[3 * i + 1]);
        EXPECT_EQ(specs[i].result, Arithmetic::EdgeTypes::all()[3 * i + 2]);
        EXPECT_EQ(specs[i].compute(7, 4), expected[i]) << specs[i].type.id;
    }
    const auto divide = specs[3].compute;
    // Divisors of magnitude up to 1e-10, including -0.0, give no value, while 1e-9 divides
    // normally. A NaN divisor is outside that band and yields NaN rather than no value.
    EXPECT_EQ(divide(1, 0), std::nullopt);
    EXPECT_EQ(divide(1, -0.0), std::nullopt);
    EXPECT_EQ(divide(1, 1e-10), std::nullopt);
    EXPECT_EQ(divide(1, -1e-10), std::nullopt);
    EXPECT_EQ(divide(1, 1e-9), 1 / 1e-9);
    const std::optional<double> byNaN = divide(1, std::numeric_limits<double>::quiet_NaN());
    ASSERT_TRUE(byNaN.has_value());
    EXPECT_TRUE(std::isnan(*byNaN));
}

TEST(ArithmeticNotation, GlyphStylesDrawInTheBorderColour) {
    EXPECT_EQ(asString(Arithmetic::glyphNodeStyle(Arithmetic::plusFill(), Arithmetic::plusBorder(), "+")),
              "bg{a{circle|#dbeafeff}|pad{0.75,0.75,0.75,0.75|o{cb{1.5|#2563ebff}|cglyph{+|DM "
              "Sans;22.0|#2563ebff}}}}");
    // Colour tokens carry an id and a light-theme hex; the style strings above write these hex
    // values followed by "ff".
    EXPECT_EQ(Arithmetic::equalsIncorrectBorder().id(), "arithmetic.equals.incorrect.border");
    EXPECT_EQ(Arithmetic::equalsIncorrectBorder().lightHex(), "#dc2626");
    EXPECT_EQ(Arithmetic::numberText().id(), "arithmetic.number.text");
    EXPECT_EQ(Arithmetic::numberText().lightHex(), "#1e293b");
}

TEST(ArithmeticNotation, InstallsTypesStylesBoundsAndGraphDefaults) {
    // An install into an empty graph gives exactly the notation's node types in table order and
    // all 12 edge types.
    const ZGraph graph = Arithmetic::addNotation(ZGraph());
    EXPECT_EQ(graph.nodeTypes(), Arithmetic::NodeTypes::all());
    EXPECT_EQ(graph.edgeTypes().size(), 12u);

    // Number also gets a font name and size; the glyph types below get only nodeStyle and style.
    EXPECT_EQ(texts(graph.getAllAttributes(NodeTypeId("Number"))), (Texts{{"node.nodeStyle", "presetLayout"},
                                                                          {"node.style", numberStyle},
                                                                          {"node.fontname", "DM Sans"},
                                                                          {"node.fontsize", "13.0"}}));
    const std::map<std::string, std::string> glyphs{
        {"Equals", glyphStyle("#f1f5f9ff", "#64748bff", "=")},
        {"Plus", glyphStyle("#dbeafeff", "#2563ebff", "+")},
        {"Minus", glyphStyle("#ede9feff", "#7c3aedff", "\u2212")},
        {"Times", glyphStyle("#ccfbf1ff", "#0d9488ff", "\u00d7")},
        {"Divide", glyphStyle("#fef3c7ff", "#d97706ff", ":")},
    };
    for (const auto& [type, style] : glyphs)
        EXPECT_EQ(texts(graph.getAllAttributes(NodeTypeId(type))),
                  (Texts{{"node.nodeStyle", "presetLayout"}, {"node.style", style}}))
            << type;

    // Result edge types carry only edge.perSourceMax = 1, and operand edge types only
    // edge.perTargetMax = 1. The bound attribute itself is defined as Int with default -1.
    for (const EdgeType& type : Arithmetic::EdgeTypes::all()) {
        ASSERT_TRUE(graph.has(type.id)) << type.id.id;
        EXPECT_EQ(graph.get(type.id), type);
        const bool result = type.to == NodeTypeId("Equals");
        EXPECT_EQ(texts(graph.getAllAttributes(type.id)),
                  (Texts{{result ? "edge.perSourceMax" : "edge.perTargetMax", "1"}}))
            << type.id.id;
    }
    const AttributeDefinition bound = *graph.find(AttributeId("edge.perTargetMax"));
    EXPECT_EQ(bound.typeAsString, "Int");
    EXPECT_EQ(bound.defaultValue, "-1");

    // Graph-level defaults set by the install: layout direction and diagram logic.
    EXPECT_EQ(texts(graph.getGraphAttributes()),
              (Texts{{"group.layoutDirection", "Left to Right"}, {"graph.diagramLogic", "None"}}));
    // Installs are repeatable, and addGraphConfiguration on an installed graph changes nothing.
    EXPECT_EQ(Arithmetic::addNotation(ZGraph()), graph) << "two installs give equal graphs";
    EXPECT_EQ(Arithmetic::addGraphConfiguration(graph), graph);
}

TEST(ArithmeticNotation, FailedInstallsLeaveTheCallersGraph) {
    const ZGraph installed = Arithmetic::addNotation(ZGraph());
    const ZGraph before = installed;
    // A second install fails on the first type added, Number.
    expectError([&] { (void)Arithmetic::addNotation(installed); },
                ZError::nodeTypeAlreadyExists(NodeTypeId("Number")));
    EXPECT_EQ(installed, before);

    // Number goes in first; the node named Equals holds the next id.
    const ZGraph taken = ZGraph().add(NodeTypeId("Other")).add(NodeId("Equals"), NodeTypeId("Other"));
    const ZGraph takenBefore = taken;
    expectError([&] { (void)Arithmetic::addNotation(taken); }, ZError::idCollision("Equals"));
    EXPECT_EQ(taken, takenBefore);

    const ZGraph edgeTaken =
        ZGraph().add(NodeTypeId("Other")).add(NodeId("divide_result"), NodeTypeId("Other"));
    expectError([&] { (void)Arithmetic::addNotation(edgeTaken); }, ZError::idCollision("divide_result"));
}

TEST(ArithmeticNotation, RegistryRowCarriesTextsDefinitionsStepAndCheck) {
    const auto& registry = Notations::NotationRegistry::builtIn();
    // find returns a row holding the notation entry together with its quality checks.
    const auto* row = registry.find("Arithmetic");
    ASSERT_NE(row, nullptr);
    const NotationEntry& entry = row->entry;
    EXPECT_EQ(entry.id, NotationId("Arithmetic"));
    EXPECT_EQ(entry.notation, Notation(NotationId("Arithmetic")));
    EXPECT_EQ(entry.diagramLogic, DiagramLogic::noLogic);
    EXPECT_EQ(entry.description,
              "A basic arithmetic notation \u2014 Number, Equals, and the four operators \u2014 for "
              "building and checking simple equations.");
    EXPECT_EQ(
        entry.purpose,
        "Arithmetic represents a simple equation as a graph: Number nodes carry values, an operator node "
        "(Plus, "
        "Minus, Times, Divide) takes two operands and produces a result, and an Equals node asserts that "
        "everything connected to it shares the same value. Built for a kids' maths game \u2014 the notation "
        "is "
        "deliberately small, with no chaining of operators and no algebraic variables, just numbers, "
        "operators, "
        "and equality.");
    ASSERT_EQ(entry.whenToUse.size(), 3u);
    EXPECT_EQ(entry.whenToUse[2],
              "Asserting that two expressions are equal (e.g. 7 \u2212 4 = 2 + 1) without naming "
              "which side is 'the answer'.");
    EXPECT_EQ(entry.history,
              "Designed for ZGraph's own kids' maths game rather than adapted from an external standard. The "
              "`=` node "
              "follows this codebase's existing junctor pattern (as seen in ADTree's AND junctor and "
              "CurrentRealityTree's OR junctor) rather than introducing a new kind of construct.");
    EXPECT_TRUE(entry.references.empty());
    ASSERT_EQ(entry.nodeTypeDefinitions.size(), 6u);
    EXPECT_EQ(entry.nodeTypeDefinitions[0].description,
              "A value \u2014 either given, or filled in as a candidate answer.");
    EXPECT_EQ(entry.edgeTypeDefinitions.size(), 12u);
    EXPECT_TRUE(entry.groupTypeDefinitions.empty());
    // install builds the same graph as addNotation; there is no base notation and the entry is not
    // dynamic.
    EXPECT_EQ(entry.install(ZGraph()), Arithmetic::addNotation(ZGraph()));
    EXPECT_EQ(entry.baseId, std::nullopt);
    EXPECT_FALSE(entry.isDynamic);

    // The evaluation step sits on the entry and can also be resolved by notation id through
    // notationStep.
    ASSERT_TRUE(entry.step.has_value());
    EXPECT_EQ(entry.step->id, TransformStepId("arithmeticEvaluate"));
    EXPECT_TRUE(entry.step->prerequisites.empty());
    const std::optional<TransformStep> step = Notations::notationStep("Arithmetic");
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->id, TransformStepId("arithmeticEvaluate"));
    // The row carries the notation's one quality check, the division check.
    ASSERT_EQ(row->qualityChecks.size(), 1u);
    EXPECT_EQ(Arithmetic::qualityChecks().size(), 1u);
}

} // namespace
