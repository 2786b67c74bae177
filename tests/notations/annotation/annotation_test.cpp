// The Annotation extension over an installed notation: its two note cards and the pair of edge
// types it gives every other node type present.
#include "notations/annotation/annotation.hpp"

#include "notations/registry/notation_registry.hpp"
#include "style/node_style_layout.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using Notations::Annotation;
using zgraph::test_support::expectError;

namespace {

// Ids of the extension's two note cards. addNodeTypes appends them after whatever node types the
// graph already holds.
const NodeTypeId AnnotationType("Annotation");
const NodeTypeId WarningType("Warning");

// Four node types of a notation, the fallback type, and a type with "__UNKNOWN" further in.
ZGraph notationGraph() {
    // The order matters. The cards are expected at indices 5 and 6, and edge types come in this
    // node-type order. The fallback "__UNKNOWN_NODE_TYPE__" gets no edge types, while
    // "My__UNKNOWN", which only contains that text, still gets them.
    return ZGraph()
        .addNodeType("Goal")
        .addNodeType("Step")
        .addNodeType("__UNKNOWN_NODE_TYPE__")
        .addNodeType("Risk")
        .addNodeType("My__UNKNOWN")
        .addEdgeType("leads_to", "Goal", "Step");
}

// Keeps the order edgeTypes() returns, so comparing against a vector checks order as well as
// content.
std::vector<std::string> edgeTypeIds(const ZGraph& graph) {
    std::vector<std::string> ids;
    for (const EdgeType& type : graph.edgeTypes())
        ids.push_back(type.id.id);
    return ids;
}

} // namespace

TEST(Annotation, AddsTheTwoNoteCards) {
    const ZGraph graph = Annotation::addNodeTypes(notationGraph());
    const std::vector<NodeTypeId> types = graph.nodeTypes();
    // Five notation types plus two cards gives 7, with Annotation before Warning.
    ASSERT_EQ(types.size(), 7u);
    EXPECT_EQ(types[5], AnnotationType);
    EXPECT_EQ(types[6], WarningType);
    const std::string annotationCard = "bg{a{box|#fefce8ff}|pad{0.75,0.75,0.75,0.75|o{dfr{9.0|1.0|#b8980aff|"
                                       "3 3}|pad{7.0,7.0,7.0,7.0|itxt{#4a3c08ff}}}}}";
    // The layout's own string must equal the literal, and the same text must then appear as the
    // Annotation type's node.style.
    EXPECT_EQ(NodeStyleLayout::annotationNode().asString(), annotationCard);
    // ValueTable equality means each card carries exactly these four node attributes and nothing
    // more.
    EXPECT_EQ(graph.ads().getAllAttributes("Annotation", AttributeTarget::node),
              (ValueTable{{AttributeId("node.nodeStyle"), "presetLayout"},
                          {AttributeId("node.style"), annotationCard},
                          {AttributeId("node.fontsize"), "12.0"},
                          {AttributeId("node.fontname"), "DM Sans"}}));
    EXPECT_EQ(graph.ads().getAllAttributes("Warning", AttributeTarget::node),
              (ValueTable{{AttributeId("node.nodeStyle"), "presetLayout"},
                          {AttributeId("node.style"), NodeStyleLayout::warningNode().asString()},
                          {AttributeId("node.fontsize"), "12.0"},
                          {AttributeId("node.fontname"), "DM Sans"}}));
    // addNodeTypes alone adds no edge types and leaves graph attributes as a fresh graph has them.
    EXPECT_EQ(edgeTypeIds(graph), (std::vector<std::string>{"leads_to"}));
    EXPECT_EQ(graph.getGraphAttributes(), ZGraph().getGraphAttributes());
}

