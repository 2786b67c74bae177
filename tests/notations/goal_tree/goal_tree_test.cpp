// The Goal Tree: its words byte for byte, what it installs, what a failed install leaves behind,
// its colours, its registry row, and its two checks on trees of every count that matters.
#include "notations/goal_tree/goal_tree.hpp"

#include "foundation/semantic_color.hpp"
#include "notations/impact_mapping/impact_mapping.hpp"
#include "notations/registry/notation_registry.hpp"
#include "notations/registry/quality_analysis.hpp"
#include "notations/shared/accent_card_text.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;
using Notations::GoalTree;
using zgraph::test_support::accentCardStyle;
using zgraph::test_support::accentCardValues;
using zgraph::test_support::expectError;

namespace {

// These three type ids are reused by tree() and by every expected vector below. Their order (Goal,
// CSF, NC) is the order the install is expected to list node types in.
const NodeTypeId Goal("Goal");
const NodeTypeId CSF("CriticalSuccessFactor");
const NodeTypeId NC("NecessaryCondition");

// The installed notation with the given numbers of Goals, CSFs and NCs.
ZGraph tree(int goals, int factors, int conditions = 0) {
    // Each call starts from a fresh install. The prefixes g, c and n keep the three kinds of node
    // ids apart, so tree(2, 1) adds g0, g1 and c0 with no collision.
    ZGraph graph = GoalTree::addNotation(ZGraph());
    // Each add consumes the moved graph and the result is reassigned, so one graph value is
    // threaded through all three loops.
    for (int i = 0; i < goals; ++i)
        graph = std::move(graph).add(NodeId("g" + std::to_string(i)), Goal);
    for (int i = 0; i < factors; ++i)
        graph = std::move(graph).add(NodeId("c" + std::to_string(i)), CSF);
    for (int i = 0; i < conditions; ++i)
        graph = std::move(graph).add(NodeId("n" + std::to_string(i)), NC);
    return graph;
}

// Every finding of the two checks, in list order, as "severity: message"; all target the graph.
std::vector<std::string> findings(const ZGraph& graph) {
    std::vector<std::string> texts;
    // Checks run in the order qualityChecks() returns them, and each check's findings keep their
    // own order. The expected vectors therefore fix both orders: an empty tree gives the Goal
    // error before the CSF info.
    for (const QualityCheck& check : GoalTree::qualityChecks())
        for (const MessageWithSeverity& finding : check(graph)) {
            // A finding aimed at a node rather than at the whole graph fails here, and its message
            // is streamed so it can be found.
            EXPECT_EQ(finding.target, QualityTarget::graph()) << finding.message;
            texts.push_back(asString(finding.severity) + ": " + finding.message);
        }
    return texts;
}

} // namespace

TEST(GoalTree, TextsByteForByte) {
    // The id and diagram logic must match what the registry row carries, as
    // RegistryRowCarriesItsTextsDefinitionsAndChecks checks against these same accessors.
    EXPECT_EQ(GoalTree::id(), NotationId("GoalTree"));
    EXPECT_EQ(GoalTree::diagramLogic(), DiagramLogic::necessaryCondition);
    EXPECT_EQ(
        GoalTree::description(),
        "Defines what a system must achieve by articulating a single Goal, Critical Success Factors, and "
        "Necessary Conditions using necessity-based logic.");
    EXPECT_EQ(
        GoalTree::purpose(),
        "A Goal Tree defines success for a system, team, or organisation using necessary-condition logic: "
        "a single Goal at the top depends on 3-5 Critical Success Factors, each of which requires a "
        "network of Necessary Conditions. Because every element must be fully achieved for the goal to "
        "be reached, the tree reveals exactly which conditions are met, which are not, and where the most "
        "critical gaps are.");
    EXPECT_EQ(
        GoalTree::whenToUse(),
        (std::vector<std::string>{
            "Defining what 'good' looks like for a system, team, or organisation before setting KPIs or "
            "OKRs.",
            "Strategic planning: identifying the must-achieve conditions that any strategy must address.",
            "Diagnosing underperformance: walking the tree reveals which Necessary Condition is not being "
            "met.",
            "Communicating organisational priorities in a verifiable, logical structure stakeholders can "
            "inspect.",
            "As a lighter entry point to TOC analysis \xE2\x80\x94 cleaner and faster to build than a CRT "
            "when the goal is already clear.",
        }));
    // History and references are only spot-checked. History need only contain the phrase and
    // references must number two, so their wording can change without failing this test.
    EXPECT_NE(GoalTree::history().find("Theory of Constraints"), std::string::npos);
    EXPECT_EQ(GoalTree::references().size(), 2u);
}

