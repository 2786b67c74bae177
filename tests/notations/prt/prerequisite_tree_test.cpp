// The Prerequisite Tree: its words byte for byte, what it installs and in which order, what a
// failed install leaves behind, its colours and its registry row.
#include "notations/prt/prerequisite_tree.hpp"

#include "foundation/semantic_color.hpp"
#include "notations/crt/current_reality_tree.hpp"
#include "notations/registry/notation_registry.hpp"
#include "notations/shared/accent_card_text.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;
using Notations::PrerequisiteTree;
using zgraph::test_support::accentCardStyle;
using zgraph::test_support::accentCardValues;
using zgraph::test_support::expectError;

namespace {

// IO's id is the full "IntermediateObjective", while its card label is the shorter "IO".
const NodeTypeId Objective("Objective");
const NodeTypeId Obstacle("Obstacle");
const NodeTypeId IO("IntermediateObjective");
const NodeTypeId OR("OR");

// One expected edge type: its id, its endpoints and its exact description.
struct EdgeRow {
    const char* id;
    // These refer to the constants above, which are declared earlier in this file and so are
    // initialised before `edgeRows`.
    const NodeTypeId& from;
    const NodeTypeId& to;
    const char* description;
};

// The nine edge types, in the order EdgeTypes::all() and allDefinitions() must give them.
const EdgeRow edgeRows[] = {
    {"obstacle_blocks_objective", Obstacle, Objective,
     "This Obstacle currently prevents the Objective from being achieved. Read: 'The Obstacle stands in the "
     "way of the Objective.'"},
    {"obstacle_blocks_intermediate_objective", Obstacle, IO,
     "This Obstacle currently prevents the Intermediate Objective from being achieved."},
    {"intermediate_objective_overcomes_obstacle", IO, Obstacle,
     "Necessary condition \xE2\x80\x94 in order to overcome the Obstacle, this Intermediate Objective must "
     "be "
     "achieved first."},
    {"intermediate_objective_to_objective", IO, Objective,
     "Necessary condition \xE2\x80\x94 this Intermediate Objective is a prerequisite for achieving the "
     "Objective directly."},
    {"obstacle_to_or", Obstacle, OR,
     "An Obstacle feeds into an OR junctor \xE2\x80\x94 any one of the alternatives is sufficient to "
     "overcome "
     "it."},
    {"intermediate_objective_to_or", IO, OR,
     "An Intermediate Objective feeds into an OR junctor as one of the alternative paths."},
    {"or_to_objective", OR, Objective,
     "An OR junctor \xE2\x80\x94 when any input is achieved \xE2\x80\x94 satisfies the Objective."},
    {"or_to_intermediate_objective", OR, IO,
     "An OR junctor \xE2\x80\x94 when any input is achieved \xE2\x80\x94 satisfies an Intermediate "
     "Objective."},
    {"or_to_obstacle", OR, Obstacle,
     "An OR junctor represents alternative obstacles, any one of which blocks the target."},
};

} // namespace

