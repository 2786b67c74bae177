/*
 * Builds predicates as trees of immutable nodes, reads the format language into such trees,
 * evaluates them against a value that stands for SELF, and prints them back as text. A Predicate
 * holds a shared pointer to a const Node: a constant, a block, an AND/OR/NOT compound, or a
 * comparison of two expressions. Copies share nodes, and nothing changes a node once it is made.
 * FormatReader walks the text once, keeping a text position and an argument cursor, and takes
 * arguments in placeholder order. Evaluation turns each expression into a PredicateValue, walking
 * objects for key paths, and then compares the two by kind; predicateFormat walks the same tree.
 */
#include "objectstore/predicate.hpp"

#include "objectstore/fatal_error.hpp"
#include "objectstore/managed_object.hpp"
#include "text/numbers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace objectstore {

// Made as the case it is: assigned over an empty value, GCC 12 optimising with the sanitizers
// warns wrongly of uninitialised members.
PredicateValue::PredicateValue(const ManagedObject* v)
    : value(v != nullptr ? Variant(std::in_place_type<const ManagedObject*>, v) : Variant()) {}

// The visit assigns whichever alternative the attribute value holds to value, so the Variant
// member is chosen by that alternative's type.
PredicateValue::PredicateValue(const AttributeValue& v) {
    std::visit([this](const auto& x) { value = x; }, v);
}

namespace {

// Each key is one step taken from the current object, left to right, in valueAtKeyPath.
struct KeyPath {
    /// Empty: SELF.
    std::vector<std::string> keys;
};
using Expression = std::variant<KeyPath, PredicateValue>;

struct Constant {
    bool value;
};
struct BlockNode {
    Predicate::Block block;
};
// notPredicate always stores exactly one subpredicate. AND and OR may hold any number, including
// zero or one.
struct Compound {
    enum class Type { and_, or_, not_ } type;
    std::vector<Predicate> subpredicates;
};
struct Comparison {
    Expression left;
    Predicate::Operator op;
    Expression right;
};

// One table serves both readOperator and operatorText, so a spelling is read and printed the same
// way.
struct OperatorName {
    Predicate::Operator op;
    std::string_view text;
};
// Longer spellings first, so that "<=" is not read as "<".
constexpr std::array<OperatorName, 10> operatorNames{{
    {Predicate::Operator::equalTo, "=="},
    {Predicate::Operator::notEqualTo, "!="},
    {Predicate::Operator::lessThanOrEqualTo, "<="},
    {Predicate::Operator::greaterThanOrEqualTo, ">="},
    {Predicate::Operator::lessThan, "<"},
    {Predicate::Operator::greaterThan, ">"},
    {Predicate::Operator::in, "IN"},
    {Predicate::Operator::beginsWith, "BEGINSWITH"},
    {Predicate::Operator::contains, "CONTAINS"},
    {Predicate::Operator::endsWith, "ENDSWITH"},
}};

// Linear search of the table; every Operator value is listed there, so the empty result is not
// reached for a valid operator.
std::string_view operatorText(Predicate::Operator op) {
    for (const auto& o : operatorNames)
        if (o.op == op) return o.text;
    return {};
}

} // namespace

struct Predicate::Node {
    std::variant<Constant, BlockNode, Compound, Comparison> content;
};

// Shares the static TRUEPREDICATE node made by constant(true).
Predicate::Predicate() : Predicate(constant(true)) {}

// The unused int separates this private constructor from the public template constructor, which
// delegates here after wrapping the callable in a Block.
Predicate::Predicate(Block block, int) : node_(std::make_shared<const Node>(Node{BlockNode{std::move(block)}})) {}

// Two nodes made once and shared by every constant predicate. Nodes are const, so sharing them
// changes no result.
Predicate Predicate::constant(bool value) {
    static const auto yes = std::make_shared<const Node>(Node{Constant{true}});
    static const auto no = std::make_shared<const Node>(Node{Constant{false}});
    return Predicate(value ? yes : no);
}

