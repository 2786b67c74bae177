#pragma once
// The tokens of ZGL source text and the line comments found beside them. Offsets count characters
// (grapheme clusters) from 0, never bytes; lines count from 1.
#include "foundation/readable_names.hpp"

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

/// A token type with, for keywords and punctuation, the exact text that forms it.
struct TokenTypeRow : ReadableCase<TokenType> {
    std::string_view keyword = {};
    std::string_view punctuation = {};
};

/// One row per token type, in declaration order; the value is the case name.
template <> struct ReadableNames<TokenType> {
    static constexpr std::string_view typeName = "TokenType";
    static constexpr std::array<TokenTypeRow, 25> cases{{
        {{.case_ = TokenType::zgraph, .readableName = "zgraph", .value = "zgraph"}, "zgraph"},
        {{.case_ = TokenType::znotation, .readableName = "znotation", .value = "znotation"}, "znotation"},
        {{.case_ = TokenType::metagraph, .readableName = "metagraph", .value = "metagraph"}, "metagraph"},
        {{.case_ = TokenType::metadescription, .readableName = "metadescription", .value = "metadescription"},
         "metadescription"},
        {{.case_ = TokenType::group, .readableName = "group", .value = "group"}, "group"},
        {{.case_ = TokenType::folded, .readableName = "folded", .value = "folded"}, "folded"},
        {{.case_ = TokenType::node, .readableName = "node", .value = "node"}, "node"},
        {{.case_ = TokenType::edge, .readableName = "edge", .value = "edge"}, "edge"},
        {{.case_ = TokenType::identifier, .readableName = "identifier", .value = "identifier"}},
        {{.case_ = TokenType::type, .readableName = "type", .value = "type"}},
        {{.case_ = TokenType::label, .readableName = "label", .value = "label"}},
        {{.case_ = TokenType::value, .readableName = "value", .value = "value"}},
        {{.case_ = TokenType::number, .readableName = "number", .value = "number"}},
        {{.case_ = TokenType::colon, .readableName = "colon", .value = "colon"}, {}, ":"},
        {{.case_ = TokenType::comma, .readableName = "comma", .value = "comma"}, {}, ","},
        {{.case_ = TokenType::semicolon, .readableName = "semicolon", .value = "semicolon"}, {}, ";"},
        {{.case_ = TokenType::leftBrace, .readableName = "leftBrace", .value = "leftBrace"}, {}, "{"},
        {{.case_ = TokenType::rightBrace, .readableName = "rightBrace", .value = "rightBrace"}, {}, "}"},
        {{.case_ = TokenType::leftBracket, .readableName = "leftBracket", .value = "leftBracket"}, {}, "["},
        {{.case_ = TokenType::rightBracket, .readableName = "rightBracket", .value = "rightBracket"},
         {},
         "]"},
        {{.case_ = TokenType::leftParen, .readableName = "leftParen", .value = "leftParen"}, {}, "("},
        {{.case_ = TokenType::rightParen, .readableName = "rightParen", .value = "rightParen"}, {}, ")"},
        {{.case_ = TokenType::arrow, .readableName = "arrow", .value = "arrow"}, {}, "->"},
        {{.case_ = TokenType::eof, .readableName = "eof", .value = "eof"}},
        {{.case_ = TokenType::unknown, .readableName = "unknown", .value = "unknown"}},
    }};
};

inline constexpr const auto& tokenTypes = ReadableNames<TokenType>::cases;
static_assert(
    [] {
        for (std::size_t i = 0; i < tokenTypes.size(); ++i)
            if (static_cast<std::size_t>(tokenTypes[i].case_) != i) return false;
        return true;
    }(),
    "a token type's row is found by its place");

/// The case name ("leftBrace"); empty for a value outside the declared cases.
[[nodiscard]] constexpr std::string_view name(TokenType type) noexcept {
    return value(type);
}

struct Token {
    TokenType type = TokenType::eof;
    /// The exact source characters, viewed in the lexer's source; a quoted text keeps its quotes
    /// and escapes as written.
    std::string_view lexeme;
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
