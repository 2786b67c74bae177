#include "zgl/lexer.hpp"

#include "text/text.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <cstddef>
#include <cstring>
#include <utility>

namespace zgraph {

namespace {

bool is(std::string_view c, char ascii) noexcept { return c.size() == 1 && c[0] == ascii; }

// The classes of the ASCII bytes, looked up rather than compared: the lexer tests every byte.
// The last three serve plain text, where a carriage return never stands.
enum ByteClass : unsigned char { digit = 1, letter = 2, word = 4, blank = 8, spacing = 16, lineFeed = 32, inString = 64 };

constexpr auto byteClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 128; ++c) {
        if (c >= '0' && c <= '9') classes[c] |= digit | word;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) classes[c] |= letter | word;
        if (c == '_' || c == '.' || c == '-') classes[c] |= word;
        if (c == ' ' || c == '\r' || c == '\t') classes[c] |= blank;
        if (c == ' ' || c == '\t' || c == '\n') classes[c] |= spacing;
        if (c == '\n') classes[c] |= lineFeed;
        if (c != '"' && c != '\\') classes[c] |= inString;
    }
    return classes;
}();

unsigned char classOf(char byte) noexcept { return byteClasses[static_cast<unsigned char>(byte)]; }

// Tests of a character by `CharacterCursor::peekByte`: -1, a character of other bytes, passes none.
// Each is a type of its own, so that the cursor's byte loops test inline.
template <ByteClass wanted> constexpr auto isOfClass = [](int c) noexcept {
    return static_cast<unsigned>(c) < byteClasses.size() && (byteClasses[static_cast<std::size_t>(c)] & wanted) != 0;
};
constexpr auto isDigit = isOfClass<digit>;
constexpr auto isAsciiLetter = isOfClass<letter>;
constexpr auto isWordCharacter = isOfClass<word>;
constexpr auto isBlank = isOfClass<blank>;

// A quote fused with the marks around it still opens or closes a quoted text (see the header).
bool opensString(std::string_view c) noexcept { return !c.empty() && c.front() == '"'; }
bool closesString(std::string_view c) noexcept { return !c.empty() && c.back() == '"'; }

// The token type of each punctuation mark of one byte.
constexpr auto punctuationByByte = [] {
    std::array<std::optional<TokenType>, 128> types{};
    for (const auto& row : tokenTypes)
        if (row.punctuation.size() == 1) types[static_cast<unsigned char>(row.punctuation[0])] = row.case_;
    return types;
}();

// The keywords by their length, at most two of a length: a word is tested against those alone.
constexpr std::size_t longestKeyword = 15;
struct SameSize {
    std::array<std::size_t, 2> rows{};
    std::size_t count = 0;
};
constexpr auto keywordsBySize = [] {
    std::array<SameSize, longestKeyword + 1> bySize{};
    for (std::size_t i = 0; i < tokenTypes.size(); ++i) {
        const std::string_view keyword = tokenTypes[i].keyword;
        if (keyword.empty()) continue;
        SameSize& sameSize = bySize.at(keyword.size());
        sameSize.rows.at(sameSize.count++) = i;
    }
    return bySize;
}();

// A keyword's token type, else an identifier's.
TokenType wordType(std::string_view word) noexcept {
    if (word.size() > longestKeyword) return TokenType::identifier;
    const SameSize& sameSize = keywordsBySize[word.size()];
    for (std::size_t k = 0; k < sameSize.count; ++k) {
        const TokenTypeRow& row = tokenTypes[sameSize.rows[k]];
        // Most words are no keyword: their first bytes tell, without a call to compare ("n123"
        // begins as "node" does).
        std::size_t same = 0;
        while (same < word.size() && word[same] == row.keyword[same]) ++same;
        if (same == word.size()) return row.case_;
    }
    return TokenType::identifier;
}

} // namespace

bool isLineBreak(std::string_view c) noexcept { return is(c, '\n') || c == "\r\n"; }

std::string_view Lexer::lexeme() const noexcept {
    return source_.substr(startByte_, chars_.byteOffset() - startByte_);
}

template <class Accepts> void Lexer::advanceWhile(Accepts accepts) {
    chars_.advanceBytesWhile(accepts);
    while (accepts(chars_.peekByte())) {
        advance();
        chars_.advanceBytesWhile(accepts);
    }
}

