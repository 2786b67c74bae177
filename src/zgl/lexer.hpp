#pragma once
// The ZGL lexer: one source text in, its tokens (ending with one eof) and its line comments out.
// It never fails; whatever the input, malformed or not even UTF-8, becomes tokens, and the parser
// judges them.
//
//     Lexer lexer(source);
//     const auto& tokens = lexer.scanTokens();
//     const auto& comments = lexer.comments();
//
// Characters are grapheme clusters, and every byte of ill-formed UTF-8 is a character of its own.
// Characters compare whole: "a" with a combining accent is no letter "a". Three rules keep text
// written by the exporter readable whatever it holds:
// - A line break is a line feed or a carriage return with a line feed; it ends a comment (and is
//   not part of it) and counts a line, also inside a quoted text. A lone carriage return is white
//   space and counts nothing.
// - A quoted text opens at a character that begins with the double quote (a text starting with a
//   combining mark fuses with the opening quote) and closes at one that ends with it (a text
//   ending with a prepended mark fuses with the closing quote). Its lexeme therefore begins and
//   ends with the quote byte; `stringLiteralBody` strips exactly those.
// - The end of the input is found by position: a NUL is an ordinary character.
#include "zgl/token.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph {

class Lexer {
public:
    explicit Lexer(std::string_view source);

    // The characters point into the lexer's own copy of the source.
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    /// Every token of the source in source order, ending with one eof token (line, and start and
    /// end both the number of characters). Scans on the first call only.
    [[nodiscard]] const std::vector<Token>& scanTokens();
    /// The same tokens handed over, for a reader that needs no second copy of a large list; the
    /// lexer keeps none.
    [[nodiscard]] std::vector<Token> takeTokens();
    /// The next token into `token`, scanning only as far as it: a reader that pulls its tokens one
    /// by one never holds the whole list. The last is the eof token, given again on every later
    /// call. Not mixed with `scanTokens` on one lexer.
    void next(Token& token);

    /// The lines not scanned yet that begin with a word, as statements do: a cheap estimate of the
    /// statements ahead, never more than the bytes left could hold.
    [[nodiscard]] std::size_t statementLinesAhead() const noexcept;

    /// The comments passed so far, in source order.
    [[nodiscard]] const std::vector<LexedComment>& comments() const noexcept { return comments_; }

private:
    /// Scans one token into `*out_`, or passes white space or a comment; whether a token came.
    bool scanToken();
    void comment();
    void number();
    void identifier();
    bool string();
    void addToken(TokenType type);

    [[nodiscard]] bool isAtEnd() const noexcept { return currentByte_ >= source_.size(); }
    /// The character at `current`, or the empty text at the end (equal to no character tested).
    [[nodiscard]] std::string_view peek() {
        if (aheadFirst_ < ahead_.size()) return ahead_[aheadFirst_];
        if (isSingleByteAt(currentByte_)) return std::string_view(source_).substr(currentByte_, 1);
        return splitAhead(1) ? ahead_[aheadFirst_] : std::string_view();
    }
    [[nodiscard]] std::string_view peekNext();
    std::string_view advance() {
        std::string_view c;
        if (aheadFirst_ < ahead_.size()) {
            c = ahead_[aheadFirst_++];
        } else if (isSingleByteAt(currentByte_)) {
            c = std::string_view(source_).substr(currentByte_, 1);
            ++splitBytes_;
        } else {
            splitAhead(1);
            c = ahead_[aheadFirst_++];
        }
        ++current_;
        currentByte_ += c.size();
        return c;
    }
    /// Whether the unsplit source at `at` starts with a character of one ASCII byte: one followed
    /// by another ASCII byte (not a carriage return's line feed) or by the end. Most ZGL is such
    /// text, and needs no splitting into characters then.
    [[nodiscard]] bool isSingleByteAt(std::size_t at) const noexcept {
        const auto isAscii = [&](std::size_t i) { return static_cast<unsigned char>(source_[i]) < 0x80; };
        if (at >= source_.size() || !isAscii(at)) return false;
        return at + 1 == source_.size() || (isAscii(at + 1) && !(source_[at] == '\r' && source_[at + 1] == '\n'));
    }
    /// Whether `count` characters from `current` on are split off (fewer only at the end).
    bool splitAhead(std::size_t count);
    /// The source bytes of the characters [start, current).
    [[nodiscard]] std::string_view lexeme() const noexcept;

    std::string source_;
    // The source is split into characters a piece at a time as the scan reaches it, not all at
    // once: a character list of the whole source takes 16 bytes per byte of it. These are the
    // characters from `current` on that are split off, from `aheadFirst_`; the source from
    // `splitBytes_` on is not. Characters of one ASCII byte are read from the source as they are.
    std::vector<std::string_view> ahead_;
    std::size_t aheadFirst_ = 0;
    std::size_t splitBytes_ = 0;
    std::vector<Token> tokens_;
    /// Where `addToken` writes.
    Token* out_ = nullptr;
    /// The line of the last token made; 0 before the first.
    std::size_t lastTokenLine_ = 0;
    std::size_t start_ = 0;
    std::size_t startByte_ = 0;
    std::size_t current_ = 0;
    std::size_t currentByte_ = 0;
    std::size_t line_ = 1;
    std::vector<LexedComment> comments_;
    bool scanned_ = false;
};

/// A line feed, or a carriage return with its line feed: what ends a comment and counts a line.
[[nodiscard]] bool isLineBreak(std::string_view character) noexcept;

/// The inside of a quoted text's lexeme: without its first and last byte when both are the double
/// quote (see above), else the lexeme unchanged. Escapes stay as written.
[[nodiscard]] std::string_view stringLiteralBody(std::string_view lexeme) noexcept;

} // namespace zgraph
