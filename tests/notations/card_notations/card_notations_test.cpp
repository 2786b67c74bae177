// Impact Mapping, Decision Tree and Benefits Breakdown Structure: three notations that are tables
// of texts, colours and types drawn as accent-strip cards. One table of expectations per notation,
// checked by the same tests, then what is particular to each.
#include "notations/bbs/bbs.hpp"
#include "notations/decision_tree/decision_tree.hpp"
#include "notations/ibis/ibis.hpp"
#include "notations/impact_mapping/impact_mapping.hpp"

#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/registry/notation_registry.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace zgraph;
using Notations::Bbs;
using Notations::DecisionTree;
using Notations::ImpactMapping;
using zgraph::test_support::expectError;

namespace {

// One row per node type: its id, the glyph and label written into the badge, the light fill,
// border and text colours as six hex digits without alpha (cardText appends "ff"), and the
// expected node.minWidth text.
struct Card {
    const char* type;
    const char* glyph;
    const char* label;
    const char* fill;
    const char* border;
    const char* text;
    const char* minWidth;
};

// One semantic colour: an accessor returning a reference, its expected id and its light hex. The
// dark value is not tabled, since it is derived from the light one.
struct Color {
    std::function<const SemanticColor&()> color;
    const char* id;
    const char* light;
};

// Everything the shared tests need from one notation. The function members wrap the notation's
// static members so one loop can drive all three; the tables are filled in by notations().
struct NotationCase {
    const char* key;
    std::function<ZGraph(ZGraph)> addNotation;
    std::function<std::vector<NodeTypeId>()> nodeTypes;
    std::function<std::vector<EdgeType>()> edgeTypes;
    std::function<std::vector<NodeTypeDefinition>()> nodeTypeDefinitions;
    std::function<std::vector<EdgeTypeDefinition>()> edgeTypeDefinitions;
    /// The edge types as tabled: id, from, to.
    std::vector<EdgeType> edgeTable{};
    std::vector<Card> cards{};
    std::vector<Color> colors{};
    // Expected value of the group.layoutDirection graph attribute after an install; declared()
    // leaves it null and each case sets it.
    const char* layoutDirection = nullptr;
};

// Wires a NotationCase to the static members of D, leaving the tables and the layout direction for
// the caller to fill.
template <typename D> NotationCase declared(const char* key) {
    return NotationCase{
        .key = key,
        .addNotation = [](ZGraph graph) { return D::addNotation(std::move(graph)); },
        .nodeTypes = [] { return D::NodeTypes::all(); },
        .edgeTypes = [] { return D::EdgeTypes::all(); },
        .nodeTypeDefinitions = [] { return D::NodeTypes::allDefinitions(); },
        .edgeTypeDefinitions = [] { return D::EdgeTypes::allDefinitions(); },
    };
}

EdgeType edge(const char* id, const char* from, const char* to) {
    return EdgeType(EdgeTypeId(id), NodeTypeId(from), NodeTypeId(to));
}

// Built once, on first use, by a function-local static and then shared by every test, in the order
// Impact Mapping, Decision Tree, BBS. The key is the registry key, which is "BBS" for the Bbs
// class.
const std::vector<NotationCase>& notations() {
    static const std::vector<NotationCase> cases = [] {
        NotationCase impact = declared<ImpactMapping>("ImpactMapping");
        impact.edgeTable = {edge("goal_to_actor", "Goal", "Actor"),
                            edge("actor_to_impact", "Actor", "Impact"),
                            edge("impact_to_deliverable", "Impact", "Deliverable")};
        // Card order is also the expected node type order and the order of the registry's node
        // definitions.
        impact.cards = {
            {"Goal", "\xE2\x9A\x91", "Goal", "#fdeef1", "#c03858", "#7a0818", "69.49"},
            {"Actor", "\xE2\x97\x89", "Actor", "#e5f7f5", "#1a9488", "#0a5048", "75.86"},
            {"Impact", "\xE2\x96\xA3", "Impact", "#fdf8de", "#9a8a18", "#504808", "82.23"},
            {"Deliverable", "\xE2\x96\xA3", "Deliverable", "#e0eef8", "#2070a8", "#083858", "114.09"},
        };
        // Three colours per card, fill, border and text, in card order; the colour test checks
        // that count.
        impact.colors = {
            {&ImpactMapping::goalFill, "impactmap.goal.fill", "#fdeef1"},
            {&ImpactMapping::goalBorder, "impactmap.goal.border", "#c03858"},
            {&ImpactMapping::goalText, "impactmap.goal.text", "#7a0818"},
            {&ImpactMapping::actorFill, "impactmap.actor.fill", "#e5f7f5"},
            {&ImpactMapping::actorBorder, "impactmap.actor.border", "#1a9488"},
            {&ImpactMapping::actorText, "impactmap.actor.text", "#0a5048"},
            {&ImpactMapping::impactFill, "impactmap.impact.fill", "#fdf8de"},
            {&ImpactMapping::impactBorder, "impactmap.impact.border", "#9a8a18"},
            {&ImpactMapping::impactText, "impactmap.impact.text", "#504808"},
            {&ImpactMapping::delFill, "impactmap.deliverable.fill", "#e0eef8"},
            {&ImpactMapping::delBorder, "impactmap.deliverable.border", "#2070a8"},
            {&ImpactMapping::delText, "impactmap.deliverable.text", "#083858"},
        };
        impact.layoutDirection = "Left to Right";

        NotationCase tree = declared<DecisionTree>("DecisionTree");
        tree.edgeTable = {edge("decision_to_choice", "DecisionPoint", "Choice"),
                          edge("choice_to_decision", "Choice", "DecisionPoint"),
                          edge("choice_to_outcome", "Choice", "Outcome")};
        tree.cards = {
            {"DecisionPoint", "?", "Decision", "#fff8e8", "#d08020", "#6a3c08", "94.98"},
            {"Choice", "Y", "Choice", "#e8eeff", "#2858d0", "#0a2878", "82.23"},
            {"Outcome", "\xE2\x9C\x93", "Outcome", "#ebfdf2", "#209858", "#0a5028", "88.6"},
        };
        tree.colors = {
            {&DecisionTree::dpFill, "decisiontree.decisionPoint.fill", "#fff8e8"},
            {&DecisionTree::dpBorder, "decisiontree.decisionPoint.border", "#d08020"},
            {&DecisionTree::dpText, "decisiontree.decisionPoint.text", "#6a3c08"},
            {&DecisionTree::chFill, "decisiontree.choice.fill", "#e8eeff"},
            {&DecisionTree::chBorder, "decisiontree.choice.border", "#2858d0"},
            {&DecisionTree::chText, "decisiontree.choice.text", "#0a2878"},
            {&DecisionTree::outFill, "decisiontree.outcome.fill", "#ebfdf2"},
            {&DecisionTree::outBorder, "decisiontree.outcome.border", "#209858"},
            {&DecisionTree::outText, "decisiontree.outcome.text", "#0a5028"},
        };
        tree.layoutDirection = "Top to Bottom";

        NotationCase bbs = declared<Bbs>("BBS");
        // From the lower level to the one it serves, whatever the names say.
        bbs.edgeTable = {
            edge("requires_benefit", "Benefit", "InvestmentObjective"),
            edge("requires_business_change", "BusinessChange", "Benefit"),
            edge("requires_enabler", "Enabler", "BusinessChange"),
            edge("objective_requires_objective", "InvestmentObjective", "InvestmentObjective"),
            edge("benefit_requires_benefit", "Benefit", "Benefit"),
            edge("change_requires_change", "BusinessChange", "BusinessChange"),
            edge("enabler_requires_enabler", "Enabler", "Enabler"),
        };
        // BusinessChange's badge label holds a space, which the byte-for-byte test below also
        // pins.
        bbs.cards = {
            {"InvestmentObjective", "\xE2\x97\x8E", "IO", "#e8f0ff", "#2858d0", "#0a2878", "56.74"},
            {"Benefit", "\xE2\x98\x85", "Benefit", "#ebfdf2", "#209858", "#0a5028", "88.6"},
            {"BusinessChange", "\xE2\x87\x84", "Business Change", "#fff4e5", "#c87820", "#6a3c08", "139.58"},
            {"Enabler", "\xE2\x9A\x99", "Enabler", "#f0ebff", "#7038d0", "#3a1878", "88.6"},
        };
        bbs.colors = {
            {&Bbs::ioFill, "bbs.io.fill", "#e8f0ff"},
            {&Bbs::ioBorder, "bbs.io.border", "#2858d0"},
            {&Bbs::ioText, "bbs.io.text", "#0a2878"},
            {&Bbs::benFill, "bbs.benefit.fill", "#ebfdf2"},
            {&Bbs::benBorder, "bbs.benefit.border", "#209858"},
            {&Bbs::benText, "bbs.benefit.text", "#0a5028"},
            {&Bbs::bcFill, "bbs.businessCase.fill", "#fff4e5"},
            {&Bbs::bcBorder, "bbs.businessCase.border", "#c87820"},
            {&Bbs::bcText, "bbs.businessCase.text", "#6a3c08"},
            {&Bbs::enFill, "bbs.enabler.fill", "#f0ebff"},
            {&Bbs::enBorder, "bbs.enabler.border", "#7038d0"},
            {&Bbs::enText, "bbs.enabler.text", "#3a1878"},
        };
        bbs.layoutDirection = "Left to Right";
        // The three cases are copied into the vector once, when the lambda runs.
        return std::vector<NotationCase>{impact, tree, bbs};
    }();
    return cases;
}

// The card's text form, light colours with alpha "ff": the frame, strip and badge in the border
// colour, the background in the fill, the node text in the text colour.
std::string cardText(const Card& card) {
    // Each tabled colour is six hex digits; appending "ff" gives the eight-digit form the stored
    // style uses, so #e0eef8 becomes #e0eef8ff.
    const std::string fill = std::string(card.fill) + "ff";
    const std::string border = std::string(card.border) + "ff";
    const std::string text = std::string(card.text) + "ff";
    // Only the colours, glyph and label vary between cards; the padding, frame and strip numbers
    // are shared by every card of the three notations.
    return "bg{a{box|" + fill + "}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|" + border + "}|o{abar{4.0|" +
           border + "}|pad{4.0,12.0,6.0,8.0|v{4.0|tbdg{" + card.glyph + "|" + card.label + "|" + border +
           "},txt{" + text + "}}}}}}}";
}

} // namespace

