// The graph document: construction, the id keyspace, item order and the element edits.
#include "model/zgraph.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "zgraph_checks.hpp"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;

namespace {

// Types A, B, C; edge types ab: A -> B and ac: A -> C; nodes a (A), b (B), c (C) under the root;
// edge e: a -> b of type ab; group g under the root.
ZGraph sample() {
    // Chaining on the temporary takes the in-place form of each add. Nodes, the edge and the group
    // draw numbers from one counter while types take none, so a=1, b=2, c=3, e=4, g=5 and the
    // sample's nextItemOrder is 6.
    return ZGraph()
        .add(NT("A"))
        .add(NT("B"))
        .add(NT("C"))
        .add(edgeType("ab", "A", "B"))
        .add(edgeType("ac", "A", "C"))
        .add(N("a"), NT("A"), Group::root())
        .add(N("b"), NT("B"), Group::root())
        .add(N("c"), NT("C"), Group::root())
        .add(edge("e", "a", "b"), edgeType("ab", "A", "B"))
        .add(G("g"), Group::root());
}

} // namespace

// An empty graph still holds the root group, though groups() leaves it out, and its counter starts
// at 1.
TEST(ZGraph, NewGraph) {
    const ZGraph g;
    EXPECT_TRUE(g.nodes().empty());
    EXPECT_TRUE(g.edges().empty());
    EXPECT_TRUE(g.nodeTypes().empty());
    EXPECT_TRUE(g.edgeTypes().empty());
    EXPECT_TRUE(g.groups().empty());
    EXPECT_TRUE(g.has(Group::root()));
    EXPECT_EQ(g.nextItemOrder(), 1);

    // The root group's id is the only item entry, and it has no values.
    ASSERT_EQ(g.ads().items.size(), 1u);
    EXPECT_EQ(g.ads().items.begin()->first, "zembrel.zgraph.rootGroup.only.for.internal.use");
    EXPECT_TRUE(g.ads().items.begin()->second.empty());

    // The vector is compared in the order attributeDefinitions() yields, which here is ascending
    // by id. Group item order targets the graph, not a node or an edge.
    const std::vector<AttributeDefinition> expected = {
        {"edge.itemOrder", "Item Order", "Order in which this edge was added to the graph", "-1",
         AttributeKind::transient, AttributeTarget::edge, "Int"},
        {"group.itemOrder", "Item Order", "Order in which this group was added to the graph", "-1",
         AttributeKind::transient, AttributeTarget::graph, "Int"},
        {"node.itemOrder", "Item Order", "Order in which this node was added to the graph", "-1",
         AttributeKind::transient, AttributeTarget::node, "Int"},
    };
    std::vector<AttributeDefinition> defined;
    for (const auto& [id, definition] : g.attributeDefinitions())
        defined.push_back(definition);
    EXPECT_EQ(defined, expected);

    // The whole Counts value is pinned; in an empty graph only the second block is nonzero.
    EXPECT_EQ(g.counts(), (ZGraph::Counts{{0, 0, 0, 0}, {3, 1, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(ZGraph::DEFAULT_ERROR_NODETYPE_NAME, "Default Error NodeType");
    EXPECT_EQ(ZGraph::defaultErrorNodeType(), NT("Default Error NodeType"));
}

// Nodes, edges and groups share one counter, so their numbers interleave in the order they were
// added.
TEST(ZGraph, ItemOrderComesFromOneCounter) {
    ZGraph g = ZGraph().add(NT("T"));
    g = std::move(g).add(N("a"), NT("T"), Group::root());
    // The edge type and the second node type are added between the node and the edge, yet the edge
    // still gets 2 right after the node's 1.
    g = std::move(g).add(edgeType("tt", "T", "T")).add(NT("U")); // types take no number
    g = std::move(g).add(edge("e", "a", "a"), edgeType("tt", "T", "T"));
    g = std::move(g).add(G("grp"), Group::root());
    EXPECT_EQ(itemOrder(g, "a", "node.itemOrder"), "1");
    EXPECT_EQ(itemOrder(g, "e", "edge.itemOrder"), "2");
    EXPECT_EQ(itemOrder(g, "grp", "group.itemOrder"), "3");
    // T is a node type, so it carries no node.itemOrder value at all.
    EXPECT_EQ(itemOrder(g, "T", "node.itemOrder"), std::nullopt);
    EXPECT_EQ(g.nextItemOrder(), 4);

    // A refused add uses no number: the next node gets the number the refused one would have had.
    EXPECT_THROW((void)g.add(N("a"), NT("T")), ZError);
    EXPECT_THROW((void)g.add(G("grp")), ZError);
    // The add without a group leaves b loose, and it still takes a number.
    g = std::move(g).add(N("b"), NT("T"));
    EXPECT_EQ(itemOrder(g, "b", "node.itemOrder"), "4");

    // Deleting leaves a gap; an element added again under a freed id gets a new number.
    g = std::move(g).delete_(N("a"));
    g = std::move(g).add(N("a"), NT("T"));
    EXPECT_EQ(itemOrder(g, "a", "node.itemOrder"), "5");
    EXPECT_EQ(g.nextItemOrder(), 6);
}

// Every element kind, including types and the root group, shares one id space, so any clash is
// refused with idCollision on the clashing id.
TEST(ZGraph, OneIdKeyspaceAcrossElementKinds) {
    const ZGraph g = sample();
    // Each case carries both overload forms so that the const copying edit and the rvalue in-place
    // edit are checked against the same expected error.
    struct Case {
        const char* name;
        std::function<ZGraph(const ZGraph&)> copying;
        std::function<ZGraph(ZGraph&&)> inPlace;
        ZError expected;
    };
    // Each edit is written once and run in both forms.
#define BOTH(expr) [](const ZGraph& x) { return x.expr; }, [](ZGraph&& x) { return std::move(x).expr; }
    // In the case where the node is named like a node type, the collision, not nodeAlreadyExists,
    // is expected, since "A" is a type and not a node.
    const std::vector<Case> cases = {
        {"node named like a node type", BOTH(add(N("A"), NT("A"))), ZError::idCollision("A")},
        {"node named like an edge type", BOTH(add(N("ab"), NT("A"))), ZError::idCollision("ab")},
        {"node named like an edge", BOTH(add(N("e"), NT("A"))), ZError::idCollision("e")},
        {"node named like a group", BOTH(add(N("g"), NT("A"))), ZError::idCollision("g")},
        {"node named like the root", BOTH(add(NodeId(std::string(rootGroup)), NT("A"))),
         ZError::idCollision(std::string(rootGroup))},
        {"node type named like a node", BOTH(add(NT("a"))), ZError::idCollision("a")},
        {"node type named like a group", BOTH(addNodeType("g")), ZError::idCollision("g")},
        {"edge type named like a node", BOTH(add(edgeType("a", "A", "B"))), ZError::idCollision("a")},
        {"edge type named like an edge", BOTH(addEdgeType("e", "A", "B")), ZError::idCollision("e")},
        {"edge named like a node type", BOTH(add(edge("B", "a", "b"), edgeType("ab", "A", "B"))),
         ZError::idCollision("B")},
        {"edge named like a group", BOTH(add(edge("g", "a", "b"), edgeType("ab", "A", "B"))),
         ZError::idCollision("g")},
        {"second edge of one id", BOTH(add(edge("e", "a", "b"), edgeType("ab", "A", "B"))),
         ZError::idCollision("e")},
        {"group named like a node", BOTH(add(G("a"), Group::root())), ZError::idCollision("a")},
        {"group named like an edge", BOTH(add(G("e"))), ZError::idCollision("e")},
        {"group named like a node type", BOTH(add(G("A"))), ZError::idCollision("A")},
        {"group named like an edge type", BOTH(add(G("ab"))), ZError::idCollision("ab")},
        {"group registered twice", BOTH(add(G("g"), Group::root())), ZError::idCollision("g")},
        {"the root group", BOTH(add(Group::root())), ZError::idCollision(std::string(rootGroup))},
        // The typed graph's own refusals come first.
        {"node added twice", BOTH(add(N("a"), NT("A"))), ZError::nodeAlreadyExists(N("a"))},
        {"node of an absent type, id taken", BOTH(add(N("B"), NT("X"))), ZError::nodeTypeNotFound(NT("X"))},
        {"node type added twice", BOTH(add(NT("A"))), ZError::nodeTypeAlreadyExists(NT("A"))},
        {"edge type added twice", BOTH(add(edgeType("ab", "A", "C"))), ZError::edgeTypeAlreadyExists(ET("ab"))},
        {"edge type with an absent end", BOTH(add(edgeType("xy", "A", "Y"))), ZError::nodeTypeNotFound(NT("Y"))},
    };
#undef BOTH
    // SCOPED_TRACE tags every failure inside the loop body with the case name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The generic lambda receives the graph in whatever form expectFailure passes it.
        expectFailure(
            g,
            [&](auto&& x) {
                // The constness of the argument picks the form: a const graph goes through the
                // copying edit, and anything else is moved into the in-place edit.
                if constexpr (std::is_const_v<std::remove_reference_t<decltype(x)>>)
                    return c.copying(x);
                else
                    return c.inPlace(std::move(x));
            },
            c.expected);
    }
}

// Without a group argument, the added node belongs to no group. With one, it is placed directly in
// that group, which must already exist.
TEST(ZGraph, AddingANodePlacesItOnlyWhenAsked) {
    const ZGraph g = sample();
    const ZGraph loose = g.add(N("x"), NT("A"));
    // The loose node does not join the root's content either, which stays a, b, c in insertion
    // order.
    EXPECT_EQ(loose.group(N("x")), std::nullopt);
    EXPECT_EQ(loose.getRootContent().nodes, (std::vector<NodeId>{N("a"), N("b"), N("c")}));

    const ZGraph placed = g.add(N("x"), NT("A"), G("g"));
    EXPECT_EQ(placed.getDirectNodes(G("g")), std::vector<NodeId>{N("x")});

    // "nowhere" is not a registered group, so the add is refused with groupNotFound and names that
    // group.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).add(N("x"), NT("A"), G("nowhere")); },
        ZError::groupNotFound(G("nowhere")));
}

// The group structure already lists "x" under g although the typed graph has no such node.
TEST(ZGraph, AddingANodeReplacesALeftoverGroupEntryOfItsId) {
    // A graph assembled unchecked whose group structure still holds "x" in g, without the node.
    const ZGraph base = sample();
    // addTo changes only the group structure, leaving the typed graph and the store without "x".
    const GroupStructure leftover = base.groupStructure().addTo(G("g"), N("x"));
    // The four-part constructor takes the parts as given, so the mismatch survives construction.
    const ZGraph g(base.typedGraph(), base.ads(), leftover, base.nextItemOrder());
    // The node is added once into the group that holds the leftover and once into the root.
    for (const Group& into : {G("g"), Group::root()}) {
        const ZGraph added = g.add(N("x"), NT("A"), into);
        EXPECT_EQ(added.group(N("x")), into);
        // The node count in the group structure is unchanged. The leftover entry is replaced
        // rather than joined by a second entry of the same id.
        EXPECT_EQ(added.groupStructure().counts().nodeCount, g.groupStructure().counts().nodeCount);
        // g keeps "x" only when the node was added into g. Added into the root, the leftover in g
        // is gone.
        EXPECT_EQ(added.getDirectNodes(G("g")).empty(), into != G("g")) << into.id.id;
    }
}

TEST(ZGraph, AddingAnElementReplacesALeftoverEntryOfItsIdInTheOtherIndexes) {
    const ZGraph base = sample();
    // The lambda counts the members a type's mapping lists, and reports 0 when many() returns null
    // for a type with no set.
    auto typeMembers = [](const ZGraph& g, const auto& type) {
        const auto* members = [&] {
            // if constexpr picks the node-type mapping for a NodeTypeId argument and the edge-type
            // mapping otherwise.
            if constexpr (std::is_same_v<std::decay_t<decltype(type)>, NodeTypeId>)
                return g.typedGraph().nodeTypeMapping().many(type);
            else
                return g.typedGraph().edgeTypeMapping().many(type);
        }();
        return members ? members->size() : 0;
    };
    // Types set for a node and an edge the graph lacks leave mapping entries of their ids.
    const ZGraph retyped = base.setNodeType(N("x"), NT("B")).setEdgeType(EdgeId("f"), ET("ac"));
    // Adding the elements with other types then leaves two sets naming each id. The counts traced:
    // A has a and x (2), B has b and x (2), ab has e and f (2), ac has f (1).
    const ZGraph added = retyped.add(N("x"), NT("A")).add(edge("f", "x", "b"), edgeType("ab", "A", "B"));
    EXPECT_EQ(added.typedGraph().nodeType(N("x")), NT("A"));
    EXPECT_EQ(added.typedGraph().edgeType(EdgeId("f")), edgeType("ab", "A", "B"));
    // The earlier type's set keeps the member, as the mapping keeps a member its caller did not
    // remove; the member names the later type only.
    EXPECT_EQ(typeMembers(added, NT("A")), 2u);
    EXPECT_EQ(typeMembers(added, NT("B")), 2u);
    EXPECT_EQ(typeMembers(added, ET("ab")), 2u);
    EXPECT_EQ(typeMembers(added, ET("ac")), 1u);
    // The many-to-one side holds one entry per id: a, b, c and x for nodes, and e and f for edges.
    EXPECT_EQ(added.typedGraph().nodeTypeMapping().manyToOne().size(), 4u);
    EXPECT_EQ(added.typedGraph().edgeTypeMapping().manyToOne().size(), 2u);

    // A graph assembled unchecked whose edge "e" has no item entry: a new edge of that id is taken
    // beside it, its type the later one.
    const ZGraph g(base.typedGraph(), base.ads().deleteItem("e"), base.groupStructure(), base.nextItemOrder());
    // The add is accepted, and the typed graph then holds two edges under id e, with the id
    // resolving to the later type ac.
    const ZGraph again = g.add(edge("e", "a", "c"), edgeType("ac", "A", "C"));
    EXPECT_EQ(again.typedGraph().counts().edges, 2);
    EXPECT_EQ(again.typedGraph().edgeType(EdgeId("e")), edgeType("ac", "A", "C"));
    // ab's member set still counts the earlier e, so it stays at 1.
    EXPECT_EQ(typeMembers(again, ET("ab")), 1u);
    // A single delete_ of the id removes one of the two edges and leaves the other.
    EXPECT_EQ(again.delete_(EdgeId("e")).typedGraph().counts().edges, 1);

    // Node "a" without an item entry is still refused as a node that exists.
    const ZGraph noItem(base.typedGraph(), base.ads().deleteItem("a"), base.groupStructure(), base.nextItemOrder());
    // The typed graph's nodeAlreadyExists check therefore still refuses the add.
    expectFailure(
        noItem, [](auto&& x) { return std::forward<decltype(x)>(x).add(N("a"), NT("B"), G("g")); },
        ZError::nodeAlreadyExists(N("a")));
}

// The checks on a new edge run in a fixed order: a group at either end (from before to), then a
// missing end node, then an unknown edge type, then the fit of the given type value, then the
// typed graph's check against the stored record.
TEST(ZGraph, EdgeChecksInOrder) {
    const ZGraph g = sample();
    // e and t are copied into the lambda, and the inner lambda captures them by reference for the
    // call.
    auto addEdge = [&](Edge e, EdgeType t, const ZError& expected) {
        expectFailure(
            g, [&](auto&& x) { return std::forward<decltype(x)>(x).add(e, t); }, expected);
    };
    // A group end is reported before any node check, the from end first.
    addEdge(edge("n", "zz", rootGroup.data()), edgeType("ab", "A", "B"),
            ZError::edgeEndpointIsGroup(E("n"), Group::root()));
    // The from end g is a group, and that is reported even though the to end zz is also missing.
    addEdge(edge("n", "g", "zz"), edgeType("ab", "A", "B"), ZError::edgeEndpointIsGroup(E("n"), G("g")));
    // An absent end node surfaces as the lack of a node type for it, for either end.
    addEdge(edge("n", "zz", "b"), edgeType("ab", "A", "B"), ZError::nodeTypeNotFoundForNode(N("zz")));
    addEdge(edge("n", "a", "zz"), edgeType("ab", "A", "B"), ZError::nodeTypeNotFoundForNode(N("zz")));
    // xx is not in the metagraph; the ends a and b exist.
    addEdge(edge("n", "a", "b"), edgeType("xx", "A", "B"), ZError::edgeTypeNotFound(ET("xx")));
    // The given value's ends decide the fit ...
    addEdge(edge("n", "a", "b"), edgeType("ac", "A", "C"), ZError::EdgeTypeWrong(ET("ac"), NT("A"), NT("B")));
    // ... and the stored record's ends the typed graph's check.
    addEdge(edge("n", "a", "b"), edgeType("ac", "A", "B"),
            ZError::edgeTypeNodeTypeMismatch(E("n"), edgeType("ac", "A", "C"), NT("A"), NT("B")));

    // a is of type A and c of type C, which matches the stored ac, so the edge is taken.
    const ZGraph added = g.add(edge("n", "a", "c"), edgeType("ac", "A", "C"));
    EXPECT_EQ(added.edgeType(E("n")), edgeType("ac", "A", "C"));
}

// ensureEdgeTypeFits checks, in order, the from type, the to type, the edge type's id, and then
// the given value's ends against the two node types. It throws a ZError on the first that fails
// and returns normally otherwise.
TEST(ZGraph, EdgeTypeFitCheck) {
    const ZGraph g = sample();
    auto fails = [&](EdgeType t, const char* from, const char* to, const ZError& expected) {
        try {
            g.ensureEdgeTypeFits(t, NT(from), NT(to));
            // Reached only if the call does not throw.
            ADD_FAILURE() << "fits";
        } catch (const ZError& error) {
            EXPECT_EQ(error, expected) << error.description();
        }
    };
    // X is checked before the id zz, so nodeTypeNotFound names X.
    fails(edgeType("zz", "X", "B"), "X", "B", ZError::nodeTypeNotFound(NT("X")));
    // The to type Y is missing even though t's own ends are A and B.
    fails(edgeType("zz", "A", "B"), "A", "Y", ZError::nodeTypeNotFound(NT("Y")));
    // Both node types exist, so the unknown id zz is what is left to report.
    fails(edgeType("zz", "A", "B"), "A", "B", ZError::edgeTypeNotFound(ET("zz")));
    // The stored ab joins A and B, but the value passed in says A and C.
    fails(edgeType("ab", "A", "C"), "A", "B", ZError::EdgeTypeWrong(ET("ab"), NT("A"), NT("B")));
    // Value, stored record and node types all agree, so nothing is thrown.
    EXPECT_NO_THROW(g.ensureEdgeTypeFits(edgeType("ab", "A", "B"), NT("A"), NT("B")));
}

// a2 keeps type A in use after a goes, and the extra edge back (b->a) checks that incoming edges
// go too.
TEST(ZGraph, DeletingANodeTakesItsEdgesAndEntries) {
    const ZGraph g = sample()
                         .add(edgeType("ba", "B", "A"))
                         .add(edge("back", "b", "a"), edgeType("ba", "B", "A"))
                         .add(N("a2"), NT("A"));
    // Deleting a removes e (a->b), where a is the from end, and back (b->a), where a is the to
    // end, along with all three item entries.
    const ZGraph d = g.delete_(N("a"));
    EXPECT_FALSE(d.has(N("a")));
    EXPECT_TRUE(d.edges().empty());
    EXPECT_FALSE(d.ads().items.contains("a"));
    EXPECT_FALSE(d.ads().items.contains("e"));
    EXPECT_FALSE(d.ads().items.contains("back"));
    EXPECT_EQ(d.getRootContent().nodes, (std::vector<NodeId>{N("b"), N("c")}));
    // Deletion never moves the counter.
    EXPECT_EQ(d.nextItemOrder(), g.nextItemOrder());

    // The freed edge id takes a new edge with a new number.
    const ZGraph again = d.add(edge("e", "a2", "b"), edgeType("ab", "A", "B"));
    // The numbers traced: the sample ends at 6, back takes 6 and a2 takes 7, so g's counter is 8
    // and the re-added e gets "8".
    EXPECT_EQ(itemOrder(again, "e", "edge.itemOrder"), std::to_string(g.nextItemOrder()));

    // An unknown node and an unknown edge are refused with their own not-found errors.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).delete_(N("zz")); }, ZError::nodeNotFound(N("zz")));
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).delete_(E("zz")); }, ZError::edgeNotFound(E("zz")));

    // Deleting an edge by id also drops its item entry.
    const ZGraph noEdge = g.delete_(E("e"));
    EXPECT_FALSE(noEdge.has(E("e")));
    EXPECT_FALSE(noEdge.ads().items.contains("e"));
}

