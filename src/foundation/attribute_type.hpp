#pragma once
// Attribute value types. Attribute values are stored and exchanged as text and get a type only
// when read; `AttributeType` is how a value type crosses that border: a type name, a parser that
// throws ZError, and a printer. Printing a parsed text and parsing it again gives the same text.
//
// Use:   zgraph::typeName<T>()           "Double", "[Int]", "Optional<String>", "Color"
//        zgraph::fromString<T>(text)     the value, or throws ZError (conversionError as a rule)
//        zgraph::asString(value)         the text form
// (Inside a class that has its own `asString` member, call the free one qualified: zgraph::asString.)
//
// Making a type an attribute value type, in order of preference:
//
// 1. A class or struct gets three members and nothing else:
//
//        struct ZPoint {
//            double x = 0, y = 0;
//            static constexpr std::string_view typeName = "ZPoint";
//            static ZPoint fromString(std::string_view text);   // throws ZError
//            std::string asString() const;
//            friend bool operator==(const ZPoint&, const ZPoint&) = default;
//        };
//
// 2. A plain enumeration with readable names specialises ReadableNames<E> (readable_names.hpp);
//    its text form and parser follow from the table.
//
// 3. Any other type (a type you cannot add members to, an enumeration with its own text form, a
//    computed type name) specialises AttributeTraits<T> with the same three operations as statics:
//
//        template <>
//        struct AttributeTraits<GroupTypeId> {
//            static std::string typeName() { return "GroupType"; }
//            static GroupTypeId fromString(std::string_view text);
//            static std::string asString(const GroupTypeId& value);
//        };
//
// The type must also be equality comparable. Number parts of a text form use text/numbers.hpp.
// Text, Int (std::int64_t), Double, Bool, group type ids, std::optional<T> and std::vector<T> are
// built in below.
#include "foundation/identifier.hpp"
#include "foundation/readable_names.hpp"
#include "foundation/zerror.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph {

/// The customisation point: how a value type names, parses and prints itself.
template <typename T> struct AttributeTraits {};

template <typename T>
concept AttributeType = std::equality_comparable<T> && requires(std::string_view text, const T& value) {
    { AttributeTraits<T>::typeName() } -> std::convertible_to<std::string>;
    { AttributeTraits<T>::fromString(text) } -> std::same_as<T>;
    { AttributeTraits<T>::asString(value) } -> std::convertible_to<std::string>;
};

/// Types that can name themselves; every attribute value type can.
template <typename T>
concept NameDescribable = requires {
    { AttributeTraits<T>::typeName() } -> std::convertible_to<std::string>;
};

template <AttributeType T> [[nodiscard]] std::string typeName() {
    return std::string(AttributeTraits<T>::typeName());
}

template <AttributeType T> [[nodiscard]] T fromString(std::string_view text) {
    return AttributeTraits<T>::fromString(text);
}

template <AttributeType T> [[nodiscard]] std::string asString(const T& value) {
    return std::string(AttributeTraits<T>::asString(value));
}

// --- 1. value types with members ---

template <typename T>
concept MemberAttributeType = requires(std::string_view text, const T& value) {
    { T::typeName } -> std::convertible_to<std::string_view>;
    { T::fromString(text) } -> std::same_as<T>;
    { value.asString() } -> std::convertible_to<std::string>;
};

template <MemberAttributeType T> struct AttributeTraits<T> {
    [[nodiscard]] static std::string typeName() { return std::string(T::typeName); }
    [[nodiscard]] static T fromString(std::string_view text) { return T::fromString(text); }
    [[nodiscard]] static std::string asString(const T& value) { return std::string(value.asString()); }
};

// --- 2. readable-name enumerations ---

template <HasReadableNames E> struct AttributeTraits<E> {
    [[nodiscard]] static std::string typeName() { return std::string(ReadableNames<E>::typeName); }

    [[nodiscard]] static E fromString(std::string_view text) {
        if constexpr (requires {
                          { ReadableNames<E>::fromString(std::string_view()) } -> std::same_as<E>;
                      }) {
            return ReadableNames<E>::fromString(text);
        } else {
            if (auto found = readableCaseFromString<E>(text))
                return *found;
            throw ZError::conversionError(std::string(text), typeName());
        }
    }

    [[nodiscard]] static std::string asString(E value) {
        if constexpr (requires {
                          { ReadableNames<E>::asString(E{}) } -> std::convertible_to<std::string>;
                      }) {
            return std::string(ReadableNames<E>::asString(value));
        } else {
            return std::string(alias(value));
        }
    }
};

