// The three sufficient-cause trees installed into a graph: one table of types, one set of cards
// and junctor, each tree in its own colours; what a failed install leaves behind; and the trees'
// colours and registry rows.
#include "notations/shared/cause_effect_trees.hpp"

#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "notations/crt/current_reality_tree.hpp"
#include "notations/frt/future_reality_tree.hpp"
#include "notations/registry/notation_registry.hpp"
#include "notations/shared/junctor_card.hpp"
#include "notations/trt/transition_tree.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::Notations;
using zgraph::test_support::expectError;

namespace {

// Node type ids shared by all three trees, in the order NodeTypes::all lists them.
const NodeTypeId UDE("UndesirableEffect");
const NodeTypeId IME("IntermediateEffect");
const NodeTypeId DE("DesirableEffect");
const NodeTypeId Given("Given");
const NodeTypeId CHG("Changeable");
// The junctor type's id is a plain word, so it can collide with the types or elements of other
// graphs, as the failed-install test shows.
const NodeTypeId AndJunctor("AndJunctor");

// One row per tree: its name for traces, its installer, and the style expected for its
// DesirableEffect card.
struct Tree {
    const char* name;
    ZGraph (*addNotation)(ZGraph);
    /// The DesirableEffect card, the one card the trees draw differently.
    const char* desirableStyle;
};

// CRT draws the DesirableEffect card in its own greens. The FRT and TRT strings are identical, and
// every other card is the same in all three trees.
const Tree trees[] = {
    {"CRT", &CurrentRealityTree::addNotation,
     "bg{a{box|#d6faedff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#15784cff}|o{abar{4.0|#15784cff}|pad{4.0,12.0,"
     "6.0,8.0|v{4.0|tbdg{\xE2\x98\x85|DE|#15784cff},txt{#0a3d28ff}}}}}}}"},
    // The Future Reality and Transition Trees draw it in the same brighter greens.
    {"FRT", &FutureRealityTree::addNotation,
     "bg{a{box|#d8fce0ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#18a848ff}|o{abar{4.0|#18a848ff}|pad{4.0,12.0,"
     "6.0,8.0|v{4.0|tbdg{\xE2\x98\x85|DE|#18a848ff},txt{#085028ff}}}}}}}"},
    {"TRT", &TransitionTree::addNotation,
     "bg{a{box|#d8fce0ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#18a848ff}|o{abar{4.0|#18a848ff}|pad{4.0,12.0,"
     "6.0,8.0|v{4.0|tbdg{\xE2\x98\x85|DE|#18a848ff},txt{#085028ff}}}}}}}"},
};

// Expected attributes of one card. A null style means the tree's desirableStyle applies, and
// minWidth is compared as the stored text.
struct Card {
    const NodeTypeId& type;
    const char* style;
    const char* minWidth;
};

// The cards all trees share; DesirableEffect's style is each tree's own.
const Card cards[] = {
    {UDE,
     "bg{a{box|#fdeef1ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#c84060ff}|o{abar{4.0|#c84060ff}|pad{4.0,12.0,"
     "6.0,8.0|v{4.0|tbdg{!|UDE|#c84060ff},txt{#8a1830ff}}}}}}}",
     "63.12"},
    {IME,
     "bg{a{box|#edfdf6ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#20a068ff}|o{abar{4.0|#20a068ff}|pad{4.0,12.0,"
     "6.0,8.0|v{4.0|tbdg{\xE2\x86\x92|IME|#20a068ff},txt{#0a5838ff}}}}}}}",
     "63.12"},
    {DE, nullptr, "56.74"},
    {Given,
     "bg{a{box|#edf0fdff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#4858c8ff}|o{abar{4.0|#4858c8ff}|pad{4.0,12.0,"
     "6.0,8.0|v{4.0|tbdg{\xE2\x97\x86|Given|#4858c8ff},txt{#202878ff}}}}}}}",
     "75.86"},
    {CHG,
     "bg{a{box|#fdf6edff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#c07820ff}|o{abar{4.0|#c07820ff}|pad{4.0,12.0,"
     "6.0,8.0|v{4.0|tbdg{\xE2\x86\xBB|CHG|#c07820ff},txt{#784808ff}}}}}}}",
     "63.12"},
};

// The 23 edge types: every kind causes every effect kind, feeds the junctor, and the junctor
// causes every effect kind.
const std::vector<EdgeType> edgeTable{
    EdgeType(EdgeTypeId("undesirable_causes_undesirable"), UDE, UDE),
    EdgeType(EdgeTypeId("undesirable_causes_intermediate"), UDE, IME),
    EdgeType(EdgeTypeId("undesirable_causes_desirable"), UDE, DE),
    EdgeType(EdgeTypeId("intermediate_causes_undesirable"), IME, UDE),
    EdgeType(EdgeTypeId("intermediate_causes_intermediate"), IME, IME),
    EdgeType(EdgeTypeId("intermediate_causes_desirable"), IME, DE),
    EdgeType(EdgeTypeId("desirable_causes_undesirable"), DE, UDE),
    EdgeType(EdgeTypeId("desirable_causes_intermediate"), DE, IME),
    EdgeType(EdgeTypeId("desirable_causes_desirable"), DE, DE),
    EdgeType(EdgeTypeId("given_causes_undesirable"), Given, UDE),
    EdgeType(EdgeTypeId("given_causes_intermediate"), Given, IME),
    EdgeType(EdgeTypeId("given_causes_desirable"), Given, DE),
    EdgeType(EdgeTypeId("changeable_causes_undesirable"), CHG, UDE),
    EdgeType(EdgeTypeId("changeable_causes_intermediate"), CHG, IME),
    EdgeType(EdgeTypeId("changeable_causes_desirable"), CHG, DE),
    EdgeType(EdgeTypeId("undesirable_to_and_junctor"), UDE, AndJunctor),
    EdgeType(EdgeTypeId("intermediate_to_and_junctor"), IME, AndJunctor),
    EdgeType(EdgeTypeId("desirable_to_and_junctor"), DE, AndJunctor),
    EdgeType(EdgeTypeId("given_to_and_junctor"), Given, AndJunctor),
    EdgeType(EdgeTypeId("changeable_to_and_junctor"), CHG, AndJunctor),
    EdgeType(EdgeTypeId("and_junctor_causes_undesirable"), AndJunctor, UDE),
    EdgeType(EdgeTypeId("and_junctor_causes_intermediate"), AndJunctor, IME),
    EdgeType(EdgeTypeId("and_junctor_causes_desirable"), AndJunctor, DE),
};

// Compares id, source and target position by position, so order matters and other EdgeType members
// are not checked. The size ASSERT returns only from this helper, before either vector is indexed
// past its end, while the calling test goes on.
void expectSameEdgeTypes(const std::vector<EdgeType>& actual, const std::vector<EdgeType>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].id, expected[i].id) << i;
        EXPECT_EQ(actual[i].from, expected[i].from) << i;
        EXPECT_EQ(actual[i].to, expected[i].to) << i;
    }
}

} // namespace