TEST(ZGraph, DeletingSeveralNodesIsDeletingThemInTurn) {
    const ZGraph g = sample()
                         .add(edgeType("ba", "B", "A"))
                         .add(edge("back", "b", "a"), edgeType("ba", "B", "A"))
                         .add(N("a2"), NT("A"), G("g"))
                         .add(edge("e2", "a2", "c"), edgeType("ac", "A", "C"));
    // The duplicate c is accepted and deleted once, so the result equals deleting c and then a.
    const ZGraph d = g.delete_(std::vector<NodeId>{N("c"), N("a"), N("c")});
    EXPECT_EQ(d, g.delete_(N("c")).delete_(N("a")));
    EXPECT_EQ(d.nodes(), (std::vector<NodeId>{N("b"), N("a2")}));
    // e (a->b), back (b->a) and e2 (a2->c) all lose an end, so no edges are left.
    EXPECT_TRUE(d.edges().empty());
    for (const char* gone : {"a", "c", "e", "back", "e2"})
        EXPECT_FALSE(d.ads().items.contains(gone)) << gone;

    // The list may be the graph's own.
    ZGraph all = g;
    all = std::move(all).delete_(all.nodes());
    EXPECT_TRUE(all.nodes().empty());
    EXPECT_TRUE(all.getDirectNodes(G("g")).empty());
    // Deleting every node in another order gives an equal graph, and g's member group then holds
    // no node.
    EXPECT_EQ(all, ZGraph(g).delete_(std::vector<NodeId>{N("a2"), N("b"), N("a"), N("c")}));

    // The first absent id in list order, zz and not yy, is the one named.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).delete_(std::vector<NodeId>{N("a"), N("zz"), N("yy")}); },
        ZError::nodeNotFound(N("zz")));
}

