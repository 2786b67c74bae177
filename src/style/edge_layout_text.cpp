/*
 * Writes and reads the compact layout text directly, without building a tree. The append functions
 * add numbers, escaped texts and point lists to a caller's string. Readers locate a member by the
 * first occurrence of its keyPattern, and extractString or extractDouble read the value that
 * starts right after it. matchingClose finds where a nested object or list ends, so a caller can
 * narrow the text before searching again.
 */
#include "style/edge_layout_text.hpp"

#include "text/numbers.hpp"
#include "text/text.hpp"

#include <limits>

namespace zgraph::edge_layout_text {

void appendNumber(std::string& out, double value) {
    out += text::shortestNumberText(value);
}

void appendText(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '{':
            out += "\\u007b";
            break;
        case '}':
            out += "\\u007d";
            break;
        default:
            out += c;
        }
    }
    out += '"';
}

void appendPoint(std::string& out, const ZPoint& point) {
    out += "{\"x\":";
    appendNumber(out, point.x);
    out += ",\"y\":";
    appendNumber(out, point.y);
    out += '}';
}

void appendPoints(std::string& out, const std::vector<ZPoint>& points) {
    out += '[';
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            out += ',';
        appendPoint(out, points[i]);
    }
    out += ']';
}

std::string keyPattern(std::string_view name) {
    std::string pattern = "\"";
    pattern += name;
    pattern += "\":";
    return pattern;
}

std::optional<std::size_t> positionAfter(std::string_view text, std::string_view pattern) {
    std::size_t found = text.find(pattern);
    // An empty pattern would be found at 0 and match anything, so it counts as absent.
    if (pattern.empty() || found == std::string_view::npos)
        return std::nullopt;
    return found + pattern.size();
}

std::optional<std::string> extractString(std::string_view pattern, std::string_view text) {
    auto start = positionAfter(text, pattern);
    if (!start)
        return std::nullopt;
    std::string out;
    std::size_t i = *start;
    while (i < text.size() && text[i] != '"') {
        if (text[i] != '\\') {
            out += text[i++];
            continue;
        }
        // A lone backslash at the very end escapes nothing and is dropped.
        if (i + 1 == text.size())
            break;
        std::string_view escaped = text.substr(i + 1);
        if (escaped.starts_with("u007b") || escaped.starts_with("u007d")) {
            out += escaped[4] == 'b' ? '{' : '}';
            i += 6;
            continue;
        }
        out += escaped[0] == 'n' ? '\n' : escaped[0];
        i += 2;
    }
    return out;
}

namespace {

/// The byte length of the UTF-8 sequence a lead byte announces (1 for stray bytes).
std::size_t sequenceLength(unsigned char lead) noexcept {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

/// The end of the run of numeric characters, "." and "-" starting at `from`.
std::size_t numericRunEnd(std::string_view text, std::size_t from) {
    std::size_t i = from;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (!((byte >= '0' && byte <= '9') || byte == '.' || byte == '-'))
                break;
            ++i;
            continue;
        }
        // Digits of other scripts and other number characters join the run, which the decimal
        // reader then refuses, as it must.
        std::string_view scalar = text.substr(i, sequenceLength(byte));
        // A scalar cut short by the end of the text, a continuation byte (length 1) or an invalid
        // sequence ends the run.
        if (scalar.size() < 2 || !text::isValidUtf8(scalar) || !text::isNumber(scalar))
            break;
        i += scalar.size();
    }
    return i;
}

struct Special {
    std::string_view text;
    double value;
};

// "-inf" before "inf"; the texts are the number writer's for values no decimal text can hold.
constexpr Special specials[] = {
    {"-inf", -std::numeric_limits<double>::infinity()},
    {"inf", std::numeric_limits<double>::infinity()},
    {"nan", std::numeric_limits<double>::quiet_NaN()},
};

} // namespace

std::optional<double> readNumber(std::string_view text) {
    if (auto value = text::parseDecimalEmptyAsZero(text))
        return value;
    for (const auto& special : specials)
        if (text == special.text)
            return special.value;
    return std::nullopt;
}

std::optional<double> extractDouble(std::string_view pattern, std::string_view text) {
    auto start = positionAfter(text, pattern);
    if (!start)
        return std::nullopt;
    std::string_view rest = text.substr(*start);
    // The special texts are matched as prefixes of the rest, so whatever follows them is ignored.
    for (const auto& special : specials)
        if (rest.starts_with(special.text))
            return special.value;
    std::size_t runEnd = numericRunEnd(rest, 0);
    // An exponent right after the run: "e", an optional sign and at least one digit.
    if (runEnd > 0 && runEnd < rest.size() && rest[runEnd] == 'e') {
        std::size_t i = runEnd + 1;
        if (i < rest.size() && (rest[i] == '+' || rest[i] == '-'))
            ++i;
        std::size_t digits = i;
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9')
            ++i;
        if (i > digits)
            if (auto value = text::parseDecimal(rest.substr(0, i)))
                return value;
    }
    // The run may be empty, as when a quote follows the pattern, and then reads as 0.
    return text::parseDecimalEmptyAsZero(rest.substr(0, runEnd));
}

std::optional<std::size_t> matchingClose(std::string_view text, std::size_t from, char open, char close) {
    // Example: in {a{b}c} with from 1 and braces, depth goes to 2 at index 2, back to 1 at 4 and
    // to 0 at 6, which is returned.
    std::size_t depth = 1;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == open) {
            ++depth;
        } else if (text[i] == close && --depth == 0) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace zgraph::edge_layout_text
