#pragma once
// Readable-name enumerations: plain enumerations that are shown to people (a readable name and a
// tool tip), written into documents (their alias) and read back from any text a document or a user
// may have used (readable name, alias or value).
//
// Adding one is a table: beside the enumeration, specialise zgraph::ReadableNames<E> with the type
// name and one row per case, in declaration order. `alias` and `toolTip` default to the readable name when a
// row leaves them out.
//
//     enum class Weather { sunny, rainy };
//
//     template <>
//     struct ReadableNames<Weather> {
//         static constexpr std::string_view typeName = "Weather";
//         static constexpr bool enumAttributeType = true; // offered by the standard catalogues
//         static constexpr std::array<ReadableCase<Weather>, 2> cases{{
//             {.case_ = Weather::sunny, .readableName = "Sunny", .value = "sunny"},
//             {.case_ = Weather::rainy, .readableName = "Rainy", .value = "rainy", .alias = "rain",
//              .toolTip = "Take an umbrella"},
//         }};
//     };
//
// With "foundation/attribute_type.hpp" included the enumeration is then an AttributeType: its text
// form is the alias, and fromString reads the first case, in declaration order, whose readable name,
// alias or value equals the text exactly (else ZError conversionError to the type name). An
// enumeration whose text form is not its alias adds its own
//     static std::string asString(E value);
//     static E fromString(std::string_view text);   // throws ZError
// to the specialisation, and those are used instead.
//
// The table is the one place that names the cases: a raw value that is a text is the `value`
// column, one that is a number is the enumerator's own value. A table that needs more per-case
// texts (the name a layout engine uses, say) derives its row type from ReadableCase<E>, adds those
// columns, and reads them through caseRow:
//
//     struct WeatherCase : ReadableCase<Weather> { std::string_view icon; };
//     static constexpr std::array<WeatherCase, 2> cases{{
//         {{.case_ = Weather::sunny, .readableName = "Sunny", .value = "sunny"}, "sun"}, ...
#include "text/text.hpp"

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace zgraph {

/// One case of a readable-name enumeration and its texts.
template <typename E> struct ReadableCase {
    E case_;
    // Legacy tables name some cases only in their menus, and have no value text.
    std::string_view readableName = {};
    std::string_view value = {};
    /// The text written into documents; the readable name when absent (an empty alias is a text).
    std::optional<std::string_view> alias = std::nullopt;
    /// The one-line explanation; the readable name when absent.
    std::optional<std::string_view> toolTip = std::nullopt;

    [[nodiscard]] constexpr std::string_view aliasText() const noexcept { return alias.value_or(readableName); }
    [[nodiscard]] constexpr std::string_view toolTipText() const noexcept { return toolTip.value_or(readableName); }
};

/// Specialised once per readable-name enumeration (see above); the primary template is empty.
template <typename E> struct ReadableNames {};

template <typename E>
concept HasReadableNames = std::is_enum_v<E> && requires {
    { ReadableNames<E>::typeName } -> std::convertible_to<std::string_view>;
    { ReadableNames<E>::cases.size() } -> std::convertible_to<std::size_t>;
    { ReadableNames<E>::cases[0] } -> std::convertible_to<const ReadableCase<E>&>;
};

/// The readable-name enumerations offered as value types of the standard attribute catalogues.
template <typename E>
concept EnumAttributeType = HasReadableNames<E> && requires {
    requires ReadableNames<E>::enumAttributeType;
};

/// The case's row, with every column its table has; null for a value outside the declared cases.
template <HasReadableNames E> [[nodiscard]] constexpr const auto* caseRow(E e) noexcept {
    for (const auto& row : ReadableNames<E>::cases)
        if (row.case_ == e)
            return &row;
    return static_cast<decltype(&ReadableNames<E>::cases[0])>(nullptr);
}

namespace detail {

// One text of the case's row; empty for a value outside the declared cases.
template <HasReadableNames E, typename Text> [[nodiscard]] constexpr std::string_view caseText(E e, Text text) noexcept {
    const auto* row = caseRow(e);
    return row ? text(*row) : std::string_view();
}

} // namespace detail

/// Every case, in declaration order.
template <HasReadableNames E> [[nodiscard]] constexpr auto allCases() noexcept {
    constexpr const auto& table = ReadableNames<E>::cases;
    std::array<E, table.size()> cases{};
    for (std::size_t i = 0; i < table.size(); ++i)
        cases[i] = table[i].case_;
    return cases;
}

// The texts of a case. A value outside the declared cases has empty texts.

template <HasReadableNames E> [[nodiscard]] constexpr std::string_view readableName(E e) noexcept {
    return detail::caseText(e, [](const ReadableCase<E>& row) { return row.readableName; });
}

template <HasReadableNames E> [[nodiscard]] constexpr std::string_view alias(E e) noexcept {
    return detail::caseText(e, [](const ReadableCase<E>& row) { return row.aliasText(); });
}

template <HasReadableNames E> [[nodiscard]] constexpr std::string_view value(E e) noexcept {
    return detail::caseText(e, [](const ReadableCase<E>& row) { return row.value; });
}

template <HasReadableNames E> [[nodiscard]] constexpr std::string_view toolTip(E e) noexcept {
    return detail::caseText(e, [](const ReadableCase<E>& row) { return row.toolTipText(); });
}

/// The readable name (not the text form, which is the alias).
template <HasReadableNames E> [[nodiscard]] constexpr std::string_view toString(E e) noexcept {
    return readableName(e);
}

/// The first case, in declaration order, whose readable name, alias or value equals the text
/// (canonical equality, no trimming, case-sensitive); absent when none does.
template <HasReadableNames E> [[nodiscard]] std::optional<E> readableCaseFromString(std::string_view text) {
    for (const auto& row : ReadableNames<E>::cases) {
        if (text::equal(text, row.readableName) || text::equal(text, row.aliasText()) ||
            text::equal(text, row.value))
            return row.case_;
    }
    return std::nullopt;
}

} // namespace zgraph
