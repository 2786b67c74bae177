// Hostile sizes: deep nesting, long parenthesis runs and huge strings end with a tree or an error,
// and deep trees copy, compare and free without running out of stack; deep documents build, write
// and highlight on a small stack.
#include "zgl/parsing_support.hpp"

#include "support/small_stack.hpp"
#include "zgl/zgl_exporter.hpp"
#include "zgl/zgraph_parser.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace zgraph;
using test_support::parseText;

namespace {

// Nesting depth for the deep tests; the trees are walked with loops so that a walk does not grow
// the stack.
constexpr std::size_t deep = 100'000;

// Depth 2, closed, gives "zgraph g: IBIS {\ngroup x {group x {node leaf: T}}}". When not closed,
// only the document's final brace is written.
std::string nestedGroups(std::size_t depth, bool closed) {
    std::string source = "zgraph g: IBIS {\n";
    // A level needs nine bytes to open and one to close, so twelve per level is enough.
    source.reserve(depth * 12);
    for (std::size_t i = 0; i < depth; ++i) source += "group x {";
    source += "node leaf: T";
    if (closed)
        for (std::size_t i = 0; i < depth; ++i) source += "}";
    return source + "}";
}

// Depth of the chain of first children that are groups.
std::size_t groupDepth(const ASTNodeList& children) {
    // Follows first children in a loop, not by recursion, so 100,000 levels use no extra stack.
    std::size_t depth = 0;
    for (const ASTNodeList* level = &children; !level->empty();) {
        const auto* group = level->front().as<ast::Group>();
        if (group == nullptr) break;
        ++depth;
        level = &group->children;
    }
    return depth;
}

// Returns nullptr when the list is empty or its first child is not a group.
ast::Group* innermost(ASTNodeList& children) {
    ast::Group* group = nullptr;
    for (ASTNodeList* level = &children; !level->empty() && level->front().as<ast::Group>();) {
        group = level->front().as<ast::Group>();
        level = &group->children;
    }
    return group;
}

} // namespace

TEST(ParserLimits, DeeplyNestedGroupsParseCopyCompareAndFree) {
    auto parsed = parseText(nestedGroups(deep, true));
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->description();
    auto& document = *parsed.tree->as<ast::Document>();
    EXPECT_EQ(groupDepth(document.children), deep);
    EXPECT_EQ(innermost(document.children)->children.at(0).as<ast::Node>()->id, "leaf");

    // The copy must equal the original at full depth.
    ASTNode copy = *parsed.tree;
    EXPECT_TRUE(copy == *parsed.tree);
    // Changing only the copy's leaf makes the two differ, so the copy did not share the original's
    // deep nodes.
    innermost(copy.as<ast::Document>()->children)->children.at(0).as<ast::Node>()->id = "other";
    EXPECT_FALSE(copy == *parsed.tree);

    // Starts as a different kind of node so that assignment replaces it.
    ASTNode assigned = ast::Metagraph{};
    assigned = copy;
    EXPECT_TRUE(assigned == copy);
    assigned = std::move(copy); // frees the deep tree it held
    EXPECT_EQ(groupDepth(assigned.as<ast::Document>()->children), deep);
}

// Only the document's brace closes, so the innermost open group reports the missing '}'.
TEST(ParserLimits, UnclosedNestingFails) {
    const auto parsed = parseText(nestedGroups(deep, false));
    ASSERT_TRUE(parsed.error.has_value());
    EXPECT_EQ(parsed.error->description(), "Syntax error: Expected '}' after group body");
}

TEST(ParserLimits, ParenthesisRunsInAQualityCheckFail) {
    // A quality check name followed by 100,000 opening parentheses.
    const auto parsed = parseText("znotation C { qualityCheck: f" + std::string(deep, '(') + " }");
    ASSERT_TRUE(parsed.error.has_value());
    EXPECT_EQ(parsed.error->description(), "Syntax error: Expected ')' after quality check parameters");
}

// A label of 1 MiB must come through whole.
TEST(ParserLimits, MegabyteString) {
    const std::string body(1 << 20, 'x');
    const auto parsed = parseText("zgraph g: IBIS \"" + body + "\" {}");
    ASSERT_FALSE(parsed.error.has_value());
    EXPECT_EQ(parsed.tree->as<ast::Document>()->label, body);
}

TEST(ParserLimits, DeeplyNestedDocumentsBuildWriteAndHighlightOnASmallStack) {
    // Each level a group holding a question with an edge to the one a level up.
    constexpr int depth = 30'000;
    std::string source = "zgraph g: IBIS {\n";
    for (int level = 1; level <= depth; ++level) {
        const std::string n = std::to_string(level);
        source += "group g" + n + " {\nnode n" + n + ": Question\n";
        if (level > 1) source += "edge n" + n + " -> n" + std::to_string(level - 1) + "\n";
    }
    // One closing brace for each of the groups plus one for the document.
    source += std::string(depth + 1, '}');
    std::optional<ZGraph> built;
    std::string written;
    std::optional<ZGraph> readBack;
    std::string writtenAgain;
    std::string highlighted;
    // Parsing, exporting, parsing the export again and highlighting all run inside onSmallStack.
    zgtest::onSmallStack([&] {
        built = ZGraphParser<>().parse(source);
        written = ZGLExporter().export_(*built);
        readBack = ZGraphParser<>().parse(written);
        writtenAgain = ZGLExporter().export_(*readBack);
        highlighted = ZGraphParser<>().semanticHighlightHTML(source, std::nullopt);
    });
    ASSERT_TRUE(built && readBack);
    // The deepest node belongs to the deepest group.
    EXPECT_EQ(built->group(NodeId("n" + std::to_string(depth))), Group("g" + std::to_string(depth)));
    EXPECT_EQ(built->groups().size(), static_cast<std::size_t>(depth));
    // Level 1 has no edge, so there are depth - 1 edges.
    EXPECT_EQ(built->typedGraph().counts().edges, depth - 1);
    EXPECT_EQ(readBack->groupStructure(), built->groupStructure());
    // A second export of the re-read graph must equal the first one.
    EXPECT_EQ(writtenAgain, written);
    // The export never has 33 tabs in a row, although groups nest 30,000 deep.
    EXPECT_EQ(written.find(std::string(33, '\t')), std::string::npos);
    // The deepest group keyword is still wrapped as a keyword span.
    EXPECT_NE(highlighted.find("<span class=\"zg-kw\">group</span> g" + std::to_string(depth)), std::string::npos);
}
