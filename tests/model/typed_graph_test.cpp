#include "model/typed_graph.hpp"

#include "foundation/zerror.hpp"
#include "model/type_definitions.hpp"
#include "support/invariants.hpp"
#include "text/text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace zgraph;
using zgraph::test_support::invariantsHold;

namespace {

const Notation notation{NotationId("Test")};

NodeId N(const char* id) {
    return NodeId(id);
}
NodeTypeId NT(const char* id) {
    return NodeTypeId(id);
}
EdgeId E(const char* id) {
    return EdgeId(id);
}
EdgeTypeId ET(const char* id) {
    return EdgeTypeId(id);
}
Edge edge(const char* id, const char* from, const char* to) {
    return Edge(EdgeId(id), NodeId(from), NodeId(to));
}
EdgeType edgeType(const char* id, const char* from, const char* to) {
    return EdgeType(EdgeTypeId(id), NodeTypeId(from), NodeTypeId(to));
}

// Types A, B; edge type ab: A -> B; nodes a1, a2 of A and b1 of B; edges e1: a1 -> b1, e2: a2 -> b1.
// `typesReversed` adds B before A, and otherwise the same.
TypedGraph sample(bool typesReversed = false) {
    return TypedGraph()
        .add(NT(typesReversed ? "B" : "A"), notation)
        .add(NT(typesReversed ? "A" : "B"), notation)
        .add(edgeType("ab", "A", "B"), notation)
        .add(N("a1"), NT("A"))
        .add(N("a2"), NT("A"))
        .add(N("b1"), NT("B"))
        .add(edge("e1", "a1", "b1"), ET("ab"))
        .add(edge("e2", "a2", "b1"), ET("ab"));
}

// The edit must fail with exactly `expected`, in both value forms, and change nothing.
void expectFailure(const TypedGraph& graph, const std::function<TypedGraph(TypedGraph&&)>& edit,
                   const ZError& expected) {
    const TypedGraph before = graph;
    TypedGraph inPlace = graph;
    try {
        (void)edit(std::move(inPlace));
        ADD_FAILURE() << "no error, expected: " << expected.description();
    } catch (const ZError& error) {
        EXPECT_EQ(error, expected) << error.description();
        EXPECT_EQ(error.description(), expected.description());
    }
    EXPECT_EQ(inPlace, before) << "a failed in-place edit changed the graph";
    EXPECT_EQ(inPlace.debugDescription(), before.debugDescription());
}

} // namespace

TEST(TypedGraph, TypeEditsCheckInOrder) {
    const TypedGraph g = sample();
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).add(NT("A"), notation); },
        ZError::nodeTypeAlreadyExists(NT("A")));
    // The id is checked before the ends.
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).add(edgeType("ab", "X", "Y"), notation); },
        ZError::edgeTypeAlreadyExists(ET("ab")));
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).add(edgeType("xy", "X", "Y"), notation); },
        ZError::nodeTypeNotFound(NT("X")));
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).add(edgeType("ay", "A", "Y"), notation); },
        ZError::nodeTypeNotFound(NT("Y")));
    // A loop type is fine.
    EXPECT_TRUE(g.add(edgeType("aa", "A", "A"), notation).has(ET("aa")));
}