// --- 3. the basic value types ---

/// Text: itself, unchanged both ways.
template <> struct AttributeTraits<std::string> {
    [[nodiscard]] static std::string typeName() { return "String"; }
    [[nodiscard]] static std::string fromString(std::string_view text) { return std::string(text); }
    [[nodiscard]] static std::string asString(const std::string& value) { return value; }
};

/// Signed 64-bit integers: "+7", "-0" and "007" read; blanks, exponents and overflow fail.
template <> struct AttributeTraits<std::int64_t> {
    [[nodiscard]] static std::string typeName() { return "Int"; }
    [[nodiscard]] static std::int64_t fromString(std::string_view text);
    [[nodiscard]] static std::string asString(std::int64_t value);
};

/// Doubles: read by the library's decimal reader, written rounded to two decimals ("12.0", "0.13").
template <> struct AttributeTraits<double> {
    [[nodiscard]] static std::string typeName() { return "Double"; }
    [[nodiscard]] static double fromString(std::string_view text);
    [[nodiscard]] static std::string asString(double value);
};

/// Booleans: true exactly when the text lower-cases to "true"; every other text is false.
template <> struct AttributeTraits<bool> {
    [[nodiscard]] static std::string typeName() { return "Bool"; }
    [[nodiscard]] static bool fromString(std::string_view text);
    [[nodiscard]] static std::string asString(bool value) { return value ? "true" : "false"; }
};

/// Group type ids: the id text, unchanged both ways; reading never fails. The one identifier kind
/// that is an attribute value.
template <> struct AttributeTraits<GroupTypeId> {
    [[nodiscard]] static std::string typeName() { return "GroupType"; }
    [[nodiscard]] static GroupTypeId fromString(std::string_view text) { return GroupTypeId(text); }
    [[nodiscard]] static std::string asString(const GroupTypeId& value) { return value.id; }
};

/// Optionals: absent is the empty text; a text the element type cannot read is absent, not an error.
template <AttributeType T> struct AttributeTraits<std::optional<T>> {
    [[nodiscard]] static std::string typeName() { return "Optional<" + zgraph::typeName<T>() + ">"; }

    [[nodiscard]] static std::optional<T> fromString(std::string_view text) {
        try {
            return zgraph::fromString<T>(text);
        } catch (const ZError&) {
            return std::nullopt;
        }
    }

    [[nodiscard]] static std::string asString(const std::optional<T>& value) {
        return value ? zgraph::asString(*value) : std::string();
    }
};

/// Lists: "[" elements joined by "," "]". There is no escaping: every "," splits, empty pieces are
/// dropped and each piece is trimmed before its element type reads it.
template <AttributeType T> struct AttributeTraits<std::vector<T>> {
    [[nodiscard]] static std::string typeName() { return "[" + zgraph::typeName<T>() + "]"; }

    [[nodiscard]] static std::vector<T> fromString(std::string_view text) {
        std::string_view inner = text::trimmed(text);
        if (!text::startsWith(inner, "[") || !text::endsWith(inner, "]"))
            throw ZError::conversionError(std::string(text), "Array of " + zgraph::typeName<T>());
        // Both brackets are whole one-byte characters, and not the same one.
        inner = inner.substr(1, inner.size() - 2);
        std::vector<T> elements;
        for (std::string_view piece : text::split(inner, ','))
            elements.push_back(zgraph::fromString<T>(text::trimmed(piece)));
        return elements;
    }

    [[nodiscard]] static std::string asString(const std::vector<T>& values) {
        std::string out = "[";
        bool first = true;
        for (const T& value : values) {
            if (!first)
                out.push_back(',');
            first = false;
            out.append(zgraph::asString(value));
        }
        out.push_back(']');
        return out;
    }
};

} // namespace zgraph
