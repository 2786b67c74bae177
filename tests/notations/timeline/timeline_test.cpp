// The Timeline notation installed into a graph: its types, the label and the card of its node
// types, the influence edges' values, its graph attributes, its texts and its registry row.
#include "notations/timeline/timeline.hpp"

#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/registry/notation_registry.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;
using Notations::Timeline;
using zgraph::test_support::expectError;

namespace {

// These ids must equal the ones Timeline installs, because they are compared with
// graph.nodeTypes() and with edge type ends.
const NodeTypeId TimePoint("TimePoint");
const NodeTypeId Event("Event");

// Each call installs Timeline into a new empty graph, so tests never share state.
ZGraph installed() {
    return Timeline::addNotation(ZGraph());
}

// Reads every attribute written on a node type from the graph's definition store, keyed by
// AttributeId. The node and edge helpers differ only in the AttributeTarget passed.
ValueTable nodeTypeValues(const ZGraph& graph, const char* type) {
    return graph.ads().getAllAttributes(type, AttributeTarget::node);
}

// Gives an empty table for an edge type that has no writes, which the sequence check relies on.
ValueTable edgeTypeValues(const ZGraph& graph, const char* type) {
    return graph.ads().getAllAttributes(type, AttributeTarget::edge);
}

} // namespace

// Edge types come back in install order, sequence then influence. Each one links a node type to
// itself, and installing adds types but no nodes.
TEST(Timeline, InstallsTwoNodeTypesAndTwoEdgeTypes) {
    const ZGraph graph = installed();
    EXPECT_EQ(graph.nodeTypes(), (std::vector<NodeTypeId>{TimePoint, Event}));
    const std::vector<EdgeType> edgeTypes = graph.edgeTypes();
    ASSERT_EQ(edgeTypes.size(), 2u);
    EXPECT_EQ(edgeTypes[0].id, EdgeTypeId("sequence"));
    EXPECT_EQ(edgeTypes[0].from, TimePoint);
    EXPECT_EQ(edgeTypes[0].to, TimePoint);
    EXPECT_EQ(edgeTypes[1].id, EdgeTypeId("influence"));
    EXPECT_EQ(edgeTypes[1].from, Event);
    EXPECT_EQ(edgeTypes[1].to, Event);
    EXPECT_EQ(graph.nodes().size(), 0u);
}

TEST(Timeline, TimePointIsAPaddedInkLabelAndEventAnAccentStripCard) {
    const ZGraph graph = installed();
    // TimePoint writes its font name before its size, and has no minimum width.
    EXPECT_EQ(nodeTypeValues(graph, "TimePoint"), (ValueTable{{AttributeId("node.nodeStyle"), "presetLayout"},
                                                              {AttributeId("node.style"),
                                                               "pad{5.0,4.0,40.0,4.0|txt{#5a564eff}}"},
                                                              {AttributeId("node.fontname"), "DM Sans"},
                                                              {AttributeId("node.fontsize"), "12.0"}}));
    // Event's row has the same five ids, in the same order, that accentStripCard writes. The style
    // is the full nested layout string, and the minimum width comes from the badge label.
    EXPECT_EQ(nodeTypeValues(graph, "Event"),
              (ValueTable{{AttributeId("node.nodeStyle"), "presetLayout"},
                          {AttributeId("node.style"),
                           "bg{a{box|#e4eef8ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#3868a8ff}|o{abar{4.0|"
                           "#3868a8ff}|pad{4.0,12.0,6.0,8.0|v{4.0|tbdg{\xE2\x97\x8F|Event|#3868a8ff},"
                           "txt{#183058ff}}}}}}}"},
                          {AttributeId("node.fontsize"), "13.0"},
                          {AttributeId("node.fontname"), "DM Sans"},
                          {AttributeId("node.minWidth"), "75.86"}}));
    // States by name what the full table comparison above already implies: the TimePoint type
    // carries no node.alignGroup entry.
    EXPECT_FALSE(graph.ads().getAllAttributes("TimePoint", AttributeTarget::node).contains(
        AttributeId("node.alignGroup")));
}

// Influence edges carry five writes, and the dashed style with constraint false fits its
// description of not distorting alignment. Sequence edges carry none.
TEST(Timeline, OnlyInfluenceEdgesCarryValues) {
    const ZGraph graph = installed();
    EXPECT_EQ(edgeTypeValues(graph, "influence"), (ValueTable{{AttributeId("edge.style"), "dashed"},
                                                              {AttributeId("edge.color"), "#606058ff"},
                                                              {AttributeId("edge.constraint"), "false"},
                                                              {AttributeId("edge.dir"), "forward"},
                                                              {AttributeId("edge.arrowhead"), "normal"}}));
    EXPECT_TRUE(edgeTypeValues(graph, "sequence").empty());
    // The accessor's colour is built from byte channels divided by 255 with alpha 1. It matches
    // the "#606058ff" written on the edge type above.
    EXPECT_EQ(Timeline::influenceEdgeColor(), ZColor(0x60 / 255.0, 0x60 / 255.0, 0x58 / 255.0, 1));
}

