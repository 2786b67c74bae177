#pragma once
// Number texts of the library. Every number in a document or attribute goes through these, never
// through the platform's locale-dependent parsing, so documents read the same everywhere.
//
// - parseInteger: optional single "+" or "-", then ASCII digits; the signed 64-bit range.
// - parseDecimal: the library's decimal reader: optional "-" (after leading zeros too), ASCII
//   digits with at most one ".", an optional exponent; no "+" before the number, no blanks; the
//   empty text holds no number.
// - shortestNumberText: the fewest digits that read back exactly; positional between 0.0001 and
//   2^53 ("12.0", "0.25"), exponential elsewhere ("1e+16", "1.5e-05"), which parseDecimal reads.
// - asString(value, decimals): rounded half away from zero, then the shortest text ("0.13").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zgraph::text {

/// An integer text: optional "+" or "-", one or more ASCII digits, nothing else; absent when the
/// text does not follow that grammar or the value lies outside the signed 64-bit range.
[[nodiscard]] std::optional<std::int64_t> parseInteger(std::string_view text) noexcept;

/// The library's decimal reader, correctly rounded ("0.3" is the double nearest to three tenths):
/// ASCII digits with at most one "." and at least one digit, then optionally "e" or "E", a sign and
/// digits ("1.5e-05", "1e+16"). Absent for any other character, for a text without a digit ("",
/// "-", "."), and for a magnitude the double range cannot hold (it would read as infinity or zero).
[[nodiscard]] std::optional<double> parseDecimal(std::string_view text) noexcept;

/// parseDecimal, except that the empty text reads as 0: the readers of layout texts, style
/// options and arithmetic labels have always taken an empty number so.
[[nodiscard]] std::optional<double> parseDecimalEmptyAsZero(std::string_view text) noexcept;

/// A whole text as a floating-point literal: optional "+" or "-", then decimal digits with an
/// optional "." and exponent, hexadecimal digits after "0x" with an optional "p" exponent, or the
/// words "inf", "infinity" and "nan" (any case). Blanks or any trailing character make it absent,
/// and so does a magnitude beyond the double range.
[[nodiscard]] std::optional<double> parseFloatingLiteral(std::string_view text) noexcept;

/// The longest floating-point literal (grammar above) at the start of the text, after leading
/// blanks, read at 32-bit precision and widened; absent when no such prefix exists or it leaves
/// the 32-bit range.
[[nodiscard]] std::optional<double> parseFloatPrefix(std::string_view text) noexcept;

/// The shortest round-trip text of a double ("0.0", "-0.0", "12.0", "1e+16"). Not-a-number and the
/// infinities, which no reader accepts, are written "nan", "inf" and "-inf".
[[nodiscard]] std::string shortestNumberText(double value);

/// The value rounded half away from zero to `decimals` places (negative counts as 0), written by
/// `shortestNumberText`: 1.005 gives "1.0" (its double lies below the half step), -0.004 gives "0.0".
/// A value that is not finite, or whose scaled value leaves the signed 64-bit range, is written
/// unrounded by `shortestNumberText` instead.
[[nodiscard]] std::string asString(double value, int decimals);

/// The number multiplied by itself.
[[nodiscard]] constexpr double squared(double value) noexcept {
    return value * value;
}

/// The number itself; lets generic code ask any number for its double.
[[nodiscard]] constexpr double asDouble(double value) noexcept {
    return value;
}

/// The double truncated toward zero, or absent when it is not-a-number, infinite or outside the
/// signed 64-bit range: the one checked road from double to integer.
[[nodiscard]] std::optional<std::int64_t> truncatedInteger(double value) noexcept;

} // namespace zgraph::text