// Each notation installs exactly the types of its tables into an empty graph: node types in card
// order, edge types matching the edge table, no nodes, no edges and no other graph attributes.
TEST(CardNotations, InstallTheTypesOfTheirTablesAndNothingElse) {
    for (const NotationCase& notation : notations()) {
        SCOPED_TRACE(notation.key);
        const ZGraph graph = notation.addNotation(ZGraph());
        // The expected node type list is rebuilt from the card table, so a type without a card, or
        // a card without a type, fails here.
        std::vector<NodeTypeId> tabled;
        for (const Card& card : notation.cards)
            tabled.emplace_back(card.type);
        EXPECT_EQ(notation.nodeTypes(), tabled);
        EXPECT_EQ(graph.nodeTypes(), tabled);

        // Edge types are equal only with equal ends.
        const std::vector<EdgeType> all = notation.edgeTypes();
        EXPECT_TRUE(all == notation.edgeTable);
        // The type graph keeps its own order; every tabled edge type is there with its ends.
        const std::vector<EdgeType> installed = graph.edgeTypes();
        // Equal sizes plus every tabled type found means the installed types are the tabled ones,
        // since the table has no repeats.
        ASSERT_EQ(installed.size(), all.size());
        for (const EdgeType& type : all) {
            EXPECT_NE(std::ranges::find(installed, type), installed.end()) << type.id.id;
            // Edge types get no attributes of their own.
            EXPECT_TRUE(graph.ads().getAllAttributes(type.id.id, AttributeTarget::edge).empty())
                << type.id.id;
        }
        EXPECT_TRUE(graph.nodes().empty());
        EXPECT_TRUE(graph.edges().empty());
        // Neither "graph.notation" nor anything else beyond the two defaults.
        EXPECT_EQ(graph.getGraphAttributes(),
                  (ValueTable{{AttributeId("graph.diagramLogic"), "None"},
                              {AttributeId("group.layoutDirection"), notation.layoutDirection}}));
    }
}