// 23 edge types, in this order: five sources each causing three effect kinds (15), five edges
// feeding the junctor, and three from the junctor to the effect kinds.
TEST(CauseEffectTrees, TablesListTheSixNodeTypesAndThe23EdgeTypesInOrder) {
    EXPECT_EQ(CauseEffectTrees::NodeTypes::all(),
              (std::vector<NodeTypeId>{UDE, IME, DE, Given, CHG, AndJunctor}));
    expectSameEdgeTypes(CauseEffectTrees::EdgeTypes::all(), edgeTable);
    EXPECT_EQ(CauseEffectTrees::EdgeTypes::andJunctorCausesDesirable().id,
              EdgeTypeId("and_junctor_causes_desirable"));
}

// Installs into an empty graph and checks the whole result, then checks that a second install on
// another empty graph gives an equal graph.
TEST(CauseEffectTrees, EachTreeInstallsTheTypesCardsJunctorAndGraphDefaults) {
    for (const Tree& tree : trees) {
        SCOPED_TRACE(tree.name);
        const ZGraph graph = tree.addNotation(ZGraph());
        EXPECT_EQ(graph.nodeTypes(), CauseEffectTrees::NodeTypes::all());
        // The type graph lists edge types by their source's place, each source's in the order added.
        std::vector<EdgeType> bySource;
        // The type graph orders edge types by their source's place in the node type list, not by
        // table order. UDE's four edges come first (undesirable_causes_undesirable, _intermediate,
        // _desirable, then undesirable_to_and_junctor) and only then IME's, although in the table
        // the junctor edge is sixteenth.
        for (const NodeTypeId& source : CauseEffectTrees::NodeTypes::all())
            for (const EdgeType& type : edgeTable)
                if (type.from == source)
                    bySource.push_back(type);
        expectSameEdgeTypes(graph.edgeTypes(), bySource);
        // Edge types get no attributes of their own, and no nodes are added: the installer only
        // declares types and draws the node types.
        for (const EdgeType& type : edgeTable)
            EXPECT_TRUE(graph.ads().getAllAttributes(type.id.id, AttributeTarget::edge).empty())
                << type.id.id;
        EXPECT_EQ(graph.nodes().size(), 0u);

        // Each card writes exactly five values in a fixed order. The widths differ by card: 63.12
        // for UDE, IME and CHG, 56.74 for DE and 75.86 for Given.
        for (const Card& card : cards) {
            const char* style = card.style ? card.style : tree.desirableStyle;
            EXPECT_EQ(graph.ads().getAllAttributes(card.type.id, AttributeTarget::node),
                      (ValueTable{{AttributeId("node.nodeStyle"), "presetLayout"},
                                  {AttributeId("node.style"), style},
                                  {AttributeId("node.fontsize"), "13.0"},
                                  {AttributeId("node.fontname"), "DM Sans"},
                                  {AttributeId("node.minWidth"), card.minWidth}}))
                << card.type.id;
        }
        // The junctor type gets the three values of junctorCard("and"), checked in its own test
        // below, and none of the card values.
        EXPECT_EQ(graph.ads().getAllAttributes(AndJunctor.id, AttributeTarget::node),
                  (ValueTable{{AttributeId("zembrel.node.isJunctor"), "true"},
                              {AttributeId("node.nodeStyle"), "iconOnly"},
                              {AttributeId("node.iconInfo"), "2|and|#000000ff|32.0"}}));
        // The graph defaults are exactly these two values; nothing else is set on the graph.
        EXPECT_EQ(graph.getGraphAttributes(),
                  (ValueTable{{AttributeId("group.layoutDirection"), "Bottom to Top"},
                              {AttributeId("graph.diagramLogic"), "Sufficient Cause"}}));
        EXPECT_EQ(tree.addNotation(ZGraph()), graph);
    }
}