TEST(Annotation, GivesEveryEligibleTypeAnAnnotatesAndAWarnsEdgeType) {
    // addEdgeTypes needs the cards already installed; without them it fails, as
    // FailuresLeaveTheCallersGraphAsItWas shows.
    const ZGraph graph = Annotation::addEdgeTypes(Annotation::addNodeTypes(notationGraph()));
    // For each eligible type in node-type order, annotates__T comes before warns__T. Annotation,
    // Warning and the fallback type get none, so 4 eligible types give 8 new ids.
    EXPECT_EQ(edgeTypeIds(graph),
              (std::vector<std::string>{"leads_to", "annotates__Goal", "warns__Goal", "annotates__Step",
                                        "warns__Step", "annotates__Risk", "warns__Risk",
                                        "annotates__My__UNKNOWN", "warns__My__UNKNOWN"}));
    for (const EdgeType& type : graph.edgeTypes()) {
        if (type.id.id == "leads_to")
            continue;
        // The prefix alone decides the target: annotates__ edges end at Annotation, warns__ edges
        // at Warning.
        EXPECT_EQ(type.to, type.id.id.starts_with("annotates__") ? AnnotationType : WarningType)
            << type.id.id;
        EXPECT_NE(type.from, AnnotationType);
        // The generated edge types carry no edge attributes of their own.
        EXPECT_TRUE(graph.ads().getAllAttributes(type.id.id, AttributeTarget::edge).empty());
    }
    // Leading from T: an annotation node cannot point back along it.
    const ZGraph withNodes = graph.add(NodeId("g"), NodeTypeId("Goal")).add(NodeId("note"), AnnotationType);
    // The edge type's source is Goal and its target the card, so g to note is accepted and note to
    // g throws ZError.
    EXPECT_NO_THROW((void)withNodes.addEdge("e1", "annotates__Goal", "g", "note"));
    EXPECT_THROW((void)withNodes.addEdge("e2", "annotates__Goal", "note", "g"), ZError);

    // Only the types present when it runs.
    const ZGraph later = graph.addNodeType("Late");
    // addEdgeTypes takes a snapshot of the types present when it runs, so it must come after every
    // notation type is in place.
    EXPECT_FALSE(later.hasEdgeTypeId("annotates__Late"));
}

TEST(Annotation, WithOnlyItsOwnTypesAddsNoEdgeTypes) {
    // With only the two cards there is nothing eligible, so addEdgeTypes returns an equal graph
    // with no edge types.
    const ZGraph own = Annotation::addNodeTypes(ZGraph());
    EXPECT_EQ(Annotation::addEdgeTypes(own), own);
    EXPECT_TRUE(Annotation::addEdgeTypes(own).edgeTypes().empty());
}

TEST(Annotation, FailuresLeaveTheCallersGraphAsItWas) {
    const ZGraph plain = notationGraph();
    const ZGraph keptPlain = plain;
    // Each failing call below works on a copy; the assertion after it checks that the caller's
    // graph compares equal to a copy taken before.
    expectError([&] { (void)Annotation::addEdgeTypes(plain); }, ZError::nodeTypeNotFound(AnnotationType));
    EXPECT_EQ(plain, keptPlain);

    const ZGraph withTypes = Annotation::addNodeTypes(plain);
    const ZGraph keptTypes = withTypes;
    // Installing the cards twice fails on Annotation, the first card added.
    expectError([&] { (void)Annotation::addNodeTypes(withTypes); },
                ZError::nodeTypeAlreadyExists(AnnotationType));
    EXPECT_EQ(withTypes, keptTypes);

    const ZGraph withEdges = Annotation::addEdgeTypes(withTypes);
    const ZGraph keptEdges = withEdges;
    // A second addEdgeTypes fails on the first id it would add, annotates__Goal.
    expectError([&] { (void)Annotation::addEdgeTypes(withEdges); },
                ZError::edgeTypeAlreadyExists(EdgeTypeId("annotates__Goal")));
    EXPECT_EQ(withEdges, keptEdges);

    // "Warning" taken by a node: Annotation was added and drawn, then the collision; nothing kept.
    const ZGraph warningNode = plain.add(NodeId("Warning"), NodeTypeId("Goal"));
    // A node id "Warning" collides with the Warning type id. Annotation was added first in the
    // working graph, yet the caller's graph still has no Annotation type afterwards.
    expectError([&] { (void)Annotation::addNodeTypes(warningNode); }, ZError::idCollision("Warning"));
    EXPECT_FALSE(warningNode.has(AnnotationType));
}

TEST(Annotation, IsTheRegistrysOneExtension) {
    const auto& registry = Notations::NotationRegistry::builtIn();
    // Exactly one extension is registered, and lookup by id is case-sensitive.
    ASSERT_EQ(registry.extensionEntries().size(), 1u);
    const ExtensionEntry* entry = registry.extensionEntry("Annotation");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, "Annotation");
    EXPECT_EQ(registry.extensionEntry("annotation"), nullptr);
    // The entry's two functions, addExtension and the direct calls all chain node types before
    // edge types, and all three give equal graphs.
    const ZGraph viaEntry = entry->addEdgeTypes(entry->addNodeTypes(notationGraph()));
    EXPECT_EQ(viaEntry, addExtension<Annotation>(notationGraph()));
    EXPECT_EQ(viaEntry, Annotation::addEdgeTypes(Annotation::addNodeTypes(notationGraph())));
    // Through the entry, skipping addNodeTypes fails the same way as the direct call.
    expectError([&] { (void)entry->addEdgeTypes(notationGraph()); },
                ZError::nodeTypeNotFound(AnnotationType));
}
