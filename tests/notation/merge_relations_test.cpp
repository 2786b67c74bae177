// Merging relation nodes with equal labels and equal targets.
#include "notation/merge_relations.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"
#include "model/zgraph_checks.hpp"
#include "notation/transform_pipeline.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;
using zgraph::test_support::expectError;

namespace {

// A small concept map: concepts and relations, edges concept -> relation ("in"), relation ->
// concept ("out", "alsoOut") and relation -> relation ("chain").
struct Map {
    ZGraph graph = ZGraph()
                       .add(NT("Concept"))
                       .add(NT("Relation"))
                       .add(edgeType("in", "Concept", "Relation"))
                       .add(edgeType("out", "Relation", "Concept"))
                       .add(edgeType("alsoOut", "Relation", "Concept"))
                       .add(edgeType("chain", "Relation", "Relation"));

    // Moves the graph into add and assigns the result back, so each builder call costs no copy of
    // the graph. Returning *this lets the calls chain.
    Map& conceptNode(const char* id) {
        graph = std::move(graph).add(N(id), NT("Concept"));
        return *this;
    }
    // The label is set on the node itself. Relations added this way therefore never fall back to
    // an inherited label, unlike the bare nodes added later in the Unicode test.
    Map& relation(const char* id, const std::string& label) {
        graph = set(std::move(graph).add(N(id), NT("Relation")), N(id), Attributes::Node::label(), label);
        return *this;
    }
    // Replaces the item order the node got when it was added. The tests use this to pick which
    // relation counts as first in document order, apart from the order of adding.
    Map& order(const char* id, std::int64_t itemOrder) {
        graph = set(std::move(graph), N(id), Attributes::Node::itemOrder(), itemOrder);
        return *this;
    }
    // Dereferences the looked-up edge type without a check, so the type must be one of the four
    // declared in the metagraph above.
    Map& link(const char* id, const char* from, const char* to, const char* type) {
        const EdgeType t = *graph.get(ET(type));
        graph = std::move(graph).add(edge(id, from, to), t);
        return *this;
    }
};

// Target sets compare as std::set: the ids are sorted and duplicates collapse, so a relation's
// targets {a, b} equal {b, a}.
std::set<NodeId> nodes(std::initializer_list<const char*> ids) {
    std::set<NodeId> set;
    for (const char* id : ids)
        set.insert(N(id));
    return set;
}

// Keeps the given order. It is used wherever the order is part of what is tested: the relations of
// a group and the node order after a merge.
std::vector<NodeId> list(std::initializer_list<const char*> ids) {
    std::vector<NodeId> out;
    for (const char* id : ids)
        out.push_back(N(id));
    return out;
}

// Looks in the attribute store, not in the graph structure. A false result shows that the merge
// dropped an item's attributes along with the item.
bool hasItem(const ZGraph& graph, const char* id) {
    return graph.ads().items.contains(id);
}

// The graph with the edge left without an edge type, which only the unchecked fields allow.
ZGraph withoutEdgeType(const ZGraph& graph, const char* edgeId, const char* type) {
    // Only the (edge, type) pair leaves the edge-type mapping. The edge itself stays in the typed
    // graph's edge list, so a merge still meets it and must deal with its missing type.
    const TypedGraph& typed = graph.typedGraph();
    return ZGraph(graph, {.graph = typed.updatedSelfWith({.edgeTypes = typed.edgeTypeMapping().remove(E(edgeId), ET(type))})});
}

} // namespace

// Each map misses one condition for merging: no Relation type at all, a single relation, a
// relation without outgoing edges, labels that differ, or target sets that differ. Finding returns
// no group, and applying returns a graph equal to the input.
TEST(MergeRelations, NothingToMergeLeavesTheGraphAsItWas) {
    Map noType;
    // Built from scratch instead of with the struct's metagraph, so this graph has no Relation
    // node type and no edge types.
    noType.graph = ZGraph().add(NT("Concept")).add(N("a"), NT("Concept")).add(N("b"), NT("Concept"));
    Map one;
    one.conceptNode("a").relation("r", "is").link("ra", "r", "a", "out");
    Map withoutOutgoing; // equal labels, but one relation leads nowhere
    withoutOutgoing.conceptNode("a").relation("r1", "is").relation("r2", "is").link("r1a", "r1", "a", "out");
    Map differentLabels;
    // A trailing space and a different letter case make three distinct labels. Only canonical
    // Unicode equivalence, tested below, makes labels equal.
    differentLabels.conceptNode("a")
        .relation("r1", "is")
        .relation("r2", "is ")
        .relation("r3", "Is")
        .link("r1a", "r1", "a", "out")
        .link("r2a", "r2", "a", "out")
        .link("r3a", "r3", "a", "out");
    Map differentTargets; // a set of one is not a set of two
    differentTargets.conceptNode("a")
        .conceptNode("b")
        .relation("r1", "is")
        .relation("r2", "is")
        .link("r1a", "r1", "a", "out")
        .link("r2a", "r2", "a", "out")
        .link("r2b", "r2", "b", "out");
    // Both results are checked on every map, so the finding and the applying must agree on when
    // there is nothing to merge.
    for (const Map* map : {&noType, &one, &withoutOutgoing, &differentLabels, &differentTargets}) {
        EXPECT_TRUE(findMergeableRelations(map->graph).empty());
        EXPECT_EQ(applyMergeRelations(map->graph), map->graph);
    }
}

