#include "text/numbers.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace zgraph::text {

namespace {

bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// 2^63 as a double: the first value past the signed 64-bit range on either side but the lowest.
constexpr double twoTo63 = 9223372036854775808.0;
// Positional form is used up to 2^53, beyond which not every whole number is a double.
constexpr double positionalMaximum = 9007199254740992.0;
constexpr double positionalMinimum = 0.0001;

} // namespace

std::optional<std::int64_t> parseInteger(std::string_view text) noexcept {
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size())
        return std::nullopt;
    // The magnitude of the lowest value, 2^63, is one more than the highest.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        // Any byte of a multi-byte character, or a digit carrying a mark, is outside the grammar.
        if (!isDigit(text[i]))
            return std::nullopt;
        auto digit = static_cast<std::uint64_t>(text[i] - '0');
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (!negative)
        return static_cast<std::int64_t>(magnitude);
    if (magnitude == std::uint64_t{1} << 63)
        return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(magnitude);
}

std::optional<double> parseDecimal(std::string_view text) noexcept {
    // A sign may stand among leading zeros, and repeated signs count as one: "0-5" and "--5" read
    // -5. The number proper starts after the last such sign.
    std::size_t start = 0;
    bool negative = false;
    bool leadingZero = false;
    for (std::size_t at = 0; at < text.size() && (text[at] == '-' || text[at] == '0'); ++at) {
        if (text[at] == '-') {
            negative = true;
            start = at + 1;
        } else {
            leadingZero = true;
        }
    }
    const std::string_view body = text.substr(start);

    // Byte by byte: every accepted character is one ASCII byte, so any non-ASCII byte (a character
    // of another script, or a mark combining with a digit) ends the parse as the grammar demands.
    std::size_t i = 0;
    auto skipDigits = [&] {
        const std::size_t from = i;
        while (i < body.size() && isDigit(body[i]))
            ++i;
        return i > from;
    };
    bool digits = skipDigits();
    if (i < body.size() && body[i] == '.') {
        ++i;
        digits = skipDigits() || digits;
    }
    // A text without any digit ("", "-", ".") holds no number.
    if (!digits && !leadingZero)
        return std::nullopt;
    if (digits && i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            ++i;
        if (!skipDigits())
            return std::nullopt;
    }
    if (i != body.size())
        return std::nullopt;

    double value = 0.0;
    if (digits) {
        // Correctly rounded. A magnitude beyond the double range, or one so small that it would
        // read as zero, is refused rather than changed.
        const auto result = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
        if (result.ec != std::errc() || result.ptr != body.data() + body.size())
            return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<double> parseDecimalEmptyAsZero(std::string_view text) noexcept {
    if (text.empty())
        return 0.0;
    return parseDecimal(text);
}

namespace {

bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool startsWithHexPrefix(std::string_view text) noexcept {
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// The literal at the start of the text: its value and how many bytes it took (0: none). from_chars
// takes neither "+" nor "0x", so both are handled here.
template <typename F> std::pair<std::optional<F>, std::size_t> readLiteral(std::string_view text) noexcept {
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    std::string_view body = text.substr(i);
    auto format = std::chars_format::general;
    if (startsWithHexPrefix(body)) {
        format = std::chars_format::hex;
        body.remove_prefix(2);
        i += 2;
    }
    // A sign of its own is the caller's; from_chars would take a second "-".
    if (body.empty() || body[0] == '-' || body[0] == '+')
        return {std::nullopt, 0};
    F value{};
    auto result = std::from_chars(body.data(), body.data() + body.size(), value, format);
    if (result.ec == std::errc::invalid_argument) {
        // "0x" followed by no hexadecimal digit: the literal is the "0" alone.
        if (format == std::chars_format::hex)
            return {negative ? F(-0.0) : F(0.0), i - 1};
        return {std::nullopt, 0};
    }
    std::size_t used = i + static_cast<std::size_t>(result.ptr - body.data());
    if (result.ec != std::errc())
        return {std::nullopt, used};
    return {negative ? -value : value, used};
}

} // namespace

std::optional<double> parseFloatingLiteral(std::string_view text) noexcept {
    auto [value, used] = readLiteral<double>(text);
    if (!value || used != text.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseFloatPrefix(std::string_view text) noexcept {
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    auto [value, used] = readLiteral<float>(text.substr(start));
    if (!value)
        return std::nullopt;
    return static_cast<double>(*value);
}

std::string shortestNumberText(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (value == 0.0)
        return std::signbit(value) ? "-0.0" : "0.0";

    // The shortest round-trip digits, in scientific form: "-1.2345e+02".
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));

    double magnitude = std::fabs(value);
    if (magnitude < positionalMinimum || magnitude > positionalMaximum)
        return std::string(scientific);

    std::string_view body = scientific;
    bool negative = body.front() == '-';
    if (negative)
        body.remove_prefix(1);
    std::size_t e = body.find('e');
    std::string digits;
    for (char c : body.substr(0, e))
        if (c != '.')
            digits.push_back(c);
    int exponent = 0;
    std::string_view exponentText = body.substr(e + 1);
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // The digits stand for d.ddd × 10^exponent; the window keeps the exponent within -4 ... 15.
    std::string out;
    if (negative)
        out.push_back('-');
    if (exponent < 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits);
        return out;
    }
    auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
        out.append(digits);
        out.append(integerDigits - digits.size(), '0');
        out.append(".0");
    } else {
        out.append(digits, 0, integerDigits);
        out.push_back('.');
        out.append(digits, integerDigits);
    }
    return out;
}

std::optional<std::int64_t> truncatedInteger(double value) noexcept {
    // NaN fails both comparisons; the bounds are exact doubles, so no value past them slips in.
    if (!(value >= -twoTo63 && value < twoTo63))
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::string asString(double value, int decimals) {
    double factor = 1.0;
    for (int i = 0; i < decimals && !std::isinf(factor); ++i)
        factor = factor * 10.0;
    double scaled = value * factor;
    // Half away from zero; negative zero counts as not negative.
    double shifted = scaled < 0.0 ? scaled - 0.5 : scaled + 0.5;
    auto rounded = truncatedInteger(shifted);
    if (!rounded)
        return shortestNumberText(value);
    return shortestNumberText(static_cast<double>(*rounded) / factor);
}

} // namespace zgraph::text
