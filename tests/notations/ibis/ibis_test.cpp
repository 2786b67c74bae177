// IBIS installed into a graph: its types, the looks of its node types, its graph attributes, its
// registry row, and what a failed install leaves behind.
#include "notations/ibis/ibis.hpp"

#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/registry/notation_registry.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using Notations::Ibis;
using zgraph::test_support::expectError;

namespace {

// The four node type ids, in the order the installed graph must list them (checked at the first
// test's first line).
const NodeTypeId Question("Question");
const NodeTypeId Answer("Answer");
const NodeTypeId Pro("Pro");
const NodeTypeId Con("Con");

// Each call installs IBIS into a new empty ZGraph, so every test, and every call within a test,
// compares installs that share no graph.
ZGraph installed() {
    return Ibis::addNotation(ZGraph());
}

// One expected row per node type: the type id, the exact `node.style` text and the exact
// `node.minWidth` text, all compared as stored strings.
struct Look {
    const char* type;
    const char* style;
    const char* minWidth;
};

// The cards of the four types: light colours with alpha, the glyph and the type id as written.
const Look looks[] = {
    {"Question",
     "bg{a{box|#f0ebffff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#6038d0ff}|o{abar{4.0|#6038d0ff}|pad{4.0,12.0,"
     "6.0,"
     "8.0|v{4.0|tbdg{?|Question|#6038d0ff},txt{#301878ff}}}}}}}",
     "94.98"},
    {"Answer",
     "bg{a{box|#fff8e8ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#c08820ff}|o{abar{4.0|#c08820ff}|pad{4.0,12.0,"
     "6.0,"
     "8.0|v{4.0|tbdg{!|Answer|#c08820ff},txt{#784808ff}}}}}}}",
     "82.23"},
    {"Pro",
     "bg{a{box|#ebfff2ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#20a048ff}|o{abar{4.0|#20a048ff}|pad{4.0,12.0,"
     "6.0,"
     "8.0|v{4.0|tbdg{+|Pro|#20a048ff},txt{#085828ff}}}}}}}",
     "63.12"},
    {"Con",
     "bg{a{box|#ffebebff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#d03048ff}|o{abar{4.0|#d03048ff}|pad{4.0,12.0,"
     "6.0,"
     "8.0|v{4.0|tbdg{\xE2\x88\x92|Con|#d03048ff},txt{#881028ff}}}}}}}",
     "63.12"},
};

} // namespace

// Checks the notation's edge table in declaration order, then the different order the installed
// type graph reports, and that installing adds no nodes and no edge defaults.
TEST(Ibis, InstallsTheFourNodeTypesAndSevenEdgeTypesOfItsTables) {
    const ZGraph graph = installed();
    EXPECT_EQ(graph.nodeTypes(), (std::vector<NodeTypeId>{Question, Answer, Pro, Con}));
    const std::vector<EdgeType> table{
        EdgeType(EdgeTypeId("question_questions_question"), Question, Question),
        EdgeType(EdgeTypeId("answer_questions_question"), Answer, Question),
        EdgeType(EdgeTypeId("pro_questions_question"), Pro, Question),
        EdgeType(EdgeTypeId("con_questions_question"), Con, Question),
        EdgeType(EdgeTypeId("answered_by"), Question, Answer),
        EdgeType(EdgeTypeId("supports"), Answer, Pro),
        EdgeType(EdgeTypeId("objects_to"), Answer, Con),
    };
    // Compares id, from and to field by field and streams the index so a failure names the row;
    // the ASSERT on size returns only from the lambda, so the test goes on after a size mismatch.
    auto expectSame = [](const std::vector<EdgeType>& actual, const std::vector<EdgeType>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].id, expected[i].id) << i;
            EXPECT_EQ(actual[i].from, expected[i].from) << i;
            EXPECT_EQ(actual[i].to, expected[i].to) << i;
        }
    };
    // The notation's own list keeps the declaration order of `table`.
    expectSame(Ibis::EdgeTypes::all(), table);
    // The type graph lists edge types by their source's place, each source's in the order added.
    const std::vector<EdgeType> edgeTypes = graph.edgeTypes();
    // Worked order: the sources by place are Question, Answer, Pro, Con; Question's edges are
    // table[0] and table[4], Answer's are table[1], table[5] and table[6], Pro's is table[2] and
    // Con's is table[3], which gives 0, 4, 1, 5, 6, 2, 3.
    expectSame(edgeTypes, {table[0], table[4], table[1], table[5], table[6], table[2], table[3]});
    // Installing adds only types and their defaults, never nodes.
    EXPECT_EQ(graph.nodes().size(), 0u);
    // No edge type gets any attribute default; only node types are drawn.
    for (const EdgeType& type : edgeTypes)
        EXPECT_TRUE(graph.ads().getAllAttributes(type.id.id, AttributeTarget::edge).empty()) << type.id.id;
}