// Targets are gathered over the outgoing edges of every edge type. r1 reaches a twice and b once,
// giving the set {a, b}. r2 reaches {b, a} through a different mix of types, so the two join. r3
// reaches only {a} and stays out of the group.
TEST(MergeRelations, TargetsCompareAsSetsWhateverTheEdges) {
    Map map;
    map.conceptNode("a")
        .conceptNode("b")
        .relation("r1", "is")
        .relation("r2", "is")
        .relation("r3", "is")
        .link("r1a", "r1", "a", "out")
        .link("r1a2", "r1", "a", "alsoOut") // parallel, of another edge type
        .link("r1b", "r1", "b", "out")
        .link("r2b", "r2", "b", "alsoOut")
        .link("r2a", "r2", "a", "out")
        .link("r3a", "r3", "a", "out");
    // A copy taken before finding, to show below that finding groups leaves the graph unchanged.
    const ZGraph before = map.graph;
    const std::vector<MergeableGroup> groups = findMergeableRelations(map.graph);
    // A group holds the shared label, the shared target set and the relations in survivor-first
    // order.
    EXPECT_EQ(groups, (std::vector<MergeableGroup>{{"is", nodes({"a", "b"}), list({"r1", "r2"})}}));
    EXPECT_EQ(map.graph, before);
}

// The relations are added as r7, r3, r5 but given the item orders 7, 3 and 5. The group is
// therefore listed as r3, r5, r7, and r3, with the lowest order, survives.
TEST(MergeRelations, TheFirstInDocumentOrderSurvives) {
    Map map;
    map.conceptNode("t")
        .conceptNode("s7")
        .conceptNode("s3")
        .conceptNode("s5")
        .relation("r7", "causes")
        .relation("r3", "causes")
        .relation("r5", "causes")
        .order("r7", 7)
        .order("r3", 3)
        .order("r5", 5)
        .link("r7t", "r7", "t", "out")
        .link("r3t", "r3", "t", "out")
        .link("r5t", "r5", "t", "out")
        .link("s7r", "s7", "r7", "in")
        .link("s3r", "s3", "r3", "in")
        .link("s5r", "s5", "r5", "in")
        .link("s3r7", "s3", "r7", "in"); // s3 ends with two parallel edges into r3
    // Gives s7r a value of its own, so the test can show that re-pointing the edge keeps its
    // attributes.
    map.graph = set(std::move(map.graph), E("s7r"), Attributes::Edge::label(), std::string("because"));
    const ZGraph& g = map.graph;
    // The edge's item order before the merge, compared after it to show the edge keeps its number.
    const std::string s7rOrder = g.get(E("s7r"), Attributes::Edge::itemOrder().asDefinition());

    EXPECT_EQ(findMergeableRelations(g),
              (std::vector<MergeableGroup>{{"causes", nodes({"t"}), list({"r3", "r5", "r7"})}}));
    const ZGraph merged = applyMergeRelations(g);
    // The survivor keeps its place among the nodes. Only r7 and r5 drop out; nothing is appended.
    EXPECT_EQ(merged.nodes(), list({"t", "s7", "s3", "s5", "r3"}));
    std::vector<Edge> edges = merged.edges();
    // Every incoming edge of r7 and r5 now ends at r3. r7t and r5t are gone because r3t already
    // reaches t. The edge s3r7 now runs parallel to s3r and is kept rather than dropped.
    EXPECT_EQ(edges, (std::vector<Edge>{edge("s7r", "s7", "r3"), edge("s3r", "s3", "r3"), edge("s3r7", "s3", "r3"),
                                        edge("s5r", "s5", "r3"), edge("r3t", "r3", "t")}));
    // A re-pointed edge keeps its id, type and values; the merged nodes and their outgoing edges
    // leave the attribute store too, and no item order number is used.
    EXPECT_EQ(merged.edgeType(E("s7r")).id, ET("in"));
    EXPECT_EQ(merged.get(E("s7r"), Attributes::Edge::label().asDefinition()), "because");
    EXPECT_EQ(merged.get(E("s7r"), Attributes::Edge::itemOrder().asDefinition()), s7rOrder);
    for (const char* gone : {"r7", "r5", "r7t", "r5t"})
        EXPECT_FALSE(hasItem(merged, gone)) << gone;
    EXPECT_TRUE(hasItem(merged, "s7r"));
    // The merge hands out no new item order numbers.
    EXPECT_EQ(merged.nextItemOrder(), g.nextItemOrder());
    // Four entries leave the attribute store: r7, r5, r7t and r5t.
    EXPECT_EQ(merged.counts().adsCount.items, g.counts().adsCount.items - 4);
}

