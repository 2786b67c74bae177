#include "zgl/value_rule.hpp"

#include "text/text.hpp"
#include "zgl/lexer.hpp"
#include "zgl/string_escaping.hpp"

#include <algorithm>

namespace zgraph {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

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

std::optional<TokenType> word(std::string_view text) {
    for (const auto& row : tokenTypes)
        if (!row.keyword.empty() && text == row.keyword) return std::nullopt;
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

} // namespace

std::optional<TokenType> soleWordToken(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text::isAscii(text)) return soleAsciiWordToken(text);
    // Bytes above ASCII may fuse with their neighbours into characters: the lexer decides.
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
