#include "zgl/lexer.hpp"

#include "text/text.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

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

Lexer::Lexer(std::string_view source) : source_(source) {}

// Between two ASCII bytes other than a carriage return and its line feed a character always ends:
// every rule that joins characters needs a byte above ASCII. So the source splits into the same
// characters piece by piece, each piece ending at such a pair, as it does whole.
bool Lexer::splitAhead(std::size_t count) {
    // Small pieces: ASCII text is read without splitting, so a piece covers little more than the
    // other characters.
    constexpr std::size_t pieceBytes = 64;
    const auto isAscii = [&](std::size_t at) { return static_cast<unsigned char>(source_[at]) < 0x80; };
    const auto isCertainEnd = [&](std::size_t at) {
        return at == source_.size() ||
               (isAscii(at - 1) && isAscii(at) && !(source_[at - 1] == '\r' && source_[at] == '\n'));
    };
    while (ahead_.size() - aheadFirst_ < count && splitBytes_ < source_.size()) {
        std::size_t end = std::min(source_.size(), splitBytes_ + pieceBytes);
        while (!isCertainEnd(end)) ++end;
        auto piece = text::charactersOfAnyBytes(std::string_view(source_).substr(splitBytes_, end - splitBytes_));
        splitBytes_ = end;
        if (aheadFirst_ == ahead_.size()) {
            ahead_ = std::move(piece);
        } else {
            ahead_.erase(ahead_.begin(), ahead_.begin() + static_cast<std::ptrdiff_t>(aheadFirst_));
            ahead_.insert(ahead_.end(), piece.begin(), piece.end());
        }
        aheadFirst_ = 0;
    }
    return ahead_.size() - aheadFirst_ >= count;
}

std::string_view Lexer::peekNext() {
    if (aheadFirst_ == ahead_.size() && isSingleByteAt(currentByte_) && isSingleByteAt(currentByte_ + 1))
        return std::string_view(source_).substr(currentByte_ + 1, 1);
    return splitAhead(2) ? ahead_[aheadFirst_ + 1] : std::string_view();
}

std::string_view Lexer::lexeme() const noexcept {
    return std::string_view(source_).substr(startByte_, currentByte_ - startByte_);
}

std::size_t Lexer::statementLinesAhead() const noexcept {
    // Every statement begins with a word; blank, comment and closing-brace lines hold none. No
    // statement is shorter than a few bytes, so a text of lone letters cannot ask for more room
    // than its size allows.
    constexpr std::size_t shortestStatementBytes = 8;
    std::size_t lines = 0;
    bool atLineStart = true;
    for (std::size_t at = currentByte_; at < source_.size(); ++at) {
        const char byte = source_[at];
        if (byte == '\n') {
            atLineStart = true;
        } else if (atLineStart && byte != ' ' && byte != '\t' && byte != '\r') {
            atLineStart = false;
            if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) ++lines;
        }
    }
    return std::min(lines, (source_.size() - currentByte_) / shortestStatementBytes + 1);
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
        start_ = current_;
        startByte_ = currentByte_;
        if (scanToken()) return;
    }
    token.type = TokenType::eof;
    token.lexeme.clear();
    token.line = line_;
    token.start = current_;
    token.end = current_;
}

std::vector<Token> Lexer::takeTokens() {
    (void)scanTokens();
    return std::move(tokens_);
}

bool Lexer::scanToken() {
    const std::string_view c = advance();
    for (const auto& row : tokenTypes) {
        if (!row.punctuation.empty() && c == row.punctuation) {
            addToken(row.case_);
            return true;
        }
    }
    if (is(c, ' ') || is(c, '\r') || is(c, '\t')) return false;
    if (isLineBreak(c)) {
        ++line_;
        return false;
    }
    if (is(c, '/')) {
        if (!is(peek(), '/')) {
            addToken(TokenType::unknown);
            return true;
        }
        advance();
        comment();
        return false;
    }
    if (is(c, '-')) {
        if (is(peek(), '>')) {
            advance();
            addToken(TokenType::arrow);
        } else if (isDigit(peek())) {
            number();
        } else {
            identifier();
        }
    } else if (opensString(c)) {
        return string();
    } else if (isDigit(c)) {
        number();
    } else if (isAsciiLetter(c) || is(c, '_')) {
        identifier();
    } else {
        addToken(TokenType::unknown);
    }
    return true;
}

void Lexer::comment() {
    while (!isAtEnd() && !isLineBreak(peek())) advance();
    const bool trailing = lastTokenLine_ == line_;
    comments_.push_back(LexedComment{
        .text = std::string(text::trimmingWhitespace(lexeme())), .line = line_, .isTrailing = trailing});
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
    const std::string_view word = lexeme();
    for (const auto& row : tokenTypes) {
        if (!row.keyword.empty() && word == row.keyword) {
            addToken(row.case_);
            return;
        }
    }
    addToken(TokenType::identifier);
}

bool Lexer::string() {
    while (!isAtEnd() && !closesString(peek())) {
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
    token.lexeme.assign(lexeme());
    token.line = line_;
    token.start = start_;
    token.end = current_;
    lastTokenLine_ = line_;
}

std::string_view stringLiteralBody(std::string_view lexeme) noexcept {
    if (lexeme.size() < 2 || lexeme.front() != '"' || lexeme.back() != '"') return lexeme;
    return lexeme.substr(1, lexeme.size() - 2);
}

} // namespace zgraph