TEST(TypedGraph, NodeAndEdgeAdditionsCheckInOrder) {
    const TypedGraph g = sample();
    // The type is checked before the node, even when the node exists.
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).add(N("a1"), NT("Missing")); },
        ZError::nodeTypeNotFound(NT("Missing")));
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).add(N("a1"), NT("B")); },
        ZError::nodeAlreadyExists(N("a1")));

    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).add(edge("x", "nope1", "nope2"), ET("missing")); },
        ZError::nodeNotFound(N("nope1")));
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).add(edge("x", "a1", "nope2"), ET("missing")); },
        ZError::nodeNotFound(N("nope2")));
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).add(edge("x", "a1", "b1"), ET("missing")); },
        ZError::edgeTypeNotFound(ET("missing")));
    // Reversed ends do not fit A -> B.
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).add(edge("x", "b1", "a1"), ET("ab")); },
        ZError::edgeTypeNodeTypeMismatch(E("x"), edgeType("ab", "A", "B"), NT("B"), NT("A")));

    // An end without a mapped type is reported absent.
    const TypedGraph untyped =
        g.add(NT("C"), notation).add(N("c1"), NT("C")).updatedSelfWith({.nodeTypes = g.nodeTypeMapping()});
    ASSERT_FALSE(untyped.nodeType(N("c1")));
    expectFailure(
        untyped, [](TypedGraph&& t) { return std::move(t).add(edge("x", "a1", "c1"), ET("ab")); },
        ZError::edgeTypeNodeTypeMismatch(E("x"), edgeType("ab", "A", "B"), NT("A"), std::nullopt));
}

// A node's type is given in the spelling its mapping holds, with the vertex of the metagraph's
// own spelling of it; a type the metagraph lacks gives neither.
TEST(TypedGraph, PlacesANodesTypeInTheMetagraph) {
    const TypedGraph g = sample(true).add(NT("caf\u00e9"), notation).add(N("c1"), NT("cafe\u0301"));
    for (const auto& [node, spelling, vertex] : {std::tuple{"a1", "A", 1}, {"b1", "B", 0}, {"c1", "cafe\u0301", 2}}) {
        const auto placed = g.placedNodeType(N(node));
        ASSERT_TRUE(placed) << node;
        EXPECT_TRUE(text::sameBytes(placed->type.id, spelling)) << node;
        EXPECT_EQ(placed->vertex, vertex) << node;
        EXPECT_TRUE(text::sameBytes(g.nodeType(N(node))->id, spelling)) << node;
    }
    EXPECT_FALSE(g.placedNodeType(N("absent")));
    const TypedGraph untyped = g.updatedSelfWith({.metagraph = sample().metagraph()});
    EXPECT_FALSE(untyped.placedNodeType(N("c1")));
    EXPECT_FALSE(untyped.nodeType(N("c1")));
}

TEST(TypedGraph, AdditionsKeepBothMappings) {
    const TypedGraph g = sample();
    EXPECT_EQ(g.counts(), (TypedGraph::Counts{3, 2, 2, 1}));
    EXPECT_EQ(g.nodes(), (std::vector<NodeId>{N("a1"), N("a2"), N("b1")}));
    EXPECT_EQ(g.edges(), (std::vector<Edge>{edge("e1", "a1", "b1"), edge("e2", "a2", "b1")}));
    EXPECT_EQ(g.nodeTypes(), (std::vector<NodeTypeId>{NT("A"), NT("B")}));
    EXPECT_EQ(g.edgeTypes(), (std::vector<EdgeType>{edgeType("ab", "A", "B")}));
    EXPECT_EQ(g.nodeType(N("a2")), NT("A"));
    EXPECT_EQ(g.edgeType(E("e2")), edgeType("ab", "A", "B"));
    EXPECT_EQ(g.nodeTypeMapping().many(NT("A"))->size(), 2u);
    EXPECT_EQ(g.edgeTypeMapping().many(ET("ab"))->size(), 2u);
    // Nodes added one by one join the type mapping in the order of their vertices: an edge add
    // looks for its ends' types at their vertices' places first.
    std::vector<NodeId> mapped;
    for (const auto& [node, type] : g.nodeTypeMapping().manyToOne())
        mapped.push_back(node);
    EXPECT_EQ(mapped, g.nodes());
    EXPECT_TRUE(g.hasNodeTypeName("B"));
    EXPECT_FALSE(g.hasNodeTypeName("b"));
    EXPECT_TRUE(g.hasEdgeTypeId("ab"));
    EXPECT_EQ(g.get(E("e1")), edge("e1", "a1", "b1"));
    EXPECT_FALSE(g.get(E("zz")));
    EXPECT_EQ(g.get(ET("ab")), edgeType("ab", "A", "B"));

    EXPECT_NO_THROW(g.ensureExists(N("a1")));
    EXPECT_NO_THROW(g.ensureExists(E("e1")));
    EXPECT_NO_THROW(g.ensureExists(NT("A")));
    EXPECT_NO_THROW(g.ensureExists(ET("ab")));
    EXPECT_THROW(g.ensureExists(N("zz")), ZError);
    try {
        g.ensureExists(ET("zz"));
        ADD_FAILURE();
    } catch (const ZError& error) {
        EXPECT_EQ(error, ZError::edgeTypeNotFound(ET("zz")));
    }
    // The receiver of `const&` edits is untouched.
    const TypedGraph bigger = g.add(N("a3"), NT("A"));
    EXPECT_EQ(g.counts().nodes, 3);
    EXPECT_EQ(bigger.counts().nodes, 4);

    // A second edge with an existing id is not refused here; the document checks its ids.
    EXPECT_EQ(g.add(edge("e1", "a2", "b1"), ET("ab")).counts().edges, 3);
}

