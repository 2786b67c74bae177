/*
 * Tests the ZGL parser from whole source texts: each case lexes and parses through parseText, then
 * checks the syntax tree, the thrown ZParserError's case and text, or what the parser reports
 * afterwards. The tree builders give every document the id g and the type IBIS, so sources must
 * start with "zgraph g: IBIS" for a tree case to match. Error cases go through expectErrors, which
 * requires an error and no tree. The last test parses each source twice, once into a tree and once
 * into a StatementSink, and checks that the sink's statements rebuild the same tree.
 */
#include "zgl/parsing_support.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace zgraph;
using test_support::parseText;

namespace {

// One expected parse; name labels the case in failure output through SCOPED_TRACE.
struct TreeCase {
    std::string name;
    std::string source;
    ASTNode expected;
};

// The fixed id and type match the "zgraph g: IBIS" header that the tree cases use; children are
// given in source order.
ast::Document doc(ASTNodeList children = {}) {
    return ast::Document{.id = "g", .type = "IBIS", .children = std::move(children)};
}

// Builds a node with no label, for cases whose source has no quoted label after the type.
ast::Node node(std::string id, std::string type, ASTNodeList attributes = {}) {
    return ast::Node{.id = std::move(id), .type = std::move(type), .attributes = std::move(attributes)};
}

ast::Attribute attr(std::string id, std::string value) { return ast::Attribute{.id = std::move(id), .value = std::move(value)}; }

// An expected failure: the error's case_ must equal case_, and both description() and what() must
// equal description.
struct ErrorCase {
    std::string name;
    std::string source;
    ZParserError::Case case_;
    std::string description;
};

// A failed ASSERT inside the loop returns from this function, so the cases after a missing error
// are not run.
void expectErrors(const std::vector<ErrorCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parseText(c.source);
        ASSERT_TRUE(parsed.error.has_value()) << c.source;
        EXPECT_EQ(parsed.error->case_(), c.case_);
        EXPECT_EQ(parsed.error->description(), c.description);
        // what() must give the same text as description(), so a plain std::exception handler sees
        // the full message.
        EXPECT_EQ(std::string(parsed.error->what()), c.description);
        // A failed parse must leave no tree behind.
        EXPECT_FALSE(parsed.tree.has_value());
    }
}

} // namespace

