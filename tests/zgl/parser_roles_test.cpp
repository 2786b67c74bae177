// What the parser records for the highlighter: identifier roles, icon names, node and edge spans.
#include "zgl/parsing_support.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using test_support::parseText;
using R = ZGLTokenRole;

namespace {

// Covers notation definitions, icons, quality checks and a document with groups and with edges
// that are typed, untyped and labelled.
const std::string sample = R"(znotation Custom extends IBIS {
  node type: Claim [icon: star]
  edge type: supports from: Claim to: Claim
  icon star [viewBox: "0 0 24 24", path: "M2 2h4v4z"]
  qualityCheck: nodeCountRange(Claim, 1, 5)
  transform: mergeRelations
  layout: leftToRight
}
zgraph g: Custom, Annotation "Sample" {
  group grp: Cluster { node a: Claim [color: red] }
  node b: Claim
  edge a -> b: supports
  edge b -> a
  edge a -> b "again"
}
)";

// The offset of the `nth` occurrence of `context` (ASCII, so bytes are characters), plus `within`.
std::size_t at(const std::string& context, std::size_t within = 0, std::size_t nth = 0) {
    // Finds the first match, then the nth one after it. For example, at("Claim [icon") is 45: the
    // first line is 31 characters, its line feed is 31, and "  node type: " takes 13 more.
    std::size_t pos = sample.find(context);
    for (std::size_t i = 0; i < nth; ++i) pos = sample.find(context, pos + 1);
    // A missing context is reported as a failure here.
    EXPECT_NE(pos, std::string::npos) << context;
    return pos + within;
}

} // namespace

TEST(ParserRoles, SampleDocument) {
    const auto parsed = parseText(sample);
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->description();
    const Parser& p = parsed.parser;

    // Keys are identifier start offsets. The same word gets different roles: icon is an attrKey
    // inside brackets but a keyword in "icon star", and g after zgraph is a nodeId.
    const std::map<std::size_t, ZGLTokenRole> roles{
        {at("Custom"), R::notation},
        {at("extends"), R::keyword},
        {at("IBIS"), R::notation},
        {at("type: Claim"), R::keyword},
        {at("Claim [icon"), R::nodeType},
        {at("icon: star"), R::attrKey},
        {at("star]"), R::attrValue},
        {at("type: supports"), R::keyword},
        {at("supports from"), R::edgeType},
        {at("from:"), R::keyword},
        {at("Claim to"), R::nodeType},
        {at("to: Claim"), R::keyword},
        {at("Claim\n  icon"), R::nodeType},
        {at("icon star"), R::keyword},
        {at("star ["), R::attrValue},
        {at("viewBox"), R::attrKey},
        {at("path"), R::attrKey},
        {at("qualityCheck"), R::attrKey},
        {at("transform"), R::attrKey},
        {at("layout"), R::attrKey},
        {at("leftToRight"), R::attrValue},
        {at("g: Custom"), R::nodeId},
        {at("Custom, "), R::notation},
        {at("Annotation"), R::notation},
        {at("Cluster"), R::groupType},
        {at("a: Claim"), R::nodeId},
        {at("Claim [color"), R::nodeType},
        {at("color"), R::attrKey},
        {at("red"), R::attrValue},
        {at("b: Claim"), R::nodeId},
        {at("Claim\n  edge"), R::nodeType},
        {at("a -> b: supports"), R::nodeId},
        {at("b: supports"), R::nodeId},
        {at("supports\n"), R::edgeType},
        {at("b -> a"), R::nodeId},
        {at("a\n  edge a -> b \"again"), R::nodeId},
        {at("a -> b \"again"), R::nodeId},
        {at("b \"again"), R::nodeId},
    };
    // Compared whole, so any identifier recorded beyond these fails the test.
    EXPECT_EQ(p.semanticIdentifiers(), roles);

    // Only star as an attribute value is an icon name; the star that names the icon definition is
    // not.
    EXPECT_EQ(p.iconNameSpans(), (std::map<std::size_t, std::string>{{at("star]"), "star"}}));

    using Entries = std::vector<std::pair<std::string, SourceSpan>>;
    // A span is {start, length}: the node id's offset and the id's length.
    EXPECT_EQ(p.nodeSpans().entries(), (Entries{{"a", {at("a: Claim"), 1}}, {"b", {at("b: Claim"), 1}}}));
    EXPECT_EQ(p.nodeSpans().find("a"), (SourceSpan{at("a: Claim"), 1}));
    EXPECT_EQ(p.nodeSpans().find("c"), std::nullopt);

    // A later edge between the same ends replaces the earlier span; the type, when written, is
    // part of it.
    const std::string ab = std::string("a") + '\x01' + "b";
    const std::string ba = std::string("b") + '\x01' + "a";
    EXPECT_EQ(Parser::edgeSpanKey("a", "b"), ab);
    // Listed by start. The "again" edge replaces the first a -> b. Both spans are 6 long, covering
    // "b -> a" and "a -> b", because the label is not part of the span.
    EXPECT_EQ(p.edgeSpans().entries(), (Entries{{ba, {at("b -> a"), 6}}, {ab, {at("a -> b \"again"), 6}}}));
    const auto typed = parseText("zgraph g: I { node a: T node b: T edge a -> b: supports }");
    // The span starts at a (offset 39) and is 16 long, covering "a -> b: supports".
    EXPECT_EQ(typed.parser.edgeSpans().find(ab), (SourceSpan{39, 16}));
}