// Each card type carries exactly five attributes, with the style text rebuilt from its row by
// cardText and the min width taken from the table.
TEST(CardNotations, DrawEveryNodeTypeAsItsOwnAccentStripCard) {
    for (const NotationCase& notation : notations()) {
        SCOPED_TRACE(notation.key);
        const ZGraph graph = notation.addNotation(ZGraph());
        for (const Card& card : notation.cards) {
            EXPECT_EQ(graph.ads().getAllAttributes(card.type, AttributeTarget::node),
                      (ValueTable{{AttributeId("node.nodeStyle"), "presetLayout"},
                                  {AttributeId("node.style"), cardText(card)},
                                  {AttributeId("node.fontsize"), "13.0"},
                                  {AttributeId("node.fontname"), "DM Sans"},
                                  {AttributeId("node.minWidth"), card.minWidth}}))
                << card.type;
            // The stored card reads back as the tree it was written from.
            const std::string style =
                graph.get(NodeTypeId(card.type), Attributes::Node::style().asDefinition());
            // Parsing the stored text and printing it again must give the same text, so what is
            // stored is already in the printer's form.
            EXPECT_EQ(fromString<NodeStyleLayout>(style).asString(), style) << card.type;
        }
    }
}

// One full card per notation as literal text, so a change made to both cardText and the installer
// cannot pass unnoticed.
TEST(CardNotations, OneCardOfEachByteForByte) {
    const ZGraph impact = ImpactMapping::addNotation(ZGraph());
    EXPECT_EQ(impact.get(NodeTypeId("Deliverable"), Attributes::Node::style().asDefinition()),
              "bg{a{box|#e0eef8ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#2070a8ff}|o{abar{4.0|#2070a8ff}|pad{"
              "4.0,12.0,6.0,8.0|v{4.0|tbdg{\xE2\x96\xA3|Deliverable|#2070a8ff},txt{#083858ff}}}}}}}");
    const ZGraph tree = DecisionTree::addNotation(ZGraph());
    EXPECT_EQ(tree.get(NodeTypeId("DecisionPoint"), Attributes::Node::style().asDefinition()),
              "bg{a{box|#fff8e8ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#d08020ff}|o{abar{4.0|#d08020ff}|pad{"
              "4.0,12.0,6.0,8.0|v{4.0|tbdg{?|Decision|#d08020ff},txt{#6a3c08ff}}}}}}}");
    const ZGraph bbs = Bbs::addNotation(ZGraph());
    EXPECT_EQ(bbs.get(NodeTypeId("BusinessChange"), Attributes::Node::style().asDefinition()),
              "bg{a{box|#fff4e5ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#c87820ff}|o{abar{4.0|#c87820ff}|pad{"
              "4.0,12.0,6.0,8.0|v{4.0|tbdg{\xE2\x87\x84|Business "
              "Change|#c87820ff},txt{#6a3c08ff}}}}}}}");
}

