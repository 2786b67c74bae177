// znotation blocks: what each item adds to the declaration, and every failure a block can reach.
#include "zgl/parsing_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;
using test_support::parseText;

namespace {

// The block's declaration, parsed in front of an empty document.
std::optional<ast::ZNotationDecl> declOf(const std::string& block, std::string* error = nullptr) {
    // A znotation block has to come before a document, so an empty document is added after it on
    // its own line.
    const auto parsed = parseText(block + "\nzgraph g: IBIS {}");
    if (parsed.error) {
        // error is filled only when the caller passed a place for it; either way a failed parse
        // returns nullopt.
        if (error) *error = parsed.error->description();
        return std::nullopt;
    }
    const auto* file = parsed.tree->as<ast::File>();
    // Any result other than a File with exactly one declaration also gives nullopt, which makes
    // the caller's ASSERT fail without a message.
    if (file == nullptr || file->znotations.size() != 1) return std::nullopt;
    // The single element is read as a ZNotationDecl and copied out.
    return *file->znotations[0].as<ast::ZNotationDecl>();
}

// Dereferences what IconArtwork::make returns, so the test arguments must be artwork that make
// accepts.
IconArtwork art(std::string_view viewBox, std::string_view path) { return *IconArtwork::make(viewBox, path); }

struct DeclCase {
    std::string name;
    std::string block;
    // Compared as a whole, so every member the block does not set must stay at its default.
    ast::ZNotationDecl expected;
};

} // namespace