std::size_t Lexer::statementLinesAhead() const noexcept {
    // Every statement begins with a word; blank, comment and closing-brace lines hold none. No
    // statement is shorter than a few bytes, so a text of lone letters cannot ask for more room
    // than its size allows.
    constexpr std::size_t shortestStatementBytes = 8;
    std::size_t lines = 0;
    const char* at = source_.data() + chars_.byteOffset();
    const char* const end = source_.data() + source_.size();
    // Only the first byte after a line's blanks counts: the rest of the line is jumped over.
    while (at < end) {
        while (at < end && isBlank(*at)) ++at;
        if (at == end) break;
        if (*at != '\n') {
            if (isAsciiLetter(*at)) ++lines;
            at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            if (at == nullptr) break;
        }
        ++at;
    }
    return std::min(lines, (source_.size() - chars_.byteOffset()) / shortestStatementBytes + 1);
}

std::string_view Lexer::restOfLine() const noexcept {
    const std::string_view rest = std::string_view(source_).substr(chars_.byteOffset());
    return rest.substr(0, rest.find('\n'));
}

const std::vector<Token>& Lexer::scanTokens() {
    if (scanned_) return tokens_;
    scanned_ = true;
    Token token;
    do {
        next(token);
        tokens_.push_back(token);
    } while (token.type != TokenType::eof);
    return tokens_;
}

void Lexer::next(Token& token) {
    out_ = &token;
    while (!isAtEnd()) {
        if (scanPlainToken()) return;
        if (isAtEnd()) break;
        start_ = chars_.offset();
        startByte_ = chars_.byteOffset();
        if (scanToken()) return;
    }
    token.type = TokenType::eof;
    token.lexeme = {};
    token.line = line_;
    token.start = chars_.offset();
    token.end = chars_.offset();
}

std::vector<Token> Lexer::takeTokens() {
    (void)scanTokens();
    return std::move(tokens_);
}

bool Lexer::scanPlainToken() {
    // Every byte here is a character: a token decided by the bytes of the plain stretch is the one
    // `scanToken` would find. One whose end lies at the stretch's end is left to it.
    const std::string_view plain = chars_.plainAhead();
    if (plain.empty()) return false;
    const char* const begin = plain.data();
    const char* const end = begin + plain.size();
    const bool endsText = chars_.byteOffset() + plain.size() == source_.size();
    const char* at = begin;
    for (; at < end && (classOf(*at) & spacing) != 0; ++at) line_ += (classOf(*at) & lineFeed) != 0 ? 1 : 0;
    const char* const first = at;
    // The end of a run of bytes of a class from `from` on, or null when the stretch ends first.
    const auto runEnd = [&](const char* from, ByteClass wanted) -> const char* {
        while (from < end && (classOf(*from) & wanted) != 0) ++from;
        return from < end || endsText ? from : nullptr;
    };
    const auto digitsEnd = [&](const char* from) -> const char* {
        const char* digits = runEnd(from, digit);
        if (digits == nullptr || digits == end || *digits != '.') return digits;
        if (digits + 1 == end) return endsText ? digits : nullptr;
        return isDigit(digits[1]) ? runEnd(digits + 2, digit) : digits;
    };
    const char* last = nullptr;
    TokenType type = TokenType::unknown;
    if (at < end) {
        const int byte = *at;
        if (const auto punctuation = punctuationByByte[static_cast<std::size_t>(byte)]) {
            last = at + 1;
            type = *punctuation;
        } else if (isAsciiLetter(byte) || byte == '_') {
            last = runEnd(at + 1, word);
            type = TokenType::identifier;
        } else if (isDigit(byte)) {
            last = digitsEnd(at + 1);
            type = TokenType::number;
        } else if (byte == '-') {
            if (at + 1 < end && at[1] == '>') {
                last = at + 2;
                type = TokenType::arrow;
            } else if (at + 1 < end && isDigit(at[1])) {
                last = digitsEnd(at + 1);
                type = TokenType::number;
            } else if (at + 1 < end || endsText) {
                last = runEnd(at + 1, word);
                type = TokenType::identifier;
            }
        } else if (byte == '"') {
            for (const char* inside = at + 1;; ++inside) {
                while (inside < end && (classOf(*inside) & inString) != 0) ++inside;
                if (inside == end) break;
                if (*inside == '"') {
                    last = inside + 1;
                    break;
                }
                // A backslash takes the next character with it, whatever it is.
                if (++inside == end) break;
            }
            type = TokenType::label;
        } else if (byte != '/') {
            last = at + 1;
        }
    }
    chars_.skipPlain(static_cast<std::size_t>(first - begin));
    if (last == nullptr) return false;
    start_ = chars_.offset();
    startByte_ = chars_.byteOffset();
    chars_.skipPlain(static_cast<std::size_t>(last - first));
    // Every line feed in a text counts, escaped or not.
    if (type == TokenType::label) line_ += static_cast<std::size_t>(std::count(first, last, '\n'));
    addToken(type == TokenType::identifier ? wordType(lexeme()) : type);
    return true;
}

