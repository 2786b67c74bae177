// Judging and painting Equals nodes, and the division check.
#include "notations/arithmetic/arithmetic_evaluation.hpp"

#include "model/attributes_node.hpp"
#include "model/zgraph_checks.hpp"
#include "notation/transform_pipeline.hpp"
#include "notations/arithmetic/arithmetic.hpp"
#include "support/expect_error.hpp"
#include "text/numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zgraph::Notations {

// gtest finds PrintTo by argument-dependent lookup, so it must sit in Outcome's namespace; it
// makes failed comparisons of outcomes print readably.
void PrintTo(const ArithmeticEvaluation::Outcome& outcome, std::ostream* os) {
    if (const auto* correct = outcome.asCorrect()) {
        *os << "correct(" << correct->value << ")";
        return;
    }
    // An outcome that is not correct is printed as incorrect: the computed values in stored order,
    // then the expected value or "none".
    const auto& incorrect = *outcome.asIncorrect();
    *os << "incorrect([";
    for (double value : incorrect.computed)
        *os << value << " ";
    *os << "], " << (incorrect.expected ? std::to_string(*incorrect.expected) : "none") << ")";
}

} // namespace zgraph::Notations

using namespace zgraph;
using zgraph::Notations::Arithmetic;
using zgraph::Notations::ArithmeticEvaluation;
using Outcome = ArithmeticEvaluation::Outcome;
using zgraph::test_support::expectError;

