// Hostile sizes: deep nesting, long parenthesis runs and huge strings end with a tree or an error,
// and deep trees copy, compare and free without running out of stack.
#include "zgl/parsing_support.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace zgraph;
using test_support::parseText;

namespace {

constexpr std::size_t deep = 100'000;

std::string nestedGroups(std::size_t depth, bool closed) {
    std::string source = "zgraph g: IBIS {\n";
    source.reserve(depth * 12);
    for (std::size_t i = 0; i < depth; ++i) source += "group x {";
    source += "node leaf: T";
    if (closed)
        for (std::size_t i = 0; i < depth; ++i) source += "}";
    return source + "}";
}

// Depth of the chain of first children that are groups.
std::size_t groupDepth(const ASTNodeList& children) {
    std::size_t depth = 0;
    for (const ASTNodeList* level = &children; !level->empty();) {
        const auto* group = level->front().as<ast::Group>();
        if (group == nullptr) break;
        ++depth;
        level = &group->children;
    }
    return depth;
}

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

    ASTNode copy = *parsed.tree;
    EXPECT_TRUE(copy == *parsed.tree);
    innermost(copy.as<ast::Document>()->children)->children.at(0).as<ast::Node>()->id = "other";
    EXPECT_FALSE(copy == *parsed.tree);

    ASTNode assigned = ast::Metagraph{};
    assigned = copy;
    EXPECT_TRUE(assigned == copy);
    assigned = std::move(copy); // frees the deep tree it held
    EXPECT_EQ(groupDepth(assigned.as<ast::Document>()->children), deep);
}

TEST(ParserLimits, UnclosedNestingFails) {
    const auto parsed = parseText(nestedGroups(deep, false));
    ASSERT_TRUE(parsed.error.has_value());
    EXPECT_EQ(parsed.error->description(), "Syntax error: Expected '}' after group body");
}

TEST(ParserLimits, ParenthesisRunsInAQualityCheckFail) {
    const auto parsed = parseText("znotation C { qualityCheck: f" + std::string(deep, '(') + " }");
    ASSERT_TRUE(parsed.error.has_value());
    EXPECT_EQ(parsed.error->description(), "Syntax error: Expected ')' after quality check parameters");
}

TEST(ParserLimits, MegabyteString) {
    const std::string body(1 << 20, 'x');
    const auto parsed = parseText("zgraph g: IBIS \"" + body + "\" {}");
    ASSERT_FALSE(parsed.error.has_value());
    EXPECT_EQ(parsed.tree->as<ast::Document>()->label, body);
}