// For each node type, checks the five stored attributes and that the style text parses and prints
// back unchanged.
TEST(Ibis, DrawsEveryNodeTypeAsAnAccentStripCard) {
    const ZGraph graph = installed();
    // Counts the rows across all types; four types times five attributes gives the 20 checked at
    // the end.
    std::size_t values = 0;
    for (const Look& look : looks) {
        // Defaults are looked up by the type's id as a plain string, with the node target.
        const ValueTable table = graph.ads().getAllAttributes(look.type, AttributeTarget::node);
        values += table.size();
        // The whole ValueTable is compared, so row order, each id and each value string must match
        // exactly; the font size is stored as the text "13.0".
        EXPECT_EQ(table, (ValueTable{{AttributeId("node.nodeStyle"), "presetLayout"},
                                     {AttributeId("node.style"), look.style},
                                     {AttributeId("node.fontsize"), "13.0"},
                                     {AttributeId("node.fontname"), "DM Sans"},
                                     {AttributeId("node.minWidth"), look.minWidth}}))
            << look.type;
        // The stored card reads back as the tree it was written from.
        const NodeTypeId type(std::string(look.type));
        // Reads the type's style default through the graph, parses it as a NodeStyleLayout and
        // prints it again; equality means the stored text is already in the form the printer
        // writes.
        EXPECT_EQ(
            fromString<NodeStyleLayout>(graph.get(type, Attributes::Node::style().asDefinition())).asString(),
            look.style);
    }
    // The total of 20 rows found across all four types.
    EXPECT_EQ(values, 20u);
}

// Installing writes the diagram logic and no layout direction; on a graph that has both, it
// overwrites the logic and keeps the direction.
TEST(Ibis, SetsNoLogicAndLeavesTheLayoutDirection) {
    // A fresh install stores the text "None" for the diagram logic.
    EXPECT_EQ(installed().getGraphAttribute(Attributes::Group::diagramLogic()), "None");
    // The diagram logic is the only graph attribute on a fresh install, so no layout direction is
    // written.
    EXPECT_EQ(installed().getGraphAttributes(), (ValueTable{{AttributeId("graph.diagramLogic"), "None"}}));

    // A graph carrying a different logic and a layout direction, so the test can tell which of the
    // two the install replaces.
    const ZGraph before =
        ZGraph()
            .setGraphAttribute(Attributes::Group::diagramLogic().attribute(DiagramLogic::sufficientCause))
            .setGraphAttribute(Attributes::Group::layoutDirection().attribute(LayoutDirection::leftToRight));
    // Installing onto the prepared graph, which is left as it was.
    const ZGraph after = Ibis::addNotation(before);
    // The earlier sufficient-cause logic is replaced by "None".
    EXPECT_EQ(after.getGraphAttribute(Attributes::Group::diagramLogic()), "None");
    // The layout direction set beforehand survives unchanged.
    EXPECT_EQ(after.getGraphAttribute(Attributes::Group::layoutDirection()), "Left to Right");
}