TEST(TypedGraph, DeletingANodeTakesItsEdgesAndTheirMappings) {
    const TypedGraph g =
        sample().add(edgeType("ba", "B", "A"), notation).add(edge("back", "b1", "a2"), ET("ba"));
    const TypedGraph without = g.delete_(N("b1"));
    EXPECT_EQ(without.counts(), (TypedGraph::Counts{2, 0, 2, 2}));
    EXPECT_TRUE(without.edges().empty());
    EXPECT_FALSE(without.edgeType(E("e1")));
    EXPECT_FALSE(without.edgeType(E("back")));
    EXPECT_EQ(without.edgeTypeMapping(), TypedGraph::EdgeTypeMapping());
    EXPECT_EQ(without.nodeTypeMapping().many(NT("B")), nullptr);
    EXPECT_EQ(without.nodeTypeMapping().one(N("b1")), nullptr);
    EXPECT_NE(without.debugDescription().find("  - ab: A -> B (0 edges)\n"), std::string::npos);

    // Only the edges touching the node go; indices of later nodes are renumbered.
    const TypedGraph withoutFirst = g.delete_(N("a1"));
    EXPECT_EQ(withoutFirst.edges(), (std::vector<Edge>{edge("e2", "a2", "b1"), edge("back", "b1", "a2")}));
    EXPECT_EQ(withoutFirst.edgeType(E("e2")), edgeType("ab", "A", "B"));
    EXPECT_EQ(withoutFirst.graph().edgesForIndex(0)[0].v, 1);
    EXPECT_EQ(withoutFirst.edgeTypeMapping().many(ET("ab"))->size(), 1u);

    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).delete_(N("zz")); }, ZError::nodeNotFound(N("zz")));
    const TypedGraph unmapped = g.updatedSelfWith({.nodeTypes = TypedGraph::NodeTypeMapping()});
    expectFailure(
        unmapped, [](TypedGraph&& t) { return std::move(t).delete_(N("a1")); },
        ZError::nodeWithoutNodeType(N("a1")));

    // Several at once, as one after the other; every node is checked, in list order, first.
    EXPECT_EQ(g.delete_(std::vector<NodeId>{N("b1"), N("a1"), N("b1")}), g.delete_(N("b1")).delete_(N("a1")));
    EXPECT_EQ(g.delete_(std::vector<NodeId>{}), g);
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).delete_(std::vector<NodeId>{N("a1"), N("zz"), N("yy")}); },
        ZError::nodeNotFound(N("zz")));
    expectFailure(
        unmapped, [](TypedGraph&& t) { return std::move(t).delete_(std::vector<NodeId>{N("b1"), N("a1")}); },
        ZError::nodeWithoutNodeType(N("b1")));
}

