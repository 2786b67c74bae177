// The Causal Loop Diagram installed into a graph: the loop-style definition, Stock's look, the
// polarity values of `same` and `opposite` and how edges read them, the graph defaults, the
// registry row, and what a failed install leaves behind.
#include "notations/causal_loop_diagram/causal_loop_diagram.hpp"

#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/group_attribute_types.hpp"
#include "notation/causal_loops.hpp"
#include "notation/loop_style.hpp"
#include "notations/registry/notation_registry.hpp"
#include "style/node_style_layout.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;
using Notations::CausalLoopDiagram;
using zgraph::test_support::expectError;

namespace {

// Node type id that the installed notation uses for every stock. Both edge types are expected to
// start and end on it.
const NodeTypeId Stock("Stock");
// Key under which the graph stores the loop-style definition. Each polarity edge type also carries
// its value under this key.
const AttributeId loopStyleId("systemsThinking.loopStyle");

// Installs the notation into an empty graph. Later tests use the result as the reference installed
// state, for example for repeated installs and for the registry's install function.
ZGraph installed() {
    return CausalLoopDiagram::addNotation(ZGraph());
}

// U+2212 MINUS SIGN and U+2192 RIGHTWARDS ARROW, two blanks after the sign.
const ValueTable sameValues{
    {loopStyleId, "reinforcing"},
    {AttributeId("edge.headlabel"), "+"},
    {AttributeId("edge.menutitle"), "+  more \xE2\x86\x92 more"},
    {AttributeId("edge.len"), "2.5"},
    {AttributeId("edge.labelangle"), "45"},
    {AttributeId("edge.labeldistance"), "1.7"},
};
// Same as the `same` table except that the loop style is balancing, the head label and menu title
// differ, and there is an extra dashed `edge.style` entry. The length and label placement values
// are shared.
const ValueTable oppositeValues{
    {loopStyleId, "balancing"},
    {AttributeId("edge.style"), "dashed"},
    {AttributeId("edge.headlabel"), "\xE2\x88\x92"},
    {AttributeId("edge.menutitle"), "\xE2\x88\x92  more \xE2\x86\x92 less"},
    {AttributeId("edge.len"), "2.5"},
    {AttributeId("edge.labelangle"), "45"},
    {AttributeId("edge.labeldistance"), "1.7"},
};

// Stocks a and b, a link of each polarity between them, and a second `same` link back.
ZGraph twoStocks() {
    // Edges ba and ba- both run from b to a but have different types. This lets the polarity
    // checks contrast two parallel links that differ only in type.
    return installed()
        .add(NodeId("a"), Stock)
        .add(NodeId("b"), Stock)
        .addEdge("ab", "same", "a", "b")
        .addEdge("ba", "same", "b", "a")
        .addEdge("ba-", "opposite", "b", "a");
}

// Edge values built from an id and two endpoints only. The polarity test below expects loopStyle
// and TLoop to find each edge's type through the graph passed alongside them.
const Edge ab(EdgeId("ab"), NodeId("a"), NodeId("b"));
const Edge ba(EdgeId("ba"), NodeId("b"), NodeId("a"));
const Edge baOpposite(EdgeId("ba-"), NodeId("b"), NodeId("a"));

} // namespace