TEST(GoalTree, TypeTablesInOrderWithTheirDescriptions) {
    const auto& nodes = GoalTree::NodeTypes::allDefinitions();
    const std::vector<std::string> nodeDescriptions{
        "The ultimate purpose the system exists to achieve. Exactly one Goal sits at the top of the tree.",
        "A high-level outcome without which the Goal cannot be achieved. Typically 3 to 5 CSFs sit directly "
        "below the Goal.",
        "An indispensable task or prerequisite supporting a CSF or another NC. NCs cascade into multiple "
        "levels "
        "of increasing detail.",
    };
    // The order of NodeTypes::all() is part of the contract, because definitions and descriptions
    // are matched against it by index.
    EXPECT_EQ(GoalTree::NodeTypes::all(), (std::vector<NodeTypeId>{Goal, CSF, NC}));
    ASSERT_EQ(nodes.size(), nodeDescriptions.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].nodeType, GoalTree::NodeTypes::all()[i]);
        EXPECT_EQ(nodes[i].description, nodeDescriptions[i]) << i;
    }
    // The NodeTypeId references bind to the file-scope constants, which live for the whole run, so
    // the rows never dangle.
    struct EdgeRow {
        const char* id;
        const NodeTypeId& from;
        const NodeTypeId& to;
        const char* description;
    };
    const EdgeRow rows[] = {
        {"csf_to_goal", CSF, Goal,
         "A CSF is necessary for the Goal. Read: 'In order to achieve the Goal, we must have this CSF.'"},
        {"nc_to_csf", NC, CSF,
         "A NC is necessary for the CSF. Read: 'In order to achieve this CSF, we must have this NC.'"},
        {"nc_to_nc", NC, NC,
         "A sub-NC is necessary for another NC, enabling cascading layers of prerequisites."},
    };
    // all() gives each edge type with its endpoints, and allDefinitions() pairs each with a
    // description. Both must have as many entries as rows and agree index by index.
    const auto& all = GoalTree::EdgeTypes::all();
    const auto edges = GoalTree::EdgeTypes::allDefinitions();
    ASSERT_EQ(all.size(), std::size(rows));
    ASSERT_EQ(edges.size(), std::size(rows));
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(all[i].id, EdgeTypeId(rows[i].id)) << i;
        EXPECT_EQ(all[i].from, rows[i].from) << i;
        EXPECT_EQ(all[i].to, rows[i].to) << i;
        // Definition i must wrap edge type i, so reordering one table without the other fails
        // here.
        EXPECT_EQ(edges[i].edgeType, all[i]) << i;
        EXPECT_EQ(edges[i].description, rows[i].description) << i;
    }
}

TEST(GoalTree, InstallsTypesCardsAndGraphDefaults) {
    const ZGraph graph = GoalTree::addNotation(ZGraph());
    EXPECT_EQ(graph.nodeTypes(), (std::vector<NodeTypeId>{Goal, CSF, NC}));
    EXPECT_EQ(graph.edgeTypes().size(), 3u);
    // Only node types get card styling. Each of the three edge types must exist and carry no edge
    // attributes at all.
    for (const char* id : {"csf_to_goal", "nc_to_csf", "nc_to_nc"}) {
        EXPECT_TRUE(graph.has(EdgeTypeId(id))) << id;
        EXPECT_TRUE(graph.ads().getAllAttributes(id, AttributeTarget::edge).empty()) << id;
    }
    // U+2691 BLACK FLAG, U+2605 BLACK STAR, U+25A1 WHITE SQUARE; the badges are the labels, not the ids.
    EXPECT_EQ(
        graph.ads().getAllAttributes("Goal", AttributeTarget::node),
        accentCardValues(accentCardStyle("deeeff", "1878c8", "083878", "\xE2\x9A\x91", "Goal"), "69.49"));
    EXPECT_EQ(
        graph.ads().getAllAttributes("CriticalSuccessFactor", AttributeTarget::node),
        accentCardValues(accentCardStyle("d8f8f8", "0898b8", "044858", "\xE2\x98\x85", "CSF"), "63.12"));
    EXPECT_EQ(graph.ads().getAllAttributes("NecessaryCondition", AttributeTarget::node),
              accentCardValues(accentCardStyle("fdf3de", "c89028", "6a4808", "\xE2\x96\xA1", "NC"), "56.74"));
    // ValueTable equality means the install sets exactly these two graph attributes; any extra
    // attribute fails.
    EXPECT_EQ(graph.getGraphAttributes(),
              (ValueTable{{AttributeId("group.layoutDirection"), "Top to Bottom"},
                          {AttributeId("graph.diagramLogic"), "Necessary Condition"}}));
    // Two installs on fresh graphs compare equal, so the result depends only on the input graph.
    EXPECT_EQ(GoalTree::addNotation(ZGraph()), graph);
    // Applying the graph configuration to an installed graph changes nothing, so its settings are
    // already part of what addNotation produces.
    EXPECT_EQ(GoalTree().addGraphConfiguration(graph), graph);
}

