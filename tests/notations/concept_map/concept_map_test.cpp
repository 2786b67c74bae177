// The Concept Map installed into a graph: its types, the looks of its node types, the arrows of
// its edge types, its graph attributes, its step and registry row, and what a failed install
// leaves behind.
#include "notations/concept_map/concept_map.hpp"

#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/group_attribute_types.hpp"
#include "notations/registry/notation_registry.hpp"
#include "style/node_style_layout.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;
using Notations::ConceptMap;
using zgraph::test_support::expectError;

namespace {

const NodeTypeId Concept("Concept");
const NodeTypeId EmphasizedConcept("EmphasizedConcept");
const NodeTypeId Relation("Relation");

// Each call starts from a fresh empty graph, so every test sees the same install result.
// TwoInstallsGiveEqualGraphs relies on this.
ZGraph installed() {
    return ConceptMap::addNotation(ZGraph());
}

// One expected node-type look: the type name, which is also the key for its attribute definitions,
// plus the exact node.style text and node.fontsize text. node.nodeStyle and node.fontname are the
// same for every type, so the test writes them inline.
struct Look {
    const char* type;
    const char* style;
    const char* fontsize;
};

// Light colours with alpha only: the text form carries no colour ids.
const Look looks[] = {
    {"Concept",
     "bg{a{box|#e8f5f3ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#1a9488ff}|pad{7.0,7.0,7.0,7.0|txt{#0a5048ff}}"
     "}}}",
     "13.0"},
    {"EmphasizedConcept",
     "bg{a{box|#fdeef1ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#c84060ff}|pad{7.0,7.0,7.0,7.0|txt{#8a1830ff}}"
     "}}}",
     "13.0"},
    {"Relation", "bg{pill{#eeece8ff}|pad{4.0,10.0,4.0,10.0|itxt{#807870ff}}}", "11.0"},
};

// One expected edge-type row: the edge type id, the node types at its two ends, and the three edge
// attribute values it must carry.
struct Arrows {
    const char* edgeType;
    const char* from;
    const char* to;
    const char* dir;
    const char* arrowhead;
    const char* arrowtail;
};

// Order must match ConceptMap::EdgeTypes::all(), because the first test compares them index by
// index. Each type into Relation uses dir back, no head and a dot tail. Each type out of Relation
// uses dir forward, a normal head and no tail.
const Arrows arrows[] = {
    {"concept_to_relation", "Concept", "Relation", "back", "none", "dot"},
    {"relation_to_concept", "Relation", "Concept", "forward", "normal", "none"},
    {"emphasized_concept_to_relation", "EmphasizedConcept", "Relation", "back", "none", "dot"},
    {"relation_to_emphasized_concept", "Relation", "EmphasizedConcept", "forward", "normal", "none"},
};

} // namespace

// Checks the installed graph against the tables. Node types must come in declaration order. Edge
// types are matched index by index against arrows. Nothing beyond the tables may be added.
TEST(ConceptMap, InstallsTheThreeNodeTypesAndFourEdgeTypesOfItsTables) {
    const ZGraph graph = installed();
    EXPECT_EQ(graph.nodeTypes(), (std::vector<NodeTypeId>{Concept, EmphasizedConcept, Relation}));
    EXPECT_EQ(ConceptMap::NodeTypes::all(), graph.nodeTypes());
    // ASSERT rather than EXPECT, so a size mismatch stops the test before the loop indexes
    // all()[i] past the end of either table.
    ASSERT_EQ(ConceptMap::EdgeTypes::all().size(), std::size(arrows));
    for (std::size_t i = 0; i < std::size(arrows); ++i) {
        const EdgeType& type = ConceptMap::EdgeTypes::all()[i];
        // Streaming the index labels a failing row, since several rows share the same from or to
        // types.
        EXPECT_EQ(type.id, EdgeTypeId(arrows[i].edgeType)) << i;
        EXPECT_EQ(type.from, NodeTypeId(arrows[i].from)) << i;
        EXPECT_EQ(type.to, NodeTypeId(arrows[i].to)) << i;
        // The static table alone is not enough: each edge type must also be present in the
        // installed graph.
        EXPECT_TRUE(graph.has(type.id)) << arrows[i].edgeType;
    }
    // The loop only sees the four listed types, so this count is what rules out extra edge types
    // added by the install.
    EXPECT_EQ(graph.edgeTypes().size(), 4u);
    // Installing adds types and their attributes only, never nodes.
    EXPECT_EQ(graph.nodes().size(), 0u);
}