// A fresh install sets exactly these two graph attributes. A graph already holding topToBottom and
// sufficientCause has both replaced, not kept.
TEST(Timeline, SetsLeftToRightAndNoLogicOverEarlierValues) {
    EXPECT_EQ(installed().getGraphAttributes(), (ValueTable{{AttributeId("group.layoutDirection"), "Left to Right"},
                                                            {AttributeId("graph.diagramLogic"), "None"}}));
    const ZGraph before =
        ZGraph()
            .setGraphAttribute(Attributes::Group::layoutDirection().attribute(LayoutDirection::topToBottom))
            .setGraphAttribute(Attributes::Group::diagramLogic().attribute(DiagramLogic::sufficientCause));
    const ZGraph after = Timeline::addNotation(before);
    EXPECT_EQ(after.getGraphAttribute(Attributes::Group::layoutDirection()), "Left to Right");
    EXPECT_EQ(after.getGraphAttribute(Attributes::Group::diagramLogic()), "None");
}

// Each row binds a reference to the SemanticColor returned by a Timeline accessor.
TEST(Timeline, ColoursHaveTheirIdsAndLightValues) {
    struct Row {
        const SemanticColor& color;
        const char* id;
        const char* light;
    };
    const Row rows[] = {
        {Timeline::evFill(), "timeline.event.fill", "#e4eef8"},
        {Timeline::evBorder(), "timeline.event.border", "#3868a8"},
        {Timeline::evText(), "timeline.event.text", "#183058"},
    };
    // Only the light hex is pinned. The dark hex must equal ColorMath::darkHex of the light one,
    // and the row id is printed on failure.
    for (const Row& row : rows) {
        EXPECT_EQ(row.color.id(), row.id);
        EXPECT_EQ(row.color.lightHex(), row.light);
        EXPECT_EQ(row.color.darkHex(), ColorMath::darkHex(row.light)) << row.id;
    }
}

// A second install into a graph that already holds Timeline fails on the first node type,
// TimePoint, and leaves the given graph equal to its copy.
TEST(Timeline, AFailedInstallLeavesTheCallersGraphAsItWas) {
    const ZGraph once = installed();
    const ZGraph keptOnce = once;
    expectError([&] { (void)Timeline::addNotation(once); }, ZError::nodeTypeAlreadyExists(TimePoint));
    EXPECT_EQ(once, keptOnce);

    // An element named like the second edge type collides only after the node types were added
    // and drawn and sequence was added; none of it reaches the caller.
    const ZGraph withNode = ZGraph().addNodeType("V").add(NodeId("influence"), NodeTypeId("V"));
    const ZGraph keptNode = withNode;
    expectError([&] { (void)Timeline::addNotation(withNode); }, ZError::idCollision("influence"));
    EXPECT_EQ(withNode, keptNode);
    // Shows by name that the TimePoint added before the collision was dropped along with the rest.
    EXPECT_FALSE(withNode.has(TimePoint));
}

// Two installs give equal graphs, and their definition stores are also compared directly. Calling
// addGraphConfiguration on an installed graph returns an equal graph.
TEST(Timeline, TwoInstallsGiveEqualGraphsAndTheHookChangesNothing) {
    const ZGraph first = installed();
    const ZGraph second = installed();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.ads().definitions, second.ads().definitions);
    EXPECT_EQ(Timeline().addGraphConfiguration(first), first);
}

