#include "zgl/value_rule.hpp"

#include "zgl/lexer.hpp"
#include "zgl/string_escaping.hpp"

namespace zgraph {

bool needsQuoting(std::string_view value) {
    Lexer lexer(value);
    const auto& tokens = lexer.scanTokens();
    if (tokens.size() != 2) return true;
    const Token& token = tokens.front();
    const bool bare = token.type == TokenType::identifier || token.type == TokenType::number;
    // The eof token stands at the character count.
    return !(bare && token.start == 0 && token.end == tokens.back().start);
}

std::string writtenValue(std::string_view value) {
    return needsQuoting(value) ? StringEscaping::quoted(value) : std::string(value);
}

} // namespace zgraph