// Each round builds a random graph, picks a batch and compares delete_ on the whole batch with
// deleting the same nodes one by one.
TEST(ZGraph, DeletingABatchAgreesWithDeletingInTurnOnRandomGraphs) {
    // Batches from a few nodes to most of the graph (the stores then erase in one pass), with
    // nodes listed twice, in groups or not, and absent ones.
    std::mt19937 random(17);
    for (int round = 0; round < 60; ++round) {
        ZGraph g = ZGraph().add(NT("A")).add(NT("B")).add(edgeType("ab", "A", "B")).add(edgeType("ba", "B", "A"));
        // g2 is nested inside g1, so nodes sit at two depths.
        g = std::move(g).add(G("g1")).add(G("g2"), G("g1"));
        ASSERT_TRUE(invariantsHold(g)) << "round " << round;
        // Sizes run from 20 to 199 nodes.
        const int size = 20 + static_cast<int>(random() % 180);
        for (int i = 0; i < size; ++i) {
            const std::string id = "n" + std::to_string(i);
            // 0 leaves the node loose, 1 puts it in g1 and 2 in g2.
            const auto place = random() % 3;
            const std::optional<Group> group = place == 0 ? std::nullopt : std::optional<Group>(place == 1 ? G("g1") : G("g2"));
            // Even ids are of type A and odd ids of type B.
            g = std::move(g).add(NodeId(id), i % 2 == 0 ? NT("A") : NT("B"), group);
            ASSERT_TRUE(invariantsHold(g)) << "round " << round << ", node " << i;
        }
        for (int e = 0; e < 2 * size; ++e) {
            const int from = static_cast<int>(random() % static_cast<unsigned>(size));
            // to is 2k, plus 1 when from is even, so it always has the opposite parity. For size
            // 20 and from 4, k runs 0..9, and k=3 gives 7: n4 (A) -> n7 (B) fits ab.
            const int to = static_cast<int>(random() % static_cast<unsigned>(size / 2)) * 2 + (from % 2 == 0 ? 1 : 0);
            if (to >= size)
                continue;
            const bool fromA = from % 2 == 0;
            // Edge ids follow the loop index, so a skipped index leaves a gap in the e numbers.
            g = std::move(g).add(Edge(EdgeId("e" + std::to_string(e)), NodeId("n" + std::to_string(from)),
                                      NodeId("n" + std::to_string(to))),
                                 fromA ? edgeType("ab", "A", "B") : edgeType("ba", "B", "A"));
            ASSERT_TRUE(invariantsHold(g)) << "round " << round << ", edge " << e;
        }
        std::vector<NodeId> batch;
        // Each node slot is drawn with a chance of 1, 3, 5 or 7 in 8 for share 0 to 3.
        const auto share = random() % 4; // a few, a quarter, a half, nearly all
        for (int i = 0; i < size; ++i)
            if (random() % 8 < (share == 0 ? 1u : 2 * share + 1))
                batch.push_back(NodeId("n" + std::to_string(random() % static_cast<unsigned>(size + (round % 5 == 0 ? 3 : 0)))));
        // The error is expected to name the first absent id in batch order.
        const auto absent = std::find_if(batch.begin(), batch.end(), [&](const NodeId& n) { return !g.has(n); });
        if (absent != batch.end()) {
            expectFailure(
                g, [&](auto&& x) { return std::forward<decltype(x)>(x).delete_(batch); }, ZError::nodeNotFound(*absent));
            continue;
        }
        const ZGraph atOnce = g.delete_(batch);
        ASSERT_TRUE(invariantsHold(atOnce)) << "round " << round;
        // deletedInTurn is the one-by-one reference that the batch result must equal.
        const ZGraph inTurn = deletedInTurn(g, batch);
        ASSERT_EQ(atOnce, inTurn) << "round " << round;
        // Beyond equality, the edge and node lists must match in order, and the counts must match
        // too.
        EXPECT_EQ(atOnce.edges(), inTurn.edges());
        EXPECT_EQ(atOnce.nodes(), inTurn.nodes());
        EXPECT_EQ(atOnce.counts(), inTurn.counts());
    }
}