// Three colours per card. Each has its tabled id and light value, a dark value computed from the
// light one by ColorMath::darkHex, and an accessor that hands back the same object on every call,
// as the address comparison shows.
TEST(CardNotations, ColoursHaveTheirIdsAndLightValues) {
    for (const NotationCase& notation : notations()) {
        SCOPED_TRACE(notation.key);
        EXPECT_EQ(notation.colors.size(), 3 * notation.cards.size());
        for (const Color& row : notation.colors) {
            const SemanticColor& color = row.color();
            EXPECT_EQ(color.id(), row.id);
            EXPECT_EQ(color.lightHex(), row.light) << row.id;
            EXPECT_EQ(color.darkHex(), ColorMath::darkHex(row.light)) << row.id;
            EXPECT_EQ(&row.color(), &color) << row.id;
        }
    }
}

// An install overwrites whatever layout direction and diagram logic the graph had. The two
// starting graphs hold different directions, so each notation's direction replaces a different one
// at least once, and the diagram logic always ends as "None".
TEST(CardNotations, ReplaceAnEarlierLayoutDirectionAndDiagramLogic) {
    const ZGraph leftToRight =
        ZGraph()
            .setGraphAttribute(Attributes::Group::diagramLogic().attribute(DiagramLogic::sufficientCause))
            .setGraphAttribute(Attributes::Group::layoutDirection().attribute(LayoutDirection::leftToRight));
    const ZGraph topToBottom =
        ZGraph()
            .setGraphAttribute(Attributes::Group::diagramLogic().attribute(DiagramLogic::necessaryCondition))
            .setGraphAttribute(Attributes::Group::layoutDirection().attribute(LayoutDirection::topToBottom));
    for (const NotationCase& notation : notations()) {
        SCOPED_TRACE(notation.key);
        for (const ZGraph& before : {leftToRight, topToBottom}) {
            const ZGraph after = notation.addNotation(before);
            EXPECT_EQ(after.getGraphAttribute(Attributes::Group::layoutDirection()),
                      notation.layoutDirection);
            EXPECT_EQ(after.getGraphAttribute(Attributes::Group::diagramLogic()), "None");
        }
    }
}