TEST(ParserZNotation, Declarations) {
    // Quality checks are stored as text rebuilt from their tokens: parameters joined by ", ",
    // strings unquoted, empty parameters dropped, and a bare name kept apart from the same name
    // with "()". "icon: star" with a colon is a graph attribute, while "icon star [...]" declares
    // an icon. Icon keys match in any case, commas in a viewBox become blanks, and a repeated
    // path: keeps its last value. Tokens that start no item are skipped, and repeated items are
    // kept in order.
    const DeclCase cases[] = {
        {"extends, empty body", "znotation Custom extends IBIS {}",
         ast::ZNotationDecl{.name = "Custom", .extendsNotation = "IBIS"}},
        {"node types with and without attributes",
         "znotation C { node type: Claim; node type: Ground [fill: red, icon: star; label: \"G\"] }",
         ast::ZNotationDecl{.name = "C",
                            .nodeTypes = {{.name = "Claim"},
                                          {.name = "Ground",
                                           .attrs = {{"fill", "red"}, {"icon", "star"}, {"label", "G"}}}}}},
        {"edge type", "znotation C { edge type: supports from: Claim to: Ground [style: dashed] }",
         ast::ZNotationDecl{.name = "C",
                            .edgeTypes = {{.id = "supports", .from = "Claim", .to = "Ground", .attrs = {{"style", "dashed"}}}}}},
        {"quality checks in normalised form",
         "znotation C { qualityCheck: nodeCountRange(Claim 1 5); qualityCheck: nodeCountRange(Claim, 1, 5)\n"
         " qualityCheck: treeStructure qualityCheck: treeStructure() qualityCheck: f(\"a b\", -2.5,,) }",
         ast::ZNotationDecl{.name = "C",
                            .qualityChecks = {"nodeCountRange(Claim, 1, 5)", "nodeCountRange(Claim, 1, 5)", "treeStructure",
                                              "treeStructure()", "f(a b, -2.5)"}}},
        {"transforms are not checked", "znotation C { transform: mergeRelations; transform: noSuchStep }",
         ast::ZNotationDecl{.name = "C", .transforms = {"mergeRelations", "noSuchStep"}}},
        {"graph attributes, icon with a colon among them",
         "znotation C { layout: leftToRight icon: star; title: \"T\" size: 3 }",
         ast::ZNotationDecl{.name = "C", .graphAttrs = {{"layout", "leftToRight"}, {"icon", "star"}, {"title", "T"}, {"size", "3"}}}},
        {"icon, keys in any case",
         "znotation C { icon star [ViewBox: \"0 0 24 24\", PATH: \"M2 2h4v4z\"] icon dot [path: \"M1 1z\" viewBox: \"0,0,8,8\" path: \"M2 2z\"] }",
         ast::ZNotationDecl{.name = "C",
                            .icons = {{.name = "star", .artwork = art("0 0 24 24", "M2 2h4v4z")},
                                      {.name = "dot", .artwork = art("0 0 8 8", "M2 2z")}}}},
        {"stray tokens between items are skipped",
         "znotation C { ; , \"text\" 12 ) [ group folded metagraph : node type: A ;; }",
         ast::ZNotationDecl{.name = "C", .nodeTypes = {{.name = "A"}}}},
        {"repeats are kept", "znotation C { node type: A node type: A a: 1 a: 2 }",
         ast::ZNotationDecl{.name = "C", .graphAttrs = {{"a", "1"}, {"a", "2"}}, .nodeTypes = {{.name = "A"}, {.name = "A"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto decl = declOf(c.block, &error);
        ASSERT_TRUE(decl.has_value()) << error;
        // Both sides are wrapped in ASTNode so that a mismatch prints as a tree through PrintTo.
        EXPECT_EQ(ASTNode(*decl), ASTNode(c.expected));
    }
}

TEST(ParserZNotation, Errors) {
    // A valid viewBox, put into the icon cases whose failure lies elsewhere.
    const std::string drawable = "0 0 24 24";
    // Each block ends at the failing item, so only the description is checked here; the last icon
    // cases fail the drawable check through a zero width, markup in the path, and a path of 4097
    // characters, one over the limit.
    const std::pair<std::string, std::string> cases[] = {
        {"znotation C other {}", "Syntax error: Expected '{' after znotation declaration"},
        {"znotation C { node type: A", "Syntax error: Expected '}' after znotation body"},
        {"znotation C { node kind: Claim }", "Syntax error: Expected 'type' after 'node' in znotation body"},
        {"znotation C { node type Claim }", "Syntax error: Expected ':' after 'node type'"},
        {"znotation C { edge kind: e from: A to: A }", "Syntax error: Expected 'type' after 'edge' in znotation body"},
        {"znotation C { edge type e from: A to: A }", "Syntax error: Expected ':' after 'edge type'"},
        {"znotation C { edge type: supports to: Claim }", "Syntax error: Expected 'from:' in edge type declaration"},
        {"znotation C { edge type: e from A to: A }", "Syntax error: Expected ':' after 'from'"},
        {"znotation C { edge type: e from: A into: A }", "Syntax error: Expected 'to:' in edge type declaration"},
        {"znotation C { edge type: e from: A to A }", "Syntax error: Expected ':' after 'to'"},
        {"znotation C { qualityCheck treeStructure }", "Syntax error: Expected ':' after 'qualityCheck'"},
        {"znotation C { transform mergeRelations }", "Syntax error: Expected ':' after 'transform'"},
        {"znotation C { layout leftToRight }", "Syntax error: Expected ':' after 'layout'"},
        {"znotation C { icon }", "Syntax error: Expected ':' after 'icon'"},
        {"znotation C { node type: A [fill red] }", "Syntax error: Expected ':' after attribute key 'fill'"},
        {"znotation C { node type: A [fill: red", "Syntax error: Expected ']' after znotation attributes"},
        {"znotation C { node type: A [fill: red }", "Syntax error: expected an identifier"},
        {"znotation C { qualityCheck: f(a, b", "Syntax error: Expected ')' after quality check parameters"},
        {"znotation C { qualityCheck: f(a: b) }", "Syntax error: Expected ')' after quality check parameters"},
        {"znotation C { qualityCheck: f(a node) }", "Syntax error: Expected ')' after quality check parameters"},
        {"znotation C { icon star }", "Syntax error: Icon 'star' needs a viewBox: of four numbers"},
        {"znotation C { icon star [] }", "Syntax error: Icon 'star' needs a viewBox: of four numbers"},
        {"znotation C { icon star [path: \"M1 1z\"] }", "Syntax error: Icon 'star' needs a viewBox: of four numbers"},
        {"znotation C { icon star [viewBox: \"" + drawable + "\"] }", "Syntax error: Icon 'star' needs a path:"},
        {"znotation C { icon star [viewBox: \"" + drawable + "\", Fill: red, path: \"M1 1z\"] }",
         "Syntax error: Unknown attribute 'Fill' on icon 'star'. An icon takes viewBox: and path:"},
        {"znotation C { icon star [viewBox: \"0 0 0 24\", path: \"M1 1z\"] }",
         "Syntax error: Icon 'star' is not drawable: viewBox: must be four numbers with a positive width and height, "
         "and path: must be SVG path data of at most 4096 characters"},
        {"znotation C { icon star [viewBox: \"" + drawable + "\", path: \"M1 1z<script>\"] }",
         "Syntax error: Icon 'star' is not drawable: viewBox: must be four numbers with a positive width and height, "
         "and path: must be SVG path data of at most 4096 characters"},
        {"znotation C { icon star [viewBox: \"" + drawable + "\", path: \"M" + std::string(4096, '1') + "\"] }",
         "Syntax error: Icon 'star' is not drawable: viewBox: must be four numbers with a positive width and height, "
         "and path: must be SVG path data of at most 4096 characters"},
        {"znotation 1 {}", "Syntax error: expected an identifier"},
        {"znotation C extends {}", "Syntax error: expected an identifier"},
        {"znotation C { qualityCheck: (a) }", "Syntax error: expected an identifier"},
        {"znotation C { transform: \"x\" }", "Syntax error: expected an identifier"},
        {"znotation C { layout: ; }", "Syntax error: expected a value"},
        {"znotation C { node type: A [fill: ] }", "Syntax error: expected a value"},
    };
    // Names, values and icon checks are also reached through znotation bodies, and their messages
    // must read the same as in documents.
    for (const auto& [block, expected] : cases) {
        SCOPED_TRACE(block);
        const auto parsed = parseText(block);
        ASSERT_TRUE(parsed.error.has_value());
        EXPECT_EQ(parsed.error->description(), expected);
    }
}

// Checks which ZParserError case each kind of znotation failure carries, apart from its text.
TEST(ParserZNotation, ErrorCases) {
    using C = ZParserError::Case;
    const std::pair<std::string, C> cases[] = {
        {"znotation C { icon star }", C::unexpectedToken},
        {"znotation C { node type: 1 }", C::expectedIdentifier},
        {"znotation C { layout: ] }", C::expectedValue},
    };
    for (const auto& [block, expected] : cases) {
        const auto parsed = parseText(block);
        ASSERT_TRUE(parsed.error.has_value()) << block;
        EXPECT_EQ(parsed.error->case_(), expected) << block;
    }
}