// D is joined by da (D->A) and cd (C->D), so one edge type starts at D and another ends there.
TEST(ZGraph, DeletingTypes) {
    const ZGraph g = sample().add(NT("D")).add(edgeType("da", "D", "A")).add(edgeType("cd", "C", "D"));
    // Deleting D also removes every edge type with D at either end, together with their item
    // entries.
    const ZGraph d = g.delete_(NT("D"));
    EXPECT_FALSE(d.has(NT("D")));
    EXPECT_EQ(d.edgeTypes(), (std::vector<EdgeType>{edgeType("ab", "A", "B"), edgeType("ac", "A", "C")}));
    for (const char* id : {"D", "da", "cd"})
        EXPECT_FALSE(d.ads().items.contains(id)) << id;

    // Node a still has type A, so A is refused with nodeTypeStillInUse.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).delete_(NT("A")); },
        ZError::nodeTypeStillInUse(NT("A")));
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).delete_(NT("zz")); },
        ZError::nodeTypeNotFound(NT("zz")));
    // For ab, which edge e carries, the expected error is edgeTypeNotFound.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).delete_(ET("ab")); },
        ZError::edgeTypeNotFound(ET("ab")));

    const ZGraph noAc = g.delete_(ET("ac"));
    EXPECT_FALSE(noAc.has(ET("ac")));
    EXPECT_FALSE(noAc.ads().items.contains("ac"));
    // An id the metagraph lacks changes nothing, even when another element holds it.
    EXPECT_EQ(g.delete_(ET("zz")), g);
    EXPECT_EQ(g.delete_(ET("a")), g);
    // "g" names a group, and its item entry stays after the edge-type delete.
    EXPECT_TRUE(g.delete_(ET("g")).ads().items.contains("g"));
}

