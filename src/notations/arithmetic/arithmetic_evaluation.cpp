/*
 * Judges each Equals node of an arithmetic graph and paints it. An Index gathers node types and
 * incoming edges once. operandValue reads an operator's operand by edge type,
 * computeOperatorValues runs the operator table over every operator node, and judge compares the
 * results feeding each Equals node with the number in its own label. evaluate returns the outcomes
 * keyed by node, paintEqualsStep restyles Equals nodes as neutral, correct or incorrect, and
 * notEvaluableCheck warns about divisions by a divisor below epsilon. All equality tests allow a
 * difference below epsilon.
 */
#include "notations/arithmetic/arithmetic_evaluation.hpp"

#include "foundation/attribute_definition.hpp"
#include "foundation/zerror.hpp"
#include "model/attributes_node.hpp"
#include "notation/transform_pipeline.hpp"
#include "notations/arithmetic/arithmetic.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zgraph::Notations {

// What one evaluation reads of a graph, gathered once: every vertex's node type and the edges
// ending at it in edge order, so operands and results are found without walking all edges per
// node.
struct ArithmeticEvaluation::Index {
    using Record = WeightedGraph<Node_>::Record;

    // Only a reference is held, so the Index and the record pointers it hands out must not outlive
    // the graph.
    const ZGraph& graph;
    /// Null where the node has no type the metagraph holds.
    std::vector<const NodeTypeId*> types;
    // Indexed by target vertex. Each entry points at an edge record whose v is that vertex and
    // whose u is the source.
    std::vector<std::vector<const Record*>> incoming;

    // Vertex numbers are positions in the node list; types[v] and incoming[v] describe the vertex
    // at position v.
    explicit Index(const ZGraph& source) : graph(source) {
        const TypedGraph& typed = graph.typedGraph();
        const auto& vertices = typed.nodes();
        types.reserve(vertices.size());
        for (const NodeId& node : vertices) {
            const NodeTypeId* type = typed.nodeTypeMapping().one(node);
            // A mapped type that the typed graph does not hold is stored as null, so is() is false
            // for that vertex.
            types.push_back(type && typed.has(*type) ? type : nullptr);
        }
        incoming.resize(vertices.size());
        // Each record is filed under its target vertex, keeping the order of the edge lists.
        for (const auto& records : typed.graph().edges())
            for (const Record& record : records)
                incoming[at(record.v)].push_back(&record);
    }

    // Vertex numbers are positions, so they are non-negative and convert directly to an index.
    static std::size_t at(std::int64_t vertex) { return static_cast<std::size_t>(vertex); }
    std::size_t size() const { return types.size(); }
    const NodeId& node(std::int64_t vertex) const { return graph.nodes()[at(vertex)]; }
    bool is(std::int64_t vertex, const NodeTypeId& type) const {
        const NodeTypeId* own = types[at(vertex)];
        return own && *own == type;
    }

    /// The node's effective label; none when it cannot be read.
    std::optional<std::string> label(std::int64_t vertex) const {
        try {
            // A ZError while reading the label becomes nullopt, so the node then acts as one
            // without a number.
            return graph.get(node(vertex), untypedDefinition<&Attributes::Node::label>());
        } catch (const ZError&) {
            return std::nullopt;
        }
    }
    /// The number in the node's label (an empty label counts as 0, so that an Equals node left
    /// blank expects 0); none when there is none.
    std::optional<double> number(std::int64_t vertex) const {
        const std::optional<std::string> text = label(vertex);
        return text ? text::parseDecimalEmptyAsZero(*text) : std::nullopt;
    }
};

namespace {

// The difference must be strictly below epsilon. For example, 0.1 + 0.2 counts as equal to 0.3.
bool within(double a, double b) {
    return std::abs(a - b) < ArithmeticEvaluation::epsilon;
}

// Ascending, not-a-number last, so sorting is defined whatever the operators computed.
bool ascending(double a, double b) {
    // Every comparison with not-a-number is false, so a plain < would break the ordering that sort
    // needs. Here not-a-number is never less than anything, and everything else is less than it.
    if (std::isnan(a))
        return false;
    if (std::isnan(b))
        return true;
    return a < b;
}

constexpr std::string_view unequal = "\u2260";

} // namespace

