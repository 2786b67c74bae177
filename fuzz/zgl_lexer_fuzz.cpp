// The ZGL lexer on arbitrary bytes: one eof, last; offsets within the character count and never
// going back; lines never going back. The same bytes as a label or an attribute value, written as
// the exporter writes them, read back as one token holding exactly those bytes, and as comment
// lines read back as comments only.
#include "text/text.hpp"
#include "zgl/comment_attributes.hpp"
#include "zgl/lexer.hpp"
#include "zgl/string_escaping.hpp"
#include "zgl/value_rule.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace zgraph;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void checkTokens(std::string_view source) {
    const std::size_t count = text::charactersOfAnyBytes(source).size();
    Lexer lexer(source);
    const auto& tokens = lexer.scanTokens();
    check(!tokens.empty() && tokens.back().type == TokenType::eof);
    check(tokens.back().start == count && tokens.back().end == count);
    std::size_t offset = 0;
    std::size_t line = 1;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        check(i + 1 == tokens.size() || t.type != TokenType::eof);
        check(t.type != TokenType::type && t.type != TokenType::value);
        check(offset <= t.start && t.start <= t.end && t.end <= count);
        check(t.type == TokenType::eof || t.start < t.end);
        check(line <= t.line);
        offset = t.end;
        line = t.line;
    }
    std::size_t commentLine = 1;
    for (const auto& c : lexer.comments()) {
        check(c.text.starts_with("//") && commentLine <= c.line && c.line <= tokens.back().line);
        commentLine = c.line;
    }
}

// Exactly one token before eof, covering the whole source, whose text is `expected`.
void checkReadsBack(const std::string& source, std::string_view expected) {
    Lexer lexer(source);
    const auto& tokens = lexer.scanTokens();
    check(tokens.size() == 2 && tokens[0].start == 0 && tokens[0].end == tokens[1].start);
    const Token& t = tokens[0];
    if (t.type == TokenType::label)
        check(StringEscaping::unescape(stringLiteralBody(t.lexeme)) == expected);
    else
        check((t.type == TokenType::identifier || t.type == TokenType::number) && t.lexeme == expected);
}

void checkCommentOnly(std::string_view text) {
    const std::string lines = CommentAttributes::canonical(text) + "\n";
    Lexer lexer(lines);
    check(lexer.scanTokens().size() == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkTokens(bytes);
    checkReadsBack(StringEscaping::quoted(bytes), bytes);
    checkReadsBack(writtenValue(bytes), bytes);
    checkCommentOnly(bytes);
    return 0;
}