// The list is stored as given, without flattening nested ANDs. An empty list evaluates true.
Predicate Predicate::andPredicate(std::vector<Predicate> subpredicates) {
    return Predicate(std::make_shared<const Node>(Node{Compound{Compound::Type::and_, std::move(subpredicates)}}));
}

// An empty list evaluates false, because any_of over nothing is false.
Predicate Predicate::orPredicate(std::vector<Predicate> subpredicates) {
    return Predicate(std::make_shared<const Node>(Node{Compound{Compound::Type::or_, std::move(subpredicates)}}));
}

Predicate Predicate::notPredicate(Predicate subpredicate) {
    return Predicate(std::make_shared<const Node>(Node{Compound{Compound::Type::not_, {std::move(subpredicate)}}}));
}

// Only a Constant node counts. andPredicate({}) also always evaluates true, but it is a Compound
// and answers false here.
bool Predicate::isTruePredicate() const {
    const auto* c = std::get_if<Constant>(&node_->content);
    return c && c->value;
}

// ---- Reading the format ----

namespace {

// ASCII only; "_" counts as a letter so that keys may start with it.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Folds only ASCII A to Z, which covers every keyword.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Words that can never be keys, in any case. For example "or.name" or "Self" is rejected as a key
// path.
constexpr std::array<std::string_view, 11> keywords{"AND",      "OR",       "NOT",           "IN",
                                                    "BEGINSWITH", "CONTAINS", "ENDSWITH",      "TRUEPREDICATE",
                                                    "FALSEPREDICATE", "SELF", "BLOCKPREDICATE"};

bool isKeyword(std::string_view word) {
    return std::any_of(keywords.begin(), keywords.end(), [&](std::string_view k) { return equalsIgnoringCase(word, k); });
}

/// The keys of a key path text, or none when it is not one.
std::optional<std::vector<std::string>> keyPathKeys(std::string_view text) {
    // Example: "owner.name" gives {"owner", "name"}. "owner.", "2x", "a..b" and "SELF.name" give
    // none, because each key must start with a letter and must not be a keyword.
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        if (end >= text.size() || !isLetter(text[end])) return std::nullopt;
        while (end < text.size() && (isLetter(text[end]) || isDigit(text[end]))) ++end;
        const std::string_view key = text.substr(start, end - start);
        if (isKeyword(key)) return std::nullopt;
        keys.emplace_back(key);
        // A key path must end exactly at the end of the text; anything other than "." after a key
        // rejects it.
        if (end == text.size()) return keys;
        if (text[end] != '.') return std::nullopt;
        start = end + 1;
    }
}

// Recursive descent with one function per grammar level, so OR binds loosest and NOT tightest.
// pos_ only moves forward, and next_ counts the arguments taken.
class FormatReader {
public:
    FormatReader(std::string_view text, std::vector<PredicateValue> arguments)
        : text_(text), arguments_(std::move(arguments)) {}

