#pragma once
// Enumerations whose stored form is a 64-bit raw value. Documents hold these numbers without any
// check, so the enumerations are `enum class E : std::int64_t`: such a value can carry any number
// read from a store and passes it on unchanged. Whoever needs a case turns the number into one
// with fromRawValue<E>() first; every lookup below is guarded and answers an empty text or false
// for a number that is no case, so no stored number can crash a reader.
//
// Adding one is a table, the same as for every enumeration: specialise zgraph::ReadableNames<E>
// (foundation/readable_names.hpp) with `typeName` and one row per case in ascending raw order (the
// order of allCases); the raw value is the enumerator's own. Rows without a readable name leave it
// empty; a menu entry for a number that is no case goes in `namesBeyondCases`.
#include "foundation/readable_names.hpp"
#include "objectstore/property_list.hpp"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ZembrelDataModel {

template <typename E>
concept RawEnum = std::is_enum_v<E> && std::same_as<std::underlying_type_t<E>, std::int64_t> &&
                  zgraph::HasReadableNames<E>;

// Readable names and tool tips are offered only for tables that give them: some legacy
// enumerations are stored numbers and nothing more.
namespace detail {

template <typename E> constexpr bool namesCases() noexcept {
    for (const auto& row : zgraph::ReadableNames<E>::cases)
        if (!row.readableName.empty()) return true;
    return false;
}

template <typename E> constexpr bool explainsCases() noexcept {
    for (const auto& row : zgraph::ReadableNames<E>::cases)
        if (row.toolTip) return true;
    return false;
}

} // namespace detail

template <typename E>
concept HasReadableNames = RawEnum<E> && detail::namesCases<E>();

template <typename E>
concept HasToolTips = RawEnum<E> && detail::explainsCases<E>();

template <RawEnum E> constexpr std::int64_t rawValue(E value) noexcept { return static_cast<std::int64_t>(value); }

namespace detail {

template <RawEnum E> inline constexpr auto cases = zgraph::allCases<E>();

template <RawEnum E> constexpr std::size_t namesBeyondCases() noexcept {
    if constexpr (requires { zgraph::ReadableNames<E>::namesBeyondCases.size(); })
        return zgraph::ReadableNames<E>::namesBeyondCases.size();
    else
        return 0;
}

template <RawEnum E> inline constexpr auto readableNames = [] {
    constexpr const auto& rows = zgraph::ReadableNames<E>::cases;
    std::array<std::string_view, rows.size() + namesBeyondCases<E>()> names{};
    for (std::size_t i = 0; i < rows.size(); ++i) names[i] = rows[i].readableName;
    if constexpr (namesBeyondCases<E>() > 0)
        for (std::size_t i = 0; i < namesBeyondCases<E>(); ++i)
            names[rows.size() + i] = zgraph::ReadableNames<E>::namesBeyondCases[i];
    return names;
}();

template <RawEnum E> inline constexpr auto toolTips = [] {
    constexpr const auto& rows = zgraph::ReadableNames<E>::cases;
    std::array<std::string_view, rows.size()> tips{};
    for (std::size_t i = 0; i < rows.size(); ++i) tips[i] = rows[i].toolTipText();
    return tips;
}();

} // namespace detail

/// Every case, in ascending raw order.
template <RawEnum E> constexpr const auto& allCases() noexcept { return detail::cases<E>; }

/// The position of the value in allCases; none for a number that is no case.
template <RawEnum E> constexpr std::optional<std::size_t> caseIndex(E value) noexcept {
    const auto& cases = allCases<E>();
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
    return zgraph::readableName(value);
}

/// The type's table of readable names: the cases' names, then any names beyond the cases.
template <HasReadableNames E> constexpr const auto& readableNames() noexcept { return detail::readableNames<E>; }

/// The case's help text; empty for a number that is no case.
template <HasToolTips E> constexpr std::string_view toolTip(E value) noexcept { return zgraph::toolTip(value); }

template <HasToolTips E> constexpr const auto& toolTips() noexcept { return detail::toolTips<E>; }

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
    detail::throwInvalidRawValue(codingPath, zgraph::ReadableNames<E>::typeName, *raw);
}

} // namespace ZembrelDataModel