// Each colour accessor has a fixed id and light hex, and a dark hex derived from that light value.
TEST(Ibis, ColoursHaveTheirIdsAndLightValues) {
    // Holds references to the colours; the final check shows that an accessor returns the same
    // object on every call, so these references stay valid through the loop.
    struct Row {
        const SemanticColor& color;
        const char* id;
        const char* light;
    };
    const Row rows[] = {
        {Ibis::questionFill(), "ibis.question.fill", "#f0ebff"},
        {Ibis::questionBorder(), "ibis.question.border", "#6038d0"},
        {Ibis::questionText(), "ibis.question.text", "#301878"},
        {Ibis::answerFill(), "ibis.answer.fill", "#fff8e8"},
        {Ibis::answerBorder(), "ibis.answer.border", "#c08820"},
        {Ibis::answerText(), "ibis.answer.text", "#784808"},
        {Ibis::proFill(), "ibis.pro.fill", "#ebfff2"},
        {Ibis::proBorder(), "ibis.pro.border", "#20a048"},
        {Ibis::proText(), "ibis.pro.text", "#085828"},
        {Ibis::conFill(), "ibis.con.fill", "#ffebeb"},
        {Ibis::conBorder(), "ibis.con.border", "#d03048"},
        {Ibis::conText(), "ibis.con.text", "#881028"},
    };
    // Each of the twelve rows is checked against its id, its light hex and the derived dark hex.
    for (const Row& row : rows) {
        EXPECT_EQ(row.color.id(), row.id);
        EXPECT_EQ(row.color.lightHex(), row.light);
        // The test fixes no dark values; it only requires that each one is ColorMath::darkHex of
        // the light value.
        EXPECT_EQ(row.color.darkHex(), ColorMath::darkHex(row.light)) << row.id;
    }
    // Two calls return the same address, so each accessor gives one shared object rather than a
    // new one.
    EXPECT_EQ(&Ibis::questionFill(), &Ibis::questionFill());
}

// Checks that installs are deterministic, both as whole graphs and part by part.
TEST(Ibis, TwoInstallsGiveEqualGraphs) {
    const ZGraph first = installed();
    const ZGraph second = installed();
    // Whole-graph equality comes first; the part checks below narrow down which part differs if it
    // fails.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.nodeTypes(), second.nodeTypes());
    EXPECT_EQ(first.edgeTypes(), second.edgeTypes());
    EXPECT_EQ(first.ads().definitions, second.ads().definitions);
}

// A failing install throws, and the caller's graph compares equal to the copy taken beforehand.
TEST(Ibis, AFailedInstallLeavesTheCallersGraphAsItWas) {
    // Installed twice: the first node type already exists, and nothing after it is tried.
    const ZGraph once = installed();
    // A copy taken before the failing call, used to show the call left `once` unchanged.
    const ZGraph keptOnce = once;
    // The error names Question, the first node type the install tries to add.
    expectError([&] { (void)Ibis::addNotation(once); }, ZError::nodeTypeAlreadyExists(Question));
    // The graph passed in is unchanged after the throw.
    EXPECT_EQ(once, keptOnce);

    // A node named like a node type collides as the type is added.
    const ZGraph withNode = ZGraph().addNodeType("V").add(NodeId("Question"), NodeTypeId("V"));
    const ZGraph keptNode = withNode;
    // The collision is reported as an id collision on "Question", not as an existing node type.
    expectError([&] { (void)Ibis::addNotation(withNode); }, ZError::idCollision("Question"));
    EXPECT_EQ(withNode, keptNode);

    // An element named like an edge type collides only after the node types were added and drawn.
    const ZGraph withEdgeNamed = ZGraph()
                                     .addNodeType("V")
                                     .add(NodeId("a"), NodeTypeId("V"))
                                     .addEdgeType("link", "V", "V")
                                     .addEdge("answered_by", "link", "a", "a");
    const ZGraph keptEdge = withEdgeNamed;
    // The collision names the edge's id "answered_by".
    expectError([&] { (void)Ibis::addNotation(withEdgeNamed); }, ZError::idCollision("answered_by"));
    EXPECT_EQ(withEdgeNamed, keptEdge);
    // The node types added before the failure did not reach the caller's graph.
    EXPECT_FALSE(withEdgeNamed.has(Question));
}