    // After the outer OR, the whole text must be used and every argument bound. Either mismatch
    // stops the process.
    Predicate read() {
        Predicate p = readOr();
        skipBlanks();
        if (pos_ != text_.size()) fail("unexpected text");
        if (next_ != arguments_.size()) fail("more arguments than placeholders");
        return p;
    }

private:
    // Reports pos_, the offset where reading stopped, not where the bad construct began.
    [[noreturn]] void fail(std::string_view what) const {
        fatalError("Unable to parse the predicate format \"" + std::string(text_) + "\" at offset " +
                   std::to_string(pos_) + ": " + std::string(what));
    }

    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r'))
            ++pos_;
    }

    /// The word at the current position (letters, digits, "_" and "."), without taking it.
    std::string_view peekWord() {
        // Dots belong to the word, so a whole key path such as "owner.name" is one word. Leading
        // blanks are skipped and pos_ moves past them.
        skipBlanks();
        std::size_t end = pos_;
        while (end < text_.size() && (isLetter(text_[end]) || isDigit(text_[end]) || text_[end] == '.')) ++end;
        return text_.substr(pos_, end - pos_);
    }

    // The whole word must match. For example "orders" is not read as "OR" followed by "ders", and
    // "INFO" is not read as "IN".
    bool takeWord(std::string_view keyword) {
        const std::string_view word = peekWord();
        if (!equalsIgnoringCase(word, keyword)) return false;
        pos_ += word.size();
        return true;
    }

    // A plain prefix match with no word boundary. substr stops at the end of the text, so a short
    // tail just fails to match.
    bool takeSymbol(std::string_view symbol) {
        skipBlanks();
        if (text_.substr(pos_, symbol.size()) != symbol) return false;
        pos_ += symbol.size();
        return true;
    }

    // A single part is returned as it is, so no compound with one member is ever built here.
    Predicate readOr() {
        std::vector<Predicate> parts{readAnd()};
        while (takeWord("OR") || takeSymbol("||")) parts.push_back(readAnd());
        return parts.size() == 1 ? std::move(parts.front()) : Predicate::orPredicate(std::move(parts));
    }

    // Same shape as readOr one level down, so "a AND b OR c" groups as (a AND b) OR c.
    Predicate readAnd() {
        std::vector<Predicate> parts{readNot()};
        while (takeWord("AND") || takeSymbol("&&")) parts.push_back(readNot());
        return parts.size() == 1 ? std::move(parts.front()) : Predicate::andPredicate(std::move(parts));
    }

    Predicate readNot() {
        if (takeWord("NOT")) return Predicate::notPredicate(readNot());
        skipBlanks();
        // Rejecting "!=" here means "!" as a negation is never taken from the start of a not-equal
        // operator.
        if (text_.substr(pos_, 2) != "!=" && takeSymbol("!")) return Predicate::notPredicate(readNot());
        // Parentheses may wrap only whole predicates, never one side of a comparison.
        if (takeSymbol("(")) {
            Predicate inner = readOr();
            if (!takeSymbol(")")) fail("expected \")\"");
            return inner;
        }
        if (takeWord("TRUEPREDICATE")) return Predicate::constant(true);
        if (takeWord("FALSEPREDICATE")) return Predicate::constant(false);
        // With no keyword matched, the only choice left is a comparison, and all three parts are
        // required.
        Expression left = readExpression();
        const Predicate::Operator op = readOperator();
        Expression right = readExpression();
        return Predicate(std::make_shared<const Predicate::Node>(
            Predicate::Node{Comparison{std::move(left), op, std::move(right)}}));
    }

    // Tries the table in order. For example "<=" is tried before "<", so "a <= %@" gives
    // lessThanOrEqualTo, not lessThan followed by a stray "=".
    Predicate::Operator readOperator() {
        for (const auto& o : operatorNames) {
            const bool symbolic = !isLetter(o.text.front());
            if (symbolic ? takeSymbol(o.text) : takeWord(o.text)) return o.op;
        }
        // fail never returns, so no value is needed after it.
        fail("expected an operator");
    }

    // Moves the argument out of the list. Each argument is used once, by the placeholder in its
    // position.
    PredicateValue nextArgument() {
        if (next_ >= arguments_.size()) fail("fewer arguments than placeholders");
        return std::move(arguments_[next_++]);
    }

    // "%@" binds its argument as a value even when it is text. For example format("%K == %@",
    // {"name", "name"}) compares the name attribute with the text "name".
    Expression readExpression() {
        if (takeSymbol("%@")) return nextArgument();
        if (takeSymbol("%K")) {
            const PredicateValue key = nextArgument();
            const auto* text = std::get_if<std::string>(&key.value);
            if (!text) fail("%K needs a key path text");
            // SELF passed through %K is matched in any case and gives the empty path.
            if (equalsIgnoringCase(*text, "SELF")) return KeyPath{};
            auto keys = keyPathKeys(*text);
            if (!keys) fail("\"" + *text + "\" is not a key path");
            return KeyPath{std::move(*keys)};
        }
        // Because dots join the word, "SELF.name" does not match here and then fails as a key
        // path.
        if (takeWord("SELF")) return KeyPath{};
        const std::string_view word = peekWord();
        auto keys = keyPathKeys(word);
        if (!keys) fail("expected a key path, SELF, %@ or %K");
        pos_ += word.size();
        return KeyPath{std::move(*keys)};
    }

    std::string_view text_;
    std::vector<PredicateValue> arguments_;
    std::size_t pos_ = 0;
    std::size_t next_ = 0;
};

} // namespace