namespace {

// Indices follow the operator table order Plus, Minus, Times, Divide that arithmetic_test checks;
// Times (index 2) is not used here.
const Arithmetic::OperatorSpec& plus = Arithmetic::operatorSpecs()[0];
const Arithmetic::OperatorSpec& minus = Arithmetic::operatorSpecs()[1];
const Arithmetic::OperatorSpec& divide = Arithmetic::operatorSpecs()[3];

// An installed arithmetic graph built node by node; edges get the ids e1, e2, ...
class Diagram {
public:
    // The graph is moved into add and the result stored back. The label is set only when given, so
    // leaving it out keeps the type's default label, "Change Me" for Divide as the division check
    // shows.
    Diagram& node(const std::string& id, const NodeTypeId& type,
                  std::optional<std::string> label = std::nullopt) {
        graph_ = std::move(graph_).add(NodeId(id), type);
        if (label)
            graph_ = std::move(graph_).set(NodeId(id), Attributes::Node::label().attribute(*label));
        return *this;
    }
    Diagram& number(const std::string& id, const std::string& label) {
        return node(id, Arithmetic::NodeTypes::number(), label);
    }
    Diagram& equals(const std::string& id, std::optional<std::string> label) {
        return node(id, Arithmetic::NodeTypes::equals(), std::move(label));
    }
    Diagram& edge(const std::string& from, const std::string& to, const EdgeType& type) {
        // Pre-increment makes the first edge "e1"; the counter belongs to one Diagram.
        const std::string id = "e" + std::to_string(++edges_);
        graph_ = std::move(graph_).add(Edge(EdgeId(id), NodeId(from), NodeId(to)), type);
        return *this;
    }
    /// Numbers "<op>.a" and "<op>.b" with the labels, into the operator "<op>", its result into
    /// the Equals node `into` when given.
    Diagram& operation(const std::string& op, const Arithmetic::OperatorSpec& spec, const std::string& a,
                       const std::string& b, std::optional<std::string> into) {
        // For operation("p", plus, "2", "3", "eq"): numbers p.a = 2 and p.b = 3 and the operator p
        // labelled "p". Then a first-operand edge p.a to p, a second-operand edge p.b to p, and a
        // result edge p to eq only when into is given.
        number(op + ".a", a).number(op + ".b", b).node(op, spec.type, op);
        edge(op + ".a", op, spec.first).edge(op + ".b", op, spec.second);
        if (into)
            edge(op, *into, spec.result);
        return *this;
    }
    [[nodiscard]] const ZGraph& graph() const { return graph_; }

private:
    // Each Diagram starts from the installed notation, so node and edge types exist before any
    // node is added.
    ZGraph graph_ = Arithmetic::addNotation(ZGraph());
    int edges_ = 0;
};

// The node's own "node.style", if it has one.
std::optional<std::string> ownStyle(const ZGraph& graph, const char* node) {
    // Own attributes only: a node.style inherited from the Equals type does not count as painted.
    const ValueTable own = graph.getOwnAttributes(NodeId(node));
    const auto found = own.find(AttributeId("node.style"));
    return found == own.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::string painted(const ZGraph& graph, const char* node) {
    // Runs the step body directly and reads the node's own style. "<unpainted>" means the body set
    // none.
    return ownStyle(ArithmeticEvaluation::paintEqualsStep().body(graph), node).value_or("<unpainted>");
}

enum class Look { correct, incorrect, neutral };

// Builds the expected text from the same colour getters and glyphNodeStyle the evaluator uses.
// These checks fix which colours and glyph are chosen, not the colour values.
std::string styled(Look look, const std::string& glyph) {
    switch (look) {
    case Look::correct:
        return asString(Arithmetic::glyphNodeStyle(Arithmetic::equalsCorrectFill(),
                                                   Arithmetic::equalsCorrectBorder(), glyph));
    case Look::incorrect:
        return asString(Arithmetic::glyphNodeStyle(Arithmetic::equalsIncorrectFill(),
                                                   Arithmetic::equalsIncorrectBorder(), glyph));
    case Look::neutral:
        break;
    }
    // Look::neutral breaks out of the switch and is handled here.
    return asString(Arithmetic::glyphNodeStyle(Arithmetic::equalsNeutralFill(),
                                               Arithmetic::equalsNeutralBorder(), glyph));
}

TEST(ArithmeticEvaluation, PaintsTheStyleTextWithTheOutcomesColoursAndGlyph) {
    // 2 + 3 flows into an Equals labelled "5": one result matching a numeric label is correct and
    // is painted "= 5".
    const ZGraph graph = Diagram().equals("eq", "5").operation("p", plus, "2", "3", "eq").graph();
    EXPECT_EQ(ArithmeticEvaluation::evaluate(graph),
              (std::map<NodeId, Outcome>{{NodeId("eq"), Outcome::correct(5)}}));
    EXPECT_EQ(painted(graph, "eq"), "bg{a{circle|#dcfce7ff}|pad{0.75,0.75,0.75,0.75|o{cb{1.5|#16a34aff}|"
                                    "cglyph{= 5|DM Sans;22.0|#16a34aff}}}}");

    // Label 6 against result 5: the incorrect glyph puts the computed value before ≠ and the
    // expected value after it.
    const ZGraph wrong = Diagram().equals("eq", "6").operation("p", plus, "2", "3", "eq").graph();
    EXPECT_EQ(painted(wrong, "eq"), "bg{a{circle|#fee2e2ff}|pad{0.75,0.75,0.75,0.75|o{cb{1.5|#dc2626ff}|"
                                    "cglyph{5 \u2260 6|DM Sans;22.0|#dc2626ff}}}}");

    // No operator feeds the Equals node, so nothing is judged, but its numeric label is still
    // painted neutral as "= 7".
    const ZGraph open = Diagram().equals("eq", "7").graph();
    EXPECT_EQ(painted(open, "eq"), "bg{a{circle|#f1f5f9ff}|pad{0.75,0.75,0.75,0.75|o{cb{1.5|#64748bff}|"
                                   "cglyph{= 7|DM Sans;22.0|#64748bff}}}}");
}

// One table row. The judged Equals node is always "eq", and glyph is only used when look is set.
struct Case {
    const char* name;
    Diagram diagram;
    std::optional<Outcome> outcome; // of the Equals node "eq"
    std::optional<Look> look;       // none: left unpainted
    const char* glyph;
};

TEST(ArithmeticEvaluation, JudgesAndPaintsEqualsNodes) {
    // Expected values use the same double arithmetic as the evaluator, so exact equality holds.
    // The "0.3" case stores the computed 0.1 + 0.2, not the parsed label.
    const double third = 1.0 / 3.0;
    const double tenthPlusFifth = 0.1 + 0.2;
    const std::string twentyDigits = "12345678901234567890";
    // The glyph for a label beyond double precision is whatever shortestNumberText gives for the
    // parsed value, so its digits are not fixed here.
    const std::string twentyDigitsGlyph = "= " + text::shortestNumberText(*text::parseDecimal(twentyDigits));
    // "1" followed by 308 zeros; adding two of these gives infinity in double arithmetic.
    const std::string huge = "1" + std::string(308, '0'); // 1e308: two of them add up to infinity
    // A single result with a non-number label is neither judged nor painted. With no results, a
    // numeric label is painted neutral (empty reads as 0), but a default or non-number label is
    // not. Two or more results are judged among themselves when the label is no number. A division
    // by zero contributes no result.
    const Case cases[] = {
        {"two operators agree",
         Diagram()
             .equals("eq", "five")
             .operation("p", plus, "2", "3", "eq")
             .operation("m", minus, "10", "5", "eq"),
         Outcome::correct(5), Look::correct, "= 5"},
        {"two operators differ",
         Diagram()
             .equals("eq", "five")
             .operation("p", plus, "2", "3", "eq")
             .operation("m", minus, "10", "4", "eq"),
         Outcome::incorrect({5, 6}, std::nullopt), Look::incorrect, "5 \u2260 6"},
        {"one operator, no number", Diagram().equals("eq", "x").operation("p", plus, "2", "3", "eq"),
         std::nullopt, std::nullopt, ""},
        {"nothing, default label", Diagram().node("eq", Arithmetic::NodeTypes::equals()), std::nullopt,
         std::nullopt, ""},
        {"nothing, empty label", Diagram().equals("eq", ""), std::nullopt, Look::neutral, "= 0"},
        {"nothing, not a number", Diagram().equals("eq", "?"), std::nullopt, std::nullopt, ""},
        {"empty label expects 0", Diagram().equals("eq", "").operation("p", plus, "2", "3", "eq"),
         Outcome::incorrect({5}, 0), Look::incorrect, "5 \u2260 0"},
        {"a third is not 0.33", Diagram().equals("eq", "0.33").operation("d", divide, "1", "3", "eq"),
         Outcome::incorrect({third}, text::parseDecimal("0.33")), Look::incorrect, "0.33 \u2260 0.33"},
        {"0.1 + 0.2 is 0.3", Diagram().equals("eq", "0.3").operation("p", plus, "0.1", "0.2", "eq"),
         Outcome::correct(tenthPlusFifth), Look::correct, "= 0.3"},
        {"division by zero has no value", Diagram().equals("eq", "4").operation("d", divide, "1", "0", "eq"),
         std::nullopt, Look::neutral, "= 4"},
        {"7 and 5 against 6",
         Diagram()
             .equals("eq", "6")
             .operation("p", plus, "3", "4", "eq")
             .operation("m", minus, "8", "3", "eq"),
         Outcome::incorrect({7, 5}, 6), Look::incorrect, "5, 7 \u2260 6"},
        {"repeats count once",
         Diagram()
             .equals("eq", "6")
             .operation("p", plus, "3", "4", "eq")
             .operation("q", plus, "5", "2", "eq")
             .operation("m", minus, "8", "3", "eq"),
         Outcome::incorrect({7, 7, 5}, 6), Look::incorrect, "5, 7 \u2260 6"},
        {"three without a number",
         Diagram()
             .equals("eq", "x")
             .operation("p", plus, "1", "2", "eq")
             .operation("q", plus, "1", "3", "eq")
             .operation("r", plus, "1", "4", "eq"),
         Outcome::incorrect({3, 4, 5}, std::nullopt), Look::incorrect, "\u2260"},
        {"smaller first",
         Diagram()
             .equals("eq", "x")
             .operation("p", plus, "2", "2", "eq")
             .operation("q", plus, "1", "2", "eq"),
         Outcome::incorrect({4, 3}, std::nullopt), Look::incorrect, "3 \u2260 4"},
        {"twenty digits", Diagram().equals("eq", twentyDigits), std::nullopt, Look::neutral,
         twentyDigitsGlyph.c_str()},
        {"a sum beyond the doubles", Diagram().equals("eq", "5").operation("p", plus, huge, huge, "eq"),
         Outcome::incorrect({std::numeric_limits<double>::infinity()}, 5), Look::incorrect, "inf \u2260 5"},
    };
    // Outcomes and paint are checked separately. A case may have no outcome yet a neutral paint,
    // as for "division by zero has no value".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZGraph& graph = c.diagram.graph();
        const auto outcomes = ArithmeticEvaluation::evaluate(graph);
        if (c.outcome)
            EXPECT_EQ(outcomes, (std::map<NodeId, Outcome>{{NodeId("eq"), *c.outcome}}));
        else
            EXPECT_TRUE(outcomes.empty());
        // Outcome keeps computed values in edge order with repeats ({7, 7, 5}), while the glyph
        // lists distinct values ascending ("5, 7"). With three results and no expected number the
        // glyph is just ≠.
        EXPECT_EQ(painted(graph, "eq"), c.look ? styled(*c.look, c.glyph) : "<unpainted>");
    }
}

TEST(ArithmeticEvaluation, OperandsComeFromTheFirstEdgeInEdgeOrder) {
    // Edge order runs source by source in node order: a's edge comes first although c's was added
    // first.
    const ZGraph graph = Diagram()
                             .number("a", "2")
                             .number("c", "10")
                             .number("b", "3")
                             .node("p", Arithmetic::NodeTypes::plus())
                             .equals("eq", "5")
                             .edge("c", "p", plus.first)
                             .edge("a", "p", plus.first)
                             .edge("b", "p", plus.second)
                             .edge("p", "eq", plus.result)
                             .graph();
    EXPECT_EQ(ArithmeticEvaluation::evaluate(graph),
              (std::map<NodeId, Outcome>{{NodeId("eq"), Outcome::correct(5)}}));

    // A first operand that is no number is missing: the operator has no value, even when a later
    // first-operand edge carries a number.
    const ZGraph unreadable = Diagram()
                                  .number("a", "two")
                                  .number("c", "10")
                                  .number("b", "3")
                                  .node("p", Arithmetic::NodeTypes::plus())
                                  .equals("eq", "13")
                                  .edge("a", "p", plus.first)
                                  .edge("c", "p", plus.first)
                                  .edge("b", "p", plus.second)
                                  .edge("p", "eq", plus.result)
                                  .graph();
    EXPECT_TRUE(ArithmeticEvaluation::evaluate(unreadable).empty());
}

TEST(ArithmeticEvaluation, StepRecordsItselfAndLeavesGraphsWithoutEqualsAlone) {
    // An operator with no Equals node has nothing to judge, so the body returns an equal graph, as
    // it does for an empty one.
    const ZGraph graph = Diagram().operation("p", plus, "2", "3", std::nullopt).graph();
    const TransformStep step = ArithmeticEvaluation::paintEqualsStep();
    EXPECT_EQ(step.id, TransformStepId("arithmeticEvaluate"));
    EXPECT_TRUE(step.prerequisites.empty());
    EXPECT_EQ(step.body(graph), graph);
    EXPECT_EQ(step.body(ZGraph()), ZGraph());

    const ZGraph judged = Diagram().equals("eq", "5").operation("p", plus, "2", "3", "eq").graph();
    // callAsFunction runs the step and records its id among the graph's completed steps.
    const ZGraph run = callAsFunction(Arithmetic::step(), judged);
    EXPECT_EQ(completedSteps(run), (std::set<TransformStepId>{TransformStepId("arithmeticEvaluate")}));
    EXPECT_EQ(ownStyle(run, "eq"), styled(Look::correct, "= 5"));
    // Painting sets node.style only; the label stays "5" instead of taking the glyph text.
    EXPECT_EQ(run.get(NodeId("eq"), Attributes::Node::label().asDefinition()), "5")
        << "labels stay as written";
    // The step returns a new graph; `judged` keeps no own style.
    EXPECT_EQ(ownStyle(judged, "eq"), std::nullopt) << "the caller's graph is not painted";
}

TEST(ArithmeticEvaluation, DivisionCheckWarnsPerDivideNodeInNodeOrder) {
    // Only "zero" and "tiny" warn. Their divisors 0 and -1e-10 fall in the band compute treats as
    // no value. "half" divides normally. "unread" has a non-number first operand, and "lonely" has
    // no first operand at all.
    const ZGraph graph = Diagram()
                             .operation("half", divide, "1", "2", std::nullopt)
                             .operation("zero", divide, "1", "0", std::nullopt)
                             .operation("tiny", divide, "1", "-0.0000000001", std::nullopt)
                             .operation("unread", divide, "one", "0", std::nullopt)
                             .node("lonely", Arithmetic::NodeTypes::divide(), "lonely")
                             .edge("zero.b", "lonely", divide.second)
                             .graph();
    const std::vector<MessageWithSeverity> expected{
        {"Division by zero: \"zero\" cannot be evaluated", Severity::warning, QualityTarget::node("zero")},
        {"Division by zero: \"tiny\" cannot be evaluated", Severity::warning, QualityTarget::node("tiny")},
    };
    EXPECT_EQ(ArithmeticEvaluation::notEvaluableCheck(graph), expected);
    // The notation's single quality check is this same function.
    EXPECT_EQ(Arithmetic::qualityChecks().front()(graph), expected);

    // A node without a label of its own is named by the default label.
    const ZGraph unlabelled = Diagram()
                                  .number("a", "1")
                                  .number("b", "0")
                                  .node("d", Arithmetic::NodeTypes::divide())
                                  .edge("a", "d", divide.first)
                                  .edge("b", "d", divide.second)
                                  .graph();
    // With no own label, the message names the node by its type's default label.
    EXPECT_EQ(ArithmeticEvaluation::notEvaluableCheck(unlabelled),
              (std::vector<MessageWithSeverity>{{"Division by zero: \"Change Me\" cannot be evaluated",
                                                 Severity::warning, QualityTarget::node("d")}}));
    // An empty graph yields no warnings.
    EXPECT_TRUE(ArithmeticEvaluation::notEvaluableCheck(ZGraph()).empty());
}

// The graph with the node's item entry dropped, so none of its values can be read or written.
ZGraph withoutItem(const ZGraph& graph, const char* node) {
    // Dropping the node's entry from items makes its values unreadable. The graph is rebuilt with
    // the same typed graph, groups and next item order, so only the attribute store differs.
    AttributeStore ads = graph.ads();
    ads.items.erase(node);
    return ZGraph(graph.typedGraph(), ads, graph.groupStructure(), graph.nextItemOrder());
}

TEST(ArithmeticEvaluation, DamagedGraphsAreSkippedOrFailWithoutPainting) {
    // An unreadable Divide label is named by the id; an unreadable operand is no number.
    const ZGraph intact = Diagram()
                              .number("one", "1")
                              .number("nought", "0")
                              .node("d", Arithmetic::NodeTypes::divide(), "halve")
                              .edge("one", "d", divide.first)
                              .edge("nought", "d", divide.second)
                              .operation("lost", divide, "1", "0", std::nullopt)
                              .graph();
    // "d" loses its label, so its warning falls back to the id "d". "lost.a" becomes unreadable,
    // so "lost" has no first operand and its warning disappears: two warnings become one.
    const ZGraph damaged = withoutItem(withoutItem(intact, "d"), "lost.a");
    EXPECT_EQ(ArithmeticEvaluation::notEvaluableCheck(intact).size(), 2u);
    EXPECT_EQ(ArithmeticEvaluation::notEvaluableCheck(damaged),
              (std::vector<MessageWithSeverity>{{"Division by zero: \"d\" cannot be evaluated",
                                                 Severity::warning, QualityTarget::node("d")}}));

    // An unreadable Equals label is no number: one result alone is not judged, nor painted.
    const ZGraph unread =
        withoutItem(Diagram().equals("eq", "5").operation("p", plus, "2", "3", "eq").graph(), "eq");
    // An unreadable Equals label counts as no number. With a single result there is nothing to
    // judge, and the body returns the graph unchanged.
    EXPECT_TRUE(ArithmeticEvaluation::evaluate(unread).empty());
    EXPECT_EQ(ArithmeticEvaluation::paintEqualsStep().body(unread), unread);

    // A judged Equals node that cannot take its style fails the step with the setter's error.
    const ZGraph judged = withoutItem(Diagram()
                                          .equals("eq", "5")
                                          .operation("p", plus, "2", "3", "eq")
                                          .operation("q", plus, "1", "4", "eq")
                                          .graph(),
                                      "eq");
    const ZGraph before = judged;
    expectError([&] { (void)callAsFunction(ArithmeticEvaluation::paintEqualsStep(), judged); },
                ZError::unknownItem("eq"));
    EXPECT_EQ(judged, before);
}

TEST(ArithmeticEvaluation, FormatsWholeNumbersPlainAndOthersWithTwoDecimals) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Whole values print plainly while they fit a signed 64-bit integer: -2^63 does, +2^63
    // switches to exponent form. Values within about 1e-10 of a whole number print as that number.
    // Others round to two decimals with trailing zeros trimmed to one place (2.999 gives "3.0",
    // 2.5 gives "2.5"). A result that rounds to zero shows no minus sign.
    const std::pair<double, const char*> cases[] = {
        {5, "5"},
        {-3.0000000001, "-3"},
        {-0.0000000001, "0"},
        {2.5, "2.5"},
        {1.0 / 3.0, "0.33"},
        {2.999, "3.0"},
        {-2.345, "-2.35"},
        {0.004999999999999999, "0.0"},
        {-0.004999999999999999, "0.0"},
        {-0.004, "0.0"},
        {45035996273704.97, "45035996273704.97"},
        {-50000000000000.01, "-50000000000000.01"},
        {9007199254740993.0, "9007199254740992"},
        {-9223372036854775808.0, "-9223372036854775808"},
        {9223372036854775808.0, "9.223372036854776e+18"},
        {1e20, "1e+20"},
        {-1e300, "-1e+300"},
        {nan, "nan"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ArithmeticEvaluation::formatValue(value), text) << value;
}

TEST(ArithmeticEvaluation, OutcomesCompareWithoutTolerance) {
    EXPECT_EQ(Outcome::correct(5), Outcome::correct(5));
    // Values compare exactly: 5 and 5 + 1e-12 are different outcomes.
    EXPECT_NE(Outcome::correct(5), Outcome::correct(5 + 1e-12));
    EXPECT_NE(Outcome::correct(5), Outcome::incorrect({5}, std::nullopt));
    // The expected value is part of equality: none differs from 5.
    EXPECT_NE(Outcome::incorrect({5}, std::nullopt), Outcome::incorrect({5}, 5));
    // Computed values compare as a sequence, so a repeated 5 makes a different outcome.
    EXPECT_NE(Outcome::incorrect({5}, 6), Outcome::incorrect({5, 5}, 6));
    EXPECT_EQ(Outcome::incorrect({5, 7}, 6), Outcome::incorrect({5, 7}, 6));
}

} // namespace
