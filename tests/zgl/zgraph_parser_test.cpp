// The graph builder: what each element of a document becomes, every message it logs, the legacy
// keys, the fallbacks for unknown types, and the failures that end a read.
#include "zgl/zgraph_parser.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_group.hpp"
#include "model/type_definitions.hpp"
#include "notation/notation_markdown.hpp"
#include "notations/registry/notation_registry.hpp"
#include "support/expect_error.hpp"
#include "zgl/parser_error.hpp"

#include "zgl/graph_building_support.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

using namespace zgraph;
using namespace zgraph::test_support;
using Notations::NotationRegistry;

namespace {

using Lines = std::vector<std::string>;

// The list of valid notation names comes from the built-in registry, so the expected log lines
// below follow whatever notations the registry holds instead of a fixed list.
const std::string validNames = NotationRegistry::builtIn().validNames();

// Returns the id text of an edge's type; for fallback types that text also spells out the two node
// types, as in "__UNKNOWN_EDGE_TYPE__:Pro->Con".
std::string edgeTypeOf(const ZGraph& graph, const char* edge) { return graph.edgeType(EdgeId(edge)).id.id; }

// Returns the id text of the node type the graph gives a node, including the
// "__UNKNOWN_NODE_TYPE__" fallback.
std::string nodeTypeOf(const ZGraph& graph, const char* node) { return graph.nodeType(NodeId(node)).id; }

} // namespace

// The header's id, notation and title land on the root group, and the notation installs its types
// (Question, answered_by); no extensions or comment are stored when none are written.
TEST(ZGraphParserTest, ADocumentSetsItsHeaderOnTheRootGroupAndLogsNothing) {
    RecordingParser parser;
    const ZGraph graph = parser.parse("zgraph g: IBIS \"Title\" {}");
    EXPECT_TRUE(graph.has(NodeTypeId("Question")));
    EXPECT_TRUE(graph.has(EdgeTypeId("answered_by")));
    EXPECT_EQ(graphValue(graph, "group.label"), "Title");
    EXPECT_EQ(graphValue(graph, "group.id"), "g");
    EXPECT_EQ(graphValue(graph, "graph.notation"), "IBIS");
    EXPECT_EQ(graphValue(graph, "graph.extensions"), std::nullopt);
    EXPECT_EQ(graphValue(graph, "group.comment"), std::nullopt);
    EXPECT_TRUE(parser.logger.lines.empty());
    // The header wins over attribute statements of the document for the same attributes.
    const ZGraph restated = parser.parse("// lead\nzgraph g: IBIS \"\" { // tail\n label: other\n id: x\n}");
    // The empty title "" still counts as a header value and overrides "label: other", so an empty
    // header label is not the same as no header label.
    EXPECT_EQ(graphValue(restated, "group.label"), "");
    EXPECT_EQ(graphValue(restated, "group.id"), "g");
    // The comment above the zgraph keyword becomes the root group's comment, and the one after the
    // opening brace becomes its trailing comment.
    EXPECT_EQ(graphValue(restated, "group.comment"), "// lead");
    EXPECT_EQ(graphValue(restated, "group.trailingComment"), "// tail");
}

// An unknown notation is logged as an ERROR but does not stop the read, and the written name is
// still recorded; every node then misses its type and logs one WARN, in document order, before the
// edge warning.
TEST(ZGraphParserTest, AnUnknownNotationIsLoggedAndItsNodesGetTheUnknownType) {
    RecordingParser parser;
    const ZGraph graph = parser.parse("zgraph g: Nope { node a: Question\n node b: Question\n edge a -> b }");
    EXPECT_EQ(graphValue(graph, "graph.notation"), "Nope");
    EXPECT_EQ(nodeTypeOf(graph, "a"), "__UNKNOWN_NODE_TYPE__");
    // The first edge of a fresh parser gets id "1"; its fallback type names both endpoint types,
    // here both unknown.
    EXPECT_EQ(edgeTypeOf(graph, "1"), "__UNKNOWN_EDGE_TYPE__:__UNKNOWN_NODE_TYPE__->__UNKNOWN_NODE_TYPE__");
    EXPECT_EQ(parser.logger.lines,
              (Lines{"ERROR: [Parser] \u274c Unknown notation 'Nope'. Valid notations are: " + validNames,
                     "WARN: [Parser] Node 'a': \u26a0\ufe0f Node type 'Question' not found",
                     "WARN: [Parser] Node 'b': \u26a0\ufe0f Node type 'Question' not found",
                     "WARN: [Parser] \u26a0\ufe0f No edge type found for __UNKNOWN_NODE_TYPE__ -> __UNKNOWN_NODE_TYPE__"}));
}