TEST(Timeline, TablesAndTextsByteForByte) {
    // Node type definitions follow install order, TimePoint then Event, each with its exact
    // description.
    ASSERT_EQ(Timeline::NodeTypes::allDefinitions().size(), 2u);
    EXPECT_EQ(Timeline::NodeTypes::allDefinitions()[0].nodeType, TimePoint);
    EXPECT_EQ(Timeline::NodeTypes::allDefinitions()[0].description,
              "A marker on the time axis labelling a point in time (e.g., '1805', 'Q3 2025'). Defines the "
              "temporal structure of the diagram.");
    EXPECT_EQ(Timeline::NodeTypes::allDefinitions()[1].nodeType, Event);
    EXPECT_EQ(Timeline::NodeTypes::allDefinitions()[1].description,
              "A generic event placed at a point in time. Extend with znotation for domain-specific event "
              "types.");
    const std::vector<EdgeTypeDefinition> definitions = Timeline::EdgeTypes::allDefinitions();
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_EQ(definitions[0].edgeType, Timeline::EdgeTypes::sequence());
    EXPECT_EQ(definitions[0].description,
              "Links TimePoints in chronological order, creating the time axis. Rendered as a thin gray arrow.");
    EXPECT_EQ(definitions[1].edgeType, Timeline::EdgeTypes::influence());
    EXPECT_EQ(definitions[1].description, "Shows a causal or dependency link between events. Dashed line that "
                                          "does not distort the layout alignment.");
    // A second call to allDefinitions gives the same count and text, so repeated calls agree.
    const std::vector<EdgeTypeDefinition> again = Timeline::EdgeTypes::allDefinitions();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].description, definitions[1].description);

    // The id, the description and the long texts are compared byte for byte; the purpose uses
    // escaped em dashes.
    EXPECT_EQ(Timeline::id(), NotationId("Timeline"));
    EXPECT_EQ(Timeline::description(), "Visualises events across parallel tracks aligned to a shared time axis, "
                                       "with optional influence connections between events.");
    // Em dashes U+2014.
    EXPECT_EQ(Timeline::purpose(),
              "Timeline diagrams visualise how events across different domains or parallel tracks relate to "
              "each other chronologically and causally. Unlike a list of dates, a Timeline lets you place "
              "parallel tracks side by side \xE2\x80\x94 countries, teams, systems \xE2\x80\x94 so you can see "
              "at a glance what happened simultaneously and what influenced what. The alignGroup attribute is "
              "the key mechanism: nodes sharing the same alignGroup value are placed at the same position, "
              "regardless of which track they belong to.");
    EXPECT_EQ(Timeline::whenToUse(),
              (std::vector<std::string>{
                  "Historical analysis across multiple countries, regions, or actors to show parallel "
                  "developments.",
                  "Project management with parallel workstreams: surfacing dependencies and milestones that "
                  "coincide.",
                  "Product roadmaps across multiple feature tracks or teams.",
                  "Incident timelines showing events across different systems to reconstruct a sequence of "
                  "failures.",
                  "Any narrative where 'what happened at the same time' is as important as 'what happened "
                  "next'.",
              }));
    EXPECT_NE(Timeline::history().find("1765"), std::string::npos);
    ASSERT_EQ(Timeline::references().size(), 1u);
    ASSERT_TRUE(Timeline::references()[0].url.has_value());
    EXPECT_TRUE(Timeline::references()[0].url->starts_with("https://"));
}

// The built-in registry row must mirror Timeline's own accessors field by field, so the texts are
// held in one place.
TEST(Timeline, RegistryRowUnderItsId) {
    const auto& registry = Notations::NotationRegistry::builtIn();
    const NotationEntry* entry = registry.entry("Timeline");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, NotationId("Timeline"));
    // noLogic in the row matches the "None" diagram logic that install writes on the graph.
    EXPECT_EQ(entry->diagramLogic, DiagramLogic::noLogic);
    EXPECT_EQ(entry->description, Timeline::description());
    EXPECT_EQ(entry->purpose, Timeline::purpose());
    EXPECT_EQ(entry->whenToUse, Timeline::whenToUse());
    EXPECT_EQ(entry->history, Timeline::history());
    EXPECT_EQ(entry->references, Timeline::references());
    ASSERT_EQ(entry->nodeTypeDefinitions.size(), 2u);
    EXPECT_EQ(entry->nodeTypeDefinitions[1].description, Timeline::NodeTypes::allDefinitions()[1].description);
    ASSERT_EQ(entry->edgeTypeDefinitions.size(), 2u);
    EXPECT_EQ(entry->edgeTypeDefinitions[1].description, Timeline::EdgeTypes::allDefinitions()[1].description);
    // Timeline defines no group types and no step, and its row from find has no quality checks.
    EXPECT_TRUE(entry->groupTypeDefinitions.empty());
    EXPECT_FALSE(entry->step.has_value());
    // The row's install hook is deterministic and gives the same graph as Timeline::addNotation on
    // an empty graph.
    EXPECT_EQ(entry->install(ZGraph()), entry->install(ZGraph()));
    EXPECT_EQ(entry->install(ZGraph()), installed());
    // find returns a registry Row, which is separate from the entry looked up above, and holds the
    // quality checks.
    const Notations::NotationRegistry::Row* row = registry.find("Timeline");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->qualityChecks.empty());
}