// Two installs into fresh graphs are equal, and their attribute definition tables are compared as
// well.
TEST(CardNotations, TwoInstallsIntoFreshGraphsAreEqual) {
    for (const NotationCase& notation : notations()) {
        SCOPED_TRACE(notation.key);
        const ZGraph first = notation.addNotation(ZGraph());
        const ZGraph second = notation.addNotation(ZGraph());
        EXPECT_EQ(first, second);
        EXPECT_EQ(first.ads().definitions, second.ads().definitions);
    }
}

TEST(CardNotations, AFailedInstallLeavesTheCallersGraphAsItWas) {
    // A node named Impact, the id of Impact Mapping's third node type.
    const ZGraph withNode = ZGraph().addNodeType("V").add(NodeId("Impact"), NodeTypeId("V"));
    // An edge whose id is goal_to_actor, the first Impact Mapping edge type; the node type, node
    // and edge type around it are there to carry the edge.
    const ZGraph withEdge = ZGraph()
                                .addNodeType("V")
                                .add(NodeId("a"), NodeTypeId("V"))
                                .addEdgeType("link", "V", "V")
                                .addEdge("goal_to_actor", "link", "a", "a");
    const ZGraph withGroup = ZGraph().add(Group("Outcome"));
    // A group named after the Decision Tree edge type choice_to_outcome, so this collision comes
    // from an edge type rather than a node type.
    const ZGraph withEdgeTypeName = ZGraph().add(Group("choice_to_outcome"));
    const ZGraph withEnabler = ZGraph().addNodeType("V").add(NodeId("Enabler"), NodeTypeId("V"));
    // One failing install: a trace name, the install to run, the graph it runs on and the error it
    // must throw.
    struct Failure {
        const char* what;
        std::function<ZGraph(ZGraph)> addNotation;
        ZGraph before;
        ZError error;
    };
    const Failure failures[] = {
        // Installed twice: the first node type exists, and nothing after it is tried.
        {"ImpactMapping twice", &ImpactMapping::addNotation, ImpactMapping::addNotation(ZGraph()),
         ZError::nodeTypeAlreadyExists(NodeTypeId("Goal"))},
        {"DecisionTree twice", &DecisionTree::addNotation, DecisionTree::addNotation(ZGraph()),
         ZError::nodeTypeAlreadyExists(NodeTypeId("DecisionPoint"))},
        {"BBS twice", &Bbs::addNotation, Bbs::addNotation(ZGraph()),
         ZError::nodeTypeAlreadyExists(NodeTypeId("InvestmentObjective"))},
        // Ids taken by a node, an edge or a group collide as the type of that id is added.
        {"node Impact", &ImpactMapping::addNotation, withNode, ZError::idCollision("Impact")},
        {"edge goal_to_actor", &ImpactMapping::addNotation, withEdge, ZError::idCollision("goal_to_actor")},
        {"group Outcome", &DecisionTree::addNotation, withGroup, ZError::idCollision("Outcome")},
        {"group choice_to_outcome", &DecisionTree::addNotation, withEdgeTypeName,
         ZError::idCollision("choice_to_outcome")},
        {"node Enabler", &Bbs::addNotation, withEnabler, ZError::idCollision("Enabler")},
        // A node type of the same id from another notation.
        {"a node type Goal", &ImpactMapping::addNotation, ZGraph().addNodeType("Goal"),
         ZError::nodeTypeAlreadyExists(NodeTypeId("Goal"))},
    };
    // The install receives failure.before by value through the std::function, and the graph is
    // then compared with a copy taken first, so any state shared between copies and altered by the
    // failed install would show.
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        const ZGraph kept = failure.before;
        expectError([&] { (void)failure.addNotation(failure.before); }, failure.error);
        EXPECT_EQ(failure.before, kept);
    }
}

