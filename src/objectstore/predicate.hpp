#pragma once
// Predicate: a condition on objects (or on any value), evaluated in memory. Predicates are values:
// constants, blocks of code, AND/OR/NOT compounds of other predicates, and comparisons read from a
// format text. Every predicate has a canonical text form (predicateFormat).
//
// The format language is a small subset of the framework's:
//   predicate   := or
//   or          := and (("OR" | "||") and)*
//   and         := not (("AND" | "&&") not)*
//   not         := ("NOT" | "!") not | "(" predicate ")" | "TRUEPREDICATE" | "FALSEPREDICATE"
//                | expression operator expression
//   expression  := key path ("name", "owner.name") | "SELF" | "%@" (a value argument)
//                | "%K" (a key path argument)
//   operator    := "==" | "!=" | "<" | "<=" | ">" | ">=" | "IN" | "BEGINSWITH" | "CONTAINS" | "ENDSWITH"
// Keywords are read without regard to case; there are no literals: values are always arguments,
// bound as values, never read back as text. A format that does not follow the grammar, or whose
// arguments do not match its placeholders, is a programming error and stops the process.
//
// Comparisons: numbers compare by value (integers with doubles), texts by bytes, dates by time;
// values of different kinds are unequal and unordered. IN asks whether a list holds the left value;
// CONTAINS whether a text holds a text, or a list the right value; BEGINSWITH and ENDSWITH are for
// texts. A key path follows attributes and to-one relationships; a to-many relationship gives the
// list of its objects; a path through no object gives no value.
#include "objectstore/values.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace objectstore {

class ManagedObject;

/// A value a predicate works on: an attribute value, an object, or a list of values.
struct PredicateValue {
    using List = std::vector<PredicateValue>;
    using Variant =
        std::variant<std::monostate, std::int64_t, double, bool, std::string, Date, Bytes, const ManagedObject*, List>;

    PredicateValue() = default;
    PredicateValue(std::monostate) {}
    PredicateValue(int v) : value(std::int64_t{v}) {}
    PredicateValue(std::int64_t v) : value(v) {}
    PredicateValue(double v) : value(v) {}
    PredicateValue(bool v) : value(v) {}
    PredicateValue(std::string v) : value(std::move(v)) {}
    PredicateValue(const char* v) : value(std::string(v)) {}
    PredicateValue(Date v) : value(v) {}
    PredicateValue(Bytes v) : value(std::move(v)) {}
    /// A null object is no value.
    PredicateValue(const ManagedObject* v);
    PredicateValue(List v) : value(std::move(v)) {}
    PredicateValue(const AttributeValue& v);

    Variant value{};
};

class Predicate {
public:
    enum class Operator { equalTo, notEqualTo, lessThan, lessThanOrEqualTo, greaterThan, greaterThanOrEqualTo, in,
                          beginsWith, contains, endsWith };
    using Block = std::function<bool(const ManagedObject&)>;

    /// TRUEPREDICATE.
    Predicate();
    /// A block; it answers false for a value that is not an object.
    template <class F>
        requires std::is_invocable_r_v<bool, F&, const ManagedObject&> && (!std::is_same_v<std::decay_t<F>, Predicate>)
    Predicate(F block) : Predicate(Block(std::move(block)), 0) {}

    [[nodiscard]] static Predicate constant(bool value);
    [[nodiscard]] static Predicate andPredicate(std::vector<Predicate> subpredicates);
    [[nodiscard]] static Predicate orPredicate(std::vector<Predicate> subpredicates);
    [[nodiscard]] static Predicate notPredicate(Predicate subpredicate);
    /// Reads a format text (see above), taking one argument per "%@" and "%K" in order.
    [[nodiscard]] static Predicate format(std::string_view text, std::vector<PredicateValue> arguments = {});

    [[nodiscard]] bool evaluate(const ManagedObject& object) const;
    /// Evaluates with SELF standing for the value.
    [[nodiscard]] bool evaluateWith(const PredicateValue& value) const;
    /// Whether this is TRUEPREDICATE itself (a fetch with it need not evaluate anything).
    [[nodiscard]] bool isTruePredicate() const;
    /// The canonical text: keys as written, "SELF", texts in double quotes, numbers, "YES"/"NO",
    /// "nil", dates as CAST(seconds, "NSDate"), data as <hex>, objects by their description, lists
    /// in braces; compound subpredicates in parentheses; a block as "BLOCKPREDICATE".
    [[nodiscard]] std::string predicateFormat() const;

    /// The representation; complete only inside the implementation.
    struct Node;
    explicit Predicate(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

private:
    Predicate(Block block, int);

    std::shared_ptr<const Node> node_;
};

} // namespace objectstore