// Existing graph-level values are overwritten rather than kept or rejected: necessaryCondition and
// left-to-right become Sufficient Cause and Bottom to Top.
TEST(CauseEffectTrees, TheGraphDefaultsReplaceWhatTheGraphHad) {
    const ZGraph before =
        ZGraph()
            .setGraphAttribute(Attributes::Group::diagramLogic().attribute(DiagramLogic::necessaryCondition))
            .setGraphAttribute(Attributes::Group::layoutDirection().attribute(LayoutDirection::leftToRight));
    const ZGraph after = CurrentRealityTree::addNotation(before);
    EXPECT_EQ(after.getGraphAttribute(Attributes::Group::layoutDirection()), "Bottom to Top");
    EXPECT_EQ(after.getGraphAttribute(Attributes::Group::diagramLogic()), "Sufficient Cause");
}

// Installing any tree over any tree, itself included, fails at the first node type, UDE, because
// all three declare the same types. The graph that was already installed stays unchanged.
TEST(CauseEffectTrees, NoTwoTreesShareAGraph) {
    for (const Tree& first : trees) {
        const ZGraph graph = first.addNotation(ZGraph());
        const ZGraph kept = graph;
        for (const Tree& second : trees) {
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            expectError([&] { (void)second.addNotation(graph); }, ZError::nodeTypeAlreadyExists(UDE));
            EXPECT_EQ(graph, kept);
        }
    }
}

