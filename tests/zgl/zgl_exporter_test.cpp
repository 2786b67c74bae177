// The document writer: byte-exact documents for the worked example and the edge cases, and the
// refusals that keep unreadable text from being written.
#include "zgl/zgl_exporter.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/zgraph.hpp"
#include "notation/transform_pipeline.hpp"
#include "notations/registry/notation_registry.hpp"
#include "zgl/lexer.hpp"
#include "zgl/writer_documents.hpp"
#include "zgl/zgraph_parser.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

using namespace zgraph;
using Notations::NotationRegistry;

namespace {

// Installs a built-in notation by registry key onto a graph with the standard definitions. The key
// must name a built-in entry, since the result of entry() is dereferenced.
ZGraph installed(const std::string& key) {
    return NotationRegistry::builtIn().entry(key)->install(ZGraph().defineStandardAttributes());
}

// The default id "g" is the one the expected documents below name in their header, as in "zgraph
// g: IBIS".
ZGraph ibis(const std::string& id = "g") {
    return installed("IBIS").setGraphAttribute(Attributes::Group::Id().attribute(id));
}

std::string exported(const ZGraph& graph) { return ZGLExporter().export_(graph); }

// Every token of a written document must be one the lexer knows. A token of type unknown would
// mean the writer produced text that the reader cannot tokenise.
void expectLexesClean(const std::string& document) {
    Lexer lexer(document);
    for (const Token& token : lexer.scanTokens())
        EXPECT_NE(token.type, TokenType::unknown) << document;
}


// Edges are added as the model adds them: the only edge type between the two node types.
ZGraph withEdge(ZGraph graph, const char* id, const char* from, const char* to, const char* type) {
    // Both end types are read from the graph, so both nodes must have been added before the edge.
    const NodeTypeId fromType = graph.nodeType(NodeId(from));
    const NodeTypeId toType = graph.nodeType(NodeId(to));
    return std::move(graph).add(Edge(id, NodeId(from), NodeId(to)), EdgeType(EdgeTypeId(type), fromType, toType));
}

TEST(ZGLExporterTest, WritesTheWorkedExample) {
    ZGraph graph =
        ibis("demo")
            .setGraphAttribute(Attributes::Group::label().attribute("Demo"))
            .setGraphAttribute(Attributes::Group::comment().attribute("Converted from a legacy document"))
            .setGraphAttribute(Attributes::Group::qualityChecks().attribute("treeStructure"))
            .add(NodeId("q1"), NodeTypeId("Question"))
            .set(NodeId("q1"), Attributes::Node::label().attribute("Why?"))
            .add(NodeId("a1"), NodeTypeId("Answer"))
            .set(NodeId("a1"), Attributes::Node::label().attribute("Because"))
            .set(NodeId("a1"), Attributes::Node::fontsize().attribute(20.0))
            .set(NodeId("a1"), Attributes::Node::trailingComment().attribute("main answer"))
            .add(Group("g1"), Group::root())
            .set(Group("g1"), Attributes::Group::label().attribute("Details"))
            .add(NodeId("p1"), NodeTypeId("Pro"), Group("g1"))
            .set(NodeId("p1"), Attributes::Node::label().attribute("Good \"idea\""));
    // withEdge takes the graph by value, so it is moved in and the result is assigned back to the
    // same variable.
    graph = withEdge(std::move(graph), "e1", "q1", "a1", "answered_by");
    graph = withEdge(std::move(graph), "e2", "a1", "p1", "supports");
    graph = std::move(graph).set(EdgeId("e2"), Attributes::Edge::headLabel().attribute("main path"));
    const std::string document = exported(graph);
    // The expected bytes are held in WriterDocuments::workedExample. They cover the header label
    // and comment, the quality check, a node font size, a trailing comment, the group g1 and the
    // escaped quotes in p1's label.
    EXPECT_EQ(document, test_support::WriterDocuments::workedExample);
    expectLexesClean(document);
    // Writing the same graph a second time must give identical bytes.
    EXPECT_EQ(exported(graph), document);
}

// For each registry key, with id "g" and the notation set to that key, no znotation block is
// written. Only the header, with its empty label quoted as "", and the closing brace remain; for
// IBIS that is "zgraph g: IBIS \"\" {\n}\n".
TEST(ZGLExporterTest, AFreshGraphOfEveryRegistryKeyIsTheHeaderAndTheClosingBrace) {
    for (const auto& row : NotationRegistry::builtIn().entries()) {
        const ZGraph graph = installed(row.id)
                                 .setGraphAttribute(Attributes::Group::Id().attribute("g"))
                                 .setGraphAttribute(Attributes::Group::notation().attribute(row.id));
        const std::string document = exported(graph);
        EXPECT_EQ(document, "zgraph g: " + row.id + " \"\" {\n}\n") << row.id;
        EXPECT_EQ(exported(graph), document) << row.id;
    }
}

// Each case puts one text where the writer would need a single identifier. The writer must throw
// conversionError naming exactly that text with "ZGL identifier", rather than write something that
// reads back differently.
TEST(ZGLExporterTest, RefusesTextsThatDoNotReadBackAsOneIdentifier) {
    struct Case {
        const char* what;
        ZGraph graph;
        std::string text;
    };
    // The quote would end the id and the brace and "node" would start new tokens, so writing this
    // id as is would splice a second block into the document.
    const std::string spliced = "x\" { node y: T";
    const Case cases[] = {
        {"spliced node id", ibis().add(NodeId(spliced), NodeTypeId("Question")), spliced},
        {"keyword node id", ibis().add(NodeId("node"), NodeTypeId("Question")), "node"},
        {"empty graph id", ibis(""), ""},
        {"graph id with a blank", ibis("a b"), "a b"},
        {"group id", ibis().add(Group("g 1")), "g 1"},
        {"node type of a second node",
         ibis().add(NodeTypeId("T 1")).add(NodeId("m"), NodeTypeId("T 1")).add(NodeId("n"), NodeTypeId("T 1")), "T 1"},
        // A second edge type between the same node types makes the first one written.
        {"edge type",
         withEdge(ibis()
                      .add(EdgeType(EdgeTypeId("e 1"), NodeTypeId("Question"), NodeTypeId("Question")))
                      .add(EdgeType(EdgeTypeId("e2"), NodeTypeId("Question"), NodeTypeId("Question")))
                      .add(NodeId("m"), NodeTypeId("Question"))
                      .add(NodeId("n"), NodeTypeId("Question")),
                  "e1", "m", "n", "e 1"),
         "e 1"},
        {"extension", ibis().setGraphAttribute(Attributes::Group::extensions().attribute("Annotation, x y")), "x y"},
    };
    // If export returns at all, the case failed, and the written document is printed to show what
    // got through.
    for (const Case& c : cases) {
        try {
            const std::string document = exported(c.graph);
            ADD_FAILURE() << c.what << " written:\n" << document;
        } catch (const ZError& error) {
            EXPECT_EQ(error, ZError::conversionError(c.text, "ZGL identifier")) << c.what << ": " << error.description();
        }
    }
}

TEST(ZGLExporterTest, RefusesAnExtensionNamedTwice) {
    // Written as stored, the list would not read back: the second install of Annotation fails.
    EXPECT_THROW((void)ZGraphParser<>().parse("zgraph g: IBIS, Annotation, Annotation \"\" {\n}\n"), ZError);
    // Each list names Annotation twice once empty pieces are dropped. The second list shows that a
    // repeat is caught even with a blank before the second name, and the third repeats a name that
    // is not Annotation.
    for (const char* extensions : {"Annotation,Annotation", ",Annotation,, Annotation,", "Other,Annotation,Other"}) {
        try {
            const std::string document =
                exported(ibis().setGraphAttribute(Attributes::Group::extensions().attribute(extensions)));
            ADD_FAILURE() << extensions << " written:\n" << document;
        } catch (const ZError& error) {
            // The error quotes the list exactly as stored, not as it would have been written.
            EXPECT_EQ(error, ZError::conversionError(extensions, "ZGL extension list")) << error.description();
        }
    }
}

TEST(ZGLExporterTest, RefusesATransformedGraph) {
    // A graph marked as having gone through the foldGroups step is refused. EXPECT_THROW checks
    // only the exception type, so the second export is caught to compare its case.
    const ZGraph graph = marking(ibis(), {StepIds::foldGroups()});
    EXPECT_THROW((void)exported(graph), ZError);
    try {
        (void)exported(graph);
    } catch (const ZError& error) {
        EXPECT_EQ(error.case_(), ZError::Case::documentExportOfTransformedGraph);
    }
}

TEST(ZGLExporterTest, WritesTheHeaderFromIdExtensionsLabelAndComments) {
    struct Case {
        const char* what;
        ZGraph graph;
        const char* document;
    };
    // For the extensions, ",Annotation,, Other," is split on commas and its empty pieces are
    // dropped. Each piece is then written after ", " keeping its own leading blank, hence
    // "Annotation,  Other". The label's quote and backslash are escaped. The byte 0xFF, not valid
    // UTF-8, is replaced by U+FFFD (EF BF BD).
    const Case cases[] = {
        {"extensions lose empty pieces but keep blanks",
         ibis().setGraphAttribute(Attributes::Group::extensions().attribute(",Annotation,, Other,")),
         "zgraph g: IBIS, Annotation,  Other \"\" {\n}\n"},
        {"label escaped",
         ibis().setGraphAttribute(Attributes::Group::label().attribute("a \"b\" \\ c")),
         "zgraph g: IBIS \"a \\\"b\\\" \\\\ c\" {\n}\n"},
        {"ill-formed label repaired",
         ibis().setGraphAttribute(Attributes::Group::label().attribute(std::string("a\xff") + "b")),
         "zgraph g: IBIS \"a\xEF\xBF\xBD" "b\" {\n}\n"},
        {"leading and trailing comments",
         ibis()
             .setGraphAttribute(Attributes::Group::comment().attribute("one\n\n// two\n"))
             .setGraphAttribute(Attributes::Group::trailingComment().attribute("end")),
         "// one\n\n// two\n\nzgraph g: IBIS \"\" {  // end\n}\n"},
        {"comment with line breaks and a header in it",
         ibis().setGraphAttribute(Attributes::Group::comment().attribute("a\rb\r\nzgraph x {")),
         "// a\rb\n// zgraph x {\nzgraph g: IBIS \"\" {\n}\n"},
    };
    // In the comment cases, each line gets "// " unless it already starts with it, and empty lines
    // stay empty. A lone "\r" stays inside its line, while "\r\n" becomes a line break. A comment
    // line reading "zgraph x {" is written as a comment, and the trailing comment follows the
    // opening brace after two blanks.
    for (const Case& c : cases) {
        const std::string document = exported(c.graph);
        EXPECT_EQ(document, c.document) << c.what;
        expectLexesClean(document);
    }
}

TEST(ZGLExporterTest, GraphLinesAreMeasuredAgainstTheNotationBaseline) {
    // Installing the impact map sets "Left to Right"; the default "Top to Bottom" must be written.
    const ZGraph impact = installed("ImpactMapping")
                              .setGraphAttribute(Attributes::Group::Id().attribute("g"))
                              .setGraphAttribute(Attributes::Group::notation().attribute("ImpactMapping"))
                              .setGraphAttribute(Attributes::Group::layoutDirection().attribute(LayoutDirection::topToBottom));
    // Graph lines are compared with what the install left rather than with the definition default.
    // ImpactMapping installs "Left to Right", so the default "Top to Bottom" differs from it and
    // is written, followed by an empty line.
    EXPECT_EQ(exported(impact), "zgraph g: ImpactMapping \"\" {\n\tlayoutdirection: \"Top to Bottom\"\n\n}\n");
    // A node-target value on the graph level is written on the nodes, not as a graph line.
    const ZGraph nodeLevel = ibis()
                                 .setGraphAttribute(Attributes::Node::fontsize().attribute(30.0))
                                 .add(NodeId("q"), NodeTypeId("Question"));
    // The fontsize set on the graph turns up on node q's own list as 30.0, and no graph line is
    // written for it.
    EXPECT_EQ(exported(nodeLevel), "zgraph g: IBIS \"\" {\n\tnode q: Question [fontsize: 30.0]\n}\n");
}

TEST(ZGLExporterTest, WritesGroupsWithInheritedLabelsFoldingAndColours) {
    const ZGraph graph = ibis()
                             .setGraphAttribute(Attributes::Group::label().attribute("Top"))
                             .add(Group("outer"), Group::root())
                             .set(Group("outer"), Attributes::Group::isFolded().attribute(true))
                             .set(Group("outer"), Attributes::Group::backgroundColor().attribute(ZColor::red()))
                             .add(Group("inner"), Group("outer"))
                             .set(Group("inner"), Attributes::Group::backgroundColor().attribute(ZColor::black()))
                             .add(Group("open"), Group("outer"))
                             .set(Group("open"), Attributes::Group::isFolded().attribute(false))
                             .set(Group("open"), Attributes::Group::label().attribute("Open"))
                             .add(NodeId("q"), NodeTypeId("Question"), Group("outer"));
    const std::string document = exported(graph);
    // Labels and folding pass down from the enclosing group: inner has no label or folding of its
    // own and is written as a folded group labelled "Top". open sets both and is written as a
    // plain group "Open". A group's values and nodes come before its nested groups, each nested
    // group is preceded by an empty line, and colours carry eight hex digits with alpha.
    EXPECT_EQ(document, "zgraph g: IBIS \"Top\" {\n"
                        "\n"
                        "\tfolded group outer \"Top\" {\n"
                        "\t\tbackgroundcolor: \"#ff0000ff\"\n"
                        "\t\tnode q: Question\n"
                        "\n"
                        "\t\tfolded group inner \"Top\" {\n"
                        "\t\t\tbackgroundcolor: \"#000000ff\"\n"
                        "\t\t}\n"
                        "\n"
                        "\t\tgroup open \"Open\" {\n"
                        "\t\t}\n"
                        "\t}\n"
                        "}\n");
    expectLexesClean(document);
}

TEST(ZGLExporterTest, WritesEdgesWithTheirTypeOnlyWhenItIsNotImplied) {
    ZGraph graph = ibis()
                       .add(NodeId("a"), NodeTypeId("Question"))
                       .add(NodeId("b"), NodeTypeId("Question"))
                       .addEdgeType("also_asks", "Question", "Question");
    graph = withEdge(std::move(graph), "e1", "a", "b", "also_asks");
    graph = std::move(graph).set(EdgeId("e1"), Attributes::Edge::label().attribute(""));
    // Between two Questions the type also_asks is written, while answered_by between Question and
    // Answer is left out in the root-level test below. The edge's own empty label is still written
    // as "", unlike an empty node label further down.
    EXPECT_EQ(exported(graph), "zgraph g: IBIS \"\" {\n"
                               "\tnode a: Question\n"
                               "\tnode b: Question\n"
                               "\tedge a -> b: also_asks \"\"\n"
                               "}\n");
}

// The line of the document that begins with the text after its indentation; empty when none does.
std::string lineStarting(const std::string& document, const std::string& start) {
    // The search includes the tab, so only an indented line matches, and at + 1 skips that tab. If
    // no newline follows, find gives npos and substr takes the rest of the document. Only the
    // first matching line is returned.
    const auto at = document.find("\t" + start);
    if (at == std::string::npos) return {};
    return document.substr(at + 1, document.find('\n', at) - at - 1);
}

TEST(ZGLExporterTest, AnEdgeCarriesTheEdgeValuesOfTheDeepestGroupHoldingBothEnds) {
    // outer (pen width 2) holds inner (3), side and x; apart (4) stands beside outer.
    ZGraph graph = ibis()
                       .addEdgeType("also_asks", "Question", "Question")
                       .add(Group("outer"), Group::root())
                       .add(Group("inner"), Group("outer"))
                       .add(Group("side"), Group("outer"))
                       .add(Group("apart"), Group::root())
                       .set(Group("outer"), Attributes::Edge::penwidth().attribute(2.0))
                       .set(Group("inner"), Attributes::Edge::penwidth().attribute(3.0))
                       .set(Group("apart"), Attributes::Edge::penwidth().attribute(4.0));
    // i1 and i2 go in inner, s in side, x directly in outer and p in apart.
    for (const auto& [node, group] : {std::pair("i1", "inner"), std::pair("i2", "inner"), std::pair("s", "side"),
                                      std::pair("x", "outer"), std::pair("p", "apart")})
        graph = std::move(graph).add(NodeId(node), NodeTypeId("Question"), Group(group));
    const struct {
        const char* id;
        const char* from;
        const char* to;
        const char* list; // what the edge line ends with
    } cases[] = {
        {"e1", "i1", "i2", "[penwidth: 3.0]"}, // one group holds both
        {"e2", "i1", "s", "[penwidth: 2.0]"},  // sibling groups
        {"e3", "s", "i1", "[penwidth: 2.0]"},
        {"e4", "i1", "x", "[penwidth: 2.0]"},  // a group and one enclosing it
        {"e5", "x", "i2", "[penwidth: 2.0]"},
        {"e6", "i1", "p", "also_asks"},        // only the root group holds both
    };
    for (const auto& c : cases)
        graph = withEdge(std::move(graph), c.id, c.from, c.to, "also_asks");
    const std::string document = exported(graph);
    // Each edge line is checked by its end only. e6 has nothing after its type, because only the
    // root holds both ends and the root sets no pen width; apart's 4.0 is not used.
    for (const auto& c : cases) {
        const std::string line = lineStarting(document, std::string("edge ") + c.from + " -> " + c.to);
        EXPECT_TRUE(line.ends_with(c.list)) << c.id << ": " << line;
    }
}

// An edge's label is its own where it has one, else what its deepest common group gives it; the
// edges of one group, and of one type, share their outer values and must not share their own.
TEST(ZGLExporterTest, AnEdgeWritesItsOwnLabelOrTheOneItsGroupGivesIt) {
    ZGraph graph = ibis()
                       .addEdgeType("also_asks", "Question", "Question")
                       .add(Group("named"), Group::root())
                       .set(Group("named"), Attributes::Edge::label().attribute("from group"));
    for (const char* node : {"a", "b"}) graph = std::move(graph).add(NodeId(node), NodeTypeId("Question"), Group("named"));
    for (const char* node : {"c", "d"}) graph = std::move(graph).add(NodeId(node), NodeTypeId("Question"));
    const struct {
        const char* id;
        const char* from;
        const char* to;
        const char* ownLabel; // none for nullptr
        const char* line;
    } cases[] = {
        {"e1", "a", "b", nullptr, "edge a -> b: also_asks \"from group\""},
        {"e2", "b", "a", "own", "edge b -> a: also_asks \"own\""},
        {"e3", "a", "b", nullptr, "edge a -> b: also_asks \"from group\""},
        {"e4", "c", "d", "own", "edge c -> d: also_asks \"own\""},
        {"e5", "d", "c", nullptr, "edge d -> c: also_asks"},
        {"e6", "c", "d", "other", "edge c -> d: also_asks \"other\""},
    };
    for (const auto& c : cases) {
        graph = withEdge(std::move(graph), c.id, c.from, c.to, "also_asks");
        if (c.ownLabel != nullptr) graph = std::move(graph).set(EdgeId(c.id), Attributes::Edge::label().attribute(c.ownLabel));
    }
    const std::string document = exported(graph);
    // The search resumes one past each match, so the identical lines of e1 and e3 must both be
    // present. All six lines must also appear in the order the edges were added.
    std::size_t at = 0;
    for (const auto& c : cases) {
        at = document.find(std::string("\t") + c.line + "\n", at);
        ASSERT_NE(at, std::string::npos) << c.id << " in\n" << document;
        ++at;
    }
}

TEST(ZGLExporterTest, WritesEachNodesTypeAfterEditsThatMoveItsTypeEntry) {
    // Retyping and removing nodes leave type entries away from their nodes' vertices.
    ZGraph graph = ibis()
                       .add(NodeId("a"), NodeTypeId("Question"))
                       .add(NodeId("b"), NodeTypeId("Answer"))
                       .add(NodeId("c"), NodeTypeId("Question"))
                       .add(NodeId("d"), NodeTypeId("Answer"));
    graph = std::move(graph).setNodeType(NodeId("a"), NodeTypeId("Answer")).setNodeType(NodeId("c"), NodeTypeId("Answer"));
    graph = std::move(graph).delete_(NodeId("b")).add(NodeId("e"), NodeTypeId("Question"));
    const std::string document = exported(graph);
    // Each remaining node must be written with its current type: a, c and d as Answer, and the
    // later-added e as Question.
    for (const NodeId& node : graph.nodes()) {
        const std::string line = "\tnode " + node.id.str() + ": " + graph.nodeType(node).id.str() + "\n";
        EXPECT_NE(document.find(line), std::string::npos) << line << document;
    }
}

TEST(ZGLExporterTest, WritesAFallbackEdgeTypeAsNoType) {
    ZGraph graph = ibis().add(NodeId("a"), NodeTypeId("Question")).add(NodeId("b"), NodeTypeId("Pro"));
    // ensureUnknownEdgeType returns the graph together with a fallback type between Question and
    // Pro. An edge of that type is written as a bare "edge a -> b", with no type name.
    auto [withFallback, fallback] = std::move(graph).ensureUnknownEdgeType(NodeTypeId("Question"), NodeTypeId("Pro"));
    graph = std::move(withFallback).add(Edge("e1", NodeId("a"), NodeId("b")), fallback);
    EXPECT_EQ(exported(graph), "zgraph g: IBIS \"\" {\n\tnode a: Question\n\tnode b: Pro\n\tedge a -> b\n}\n");
}

TEST(ZGLExporterTest, WritesANodeInNoGroupAtRootLevel) {
    ZGraph graph = ibis()
                       .add(NodeId("a"), NodeTypeId("Question"))
                       .add(NodeId("b"), NodeTypeId("Answer"))
                       .add(NodeId("c"), NodeTypeId("Question"));
    // After removeFromSubgraph, b belongs to no group, as the assert shows. It is still written at
    // root level in node order, and its edge leaves out answered_by because that type is implied.
    graph = std::move(graph).removeFromSubgraph(NodeId("b"));
    ASSERT_FALSE(graph.group(NodeId("b")));
    graph = withEdge(std::move(graph), "e1", "a", "b", "answered_by");
    const std::string document = exported(graph);
    EXPECT_EQ(document, "zgraph g: IBIS \"\" {\n"
                        "\tnode a: Question\n"
                        "\tnode b: Answer\n"
                        "\tnode c: Question\n"
                        "\tedge a -> b\n"
                        "}\n");
}

TEST(ZGLExporterTest, WritesAGroupWithNoParentAtRootLevelWithItsContent) {
    const ZGraph graph = ibis().add(Group("loose")).add(NodeId("a"), NodeTypeId("Question"), Group("loose"));
    // A group added without a parent is written under the root, with its node inside, after an
    // empty line.
    EXPECT_EQ(exported(graph), "zgraph g: IBIS \"\" {\n\n\tgroup loose \"\" {\n\t\tnode a: Question\n\t}\n}\n");
}

TEST(ZGLExporterTest, SortsAttributesByKeyAndQuotesValuesByTheValueRule) {
    const ZGraph graph = ibis()
                             .add(NodeId("a"), NodeTypeId("Question"))
                             .set(NodeId("a"), Attributes::Node::fontsize().attribute(20.0))
                             .set(NodeId("a"), Attributes::Node::category().attribute("node"))
                             .set(NodeId("a"), Attributes::Node::backgroundColor().attribute(ZColor::red()));
    // Keys are sorted alphabetically whatever the order of the set calls. The colour and the text
    // are quoted, even "node", which is a keyword; the number 20.0 is written bare with one
    // decimal.
    EXPECT_EQ(exported(graph), "zgraph g: IBIS \"\" {\n\tnode a: Question [backgroundcolor: \"#ff0000ff\", category: \"node\", fontsize: 20.0]\n}\n");
}

TEST(ZGLExporterTest, WritesNodeLabelsOnlyWhenOwnAndNotEmpty) {
    const ZGraph graph = ibis()
                             .add(NodeId("a"), NodeTypeId("Question"))
                             .set(NodeId("a"), Attributes::Node::label().attribute(""))
                             .add(NodeId("b"), NodeTypeId("Question"))
                             .set(NodeId("b"), Attributes::Node::comment().attribute("first\n\nthird"))
                             .set(NodeId("b"), Attributes::Node::trailingComment().attribute("// as is"));
    // Node a's own empty label is not written. b's comment lines are written at the node's
    // indentation with "// " prefixed and the middle line left empty. The trailing comment already
    // starts with "//", so it is written as is after two blanks, with no second prefix.
    EXPECT_EQ(exported(graph), "zgraph g: IBIS \"\" {\n"
                               "\tnode a: Question\n"
                               "\t// first\n"
                               "\n"
                               "\t// third\n"
                               "\tnode b: Question  // as is\n"
                               "}\n");
}

} // namespace