// Pins the id, logic, description and usage texts exactly; the purpose is checked by its opening
// and two quoted phrases.
TEST(PrerequisiteTree, TextsByteForByte) {
    EXPECT_EQ(PrerequisiteTree::id(), NotationId("PRT"));
    EXPECT_EQ(PrerequisiteTree::diagramLogic(), DiagramLogic::necessaryCondition);
    EXPECT_EQ(PrerequisiteTree::description(),
              "Identifies the obstacles that stand between the current reality and a desired objective, and "
              "defines the Intermediate Objectives needed to overcome each one.");
    const std::string purpose = PrerequisiteTree::purpose();
    // Only the opening of the purpose is fixed; the full text is streamed on failure so it can be
    // read.
    EXPECT_TRUE(purpose.starts_with(
        "The Prerequisite Tree begins with a desired Objective and asks: what stands in the way? For each "
        "Obstacle you can identify, the tree requires you to define an Intermediate Objective that overcomes "
        "it. The result is a network of milestones \xE2\x80\x94 each grounded in a real obstacle "
        "\xE2\x80\x94 that provides a logical roadmap from the current state to the desired goal. The PRT "
        "embodies "))
        << purpose;
    // The quoted phrases must appear with straight double quotes.
    EXPECT_NE(purpose.find("\"start with the end in mind\""), std::string::npos);
    EXPECT_NE(purpose.find("\"How to cause the change?\""), std::string::npos);
    EXPECT_EQ(
        PrerequisiteTree::whenToUse(),
        (std::vector<std::string>{
            "Planning a large change initiative: identifying all significant obstacles before starting, "
            "so the path is realistic.",
            "Stakeholder buy-in: making the obstacle-and-milestone structure visible so everyone agrees "
            "on the roadmap.",
            "After the Future Reality Tree: translating desired effects into a milestone plan.",
            "Whenever necessary-condition thinking is needed: 'in order to achieve X, we must first "
            "achieve Y'.",
            "Identifying which obstacles are blocking multiple objectives simultaneously (high-leverage "
            "milestones).",
        }));
    // The history is checked by one fixed substring only.
    EXPECT_NE(PrerequisiteTree::history().find("Goldratt"), std::string::npos);
    // Two references, which the registry entry must repeat.
    EXPECT_EQ(PrerequisiteTree::references().size(), 2u);
}

// Node and edge tables checked against the expected rows, in order and with every description.
TEST(PrerequisiteTree, TypeTablesInOrderWithTheirDescriptions) {
    const std::vector<std::string> nodeDescriptions{
        "The goal to be achieved \xE2\x80\x94 the top of the tree. Stated as a specific condition that will "
        "exist when the change is complete.",
        "A condition currently in the way of achieving an Objective or Intermediate Objective. Each obstacle "
        "must be named and overcome.",
        "A condition that, when achieved, directly overcomes an Obstacle. IOs cascade downward to break the "
        "path clear to the main Objective.",
        "Disjunctive necessary condition \xE2\x80\x94 any one of the connected alternatives is sufficient to "
        "satisfy the upstream requirement.",
    };
    EXPECT_EQ(PrerequisiteTree::NodeTypes::all(), (std::vector<NodeTypeId>{Objective, Obstacle, IO, OR}));
    // Each node definition pairs the type at the same index with its description.
    const auto& nodes = PrerequisiteTree::NodeTypes::allDefinitions();
    ASSERT_EQ(nodes.size(), nodeDescriptions.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].nodeType, PrerequisiteTree::NodeTypes::all()[i]);
        EXPECT_EQ(nodes[i].description, nodeDescriptions[i]) << i;
    }
    // all() is kept by reference and allDefinitions() by value; both must have one element per row
    // of `edgeRows`.
    const auto& all = PrerequisiteTree::EdgeTypes::all();
    const auto edges = PrerequisiteTree::EdgeTypes::allDefinitions();
    ASSERT_EQ(all.size(), std::size(edgeRows));
    ASSERT_EQ(edges.size(), std::size(edgeRows));
    // For each index: id, endpoints, the wrapped edge type and the exact description.
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(all[i].id, EdgeTypeId(edgeRows[i].id)) << i;
        EXPECT_EQ(all[i].from, edgeRows[i].from) << i;
        EXPECT_EQ(all[i].to, edgeRows[i].to) << i;
        EXPECT_EQ(edges[i].edgeType, all[i]) << i;
        EXPECT_EQ(edges[i].description, edgeRows[i].description) << i;
    }
}

