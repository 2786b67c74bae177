// The Evaporating Cloud: its words byte for byte, what it installs and in which order (the two
// icon-only types between the cards), what a failed install leaves behind, its colours and its
// registry row.
#include "notations/ec/evaporating_cloud.hpp"

#include "foundation/semantic_color.hpp"
#include "model/attributes_group.hpp"
#include "notations/prt/prerequisite_tree.hpp"
#include "notations/registry/notation_registry.hpp"
#include "notations/shared/accent_card_text.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;
using Notations::EvaporatingCloud;
using zgraph::test_support::accentCardStyle;
using zgraph::test_support::accentCardValues;
using zgraph::test_support::expectError;

namespace {

// Short names for the seven node types. EdgeRow refers to these constants, and several tests use
// them as expected error payloads.
const NodeTypeId CO("CommonObjective");
const NodeTypeId Need("Need");
const NodeTypeId Want("Want");
const NodeTypeId Conflict("Conflict");
const NodeTypeId Or("OrJunctor");
const NodeTypeId Asm("Assumption");
const NodeTypeId Sol("Solution");

// from and to are references to the namespace-scope constants above, which live for the whole
// program, so the table never holds a dangling reference.
struct EdgeRow {
    const char* id;
    const NodeTypeId& from;
    const NodeTypeId& to;
    const char* description;
};

// Fourteen rows in EdgeTypes::all() order, each with its exact description. The install test
// reuses the ids to check that every type exists and carries no attributes.
const EdgeRow edgeRows[] = {
    {"objective_to_need", CO, Need,
     "Necessary condition \xE2\x80\x94 in order to achieve the Common Objective, this Need must be "
     "satisfied."},
    {"objective_to_or", CO, Or,
     "The Common Objective feeds into an OR junctor \xE2\x80\x94 any single alternative input satisfies the "
     "downstream condition."},
    {"need_to_want", Need, Want,
     "Necessary condition \xE2\x80\x94 in order to satisfy this Need, the associated Want must be in place."},
    {"need_to_or", Need, Or,
     "A Need feeds into an OR junctor to express an alternative necessary condition."},
    {"need_to_assumption", Need, Asm,
     "Labels the hidden belief that makes the Need\xE2\x86\x92Want link appear necessary. Challenging this "
     "Assumption can dissolve the conflict."},
    {"need_to_solution", Need, Sol,
     "A Solution that satisfies this Need without requiring the conflicting Want. The injection that "
     "evaporates the cloud."},
    {"want_to_conflict", Want, Conflict,
     "This Want is in direct conflict with the opposing Want. The edge makes the clash explicit."},
    {"want_to_or", Want, Or,
     "A Want feeds into an OR junctor to express an alternative necessary condition."},
    {"want_to_assumption", Want, Asm,
     "Labels the hidden belief behind the Want. Surfacing and invalidating this Assumption opens the path to "
     "resolution."},
    {"conflict_to_or", Conflict, Or,
     "The Conflict feeds into an OR junctor representing an alternative conflicting requirement."},
    {"conflict_to_assumption", Conflict, Asm,
     "Labels a hidden belief that underlies the conflict itself. Challenging it may dissolve the entire "
     "cloud."},
    {"or_to_want", Or, Want, "An OR junctor produces a Want when any single input is satisfied."},
    {"or_to_conflict", Or, Conflict,
     "An OR junctor produces the Conflict condition when any single input is present."},
    {"or_to_or", Or, Or,
     "One OR junctor feeds into another, allowing compound alternative conditions to be chained."},
};

// Graph attributes expected after installing EC alone, and also after installing it last on top of
// the Prerequisite Tree.
const ValueTable necessaryLeftToRight{{AttributeId("group.layoutDirection"), "Left to Right"},
                                      {AttributeId("graph.diagramLogic"), "Necessary Condition"}};

} // namespace