TEST(ConceptMap, DrawsConceptsAsContentCardsAndRelationsAsGhostPills) {
    const ZGraph graph = installed();
    for (const Look& look : looks) {
        // getAllAttributes returns the whole definition table for the type. Comparing it for
        // equality therefore also proves that no attribute outside these four is set.
        EXPECT_EQ(graph.ads().getAllAttributes(look.type, AttributeTarget::node),
                  (ValueTable{{AttributeId("node.nodeStyle"), "presetLayout"},
                              {AttributeId("node.style"), look.style},
                              {AttributeId("node.fontsize"), look.fontsize},
                              {AttributeId("node.fontname"), "DM Sans"}}))
            << look.type;
        // The stored card reads back as the tree it was written from.
        const NodeTypeId type(std::string(look.type));
        // Parsing the stored style and writing it back must give the same text. So the stored
        // string is already in the form NodeStyleLayout itself writes, and a hand-edited variant
        // in the table would fail here.
        EXPECT_EQ(
            fromString<NodeStyleLayout>(graph.get(type, Attributes::Node::style().asDefinition())).asString(),
            look.style);
    }
    // Ties the Relation row to the shared ghostPill preset, so changing that preset also changes
    // what this notation stores.
    EXPECT_EQ(graph.get(Relation, Attributes::Node::style().asDefinition()),
              NodeStyleLayout::ghostPill().asString());
}

TEST(ConceptMap, EveryEdgeTypeCarriesItsArrowsAndNothingElse) {
    const ZGraph graph = installed();
    for (const Arrows& row : arrows) {
        // Whole-table equality means each edge type has exactly dir, arrowhead and arrowtail, and
        // nothing else such as colour or label attributes.
        EXPECT_EQ(graph.ads().getAllAttributes(row.edgeType, AttributeTarget::edge),
                  (ValueTable{{AttributeId("edge.dir"), row.dir},
                              {AttributeId("edge.arrowhead"), row.arrowhead},
                              {AttributeId("edge.arrowtail"), row.arrowtail}}))
            << row.edgeType;
    }
}

TEST(ConceptMap, SetsTopToBottomAndNoLogicOnTheRootGroup) {
    // On an empty graph the install writes exactly these two graph attributes.
    EXPECT_EQ(installed().getGraphAttributes(),
              (ValueTable{{AttributeId("group.layoutDirection"), "Top to Bottom"},
                          {AttributeId("graph.diagramLogic"), "None"}}));
    // Both are written, whatever the graph held before.
    const ZGraph before =
        ZGraph()
            .setGraphAttribute(Attributes::Group::diagramLogic().attribute(DiagramLogic::sufficientCause))
            .setGraphAttribute(Attributes::Group::layoutDirection().attribute(LayoutDirection::leftToRight));
    // The starting graph has sufficientCause logic and left-to-right layout; both values must be
    // overwritten, not kept.
    const ZGraph after = ConceptMap::addNotation(before);
    EXPECT_EQ(after.getGraphAttribute(Attributes::Group::diagramLogic()), "None");
    EXPECT_EQ(after.getGraphAttribute(Attributes::Group::layoutDirection()), "Top to Bottom");
}

TEST(ConceptMap, ColoursHaveTheirIdsAndLightValues) {
    struct Row {
        const SemanticColor& color;
        const char* id;
        const char* light;
    };
    const Row rows[] = {
        {ConceptMap::conceptFill(), "conceptmap.concept.fill", "#e8f5f3"},
        {ConceptMap::conceptBorder(), "conceptmap.concept.border", "#1a9488"},
        {ConceptMap::conceptText(), "conceptmap.concept.text", "#0a5048"},
        {ConceptMap::emphFill(), "conceptmap.emphasis.fill", "#fdeef1"},
        {ConceptMap::emphBorder(), "conceptmap.emphasis.border", "#c84060"},
        {ConceptMap::emphText(), "conceptmap.emphasis.text", "#8a1830"},
    };
    for (const Row& row : rows) {
        // The id is the key the colour is looked up by, so it must stay stable even when a light
        // value changes.
        EXPECT_EQ(row.color.id(), row.id);
        EXPECT_EQ(row.color.lightHex(), row.light);
        // No dark value is listed: it must equal what ColorMath::darkHex derives from the light
        // value, so editing a light value moves the dark one with it.
        EXPECT_EQ(row.color.darkHex(), ColorMath::darkHex(row.light)) << row.id;
    }
    // Equal addresses on two calls show the accessor hands back one shared object rather than
    // building a fresh one each time.
    EXPECT_EQ(&ConceptMap::emphFill(), &ConceptMap::emphFill());
}

// Install is deterministic. Two installs from empty must match as whole graphs and also in node
// types, edge types and attribute definitions, so a failure points at the part that differs.
TEST(ConceptMap, TwoInstallsGiveEqualGraphs) {
    const ZGraph first = installed();
    const ZGraph second = installed();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.nodeTypes(), second.nodeTypes());
    EXPECT_EQ(first.edgeTypes(), second.edgeTypes());
    EXPECT_EQ(first.ads().definitions, second.ads().definitions);
}