TEST(TypedGraph, DeletingEdges) {
    const TypedGraph g = sample();
    const TypedGraph without = g.delete_(E("e1"));
    EXPECT_EQ(without.edges(), (std::vector<Edge>{edge("e2", "a2", "b1")}));
    EXPECT_FALSE(without.edgeTypeMapping().one(E("e1")));
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).delete_(E("zz")); }, ZError::edgeNotFound(E("zz")));
    // An unmapped edge goes all the same.
    const TypedGraph unmapped = g.updatedSelfWith({.edgeTypes = TypedGraph::EdgeTypeMapping()});
    EXPECT_EQ(unmapped.delete_(E("e2")).edges(), (std::vector<Edge>{edge("e1", "a1", "b1")}));
}

TEST(TypedGraph, DeletingTypes) {
    const TypedGraph g = sample()
                             .add(NT("C"), notation)
                             .add(edgeType("ac", "A", "C"), notation)
                             .add(edgeType("cb", "C", "B"), notation);
    // A type in use is refused, and that check comes first.
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).delete_(NT("A")); }, ZError::nodeTypeStillInUse(NT("A")));
    const TypedGraph ghost =
        g.setNodeType(N("ghost"), NT("C")).updatedSelfWith({.metagraph = sample().metagraph()});
    expectFailure(
        ghost, [](TypedGraph&& t) { return std::move(t).delete_(NT("C")); },
        ZError::nodeTypeStillInUse(NT("C")));
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).delete_(NT("Z")); }, ZError::nodeTypeNotFound(NT("Z")));

    // An unused node type goes with the edge types that start or end at it.
    const TypedGraph withoutC = g.delete_(NT("C"));
    EXPECT_EQ(withoutC.nodeTypes(), (std::vector<NodeTypeId>{NT("A"), NT("B")}));
    EXPECT_EQ(withoutC.edgeTypes(), (std::vector<EdgeType>{edgeType("ab", "A", "B")}));
    EXPECT_EQ(withoutC, sample());

    // Edge types: in use is reported as not found; unused goes; absent and unused is no change.
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).delete_(ET("ab")); }, ZError::edgeTypeNotFound(ET("ab")));
    EXPECT_EQ(g.delete_(ET("ac")).edgeTypes(),
              (std::vector<EdgeType>{edgeType("ab", "A", "B"), edgeType("cb", "C", "B")}));
    EXPECT_EQ(g.delete_(ET("nothing")), g);

    // Deleting a node type leaves the mappings of edges of its removed edge types in place.
    const TypedGraph withC = sample()
                                 .add(NT("C"), notation)
                                 .add(edgeType("bc", "B", "C"), notation)
                                 .setEdgeType(E("e1"), ET("bc"));
    const TypedGraph cGone = withC.delete_(NT("C"));
    EXPECT_EQ(*cGone.edgeTypeMapping().one(E("e1")), ET("bc"));
    EXPECT_FALSE(cGone.edgeType(E("e1")));
}

// The check names what a graph assembled from parts that do not fit breaks: nodes without a type,
// or a type that nodes are mapped to missing from the metagraph.
TEST(TypedGraph, CheckNamesPartsThatDoNotFit) {
    ASSERT_TRUE(invariantsHold(sample()));
    const WeightedGraph<NodeType_> onlyA = TypedGraph().add(NT("A"), notation).metagraph();
    const std::vector<std::pair<TypedGraph, std::string>> cases{
        {sample().updatedSelfWith({.nodeTypes = TypedGraph::NodeTypeMapping()}),
         "TypedGraph: node a1 has no node type"},
        {sample().add(N("c1"), NT("A")).setNodeType(N("c1"), NT("B")).updatedSelfWith({.metagraph = onlyA}),
         "TypedGraph: 2 nodes are mapped to node type B, which is not in the metagraph"},
    };
    for (const auto& [graph, rule] : cases) {
        const ::testing::AssertionResult held = invariantsHold(graph);
        EXPECT_FALSE(held);
        EXPECT_EQ(held.message(), rule);
    }
}