// Each failure below happens at a different stage of the install, and in each case the caller's
// graph still equals the copy taken before.
TEST(CauseEffectTrees, AFailedInstallLeavesTheCallersGraphAsItWas) {
    for (const Tree& tree : trees) {
        SCOPED_TRACE(tree.name);
        // The fourth node type is taken: the three before it were added to the installer's copy only.
        const ZGraph onlyGiven = ZGraph().addNodeType("Given");
        const ZGraph keptGiven = onlyGiven;
        expectError([&] { (void)tree.addNotation(onlyGiven); }, ZError::nodeTypeAlreadyExists(Given));
        EXPECT_EQ(onlyGiven, keptGiven);
        EXPECT_EQ(onlyGiven.nodeTypes(), (std::vector<NodeTypeId>{Given}));
        for (const NodeTypeId& type : {UDE, IME, DE})
            EXPECT_FALSE(onlyGiven.has(type)) << type.id;

        // The Attack-Defence Tree's junctor type is this junctor's id: the two never share a graph.
        const ZGraph withJunctor = ZGraph().addNodeType("Attack").addNodeType("AndJunctor");
        const ZGraph keptJunctor = withJunctor;
        expectError([&] { (void)tree.addNotation(withJunctor); }, ZError::nodeTypeAlreadyExists(AndJunctor));
        EXPECT_EQ(withJunctor, keptJunctor);

        // A node named like the junctor type collides in the shared keyspace.
        const ZGraph withNode = ZGraph().addNodeType("V").add(NodeId("AndJunctor"), NodeTypeId("V"));
        const ZGraph keptNode = withNode;
        expectError([&] { (void)tree.addNotation(withNode); }, ZError::idCollision("AndJunctor"));
        EXPECT_EQ(withNode, keptNode);

        // An element named like an edge type collides after every node type was added and drawn.
        const ZGraph withEdge = ZGraph()
                                    .addNodeType("V")
                                    .add(NodeId("a"), NodeTypeId("V"))
                                    .addEdgeType("link", "V", "V")
                                    .addEdge("given_to_and_junctor", "link", "a", "a");
        const ZGraph keptEdge = withEdge;
        expectError([&] { (void)tree.addNotation(withEdge); }, ZError::idCollision("given_to_and_junctor"));
        EXPECT_EQ(withEdge, keptEdge);
        EXPECT_FALSE(withEdge.has(UDE));
    }
}

// The card lists three attributes in this order; only the icon name in iconInfo varies with the
// argument.
TEST(JunctorCard, MarksTheTypeAndShowsOnlyItsIconCentredBlackAt32) {
    const std::vector<Attribute> card = junctorCard("or");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"zembrel.node.isJunctor", "true"},
        {"node.nodeStyle", "iconOnly"},
        {"node.iconInfo", "2|or|#000000ff|32.0"},
    };
    ASSERT_EQ(card.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(card[i].id(), AttributeId(expected[i].first)) << i;
        EXPECT_EQ(card[i].stringValue(), expected[i].second) << i;
    }
}