TEST(CausalLoopDiagram, InstallsTheLoopStyleStockAndBothPolarities) {
    const ZGraph graph = installed();
    // The stored definition must equal the library's loop-style definition unchanged, and its
    // default is "none".
    EXPECT_EQ(graph.ads().definitions.at(loopStyleId), Attributes::Loop::loopStyle().asDefinition());
    EXPECT_EQ(graph.ads().definitions.at(loopStyleId).defaultValue, "none");

    // Stock is the only node type, and the installed graph adds no nodes.
    EXPECT_EQ(graph.nodeTypes(), std::vector<NodeTypeId>{Stock});
    // The three colours inside the style string are the light values of stockFill, stockBorder and
    // stockText, checked later, each with "ff" appended.
    EXPECT_EQ(graph.ads().getAllAttributes("Stock", AttributeTarget::node),
              (ValueTable{{AttributeId("node.nodeStyle"), "presetLayout"},
                          {AttributeId("node.style"),
                           "bg{a{box|#f0f0ecff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#707068ff}|"
                           "pad{7.0,7.0,7.0,7.0|txt{#303028ff}}}}}"},
                          {AttributeId("node.fontsize"), "13.0"},
                          {AttributeId("node.fontname"), "DM Sans"}}));

    // Both polarity types join Stock to Stock, so links are only possible between stocks.
    ASSERT_EQ(CausalLoopDiagram::EdgeTypes::all().size(), 2u);
    for (const EdgeType& type : CausalLoopDiagram::EdgeTypes::all()) {
        EXPECT_EQ(type.from, Stock);
        EXPECT_EQ(type.to, Stock);
    }
    EXPECT_EQ(CausalLoopDiagram::EdgeTypes::same().id, EdgeTypeId("same"));
    EXPECT_EQ(CausalLoopDiagram::EdgeTypes::opposite().id, EdgeTypeId("opposite"));
    // The graph keeps the edge types in install order, `same` before `opposite`. The registry test
    // indexes its definitions in the same order.
    ASSERT_EQ(graph.edgeTypes().size(), 2u);
    EXPECT_EQ(graph.edgeTypes()[0].id, EdgeTypeId("same"));
    EXPECT_EQ(graph.edgeTypes()[1].id, EdgeTypeId("opposite"));
    EXPECT_EQ(graph.ads().getAllAttributes("same", AttributeTarget::edge), sameValues);
    EXPECT_EQ(graph.ads().getAllAttributes("opposite", AttributeTarget::edge), oppositeValues);
    EXPECT_EQ(graph.nodes().size(), 0u);
}

TEST(CausalLoopDiagram, SetsUpAForceDirectedLayoutAndLeavesTheLayoutDirection) {
    // The expected table is exact: it lists no layout direction, and it includes a `group.splines`
    // entry next to the `graph.*` ones.
    EXPECT_EQ(installed().getGraphAttributes(), (ValueTable{{AttributeId("graph.layoutEngine"), "neato"},
                                                            {AttributeId("graph.diagramLogic"), "None"},
                                                            {AttributeId("graph.overlap"), "scale"},
                                                            {AttributeId("graph.sep"), "+20"},
                                                            {AttributeId("group.splines"), "curved"}}));
    // The graph sets a layout direction before the install. The install must keep it, and it is
    // read back as its display text.
    const ZGraph before = ZGraph().setGraphAttribute(
        Attributes::Group::layoutDirection().attribute(LayoutDirection::leftToRight));
    EXPECT_EQ(CausalLoopDiagram::addNotation(before).getGraphAttribute(Attributes::Group::layoutDirection()),
              "Left to Right");
}

TEST(CausalLoopDiagram, EdgesReadTheirPolarityThroughTheirType) {
    const ZGraph graph = twoStocks();
    EXPECT_EQ(loopStyle(ab, graph), LoopStyle::reinforcing);
    EXPECT_EQ(loopStyle(baOpposite, graph), LoopStyle::balancing);
    // A value of the edge's own wins over its type's.
    const ZGraph own = graph.set(EdgeId("ab"), Attributes::Loop::loopStyle().attribute(LoopStyle::balancing));
    EXPECT_EQ(loopStyle(ab, own), LoopStyle::balancing);

    // A loop of two `same` links is reinforcing. Replacing one of them with an `opposite` link,
    // which gives an odd number of negative links, makes the loop balancing.
    EXPECT_EQ(TLoop({ab, ba}, {NodeId("a"), NodeId("b")}, graph).loopStyle, LoopStyle::reinforcing);
    EXPECT_EQ(TLoop({ab, baOpposite}, {NodeId("a"), NodeId("b")}, graph).loopStyle, LoopStyle::balancing);
}

TEST(CausalLoopDiagram, KeepsALoopStyleDefinitionTheGraphAlreadyHas) {
    AttributeDefinition own = Attributes::Loop::loopStyle().asDefinition();
    own.name = "Polarity";
    own.defaultValue = "balancing";
    // A loop-style definition that exists before the install, even with another name and default,
    // is kept as it is. The edge types still receive their polarity values.
    const ZGraph graph = CausalLoopDiagram::addNotation(ZGraph().define(own));
    EXPECT_EQ(graph.ads().definitions.at(loopStyleId), own);
    EXPECT_EQ(graph.ads().getAllAttributes("same", AttributeTarget::edge), sameValues);
    EXPECT_EQ(graph.ads().getAllAttributes("opposite", AttributeTarget::edge), oppositeValues);

    // An equal definition is no conflict either.
    const ZGraph defined = ZGraph().define(Attributes::Loop::loopStyle());
    // Defining the stock definition first gives a graph equal to a plain install. The existing
    // definition is neither duplicated nor altered.
    EXPECT_EQ(CausalLoopDiagram::addNotation(defined), installed());
}