TEST(TypedGraph, Redirect) {
    const TypedGraph g = sample().add(N("b2"), NT("B")).add(N("a3"), NT("A"));
    // The moved edge keeps its id and type and sits at the end of its new source's list.
    const TypedGraph moved = g.add(edge("e3", "a3", "b2"), ET("ab")).redirect(edge("e1", "a3", "b2"));
    EXPECT_EQ(moved.edges(),
              (std::vector<Edge>{edge("e2", "a2", "b1"), edge("e3", "a3", "b2"), edge("e1", "a3", "b2")}));
    EXPECT_EQ(moved.edgeType(E("e1")), edgeType("ab", "A", "B"));

    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).redirect(edge("e1", "b1", "a1")); },
        ZError::edgeTypeNodeTypeMismatch(E("e1"), edgeType("ab", "A", "B"), NT("B"), NT("A")));
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).redirect(edge("e1", "a1", "zz")); },
        ZError::nodeNotFound(N("zz")));
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).redirect(edge("zz", "a1", "b1")); },
        ZError::edgeTypeNotFoundForEdge(E("zz")));
    // Mapped but not in the instance graph: the deletion's failure.
    const TypedGraph mappedOnly = g.setEdgeType(E("phantom"), ET("ab"));
    expectFailure(
        mappedOnly, [](TypedGraph&& t) { return std::move(t).redirect(edge("phantom", "a1", "b1")); },
        ZError::edgeNotFound(E("phantom")));
}

// Many moves at once: what retyping then redirecting each edge in turn gives, an edge moved twice
// and an unchanged move included; a failing move anywhere in the list changes nothing.
TEST(TypedGraph, RedirectingManyEqualsRetypingAndRedirectingEach) {
    const TypedGraph g = sample()
                             .add(NT("C"), notation)
                             .add(N("b2"), NT("B"))
                             .add(N("c1"), NT("C"))
                             .add(edgeType("ac", "A", "C"), notation)
                             .add(edgeType("ab2", "A", "B"), notation)
                             .add(edge("e3", "a1", "b2"), ET("ab"));
    using Move = TypedGraph::EdgeMove;
    const std::vector<std::vector<Move>> cases{
        {},
        {{edge("e1", "a2", "c1"), ET("ac")},
         {edge("e3", "a1", "b1"), ET("ab2")},
         {edge("e2", "a2", "b1"), ET("ab")}},
        {{edge("e3", "a2", "b2"), ET("ab")},
         {edge("e1", "a2", "c1"), ET("ac")},
         {edge("e1", "a1", "b2"), ET("ab2")}},
    };
    for (const auto& moves : cases) {
        TypedGraph oneByOne = g;
        for (const auto& [moved, type] : moves)
            oneByOne = std::move(oneByOne).setEdgeType(moved.id, type).redirect(moved);
        const TypedGraph atOnce = g.redirect(moves);
        EXPECT_EQ(atOnce, oneByOne);
        EXPECT_EQ(atOnce.edges(), oneByOne.edges());
        EXPECT_EQ(atOnce.debugDescription(), oneByOne.debugDescription());
        for (const char* id : {"e1", "e2", "e3"})
            EXPECT_EQ(atOnce.edgeType(E(id)), oneByOne.edgeType(E(id))) << id;
        EXPECT_EQ(TypedGraph(g).redirect(moves), atOnce);
    }
    // The emptied edge type's set goes, as with one retyping.
    const TypedGraph allMoved = g.redirect({{edge("e1", "a1", "c1"), ET("ac")},
                                            {edge("e2", "a2", "c1"), ET("ac")},
                                            {edge("e3", "a1", "b1"), ET("ab2")}});
    EXPECT_EQ(allMoved.edgeTypeMapping().many(ET("ab")), nullptr);
    EXPECT_EQ(allMoved.edgeTypeMapping().many(ET("ac"))->size(), 2u);

    const Move fine{edge("e1", "a2", "c1"), ET("ac")};
    const std::vector<std::pair<std::vector<Move>, ZError>> failures{
        {{fine, {edge("e2", "a2", "b1"), ET("zz")}}, ZError::edgeTypeNotFound(ET("zz"))},
        {{fine, {edge("zz", "a1", "b1"), ET("ab")}}, ZError::edgeNotFound(E("zz"))},
        {{fine, {edge("zz", "a2", "c1"), ET("ac")}}, ZError::edgeNotFound(E("zz"))}, // same ends and type
        {{fine, {edge("e2", "a1", "zz"), ET("ab")}}, ZError::nodeNotFound(N("zz"))},
        // The new type is checked against the new ends; the first failing move in the list wins.
        {{fine, {edge("e2", "a2", "b1"), ET("ac")}, {edge("zz", "a1", "b1"), ET("ab")}},
         ZError::edgeTypeNodeTypeMismatch(E("e2"), edgeType("ac", "A", "C"), NT("A"), NT("B"))},
    };
    for (const auto& [moves, error] : failures)
        expectFailure(
            g, [&moves = moves](TypedGraph&& t) { return std::move(t).redirect(moves); }, error);
}