// Each colour id carries its tree's prefix, so the same shade has three ids. Only the
// desired-effect colours differ, CRT's from FRT's and TRT's.
TEST(CauseEffectTrees, ColoursHaveTheirIdsAndLightValues) {
    struct Row {
        const SemanticColor& color;
        const char* id;
        const char* light;
    };
    const Row rows[] = {
        {CurrentRealityTree::udeFill(), "crt.ude.fill", "#fdeef1"},
        {CurrentRealityTree::udeBorder(), "crt.ude.border", "#c84060"},
        {CurrentRealityTree::udeText(), "crt.ude.text", "#8a1830"},
        {CurrentRealityTree::imeFill(), "crt.intermediate.fill", "#edfdf6"},
        {CurrentRealityTree::imeBorder(), "crt.intermediate.border", "#20a068"},
        {CurrentRealityTree::imeText(), "crt.intermediate.text", "#0a5838"},
        {CurrentRealityTree::deFill(), "crt.desiredEffect.fill", "#d6faed"},
        {CurrentRealityTree::deBorder(), "crt.desiredEffect.border", "#15784c"},
        {CurrentRealityTree::deText(), "crt.desiredEffect.text", "#0a3d28"},
        {CurrentRealityTree::givFill(), "crt.given.fill", "#edf0fd"},
        {CurrentRealityTree::givBorder(), "crt.given.border", "#4858c8"},
        {CurrentRealityTree::givText(), "crt.given.text", "#202878"},
        {CurrentRealityTree::chgFill(), "crt.change.fill", "#fdf6ed"},
        {CurrentRealityTree::chgBorder(), "crt.change.border", "#c07820"},
        {CurrentRealityTree::chgText(), "crt.change.text", "#784808"},
        {FutureRealityTree::udeFill(), "frt.ude.fill", "#fdeef1"},
        {FutureRealityTree::udeBorder(), "frt.ude.border", "#c84060"},
        {FutureRealityTree::udeText(), "frt.ude.text", "#8a1830"},
        {FutureRealityTree::imeFill(), "frt.intermediate.fill", "#edfdf6"},
        {FutureRealityTree::imeBorder(), "frt.intermediate.border", "#20a068"},
        {FutureRealityTree::imeText(), "frt.intermediate.text", "#0a5838"},
        {FutureRealityTree::deFill(), "frt.desiredEffect.fill", "#d8fce0"},
        {FutureRealityTree::deBorder(), "frt.desiredEffect.border", "#18a848"},
        {FutureRealityTree::deText(), "frt.desiredEffect.text", "#085028"},
        {FutureRealityTree::givFill(), "frt.given.fill", "#edf0fd"},
        {FutureRealityTree::givBorder(), "frt.given.border", "#4858c8"},
        {FutureRealityTree::givText(), "frt.given.text", "#202878"},
        {FutureRealityTree::chgFill(), "frt.change.fill", "#fdf6ed"},
        {FutureRealityTree::chgBorder(), "frt.change.border", "#c07820"},
        {FutureRealityTree::chgText(), "frt.change.text", "#784808"},
        {TransitionTree::udeFill(), "trt.ude.fill", "#fdeef1"},
        {TransitionTree::udeBorder(), "trt.ude.border", "#c84060"},
        {TransitionTree::udeText(), "trt.ude.text", "#8a1830"},
        {TransitionTree::imeFill(), "trt.intermediate.fill", "#edfdf6"},
        {TransitionTree::imeBorder(), "trt.intermediate.border", "#20a068"},
        {TransitionTree::imeText(), "trt.intermediate.text", "#0a5838"},
        {TransitionTree::deFill(), "trt.desiredEffect.fill", "#d8fce0"},
        {TransitionTree::deBorder(), "trt.desiredEffect.border", "#18a848"},
        {TransitionTree::deText(), "trt.desiredEffect.text", "#085028"},
        {TransitionTree::givFill(), "trt.given.fill", "#edf0fd"},
        {TransitionTree::givBorder(), "trt.given.border", "#4858c8"},
        {TransitionTree::givText(), "trt.given.text", "#202878"},
        {TransitionTree::chgFill(), "trt.change.fill", "#fdf6ed"},
        {TransitionTree::chgBorder(), "trt.change.border", "#c07820"},
        {TransitionTree::chgText(), "trt.change.text", "#784808"},
    };
    // The dark value must equal ColorMath::darkHex applied to the light one.
    for (const Row& row : rows) {
        EXPECT_EQ(row.color.id(), row.id);
        EXPECT_EQ(row.color.lightHex(), row.light) << row.id;
        EXPECT_EQ(row.color.darkHex(), ColorMath::darkHex(row.light)) << row.id;
    }
    // The accessor returns a reference to one stored colour, the same object on every call, which
    // is what lets Row keep references.
    EXPECT_EQ(&TransitionTree::deFill(), &TransitionTree::deFill());
}