// Labels work differently for nodes and edges: an omitted or empty quoted node label falls back to
// the node id, and a label attribute overrides a quoted one.
TEST(ZGraphParserTest, NodeAndEdgeLabels) {
    RecordingParser parser;
    const ZGraph graph = parser.parse("zgraph g: IBIS {\n"
                                      " node a: Question\n"
                                      " node b: Answer \"\"\n"
                                      " node c: Question \"quoted\" [label: attribute]\n"
                                      " edge a -> b \"quoted\" [label: attribute]\n"
                                      " edge c -> b \"\"\n"
                                      " edge a -> c\n"
                                      "}");
    EXPECT_EQ(own(graph, "a", "node.label"), "a");
    EXPECT_EQ(own(graph, "b", "node.label"), "b");
    EXPECT_EQ(own(graph, "c", "node.label"), "attribute");
    // For edges the quoted label wins over the label attribute, and an empty quoted label "" is
    // kept as written.
    EXPECT_EQ(own(graph, "1", "edge.label"), "quoted");
    EXPECT_EQ(own(graph, "2", "edge.label"), "");
    // An edge without any label gets no label attribute at all, rather than its id.
    EXPECT_EQ(own(graph, "3", "edge.label"), std::nullopt);
}

// Edge ids come from a counter held by the parser object, so it keeps counting across parse calls
// while each parse still starts a new graph.
TEST(ZGraphParserTest, EdgeIdsContinueAcrossDocumentsAndCountersRefuseToWrap) {
    const std::string source = "zgraph g: IBIS { node a: Question\n node b: Answer\n edge a -> b\n edge a -> b }";
    RecordingParser parser;
    ZGraph graph = parser.parse(source);
    EXPECT_TRUE(graph.has(EdgeId("1")) && graph.has(EdgeId("2")));
    graph = parser.parse(source);
    EXPECT_TRUE(graph.has(EdgeId("3")) && graph.has(EdgeId("4")));
    EXPECT_FALSE(graph.has(EdgeId("1")));
    // The counter holds the last id given out: two documents of two edges each leave it at 4.
    EXPECT_EQ(parser.edgeIds, 4);

    // Seeded with 41 for edges and 7 for groups, the first edge is 42, and the three groups x, y
    // and z raise the group counter from 7 to 10.
    RecordingParser seeded(41, 7);
    graph = seeded.parse("zgraph g: IBIS { group x {} group y { group z {} } node a: Question\n edge a -> a }");
    EXPECT_TRUE(graph.has(EdgeId("42")));
    EXPECT_EQ(seeded.groupIds, 10);

    // With both counters at the largest int64 value, the next id would overflow, so the read
    // throws instead of wrapping around.
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    RecordingParser full(largest, largest);
    expectError([&] { (void)full.parse(source); },
                ZError::other("Edge id counter has reached the largest integer"));
    expectError([&] { (void)full.parse("zgraph g: IBIS { group x {} }"); },
                ZError::other("Group id counter has reached the largest integer"));
    // The failed parse leaves the edge counter at the largest value; no id was handed out.
    EXPECT_EQ(full.edgeIds, largest);
}