// Returns the source number of the first incoming edge of exactly this type. Edges of other or
// unheld types are skipped. If that first source has no number, the result is nullopt, even when a
// later edge of the same type has one.
std::optional<double> ArithmeticEvaluation::operandValue(std::int64_t op, const EdgeType& edgeType,
                                                         const Index& index) {
    const TypedGraph& typed = index.graph.typedGraph();
    for (const Index::Record* record : index.incoming[Index::at(op)]) {
        const EdgeTypeId* type = typed.edgeTypeMapping().one(record->weight);
        if (!type || *type != edgeType.id || !typed.has(*type))
            continue;
        return index.number(record->u);
    }
    return std::nullopt;
}

std::vector<std::optional<double>> ArithmeticEvaluation::computeOperatorValues(const Index& index) {
    // One slot per vertex. Only an operator vertex whose two operands both read gets a value; a
    // division by a divisor below epsilon also leaves its slot empty.
    std::vector<std::optional<double>> values(index.size());
    // Each vertex has one type, so it matches at most one row of the table.
    for (const Arithmetic::OperatorSpec& spec : Arithmetic::operatorSpecs()) {
        for (std::size_t v = 0; v < index.size(); ++v) {
            const auto vertex = static_cast<std::int64_t>(v);
            if (!index.is(vertex, spec.type))
                continue;
            const std::optional<double> first = operandValue(vertex, spec.first, index);
            const std::optional<double> second = operandValue(vertex, spec.second, index);
            if (first && second)
                values[v] = spec.compute(*first, *second);
        }
    }
    return values;
}

std::vector<std::pair<std::int64_t, std::optional<ArithmeticEvaluation::Outcome>>>
ArithmeticEvaluation::judge(const Index& index) {
    std::vector<std::pair<std::int64_t, std::optional<Outcome>>> judged;
    const NodeTypeId& equals = Arithmetic::NodeTypes::equals();
    if (!index.graph.typedGraph().has(equals))
        return judged;
    const std::vector<std::optional<double>> values = computeOperatorValues(index);
    for (std::size_t v = 0; v < index.size(); ++v) {
        const auto vertex = static_cast<std::int64_t>(v);
        if (!index.is(vertex, equals))
            continue;
        std::vector<double> computed;
        // Only sources with a computed value count, so a Number wired straight into Equals adds
        // nothing; its label is not read here.
        for (const Index::Record* record : index.incoming[v])
            if (const std::optional<double>& value = values[Index::at(record->u)])
                computed.push_back(*value);
        const std::optional<double> expected = index.number(vertex);
        // With fewer than two values there is nothing to compare, and the node stays unjudged. For
        // example, an Equals node fed only 2 + 3 and labelled "5" has computed {5} and expected 5,
        // which makes two values.
        if (computed.size() + (expected ? 1 : 0) < 2) {
            judged.emplace_back(vertex, std::nullopt);
            continue;
        }
        // At least two values, so at least one computed: the first value is the first computed.
        const double first = computed.front();
        // Every value is compared with the first, not pairwise. With computed {5, 5} and expected
        // 4, the computed values agree, but 4 is not within epsilon of 5, so the outcome is
        // incorrect.
        const bool agree =
            std::ranges::all_of(computed, [&](double value) { return within(value, first); }) &&
            (!expected || within(*expected, first));
        // The correct outcome reports the first computed value.
        judged.emplace_back(vertex, agree ? Outcome::correct(first)
                                          : Outcome::incorrect(std::move(computed), expected));
    }
    return judged;
}

// Unjudged Equals nodes are left out of the map.
std::map<NodeId, ArithmeticEvaluation::Outcome> ArithmeticEvaluation::evaluate(const ZGraph& graph) {
    const Index index(graph);
    std::map<NodeId, Outcome> outcomes;
    for (auto& [vertex, outcome] : judge(index))
        if (outcome)
            outcomes.emplace(index.node(vertex), std::move(*outcome));
    return outcomes;
}

TransformStep ArithmeticEvaluation::paintEqualsStep() {
    // Each run rebuilds the Index from the graph it is given; the lambda captures nothing.
    return TransformStep(StepIds::arithmeticEvaluate(), {}, [](const ZGraph& graph) {
        const Index index(graph);
        ZGraph painted = graph;
        const AttributeDefinition& style = untypedDefinition<&Attributes::Node::style>();
        for (const auto& [vertex, outcome] : judge(index)) {
            const SemanticColor* fill = nullptr;
            const SemanticColor* border = nullptr;
            std::string glyph;
            // An unjudged node that has a number is painted neutral with that number. One without
            // a number is skipped and keeps the style it already has.
            if (!outcome) {
                const std::optional<double> number = index.number(vertex);
                if (!number)
                    continue;
                fill = &Arithmetic::equalsNeutralFill();
                border = &Arithmetic::equalsNeutralBorder();
                glyph = "= " + formatValue(*number);
            } else if (const Outcome::Correct* correct = outcome->asCorrect()) {
                fill = &Arithmetic::equalsCorrectFill();
                border = &Arithmetic::equalsCorrectBorder();
                glyph = "= " + formatValue(correct->value);
            } else {
                const Outcome::Incorrect& incorrect = *outcome->asIncorrect();
                fill = &Arithmetic::equalsIncorrectFill();
                border = &Arithmetic::equalsIncorrectBorder();
                glyph = incorrectGlyph(incorrect.computed, incorrect.expected);
            }
            // The style is set on the node itself, on top of the type-level glyph style installed
            // by addNotation.
            painted = std::move(painted).set(
                index.node(vertex),
                style.attributeFromValue(Arithmetic::glyphNodeStyle(*fill, *border, std::move(glyph))));
        }
        return painted;
    });
}

