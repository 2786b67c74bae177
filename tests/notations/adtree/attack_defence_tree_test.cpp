// The Attack-Defence Tree installed into a graph: its types, its cards and junctor, the dotted
// countermeasures, its graph attributes, its texts, its registry row, and failed installs.
#include "notations/adtree/attack_defence_tree.hpp"

#include "model/attributes_group.hpp"
#include "notations/crt/current_reality_tree.hpp"
#include "notations/registry/notation_registry.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;
using Notations::ADTree;
using zgraph::test_support::expectError;

namespace {

const NodeTypeId Attack("Attack");
const NodeTypeId Defense("Defense");
const NodeTypeId AndJunctor("AndJunctor");

// Installs into an empty graph. Each call builds a fresh graph, so tests can compare installs with
// each other.
ZGraph installed() {
    return ADTree::addNotation(ZGraph());
}

// from and to are references to the NodeTypeId constants above. The table therefore depends on
// those constants being defined earlier in this file.
struct EdgeRow {
    const char* id;
    const NodeTypeId& from;
    const NodeTypeId& to;
    const char* description;
};

// Expected edge types in the notation's table order: id, end types and description. Tests index
// this table alongside ADTree::EdgeTypes::all().
const EdgeRow edgeRows[] = {
    {"attack_refines_attack", Attack, Attack,
     "Refinement: an Attack is broken into a sub-goal of the same type. All sub-goals contribute to the parent "
     "attack."},
    {"defense_refines_defense", Defense, Defense,
     "Refinement: a Defense is broken into a sub-measure of the same type. All sub-measures contribute to the "
     "parent defense."},
    {"defense_counters_attack", Defense, Attack,
     "Countermeasure: a Defense node directly counters an Attack node, rendered as a dotted line."},
    {"attack_counters_defense", Attack, Defense,
     "Counter-countermeasure: an Attack node circumvents a Defense node, rendered as a dotted line."},
    {"attack_to_and_junctor", Attack, AndJunctor,
     "An Attack feeds into an AND junctor, meaning all sibling attacks must succeed together."},
    {"defense_to_and_junctor", Defense, AndJunctor,
     "A Defense feeds into an AND junctor, meaning all sibling defenses must succeed together."},
    {"and_junctor_to_attack", AndJunctor, Attack,
     "An AND junctor feeds into an Attack, grouping conjunctive sub-goals under the parent attack."},
    {"and_junctor_to_defense", AndJunctor, Defense,
     "An AND junctor feeds into a Defense, grouping conjunctive sub-measures under the parent defense."},
};

} // namespace

TEST(ADTree, InstallsItsThreeNodeTypesAndEightEdgeTypesInTableOrder) {
    const ZGraph graph = installed();
    // Node types come back in install order: Attack, Defense, AndJunctor.
    EXPECT_EQ(graph.nodeTypes(), (std::vector<NodeTypeId>{Attack, Defense, AndJunctor}));
    // The size checks are ASSERTs so the indexed loop below never reads past either list.
    ASSERT_EQ(ADTree::EdgeTypes::all().size(), std::size(edgeRows));
    const std::vector<EdgeTypeDefinition> definitions = ADTree::EdgeTypes::allDefinitions();
    ASSERT_EQ(definitions.size(), std::size(edgeRows));
    for (std::size_t i = 0; i < std::size(edgeRows); ++i) {
        const EdgeType& type = ADTree::EdgeTypes::all()[i];
        EXPECT_EQ(type.id, EdgeTypeId(edgeRows[i].id)) << i;
        EXPECT_EQ(type.from, edgeRows[i].from) << i;
        EXPECT_EQ(type.to, edgeRows[i].to) << i;
        EXPECT_EQ(definitions[i].edgeType, type) << i;
        EXPECT_EQ(definitions[i].description, edgeRows[i].description) << i;
        EXPECT_TRUE(graph.has(type.id)) << i;
    }
    // Exactly eight edge types and no nodes are installed.
    EXPECT_EQ(graph.edgeTypes().size(), 8u);
    EXPECT_EQ(graph.nodes().size(), 0u);
}

TEST(ADTree, OnlyTheCountermeasuresAreDotted) {
    const ZGraph graph = installed();
    for (const EdgeRow& row : edgeRows) {
        // Reads every attribute set on this edge type, so the expected table must list them all.
        const ValueTable values = graph.ads().getAllAttributes(row.id, AttributeTarget::edge);
        // Only ids containing "_counters_" are countermeasures. Those carry edge.style "dotted",
        // and every other edge type carries no attributes at all.
        const bool countermeasure = std::string(row.id).find("_counters_") != std::string::npos;
        const ValueTable expected =
            countermeasure ? ValueTable{{AttributeId("edge.style"), "dotted"}} : ValueTable{};
        EXPECT_EQ(values, expected) << row.id;
    }
}

