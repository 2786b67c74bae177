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
#include "zgl/character_cursor.hpp"
#include "zgl/token.hpp"

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph {

class Lexer {
public:
    /// The lexer reads the caller's text in place: the source must outlive it and the tokens'
    /// lexemes, which view it.
    explicit Lexer(std::string_view source) noexcept : source_(source) {}
    /// A temporary text would be gone before the first token.
    template <class Text>
        requires std::same_as<Text, std::string>
    explicit Lexer(Text&& source) = delete;

    // One walk over the source, with the token being scanned into.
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

    /// The source bytes from where scanning stands up to its line's line feed (or the end).
    [[nodiscard]] std::string_view restOfLine() const noexcept;

    /// The comments passed so far, in source order.
    [[nodiscard]] const std::vector<LexedComment>& comments() const noexcept { return comments_; }

private:
    /// Scans one token into `*out_`, or passes white space or a comment; whether a token came.
    bool scanToken();
    /// Passes white space and scans the token after it byte by byte where the text is plain ASCII;
    /// whether a token came. Without one, `scanToken` goes on from where it stopped.
    bool scanPlainToken();
    void comment();
    void number();
    void identifier();
    bool string();
    void addToken(TokenType type);
    /// Steps past characters of one ASCII byte while `accepts` their byte.
    template <class Accepts> void advanceWhile(Accepts accepts);

    [[nodiscard]] bool isAtEnd() const noexcept { return chars_.isAtEnd(); }
    [[nodiscard]] std::string_view peek() { return chars_.peek(); }
    std::string_view advance() { return chars_.advance(); }
    /// The source bytes of the characters [start, current).
    [[nodiscard]] std::string_view lexeme() const noexcept;

    std::string_view source_;
    CharacterCursor chars_{source_};
    std::vector<Token> tokens_;
    /// Where `addToken` writes.
    Token* out_ = nullptr;
    /// The line of the last token made; 0 before the first.
    std::size_t lastTokenLine_ = 0;
    std::size_t start_ = 0;
    std::size_t startByte_ = 0;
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