// Installs the four types, nine edge types without defaults, three accent cards, a junctor for OR
// and the two graph attributes.
TEST(PrerequisiteTree, InstallsTypesCardsJunctorAndGraphDefaults) {
    const ZGraph graph = PrerequisiteTree::addNotation(ZGraph());
    EXPECT_EQ(graph.nodeTypes(), (std::vector<NodeTypeId>{Objective, Obstacle, IO, OR}));
    // Nine edge types, as in `edgeRows`.
    EXPECT_EQ(graph.edgeTypes().size(), 9u);
    for (const EdgeRow& row : edgeRows) {
        EXPECT_TRUE(graph.has(EdgeTypeId(row.id))) << row.id;
        // No edge type gets any attribute default.
        EXPECT_TRUE(graph.ads().getAllAttributes(row.id, AttributeTarget::edge).empty()) << row.id;
    }
    // U+2691 BLACK FLAG, U+2715 MULTIPLICATION X, U+25D0 CIRCLE WITH LEFT HALF BLACK.
    EXPECT_EQ(graph.ads().getAllAttributes("Objective", AttributeTarget::node),
              accentCardValues(accentCardStyle("d8fce8", "18a858", "085828", "\xE2\x9A\x91", "Objective"),
                               "101.35"));
    EXPECT_EQ(
        graph.ads().getAllAttributes("Obstacle", AttributeTarget::node),
        accentCardValues(accentCardStyle("f8e4e4", "b84848", "681818", "\xE2\x9C\x95", "Obstacle"), "94.98"));
    // The card label is "IO"; the min width differs from the other cards.
    EXPECT_EQ(graph.ads().getAllAttributes("IntermediateObjective", AttributeTarget::node),
              accentCardValues(accentCardStyle("e0e0f8", "4848c8", "181878", "\xE2\x97\x90", "IO"), "56.74"));
    // OR is drawn as a junctor icon with three attributes and no card.
    EXPECT_EQ(graph.ads().getAllAttributes("OR", AttributeTarget::node),
              (ValueTable{{AttributeId("zembrel.node.isJunctor"), "true"},
                          {AttributeId("node.nodeStyle"), "iconOnly"},
                          {AttributeId("node.iconInfo"), "2|or|#000000ff|32.0"}}));
    // Both graph attributes are written, the layout direction first.
    EXPECT_EQ(graph.getGraphAttributes(),
              (ValueTable{{AttributeId("group.layoutDirection"), "Bottom to Top"},
                          {AttributeId("graph.diagramLogic"), "Necessary Condition"}}));
    // A second install gives an equal graph.
    EXPECT_EQ(PrerequisiteTree::addNotation(ZGraph()), graph);
    // Applying the graph configuration again to an installed graph changes nothing.
    EXPECT_EQ(PrerequisiteTree().addGraphConfiguration(graph), graph);
}

// PRT installs onto a graph that already holds the Current Reality Tree, without an id clash.
TEST(PrerequisiteTree, InstallsBesideTheCurrentRealityTreeReplacingTheGraphDefaults) {
    const ZGraph crt = Notations::CurrentRealityTree::addNotation(ZGraph());
    // The install succeeds, so no id of PRT clashes with any id of the Current Reality Tree.
    const ZGraph both = PrerequisiteTree::addNotation(crt);
    // Ten node types: PRT's four plus six from the Current Reality Tree.
    EXPECT_EQ(both.nodeTypes().size(), 10u);
    // The Current Reality Tree's own junctor type is kept next to PRT's OR.
    EXPECT_TRUE(both.has(NodeTypeId("AndJunctor")));
    EXPECT_TRUE(both.has(OR));
    // Only PRT's values remain, so whatever graph attributes the first install wrote are
    // overwritten.
    EXPECT_EQ(both.getGraphAttributes(),
              (ValueTable{{AttributeId("group.layoutDirection"), "Bottom to Top"},
                          {AttributeId("graph.diagramLogic"), "Necessary Condition"}}));
}

// Failing installs throw and leave the caller's graph as it was.
TEST(PrerequisiteTree, AFailedInstallLeavesTheCallersGraphAsItWas) {
    const ZGraph installed = PrerequisiteTree::addNotation(ZGraph());
    const ZGraph kept = installed;
    // The error names Objective, the first node type the install tries to add.
    expectError([&] { (void)PrerequisiteTree::addNotation(installed); },
                ZError::nodeTypeAlreadyExists(Objective));
    EXPECT_EQ(installed, kept);

    // A node named "OR" collides only at OR, the last node type, after three types were added.
    const ZGraph withNode = ZGraph().addNodeType("V").add(NodeId("OR"), NodeTypeId("V"));
    const ZGraph keptNode = withNode;
    expectError([&] { (void)PrerequisiteTree::addNotation(withNode); }, ZError::idCollision("OR"));
    EXPECT_EQ(withNode, keptNode);
    // Objective, Obstacle and IO were added before the collision, yet none of them reached the
    // caller's graph.
    for (const NodeTypeId& type : {Objective, Obstacle, IO})
        EXPECT_FALSE(withNode.has(type)) << type.id;
}