TEST(EvaporatingCloud, TextsByteForByte) {
    // The registry and ZError payloads use this short id, not the full name.
    EXPECT_EQ(EvaporatingCloud::id(), NotationId("EC"));
    EXPECT_EQ(EvaporatingCloud::diagramLogic(), DiagramLogic::necessaryCondition);
    EXPECT_EQ(EvaporatingCloud::description(),
              "Surfaces and resolves conflicts by exposing the hidden assumptions behind competing Wants, "
              "enabling win-win solutions that dissolve the conflict entirely.");
    // Purpose is checked by its start, one inner phrase and its end only. So the middle wording
    // can change while the framing stays fixed.
    const std::string purpose = EvaporatingCloud::purpose();
    EXPECT_TRUE(purpose.starts_with(
        "The Evaporating Cloud maps a conflict as a necessary-condition tree: a shared Objective depends on "
        "two "
        "competing Needs, each of which requires a Want \xE2\x80\x94 and the two Wants are incompatible. The "
        "cloud forces you to make the hidden assumptions behind each "))
        << purpose;
    // The quoted phrase uses ellipsis escapes; each is followed by a space or quote, so the escape
    // ends cleanly.
    EXPECT_NE(purpose.find("\"In order to\xE2\x80\xA6 we must\xE2\x80\xA6\""), std::string::npos);
    EXPECT_TRUE(purpose.ends_with("\"evaporate.\"")) << purpose;
    EXPECT_EQ(
        EvaporatingCloud::whenToUse(),
        (std::vector<std::string>{
            "When two parties appear stuck in an irresolvable conflict: map the structure before "
            "negotiating positions.",
            "When a constraint analysis reveals a core policy clash driving most problems in the system.",
            "Before negotiation: surfacing assumptions lets you challenge the conflict's root, not just "
            "trade concessions.",
            "Personal dilemmas: externalising an internal conflict reveals a third option that satisfies "
            "both needs.",
            "As a precursor to the Future Reality Tree: the cloud surfaces the injection (solution) that "
            "the FRT will validate.",
        }));
    EXPECT_NE(EvaporatingCloud::history().find("conflict cloud"), std::string::npos);
    // Only the number of references is checked here.
    EXPECT_EQ(EvaporatingCloud::references().size(), 3u);
}

TEST(EvaporatingCloud, TypeTablesInOrderWithTheirDescriptions) {
    const std::vector<std::string> nodeDescriptions{
        "The shared goal that both sides of the conflict genuinely want to achieve. Establishes that both "
        "parties are on the same side.",
        "A necessary condition each side must satisfy to achieve the Common Objective. Each need is real and "
        "legitimate.",
        "The specific action or requirement each side insists on to satisfy their Need. The Wants are "
        "mutually "
        "exclusive \xE2\x80\x94 the conflict.",
        "The explicit clash between the two Wants. Rendered as a symbol to make the conflict visible rather "
        "than implicit.",
        "Disjunctive necessary condition \xE2\x80\x94 any one of the inputs satisfies the downstream "
        "condition. "
        "Use to express alternative paths within the cloud.",
        "A hidden belief that makes a link in the cloud appear necessary. Challenging or invalidating an "
        "Assumption dissolves the conflict.",
        "An injection that breaks an Assumption, creating a path to satisfy both Needs simultaneously "
        "without "
        "the conflict.",
    };
    // The exact order is checked, since the definitions loop and the install order both depend on
    // it.
    EXPECT_EQ(EvaporatingCloud::NodeTypes::all(),
              (std::vector<NodeTypeId>{CO, Need, Want, Conflict, Or, Asm, Sol}));
    const auto& nodes = EvaporatingCloud::NodeTypes::allDefinitions();
    ASSERT_EQ(nodes.size(), nodeDescriptions.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].nodeType, EvaporatingCloud::NodeTypes::all()[i]);
        EXPECT_EQ(nodes[i].description, nodeDescriptions[i]) << i;
    }
    // all() is compared by reference and allDefinitions() by value. The loop cross-checks the two
    // tables index by index against edgeRows.
    const auto& all = EvaporatingCloud::EdgeTypes::all();
    const auto edges = EvaporatingCloud::EdgeTypes::allDefinitions();
    // Both sizes are asserted before the loop reads all[i] and edges[i].
    ASSERT_EQ(all.size(), std::size(edgeRows));
    ASSERT_EQ(edges.size(), std::size(edgeRows));
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(all[i].id, EdgeTypeId(edgeRows[i].id)) << i;
        EXPECT_EQ(all[i].from, edgeRows[i].from) << i;
        EXPECT_EQ(all[i].to, edgeRows[i].to) << i;
        // Each definition must wrap the same EdgeType as all() at that index, not merely one with
        // the same id.
        EXPECT_EQ(edges[i].edgeType, all[i]) << i;
        EXPECT_EQ(edges[i].description, edgeRows[i].description) << i;
    }
}