TEST(GoalTree, AFailedInstallLeavesTheCallersGraphAsItWas) {
    const ZGraph installed = GoalTree::addNotation(ZGraph());
    const ZGraph kept = installed;
    // A second install fails on the first node type, Goal. The lambda reads installed by
    // reference, and comparing it with the copy taken beforehand shows the failed call left it
    // unchanged.
    expectError([&] { (void)GoalTree::addNotation(installed); }, ZError::nodeTypeAlreadyExists(Goal));
    EXPECT_EQ(installed, kept);

    // Impact Mapping has a Goal too: the two never share a graph.
    const ZGraph mapping = Notations::ImpactMapping::addNotation(ZGraph());
    // The error names Goal even though the existing Goal type was installed by Impact Mapping.
    expectError([&] { (void)GoalTree::addNotation(mapping); }, ZError::nodeTypeAlreadyExists(Goal));

    // Here Goal is a node id, not a type, yet it still blocks the install. The error is
    // idCollision rather than nodeTypeAlreadyExists.
    const ZGraph withNode = ZGraph().addNodeType("V").add(NodeId("Goal"), NodeTypeId("V"));
    const ZGraph keptNode = withNode;
    expectError([&] { (void)GoalTree::addNotation(withNode); }, ZError::idCollision("Goal"));
    EXPECT_EQ(withNode, keptNode);
    // CSF is absent, so no part of the failed install was kept.
    EXPECT_FALSE(withNode.has(CSF));
}

TEST(GoalTree, ChecksCountGoalsAndCriticalSuccessFactors) {
    struct Case {
        int goals, factors, conditions;
        std::vector<std::string> expected;
    };
    const std::string noGoal = "error: Goal Tree has no Goal node (exactly 1 required)";
    // The cases straddle both ranges. Goals run 0, 1, 2 and 3, with only 1 passing. CSFs run 0, 1,
    // 2 and 6, 7 outside the 3-5 band, and 3, 4, 5 inside it. The 3-Goal, 7-CSF case shows the
    // error coming before the info.
    const Case cases[] = {
        {0, 0, 0, {noGoal, "info: Goal Tree has 0 Critical Success Factors (recommended: 3-5)"}},
        {1, 3, 0, {}},
        {1, 4, 0, {}},
        {1, 5, 7, {}},
        {2, 4, 0, {"error: Goal Tree has 2 Goal nodes (exactly 1 required)"}},
        {1, 1, 0, {"info: Goal Tree has 1 Critical Success Factors (recommended: 3-5)"}},
        {1, 2, 0, {"info: Goal Tree has 2 Critical Success Factors (recommended: 3-5)"}},
        {1, 6, 0, {"info: Goal Tree has 6 Critical Success Factors (recommended: 3-5)"}},
        // Necessary Conditions count for neither.
        {0, 0, 4, {noGoal, "info: Goal Tree has 0 Critical Success Factors (recommended: 3-5)"}},
        {3,
         7,
         2,
         {"error: Goal Tree has 3 Goal nodes (exactly 1 required)",
          "info: Goal Tree has 7 Critical Success Factors (recommended: 3-5)"}},
    };
    // All cases share one test, so the streamed counts identify which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(findings(tree(c.goals, c.factors, c.conditions)), c.expected)
            << c.goals << " goals, " << c.factors << " CSFs, " << c.conditions << " NCs";
}