// Both relations have item order 5, so their ids decide. rA comes first and survives, although rB
// was added first.
TEST(MergeRelations, EqualItemOrdersAreDecidedById) {
    Map map;
    map.conceptNode("t")
        .relation("rB", "is")
        .relation("rA", "is")
        .order("rB", 5)
        .order("rA", 5)
        .link("rBt", "rB", "t", "out")
        .link("rAt", "rA", "t", "out");
    EXPECT_EQ(findMergeableRelations(map.graph).at(0).nodes, list({"rA", "rB"}));
    EXPECT_EQ(applyMergeRelations(map.graph).nodes(), list({"t", "rA"}));
}

// "cafe" followed by a combining acute accent and the precomposed "café" are canonically
// equivalent. They are treated as one label, even though the bytes differ.
TEST(MergeRelations, LabelsCompareUnderCanonicalEquivalence) {
    Map map;
    map.conceptNode("t")
        .relation("r1", "cafe\u0301")
        .relation("r2", "caf\u00e9")
        .link("r1t", "r1", "t", "out")
        .link("r2t", "r2", "t", "out");
    // The label as the first relation in node order spells it.
    EXPECT_EQ(findMergeableRelations(map.graph),
              (std::vector<MergeableGroup>{{"cafe\u0301", nodes({"t"}), list({"r1", "r2"})}}));

    // Relations without a label of their own compare by the one they inherit.
    map.graph = std::move(map.graph).add(N("r3"), NT("Relation")).add(N("r4"), NT("Relation"));
    // r3 and r4 have no label of their own, unlike the relations the struct adds.
    map.link("r3t", "r3", "t", "out").link("r4t", "r4", "t", "out");
    // The label goes on the Relation node type, so r3 and r4 inherit "relates" while r1 and r2
    // keep their own labels.
    map.graph = set(std::move(map.graph), NT("Relation"), Attributes::Node::label(), std::string("relates"));
    // Index 1 because the group labelled "cafe…" is listed before the group labelled "relates".
    EXPECT_EQ(findMergeableRelations(map.graph).at(1), (MergeableGroup{"relates", nodes({"t"}), list({"r3", "r4"})}));
}

// Two groups share the label "a" but differ in targets. They are listed as a-with-x before
// a-with-y, even though a4 precedes a3 in node order. Within each group, the relation added
// earlier comes first.
TEST(MergeRelations, GroupsAreMergedInLabelThenFirstNodeOrder) {
    Map map;
    map.conceptNode("x")
        .conceptNode("y")
        .relation("b2", "b")
        .relation("b1", "b")
        .relation("a4", "a")
        .relation("a3", "a")
        .relation("a2", "a")
        .relation("a1", "a")
        .link("b2x", "b2", "x", "out")
        .link("b1x", "b1", "x", "out")
        .link("a4y", "a4", "y", "out")
        .link("a2y", "a2", "y", "out")
        .link("a3x", "a3", "x", "out")
        .link("a1x", "a1", "x", "out");
    // Found in node order as b, a with y, a with x; item orders follow the adding.
    EXPECT_EQ(findMergeableRelations(map.graph), (std::vector<MergeableGroup>{
                                                     {"a", nodes({"x"}), list({"a3", "a1"})},
                                                     {"a", nodes({"y"}), list({"a4", "a2"})},
                                                     {"b", nodes({"x"}), list({"b2", "b1"})},
                                                 }));
    // The survivors b2, a4 and a3 keep their places. b1, a2 and a1 are removed.
    EXPECT_EQ(applyMergeRelations(map.graph).nodes(), list({"x", "y", "b2", "a4", "a3"}));
}