TEST(ParserRoles, RecordedUpToAFailure) {
    const auto parsed = parseText("zgraph g: IBIS { node a: T node a: U }");
    ASSERT_TRUE(parsed.error.has_value());
    // The duplicate's span is recorded before it is refused.
    EXPECT_EQ(parsed.parser.nodeSpans().find("a"), (SourceSpan{32, 1}));
    // Five roles: g, IBIS, the first a, T and the second a; U after the duplicate is never
    // recorded.
    EXPECT_EQ(parsed.parser.semanticIdentifiers().size(), 5u);
}

TEST(ParserRoles, SpansByKeyListByStartAndReplace) {
    SpansByKey spans;
    // Spans are {start, length} under a key.
    spans.set("b", {9, 1});
    spans.set("a", {4, 2});
    spans.set("b", {1, 1}); // a key set again moves
    spans.set("c", {4, 3}); // a start taken again drops the earlier key
    using Entries = std::vector<std::pair<std::string, SourceSpan>>;
    // entries() lists by start: b moved to 1, and c took start 4 from a.
    EXPECT_EQ(spans.entries(), (Entries{{"b", {1, 1}}, {"c", {4, 3}}}));
    EXPECT_EQ(spans.find("a"), std::nullopt);
    EXPECT_EQ(spans.size(), 2u);
}

TEST(ParserRoles, ATreeOnlyParseGivesTheSameTreeAndRecordsNothing) {
    const std::string source = "zgraph g: IBIS { node a: Question [k: v]\n edge a -> a: t }";
    Lexer lexer(source);
    // Both parsers read the same tokens and comments, so only the Records setting differs.
    const auto& tokens = lexer.scanTokens();
    Parser full(tokens, lexer.comments());
    Parser treeOnly(tokens, lexer.comments(), Parser::Records::treeOnly);
    // A tree-only parse gives the same tree but records no roles or spans.
    EXPECT_EQ(treeOnly.parse(), full.parse());
    EXPECT_FALSE(full.semanticIdentifiers().empty());
    EXPECT_TRUE(treeOnly.semanticIdentifiers().empty());
    EXPECT_TRUE(treeOnly.nodeSpans().empty());
    EXPECT_TRUE(treeOnly.edgeSpans().empty());
}