// Impact Mapping over Ibis: Impact Mapping tables four node types and three edge types, so the
// totals of 8 and 10 leave four node types and seven edge types to Ibis. The later install's
// direction and diagram logic are the ones left.
TEST(CardNotations, ImpactMappingInstallsBesideIbis) {
    const ZGraph graph = ImpactMapping::addNotation(Notations::Ibis::addNotation(ZGraph()));
    EXPECT_EQ(graph.nodeTypes().size(), 8u);
    EXPECT_EQ(graph.edgeTypes().size(), 10u);
    EXPECT_TRUE(graph.has(NodeTypeId("Question")));
    EXPECT_TRUE(graph.has(NodeTypeId("Deliverable")));
    EXPECT_EQ(graph.getGraphAttribute(Attributes::Group::layoutDirection()), "Left to Right");
    EXPECT_EQ(graph.getGraphAttribute(Attributes::Group::diagramLogic()), "None");
}

// addGraphConfiguration on each notation returns the graph it is given unchanged, whether empty or
// already holding another notation.
TEST(CardNotations, AddGraphConfigurationReturnsItsGraph) {
    const ZGraph installed = Bbs::addNotation(ZGraph());
    for (const ZGraph& graph : {ZGraph(), installed}) {
        EXPECT_EQ(ImpactMapping().addGraphConfiguration(graph), graph);
        EXPECT_EQ(DecisionTree().addGraphConfiguration(graph), graph);
        EXPECT_EQ(Bbs().addGraphConfiguration(graph), graph);
    }
}

// For each row: its key as id, no diagram logic, no step, no group types, no quality checks, and
// an install equal to the notation's own.
TEST(CardNotations, RegistryRowsCarryTheTextsAndBothDefinitionLists) {
    const auto& registry = Notations::NotationRegistry::builtIn();
    for (const NotationCase& notation : notations()) {
        SCOPED_TRACE(notation.key);
        const NotationEntry* entry = registry.entry(notation.key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->id, NotationId(notation.key));
        EXPECT_EQ(entry->diagramLogic, DiagramLogic::noLogic);
        EXPECT_FALSE(entry->step.has_value());
        EXPECT_TRUE(entry->groupTypeDefinitions.empty());
        EXPECT_TRUE(registry.find(notation.key)->qualityChecks.empty());
        EXPECT_EQ(entry->install(ZGraph()), notation.addNotation(ZGraph()));

        // Node definitions follow the card order; each description must match the notation's own
        // and be non-empty.
        const std::vector<NodeTypeDefinition> nodeDefinitions = notation.nodeTypeDefinitions();
        ASSERT_EQ(entry->nodeTypeDefinitions.size(), notation.cards.size());
        ASSERT_EQ(nodeDefinitions.size(), notation.cards.size());
        for (std::size_t i = 0; i < notation.cards.size(); ++i) {
            EXPECT_EQ(entry->nodeTypeDefinitions[i].nodeType, NodeTypeId(notation.cards[i].type));
            EXPECT_EQ(entry->nodeTypeDefinitions[i].description, nodeDefinitions[i].description);
            EXPECT_FALSE(nodeDefinitions[i].description.empty());
        }
        // Built anew on every call, equal each time, in the order of the table.
        const std::vector<EdgeTypeDefinition> edgeDefinitions = notation.edgeTypeDefinitions();
        const std::vector<EdgeTypeDefinition> again = notation.edgeTypeDefinitions();
        ASSERT_EQ(edgeDefinitions.size(), notation.edgeTable.size());
        ASSERT_EQ(again.size(), edgeDefinitions.size());
        ASSERT_EQ(entry->edgeTypeDefinitions.size(), edgeDefinitions.size());
        for (std::size_t i = 0; i < edgeDefinitions.size(); ++i) {
            EXPECT_EQ(edgeDefinitions[i].edgeType, notation.edgeTable[i]) << i;
            EXPECT_FALSE(edgeDefinitions[i].description.empty());
            EXPECT_EQ(again[i].edgeType, edgeDefinitions[i].edgeType);
            EXPECT_EQ(again[i].description, edgeDefinitions[i].description);
            EXPECT_EQ(entry->edgeTypeDefinitions[i].edgeType, edgeDefinitions[i].edgeType);
            EXPECT_EQ(entry->edgeTypeDefinitions[i].description, edgeDefinitions[i].description);
        }
        // Every listed reference needs a title and an https URL.
        for (const NotationReference& reference : entry->references) {
            EXPECT_FALSE(reference.title.empty());
            ASSERT_TRUE(reference.url.has_value());
            EXPECT_TRUE(reference.url->starts_with("https://")) << *reference.url;
        }
        EXPECT_FALSE(entry->history.empty());
    }
    // Each row's texts must be the notation's own static texts; the counts below pin how many
    // usage notes and references each has.
    const NotationEntry* impact = registry.entry("ImpactMapping");
    const NotationEntry* tree = registry.entry("DecisionTree");
    const NotationEntry* bbs = registry.entry("BBS");
    ASSERT_TRUE(impact && tree && bbs);
    EXPECT_EQ(impact->description, ImpactMapping::description());
    EXPECT_EQ(impact->purpose, ImpactMapping::purpose());
    EXPECT_EQ(impact->whenToUse, ImpactMapping::whenToUse());
    EXPECT_EQ(impact->history, ImpactMapping::history());
    EXPECT_EQ(impact->references, ImpactMapping::references());
    EXPECT_EQ(tree->description, DecisionTree::description());
    EXPECT_EQ(tree->purpose, DecisionTree::purpose());
    EXPECT_EQ(tree->whenToUse, DecisionTree::whenToUse());
    EXPECT_EQ(tree->history, DecisionTree::history());
    EXPECT_EQ(tree->references, DecisionTree::references());
    EXPECT_EQ(bbs->description, Bbs::description());
    EXPECT_EQ(bbs->purpose, Bbs::purpose());
    EXPECT_EQ(bbs->whenToUse, Bbs::whenToUse());
    EXPECT_EQ(bbs->history, Bbs::history());
    EXPECT_EQ(bbs->references, Bbs::references());
    EXPECT_EQ(impact->whenToUse.size(), 5u);
    EXPECT_EQ(impact->references.size(), 2u);
    EXPECT_EQ(tree->whenToUse.size(), 4u);
    EXPECT_EQ(tree->references.size(), 1u);
    EXPECT_EQ(bbs->whenToUse.size(), 5u);
    EXPECT_EQ(bbs->references.size(), 1u);
}