TEST(GoalTree, ChecksPassOverNodesWhoseTypeCannotBeResolved) {
    // One Goal and four CSFs, but the metagraph is gone: none of them counts, nothing fails.
    const ZGraph typed = tree(1, 4);
    // Only the metagraph is swapped, for an empty WeightedGraph, so no node's type can be looked
    // up. The checks then skip those nodes instead of failing, and the result matches an empty
    // tree.
    const ZGraph untyped = typed.updatedSelfWith(
        {.graph = typed.typedGraph().updatedSelfWith({.metagraph = WeightedGraph<NodeType_>()})});
    EXPECT_EQ(findings(untyped), (std::vector<std::string>{
                                     "error: Goal Tree has no Goal node (exactly 1 required)",
                                     "info: Goal Tree has 0 Critical Success Factors (recommended: 3-5)"}));
}

TEST(GoalTree, ColoursHaveTheirIdsAndLightValues) {
    struct Row {
        const SemanticColor& color;
        const char* id;
        const char* light;
    };
    const Row rows[] = {
        {GoalTree::goalFill(), "goaltree.goal.fill", "#deeeff"},
        {GoalTree::goalBorder(), "goaltree.goal.border", "#1878c8"},
        {GoalTree::goalText(), "goaltree.goal.text", "#083878"},
        {GoalTree::csfFill(), "goaltree.csf.fill", "#d8f8f8"},
        {GoalTree::csfBorder(), "goaltree.csf.border", "#0898b8"},
        {GoalTree::csfText(), "goaltree.csf.text", "#044858"},
        {GoalTree::ncFill(), "goaltree.necessaryCondition.fill", "#fdf3de"},
        {GoalTree::ncBorder(), "goaltree.necessaryCondition.border", "#c89028"},
        {GoalTree::ncText(), "goaltree.necessaryCondition.text", "#6a4808"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.color.id(), row.id);
        EXPECT_EQ(row.color.lightHex(), row.light) << row.id;
        // The dark value is not listed. It must equal ColorMath::darkHex of the light value, so
        // changing a light hex moves its dark one with it.
        EXPECT_EQ(row.color.darkHex(), ColorMath::darkHex(row.light)) << row.id;
    }
}

TEST(GoalTree, RegistryRowCarriesItsTextsDefinitionsAndChecks) {
    // find returns a pointer that is null when no row has the id; the ASSERT stops the test before
    // row is dereferenced.
    const auto* row = Notations::NotationRegistry::builtIn().find("GoalTree");
    ASSERT_NE(row, nullptr);
    const NotationEntry& entry = row->entry;
    EXPECT_EQ(entry.id, NotationId("GoalTree"));
    EXPECT_EQ(entry.diagramLogic, DiagramLogic::necessaryCondition);
    EXPECT_EQ(entry.description, GoalTree::description());
    EXPECT_EQ(entry.purpose, GoalTree::purpose());
    EXPECT_EQ(entry.whenToUse, GoalTree::whenToUse());
    EXPECT_EQ(entry.history, GoalTree::history());
    EXPECT_EQ(entry.references, GoalTree::references());
    ASSERT_EQ(entry.nodeTypeDefinitions.size(), 3u);
    ASSERT_EQ(entry.edgeTypeDefinitions.size(), 3u);
    // Only descriptions are compared by index here; the type ids and their order are covered by
    // TypeTablesInOrderWithTheirDescriptions.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entry.nodeTypeDefinitions[i].description,
                  GoalTree::NodeTypes::allDefinitions()[i].description);
        EXPECT_EQ(entry.edgeTypeDefinitions[i].description,
                  GoalTree::EdgeTypes::allDefinitions()[i].description);
    }
    // The row's install function must build exactly the graph addNotation builds.
    EXPECT_EQ(entry.install(ZGraph()), GoalTree::addNotation(ZGraph()));
    // The row carries the two checks: the analysis of an empty Goal Tree reports both.
    EXPECT_EQ(row->qualityChecks.size(), 2u);
    // The checks are looked up by the id string. An empty installed tree has 0 Goals and 0 CSFs,
    // so check 0 yields the Goal error and check 1 the info finding, each as its first finding.
    const std::vector<QualityCheck> checks = Notations::notationQualityChecks("GoalTree");
    ASSERT_EQ(checks.size(), 2u);
    const ZGraph empty = GoalTree::addNotation(ZGraph());
    EXPECT_EQ(checks[0](empty)[0].message, "Goal Tree has no Goal node (exactly 1 required)");
    EXPECT_EQ(checks[1](empty)[0].severity, Severity::info);
}
