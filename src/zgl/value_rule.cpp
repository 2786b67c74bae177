#include "zgl/value_rule.hpp"

#include "text/text.hpp"
#include "zgl/lexer.hpp"
#include "zgl/string_escaping.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zgraph {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isAsciiByte(char c) { return static_cast<unsigned char>(c) < 0x80; }

// Every id and value written asks this per byte: a table rather than a chain of ranges.
constexpr auto wordBytes = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                            c == '_' || c == '.' || c == '-';
    return table;
}();

bool isWordByte(char c) { return wordBytes[static_cast<unsigned char>(c)]; }

bool allOf(std::string_view text, bool (*test)(char)) { return std::all_of(text.begin(), text.end(), test); }

// Digits, then a point and digits or nothing: what the lexer takes as one number.
bool isUnsignedNumber(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (whole.empty() || !allOf(whole, isDigit)) return false;
    if (point == std::string_view::npos) return true;
    const std::string_view fraction = text.substr(point + 1);
    return !fraction.empty() && allOf(fraction, isDigit);
}

// The keywords apart from the rest of the token table: every id written is checked against them.
constexpr std::size_t keywordCount =
    static_cast<std::size_t>(std::ranges::count_if(tokenTypes, [](const auto& row) { return !row.keyword.empty(); }));
constexpr auto keywords = [] {
    std::array<std::string_view, keywordCount> found{};
    std::size_t k = 0;
    for (const auto& row : tokenTypes)
        if (!row.keyword.empty()) found[k++] = row.keyword;
    return found;
}();

// By first byte, the lengths of the keywords starting with it: most words match none, and are
// told so without a comparison.
constexpr std::size_t longestKeyword = std::ranges::max(keywords, {}, &std::string_view::size).size();
static_assert(longestKeyword < 64);
constexpr auto keywordLengths = [] {
    std::array<std::uint64_t, 256> lengths{};
    for (std::string_view keyword : keywords)
        lengths[static_cast<unsigned char>(keyword.front())] |= std::uint64_t{1} << keyword.size();
    return lengths;
}();

std::optional<TokenType> word(std::string_view text) {
    const bool maybeKeyword =
        text.size() <= longestKeyword && (keywordLengths[static_cast<unsigned char>(text.front())] >> text.size() & 1) != 0;
    if (maybeKeyword && std::ranges::find(keywords, text) != keywords.end()) return std::nullopt;
    return TokenType::identifier;
}

// Text of ASCII word bytes only, where each byte is a character of its own, answered as the
// lexer's rules read it.
std::optional<TokenType> soleAsciiWordToken(std::string_view text) {
    const char first = text.front();
    if (isDigit(first)) return isUnsignedNumber(text) ? std::optional(TokenType::number) : std::nullopt;
    // A digit after the minus starts a number; else the minus starts a word, as a letter or an
    // underscore does, and a point does not.
    if (first == '-' && text.size() > 1 && isDigit(text[1]))
        return isUnsignedNumber(text.substr(1)) ? std::optional(TokenType::number) : std::nullopt;
    return first == '.' ? std::nullopt : word(text);
}

// Whether the bytes from `at` are a scalar from U+0080 to U+02FF, two bytes long: no character
// there joins a neighbour into one (marks that extend a character, and those prepended to one,
// all lie above).
bool joinsNoNeighbour(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    return lead >= 0xC2 && lead <= 0xCB && at + 1 < text.size() &&
           (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80;
}

// Whether an ASCII byte outside words (a line break aside) stands between characters that
// cannot join it: it is a character of its own, which no word token holds.
bool hasLoneNonWordByte(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (!isAsciiByte(c) || isWordByte(c) || c == '\r' || c == '\n') continue;
        const bool before = at == 0 || isAsciiByte(text[at - 1]) || (at >= 2 && joinsNoNeighbour(text, at - 2));
        const bool after = at + 1 == text.size() || isAsciiByte(text[at + 1]) || joinsNoNeighbour(text, at + 1);
        if (before && after) return true;
    }
    return false;
}

// Text with bytes above ASCII, which may fuse with their neighbours into characters: the lexer
// decides, unless a character of its own already keeps the text from being one word.
std::optional<TokenType> soleNonAsciiWordToken(std::string_view text) {
    if (hasLoneNonWordByte(text)) return std::nullopt;
    // Two tokens at most tell: a word from the start, then the end right after it.
    Lexer lexer(text);
    Token token;
    lexer.next(token);
    const bool isWord = token.type == TokenType::identifier || token.type == TokenType::number;
    if (!isWord || token.start != 0) return std::nullopt;
    Token after;
    lexer.next(after);
    // The eof token stands at the character count.
    if (after.type != TokenType::eof || token.end != after.start) return std::nullopt;
    return token.type;
}

} // namespace

std::optional<TokenType> soleWordToken(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (isWordByte(c)) continue;
        if (!isAsciiByte(c)) return soleNonAsciiWordToken(text);
        // No word holds an ASCII byte outside words, unless bytes above ASCII further on join it.
        return text::isAscii(text.substr(at + 1)) ? std::nullopt : soleNonAsciiWordToken(text);
    }
    return soleAsciiWordToken(text);
}

bool needsQuoting(std::string_view value) { return !soleWordToken(value).has_value(); }

std::string writtenValue(std::string_view value) {
    std::string out;
    appendWrittenValue(out, value);
    return out;
}

void appendWrittenValue(std::string& out, std::string_view value) {
    if (needsQuoting(value)) StringEscaping::appendQuoted(out, value);
    else out += value;
}

} // namespace zgraph
