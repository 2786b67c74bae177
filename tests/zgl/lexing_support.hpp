#pragma once
// Lexing helpers and readable token output for the ZGL tests.
#include "zgl/lexer.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace zgraph {

inline void PrintTo(TokenType type, std::ostream* os) { *os << name(type); }
inline void PrintTo(const Token& t, std::ostream* os) {
    *os << name(t.type) << " '" << t.lexeme << "' line " << t.line << " [" << t.start << ", " << t.end << ")";
}
inline void PrintTo(const LexedComment& c, std::ostream* os) {
    *os << "'" << c.text << "' line " << c.line << (c.isTrailing ? " trailing" : "");
}

namespace test_support {

/// The tokens view the source: it must outlive them.
inline std::vector<Token> lex(const std::string& source) {
    Lexer lexer(source);
    return lexer.scanTokens();
}
std::vector<Token> lex(std::string&& source) = delete;

inline std::vector<LexedComment> commentsOf(const std::string& source) {
    Lexer lexer(source);
    (void)lexer.scanTokens();
    return lexer.comments();
}

} // namespace test_support

} // namespace zgraph