Predicate Predicate::format(std::string_view text, std::vector<PredicateValue> arguments) {
    return FormatReader(text, std::move(arguments)).read();
}

// ---- Evaluation ----

namespace {

// Each step needs an object. A missing object, a nil to-one, or a list from a to-many stops the
// walk with no value. For example "items.name" through a to-many gives no value, not a list of
// names.
PredicateValue valueAtKeyPath(const PredicateValue& self, const KeyPath& path) {
    PredicateValue current = self;
    for (const std::string& key : path.keys) {
        const auto* object = std::get_if<const ManagedObject*>(&current.value);
        if (!object) return {};
        const EntityDescription& entity = (*object)->entity();
        // Attributes are checked before relationships; to-one is the fallback for every other key.
        if (entity.attribute(key)) {
            current = PredicateValue((*object)->value(key));
        } else if (const auto* rel = entity.relationship(key); rel && rel->isToMany()) {
            PredicateValue::List list;
            for (const ManagedObject* o : (*object)->toMany(key)) list.emplace_back(o);
            current = PredicateValue(std::move(list));
        } else {
            current = PredicateValue((*object)->toOne(key)); // throws for an unknown key
        }
    }
    return current;
}

PredicateValue valueOf(const Expression& e, const PredicateValue& self) {
    if (const auto* path = std::get_if<KeyPath>(&e)) return valueAtKeyPath(self, *path);
    return std::get<PredicateValue>(e);
}

/// A number's value, widened so that every 64-bit integer is exact.
std::optional<long double> numberOf(const PredicateValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v.value)) return static_cast<long double>(*i);
    if (const auto* d = std::get_if<double>(&v.value)) return static_cast<long double>(*d);
    // bool is not a number here, so YES compared with 1 gives different kinds, which are unequal.
    return std::nullopt;
}

/// <0, 0 or >0; none when the two are unordered (different kinds, NaN, objects, lists...).
std::optional<int> order(const PredicateValue& a, const PredicateValue& b) {
    auto three = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    // Integers and doubles meet as long double. For example 2 against 2.5 gives -1, and 3 against
    // 3.0 gives 0.
    const auto x = numberOf(a), y = numberOf(b);
    if (x && y) {
        if (std::isnan(*x) || std::isnan(*y)) return std::nullopt;
        return three(*x, *y);
    }
    // Texts order by std::string comparison; no case folding is done.
    if (const auto* s = std::get_if<std::string>(&a.value))
        if (const auto* t = std::get_if<std::string>(&b.value)) return three(*s, *t);
    if (const auto* s = std::get_if<Date>(&a.value))
        if (const auto* t = std::get_if<Date>(&b.value)) {
            if (std::isnan(s->timeIntervalSinceReferenceDate) || std::isnan(t->timeIntervalSinceReferenceDate))
                return std::nullopt;
            return three(s->timeIntervalSinceReferenceDate, t->timeIntervalSinceReferenceDate);
        }
    return std::nullopt;
}