TEST(EvaporatingCloud, InstallsTypesCardsIconsAndGraphDefaults) {
    // EC installed on its own into an empty graph, as a reference for the checks below.
    const ZGraph graph = EvaporatingCloud::addNotation(ZGraph());
    EXPECT_EQ(graph.nodeTypes(), (std::vector<NodeTypeId>{CO, Need, Want, Conflict, Or, Asm, Sol}));
    // Fourteen, the number of rows in edgeRows, so no unlisted edge type is added.
    EXPECT_EQ(graph.edgeTypes().size(), 14u);
    for (const EdgeRow& row : edgeRows) {
        EXPECT_TRUE(graph.has(EdgeTypeId(row.id))) << row.id;
        // EC edge types get no attributes at all, unlike Concept Map's arrow attributes.
        EXPECT_TRUE(graph.ads().getAllAttributes(row.id, AttributeTarget::edge).empty()) << row.id;
    }
    // One accent card: the node type, its expected style text built by accentCardStyle, and the
    // expected min-width text.
    struct CardRow {
        const char* type;
        std::string style;
        const char* minWidth;
    };
    // U+25CE BULLSEYE, "!", U+2665 BLACK HEART SUIT, "?", U+2713 CHECK MARK.
    const CardRow cards[] = {
        {"CommonObjective", accentCardStyle("ebfdf2", "209858", "0a5028", "\xE2\x97\x8E", "Objective"),
         "101.35"},
        {"Need", accentCardStyle("e8f0ff", "2858d0", "0a2878", "!", "Need"), "69.49"},
        {"Want", accentCardStyle("fff4e5", "c87820", "6a3c08", "\xE2\x99\xA5", "Want"), "69.49"},
        {"Assumption", accentCardStyle("f0ebff", "7038d0", "3a1878", "?", "Assumption"), "107.72"},
        {"Solution", accentCardStyle("e8f5f3", "1a9488", "0a5048", "\xE2\x9C\x93", "Solution"), "94.98"},
    };
    // accentCardValues builds the full expected attribute table from the style and min width, so
    // equality also rules out extra attributes. Conflict and OrJunctor are not cards and are
    // checked separately.
    for (const CardRow& card : cards)
        EXPECT_EQ(graph.ads().getAllAttributes(card.type, AttributeTarget::node),
                  accentCardValues(card.style, card.minWidth))
            << card.type;
    // Conflict is drawn as an icon but joins nothing: no junctor marker.
    EXPECT_EQ(graph.ads().getAllAttributes("Conflict", AttributeTarget::node),
              (ValueTable{{AttributeId("node.nodeStyle"), "iconOnly"},
                          {AttributeId("node.iconInfo"), "2|conflict|#000000ff|32.0"}}));
    // The same icon-only pair as Conflict, differing only in the icon name field. It adds the
    // junctor flag, which is listed first in the table.
    EXPECT_EQ(graph.ads().getAllAttributes("OrJunctor", AttributeTarget::node),
              (ValueTable{{AttributeId("zembrel.node.isJunctor"), "true"},
                          {AttributeId("node.nodeStyle"), "iconOnly"},
                          {AttributeId("node.iconInfo"), "2|or|#000000ff|32.0"}}));
    // Logic and layout direction come from EC's own defaults.
    EXPECT_EQ(graph.getGraphAttributes(), necessaryLeftToRight);
    // A second install from empty gives an equal graph, so the install is deterministic.
    EXPECT_EQ(EvaporatingCloud::addNotation(ZGraph()), graph);
    // Called on an instance here. On an already installed graph it changes nothing.
    EXPECT_EQ(EvaporatingCloud().addGraphConfiguration(graph), graph);
}

TEST(EvaporatingCloud, SharesAGraphWithThePrerequisiteTreeEitherWayRound) {
    // No id is shared; whichever is installed last sets the graph defaults.
    const ZGraph cloudLast =
        EvaporatingCloud::addNotation(Notations::PrerequisiteTree::addNotation(ZGraph()));
    // Eleven node types and twenty-three edge types are simple sums of the two notations' own
    // counts, which holds only because no id is shared.
    EXPECT_EQ(cloudLast.nodeTypes().size(), 11u);
    EXPECT_EQ(cloudLast.edgeTypes().size(), 23u);
    // EC installed last wins both graph attributes.
    EXPECT_EQ(cloudLast.getGraphAttributes(), necessaryLeftToRight);
    const ZGraph treeLast = Notations::PrerequisiteTree::addNotation(EvaporatingCloud::addNotation(ZGraph()));
    EXPECT_EQ(treeLast.nodeTypes().size(), 11u);
    // The Prerequisite Tree installed last replaces the layout direction with its own.
    EXPECT_EQ(treeLast.getGraphAttribute(Attributes::Group::layoutDirection()), "Bottom to Top");
}

