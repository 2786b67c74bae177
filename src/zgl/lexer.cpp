#include "zgl/lexer.hpp"

#include "text/text.hpp"

namespace zgraph {

namespace {

bool is(std::string_view c, char ascii) noexcept { return c.size() == 1 && c[0] == ascii; }

bool isDigit(std::string_view c) noexcept { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

bool isAsciiLetter(std::string_view c) noexcept {
    return c.size() == 1 && ((c[0] >= 'a' && c[0] <= 'z') || (c[0] >= 'A' && c[0] <= 'Z'));
}

bool isWordCharacter(std::string_view c) noexcept {
    return isAsciiLetter(c) || isDigit(c) || is(c, '_') || is(c, '.') || is(c, '-');
}

// A quote fused with the marks around it still opens or closes a quoted text (see the header).
bool opensString(std::string_view c) noexcept { return !c.empty() && c.front() == '"'; }
bool closesString(std::string_view c) noexcept { return !c.empty() && c.back() == '"'; }

} // namespace

bool isLineBreak(std::string_view c) noexcept { return is(c, '\n') || c == "\r\n"; }

Lexer::Lexer(std::string_view source) : source_(source), chars_(text::charactersOfAnyBytes(source_)) {}

std::string_view Lexer::peek() const noexcept { return isAtEnd() ? std::string_view() : chars_[current_]; }

std::string_view Lexer::peekNext() const noexcept {
    return current_ + 1 >= chars_.size() ? std::string_view() : chars_[current_ + 1];
}

std::string_view Lexer::advance() noexcept { return chars_[current_++]; }

std::string_view Lexer::slice(std::size_t from, std::size_t to) const noexcept {
    if (from >= to) return {};
    const char* first = chars_[from].data();
    const char* last = chars_[to - 1].data() + chars_[to - 1].size();
    return {first, static_cast<std::size_t>(last - first)};
}

const std::vector<Token>& Lexer::scanTokens() {
    if (scanned_) return tokens_;
    scanned_ = true;
    while (!isAtEnd()) {
        start_ = current_;
        scanToken();
    }
    tokens_.push_back(Token{
        .type = TokenType::eof, .lexeme = {}, .line = line_, .start = chars_.size(), .end = chars_.size()});
    return tokens_;
}

void Lexer::scanToken() {
    const std::string_view c = advance();
    for (const auto& row : tokenTypes) {
        if (!row.punctuation.empty() && c == row.punctuation) {
            addToken(row.case_);
            return;
        }
    }
    if (is(c, ' ') || is(c, '\r') || is(c, '\t')) return;
    if (isLineBreak(c)) {
        ++line_;
    } else if (is(c, '/')) {
        if (is(peek(), '/')) {
            advance();
            comment();
        } else {
            addToken(TokenType::unknown);
        }
    } else if (is(c, '-')) {
        if (is(peek(), '>')) {
            advance();
            addToken(TokenType::arrow);
        } else if (isDigit(peek())) {
            number();
        } else {
            identifier();
        }
    } else if (opensString(c)) {
        string();
    } else if (isDigit(c)) {
        number();
    } else if (isAsciiLetter(c) || is(c, '_')) {
        identifier();
    } else {
        addToken(TokenType::unknown);
    }
}

void Lexer::comment() {
    while (!isAtEnd() && !isLineBreak(peek())) advance();
    const bool trailing = !tokens_.empty() && tokens_.back().line == line_;
    comments_.push_back(LexedComment{
        .text = std::string(text::trimmingWhitespace(slice(start_, current_))), .line = line_, .isTrailing = trailing});
}

void Lexer::number() {
    while (isDigit(peek())) advance();
    if (is(peek(), '.') && isDigit(peekNext())) {
        advance();
        while (isDigit(peek())) advance();
    }
    addToken(TokenType::number);
}

void Lexer::identifier() {
    while (isWordCharacter(peek())) advance();
    const std::string_view word = slice(start_, current_);
    for (const auto& row : tokenTypes) {
        if (!row.keyword.empty() && word == row.keyword) {
            addToken(row.case_);
            return;
        }
    }
    addToken(TokenType::identifier);
}

void Lexer::string() {
    while (!isAtEnd() && !closesString(peek())) {
        std::string_view c = advance();
        // A backslash takes the next character with it, whatever it is.
        if (is(c, '\\') && !isAtEnd()) c = advance();
        if (isLineBreak(c)) ++line_;
    }
    // An unterminated text yields no token; eof follows.
    if (isAtEnd()) return;
    advance();
    addToken(TokenType::label);
}

void Lexer::addToken(TokenType type) {
    tokens_.push_back(Token{
        .type = type, .lexeme = std::string(slice(start_, current_)), .line = line_, .start = start_, .end = current_});
}

std::string_view stringLiteralBody(std::string_view lexeme) noexcept {
    if (lexeme.size() < 2 || lexeme.front() != '"' || lexeme.back() != '"') return lexeme;
    return lexeme.substr(1, lexeme.size() - 2);
}

} // namespace zgraph