TEST(ZGLExporterTest, IndentationStopsGrowingPastThirtyTwoLevelsAndTheTextReadsBackTheSame) {
    // Each level a group with a labelled node, a comment and a colour of its own, so that every
    // kind of line (group, value, comment, node, closing brace) is written at every depth.
    constexpr int depth = 40;
    ZGraph graph = ibis();
    // Each level's group is added under the previous level's group, so group g<level> sits level
    // tabs deep before any limit.
    Group parent = Group::root();
    for (int level = 1; level <= depth; ++level) {
        const Group group("g" + std::to_string(level));
        const NodeId node("n" + std::to_string(level));
        graph = std::move(graph).add(group, parent).set(group, Attributes::Group::backgroundColor().attribute(
                                                                   level % 2 ? ZColor::red() : ZColor::black()));
        graph = std::move(graph)
                    .add(node, NodeTypeId("Question"), group)
                    .set(node, Attributes::Node::label().attribute(node.id))
                    .set(node, Attributes::Node::comment().attribute("// at " + std::to_string(level)));
        parent = group;
    }
    const std::string document = exported(graph);

    std::size_t deepest = 0;
    std::size_t linesAtTheStop = 0;
    for (std::string_view rest = document; !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        // min keeps remove_prefix in range for a last line with no newline after it.
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        // find_first_not_of gives npos for an empty or all-tab line, and min turns that into the
        // line's length.
        const std::size_t tabs = std::min(line.size(), line.find_first_not_of('\t'));
        deepest = std::max(deepest, tabs);
        linesAtTheStop += tabs == 32;
    }
    // Without a limit, the line "group g40" would need 40 tabs. Capped, no line goes deeper than
    // 32, as the search below for g40 confirms.
    EXPECT_EQ(deepest, 32u);
    // The lines of the groups from level 32 on: their own line, value, comment, node and brace
    // (nodes and values of level 31 are at 32 too).
    EXPECT_GT(linesAtTheStop, static_cast<std::size_t>(5 * (depth - 32)));
    EXPECT_NE(document.find("\n" + std::string(32, '\t') + "group g40 \"\" {\n"), std::string::npos) << document;

    // The same text indented to the full depth of every line, as it was written before the stop.
    std::string fullyIndented;
    std::size_t level = 0;
    for (std::string_view rest = document; !rest.empty();) {
        std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        line.remove_prefix(std::min(line.size(), line.find_first_not_of('\t')));
        if (line.starts_with("}")) --level;
        if (!line.empty()) fullyIndented += std::string(level, '\t');
        fullyIndented.append(line) += '\n';
        if (line.ends_with("{")) ++level;
    }
    // The cap must actually have changed the text; otherwise the comparison of the two parses
    // below would prove nothing.
    ASSERT_NE(fullyIndented, document);
    const ZGraph read = ZGraphParser<>().parse(document);
    // The capped text and the fully indented text read to equal graphs, so indentation carries no
    // meaning for the parser.
    EXPECT_EQ(read, ZGraphParser<>().parse(fullyIndented));
    // The group nesting read back is the one built, even though the cap flattened the indentation
    // of levels 32 to 40.
    EXPECT_EQ(read.groupStructure(), graph.groupStructure());
    // Writing the read graph again gives the same bytes as the first export.
    EXPECT_EQ(exported(read), document);
}