// Covers headers, value forms, nesting, tolerated duplicates, ignored trailing text, the metagraph
// and metadescription lines, and znotation blocks that wrap the result in ast::File.
TEST(Parser, Documents) {
    const TreeCase cases[] = {
        {"empty document", "zgraph g: IBIS {}", doc()},
        {"extensions and a label with an escaped quote",
         R"(zgraph g: IBIS, Annotation, Extra "Say \"hi\"" {})",
         ast::Document{.id = "g", .type = "IBIS", .extensions = {"Annotation", "Extra"}, .label = R"(Say "hi")"}},
        {"graph attributes, nodes and edges in source order",
         "zgraph g: IBIS {\n layout: leftToRight;\n node a: Issue \"A\"\n node b: Idea; edge a -> b: supports \"why\" [weight: 2]\n"
         " title: \"T\"\n}",
         doc({attr("layout", "leftToRight"),
              ast::Node{.id = "a", .type = "Issue", .label = "A"},
              node("b", "Idea"),
              ast::Edge{.fromId = "a", .toId = "b", .type = "supports", .label = "why", .attributes = {attr("weight", "2")}},
              attr("title", "T")})},
        {"inline attribute separators are optional",
         R"(zgraph g: IBIS { node n: T [x: 1 y: "s"; z: w,] })",
         doc({node("n", "T", {attr("x", "1"), attr("y", "s"), attr("z", "w")})})},
        {"empty inline attributes, untyped edge", "zgraph g: IBIS { node a: T [] edge a -> a; }",
         doc({node("a", "T"), ast::Edge{.fromId = "a", .toId = "a"}})},
        {"groups nest, fold, and take an optional type, label and semicolon",
         R"(zgraph g: IBIS { group outer: Cluster "Out" { folded group inner { node a: T }; color: red } group e {} })",
         doc({ast::Group{.id = "outer",
                         .type = "Cluster",
                         .label = "Out",
                         .children = {ast::Group{.id = "inner", .isFolded = true, .children = {node("a", "T")}},
                                      attr("color", "red")}},
              ast::Group{.id = "e"}})},
        {"values: identifier, number, string with a line break",
         "zgraph g: IBIS { a: b-c.d c: -1.5 d: \"x\ny\" e: \"\" }",
         doc({attr("a", "b-c.d"), attr("c", "-1.5"), attr("d", "x\ny"), attr("e", "")})},
        {"duplicate group ids pass", "zgraph g: IBIS { group x {} group x {} }",
         doc({ast::Group{.id = "x"}, ast::Group{.id = "x"}})},
        {"text after the closing brace is ignored", "zgraph g: IBIS {} zgraph h: IBIS { node ; } ]]",
         doc()},
        {"metagraph line", R"(metagraph IBIS "The model";)", ast::Metagraph{.notationName = "IBIS", .label = "The model"}},
        {"metagraph line without semicolon, trailing text", "metagraph IBIS node ]",
         ast::Metagraph{.notationName = "IBIS"}},
        {"metadescription line", R"(metadescription Custom "Doc")",
         ast::Metadescription{.notationName = "Custom", .label = "Doc"}},
        {"znotation blocks wrap the document in a file",
         "znotation A {} znotation B extends A {}\nzgraph g: IBIS {}",
         ast::File{.znotations = {ast::ZNotationDecl{.name = "A"},
                                  ast::ZNotationDecl{.name = "B", .extendsNotation = "A"}},
                   .document = ASTBox(doc())}},
        {"znotation block before a metagraph line", "znotation A {} metagraph A",
         ast::File{.znotations = {ast::ZNotationDecl{.name = "A"}}, .document = ASTBox(ast::Metagraph{.notationName = "A"})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parseText(c.source);
        // GoogleTest evaluates the streamed message only when the assertion fails, which is
        // exactly when error holds a value to describe.
        ASSERT_FALSE(parsed.error.has_value()) << parsed.error->description();
        // tree holds a value here because parseText sets it whenever parse() returns without
        // throwing.
        EXPECT_EQ(*parsed.tree, c.expected);
    }
}

// unreadTokenLine gives the line of the first token left after the main element, or nullopt when
// only blanks and comments follow.
TEST(Parser, UnreadTextAfterTheMainElementIsMadeKnown) {
    EXPECT_EQ(parseText("zgraph g: IBIS {}").parser.unreadTokenLine(), std::nullopt);
    EXPECT_EQ(parseText("zgraph g: IBIS {}\n// done\n").parser.unreadTokenLine(), std::nullopt);
    EXPECT_EQ(parseText("zgraph g: IBIS {\n}\n\nzgraph h: IBIS {}").parser.unreadTokenLine(), 4u);
    EXPECT_EQ(parseText("metagraph IBIS; node").parser.unreadTokenLine(), 1u);
    // A znotation block after the document is not read either.
    const auto late = parseText("zgraph g: IBIS {}\nznotation A {");
    // An unread znotation block, even an unclosed one, does not turn into an error.
    EXPECT_FALSE(late.error.has_value());
    EXPECT_EQ(late.parser.unreadTokenLine(), 2u);
}

TEST(Parser, Errors) {
    using C = ZParserError::Case;
    // The cases also show several rules: node ids must be unique across all groups, unlike group
    // ids; an edge may name only nodes declared earlier, matched by whole id, not by prefix;
    // "a->b" reads "a-" as one name, since names may hold '-'; keywords cannot be names or values;
    // and a brace where an inline attribute id is due gives expectedIdentifier rather than the
    // missing-']' error.
    expectErrors({
        {"empty text", "", C::unexpectedToken, "Syntax error: Expected 'zgraph' at the beginning of document"},
        {"comments only", "// a\n// b\n", C::unexpectedToken,
         "Syntax error: Expected 'zgraph' at the beginning of document"},
        {"missing colon after the id", "zgraph g IBIS {", C::unexpectedToken, "Syntax error: Expected ':' after zgraph id"},
        {"missing brace after the header", "zgraph g: IBIS node", C::unexpectedToken,
         "Syntax error: Expected '{' after zgraph declaration"},
        {"unclosed document", "zgraph g: IBIS {\n node a: T\n", C::unexpectedToken,
         "Syntax error: Expected '}' after zgraph body"},
        {"folded without group", "zgraph g: IBIS { folded node a: T }", C::unexpectedToken,
         "Syntax error: Expected 'group' after 'folded'"},
        {"attribute without colon", "zgraph g: IBIS { color red }", C::unexpectedToken,
         "Syntax error: Expected ':' after attribute id"},
        {"group without brace", "zgraph g: IBIS { group x y {} }", C::unexpectedToken,
         "Syntax error: Expected '{' after group declaration"},
        {"unclosed group", "zgraph g: IBIS { group x { node a: T", C::unexpectedToken,
         "Syntax error: Expected '}' after group body"},
        {"node without colon", "zgraph g: IBIS { node a T }", C::unexpectedToken, "Syntax error: Expected ':' after node id"},
        {"edge without arrow", "zgraph g: IBIS { node a: T node b: T edge a b }", C::unexpectedToken,
         "Syntax error: Expected '->' in edge declaration"},
        {"inline attribute without colon", "zgraph g: IBIS { node a: T [x 1] }", C::unexpectedToken,
         "Syntax error: Expected ':' after attribute id"},
        {"unclosed inline attributes", "zgraph g: IBIS { node a: T [x: 1", C::unexpectedToken,
         "Syntax error: Expected ']' after attributes"},
        {"inline attributes closed by a brace", "zgraph g: IBIS { node a: T [x: 1 } ", C::expectedIdentifier,
         "Syntax error: expected an identifier"},
        {"duplicate node in another group", "zgraph g: IBIS { group x { node a: T } group y { node a: U } }",
         C::duplicateNodeId, "Duplicate node: 'a' is already defined"},
        {"duplicate of the first of many nodes",
         "zgraph g: IBIS { node n0: T node n1: T node n2: T node n3: T node n4: T node n5: T "
         "node n6: T node n7: T node n8: T node n9: T node n10: T node n11: T "
         "node n12: T node n13: T node n14: T node n15: T node n16: T node n17: T node n0: T }",
         C::duplicateNodeId, "Duplicate node: 'n0' is already defined"},
        {"edge to a node whose id begins a declared one", "zgraph g: IBIS { node ab: T node b: T edge ab -> a }",
         C::undefinedNode, "Undefined node: 'a' must be defined before use in an edge"},
        {"edge to a later node", "zgraph g: IBIS { node a: T edge a -> b node b: T }", C::undefinedNode,
         "Undefined node: 'b' must be defined before use in an edge"},
        {"edge from an unknown node", "zgraph g: IBIS { node b: T edge a -> b }", C::undefinedNode,
         "Undefined node: 'a' must be defined before use in an edge"},
        {"arrow without blanks", "zgraph g: IBIS { node a: T node b: T edge a->b }", C::undefinedNode,
         "Undefined node: 'a-' must be defined before use in an edge"},
        {"keyword as a name", "zgraph g: IBIS { node edge: T }", C::expectedIdentifier,
         "Syntax error: expected an identifier"},
        {"unknown token at a statement", "zgraph g: IBIS { #x: 1 }", C::expectedIdentifier,
         "Syntax error: expected an identifier"},
        {"number as document id", "zgraph 1: IBIS {}", C::expectedIdentifier, "Syntax error: expected an identifier"},
        {"metagraph without notation", "metagraph \"L\"", C::expectedIdentifier, "Syntax error: expected an identifier"},
        {"missing value", "zgraph g: IBIS { color: ; }", C::expectedValue, "Syntax error: expected a value"},
        {"keyword as value", "zgraph g: IBIS { node a: T [k: node] }", C::expectedValue, "Syntax error: expected a value"},
        {"unterminated string as value", "zgraph g: IBIS { k: \"open }", C::expectedValue, "Syntax error: expected a value"},
    });
}

// Checks where an error points: a character offset and length into the source, plus the line
// stored in the error.
TEST(Parser, ErrorRangeAndLine) {
    const auto parsed = parseText("zgraph g IBIS {");
    ASSERT_TRUE(parsed.error.has_value());
    // "zgraph g " is 9 characters, so the unexpected IBIS token starts at offset 9 with length 4.
    EXPECT_EQ(parsed.parser.currentErrorRange(), (SourceSpan{.start = 9, .length = 4}));
    EXPECT_EQ(parsed.error->line(), 1u);

    // At the end of the input there is no range.
    const auto unclosed = parseText("zgraph g: IBIS {\n\n");
    ASSERT_TRUE(unclosed.error.has_value());
    // When the input runs out there is no token to point at, so no range; the line still counts
    // both newlines and gives 3.
    EXPECT_EQ(unclosed.parser.currentErrorRange(), std::nullopt);
    EXPECT_EQ(unclosed.error->line(), 3u);

    // Offsets count characters, not bytes.
    const auto wide = parseText("zgraph g: IBIS \"\xC3\xA9\xF0\x9F\x98\x80\" node");
    ASSERT_TRUE(wide.error.has_value());
    // The header "zgraph g: IBIS " is 15 characters; counting the quoted string by characters and
    // adding one blank puts "node" at 20, while counting its bytes would give a larger offset.
    EXPECT_EQ(wide.parser.currentErrorRange(), (SourceSpan{.start = 20, .length = 4}));

    // Errors compare by case and text, not by line.
    EXPECT_EQ(ZParserError::expectedValue().atLine(3), ZParserError::expectedValue());
    EXPECT_FALSE(ZParserError::undefinedNode("a") == ZParserError::duplicateNodeId("a"));
}

// A token list need not end with the end-of-file token; parse() must still end in a ZParserError.
TEST(Parser, TokenListsWithoutEofAreSafe) {
    Parser empty({}, {});
    EXPECT_THROW((void)empty.parse(), ZParserError);
    // With no tokens at all there is nothing to point at, so no error range.
    EXPECT_EQ(empty.currentErrorRange(), std::nullopt);

    const std::string source = "zgraph g: IBIS {";
    auto tokens = test_support::lex(source);
    // Dropping the last token of a lexed unclosed document must give the same error as the
    // unclosed case in the Errors test.
    tokens.pop_back();
    Parser cut(tokens, {});
    try {
        (void)cut.parse();
        FAIL();
    } catch (const ZParserError& e) {
        EXPECT_EQ(e.description(), "Syntax error: Expected '}' after zgraph body");
    }
}

namespace {

// Puts the tree back together from what a sink is handed.
struct TreeFromSink final : StatementSink {
    // The znotation declarations the sink was handed with the document.
    ASTNodeList znotations;
    // Set once by openDocument; every statement and closed group ends up in its children or in a
    // nested group.
    std::optional<ast::Document> document;
    // Groups opened but not yet closed, innermost last; it must be empty after a full parse.
    std::vector<ast::Group> open;

    // The document arrives without its body, and at most once per parse.
    void openDocument(const ASTNodeList& declared, const ast::Document& read) override {
        EXPECT_FALSE(document.has_value());
        // A group also arrives empty; its children follow as statements until the matching
        // closeGroup.
        EXPECT_TRUE(read.children.empty());
        znotations = declared;
        document = read;
    }
    void openGroup(const ast::Group& group) override {
        EXPECT_TRUE(group.children.empty());
        open.push_back(group);
    }
    // Moves the finished group into the body of the group around it, or into the document when it
    // was the outermost.
    void closeGroup() override {
        ASSERT_FALSE(open.empty());
        ast::Group closed = std::move(open.back());
        open.pop_back();
        body().push_back(std::move(closed));
    }
    void statement(ast::Node& node) override { body().push_back(node); }
    void statement(ast::Edge& edge) override { body().push_back(edge); }
    void statement(ast::Attribute& attribute) override { body().push_back(attribute); }
    // Statements go to the innermost open group, or to the document when none is open; it needs
    // openDocument to have run first.
    ASTNodeList& body() { return open.empty() ? document->children : open.back().children; }
};

} // namespace

// Parsing into a sink must yield the same body as parsing into a tree, and the tree parse()
// returns then keeps only the document header.
TEST(Parser, ASinkIsHandedTheBodyAsTheTreeHoldsIt) {
    const std::string sources[] = {
        "zgraph g: IBIS, Annotation \"G\" { // top\n rankdir: LR\n // a\n node a: Question \"A\" [color: red]  // t\n"
        " group x: Cluster \"X\" { // open\n folded group y { node b: Answer; label: \"in y\" }\n edge a -> b: supports\n"
        " }\n edge b -> a [weight: 2]\n // end\n}",
        "znotation Z extends IBIS { node type: T }\nzgraph g: Z { group a { group b { group c {} } } node n: T }",
        "zgraph g: IBIS {}",
        "metagraph IBIS \"M\";",
    };
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        // Each parse reads the same source through its own Lexer.
        Lexer treeLexer(source);
        const ASTNode tree = Parser(treeLexer).parse();
        Lexer sinkLexer(source);
        TreeFromSink sink;
        const ASTNode rest = Parser(sinkLexer).parse(sink);
        EXPECT_TRUE(sink.open.empty());
        // A metagraph or metadescription line opens no document, so the sink gets nothing and the
        // returned tree must be the whole result.
        if (!sink.document) {
            EXPECT_EQ(rest, tree);
            continue;
        }
        const auto* file = rest.as<ast::File>();
        // When znotation blocks come first, the document sits inside the returned File.
        const ASTNode& document = file != nullptr ? *file->document : rest;
        EXPECT_TRUE(document.as<ast::Document>()->children.empty());
        // The rebuilt tree is wrapped in a File only when the sink was handed declarations,
        // matching how the tree parse shaped its result.
        if (sink.znotations.empty())
            EXPECT_EQ(ASTNode(*sink.document), tree);
        else
            EXPECT_EQ(ASTNode(ast::File{.znotations = sink.znotations, .document = ASTBox(*sink.document)}), tree);
    }
}
