// The ZGL parser on arbitrary bytes: it ends with a tree or a ZParserError, never anything else;
// every recorded offset and the error range lie within the source; a tree copies into an equal
// tree. With comments, pulling the tokens from the lexer as the graph builder does, and without
// them from a list, since attachment has its own walk.
#include "text/text.hpp"
#include "zgl/lexer.hpp"
#include "zgl/parser.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

using namespace zgraph;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool within(SourceSpan span, std::size_t count) { return span.start <= count && span.length <= count - span.start; }

void checkParse(Parser& parser, std::size_t count) {
    std::optional<ASTNode> tree;
    try {
        tree = parser.parse();
    } catch (const ZParserError& e) {
        check(!e.description().empty());
        if (const auto range = parser.currentErrorRange()) check(range->length > 0 && within(*range, count));
    }
    for (const auto& [start, role] : parser.semanticIdentifiers()) check(start < count && role != ZGLTokenRole::plain);
    for (const auto& [start, name] : parser.iconNameSpans()) check(start < count);
    for (const auto& [key, span] : parser.nodeSpans().entries()) check(within(span, count));
    for (const auto& [key, span] : parser.edgeSpans().entries()) check(within(span, count));
    if (tree) {
        const ASTNode copy = *tree;
        check(copy == *tree);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Room for every token at once: no source has more tokens than bytes, and a list grown by
    // doubling would move each token several times.
    std::vector<Token> tokens;
    tokens.reserve(size + 1);
    Lexer listing(bytes);
    do {
        listing.next(tokens.emplace_back());
    } while (tokens.back().type != TokenType::eof);
    const std::size_t count = tokens.back().end;
    Lexer pulled(bytes);
    Parser pulling(pulled);
    checkParse(pulling, count);
    Parser withoutComments(std::move(tokens), {});
    checkParse(withoutComments, count);
    return 0;
}
