// Comment attachment: which comment ends up on which element, and which are dropped.
#include "zgl/parsing_support.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace zgraph;
using test_support::parseText;

namespace {

ASTNode parsedTree(const std::string& source, bool withComments = true) {
    auto parsed = parseText(source, withComments);
    if (parsed.error) ADD_FAILURE() << parsed.error->description();
    return parsed.tree ? std::move(*parsed.tree) : ASTNode(ast::Metagraph{});
}

const ast::Document& documentOf(const ASTNode& tree) {
    if (const auto* file = tree.as<ast::File>()) return *(*file->document).as<ast::Document>();
    return *tree.as<ast::Document>();
}

Comments comments(std::optional<std::string> leading, std::optional<std::string> trailing = std::nullopt) {
    return Comments{.leading = std::move(leading), .trailing = std::move(trailing)};
}

const std::string bodies = R"(// head
znotation A { // in block
  // inside block
}
zgraph g: IBIS { // brace
  // lead x
  group x: C { // group brace
    node a: T
    // end of x
  } // closing x
  // before attr
  color: red // after attr
  node b: T
  edge a -> b // edge tail
}
// after document
)";

} // namespace

TEST(ParserComments, LeadingCommentsKeepTheBlankLinesBetweenThem) {
    const ASTNode tree = parsedTree("zgraph g: IBIS {\n  // one\n\n\n  // two\n  node a: T // tail\n}\n");
    const auto& a = *documentOf(tree).children.at(0).as<ast::Node>();
    EXPECT_EQ(a.comments, comments("// one\n\n\n// two", "// tail"));
}

TEST(ParserComments, BodiesDocumentsAndGroups) {
    const ASTNode tree = parsedTree(bodies);
    const auto& document = documentOf(tree);
    // Everything above the zgraph line but the block's trailing comment, with the lines between.
    EXPECT_EQ(document.comments, comments("// head\n\n// inside block", "// brace"));
    ASSERT_EQ(document.children.size(), 4u);
    const auto& x = *document.children[0].as<ast::Group>();
    EXPECT_EQ(x.comments, comments("// lead x", "// group brace"));
    // The last comment of a body and the one on its closing line are dropped.
    EXPECT_EQ(x.children.at(0).as<ast::Node>()->comments, Comments{});
    // The comment above the attribute waits for the next node; the one after it is dropped.
    EXPECT_EQ(document.children[2].as<ast::Node>()->comments, comments("// before attr"));
    EXPECT_EQ(document.children[3].as<ast::Edge>()->comments, comments(std::nullopt, "// edge tail"));
}

TEST(ParserComments, LineEndCommentsGoToTheFirstStatementOfTheLine) {
    const ASTNode tree = parsedTree("zgraph g: IBIS {\n node a: T; node b: T // c\n}");
    const auto& children = documentOf(tree).children;
    EXPECT_EQ(children.at(0).as<ast::Node>()->comments, comments(std::nullopt, "// c"));
    EXPECT_EQ(children.at(1).as<ast::Node>()->comments, Comments{});
}

TEST(ParserComments, CommentsInsideInlineAttributesAreDropped) {
    const ASTNode tree = parsedTree("zgraph g: IBIS {\n node a: T [x: 1, // inside\n  y: 2] // after\n node b: T\n}");
    const auto& children = documentOf(tree).children;
    EXPECT_EQ(children.at(0).as<ast::Node>()->comments, Comments{});
    EXPECT_EQ(children.at(1).as<ast::Node>()->comments, Comments{});
}

TEST(ParserComments, WithoutCommentsEveryFieldIsEmpty) {
    const ASTNode tree = parsedTree(bodies, false);
    const auto& document = documentOf(tree);
    EXPECT_EQ(document.comments, Comments{});
    const auto& x = *document.children.at(0).as<ast::Group>();
    EXPECT_EQ(x.comments, Comments{});
    EXPECT_EQ(x.children.at(0).as<ast::Node>()->comments, Comments{});
    EXPECT_EQ(document.children.at(2).as<ast::Node>()->comments, Comments{});
    EXPECT_EQ(document.children.at(3).as<ast::Edge>()->comments, Comments{});
}

// A parser pulling its tokens from the lexer sees a comment only once the lexer has passed it, yet
// attaches and drops every comment as one given the whole list does, and stops at the same place.
TEST(ParserComments, PullingFromTheLexerReadsAsTheWholeList) {
    const std::string sources[] = {
        bodies,
        "zgraph g: IBIS {\n node a: T; node b: T // c\n}",
        "zgraph g: IBIS { // brace\n group x { node a: T } // closing\n node b: T // b\n} // end\n node",
        "zgraph g: IBIS {\n node a: T // a\n edge a -> b // b\n}",
        "zgraph g: IBIS {\n group x: C { // x\n",
        // Lines after a "{" that the lexer need not or must read ahead for their comments.
        "zgraph g: IBIS { node a: T; node b: T \"//\"; edge a -> b } // end",
        "zgraph g: IBIS { node a: T \"no // comment\" }\n// below\nnode",
        "zgraph g: IBIS { node a: T \"two\nlines\" // a\n}",
        "zgraph g: IBIS {\r\n group x { node a: T // a\r\n } // x\r\n}",
        "zgraph g: IBIS { group x { node a: T; node b: T } node c: T / / x\n}",
    };
    for (const std::string& source : sources) {
        const auto listed = parseText(source);
        Lexer lexer(source);
        Parser pulling(lexer);
        std::optional<ASTNode> tree;
        std::optional<ZParserError> error;
        try {
            tree = pulling.parse();
        } catch (const ZParserError& e) {
            error = e;
        }
        EXPECT_EQ(tree, listed.tree) << source;
        EXPECT_EQ(error, listed.error) << source;
        if (error) {
            EXPECT_EQ(error->line(), listed.error->line()) << source;
        }
        EXPECT_EQ(pulling.unreadTokenLine(), listed.parser.unreadTokenLine()) << source;
        EXPECT_EQ(pulling.currentErrorRange(), listed.parser.currentErrorRange()) << source;
        EXPECT_EQ(pulling.semanticIdentifiers(), listed.parser.semanticIdentifiers()) << source;
    }
}