TEST(CausalLoopDiagram, ColoursHaveTheirIdsAndLightValues) {
    // Holds references, so the address comparison at the end checks the objects returned by the
    // accessors themselves.
    struct Row {
        const SemanticColor& color;
        const char* id;
        const char* light;
    };
    const Row rows[] = {
        {CausalLoopDiagram::stockFill(), "cld.stock.fill", "#f0f0ec"},
        {CausalLoopDiagram::stockBorder(), "cld.stock.border", "#707068"},
        {CausalLoopDiagram::stockText(), "cld.stock.text", "#303028"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.color.id(), row.id);
        EXPECT_EQ(row.color.lightHex(), row.light);
        // The dark value is not listed per colour. It must equal ColorMath::darkHex applied to the
        // light value.
        EXPECT_EQ(row.color.darkHex(), ColorMath::darkHex(row.light)) << row.id;
    }
    // Two calls return the same object, so stockFill hands out one shared instance.
    EXPECT_EQ(&CausalLoopDiagram::stockFill(), &CausalLoopDiagram::stockFill());
}

TEST(CausalLoopDiagram, TwoInstallsGiveEqualGraphs) {
    const ZGraph first = installed();
    const ZGraph second = installed();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.edgeTypes(), second.edgeTypes());
    EXPECT_EQ(first.ads().definitions, second.ads().definitions);
    // Applying the graph configuration to an installed graph changes nothing, so that step can be
    // repeated.
    EXPECT_EQ(CausalLoopDiagram::addGraphConfiguration(first), first);
}

TEST(CausalLoopDiagram, AFailedInstallLeavesTheCallersGraphAsItWas) {
    // Installed twice: the loop style is defined already and nothing fails before Stock.
    const ZGraph once = installed();
    // A copy taken before the failing call. Comparing it afterwards shows the throwing install did
    // not modify the caller's graph.
    const ZGraph keptOnce = once;
    // The second install gets past the existing loop-style definition and fails first on the
    // existing Stock node type.
    expectError([&] { (void)CausalLoopDiagram::addNotation(once); }, ZError::nodeTypeAlreadyExists(Stock));
    EXPECT_EQ(once, keptOnce);

    // An element named like an edge type collides after Stock was added and drawn.
    const ZGraph withEdgeNamed = ZGraph()
                                     .addNodeType("V")
                                     .add(NodeId("a"), NodeTypeId("V"))
                                     .addEdgeType("link", "V", "V")
                                     .addEdge("opposite", "link", "a", "a");
    const ZGraph keptEdge = withEdgeNamed;
    expectError([&] { (void)CausalLoopDiagram::addNotation(withEdgeNamed); },
                ZError::idCollision("opposite"));
    EXPECT_EQ(withEdgeNamed, keptEdge);
    // The loop-style definition, added earlier in the same install, is also absent. None of the
    // failed install's steps reach the caller's graph.
    EXPECT_FALSE(withEdgeNamed.ads().definitions.contains(loopStyleId));
}

