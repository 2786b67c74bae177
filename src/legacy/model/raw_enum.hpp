#pragma once
// Enumerations whose stored form is a 64-bit raw value. Documents hold these numbers without any
// check, so the enumerations are `enum class E : std::int64_t`: such a value can carry any number
// read from a store and passes it on unchanged. Whoever needs a case turns the number into one
// with fromRawValue<E>() first; every lookup below is guarded and answers an empty text or false
// for a number that is no case, so no stored number can crash a reader.
//
// Adding one is a table: specialise RawEnumCases<E> with `typeName` and `cases` (ascending raw
// order, the order of allCases), and optionally `names` (one readable name per case),
// `readableNames` (the type's name table where it differs from `names`) and `toolTips`.
#include "objectstore/property_list.hpp"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ZembrelDataModel {

template <typename E> struct RawEnumCases {};

template <typename E>
concept RawEnum = std::is_enum_v<E> && std::same_as<std::underlying_type_t<E>, std::int64_t> && requires {
    { RawEnumCases<E>::typeName } -> std::convertible_to<std::string_view>;
    RawEnumCases<E>::cases[0];
};

template <typename E>
concept HasReadableNames = RawEnum<E> && requires { RawEnumCases<E>::names[0]; };

template <typename E>
concept HasToolTips = RawEnum<E> && requires { RawEnumCases<E>::toolTips[0]; };

template <RawEnum E> constexpr std::int64_t rawValue(E value) noexcept { return static_cast<std::int64_t>(value); }

/// Every case, in ascending raw order.
template <RawEnum E> constexpr const auto& allCases() noexcept { return RawEnumCases<E>::cases; }

/// The position of the value in allCases; none for a number that is no case.
template <RawEnum E> constexpr std::optional<std::size_t> caseIndex(E value) noexcept {
    const auto& cases = RawEnumCases<E>::cases;
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i] == value) return i;
    return std::nullopt;
}

template <RawEnum E> constexpr bool isCase(E value) noexcept { return caseIndex(value).has_value(); }

/// The case with that raw value; none for any other number.
template <RawEnum E> constexpr std::optional<E> fromRawValue(std::int64_t raw) noexcept {
    const E value = static_cast<E>(raw);
    if (isCase(value)) return value;
    return std::nullopt;
}

/// The case's readable name; empty for a number that is no case.
template <HasReadableNames E> constexpr std::string_view readableName(E value) noexcept {
    const auto i = caseIndex(value);
    return i ? std::string_view(RawEnumCases<E>::names[*i]) : std::string_view();
}

/// The type's table of readable names.
template <HasReadableNames E> constexpr const auto& readableNames() noexcept {
    if constexpr (requires { RawEnumCases<E>::readableNames[0]; })
        return RawEnumCases<E>::readableNames;
    else
        return RawEnumCases<E>::names;
}

/// The case's help text; empty for a number that is no case.
template <HasToolTips E> constexpr std::string_view toolTip(E value) noexcept {
    const auto i = caseIndex(value);
    return i ? std::string_view(RawEnumCases<E>::toolTips[*i]) : std::string_view();
}

template <HasToolTips E> constexpr const auto& toolTips() noexcept { return RawEnumCases<E>::toolTips; }

/// The stored form: the raw integer as a single value.
template <RawEnum E> objectstore::PropertyList encodeRawValue(E value) {
    return objectstore::PropertyList(rawValue(value));
}

namespace detail {
[[noreturn]] void throwRawValueMismatch(const std::vector<std::string>& codingPath);
[[noreturn]] void throwInvalidRawValue(const std::vector<std::string>& codingPath, std::string_view typeName,
                                       std::int64_t raw);
} // namespace detail

/// Reads the stored form. Throws DecodingError: typeMismatch for a value that is no integer,
/// dataCorrupted for an integer that is no case.
template <RawEnum E> E decodeRawValue(const objectstore::PropertyList& stored, const std::vector<std::string>& codingPath = {}) {
    const auto* raw = stored.as<std::int64_t>();
    if (!raw) detail::throwRawValueMismatch(codingPath);
    if (auto value = fromRawValue<E>(*raw)) return *value;
    detail::throwInvalidRawValue(codingPath, RawEnumCases<E>::typeName, *raw);
}

} // namespace ZembrelDataModel
