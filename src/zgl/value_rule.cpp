#include "zgl/value_rule.hpp"

#include "text/text.hpp"
#include "zgl/lexer.hpp"
#include "zgl/string_escaping.hpp"

#include <algorithm>
#include <array>

namespace zgraph {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isAsciiByte(char c) { return static_cast<unsigned char>(c) < 0x80; }

bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_' || c == '.' || c == '-';
}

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

std::optional<TokenType> word(std::string_view text) {
    if (std::ranges::find(keywords, text) != keywords.end()) return std::nullopt;
    return TokenType::identifier;
}

// Text of ASCII bytes only, where each byte is a character of its own (a carriage return and
// line feed form one, but no word holds either), answered as the lexer's rules read it.
std::optional<TokenType> soleAsciiWordToken(std::string_view text) {
    const char first = text.front();
    const std::string_view rest = text.substr(1);
    if (isDigit(first)) return isUnsignedNumber(text) ? std::optional(TokenType::number) : std::nullopt;
    if (first == '-') {
        // "->" is an arrow; a digit after the minus starts a number; else the minus starts a word.
        if (!rest.empty() && isDigit(rest.front()))
            return isUnsignedNumber(rest) ? std::optional(TokenType::number) : std::nullopt;
        if (!rest.empty() && rest.front() == '>') return std::nullopt;
        return allOf(rest, isWordByte) ? word(text) : std::nullopt;
    }
    const bool startsWord = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_';
    return startsWord && allOf(rest, isWordByte) ? word(text) : std::nullopt;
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

} // namespace

std::optional<TokenType> soleWordToken(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text::isAscii(text)) return soleAsciiWordToken(text);
    // Bytes above ASCII may fuse with their neighbours into characters: the lexer decides, unless
    // a character of its own already keeps the text from being one word.
    if (hasLoneNonWordByte(text)) return std::nullopt;
    Lexer lexer(text);
    const auto& tokens = lexer.scanTokens();
    if (tokens.size() != 2) return std::nullopt;
    const Token& token = tokens.front();
    const bool isWord = token.type == TokenType::identifier || token.type == TokenType::number;
    // The eof token stands at the character count.
    if (!isWord || token.start != 0 || token.end != tokens.back().start) return std::nullopt;
    return token.type;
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