TEST(MergeRelations, AnEdgeBetweenMergedRelationsIsMetOnceOnly) {
    // a2 -> b2 leaves with a2 when the group "a" merges; the stale snapshot of b2's incoming
    // edges still lists it when the group "b" merges next.
    Map map;
    // a1 and a2 both point into b2 by a chain edge. When group "a" merges, a2b2 goes along with
    // a2, because a1b2 already reaches b2. When group "b" merges next, a1b2 is re-pointed to b1.
    map.conceptNode("t")
        .conceptNode("u")
        .relation("a1", "a")
        .relation("a2", "a")
        .relation("b1", "b")
        .relation("b2", "b")
        .link("a1t", "a1", "t", "out")
        .link("a1b2", "a1", "b2", "chain")
        .link("a2t", "a2", "t", "out")
        .link("a2b2", "a2", "b2", "chain")
        .link("b1u", "b1", "u", "out")
        .link("b2u", "b2", "u", "out");
    const ZGraph merged = applyMergeRelations(map.graph);
    EXPECT_EQ(merged.nodes(), list({"t", "u", "a1", "b1"}));
    EXPECT_EQ(merged.edges(), (std::vector<Edge>{edge("a1t", "a1", "t"), edge("a1b2", "a1", "b1"), edge("b1u", "b1", "u")}));
    for (const char* gone : {"a2t", "a2b2", "b2u"})
        EXPECT_FALSE(hasItem(merged, gone)) << gone;

    // Met again, it is passed over, not re-pointed: even without an edge type it fails nothing.
    const ZGraph untyped = withoutEdgeType(map.graph, "a2b2", "chain");
    EXPECT_EQ(applyMergeRelations(untyped).edges(), merged.edges());
}

TEST(MergeRelations, AnEdgeWithoutEdgeTypeFailsTheMerge) {
    Map map;
    map.conceptNode("s")
        .conceptNode("t")
        .relation("r1", "is")
        .relation("r2", "is")
        .link("r1t", "r1", "t", "out")
        .link("r2t", "r2", "t", "out")
        .link("sr2", "s", "r2", "in");
    // r2 merges into r1, so sr2 must be re-pointed, and that needs its edge type. With the type
    // removed, both ways of running the merge raise edgeTypeNotFoundForEdge for sr2.
    const ZGraph damaged = withoutEdgeType(map.graph, "sr2", "in");
    const ZGraph before = damaged;
    expectError([&] { (void)applyMergeRelations(damaged); }, ZError::edgeTypeNotFoundForEdge(E("sr2")));
    expectError([&] { (void)callAsFunction(mergeRelationsStep(), damaged); }, ZError::edgeTypeNotFoundForEdge(E("sr2")));
    // The failed calls leave the input graph equal to its earlier copy.
    EXPECT_EQ(damaged, before);
}

// The step carries its id and has no prerequisites. Running it equals the direct merge plus a
// recorded completion. The record is what blocks a document export afterwards, and it is written
// even for an empty graph.
TEST(MergeRelations, RunAsAStepItRecordsItsId) {
    const TransformStep step = mergeRelationsStep();
    EXPECT_EQ(step.id, StepIds::mergeRelations());
    EXPECT_TRUE(step.prerequisites.empty());

    Map map;
    map.conceptNode("t").relation("r1", "is").relation("r2", "is").link("r1t", "r1", "t", "out").link("r2t", "r2", "t", "out");
    const ZGraph direct = applyMergeRelations(map.graph);
    // Calling the merge directly records no completed step; only the step wrapper does.
    EXPECT_TRUE(completedSteps(direct).empty());
    const ZGraph stepped = callAsFunction(step, map.graph);
    EXPECT_EQ(stepped, recordCompletion(direct, "mergeRelations"));
    EXPECT_EQ(stepped.nodes(), list({"t", "r1"}));
    expectError([&] { requirePristineForDocumentExport(stepped); },
                ZError::documentExportOfTransformedGraph({"mergeRelations"}));
    // With nothing to merge the step still records that it ran.
    EXPECT_EQ(completedSteps(callAsFunction(step, ZGraph())), std::set<TransformStepId>{StepIds::mergeRelations()});
}