TEST(ConceptMap, AFailedInstallLeavesTheCallersGraphAsItWas) {
    // Installed twice: the first node type already exists.
    const ZGraph once = installed();
    // The copy is taken before the throwing call. Comparing afterwards proves the call left the
    // caller's graph untouched.
    const ZGraph keptOnce = once;
    // A second install fails on the first node type it tries to add, Concept, and the error names
    // it.
    expectError([&] { (void)ConceptMap::addNotation(once); }, ZError::nodeTypeAlreadyExists(Concept));
    EXPECT_EQ(once, keptOnce);

    // A node named like the third node type collides only once both concept types were added.
    const ZGraph withNode = ZGraph().addNodeType("V").add(NodeId("Relation"), NodeTypeId("V"));
    // Kept copy of the graph with the node whose id collides with the Relation type.
    const ZGraph keptNode = withNode;
    // The error carries the colliding id. The two concept types were added first, so they form
    // partial work the caller must not see.
    expectError([&] { (void)ConceptMap::addNotation(withNode); }, ZError::idCollision("Relation"));
    EXPECT_EQ(withNode, keptNode);
    // Concept was added before the collision, yet the caller's graph still lacks it: the partial
    // work is discarded.
    EXPECT_FALSE(withNode.has(Concept));

    // An element named like an edge type collides after all node types were added and drawn.
    const ZGraph withEdgeNamed = ZGraph()
                                     .addNodeType("V")
                                     .add(NodeId("a"), NodeTypeId("V"))
                                     .addEdgeType("link", "V", "V")
                                     .addEdge("relation_to_concept", "link", "a", "a");
    // Kept copy of the graph whose edge id equals an edge type id.
    const ZGraph keptEdge = withEdgeNamed;
    // This collision comes later, with all node types and their styles already in place, and the
    // caller's graph must still compare equal to its copy.
    expectError([&] { (void)ConceptMap::addNotation(withEdgeNamed); },
                ZError::idCollision("relation_to_concept"));
    EXPECT_EQ(withEdgeNamed, keptEdge);
}

TEST(ConceptMap, CarriesTheMergeStepWithoutRunningIt) {
    // The notation only carries this step; the install does not run it.
    const TransformStep step = ConceptMap::step();
    EXPECT_EQ(step.id.id, "mergeRelations");
    EXPECT_TRUE(step.prerequisites.empty());
    // body is only checked for being set; the step's effect is not tested here.
    EXPECT_TRUE(step.body);
    // No completedSteps attribute after install shows the install did not record the step as done.
    EXPECT_FALSE(installed().getGraphAttributes().contains(AttributeId("graph.completedSteps")));

    const ZGraph graph = installed();
    // An installed graph is returned unchanged by addGraphConfiguration.
    EXPECT_EQ(ConceptMap::addGraphConfiguration(graph), graph);
}