TEST(ZGraph, RedirectAndRetypeKeepIdValuesAndOrder) {
    // b2 gives a second B node to redirect to.
    const ZGraph g = sample().add(N("b2"), NT("B"));
    // Redirecting keeps e's item entry, including its item order, and leaves the counter as it
    // was.
    const ZGraph r = g.redirect(edge("e", "a", "b2"));
    EXPECT_EQ(r.get(E("e")), edge("e", "a", "b2"));
    EXPECT_EQ(r.ads().items.at("e"), g.ads().items.at("e"));
    EXPECT_EQ(r.nextItemOrder(), g.nextItemOrder());
    // c is of type C, which does not match the stored ab (A->B).
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).redirect(edge("e", "a", "c")); },
        ZError::edgeTypeNodeTypeMismatch(E("e"), edgeType("ab", "A", "B"), NT("A"), NT("C")));
    // A group is no node.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).redirect(edge("e", "a", "g")); },
        ZError::nodeNotFound(N("g")));

    // Retyping changes only the typed graph; the store compares equal to g's.
    const ZGraph t = g.setNodeType(N("c"), NT("B")).setEdgeType(E("e"), ET("ac"));
    EXPECT_EQ(t.nodeType(N("c")), NT("B"));
    EXPECT_EQ(t.edgeType(E("e")), edgeType("ac", "A", "C"));
    EXPECT_EQ(t.ads(), g.ads());
    // X is not in the metagraph, so the retype is refused.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).setNodeType(N("c"), NT("X")); },
        ZError::nodeTypeNotFound(NT("X")));
}