std::vector<MessageWithSeverity> ArithmeticEvaluation::notEvaluableCheck(const ZGraph& graph) {
    std::vector<MessageWithSeverity> findings;
    // Graphs without the Divide type have no findings.
    if (!graph.typedGraph().has(Arithmetic::NodeTypes::divide()))
        return findings;
    const Index index(graph);
    for (std::size_t v = 0; v < index.size(); ++v) {
        const auto vertex = static_cast<std::int64_t>(v);
        if (!index.is(vertex, Arithmetic::NodeTypes::divide()))
            continue;
        const std::optional<double> first =
            operandValue(vertex, Arithmetic::EdgeTypes::divideFirstOperand(), index);
        const std::optional<double> second =
            operandValue(vertex, Arithmetic::EdgeTypes::divideSecondOperand(), index);
        // A finding needs both operands to read and a divisor below epsilon, the same case in
        // which Divide's compute returns no value. A not-a-number divisor is not reported.
        if (!first || !second || !(std::abs(*second) < epsilon))
            continue;
        const NodeId& node = index.node(vertex);
        // When the label cannot be read, the node's id is named instead.
        findings.emplace_back("Division by zero: \"" + index.label(vertex).value_or(node.id) +
                                  "\" cannot be evaluated",
                              Severity::warning, QualityTarget::node(node.id));
    }
    return findings;
}

std::string ArithmeticEvaluation::formatValue(double value) {
    // Rounding stays in double arithmetic; only the checked conversion makes an integer of it.
    const double whole = std::round(value);
    if (within(value, whole)) {
        // The checked conversion can give no integer; the rounded value is then written as
        // shortest text.
        if (const std::optional<std::int64_t> integer = text::truncatedInteger(whole))
            return std::to_string(*integer);
        return text::shortestNumberText(whole);
    }
    // Hundredths rounded by std::round, half away from zero on the exact product: adding 0.5 and
    // truncating would round 0.49999999999999994 up, and beyond 2^52 land on the next double.
    // A hundredth that rounds to zero is written without a sign.
    const double hundredths = std::round(value * 100.0);
    // For example, 1.234 gives 123 hundredths and is written as 1.23. -0.001 rounds to negative
    // zero, which compares equal to 0.0, so it is written as 0.
    return text::shortestNumberText(hundredths == 0.0 ? 0.0 : hundredths / 100.0);
}

std::string ArithmeticEvaluation::incorrectGlyph(const std::vector<double>& computed,
                                                 std::optional<double> expected) {
    // With an expected value, the distinct computed values are listed in ascending order, then the
    // unequal text, then the expected value. For example, computed {5, 3, 5} with expected 4 lists
    // 3 and 5 against 4.
    if (expected) {
        if (computed.empty())
            return std::string(unequal);
        std::vector<double> distinct = computed;
        std::ranges::sort(distinct, ascending);
        // Only exactly equal neighbours merge. Values within epsilon of each other stay separate,
        // and not-a-number values never merge.
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        std::vector<std::string> texts;
        texts.reserve(distinct.size());
        for (double value : distinct)
            texts.push_back(formatValue(value));
        return text::join(texts, ", ") + " " + std::string(unequal) + " " + formatValue(*expected);
    }
    // Without an expected value, only a pair of values is spelled out. Any other count gives the
    // bare unequal text.
    if (computed.size() != 2)
        return std::string(unequal);
    // Puts the pair in ascending order, with not-a-number last, as the sort above does.
    const bool swap = ascending(computed[1], computed[0]);
    return formatValue(computed[swap ? 1 : 0]) + " " + std::string(unequal) + " " +
           formatValue(computed[swap ? 0 : 1]);
}

} // namespace zgraph::Notations