TEST(ConceptMap, TablesAndTextsByteForByte) {
    // Written with byte escapes: the en dash U+2013 and the em dash U+2014.
    const std::vector<std::string> nodeDescriptions{
        "A noun or term placed in relation to others. Concepts are connected through Relations to form "
        "falsifiable propositions.",
        "A highlighted concept to draw attention to key terms. Use sparingly for maximum impact.",
        "A verb or linking phrase connecting two concepts. Together with source and target, forms a "
        "falsifiable "
        "proposition.",
    };
    const std::vector<std::string> edgeDescriptions{
        "A Concept connects to a Relation, forming the source of a proposition.",
        "A Relation points to a Concept, completing the proposition.",
        "An Emphasized Concept connects to a Relation, forming the source of a proposition.",
        "A Relation points to an Emphasized Concept, completing the proposition.",
    };
    // Asserted so the loop below cannot index past either vector.
    ASSERT_EQ(ConceptMap::NodeTypes::allDefinitions().size(), nodeDescriptions.size());
    for (std::size_t i = 0; i < nodeDescriptions.size(); ++i) {
        // Definitions must come in the same order as NodeTypes::all(), since callers may pair them
        // by index.
        EXPECT_EQ(ConceptMap::NodeTypes::allDefinitions()[i].nodeType, ConceptMap::NodeTypes::all()[i]);
        EXPECT_EQ(ConceptMap::NodeTypes::allDefinitions()[i].description, nodeDescriptions[i]) << i;
    }
    // Copied once rather than calling allDefinitions() on each loop step.
    const std::vector<EdgeTypeDefinition> definitions = ConceptMap::EdgeTypes::allDefinitions();
    ASSERT_EQ(definitions.size(), edgeDescriptions.size());
    for (std::size_t i = 0; i < edgeDescriptions.size(); ++i) {
        EXPECT_EQ(definitions[i].edgeType, ConceptMap::EdgeTypes::all()[i]);
        EXPECT_EQ(definitions[i].description, edgeDescriptions[i]) << i;
    }

    // The registry looks the notation up by this id string.
    EXPECT_EQ(ConceptMap::id(), NotationId("ConceptMap"));
    EXPECT_EQ(ConceptMap::description(),
              "Defines and connects concepts using labelled relations, forming falsifiable "
              "propositions that align vocabulary and reveal knowledge structure.");
    // Adjacent literals join into one string. The literal is split after the escape before
    // "Concept" because C is a hex digit and would otherwise continue the \x escape.
    EXPECT_EQ(
        ConceptMap::purpose(),
        "Concept Maps define a domain's vocabulary by placing key terms (Concepts) in relation to each other "
        "through labelled linking phrases (Relations). Each Concept\xE2\x80\x93Relation\xE2\x80\x93"
        "Concept triple forms a falsifiable proposition \xE2\x80\x94 a sentence you can verify or dispute "
        "\xE2\x80\x94 which makes misalignments in team vocabulary visible and addressable. This makes them "
        "superior to a traditional glossary, where long lists of definitions are rarely read critically.");
    EXPECT_EQ(
        ConceptMap::whenToUse(),
        (std::vector<std::string>{
            "Defining the vocabulary of a new project or domain so all stakeholders share the same meaning "
            "for key terms.",
            "Onboarding new team members: walk through each proposition together and surface any "
            "disagreements.",
            "Detecting conceptual misalignment early: a disputed proposition reveals a hidden assumption "
            "before it causes problems.",
            "Structuring your own understanding of an unfamiliar field before writing, presenting, or "
            "designing.",
            "Answering a focused question by mapping out all concepts that are relevant to the answer.",
        }));
    // History is checked only for a substring, so its wording can change freely.
    EXPECT_NE(ConceptMap::history().find("1970s"), std::string::npos);
    // Each reference needs a title and a URL, and the URL must use https.
    ASSERT_EQ(ConceptMap::references().size(), 2u);
    for (const NotationReference& reference : ConceptMap::references()) {
        EXPECT_FALSE(reference.title.empty());
        ASSERT_TRUE(reference.url.has_value());
        EXPECT_TRUE(reference.url->starts_with("https://")) << *reference.url;
    }
}

TEST(ConceptMap, RegistryRowConceptMapWithTheMergeStep) {
    const auto& registry = Notations::NotationRegistry::builtIn();
    // entry returns nullptr for an unknown id, hence the ASSERT before dereferencing.
    const NotationEntry* entry = registry.entry("ConceptMap");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, NotationId("ConceptMap"));
    EXPECT_EQ(entry->notation, Notation(NotationId("ConceptMap")));
    // The registry holds the enum value noLogic, while the installed graph holds the text "None".
    EXPECT_EQ(entry->diagramLogic, DiagramLogic::noLogic);
    EXPECT_EQ(entry->description, ConceptMap::description());
    EXPECT_EQ(entry->purpose, ConceptMap::purpose());
    EXPECT_EQ(entry->whenToUse, ConceptMap::whenToUse());
    EXPECT_EQ(entry->history, ConceptMap::history());
    EXPECT_EQ(entry->references, ConceptMap::references());
    // Counts are asserted first; then only one node description and one edge description are
    // spot-checked.
    ASSERT_EQ(entry->nodeTypeDefinitions.size(), 3u);
    EXPECT_EQ(entry->nodeTypeDefinitions[2].description,
              ConceptMap::NodeTypes::allDefinitions()[2].description);
    ASSERT_EQ(entry->edgeTypeDefinitions.size(), 4u);
    EXPECT_EQ(entry->edgeTypeDefinitions[3].description,
              "A Relation points to an Emphasized Concept, completing the proposition.");
    // This notation defines no group types.
    EXPECT_TRUE(entry->groupTypeDefinitions.empty());
    ASSERT_TRUE(entry->step.has_value());
    EXPECT_EQ(entry->step->id.id, "mergeRelations");
    EXPECT_TRUE(entry->step->prerequisites.empty());
    // The row's install function must give the same graph as calling addNotation directly.
    EXPECT_EQ(entry->install(ZGraph()), installed());

    // Its five quality checks travel with its row.
    const Notations::NotationRegistry::Row* row = registry.find("ConceptMap");
    // find returns the full registry row rather than just its entry; the quality checks live on
    // that row.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->qualityChecks.size(), 5u);
}
