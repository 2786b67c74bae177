#pragma once
// Evaluating an arithmetic diagram (notations/arithmetic/arithmetic.hpp): every operator node
// computes its operands, which always come from the labels of Number nodes; every Equals node is
// judged by comparing the results leading into it with the number in its own label, and painted
// green, red or neutral with the glyph that says why.
//
//     2 + 3 into Equals "5"        correct(5)            "= 5"
//     2 + 3 into Equals "6"        incorrect([5], 6)     "5 ≠ 6"
//     nothing into Equals "7"      no outcome            neutral "= 7"
//     1 ÷ 0                        no operator value     warning "Division by zero: ..."
//
// Labels come from documents: unreadable labels, missing operands and undefined divisions are
// "no value", and no label makes anything fail. Numbers are compared with the tolerance `epsilon`.
#include "foundation/identifier.hpp"
#include "foundation/quality.hpp"
#include "model/transform_step.hpp"
#include "model/zgraph.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zgraph::Notations {

struct ArithmeticEvaluation {
    /// Two numbers within it are equal, a number within it of a whole number is whole, and a
    /// divisor of smaller magnitude is zero.
    static constexpr double epsilon = 1e-9;

    /// The verdict on one Equals node. Equal outcomes have the same case and equal doubles (plain
    /// equality, no tolerance).
    class Outcome {
    public:
        enum class Case { correct, incorrect };
        struct Correct {
            /// The agreed result: the first computed value.
            double value = 0;
            friend bool operator==(const Correct&, const Correct&) = default;
        };
        struct Incorrect {
            /// The results of the operators leading into the node, in edge order, repeats kept.
            std::vector<double> computed;
            /// The number in the node's label, if it reads as one.
            std::optional<double> expected;
            friend bool operator==(const Incorrect&, const Incorrect&) = default;
        };

        [[nodiscard]] static Outcome correct(double value) { return Outcome(Correct{value}); }
        [[nodiscard]] static Outcome incorrect(std::vector<double> computed, std::optional<double> expected) {
            return Outcome(Incorrect{std::move(computed), expected});
        }

        [[nodiscard]] Case case_() const noexcept { return static_cast<Case>(value_.index()); }
        [[nodiscard]] const Correct* asCorrect() const noexcept { return std::get_if<Correct>(&value_); }
        [[nodiscard]] const Incorrect* asIncorrect() const noexcept {
            return std::get_if<Incorrect>(&value_);
        }

        friend bool operator==(const Outcome&, const Outcome&) = default;

    private:
        // Built in place: a temporary variant moved in trips a false maybe-uninitialized warning
        // of GCC 12 on the vector of the alternative not held.
        explicit Outcome(Correct value) : value_(std::in_place_type<Correct>, value) {}
        explicit Outcome(Incorrect value) : value_(std::in_place_type<Incorrect>, std::move(value)) {}
        std::variant<Correct, Incorrect> value_;
    };

    /// The outcome of every Equals node that has at least two values (results and the label's
    /// number) to compare. Never fails.
    [[nodiscard]] static std::map<NodeId, Outcome> evaluate(const ZGraph& graph);

    /// The step "arithmeticEvaluate", without prerequisites: paints each Equals node with its own
    /// "node.style", the glyph circle in the correct, incorrect or (unjudged with a number in its
    /// label) neutral colours; an unjudged node without a number is left as it is. Labels stay as
    /// written. Fails only with the setter's ZError. Built on each call.
    [[nodiscard]] static TransformStep paintEqualsStep();

    /// One warning per Divide node, in node order, whose operands both read and whose divisor has
    /// a magnitude below `epsilon`: "Division by zero: \"<label>\" cannot be evaluated", the node's
    /// id in place of a label that cannot be read. Never fails.
    [[nodiscard]] static std::vector<MessageWithSeverity> notEvaluableCheck(const ZGraph& graph);

    /// A whole number (within `epsilon`) in plain digits ("5", "-3"); otherwise rounded to two
    /// decimals in the number text form ("2.5", "0.33", "3.0"), which is also how a whole value
    /// beyond the 64-bit integers ("1e+20"), not-a-number ("nan") and the infinities print.
    [[nodiscard]] static std::string formatValue(double value);

private:
    struct Index;

    /// The number read from the source of the first edge, in edge order, of the edge type's id
    /// that ends at the operator (the vertex `op`); none without such an edge or a number.
    [[nodiscard]] static std::optional<double> operandValue(std::int64_t op, const EdgeType& edgeType,
                                                            const Index& index);
    /// The value of every operator node whose operands read and whose operation has a value, by
    /// vertex.
    [[nodiscard]] static std::vector<std::optional<double>> computeOperatorValues(const Index& index);
    /// The outcome of each Equals node, in node order, none where it cannot be judged.
    [[nodiscard]] static std::vector<std::pair<std::int64_t, std::optional<Outcome>>>
    judge(const Index& index);
    /// The glyph of an incorrect outcome: "5, 7 ≠ 6", "3 ≠ 4" or "≠".
    [[nodiscard]] static std::string incorrectGlyph(const std::vector<double>& computed,
                                                    std::optional<double> expected);
};

} // namespace zgraph::Notations