// Pins every description and text of the notation exactly, including the non-ASCII punctuation
// written as byte escapes.
TEST(Ibis, TablesAndTextsByteForByte) {
    // Written with byte escapes: the em dash U+2014, the arrows U+2192, straight quotes.
    const std::vector<std::string> nodeDescriptions{
        "Questions are the key driver of IBIS. They are the starting point and can be connected to all other "
        "node types.",
        "An idea or answer for a question. Answers are evaluated through pro and con arguments.",
        "An argument in favour of an answer. Pros help evaluate and decide between competing answers.",
        "An argument against an answer. Cons help evaluate and decide between competing answers.",
    };
    // These follow the order of Ibis::EdgeTypes::all(), which is the declaration order and not the
    // order the installed graph reports.
    const std::vector<std::string> edgeDescriptions{
        "A question can raise a further question, enabling infinite depth of inquiry.",
        "An answer can raise a further question \xE2\x80\x94"
        " e.g., to probe its assumptions.",
        "A pro argument can raise a further question \xE2\x80\x94"
        " e.g., to test its validity.",
        "A con argument can raise a further question \xE2\x80\x94"
        " e.g., to explore how to overcome it.",
        "A question is answered by this idea or answer.",
        "This answer is supported by a pro argument.",
        "This answer is objected to by a con argument.",
    };
    // One definition for each node type, in the same order as NodeTypes::all().
    ASSERT_EQ(Ibis::NodeTypes::allDefinitions().size(), nodeDescriptions.size());
    for (std::size_t i = 0; i < nodeDescriptions.size(); ++i) {
        // Each definition wraps the node type at the same index.
        EXPECT_EQ(Ibis::NodeTypes::allDefinitions()[i].nodeType, Ibis::NodeTypes::all()[i]);
        EXPECT_EQ(Ibis::NodeTypes::allDefinitions()[i].description, nodeDescriptions[i]) << i;
    }
    // Built anew on every call, equal each time.
    const std::vector<EdgeTypeDefinition> definitions = Ibis::EdgeTypes::allDefinitions();
    const std::vector<EdgeTypeDefinition> again = Ibis::EdgeTypes::allDefinitions();
    // Both calls give the same count as the expected texts.
    ASSERT_EQ(definitions.size(), edgeDescriptions.size());
    ASSERT_EQ(again.size(), edgeDescriptions.size());
    for (std::size_t i = 0; i < edgeDescriptions.size(); ++i) {
        // Each definition wraps the edge type at the same index of EdgeTypes::all().
        EXPECT_EQ(definitions[i].edgeType, Ibis::EdgeTypes::all()[i]);
        EXPECT_EQ(definitions[i].description, edgeDescriptions[i]) << i;
        // The second call's result matches the first, entry by entry.
        EXPECT_EQ(again[i].edgeType, definitions[i].edgeType);
        EXPECT_EQ(again[i].description, definitions[i].description);
    }

    // The notation id is "Ibis", which differs from the registry key "IBIS" used below.
    EXPECT_EQ(Ibis::id(), NotationId("Ibis"));
    EXPECT_EQ(Ibis::description(), "Models arguments and decisions as Questions, Answers, Pros, and Cons, "
                                   "enabling structured exploration of any problem.");
    EXPECT_EQ(
        Ibis::purpose(),
        "Issue-Based Information Systems (IBIS) can display any conversation or thought process with just "
        "four node types \xE2\x80\x94 Questions, Answers/Ideas, Pros, and Cons. Adding questions to any "
        "other node lets you explore each part of the diagram in any depth needed, which makes IBIS well "
        "suited to \"wicked\" problems where the structure of the problem itself is under debate.");
    EXPECT_EQ(
        Ibis::whenToUse(),
        (std::vector<std::string>{
            "Mapping an open-ended question or wicked problem where several answers are worth comparing.",
            "Capturing a dialogue or group discussion so the branching arguments stay legible.",
            "Structuring a self-coaching or decision session: question \xE2\x86\x92 ideas \xE2\x86\x92 "
            "pros/cons \xE2\x86\x92 choice.",
            "Probing the assumptions behind an answer, a pro, or a con by attaching a follow-up question to "
            "it.",
        }));
    // Only one fixed substring of the history is required, so the rest of its wording may change.
    EXPECT_NE(Ibis::history().find("1970"), std::string::npos);
    // Exactly three references, each with a non-empty title and a URL that starts with the https
    // scheme.
    ASSERT_EQ(Ibis::references().size(), 3u);
    for (const NotationReference& reference : Ibis::references()) {
        EXPECT_FALSE(reference.title.empty());
        ASSERT_TRUE(reference.url.has_value());
        // The URL is streamed so a failure shows the offending value.
        EXPECT_TRUE(reference.url->starts_with("https://")) << *reference.url;
    }
}