// Each case builds one edge between nodes of the IBIS types Question, Answer, Pro and Con, and
// checks the type chosen and the log.
TEST(ZGraphParserTest, EdgeTypesAreChosenOrFallBack) {
    struct Case {
        const char* what;
        const char* edge;
        const char* type;
        Lines logged;
    };
    // A written type that does not fit its ends, or does not exist, falls back silently; only an
    // unwritten type with no candidate between the ends logs a warning.
    const Case cases[] = {
        {"the one type between the ends", "edge q -> a", "answered_by", {}},
        {"a written type that fits", "edge q -> q: question_questions_question", "question_questions_question", {}},
        {"no type between the ends", "edge p -> c", "__UNKNOWN_EDGE_TYPE__:Pro->Con",
         {"WARN: [Parser] \u26a0\ufe0f No edge type found for Pro -> Con"}},
        {"a written type joining other types", "edge p -> c: answered_by", "__UNKNOWN_EDGE_TYPE__:Pro->Con", {}},
        {"a written type that does not exist", "edge q -> a: nope", "__UNKNOWN_EDGE_TYPE__:Question->Answer", {}},
    };
    // A fresh parser per case keeps the edge id at "1" and the log limited to that case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingParser parser;
        const ZGraph graph = parser.parse(std::string("zgraph g: IBIS { node q: Question\n node a: Answer\n node p: Pro\n"
                                                      " node c: Con\n ") +
                                          c.edge + " }");
        EXPECT_EQ(edgeTypeOf(graph, "1"), c.type);
        EXPECT_EQ(parser.logger.lines, c.logged);
    }
    // With two edge types joining A to A and none written, the choice is ambiguous: the edge falls
    // back and the warning gives the count and the candidate names.
    RecordingParser parser;
    const ZGraph graph = parser.parse("znotation Two { node type: A [nodeStyle: bareText]\n edge type: x from: A to: A\n edge type: y from: A to: A }\n"
                                      "zgraph g: Two { node a: A\n edge a -> a }");
    EXPECT_EQ(edgeTypeOf(graph, "1"), "__UNKNOWN_EDGE_TYPE__:A->A");
    EXPECT_EQ(parser.logger.lines, (Lines{"WARN: [Parser] \u26a0\ufe0f Multiple edge types found (2): x, y"}));
}

// A group's parent, type, folding, label, id and comments come from the group statement and from
// attribute statements inside its body.
TEST(ZGraphParserTest, GroupsNestWithTheirTypesFoldingAndComments) {
    RecordingParser parser;
    const ZGraph graph = parser.parse("zgraph g: IBIS {\n"
                                      " // above\n"
                                      " folded group outer \"Outer\" { // after\n"
                                      "  group inner: Nope {\n"
                                      "   node a: Question\n"
                                      "  }\n"
                                      "  label: \"set on outer\"\n"
                                      " }\n"
                                      " group plain {}\n"
                                      " node b: Answer\n"
                                      "}");
    EXPECT_EQ(graph.parentGroup(Group("outer")), Group::root());
    EXPECT_EQ(graph.parentGroup(Group("inner")), Group("outer"));
    EXPECT_EQ(graph.group(NodeId("a")), Group("inner"));
    EXPECT_EQ(graph.group(NodeId("b")), Group::root());
    EXPECT_EQ(own(graph, "outer", "group.isFolded"), "true");
    EXPECT_EQ(own(graph, "plain", "group.isFolded"), std::nullopt);
    // Open inside a folded group: stored, or it would inherit the folding.
    EXPECT_EQ(own(graph, "inner", "group.isFolded"), "false");
    // The label statement inside outer's body, written after the nested group closes, overrides
    // the quoted "Outer"; this is unlike the root group, where the header wins.
    EXPECT_EQ(own(graph, "outer", "group.label"), "set on outer");
    EXPECT_EQ(own(graph, "outer", "group.id"), "outer");
    EXPECT_EQ(own(graph, "outer", "group.comment"), "// above");
    EXPECT_EQ(own(graph, "outer", "group.trailingComment"), "// after");
    // With no group type written, no groupType attribute is stored; only a written type that
    // cannot be found gets the unknown-type fallback.
    EXPECT_EQ(own(graph, "outer", "group.groupType"), std::nullopt);
    EXPECT_EQ(own(graph, "plain", "group.groupType"), std::nullopt);
    EXPECT_EQ(own(graph, "inner", "group.groupType"), "__UNKNOWN_GROUP_TYPE__");
    EXPECT_EQ(parser.logger.lines, (Lines{"WARN: [Parser] Group 'inner': \u26a0\ufe0f Group type 'Nope' not found"}));
    // Three groups (outer, inner, plain) take three ids from a fresh group counter.
    EXPECT_EQ(parser.groupIds, 3);
}