TEST(ZGraph, RedirectingManyKeepsIdsValuesAndOrder) {
    // e gets a weight value so that the redirected edges are seen to keep their stored values.
    const ZGraph g =
        sample()
            .add(N("a2"), NT("A"))
            .add(N("c2"), NT("C"))
            .add(edge("f", "a2", "c"), edgeType("ac", "A", "C"))
            .set(E("e"), textDefinition("edge.weight", AttributeTarget::edge).attributeFromString("3"));
    // Each move sets an edge's ends and type together. The two moves swap the type pairings of e
    // and f.
    const std::vector<ZGraph::EdgeMove> moves{{edge("e", "a2", "c2"), ET("ac")},
                                              {edge("f", "a", "b"), ET("ab")}};
    const ZGraph atOnce = g.redirect(moves);
    // The one-by-one path must retype each edge before redirecting it so that the new ends fit.
    const ZGraph oneByOne = g.setEdgeType(E("e"), ET("ac"))
                                .redirect(edge("e", "a2", "c2"))
                                .setEdgeType(E("f"), ET("ab"))
                                .redirect(edge("f", "a", "b"));
    EXPECT_EQ(atOnce, oneByOne);
    EXPECT_EQ(atOnce.typedGraph().edges(), oneByOne.typedGraph().edges());
    EXPECT_EQ(atOnce.ads(), g.ads());
    EXPECT_EQ(atOnce.nextItemOrder(), g.nextItemOrder());
    expectFailure(
        g,
        [&](auto&& x) {
            // The second move points at group g. The expected error is nodeNotFound for g even
            // though the first move is valid.
            return std::forward<decltype(x)>(x).redirect({moves[0], {edge("f", "a", "g"), ET("ab")}});
        },
        ZError::nodeNotFound(N("g")));
}

TEST(ZGraph, CopyingEditsLeaveTheReceiver) {
    // The copying forms return new graphs and leave the receiver untouched.
    const ZGraph g = sample();
    // independentCopy gives a reference that shares nothing with g.
    const ZGraph before = independentCopy(g);
    (void)g.add(N("x"), NT("A"), G("g"));
    (void)g.delete_(N("a"));
    (void)g.add(G("h"), G("g"));
    (void)g.delete_(G("g"));
    EXPECT_EQ(g, before);
    // Adding a notation returns a graph equal to the receiver.
    EXPECT_EQ(g.add(Notation(NotationId("IBIS"))), g);
}

TEST(ZGraph, ConstructionForms) {
    const ZGraph g = sample();
    // The four-part constructor rebuilds a graph equal to g from g's own parts.
    const ZGraph same(g.typedGraph(), g.ads(), g.groupStructure(), g.nextItemOrder());
    EXPECT_EQ(same, g);
    // The designated-initializer form replaces only the parts it names; here the counter becomes
    // 42 and the typed graph is kept.
    const ZGraph counted(g, {.nextItemOrder = 42});
    EXPECT_EQ(counted.nextItemOrder(), 42);
    EXPECT_EQ(counted.typedGraph(), g.typedGraph());
    // Swapping in an empty group structure empties the root's content and keeps the store.
    const ZGraph restructured = g.updatedSelfWith({.groupStructure = GroupStructure()});
    EXPECT_TRUE(restructured.getRootContent().nodes.empty());
    EXPECT_EQ(restructured.ads(), g.ads());
    // The rvalue updatedSelfWith gives the same result as the copying one.
    EXPECT_EQ(ZGraph(g).updatedSelfWith({.groupStructure = GroupStructure()}), restructured);
}