bool equal(const PredicateValue& a, const PredicateValue& b) {
    // Numbers of either kind are equal when order gives 0. A NaN makes order give none, so NaN
    // equals nothing, not even itself.
    if (numberOf(a) && numberOf(b)) return order(a, b) == 0;
    if (a.value.index() != b.value.index()) return false;
    if (const auto* l = std::get_if<PredicateValue::List>(&a.value)) {
        const auto& m = std::get<PredicateValue::List>(b.value);
        // Lists are equal only with the same length and each element equal in turn, recursively.
        return std::equal(l->begin(), l->end(), m.begin(), m.end(), equal);
    }
    // Dates are equal when their times are equal, or else when Date's own == says so, which covers
    // times order rejects as NaN.
    if (const auto* d = std::get_if<Date>(&a.value)) return order(a, b) == 0 || *d == std::get<Date>(b.value);
    // All other kinds use their own ==. Objects compare as pointers, so two distinct objects with
    // the same values are unequal.
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, PredicateValue::List> || std::is_same_v<T, Date>) return false;
            else return x == std::get<T>(b.value);
        },
        a.value);
}

// False when the first value is not a list, including when it is no value.
bool listHolds(const PredicateValue& list, const PredicateValue& element) {
    const auto* items = std::get_if<PredicateValue::List>(&list.value);
    return items && std::any_of(items->begin(), items->end(), [&](const auto& e) { return equal(e, element); });
}

// Each ordering operator is false whenever order gives none, so mixed kinds fail both < and >=.
bool compare(const PredicateValue& a, Predicate::Operator op, const PredicateValue& b) {
    using Op = Predicate::Operator;
    const auto* s = std::get_if<std::string>(&a.value);
    const auto* t = std::get_if<std::string>(&b.value);
    const auto ordered = [&](auto holds) {
        const auto o = order(a, b);
        return o && holds(*o);
    };
    switch (op) {
    case Op::equalTo: return equal(a, b);
    case Op::notEqualTo: return !equal(a, b);
    case Op::lessThan: return ordered([](int o) { return o < 0; });
    case Op::lessThanOrEqualTo: return ordered([](int o) { return o <= 0; });
    case Op::greaterThan: return ordered([](int o) { return o > 0; });
    case Op::greaterThanOrEqualTo: return ordered([](int o) { return o >= 0; });
    case Op::in: return listHolds(b, a);
    // Two texts give a substring test (an empty right text always matches). Otherwise the left
    // side must be a list holding the right value.
    case Op::contains: return s && t ? s->find(*t) != std::string::npos : listHolds(a, b);
    // Both must be texts. An empty prefix or suffix matches any text.
    case Op::beginsWith: return s && t && s->starts_with(*t);
    case Op::endsWith: return s && t && s->ends_with(*t);
    }
    return false;
}

} // namespace

bool Predicate::evaluateWith(const PredicateValue& self) const {
    return std::visit(
        [&](const auto& n) -> bool {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, Constant>) {
                return n.value;
            } else if constexpr (std::is_same_v<T, BlockNode>) {
                // A block gets only objects; any other SELF value makes it false without calling
                // it.
                const auto* object = std::get_if<const ManagedObject*>(&self.value);
                return object && n.block(**object);
            } else if constexpr (std::is_same_v<T, Compound>) {
                auto holds = [&](const Predicate& p) { return p.evaluateWith(self); };
                switch (n.type) {
                // all_of and any_of stop at the first deciding subpredicate, so later blocks may
                // not run. An empty AND is true, an empty OR false.
                case Compound::Type::and_: return std::all_of(n.subpredicates.begin(), n.subpredicates.end(), holds);
                case Compound::Type::or_: return std::any_of(n.subpredicates.begin(), n.subpredicates.end(), holds);
                case Compound::Type::not_: return !holds(n.subpredicates.front());
                }
                return false;
            } else {
                // Both sides are resolved against the same SELF before comparing.
                return compare(valueOf(n.left, self), n.op, valueOf(n.right, self));
            }
        },
        node_->content);
}

bool Predicate::evaluate(const ManagedObject& object) const { return evaluateWith(PredicateValue(&object)); }