TEST(TypedGraph, Retyping) {
    const TypedGraph g = sample().add(NT("C"), notation).add(edgeType("ac", "A", "C"), notation);
    const TypedGraph retyped = g.setNodeType(N("a1"), NT("C"));
    EXPECT_EQ(retyped.nodeType(N("a1")), NT("C"));
    EXPECT_EQ(retyped.nodeTypeMapping().many(NT("A"))->size(), 1u);
    EXPECT_TRUE(retyped.nodeTypeMapping().many(NT("C"))->contains(N("a1")));
    // Neither the node nor its edges are checked.
    const TypedGraph ghost = g.setNodeType(N("ghost"), NT("A"));
    EXPECT_EQ(*ghost.nodeTypeMapping().one(N("ghost")), NT("A"));
    EXPECT_FALSE(ghost.has(N("ghost")));
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).setNodeType(N("a1"), NT("Z")); },
        ZError::nodeTypeNotFound(NT("Z")));

    const TypedGraph edgeRetyped = g.setEdgeType(E("e1"), ET("ac"));
    EXPECT_EQ(edgeRetyped.edgeType(E("e1")), edgeType("ac", "A", "C"));
    EXPECT_EQ(edgeRetyped.edgeTypeMapping().many(ET("ab"))->size(), 1u);
    expectFailure(
        g, [](TypedGraph&& t) { return std::move(t).setEdgeType(E("e1"), ET("zz")); },
        ZError::edgeTypeNotFound(ET("zz")));
}

TEST(TypedGraph, FallbackTypes) {
    const TypedGraph g = sample();
    const TypedGraph withUnknown = g.ensureUnknownNodeType();
    EXPECT_TRUE(withUnknown.has(unknownNodeType()));
    EXPECT_EQ(withUnknown.ensureUnknownNodeType(), withUnknown);

    // The same absent type at both ends is added once, then the loop edge type.
    auto [loop, loopType] = g.ensureUnknownEdgeType(NT("X"), NT("X"));
    EXPECT_EQ(loop.nodeTypes(), (std::vector<NodeTypeId>{NT("A"), NT("B"), NT("X")}));
    EXPECT_EQ(loopType, edgeType("__UNKNOWN_EDGE_TYPE__:X->X", "X", "X"));
    EXPECT_EQ(loop.get(loopType.id), loopType);

    auto [first, record] = g.ensureUnknownEdgeType(NT("A"), NT("B"));
    EXPECT_EQ(record.id.id, "__UNKNOWN_EDGE_TYPE__:A->B");
    auto [second, again] = first.ensureUnknownEdgeType(NT("A"), NT("B"));
    EXPECT_EQ(again, record);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first.counts().nodeTypes, 2);

    auto [moved, movedRecord] = TypedGraph(g).ensureUnknownEdgeType(NT("B"), NT("New"));
    EXPECT_EQ(movedRecord, edgeType("__UNKNOWN_EDGE_TYPE__:B->New", "B", "New"));
    EXPECT_TRUE(moved.has(NT("New")));

    EXPECT_EQ(g.add(notation), g);
    EXPECT_EQ(g.delete_(notation), g);
}

