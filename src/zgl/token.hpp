#pragma once
// The tokens of ZGL source text and the line comments found beside them. Offsets count characters
// (grapheme clusters) from 0, never bytes; lines count from 1.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zgraph {

enum class TokenType {
    zgraph,
    znotation,
    metagraph,
    metadescription,
    group,
    folded,
    node,
    edge,
    /// Any other word.
    identifier,
    /// Never produced by the lexer; for the users of token lists.
    type,
    /// A quoted text, whatever the grammar makes of it.
    label,
    /// Never produced by the lexer; for the users of token lists.
    value,
    number,
    colon,
    comma,
    semicolon,
    leftBrace,
    rightBrace,
    leftBracket,
    rightBracket,
    leftParen,
    rightParen,
    arrow,
    /// The end of the input: always the last token, exactly once.
    eof,
    /// One character that starts no other token, or a "/" that starts no comment.
    unknown,
};

/// One row per token type, in declaration order: its name and, for keywords and punctuation, the
/// exact text that forms it.
struct TokenTypeRow {
    TokenType case_;
    std::string_view name;
    std::string_view keyword = {};
    std::string_view punctuation = {};
};

inline constexpr std::array<TokenTypeRow, 25> tokenTypes{{
    {.case_ = TokenType::zgraph, .name = "zgraph", .keyword = "zgraph"},
    {.case_ = TokenType::znotation, .name = "znotation", .keyword = "znotation"},
    {.case_ = TokenType::metagraph, .name = "metagraph", .keyword = "metagraph"},
    {.case_ = TokenType::metadescription, .name = "metadescription", .keyword = "metadescription"},
    {.case_ = TokenType::group, .name = "group", .keyword = "group"},
    {.case_ = TokenType::folded, .name = "folded", .keyword = "folded"},
    {.case_ = TokenType::node, .name = "node", .keyword = "node"},
    {.case_ = TokenType::edge, .name = "edge", .keyword = "edge"},
    {.case_ = TokenType::identifier, .name = "identifier"},
    {.case_ = TokenType::type, .name = "type"},
    {.case_ = TokenType::label, .name = "label"},
    {.case_ = TokenType::value, .name = "value"},
    {.case_ = TokenType::number, .name = "number"},
    {.case_ = TokenType::colon, .name = "colon", .punctuation = ":"},
    {.case_ = TokenType::comma, .name = "comma", .punctuation = ","},
    {.case_ = TokenType::semicolon, .name = "semicolon", .punctuation = ";"},
    {.case_ = TokenType::leftBrace, .name = "leftBrace", .punctuation = "{"},
    {.case_ = TokenType::rightBrace, .name = "rightBrace", .punctuation = "}"},
    {.case_ = TokenType::leftBracket, .name = "leftBracket", .punctuation = "["},
    {.case_ = TokenType::rightBracket, .name = "rightBracket", .punctuation = "]"},
    {.case_ = TokenType::leftParen, .name = "leftParen", .punctuation = "("},
    {.case_ = TokenType::rightParen, .name = "rightParen", .punctuation = ")"},
    {.case_ = TokenType::arrow, .name = "arrow", .punctuation = "->"},
    {.case_ = TokenType::eof, .name = "eof"},
    {.case_ = TokenType::unknown, .name = "unknown"},
}};

/// The case name ("leftBrace"); empty for a value outside the declared cases.
[[nodiscard]] constexpr std::string_view name(TokenType type) noexcept {
    for (const auto& row : tokenTypes)
        if (row.case_ == type)
            return row.name;
    return {};
}

struct Token {
    TokenType type = TokenType::eof;
    /// The exact source characters; a quoted text keeps its quotes and escapes as written.
    std::string lexeme;
    /// The line on which the token ends (a quoted text may run over several lines).
    std::size_t line = 1;
    /// Offset of the first character.
    std::size_t start = 0;
    /// Offset just past the last character.
    std::size_t end = 0;

    friend bool operator==(const Token&, const Token&) = default;
};

struct LexedComment {
    /// From the two slashes to the end of the line, without the line break and trimmed of Unicode
    /// white space; it always begins with "//".
    std::string text;
    std::size_t line = 1;
    /// A token stood before the comment on the same line.
    bool isTrailing = false;

    friend bool operator==(const LexedComment&, const LexedComment&) = default;
};

} // namespace zgraph