// Indexes 0 and 3 of Impact Mapping's definitions are Goal and Deliverable, and index 0 of BBS is
// InvestmentObjective, since definitions follow the card order.
TEST(CardNotations, TextsWithDashesApostrophesAndQuotesByteForByte) {
    // Em dashes U+2014 and straight apostrophes, written as bytes.
    EXPECT_EQ(ImpactMapping::NodeTypes::allDefinitions()[0].description,
              "The goal you are aiming at \xE2\x80\x94 the 'Why' of the impact map.");
    EXPECT_EQ(ImpactMapping::NodeTypes::allDefinitions()[3].description,
              "What could be done to support an Actor in making the desired impact \xE2\x80\x94 the 'What'.");
    EXPECT_EQ(
        ImpactMapping::purpose(),
        "Impact Mapping aligns software delivery to business goals by making the reasoning behind every "
        "deliverable explicit. The four-level structure \xE2\x80\x94 Why (the Goal), Who (the Actors), How "
        "(the Impacts on those actors), and What (the Deliverables) \xE2\x80\x94 forces teams to ask whether "
        "each feature actually changes actor behaviour in a way that contributes to the goal. Deliverables "
        "with no Impact path are candidates for cutting.");
    EXPECT_EQ(
        DecisionTree::description(),
        "Models a decision process as a tree of questions, choices, and outcomes \xE2\x80\x94 executable to "
        "interactively guide users through a decision.");
    EXPECT_EQ(
        DecisionTree::whenToUse()[2],
        "Clarifying branching logic before implementing it in code \xE2\x80\x94 the diagram exposes every "
        "case that the code must handle.");
    EXPECT_EQ(
        Bbs::NodeTypes::allDefinitions()[0].description,
        "The strategic intent of the initiative, linked to the organisation's strategy \xE2\x80\x94 the "
        "'why' of the investment.");
    EXPECT_EQ(Bbs::whenToUse()[1],
              "Prioritising deliverables: those that don't connect to a benefit can be cut or deferred.");
    EXPECT_TRUE(Bbs::purpose().ends_with("objective \xE2\x80\x94 exposing deliverables that don't connect to "
                                         "real value."));
}