// The check names what a graph assembled unchecked from parts that do not fit breaks.
TEST(ZGraph, CheckNamesPartsThatDoNotFit) {
    // Each case changes one part of a valid graph, and invariantsHold must name the rule it
    // breaks.
    const ZGraph base = sample();
    ASSERT_TRUE(invariantsHold(base));
    // The typed graph and the counter are kept, and only the store and the group structure are
    // swapped.
    auto assembled = [&](AttributeStore ads, GroupStructure groups) {
        return ZGraph(base.typedGraph(), std::move(ads), std::move(groups), base.nextItemOrder());
    };
    const std::vector<std::pair<ZGraph, std::string>> cases{
        {assembled(base.ads().deleteItem("a"), base.groupStructure()), "ZGraph: node a has no item entry"},
        {assembled(base.ads().createItem("x"), base.groupStructure().addTo(G("g"), N("x"))),
         "ZGraph: group g holds node x, which the graph lacks"},
        {assembled(base.ads(), base.groupStructure().remove(Group::root())),
         "ZGraph: the root group is not registered"},
        // What an edit most easily leaves behind: an entry without its element, a listed group
        // type without its entry.
        {assembled(base.ads().createItem("left"), base.groupStructure()),
         "ZGraph: item entry left belongs to no element, type, group or listed group type"},
        {assembled(base.add(GroupTypeId("Listed")).ads().deleteItem("Listed"), base.groupStructure()),
         "ZGraph: group type Listed has no item entry"},
    };
    for (const auto& [graph, rule] : cases) {
        // The message carries the text of the broken rule.
        const ::testing::AssertionResult held = invariantsHold(graph);
        EXPECT_FALSE(held);
        EXPECT_EQ(held.message(), rule);
    }
}

TEST(ZGraph, MetaGraphAndAttributesOfAnotherGraph) {
    // The store gains a label definition, a root label and an item entry SomeGroupType that no
    // element of the typed graph owns.
    AttributeStore ads = sample().ads();
    ads = std::move(ads)
              .define(Attributes::Group::label())
              .setAttribute(rootGroup, Attributes::Group::label().attribute("Demo"))
              .createItem("SomeGroupType");
    const ZGraph source = sample().updatedSelfWith({.ads = ads});
    // Only the metagraph and the store's type-level part carry over.
    const ZGraph g = ZGraph::withMetaGraphAndAttributesFrom(source);

    EXPECT_EQ(g.nodeTypes(), source.nodeTypes());
    EXPECT_EQ(g.edgeTypes(), source.edgeTypes());
    EXPECT_TRUE(g.nodes().empty());
    EXPECT_TRUE(g.groups().empty());
    // The counter restarts at 1.
    EXPECT_EQ(g.nextItemOrder(), 1);
    EXPECT_EQ(g.attributeDefinitions(), source.attributeDefinitions());
    // Types, group types and the root keep their entries (graph-level values included); the
    // entries of the nodes, edges and groups are gone, so their ids are free again.
    std::vector<std::string> kept;
    for (const auto& [id, values] : g.ads().items)
        kept.push_back(id);
    // The ids are sorted so the comparison does not rest on the store's iteration order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"A", "B", "C", "SomeGroupType", "ab", "ac", std::string(rootGroup)}));
    EXPECT_EQ(g.ads().getAttribute(rootGroup, "group.label"), "Demo");
    // a, g, b and e are free again, so the whole chain must succeed.
    EXPECT_NO_THROW((void)g.add(N("a"), NT("A")).add(G("g")).add(N("b"), NT("B")).add(edge("e", "a", "b"),
                                                                                      edgeType("ab", "A", "B")));
}

// Stamping must work whatever the size of the definition table, and fail cleanly when the order
// definitions are missing.
TEST(ZGraph, AddsStampWhateverTheSizeOfTheDefinitionTables) {
    // Stores assembled unchecked with few and with many other definitions (also marked used),
    // with and without the item-order definitions.
    const AttributeDefinition& nodeOrder = untypedDefinition<&Attributes::Node::itemOrder>();
    const AttributeDefinition& edgeOrder = untypedDefinition<&Attributes::Edge::itemOrder>();
    const EdgeType tt = edgeType("tt", "T", "T");
    for (const int others : {0, 3, 20}) {
        for (const bool defined : {true, false}) {
            AttributeStore store = AttributeStore().createItem("T").createItem("tt").createItem(rootGroup);
            for (int k = 0; k < others; ++k) {
                // Each extra definition copies the node order definition under a new id.
                AttributeDefinition other = nodeOrder;
                other.id = AttributeId("node.other" + std::to_string(k));
                store = std::move(store).define(other);
                // Marking the id used directly puts it in the used set without any stamp.
                store.used.insert(other.id);
            }
            if (defined)
                store = std::move(store).define(nodeOrder).define(edgeOrder);
            // The graph starts with counter 1, node type T and edge type tt.
            const ZGraph g(TypedGraph().add(NT("T"), Notation()).add(tt, Notation()), store, GroupStructure(), 1);
            const std::string at = std::to_string(others) + (defined ? " defined" : " undefined");
            if (!defined) {
                // Without the definitions the first node add throws attributeNotFound for
                // node.itemOrder.
                expectFailure(
                    g, [](auto&& x) { return std::forward<decltype(x)>(x).add(N("a"), NT("T"), Group::root()); },
                    ZError::attributeNotFound(nodeOrder.id));
                continue;
            }
            // a takes 1, b takes 2 and e takes 3.
            const ZGraph added = g.add(N("a"), NT("T"), Group::root()).add(N("b"), NT("T")).add(edge("e", "a", "b"), tt);
            EXPECT_EQ(added.ads().getAttribute("b", nodeOrder.id), "2") << at;
            EXPECT_EQ(added.ads().getAttribute("e", edgeOrder.id), "3") << at;
            EXPECT_TRUE(added.ads().used.contains(nodeOrder.id) && added.ads().used.contains(edgeOrder.id)) << at;
            // The used set holds the others plus the node and edge order ids; no group is added,
            // so group order is not counted.
            EXPECT_EQ(added.ads().used.size(), static_cast<std::size_t>(others) + 2) << at;
        }
    }
}