TEST(TypedGraph, DebugTexts) {
    const TypedGraph g = sample().delete_(E("e2"));
    EXPECT_EQ(g.debugDescription(),
              "TypedGraph Debug Info:\n=====================\n\nGraph Structure:\n----------------\n"
              "Nodes: 3\nEdges: 1\nNode Types: 2\nEdge Types: 1\n"
              "Node Types:\n  - A (2 nodes)\n  - B (1 nodes)\n\n"
              "Edge Types:\n  - ab: A -> B (1 edges)\n\n"
              "Nodes:\n  - a1 [type: A]\n  - a2 [type: A]\n  - b1 [type: B]\n\n"
              "Edges:\n  - e1: a1 -> b1 [type: ab]\n");
    EXPECT_EQ(g.debugSummary(), "TypedGraph(nodes: 3, edges: 1, nodeTypes: 2, edgeTypes: 1)");
    EXPECT_EQ(TypedGraph().debugDescription(),
              "TypedGraph Debug Info:\n=====================\n\nGraph Structure:\n----------------\n"
              "Nodes: 0\nEdges: 0\nNode Types: 0\nEdge Types: 0\n");
    // Types that are gone read "unknown".
    const TypedGraph typesGone = g.updatedSelfWith({.metagraph = WeightedGraph<NodeType_>()});
    EXPECT_NE(typesGone.debugDescription().find("  - a1 [type: unknown]\n"), std::string::npos);
    EXPECT_NE(typesGone.debugDescription().find("  - e1: a1 -> b1 [type: unknown]\n"), std::string::npos);

    // Twenty nodes and edges are listed; from twenty-one on a closing line counts the rest.
    auto chain = [](int n) {
        TypedGraph t = TypedGraph().add(NT("T"), notation).add(edgeType("tt", "T", "T"), notation);
        for (int i = 0; i < n; ++i)
            t = std::move(t).add(NodeId("n" + std::to_string(i)), NT("T"));
        for (int i = 0; i < n; ++i)
            t = std::move(t).add(
                Edge(EdgeId("e" + std::to_string(i)), NodeId("n" + std::to_string(i)), NodeId("n0")),
                ET("tt"));
        return t.debugDescription();
    };
    const std::string twenty = chain(20);
    const std::string twentyOne = chain(21);
    EXPECT_EQ(twenty.find("more"), std::string::npos);
    EXPECT_NE(twenty.find("  - n19 [type: T]\n\n"), std::string::npos);
    EXPECT_NE(twentyOne.find("  - n19 [type: T]\n  ... and 1 more nodes\n\n"), std::string::npos);
    EXPECT_EQ(twentyOne.find("  - n20 ["), std::string::npos);
    EXPECT_NE(twentyOne.find("  - e19: n19 -> n0 [type: tt]\n  ... and 1 more edges\n"), std::string::npos);
    EXPECT_TRUE(twentyOne.ends_with("more edges\n"));
}