bool Lexer::scanToken() {
    const int byte = chars_.takeByte();
    if (byte < 0) {
        // A character of more bytes than one: a line break, a quote fused with marks, or no token.
        const std::string_view c = advance();
        if (isLineBreak(c)) {
            ++line_;
            return false;
        }
        if (opensString(c)) return string();
        addToken(TokenType::unknown);
        return true;
    }
    if (const auto punctuation = punctuationByByte[static_cast<std::size_t>(byte)]) {
        addToken(*punctuation);
        return true;
    }
    switch (byte) {
    case ' ':
    case '\r':
    case '\t':
        chars_.advanceBytesWhile(isBlank);
        return false;
    case '\n':
        ++line_;
        return false;
    case '/':
        if (chars_.peekByte() != '/') {
            addToken(TokenType::unknown);
            return true;
        }
        advance();
        comment();
        return false;
    case '-':
        if (chars_.peekByte() == '>') {
            advance();
            addToken(TokenType::arrow);
        } else if (isDigit(chars_.peekByte())) {
            number();
        } else {
            identifier();
        }
        return true;
    case '"':
        return string();
    default:
        if (isDigit(byte))
            number();
        else if (isAsciiLetter(byte) || byte == '_')
            identifier();
        else
            addToken(TokenType::unknown);
        return true;
    }
}

void Lexer::comment() {
    for (;;) {
        chars_.advanceBytesWhile([](int c) { return c != '\n'; });
        if (isAtEnd() || isLineBreak(peek())) break;
        advance();
    }
    const bool trailing = lastTokenLine_ == line_;
    // It begins with "//", which trimming keeps; a last byte that is ASCII and no white space ends
    // a character that is none either (a character ending so begins with that byte or a prepended
    // mark), so only a comment ending otherwise needs its characters looked at.
    const std::string_view text = lexeme();
    const char last = text.back();
    const bool keptWhole = static_cast<unsigned char>(last) < 0x80 && last != ' ' && (last < '\t' || last > '\r');
    comments_.push_back(LexedComment{.text = std::string(keptWhole ? text : text::trimmingWhitespace(text)),
                                     .line = line_,
                                     .isTrailing = trailing});
}

void Lexer::number() {
    advanceWhile(isDigit);
    if (chars_.peekByte() == '.') {
        const std::string_view after = chars_.peekNext();
        if (after.size() == 1 && isDigit(after[0])) {
            advance();
            advanceWhile(isDigit);
        }
    }
    addToken(TokenType::number);
}

void Lexer::identifier() {
    advanceWhile(isWordCharacter);
    addToken(wordType(lexeme()));
}

bool Lexer::string() {
    for (;;) {
        // Bytes that neither close the text, escape nor break a line pass without a look.
        chars_.advanceBytesWhile([](int c) { return c != '"' && c != '\\' && c != '\n'; });
        if (isAtEnd() || closesString(peek())) break;
        std::string_view c = advance();
        // A backslash takes the next character with it, whatever it is.
        if (is(c, '\\') && !isAtEnd()) c = advance();
        if (isLineBreak(c)) ++line_;
    }
    // An unterminated text yields no token; eof follows.
    if (isAtEnd()) return false;
    advance();
    addToken(TokenType::label);
    return true;
}

void Lexer::addToken(TokenType type) {
    Token& token = *out_;
    token.type = type;
    token.lexeme = lexeme();
    token.line = line_;
    token.start = start_;
    token.end = chars_.offset();
    lastTokenLine_ = line_;
}

std::string_view stringLiteralBody(std::string_view lexeme) noexcept {
    if (lexeme.size() < 2 || lexeme.front() != '"' || lexeme.back() != '"') return lexeme;
    return lexeme.substr(1, lexeme.size() - 2);
}

} // namespace zgraph