// Only a group whose nearest enclosing folding value is "folded" at the moment it opens gets its
// own "false". Deeper groups inherit that value, and statements written later do not change groups
// already opened.
TEST(ZGraphParserTest, AGroupOpenInsideAFoldedOneIsMarkedOpenByWhatItsEnclosingGroupsSayWhenItOpens) {
    struct Case {
        const char* what;
        const char* body;
        // The own "group.isFolded" of groups b, c and d; "-" for none.
        std::array<const char*, 3> own;
    };
    // In "folded by a statement after", b opens before isFolded is set on a and gets nothing,
    // while c opens after it and gets "false". In "folded again deeper", b is open under a, c is
    // folded, and d is open under c.
    const Case cases[] = {
        {"folded two levels up", "folded group a { group b { group c { group d {} } } }", {"false", "-", "-"}},
        {"folded by a statement before", "group a { isFolded: true\n group b { group c {} } }", {"false", "-", "-"}},
        {"folded by a statement after", "group a { group b {} isFolded: true\n group c {} }", {"-", "false", "-"}},
        {"folded on the graph", "isFolded: true\n group b { group c { group d {} } }", {"false", "-", "-"}},
        {"folded again deeper", "folded group a { group b { folded group c { group d {} } } }", {"false", "true", "false"}},
        {"open deep under the graph's folding", "isFolded: true\n group a { isFolded: false\n group b { group c {} } }",
         {"-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingParser parser;
        const ZGraph graph = parser.parse(std::string("zgraph g: IBIS {\n") + c.body + "\n}");
        const char* ids[] = {"b", "c", "d"};
        for (std::size_t k = 0; k < 3; ++k) {
            // Some bodies declare no d, or no c and d, so only groups that exist are checked.
            if (graph.has(Group(ids[k]))) {
                EXPECT_EQ(own(graph, ids[k], "group.isFolded").value_or("-"), c.own[k]) << ids[k];
            }
        }
    }
}

// Builds 2000 nested groups, each opened by its own brace, plus one more brace closing the graph,
// with a single node in the innermost one.
TEST(ZGraphParserTest, DeeplyNestedGroupsBuildWithoutRecursion) {
    constexpr int depth = 2000;
    std::string source = "zgraph g: IBIS {";
    for (int i = 0; i < depth; ++i) source += " group g" + std::to_string(i) + " {";
    source += " node a: Question";
    source += std::string(depth, '}') + "}";
    RecordingParser parser;
    const ZGraph graph = parser.parse(source);
    EXPECT_EQ(graph.group(NodeId("a")), Group("g" + std::to_string(depth - 1)));
    // groups() counts only the declared groups, not the root, so the size equals the depth.
    EXPECT_EQ(graph.groups().size(), static_cast<std::size_t>(depth));
}

// Legacy keys are matched regardless of case and stored under current attribute ids. A comment
// value gets "// " before each line unless the line already starts with "//". None of these cases
// logs anything.
TEST(ZGraphParserTest, AttributeStatementsResolveLegacyKeysAndCheckNodeColours) {
    struct Case {
        const char* what;
        const char* body;
        const char* element;
        const char* attribute;
        const char* value;
    };
    const Case cases[] = {
        {"rankdir on the graph", "rankdir: LR", Group::root().id.id.c_str(), "group.layoutDirection", "LR"},
        {"layout in any case", "LayOut: TB", Group::root().id.id.c_str(), "group.layoutDirection", "TB"},
        {"labelloc", "labelloc: t", Group::root().id.id.c_str(), "group.labelLocation", "t"},
        {"diagramlogic", "DiagramLogic: none", Group::root().id.id.c_str(), "graph.diagramLogic", "none"},
        {"the current key", "layoutdirection: LR", Group::root().id.id.c_str(), "group.layoutDirection", "LR"},
        {"rankdir in a group", "group x { rankdir: LR }", "x", "group.layoutDirection", "LR"},
        {"color on a node", "node a: Question [color: red]", "a", "node.backgroundColor", "red"},
        {"a hex background kept as written", "node a: Question [backgroundcolor: \"#B6E6BD\"]", "a",
         "node.backgroundColor", "#B6E6BD"},
        {"a named font colour", "node a: Question [fontcolor: cornflowerblue]", "a", "node.fontColor", "cornflowerblue"},
        {"a comment attribute becomes comment lines", "node a: Question [comment: word]", "a", "node.comment", "// word"},
        {"a comment key read again", "node a: Question [comment: x]\n node b: Answer [comment: word]", "b",
         "node.comment", "// word"},
        {"an edge comment", "node a: Question\n edge a -> a [trailingcomment: \"x\ny\"]", "1",
         "edge.trailingComment", "// x\n// y"},
        {"a group comment statement", "comment: \"// kept\nadded\"", Group::root().id.id.c_str(), "group.comment",
         "// kept\n// added"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingParser parser;
        const ZGraph graph = parser.parse(std::string("zgraph g: IBIS { ") + c.body + " }");
        EXPECT_EQ(own(graph, c.element, c.attribute), c.value);
        EXPECT_TRUE(parser.logger.lines.empty());
    }
}

// Attached comments keep their blank lines but lose the indentation before "//" and the spaces
// before a trailing comment.
TEST(ZGraphParserTest, AttachedCommentsAreStoredAsTheyAre) {
    RecordingParser parser;
    const ZGraph graph = parser.parse("zgraph g: IBIS {\n // one\n\n // two\n node a: Question  // end\n}");
    EXPECT_EQ(own(graph, "a", "node.comment"), "// one\n\n// two");
    EXPECT_EQ(own(graph, "a", "node.trailingComment"), "// end");
}

// Each case throws from parse with a specific ZError. Unknown keys are reported with their case as
// written, and colour failures include a description of the accepted forms.
TEST(ZGraphParserTest, UnknownKeysUnreadableColoursAndFailedEditsEndTheRead) {
    const std::string colour = "a hex colour (\"#b6e6bd\") or an SVG colour name (\"cornflowerblue\")";
    struct Case {
        const char* what;
        const char* body;
        ZError error;
    };
    const Case cases[] = {
        {"rankdir on a node", "node a: Question [rankdir: LR]", ZError::attributeNotFound(AttributeId("rankdir"))},
        {"an unknown key, as written", "node a: Question [NoSuchKey: 1]", ZError::attributeNotFound(AttributeId("NoSuchKey"))},
        {"an unknown graph key", "noSuchKey: 1", ZError::attributeNotFound(AttributeId("noSuchKey"))},
        {"an unreadable colour", "node a: Question [color: reddish]", ZError::conversionError("reddish", colour)},
        {"an unreadable font colour", "node a: Question [fontcolor: \"#12\"]", ZError::conversionError("#12", colour)},
        {"an unreadable colour after a readable one", "node a: Question [color: red]\n node b: Answer [color: reddish]",
         ZError::conversionError("reddish", colour)},
        {"a group id taken by a node", "node a: Question\n group a {}", ZError::idCollision("a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingParser parser;
        expectError([&] { (void)parser.parse(std::string("zgraph g: IBIS { ") + c.body + " }"); }, c.error);
    }
    // These two assertions fix the description text that those errors produce.
    EXPECT_EQ(ZError::conversionError("reddish", colour).description(),
              "Conversion error: cannot convert 'reddish' to '" + colour + "'");
    EXPECT_EQ(ZError::attributeNotFound(AttributeId("rankdir")).description(), "Attribute not found: rankdir");
}

// Inside a group, color stays group.color; only on nodes does it become node.backgroundColor.
TEST(ZGraphParserTest, ColorInAGroupIsNotTranslated) {
    RecordingParser parser;
    const ZGraph graph = parser.parse("zgraph g: IBIS { group x { color: red } }");
    EXPECT_EQ(own(graph, "x", "group.color"), "red");
    EXPECT_EQ(own(graph, "x", "node.backgroundColor"), std::nullopt);
}

// A declared notation with a built-in name replaces the built-in one entirely, so Question is not
// defined, and no base is recorded.
TEST(ZGraphParserTest, DeclaredNotationsWinOverTheRegistryAndRecordTheirBase) {
    RecordingParser parser;
    ZGraph graph = parser.parse("znotation IBIS { node type: Only [nodeStyle: bareText] }\nzgraph g: IBIS { node a: Only }");
    EXPECT_TRUE(graph.has(NodeTypeId("Only")));
    EXPECT_FALSE(graph.has(NodeTypeId("Question")));
    EXPECT_EQ(graphValue(graph, "graph.extendsNotation"), std::nullopt);
    EXPECT_EQ(parser.dynamicNotations.size(), 1U);

    // An extending notation gets its base's types as well as its own, and graph.extendsNotation
    // records the base name.
    graph = parser.parse("znotation Risky extends IBIS { node type: Risk [nodeStyle: bareText] }\n"
                         "zgraph g: Risky { node a: Risk\n node q: Question }");
    EXPECT_TRUE(graph.has(NodeTypeId("Risk")) && graph.has(NodeTypeId("Question")));
    EXPECT_EQ(graphValue(graph, "graph.extendsNotation"), "IBIS");
    EXPECT_EQ(graphValue(graph, "graph.notation"), "Risky");
    // Each parse call forgets the previous document's declarations, so only Risky remains.
    ASSERT_EQ(parser.dynamicNotations.size(), 1U) << "the earlier document's declarations are forgotten";
    EXPECT_TRUE(parser.dynamicNotations.contains("Risky"));
    EXPECT_TRUE(parser.logger.lines.empty());
}

// A metagraph has one node per node type of the notation, with id "_meta_" plus the type id and
// the type id as its label. It has one edge per edge type, numbered from 1 in the order of the
// notation's edge types.
TEST(ZGraphParserTest, MetagraphsAndMetadescriptions) {
    RecordingParser parser;
    const ZGraph meta = parser.parse("metagraph IBIS");
    const ZGraph ibis = NotationRegistry::builtIn().entry("IBIS")->install(ZGraph().defineStandardAttributes());
    ASSERT_EQ(meta.nodes().size(), ibis.nodeTypes().size());
    for (const NodeTypeId& type : ibis.nodeTypes()) {
        EXPECT_EQ(meta.nodeType(NodeId("_meta_" + type.id)), type);
        EXPECT_EQ(own(meta, "_meta_" + type.id, "node.label"), type.id);
    }
    const std::vector<Edge> edges = meta.edges();
    ASSERT_EQ(edges.size(), ibis.edgeTypes().size());
    // The parser is fresh for the metagraph read, so its edges are numbered 1, 2, … in step with
    // this counter.
    std::size_t id = 0;
    for (const EdgeType& type : ibis.edgeTypes()) {
        const EdgeId edge(std::to_string(++id));
        EXPECT_EQ(meta.edgeType(edge), type);
        EXPECT_EQ(meta.get(edge)->from, NodeId("_meta_" + type.from.id));
        EXPECT_EQ(own(meta, edge.id, "edge.label"), std::nullopt);
    }
    // The metagraph's root label is the notation name followed by " Meta Model", and its id and
    // notation are both that name.
    EXPECT_EQ(graphValue(meta, "group.label"), "IBIS Meta Model");
    EXPECT_EQ(graphValue(meta, "group.id"), "IBIS");
    EXPECT_EQ(graphValue(meta, "graph.notation"), "IBIS");
    EXPECT_EQ(graphValue(meta, "graph.markdownDocument"), std::nullopt);

    // metadescription sets the given title as the root label and stores Markdown rendered from the
    // registry entry with that same title, besides the same structural nodes.
    const ZGraph described = parser.parse("metadescription IBIS \"Arguments\"");
    EXPECT_EQ(graphValue(described, "group.label"), "Arguments");
    EXPECT_EQ(graphValue(described, "graph.markdownDocument"),
              NotationMarkdown::render(*NotationRegistry::builtIn().entry("IBIS"), "Arguments"));
    EXPECT_EQ(described.nodes().size(), meta.nodes().size());
    EXPECT_TRUE(parser.logger.lines.empty());

    // For a declared notation the metagraph is still built, but no Markdown is stored and one
    // ERROR line explains why.
    const ZGraph declared = parser.parse("znotation Mine { node type: A [nodeStyle: bareText]\n edge type: x from: A to: A }\n"
                                         "metadescription Mine");
    EXPECT_TRUE(declared.has(NodeId("_meta_A")));
    EXPECT_EQ(graphValue(declared, "graph.markdownDocument"), std::nullopt);
    EXPECT_EQ(parser.logger.lines,
              (Lines{"ERROR: [Parser] \u26a0\ufe0f metadescription is not yet supported for dynamic (znotation) notations "
                     "\u2014 the structural metagraph was produced but no Markdown document is available for 'Mine'."}));

    parser.logger.lines.clear();
    // An unknown notation for a metagraph gives an empty graph with no notation recorded, plus an
    // ERROR line.
    const ZGraph unknown = parser.parse("metagraph Nope");
    EXPECT_TRUE(unknown.nodes().empty());
    EXPECT_EQ(graphValue(unknown, "graph.notation"), std::nullopt);
    EXPECT_EQ(parser.logger.lines,
              (Lines{"ERROR: [Parser] \u274c Unknown notation 'Nope' for metagraph. Valid notations are: " + validNames}));
}

// A known extension adds node types beyond those of the bare notation; this is checked by
// comparing against IBIS installed alone.
TEST(ZGraphParserTest, ExtensionsInstallTheirTypesAndUnknownOnesAreLogged) {
    RecordingParser parser;
    ZGraph graph = parser.parse("zgraph g: IBIS, Annotation {}");
    EXPECT_EQ(graphValue(graph, "graph.extensions"), "Annotation");
    EXPECT_GT(graph.nodeTypes().size(), NotationRegistry::builtIn()
                                            .entry("IBIS")
                                            ->install(ZGraph().defineStandardAttributes())
                                            .nodeTypes()
                                            .size());
    EXPECT_TRUE(parser.logger.lines.empty());

    // An unknown extension is logged but still kept in graph.extensions, joined by commas without
    // spaces in the written order.
    graph = parser.parse("zgraph g: IBIS, Nope, Annotation {}");
    EXPECT_EQ(graphValue(graph, "graph.extensions"), "Nope,Annotation");
    EXPECT_EQ(parser.logger.lines,
              (Lines{"ERROR: [Parser] \u274c Unknown extension 'Nope'. Valid extensions are: Annotation"}));
}

// A syntax error comes out of parse as a parsingError whose description starts with "Parsing
// error: Syntax error: ". parseGraphToDot turns the same error into a returned string.
TEST(ZGraphParserTest, SyntaxErrorsAndTrailingText) {
    RecordingParser parser;
    try {
        (void)parser.parse("zgraph g: IBIS { node a: Question");
        ADD_FAILURE() << "no error";
    } catch (const ZError& error) {
        EXPECT_EQ(error.case_(), ZError::Case::parsingError);
        // rfind with start position 0 only matches at the beginning, so this checks the prefix.
        EXPECT_EQ(error.description().rfind("Parsing error: Syntax error: ", 0), 0U) << error.description();
        EXPECT_EQ(parser.parseGraphToDot("zgraph g: IBIS { node a: Question"),
                  "Unexpected error: " + error.description() + ".");
    }
    // parseToASTNode throws ZParserError itself, not the wrapped ZError that parse throws.
    EXPECT_THROW((void)ZGraphParserBase::parseToASTNode("zgraph {"), ZParserError);

    const ZGraph graph = parser.parse("zgraph g: IBIS { node a: Question }\n\nnode b: Answer");
    EXPECT_EQ(graph.nodes().size(), 1U);
    EXPECT_EQ(parser.logger.lines,
              (Lines{"WARN: [Parser] \u26a0\ufe0f Text after the end of the document is ignored (line 3)"}));
}

// parseGraphToDot here returns a count summary of the built graph rather than DOT text.
TEST(ZGraphParserTest, ParseGraphToDotCountsNodesAndEdges) {
    RecordingParser parser;
    EXPECT_EQ(parser.parseGraphToDot("zgraph g: IBIS { node a: Question\n node b: Answer\n node c: Pro\n"
                                     " edge a -> b\n edge b -> c }"),
              "we have 3 nodes and 2 edges\n\n");
}

// convert without a graph starts from an empty graph rather than one with the standard attributes,
// so node.comment is not defined, yet the node's label is still set.
TEST(ZGraphParserTest, ConvertWithoutAGraphStartsWithoutTheStandardCatalogues) {
    RecordingParser parser;
    const ASTNode tree = ZGraphParserBase::parseToASTNode("zgraph g: IBIS { node a: Question }");
    const ZGraph graph = parser.convert(tree);
    EXPECT_EQ(own(graph, "a", "node.label"), "a");
    EXPECT_FALSE(graph.find(AttributeId("node.comment")));

    // An attribute statement with nothing on the stack to apply to changes nothing.
    EXPECT_EQ(parser.convert(ASTNode(ast::Attribute{.id = "nope", .value = "1"}), graph, ParserStack{}), graph);

    // Converting a file adds its declarations to those already known; only `parse` forgets them.
    (void)parser.parse("znotation A { node type: T [nodeStyle: bareText] }\nzgraph g: A {}");
    (void)parser.convert(ZGraphParserBase::parseToASTNode("znotation B { node type: T [nodeStyle: bareText] }\nzgraph g: B {}"));
    // Both A and B remain known, because convert keeps earlier declarations that parse would
    // clear.
    EXPECT_TRUE(parser.dynamicNotations.contains("A") && parser.dynamicNotations.contains("B"));
}

// Each text fails with a syntax error somewhere in its body. The seeded counters, the log and the
// declared notations must all be exactly as they were before the read, including the warnings that
// the unknown type Nope would have logged.
TEST(ZGraphParserTest, ASyntaxErrorAnywhereComesAloneAndLeavesTheBuilderAsItWas) {
    // The body is built while it is read: what was built before the error must not show.
    const char* const texts[] = {
        "zgraph g: IBIS { node a: Nope\n group x { node b: Question }\n edge a -> b\n node c: }",
        "zgraph g: IBIS { node a: Question [noSuchKey: 1]\n node b: Answer\n edge a -> b\n node a: Pro }",
        "znotation Z { node type: T }\nzgraph g: Z { group x { node a: T\n edge a -> a\n } node b: T [",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        RecordingParser parser(5, 7);
        try {
            (void)parser.parse(text);
            ADD_FAILURE() << "no error";
        } catch (const ZError& error) {
            EXPECT_EQ(error.case_(), ZError::Case::parsingError) << error.description();
        }
        // No warning survives, though the first text has an unknown node type before its error.
        EXPECT_EQ(parser.logger.lines, Lines{});
        EXPECT_EQ(parser.edgeIds, 5);
        EXPECT_EQ(parser.groupIds, 7);
        EXPECT_TRUE(parser.dynamicNotations.empty());
    }
}

// Each body contains a failed edit; the first parse shows that failure alone. Each body is then
// read again with a duplicate node or an undefined edge end appended, so the syntax error must
// win.
TEST(ZGraphParserTest, AfterAFailedEditTheReadingStillKnowsEveryNodeStated) {
    // Edges name nodes stated before and after an edit failed: the failed edit is what is reported,
    // while a duplicate or an undefined node found later is the syntax error that wins.
    const std::string laterDuplicate = "Duplicate node: 'a' is already defined";
    const std::string laterUndefined = "Undefined node: 'c' must be defined before use in an edge";
    struct Case {
        const char* what;
        const char* body;
        ZError error;
    };
    const Case cases[] = {
        {"a node's value", "node a: Question [noSuchKey: 1]\n node b: Answer\n edge a -> b\n edge b -> a",
         ZError::attributeNotFound(AttributeId("noSuchKey"))},
        {"a group's opening", "node a: Question\n group a { node b: Answer }\n edge a -> b\n edge b -> a",
         ZError::idCollision("a")},
        {"a graph value", "node a: Question\n noSuchKey: 1\n node b: Answer\n edge a -> b",
         ZError::attributeNotFound(AttributeId("noSuchKey"))},
        {"a node's id", "node a: Question\n group g {}\n node g: Answer\n edge g -> a", ZError::idCollision("g")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingParser built;
        expectError([&] { (void)built.parse(std::string("zgraph d: IBIS { ") + c.body + " }"); }, c.error);
        // Both follow-ups only fail if the read still counted the nodes stated before and after
        // the failed edit; node a, for example, is already defined even though its own edit
        // failed.
        for (const auto& [then, message] : {std::pair{"node a: Pro", laterDuplicate}, {"edge a -> c", laterUndefined}}) {
            SCOPED_TRACE(then);
            RecordingParser parser;
            try {
                (void)parser.parse(std::string("zgraph d: IBIS { ") + c.body + "\n " + then + " }");
                ADD_FAILURE() << "no error";
            } catch (const ZError& error) {
                EXPECT_EQ(error.case_(), ZError::Case::parsingError);
                EXPECT_NE(error.description().find(message), std::string::npos) << error.description();
            }
        }
    }
}

// The failed edit on node b is thrown only after the whole text parsed, trailing text included.
// The log keeps the trailing-text warning first, then node a's warning from before the failed
// edit, and nothing for node c after it.
TEST(ZGraphParserTest, AFailedEditIsReportedAfterTheTextParsesWithWhatWasLoggedBeforeIt) {
    RecordingParser parser;
    expectError([&] {
        (void)parser.parse(
            "zgraph g: IBIS { node a: Nope\n node b: Question [noSuchKey: 1]\n node c: Nope }\nnode d: x");
    }, ZError::attributeNotFound(AttributeId("noSuchKey")));
    EXPECT_EQ(parser.logger.lines,
              (Lines{"WARN: [Parser] \u26a0\ufe0f Text after the end of the document is ignored (line 4)",
                     "WARN: [Parser] Node 'a': \u26a0\ufe0f Node type 'Nope' not found"}));
}
