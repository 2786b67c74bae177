#pragma once
// Typed text identifiers: the kind parameter exists only at compile time, the value is the text.
#include "text/small_text.hpp"
#include "text/text.hpp"

#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace zgraph {

/// Marker kinds that give identifiers their type.
struct Node_ {
    friend bool operator==(const Node_&, const Node_&) = default;
};
struct NodeType_ {
    friend bool operator==(const NodeType_&, const NodeType_&) = default;
};
struct GroupType_ {
    friend bool operator==(const GroupType_&, const GroupType_&) = default;
};

template <typename T>
struct BaseEdge;
struct Group;
struct AttributeDefinition;
struct Notation;
struct TransformStep;

/// The canonical order of two ids' texts, for those that are not both short ASCII words.
[[gnu::noinline]] inline std::weak_ordering orderTexts(const text::SmallText& a, const text::SmallText& b) {
    // Ordered tables meet their own key on every hit: the same bytes are the same text without
    // the call that orders canonical forms.
    if (text::sameBytes(a, b))
        return std::weak_ordering::equivalent;
    return text::compare(a, b) <=> 0;
}

template <typename T>
struct Identifier {
    text::SmallText id;

    Identifier() = default;
    /// From a text literal.
    Identifier(const char* text) : id(std::string_view(text)) {}
    /// From a text value (the raw-value and string initialisers are the same operation).
    explicit Identifier(const std::string& text) : id(text) {}
    explicit Identifier(std::string_view text) : id(text) {}
    explicit Identifier(const text::SmallText& text) : id(text) {}

    [[nodiscard]] static Identifier fromRawValue(std::string_view text) { return Identifier(text); }

    [[nodiscard]] std::string description() const { return id; }
    [[nodiscard]] std::string rawValue() const { return id; }

    /// The identifier's text, ".", then the suffix; nothing is validated.
    [[nodiscard]] Identifier add(std::string_view suffix) const {
        std::string text;
        text.reserve(id.size() + 1 + suffix.size());
        text.append(id).push_back('.');
        text.append(suffix);
        return Identifier(std::string_view(text));
    }

    /// Whole-character prefix test under canonical equivalence.
    [[nodiscard]] bool startsWith(std::string_view prefix) const { return text::startsWith(id, prefix); }
    [[nodiscard]] bool startsWithID(const Identifier& prefix) const { return text::startsWith(id, prefix.id); }

    // Inline in every caller: the common answer, the same bytes, costs less than the call did.
    [[gnu::always_inline]] friend bool operator==(const Identifier& a, const Identifier& b) {
        return text::equal(a.id, b.id);
    }
    // Inline as well: ordered tables compare on every step of a search, and the common answer
    // costs a few instructions against the call's own.
    [[gnu::always_inline]] friend std::weak_ordering operator<=>(const Identifier& a, const Identifier& b) {
        // Most ids are short ASCII words, ordered from the objects' words alone.
        if (const int c = text::SmallText::orderShortAscii(a.id, b.id); c != text::SmallText::notShortAscii)
            return c <=> 0;
        return orderTexts(a.id, b.id);
    }
};

using NodeId = Identifier<Node_>;
using NodeTypeId = Identifier<NodeType_>;
using EdgeId = Identifier<BaseEdge<Node_>>;
using EdgeTypeId = Identifier<BaseEdge<NodeType_>>;
using GroupId = Identifier<Group>;
using GroupTypeId = Identifier<GroupType_>;
using AttributeId = Identifier<AttributeDefinition>;
using NotationId = Identifier<Notation>;
using TransformStepId = Identifier<TransformStep>;

/// Element types that carry their own typed identifier are equal, ordered and hashed by its text.
template <typename T>
concept UseIdentifier = requires(const T& value) {
    { value.id } -> std::convertible_to<Identifier<T>>;
};

} // namespace zgraph

template <typename T>
struct std::hash<zgraph::Identifier<T>> {
    [[nodiscard]] std::size_t operator()(const zgraph::Identifier<T>& identifier) const {
        return zgraph::text::hash(identifier.id);
    }
};