namespace {

// Checks a built-in row against the tree's own declaration. Unlike in the test registry, the
// built-in key equals the entry id.
template <typename Tree> void expectRegistryRow(std::string_view key, std::size_t references) {
    SCOPED_TRACE(key);
    const NotationEntry* entry = NotationRegistry::builtIn().entry(key);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, NotationId(std::string(key)));
    EXPECT_EQ(entry->notation, Notation(NotationId(std::string(key))));
    EXPECT_EQ(entry->diagramLogic, DiagramLogic::sufficientCause);
    EXPECT_EQ(entry->description, Tree::description());
    EXPECT_EQ(entry->purpose, Tree::purpose());
    EXPECT_EQ(entry->whenToUse, Tree::whenToUse());
    EXPECT_EQ(entry->history, Tree::history());
    EXPECT_EQ(entry->references, Tree::references());
    EXPECT_EQ(entry->references.size(), references);
    // Every reference needs a non-empty title and an https URL. The ASSERT on url leaves the
    // helper at the first reference without one.
    for (const NotationReference& reference : entry->references) {
        EXPECT_FALSE(reference.title.empty());
        ASSERT_TRUE(reference.url.has_value());
        EXPECT_TRUE(reference.url->starts_with("https://")) << *reference.url;
    }
    // Definitions are matched by position: the row's node type at index i must be
    // CauseEffectTrees' i-th type, carrying the tree's own description.
    const std::vector<NodeTypeDefinition> nodeTypes = Tree::NodeTypes::allDefinitions();
    ASSERT_EQ(entry->nodeTypeDefinitions.size(), nodeTypes.size());
    for (std::size_t i = 0; i < nodeTypes.size(); ++i) {
        EXPECT_EQ(entry->nodeTypeDefinitions[i].nodeType, CauseEffectTrees::NodeTypes::all()[i]);
        EXPECT_EQ(entry->nodeTypeDefinitions[i].description, nodeTypes[i].description) << i;
    }
    const std::vector<EdgeTypeDefinition> edgeTypes = Tree::EdgeTypes::allDefinitions();
    ASSERT_EQ(entry->edgeTypeDefinitions.size(), edgeTypes.size());
    for (std::size_t i = 0; i < edgeTypes.size(); ++i) {
        EXPECT_EQ(entry->edgeTypeDefinitions[i].edgeType, CauseEffectTrees::EdgeTypes::all()[i]);
        EXPECT_EQ(entry->edgeTypeDefinitions[i].description, edgeTypes[i].description) << i;
    }
    // No group types and no transform step. Installing through the row equals calling addNotation,
    // and addGraphConfiguration returns a graph holding only node type V unchanged.
    EXPECT_TRUE(entry->groupTypeDefinitions.empty());
    EXPECT_FALSE(entry->step.has_value());
    EXPECT_EQ(entry->install(ZGraph()), Tree::addNotation(ZGraph()));
    const ZGraph graph = ZGraph().addNodeType("V");
    EXPECT_EQ(Tree().addGraphConfiguration(graph), graph);
}

} // namespace

// Each tree's row cites a different number of references: three, two and one.
TEST(CauseEffectTrees, RegistryRowsCarryEachTreesMembers) {
    expectRegistryRow<CurrentRealityTree>("CRT", 3);
    expectRegistryRow<FutureRealityTree>("FRT", 2);
    expectRegistryRow<TransitionTree>("TRT", 1);
}