// Each colour accessor has a fixed id and light hex, and its dark hex is derived from the light
// one.
TEST(PrerequisiteTree, ColoursHaveTheirIdsAndLightValues) {
    struct Row {
        const SemanticColor& color;
        const char* id;
        const char* light;
    };
    // Fill, border and text colours for the three card types.
    const Row rows[] = {
        {PrerequisiteTree::objFill(), "prt.objective.fill", "#d8fce8"},
        {PrerequisiteTree::objBorder(), "prt.objective.border", "#18a858"},
        {PrerequisiteTree::objText(), "prt.objective.text", "#085828"},
        {PrerequisiteTree::ioFill(), "prt.io.fill", "#e0e0f8"},
        {PrerequisiteTree::ioBorder(), "prt.io.border", "#4848c8"},
        {PrerequisiteTree::ioText(), "prt.io.text", "#181878"},
        {PrerequisiteTree::obsFill(), "prt.obstacle.fill", "#f8e4e4"},
        {PrerequisiteTree::obsBorder(), "prt.obstacle.border", "#b84848"},
        {PrerequisiteTree::obsText(), "prt.obstacle.text", "#681818"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.color.id(), row.id);
        EXPECT_EQ(row.color.lightHex(), row.light) << row.id;
        // The dark hex is required only to equal ColorMath::darkHex of the light value.
        EXPECT_EQ(row.color.darkHex(), ColorMath::darkHex(row.light)) << row.id;
    }
}

// The registry row under "PRT" repeats the notation's texts, definitions and installer.
TEST(PrerequisiteTree, RegistryRowCarriesItsTextsAndDefinitions) {
    // Found by the key "PRT", which here equals the entry id.
    const auto* row = Notations::NotationRegistry::builtIn().find("PRT");
    ASSERT_NE(row, nullptr);
    const NotationEntry& entry = row->entry;
    EXPECT_EQ(entry.id, NotationId("PRT"));
    EXPECT_EQ(entry.diagramLogic, DiagramLogic::necessaryCondition);
    EXPECT_EQ(entry.description, PrerequisiteTree::description());
    EXPECT_EQ(entry.purpose, PrerequisiteTree::purpose());
    EXPECT_EQ(entry.whenToUse, PrerequisiteTree::whenToUse());
    EXPECT_EQ(entry.history, PrerequisiteTree::history());
    EXPECT_EQ(entry.references, PrerequisiteTree::references());
    const auto& nodes = PrerequisiteTree::NodeTypes::allDefinitions();
    ASSERT_EQ(entry.nodeTypeDefinitions.size(), nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(entry.nodeTypeDefinitions[i].nodeType, nodes[i].nodeType) << i;
        EXPECT_EQ(entry.nodeTypeDefinitions[i].description, nodes[i].description) << i;
    }
    // The edge definitions are taken by value, as allDefinitions() returns them.
    const auto edges = PrerequisiteTree::EdgeTypes::allDefinitions();
    ASSERT_EQ(entry.edgeTypeDefinitions.size(), edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(entry.edgeTypeDefinitions[i].edgeType, edges[i].edgeType) << i;
        EXPECT_EQ(entry.edgeTypeDefinitions[i].description, edges[i].description) << i;
    }
    // PRT has no quality checks, unlike IBIS.
    EXPECT_TRUE(row->qualityChecks.empty());
    // The registry installer gives the same graph as addNotation.
    EXPECT_EQ(entry.install(ZGraph()), PrerequisiteTree::addNotation(ZGraph()));
}