// The registry entry found under the key "IBIS" must repeat every text, definition and installer
// of the Ibis notation.
TEST(Ibis, RegistryRowIbisUnderTheKeyIBIS) {
    const auto& registry = Notations::NotationRegistry::builtIn();
    // Lookup uses the key "IBIS"; the last check of the first part shows that the entry id "Ibis"
    // finds nothing.
    const NotationEntry* entry = registry.entry("IBIS");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, NotationId("Ibis"));
    EXPECT_EQ(entry->notation, Notation(NotationId("Ibis")));
    // noLogic is the enum value behind the stored "None" text.
    EXPECT_EQ(entry->diagramLogic, DiagramLogic::noLogic);
    EXPECT_EQ(entry->description, Ibis::description());
    EXPECT_EQ(entry->purpose, Ibis::purpose());
    EXPECT_EQ(entry->whenToUse, Ibis::whenToUse());
    EXPECT_EQ(entry->history, Ibis::history());
    EXPECT_EQ(entry->references, Ibis::references());
    // Four node type definitions, in the notation's own order.
    ASSERT_EQ(entry->nodeTypeDefinitions.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(entry->nodeTypeDefinitions[i].nodeType, Ibis::NodeTypes::all()[i]);
        EXPECT_EQ(entry->nodeTypeDefinitions[i].description,
                  Ibis::NodeTypes::allDefinitions()[i].description);
    }
    // Fixes the first text itself, since the loop above only checks that the registry agrees with
    // the notation.
    EXPECT_EQ(entry->nodeTypeDefinitions[0].description,
              "Questions are the key driver of IBIS. They are the starting point and can be connected to all "
              "other node types.");
    // Seven edge definitions; index 6 is the last edge type, `objects_to`.
    ASSERT_EQ(entry->edgeTypeDefinitions.size(), 7u);
    EXPECT_EQ(entry->edgeTypeDefinitions[6].description, "This answer is objected to by a con argument.");
    // IBIS declares no group types.
    EXPECT_TRUE(entry->groupTypeDefinitions.empty());
    // The IBIS entry carries no step.
    EXPECT_FALSE(entry->step.has_value());
    // The registry's installer gives the same graph as calling addNotation directly.
    EXPECT_EQ(entry->install(ZGraph()), installed());
    // Lookup by the entry id fails: the registry matches keys exactly.
    EXPECT_EQ(registry.entry("Ibis"), nullptr);

    // find returns the whole row, which holds the entry and its quality checks.
    const Notations::NotationRegistry::Row* row = registry.find("IBIS");
    ASSERT_NE(row, nullptr);
    // The IBIS row carries two quality checks.
    EXPECT_EQ(row->qualityChecks.size(), 2u);
}
