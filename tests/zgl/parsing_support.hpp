/*
 * Gives the ZGL tests readable failure output and a single call that lexes and parses a source.
 * The PrintTo overloads sit in namespace zgraph so GoogleTest finds them by argument-dependent
 * lookup. The ASTNode overload starts a new line and prints an indented tree through printTree.
 * parseText runs a Lexer, gives its tokens and, if asked, its comments to a Parser, and returns
 * that parser with either the tree or the caught ZParserError.
 */
#pragma once
// Parsing helpers and readable syntax trees for the ZGL tests.
#include "zgl/lexing_support.hpp"
#include "zgl/parser.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace zgraph {

inline void PrintTo(ZGLTokenRole role, std::ostream* os) { *os << name(role); }
inline void PrintTo(const SourceSpan& s, std::ostream* os) { *os << "[" << s.start << " +" << s.length << "]"; }
// An absent comment prints as "-", so a missing comment reads differently from an empty one.
inline void PrintTo(const Comments& c, std::ostream* os) {
    *os << "leading " << (c.leading ? "\"" + *c.leading + "\"" : "-") << " trailing "
        << (c.trailing ? "\"" + *c.trailing + "\"" : "-");
}
// Errors print by description only; their line is left out.
inline void PrintTo(const ZParserError& e, std::ostream* os) { *os << e.description(); }

namespace test_support {

// One line per element, indented by depth; for small trees in failure messages.
inline void printTree(const ASTNode& node, std::ostream& os, int depth = 0) {
    // Optional text prints quoted when present and as "-" when absent.
    const auto opt = [](const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : std::string("-"); };
    const auto comments = [&](const Comments& c) { return " leading " + opt(c.leading) + " trailing " + opt(c.trailing); };
    // Two spaces of indent per level of depth.
    os << std::string(static_cast<std::size_t>(depth) * 2, ' ');
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, ast::File>) {
                os << "file\n";
                for (const auto& z : e.znotations) printTree(z, os, depth + 1);
                // The declarations print first and the document after them, one level deeper than
                // the file line.
                printTree(*e.document, os, depth + 1);
            } else if constexpr (std::is_same_v<E, ast::ZNotationDecl>) {
                // A znotation declaration prints only its name, its parent and how many items of
                // each kind it holds.
                os << "znotation " << e.name << " extends " << opt(e.extendsNotation) << " attrs " << e.graphAttrs.size()
                   << " nodeTypes " << e.nodeTypes.size() << " edgeTypes " << e.edgeTypes.size() << " icons "
                   << e.icons.size() << " checks " << e.qualityChecks.size() << " transforms " << e.transforms.size()
                   << "\n";
            } else if constexpr (std::is_same_v<E, ast::Document>) {
                os << "document " << e.id << ": " << e.type << " ext " << e.extensions.size() << " label " << opt(e.label)
                   << comments(e.comments) << "\n";
                for (const auto& c : e.children) printTree(c, os, depth + 1);
            } else if constexpr (std::is_same_v<E, ast::Metagraph>) {
                os << "metagraph " << e.notationName << " " << opt(e.label) << "\n";
            } else if constexpr (std::is_same_v<E, ast::Metadescription>) {
                os << "metadescription " << e.notationName << " " << opt(e.label) << "\n";
            } else if constexpr (std::is_same_v<E, ast::Group>) {
                os << (e.isFolded ? "folded group " : "group ") << e.id << ": " << opt(e.type) << " " << opt(e.label)
                   << comments(e.comments) << "\n";
                for (const auto& c : e.children) printTree(c, os, depth + 1);
            } else if constexpr (std::is_same_v<E, ast::Node>) {
                os << "node " << e.id << ": " << e.type << " " << opt(e.label) << comments(e.comments) << "\n";
                for (const auto& a : e.attributes) printTree(a, os, depth + 1);
            } else if constexpr (std::is_same_v<E, ast::Edge>) {
                os << "edge " << e.fromId << " -> " << e.toId << ": " << opt(e.type) << " " << opt(e.label)
                   << comments(e.comments) << "\n";
                for (const auto& a : e.attributes) printTree(a, os, depth + 1);
            } else {
                // The final branch prints every other alternative as an attribute with its quoted
                // value.
                os << "attribute " << e.id << " = \"" << e.value << "\"\n";
            }
        },
        node.value());
}

} // namespace test_support

inline void PrintTo(const ASTNode& node, std::ostream* os) {
    *os << "\n";
    test_support::printTree(node, *os);
}

namespace test_support {

/// A parse of a source text: the parser afterwards, and the tree or the error.
struct Parsed {
    // Kept after parsing so tests can ask for error ranges and unread trailing tokens.
    Parser parser;
    // Holds a value only when parse() returned; error holds one only when parse() threw a
    // ZParserError.
    std::optional<ASTNode> tree;
    std::optional<ZParserError> error;
};

/// Lexes and parses; without comments the parser gets an empty comment list.
inline Parsed parseText(const std::string& source, bool withComments = true) {
    Lexer lexer(source);
    const auto& tokens = lexer.scanTokens(); // before the comments: scanning finds them
    // With withComments false the parser gets no comments to attach, whatever the source holds.
    Parsed parsed{Parser(tokens, withComments ? lexer.comments() : std::vector<LexedComment>{}), {}, {}};
    try {
        parsed.tree = parsed.parser.parse();
    } catch (const ZParserError& e) {
        parsed.error = e;
    }
    return parsed;
}

} // namespace test_support

} // namespace zgraph