TEST(TypedGraph, EqualityFollowsEditOrder) {
    EXPECT_EQ(sample(), sample());
    EXPECT_EQ(std::hash<TypedGraph>{}(sample()), std::hash<TypedGraph>{}(sample()));
    const TypedGraph reordered = sample(true);
    EXPECT_NE(reordered, sample());
    EXPECT_EQ(std::hash<TypedGraph::Counts>{}(reordered.counts()),
              std::hash<TypedGraph::Counts>{}(sample().counts()));

    const TypedGraph typesOnly = TypedGraph::withMetagraphFrom(sample());
    EXPECT_EQ(typesOnly.counts(), (TypedGraph::Counts{0, 0, 2, 1}));
    EXPECT_EQ(typesOnly.metagraph(), sample().metagraph());
    EXPECT_EQ(TypedGraph(sample(), {}), sample());
    EXPECT_EQ(TypedGraph(typesOnly, {.graph = sample().graph(),
                                     .nodeTypes = sample().nodeTypeMapping(),
                                     .edgeTypes = sample().edgeTypeMapping()}),
              sample());
}

TEST(TypedGraph, RawCyclesAreEdgeLists) {
    const TypedGraph g =
        sample().add(edgeType("ba", "B", "A"), notation).add(edge("back", "b1", "a1"), ET("ba"));
    EXPECT_EQ(g.detectRawCycles(),
              (std::vector<std::vector<Edge>>{{edge("e1", "a1", "b1"), edge("back", "b1", "a1")}}));
    EXPECT_TRUE(sample().detectRawCycles().empty());
}

namespace {

// Nodes of one type T joined by edges of the type t: T -> T, each edge named "<from><to>" unless
// given a name.
TypedGraph loops(std::initializer_list<const char*> nodes, std::initializer_list<Edge> edges) {
    TypedGraph g = TypedGraph().add(NT("T"), notation).add(edgeType("t", "T", "T"), notation);
    for (const char* node : nodes)
        g = std::move(g).add(N(node), NT("T"));
    for (const Edge& e : edges)
        g = std::move(g).add(e, ET("t"));
    return g;
}

using EdgeCycles = std::vector<std::vector<Edge>>;

} // namespace

TEST(TypedGraph, RawCyclesFollowTheBreadthFirstOrder) {
    const Edge ab = edge("ab", "a", "b"), ba = edge("ba", "b", "a"), bc = edge("bc", "b", "c"),
               ca = edge("ca", "c", "a"), ac = edge("ac", "a", "c");
    EXPECT_EQ(loops({"a", "b"}, {ab, ba}).detectRawCycles(), (EdgeCycles{{ab, ba}}));
    // Shorter first; every cycle starts at its earliest node.
    EXPECT_EQ(loops({"a", "b", "c"}, {ab, bc, ca, ac}).detectRawCycles(), (EdgeCycles{{ac, ca}, {ab, bc, ca}}));
    const Edge pq = edge("pq", "p", "q"), qp = edge("qp", "q", "p"), xp = edge("xp", "x", "p");
    EXPECT_EQ(loops({"x", "p", "q"}, {pq, qp, xp}).detectRawCycles(), (EdgeCycles{{pq, qp}}));
    // Parallel edges are walked separately; a self-loop is a cycle of one edge.
    const Edge ab2 = edge("ab2", "a", "b"), bb = edge("bb", "b", "b");
    EXPECT_EQ(loops({"a", "b"}, {ab, ab2, ba, bb}).detectRawCycles(), (EdgeCycles{{bb}, {ab, ba}, {ab2, ba}}));

    // Cut short, the cycles met first (from the earliest start) are kept, in the same order.
    const auto cut = loops({"a", "b"}, {ab, ab2, ba, bb}).detectRawCycles(2);
    EXPECT_EQ(cut.cycles, (EdgeCycles{{ab, ba}, {ab2, ba}}));
    EXPECT_FALSE(cut.complete);
    EXPECT_TRUE(loops({"a", "b"}, {ab, ab2, ba, bb}).detectRawCycles(3).complete);
}