TEST(EvaporatingCloud, AFailedInstallLeavesTheCallersGraphAsItWas) {
    // Installed graph that a second install will be attempted on.
    const ZGraph installed = EvaporatingCloud::addNotation(ZGraph());
    // Copy taken before the throwing call, to compare against afterwards.
    const ZGraph kept = installed;
    // Reinstalling fails on CommonObjective, the first type added.
    expectError([&] { (void)EvaporatingCloud::addNotation(installed); }, ZError::nodeTypeAlreadyExists(CO));
    EXPECT_EQ(installed, kept);

    // The node id equals the fourth node type id, so the collision happens only after three types
    // have been added.
    const ZGraph withNode = ZGraph().addNodeType("V").add(NodeId("Conflict"), NodeTypeId("V"));
    const ZGraph keptNode = withNode;
    expectError([&] { (void)EvaporatingCloud::addNotation(withNode); }, ZError::idCollision("Conflict"));
    EXPECT_EQ(withNode, keptNode);
    // The three types added before the collision must be absent from the caller's graph.
    for (const NodeTypeId& type : {CO, Need, Want})
        EXPECT_FALSE(withNode.has(type)) << type.id;
}

TEST(EvaporatingCloud, ColoursHaveTheirIdsAndLightValues) {
    struct Row {
        const SemanticColor& color;
        const char* id;
        const char* light;
    };
    const Row rows[] = {
        {EvaporatingCloud::objFill(), "ec.objective.fill", "#ebfdf2"},
        {EvaporatingCloud::objBorder(), "ec.objective.border", "#209858"},
        {EvaporatingCloud::objText(), "ec.objective.text", "#0a5028"},
        {EvaporatingCloud::needFill(), "ec.need.fill", "#e8f0ff"},
        {EvaporatingCloud::needBorder(), "ec.need.border", "#2858d0"},
        {EvaporatingCloud::needText(), "ec.need.text", "#0a2878"},
        {EvaporatingCloud::wantFill(), "ec.want.fill", "#fff4e5"},
        {EvaporatingCloud::wantBorder(), "ec.want.border", "#c87820"},
        {EvaporatingCloud::wantText(), "ec.want.text", "#6a3c08"},
        {EvaporatingCloud::asmFill(), "ec.assumption.fill", "#f0ebff"},
        {EvaporatingCloud::asmBorder(), "ec.assumption.border", "#7038d0"},
        {EvaporatingCloud::asmText(), "ec.assumption.text", "#3a1878"},
        {EvaporatingCloud::solFill(), "ec.solution.fill", "#e8f5f3"},
        {EvaporatingCloud::solBorder(), "ec.solution.border", "#1a9488"},
        {EvaporatingCloud::solText(), "ec.solution.text", "#0a5048"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.color.id(), row.id);
        EXPECT_EQ(row.color.lightHex(), row.light) << row.id;
        // Dark values are never listed. Each must be what ColorMath::darkHex derives from the
        // light value.
        EXPECT_EQ(row.color.darkHex(), ColorMath::darkHex(row.light)) << row.id;
    }
}

TEST(EvaporatingCloud, RegistryRowCarriesItsTextsAndDefinitions) {
    // Looked up through find, which returns the row; the entry sits inside it next to the quality
    // checks.
    const auto* row = Notations::NotationRegistry::builtIn().find("EC");
    ASSERT_NE(row, nullptr);
    const NotationEntry& entry = row->entry;
    EXPECT_EQ(entry.id, NotationId("EC"));
    EXPECT_EQ(entry.diagramLogic, DiagramLogic::necessaryCondition);
    EXPECT_EQ(entry.description, EvaporatingCloud::description());
    EXPECT_EQ(entry.purpose, EvaporatingCloud::purpose());
    EXPECT_EQ(entry.whenToUse, EvaporatingCloud::whenToUse());
    EXPECT_EQ(entry.history, EvaporatingCloud::history());
    EXPECT_EQ(entry.references, EvaporatingCloud::references());
    const auto& nodes = EvaporatingCloud::NodeTypes::allDefinitions();
    // Definitions are compared pair by pair in order, not just by count.
    ASSERT_EQ(entry.nodeTypeDefinitions.size(), nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(entry.nodeTypeDefinitions[i].nodeType, nodes[i].nodeType) << i;
        EXPECT_EQ(entry.nodeTypeDefinitions[i].description, nodes[i].description) << i;
    }
    const auto edges = EvaporatingCloud::EdgeTypes::allDefinitions();
    ASSERT_EQ(entry.edgeTypeDefinitions.size(), edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(entry.edgeTypeDefinitions[i].edgeType, edges[i].edgeType) << i;
        EXPECT_EQ(entry.edgeTypeDefinitions[i].description, edges[i].description) << i;
    }
    // EC registers no quality checks, unlike Concept Map's five.
    EXPECT_TRUE(row->qualityChecks.empty());
    // The registry's install must match addNotation on an empty graph.
    EXPECT_EQ(entry.install(ZGraph()), EvaporatingCloud::addNotation(ZGraph()));
}
