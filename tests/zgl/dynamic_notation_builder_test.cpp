/*
 * Tests buildDynamicNotation, which turns a znotation declaration node into a DynamicNotation. The
 * tests cover four things: resolving the base through the built-in registry, failing on an unknown
 * base by both logging and throwing, rejecting any other node kind, and copying each declared
 * type, attribute, check and transform into specs. A missing node style is not caught while
 * building; it surfaces only when the result is installed with addNotation.
 */
#include "zgl/dynamic_notation_builder.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_group.hpp"
#include "notations/registry/notation_registry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;

namespace {

// Keeps every logged line and prefixes errors with "error: ", so tests can compare the whole log
// and tell errors from plain messages.
struct Recorder final : ZForLogMessages {
    std::vector<std::string> lines;
    void log(std::string_view message) override { lines.emplace_back(message); }
    void error(std::string_view message) override { lines.push_back("error: " + std::string(message)); }
};

// Every declaration here is named "Argument", so the expected ids and messages below all carry
// that name.
ast::ZNotationDecl block(std::optional<std::string> base = std::nullopt) {
    return ast::ZNotationDecl{.name = "Argument", .extendsNotation = std::move(base)};
}

// The base is looked up by the key as written in ZGL ("IBIS") but resolves to an entry whose id is
// "Ibis". The written key is kept as baseZglName. Without a base, both stay empty and nothing is
// logged.
TEST(DynamicNotationBuilder, ResolvesTheBaseByRegistryKey) {
    Recorder logger;
    const DynamicNotation notation = buildDynamicNotation(ASTNode(block("IBIS")), logger);
    EXPECT_EQ(notation.id, NotationId("Argument"));
    ASSERT_TRUE(notation.baseEntry);
    EXPECT_EQ(notation.baseEntry->id, NotationId("Ibis"));
    EXPECT_EQ(notation.baseZglName, "IBIS");

    const DynamicNotation alone = buildDynamicNotation(ASTNode(block()), logger);
    EXPECT_FALSE(alone.baseEntry);
    EXPECT_FALSE(alone.baseZglName);
    EXPECT_TRUE(logger.lines.empty());
}

TEST(DynamicNotationBuilder, UnknownBaseIsLoggedAndFails) {
    // "Ibis" and "ibis" fail, so the lookup goes by the exact registry key, not by the entry id or
    // by any letter case. The declaration's own name is no known base either.
    for (const std::string base : {"Ibis", "ibis", "Argument", ""}) {
        Recorder logger;
        try {
            (void)buildDynamicNotation(ASTNode(block(base)), logger);
            ADD_FAILURE() << base << ": no failure";
        } catch (const ZError& error) {
            EXPECT_EQ(error.case_(), ZError::Case::parsingError);
            EXPECT_EQ(error.description(),
                      "Parsing error: znotation 'Argument' extends unknown notation '" + base + "'");
        }
        // The logged line adds a "[Parser]" tag, a mark and the registry's list of valid names;
        // the thrown description has none of these.
        EXPECT_EQ(logger.lines,
                  std::vector<std::string>{"error: [Parser] \u274c znotation 'Argument' extends unknown notation '" +
                                           base + "'. Valid: " + Notations::NotationRegistry::builtIn().validNames()});
    }
}

// Any node other than a znotation declaration, here an empty Document, is rejected as an internal
// parsing error.
TEST(DynamicNotationBuilder, OtherElementsFail) {
    Recorder logger;
    try {
        (void)buildDynamicNotation(ASTNode(ast::Document{}), logger);
        ADD_FAILURE() << "no failure";
    } catch (const ZError& error) {
        EXPECT_EQ(error.description(), "Parsing error: Internal error: expected .znotationDecl AST node");
    }
}

TEST(DynamicNotationBuilder, TypesTakeTheirAttributesInSourceOrder) {
    ast::ZNotationDecl decl = block();
    // Only the exact key "nodeStyle" is moved out of the raw attributes, so Ground keeps
    // "NodeStyle" raw and has no style. A repeated key keeps its first position but takes its last
    // value: color red, then blue, gives blue ahead of fontsize.
    decl.nodeTypes = {
        {.name = "Claim", .attrs = {{"nodeStyle", "iconOnly"}, {"icon", "star"}}},
        {.name = "Ground", .attrs = {{"NodeStyle", "circle"}, {"color", "red"}, {"fontsize", "9"}, {"color", "blue"}}},
    };
    // For edge types "nodeStyle" is not set apart; it stays raw. The repeated color again
    // collapses to blue in its first place.
    decl.edgeTypes = {{.id = "backs",
                       .from = "Ground",
                       .to = "Claim",
                       .attrs = {{"color", "red"}, {"nodeStyle", "circle"}, {"color", "blue"}}}};
    // Graph attributes are passed on as written, duplicates included; resolving them is left to
    // installing.
    decl.graphAttrs = {{"rankdir", "leftToRight"}, {"rankdir", "topToBottom"}};
    // Each check is split into a name and comma-separated arguments with blanks trimmed;
    // "treeStructure()" gives an empty argument list.
    decl.qualityChecks = {"nodeCountRange(Claim, 1, 5)", "treeStructure()"};
    decl.transforms = {"mergeRelations"};
    Recorder logger;
    const DynamicNotation notation = buildDynamicNotation(ASTNode(decl), logger);

    ASSERT_EQ(notation.nodeTypeSpecs.size(), 2U);
    EXPECT_EQ(notation.nodeTypeSpecs[0], (NodeTypeSpec{.name = "Claim", .nodeStyle = "iconOnly", .rawAttrs = {{"icon", "star"}}}));
    EXPECT_EQ(notation.nodeTypeSpecs[1],
              (NodeTypeSpec{.name = "Ground",
                            .nodeStyle = std::nullopt,
                            .rawAttrs = {{"NodeStyle", "circle"}, {"color", "blue"}, {"fontsize", "9"}}}));
    ASSERT_EQ(notation.edgeTypeSpecs.size(), 1U);
    EXPECT_EQ(notation.edgeTypeSpecs[0],
              (EdgeTypeSpec{.id = "backs", .from = "Ground", .to = "Claim",
                            .rawAttrs = {{"color", "blue"}, {"nodeStyle", "circle"}}}));
    EXPECT_EQ(notation.graphAttrs, decl.graphAttrs);
    EXPECT_EQ(notation.qualityCheckSpecs,
              (std::vector<QualityCheckSpec>{{"nodeCountRange", {"Claim", "1", "5"}}, {"treeStructure", {}}}));
    EXPECT_EQ(notation.transformNames, decl.transforms);

    // Ground lacks a node style, which only installing brings to light.
    try {
        (void)notation.addNotation(ZGraph().defineStandardAttributes());
        ADD_FAILURE() << "no failure";
    } catch (const ZError& error) {
        EXPECT_EQ(error.description(), "Parsing error: node type 'Ground' is missing required attribute 'nodeStyle'");
    }
}

} // namespace