TEST(CausalLoopDiagram, TablesAndTextsByteForByte) {
    // Written with byte escapes: the em dash U+2014 and the minus sign U+2212; straight quotes.
    ASSERT_EQ(CausalLoopDiagram::NodeTypes::allDefinitions().size(), 1u);
    EXPECT_EQ(CausalLoopDiagram::NodeTypes::allDefinitions()[0].nodeType, Stock);
    EXPECT_EQ(
        CausalLoopDiagram::NodeTypes::allDefinitions()[0].description,
        "A quantity or state in the system. Stock values change over time based on incoming causal links.");
    // Index 0 is `same` and index 1 is `opposite`, the same order as EdgeTypes::all().
    const std::vector<EdgeTypeDefinition> definitions = CausalLoopDiagram::EdgeTypes::allDefinitions();
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_EQ(definitions[0].edgeType, CausalLoopDiagram::EdgeTypes::same());
    EXPECT_EQ(definitions[0].description,
              "Positive causal link \xE2\x80\x94 both stocks change in the same direction. "
              "If the source increases, the target increases too. Marked with '+'.");
    EXPECT_EQ(definitions[1].edgeType, CausalLoopDiagram::EdgeTypes::opposite());
    EXPECT_EQ(definitions[1].description,
              "Negative causal link \xE2\x80\x94 the stocks change in opposite directions. If the source "
              "increases, the target decreases. Marked with '\xE2\x88\x92'.");

    EXPECT_EQ(CausalLoopDiagram::id(), NotationId("CLD"));
    EXPECT_EQ(CausalLoopDiagram::description(),
              "Models feedback systems using stocks and causal links to reveal "
              "reinforcing and balancing loops over time.");
    EXPECT_EQ(
        CausalLoopDiagram::purpose(),
        "Causal Loop Diagrams describe a system through stocks (variables) and directed causal links "
        "labelled "
        "\"same\" (positive) or \"opposite\" (negative). The key insight is automatic loop detection: "
        "reinforcing loops (even number of negative links) drive exponential growth or collapse, while "
        "balancing loops (odd number of negative links) create plateaus and oscillations. This makes CLDs "
        "uniquely suited for explaining long-term system behaviour that snapshot analyses miss entirely.");
    EXPECT_EQ(
        CausalLoopDiagram::whenToUse(),
        (std::vector<std::string>{
            "Understanding why a system behaves the way it does over time \xE2\x80\x94 especially when the "
            "behaviour feels counterintuitive.",
            "Identifying unintended consequences before an intervention: trace what happens when you push on "
            "one variable.",
            "Finding leverage points: reinforcing loops that amplify change and balancing loops that resist "
            "it.",
            "Communicating feedback dynamics to stakeholders who need to understand a systemic problem, not "
            "just its symptoms.",
            "Modelling business or organisational systems: growth engines, death spirals, arms races, and "
            "goal-seeking behaviour.",
        }));
    // History is only checked for one phrase, not byte for byte.
    EXPECT_NE(CausalLoopDiagram::history().find("system dynamics"), std::string::npos);
    ASSERT_EQ(CausalLoopDiagram::references().size(), 3u);
    // Each of the three references needs a title and a URL that starts with https.
    for (const NotationReference& reference : CausalLoopDiagram::references()) {
        EXPECT_FALSE(reference.title.empty());
        ASSERT_TRUE(reference.url.has_value());
        EXPECT_TRUE(reference.url->starts_with("https://")) << *reference.url;
    }
}

TEST(CausalLoopDiagram, RegistryRowUnderTheKeyCLD) {
    const auto& registry = Notations::NotationRegistry::builtIn();
    const NotationEntry* entry = registry.entry("CLD");
    // entry() can return null. ASSERT stops the test before the pointer is dereferenced.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, NotationId("CLD"));
    // The entry's notation is built from the id "CLD" alone.
    EXPECT_EQ(entry->notation, Notation(NotationId("CLD")));
    EXPECT_EQ(entry->diagramLogic, DiagramLogic::noLogic);
    EXPECT_EQ(entry->description, CausalLoopDiagram::description());
    EXPECT_EQ(entry->purpose, CausalLoopDiagram::purpose());
    EXPECT_EQ(entry->whenToUse, CausalLoopDiagram::whenToUse());
    EXPECT_EQ(entry->history, CausalLoopDiagram::history());
    EXPECT_EQ(entry->references, CausalLoopDiagram::references());
    ASSERT_EQ(entry->nodeTypeDefinitions.size(), 1u);
    ASSERT_EQ(entry->edgeTypeDefinitions.size(), 2u);
    EXPECT_EQ(entry->edgeTypeDefinitions[1].description,
              CausalLoopDiagram::EdgeTypes::allDefinitions()[1].description);
    EXPECT_TRUE(entry->groupTypeDefinitions.empty());
    // The entry has no step value.
    EXPECT_FALSE(entry->step.has_value());
    // The registry's install function must give the same graph as installing directly.
    EXPECT_EQ(entry->install(ZGraph()), installed());

    const Notations::NotationRegistry::Row* row = registry.find("CLD");
    ASSERT_NE(row, nullptr);
    // The Causal Loop Diagram registers no quality checks, unlike the concept map tested next.
    EXPECT_TRUE(row->qualityChecks.empty());
}