TEST(ADTree, AttackAndDefenseAreCardsAndTheJunctorIsItsIcon) {
    const ZGraph graph = installed();
    // Glyphs U+2694 and U+26CA; the badge shows the type label as written.
    EXPECT_EQ(graph.ads().getAllAttributes("Attack", AttributeTarget::node),
              (ValueTable{{AttributeId("node.nodeStyle"), "presetLayout"},
                          {AttributeId("node.style"),
                           "bg{a{box|#fdeef1ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#c83040ff}|o{abar{4.0|"
                           "#c83040ff}|pad{4.0,12.0,6.0,8.0|v{4.0|tbdg{\xE2\x9A\x94|Attack|#c83040ff},"
                           "txt{#7a0818ff}}}}}}}"},
                          {AttributeId("node.fontsize"), "13.0"},
                          {AttributeId("node.fontname"), "DM Sans"},
                          {AttributeId("node.minWidth"), "82.23"}}));
    EXPECT_EQ(graph.ads().getAllAttributes("Defense", AttributeTarget::node),
              (ValueTable{{AttributeId("node.nodeStyle"), "presetLayout"},
                          {AttributeId("node.style"),
                           "bg{a{box|#ecfdf5ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#189858ff}|o{abar{4.0|"
                           "#189858ff}|pad{4.0,12.0,6.0,8.0|v{4.0|tbdg{\xE2\x9B\x8A|Defense|#189858ff},"
                           "txt{#085028ff}}}}}}}"},
                          {AttributeId("node.fontsize"), "13.0"},
                          {AttributeId("node.fontname"), "DM Sans"},
                          {AttributeId("node.minWidth"), "88.6"}}));
    // The junctor is marked as a junctor, drawn icon-only, and given its icon info. It has no card
    // style, font or width.
    EXPECT_EQ(graph.ads().getAllAttributes("AndJunctor", AttributeTarget::node),
              (ValueTable{{AttributeId("zembrel.node.isJunctor"), "true"},
                          {AttributeId("node.nodeStyle"), "iconOnly"},
                          {AttributeId("node.iconInfo"), "2|and|#000000ff|32.0"}}));
}

TEST(ADTree, SetsBottomToTopAndSufficientCause) {
    // The install sets exactly these two graph attributes and no others.
    EXPECT_EQ(installed().getGraphAttributes(),
              (ValueTable{{AttributeId("group.layoutDirection"), "Bottom to Top"},
                          {AttributeId("graph.diagramLogic"), "Sufficient Cause"}}));
}

TEST(ADTree, ColoursHaveTheirIdsAndLightValues) {
    // Each row pairs a colour accessor with its expected id and light hex value.
    struct Row {
        const SemanticColor& color;
        const char* id;
        const char* light;
    };
    const Row rows[] = {
        {ADTree::attackFill(), "adtree.attack.fill", "#fdeef1"},
        {ADTree::attackBorder(), "adtree.attack.border", "#c83040"},
        {ADTree::attackText(), "adtree.attack.text", "#7a0818"},
        {ADTree::defenseFill(), "adtree.defense.fill", "#ecfdf5"},
        {ADTree::defenseBorder(), "adtree.defense.border", "#189858"},
        {ADTree::defenseText(), "adtree.defense.text", "#085028"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.color.id(), row.id);
        EXPECT_EQ(row.color.lightHex(), row.light);
        // The dark value is derived from the light one by ColorMath::darkHex, so only the light
        // values are fixed here.
        EXPECT_EQ(row.color.darkHex(), ColorMath::darkHex(row.light)) << row.id;
    }
}

TEST(ADTree, AFailedInstallLeavesTheCallersGraphAsItWas) {
    const ZGraph once = installed();
    const ZGraph keptOnce = once;
    // Installing a second time fails on the first type that already exists, Attack, and the graph
    // passed in still equals its copy.
    expectError([&] { (void)ADTree::addNotation(once); }, ZError::nodeTypeAlreadyExists(Attack));
    EXPECT_EQ(once, keptOnce);

    // The cause-and-effect trees have a junctor of the same id.
    const ZGraph crt = Notations::CurrentRealityTree::addNotation(ZGraph());
    const ZGraph keptCrt = crt;
    // Attack and Defense come first in table order but are absent from the CRT graph, so the error
    // names AndJunctor. crt then still lacks Attack, showing that nothing from the failed install
    // is left behind.
    expectError([&] { (void)ADTree::addNotation(crt); }, ZError::nodeTypeAlreadyExists(AndJunctor));
    EXPECT_EQ(crt, keptCrt);
    EXPECT_FALSE(crt.has(Attack));
}

TEST(ADTree, TwoInstallsGiveEqualGraphsAndTheHookChangesNothing) {
    const ZGraph first = installed();
    // Two installs into empty graphs give equal graphs and equal attribute definitions.
    EXPECT_EQ(first, installed());
    EXPECT_EQ(first.ads().definitions, installed().ads().definitions);
    // addGraphConfiguration returns the graph it is given unchanged.
    EXPECT_EQ(ADTree().addGraphConfiguration(first), first);
}