// The store has item entries for T and the root but no order definitions.
TEST(ZGraph, MissingItemOrderDefinitionIsRefusedBeforeAnyChange) {
    // A graph assembled unchecked from a store without the item-order definitions.
    const ZGraph g(TypedGraph().add(NT("T"), Notation()), AttributeStore().createItem("T").createItem(rootGroup),
                   GroupStructure(), 1);
    // Node adds and group adds are each refused with the definition they need.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).add(N("n"), NT("T"), Group::root()); },
        ZError::attributeNotFound("node.itemOrder"));
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).add(G("grp"), Group::root()); },
        ZError::attributeNotFound("group.itemOrder"));
}

// A graph stamps as one assembled afresh from its parts does, edit by edit, failures included,
// while its store is replaced with ones that lack item-order definitions or used ids (in place,
// by copy, or through the constructor) and copies of it are edited: what a graph remembers of
// its store from earlier stamps must never outlive that store.
TEST(ZGraph, StampsAsAGraphAssembledAfreshWhileItsStoreIsReplaced) {
    // These are the three definitions that case 4 removes from the store and restores.
    const std::vector<const AttributeDefinition*> orders{&untypedDefinition<&Attributes::Node::itemOrder>(),
                                                         &untypedDefinition<&Attributes::Edge::itemOrder>(),
                                                         &untypedDefinition<&Attributes::Group::itemOrder>()};
    const EdgeType tt = edgeType("tt", "T", "T");
    // A pool of eight ids makes clashes across kinds and repeated adds frequent.
    const std::vector<std::string> ids{"a", "b", "c", "d", "e", "f", "g1", "g2"};
    ZGraph g = ZGraph().add(NT("T")).add(tt);
    std::mt19937 random(1213);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    auto id = [&] { return ids[pick(ids.size())]; };
    // The edit on the graph and on one assembled from its parts: the same error or the same graph.
    auto expectSameEdit = [&](int step, const std::function<ZGraph(ZGraph&&)>& edit) {
        ZGraph fresh(g.typedGraph(), g.ads(), g.groupStructure(), g.nextItemOrder());
        std::optional<ZError> failed, expected;
        ZGraph done, expectedDone;
        try {
            // The edit is applied either by moving g in or on a copy of g.
            done = pick(2) == 0 ? edit(std::move(g)) : edit(ZGraph(g)); // in place, or on a copy sharing all
        } catch (const ZError& error) {
            failed = error;
        }
        try {
            expectedDone = edit(std::move(fresh));
        } catch (const ZError& error) {
            expected = error;
        }
        // A mismatch in whether the two throw stops the test, since nothing after it would
        // compare.
        ASSERT_EQ(failed.has_value(), expected.has_value()) << step << (expected ? expected->description() : "");
        if (failed) {
            EXPECT_EQ(*failed, *expected) << step;
            return;
        }
        ASSERT_EQ(done, expectedDone) << step;
        g = std::move(done);
    };
    // pick(8) weights the steps: node add 2/8, edge add, group add, store replacement and copy
    // edit 1/8 each, and delete 2/8.
    for (int step = 0; step < 3000; ++step) {
        switch (pick(8)) {
        case 0:
        case 1: {
            const std::string node = id();
            // g1 may not exist yet, and then the add is expected to fail the same way on both
            // graphs.
            const std::optional<Group> into = pick(2) == 0 ? std::optional(Group::root()) : std::optional(G("g1"));
            expectSameEdit(step, [&](ZGraph&& x) { return std::move(x).add(NodeId(node), NT("T"), into); });
            break;
        }
        case 2: {
            // Name and ends come from the same pool, so an end can be a group, an absent id or the
            // edge itself.
            const std::string name = id(), from = id(), to = id();
            expectSameEdit(step, [&](ZGraph&& x) {
                return std::move(x).add(edge(name.c_str(), from.c_str(), to.c_str()), tt);
            });
            break;
        }
        case 3: {
            const std::string group = id();
            expectSameEdit(step, [&](ZGraph&& x) { return std::move(x).add(G(group.c_str()), Group::root()); });
            break;
        }
        case 4: { // the store replaced by one without a definition or used id, or with them again
            AttributeStore store = g.ads();
            const AttributeDefinition& order = *orders[pick(orders.size())];
            // The store loses one order definition, loses that id's used mark, loses every used
            // mark, or gets the definition back.
            switch (pick(4)) {
            case 0:
                store.definitions.erase(order.id);
                break;
            case 1:
                store.used.erase(order.id);
                break;
            case 2:
                store.used.clear();
                break;
            default:
                // try_emplace inserts only when the id is missing, so an existing definition is
                // left as is.
                store.definitions.try_emplace(order.id, order);
            }
            // The new store arrives through the rvalue update, the copying update or the
            // constructor.
            switch (pick(3)) {
            case 0:
                g = std::move(g).updatedSelfWith({.ads = std::move(store)});
                break;
            case 1:
                g = g.updatedSelfWith({.ads = std::move(store)});
                break;
            default:
                g = ZGraph(g, {.ads = std::move(store)});
            }
            break;
        }
        case 5: { // an edited copy leaves the graph as it was
            const ZGraph before = independentCopy(g);
            ZGraph copy = g;
            try {
                // A refused add is ignored, since only g's state is checked here.
                copy = std::move(copy).add(NodeId(id()), NT("T"));
            } catch (const ZError&) {
            }
            EXPECT_EQ(g, before) << step;
            // Half the time the edited copy becomes the graph.
            if (pick(2) == 0)
                g = std::move(copy);
            break;
        }
        default: {
            const std::string node = id();
            // Only existing nodes are deleted, so this branch never throws.
            if (g.has(NodeId(node)))
                g = std::move(g).delete_(NodeId(node));
        }
        }
        // Every step, including a refused one, must leave a graph whose invariants hold.
        ASSERT_TRUE(invariantsHold(g)) << step;
    }
}