// ---- Text form ----

namespace {

// Escapes quotes, backslashes and three control characters. Other bytes pass through unchanged.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

// Each kind has one fixed spelling. For example bytes {0x0f, 0xa0} print as <0fa0>, and a list
// holding 1 and "a" prints as {1, "a"}.
std::string valueText(const PredicateValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "nil";
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return std::to_string(x);
            } else if constexpr (std::is_same_v<T, double>) {
                return zgraph::text::shortestNumberText(x);
            } else if constexpr (std::is_same_v<T, bool>) {
                return x ? "YES" : "NO";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return quoted(x);
            } else if constexpr (std::is_same_v<T, Date>) {
                return "CAST(" + zgraph::text::shortestNumberText(x.timeIntervalSinceReferenceDate) + ", \"NSDate\")";
            } else if constexpr (std::is_same_v<T, Bytes>) {
                static constexpr char hex[] = "0123456789abcdef";
                std::string out = "<";
                for (std::uint8_t b : x) {
                    out += hex[b >> 4];
                    out += hex[b & 15];
                }
                return out + ">";
            } else if constexpr (std::is_same_v<T, const ManagedObject*>) {
                return x->description();
            } else {
                std::string out = "{";
                // Elements are printed recursively, so nested lists nest their braces.
                for (std::size_t i = 0; i < x.size(); ++i) out += (i ? ", " : "") + valueText(x[i]);
                return out + "}";
            }
        },
        v.value);
}

// An empty path prints as SELF, which readExpression reads back as the empty path.
std::string expressionText(const Expression& e) {
    if (const auto* path = std::get_if<KeyPath>(&e)) {
        if (path->keys.empty()) return "SELF";
        std::string out;
        for (std::size_t i = 0; i < path->keys.size(); ++i) out += (i ? "." : "") + path->keys[i];
        return out;
    }
    return valueText(std::get<PredicateValue>(e));
}

} // namespace

std::string Predicate::predicateFormat() const {
    // AND and OR inside another compound are parenthesised so that the text reads back the same
    // (NOT binds tighter than both).
    auto sub = [](const Predicate& p) {
        const auto* c = std::get_if<Compound>(&p.node_->content);
        // Compounds with fewer than two members print as a constant or as their single member, so
        // they need no parentheses. For example AND(OR(a, b), c) prints "(a OR b) AND c".
        const bool bare = !c || c->type == Compound::Type::not_ || c->subpredicates.size() < 2;
        return bare ? p.predicateFormat() : "(" + p.predicateFormat() + ")";
    };
    return std::visit(
        [&](const auto& n) -> std::string {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, Constant>) {
                return n.value ? "TRUEPREDICATE" : "FALSEPREDICATE";
            } else if constexpr (std::is_same_v<T, BlockNode>) {
                return "BLOCKPREDICATE";
            } else if constexpr (std::is_same_v<T, Compound>) {
                // NOT's operand is parenthesised by sub when it is a real AND or OR, so "NOT (x
                // AND y)" keeps its grouping.
                if (n.type == Compound::Type::not_) return "NOT " + sub(n.subpredicates.front());
                // Matches evaluation: an empty AND holds, an empty OR does not.
                if (n.subpredicates.empty()) return n.type == Compound::Type::and_ ? "TRUEPREDICATE" : "FALSEPREDICATE";
                if (n.subpredicates.size() == 1) return n.subpredicates.front().predicateFormat();
                std::string out;
                for (std::size_t i = 0; i < n.subpredicates.size(); ++i)
                    out += (i ? (n.type == Compound::Type::and_ ? " AND " : " OR ") : "") + sub(n.subpredicates[i]);
                return out;
            } else {
                // Comparisons print with one space on each side of the operator spelling from the
                // shared table.
                return expressionText(n.left) + " " + std::string(operatorText(n.op)) + " " + expressionText(n.right);
            }
        },
        node_->content);
}

} // namespace objectstore