TEST(ADTree, TextsByteForByte) {
    // Descriptions are compared byte for byte, including the escaped UTF-8 sequences, and are
    // index-aligned with NodeTypes::all().
    const std::vector<std::string> nodeDescriptions{
        "An attacker's goal or sub-goal. Attack nodes can be refined into sub-goals and countered by Defense "
        "nodes.",
        "A defender's countermeasure or sub-measure. Defense nodes can be refined and challenged by Attack "
        "nodes.",
        "Conjunctive refinement \xE2\x80\x94 all connected child conditions must be met for the parent goal to "
        "be achieved.",
    };
    ASSERT_EQ(ADTree::NodeTypes::allDefinitions().size(), nodeDescriptions.size());
    for (std::size_t i = 0; i < nodeDescriptions.size(); ++i) {
        EXPECT_EQ(ADTree::NodeTypes::allDefinitions()[i].nodeType, ADTree::NodeTypes::all()[i]);
        EXPECT_EQ(ADTree::NodeTypes::allDefinitions()[i].description, nodeDescriptions[i]) << i;
    }
    EXPECT_EQ(ADTree::id(), NotationId("ADTree"));
    EXPECT_EQ(ADTree::diagramLogic(), DiagramLogic::sufficientCause);
    EXPECT_EQ(ADTree::description(), "Models security scenarios as a game between attacker and defender, with "
                                     "refinement and countermeasure edges at every level.");
    EXPECT_EQ(ADTree::purpose(),
              "Attack-Defense Trees model a security scenario as a two-player arms race: an attacker trying to "
              "compromise a system and a defender countering at every level. Classic attack trees capture only "
              "attacker strategies; ADTrees add defense nodes as direct countermeasures to attacks \xE2\x80\x94 "
              "and attack nodes as countermeasures to defenses \xE2\x80\x94 at any depth, giving you a single "
              "diagram that captures the full interplay of threats and mitigations.");
    EXPECT_EQ(ADTree::whenToUse(),
              (std::vector<std::string>{
                  "Assessing the security of a system alongside its defences \xE2\x80\x94 showing which attacks "
                  "are countered and where coverage is thin.",
                  "Communicating security trade-offs to non-technical stakeholders: the red/green visual "
                  "contrast makes gaps immediately readable.",
                  "Threat modelling during design: map anticipated attacks, plan defences, then stress-test by "
                  "asking how each defence could be circumvented.",
                  "Layered security scenarios with recursive depth (attack \xE2\x86\x92 defence \xE2\x86\x92 "
                  "counter-attack \xE2\x86\x92 counter-defence).",
              }));
    // History is checked only for one expected substring, not in full.
    EXPECT_NE(ADTree::history().find("Schneier"), std::string::npos);
    // There must be exactly three references, each with a non-empty title and an https URL.
    ASSERT_EQ(ADTree::references().size(), 3u);
    for (const NotationReference& reference : ADTree::references()) {
        EXPECT_FALSE(reference.title.empty());
        ASSERT_TRUE(reference.url.has_value());
        EXPECT_TRUE(reference.url->starts_with("https://")) << *reference.url;
    }
}

TEST(ADTree, RegistryRowUnderItsId) {
    // The built-in registry's row for "ADTree" must mirror the notation's own texts and
    // definitions.
    const auto& registry = Notations::NotationRegistry::builtIn();
    const NotationEntry* entry = registry.entry("ADTree");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, NotationId("ADTree"));
    EXPECT_EQ(entry->diagramLogic, DiagramLogic::sufficientCause);
    EXPECT_EQ(entry->description, ADTree::description());
    EXPECT_EQ(entry->purpose, ADTree::purpose());
    EXPECT_EQ(entry->whenToUse, ADTree::whenToUse());
    EXPECT_EQ(entry->history, ADTree::history());
    EXPECT_EQ(entry->references, ADTree::references());
    // Spot-checks the last node type and the last edge type against their sources, after asserting
    // the counts so the indexing stays in range.
    ASSERT_EQ(entry->nodeTypeDefinitions.size(), 3u);
    EXPECT_EQ(entry->nodeTypeDefinitions[2].description, ADTree::NodeTypes::allDefinitions()[2].description);
    ASSERT_EQ(entry->edgeTypeDefinitions.size(), 8u);
    EXPECT_EQ(entry->edgeTypeDefinitions[7].description, edgeRows[7].description);
    EXPECT_TRUE(entry->groupTypeDefinitions.empty());
    // This notation has no group types and no transform step.
    EXPECT_FALSE(entry->step.has_value());
    // The registry's install is deterministic and gives the same graph as ADTree::addNotation on
    // an empty graph.
    EXPECT_EQ(entry->install(ZGraph()), entry->install(ZGraph()));
    EXPECT_EQ(entry->install(ZGraph()), installed());
    const Notations::NotationRegistry::Row* row = registry.find("ADTree");
    ASSERT_NE(row, nullptr);
    // The row lists no named quality checks.
    EXPECT_TRUE(row->qualityChecks.empty());
}
