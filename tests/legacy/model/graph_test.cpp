/*
 * Tests EntitySet ordering and membership, and the graph helpers on the legacy database:
 * isStrictConform, reset and the default rule for a new edge's type. Each test builds a fresh
 * in-memory Drawing, adds nodes, edges, clusters or a canvas, and then checks the outcome. It
 * reads that outcome through the database's sets, the undo manager or the edge type a rule
 * returns.
 */
#include "legacy/model/canvas.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/graph.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "in_memory_document.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace ZembrelDataModel;

using zgtest::Drawing;

// A computed set keeps join order whatever order its members come in, holds each once, and finds
// members like a stored one.
TEST(EntitySet, OwnedMembersInJoinOrder) {
    Drawing doc;
    Node& a = doc.node();
    Node& b = doc.node();
    Node& c = doc.node();
    // c is listed twice and first, yet the set holds it once and orders a, b, c as they were
    // created.
    const EntitySet<Node> owned(std::vector<Node*>{&c, &a, &c, &b});
    EXPECT_EQ(owned.asArray(), (std::vector<Node*>{&a, &b, &c}));
    EXPECT_EQ(owned.size(), 3u);
    EXPECT_TRUE(owned.contains(&b));
    EXPECT_EQ(owned.first(), &a);
    const EntitySet<Node> part(std::vector<Node*>{&c});
    EXPECT_FALSE(part.contains(&a));
    EXPECT_TRUE(part.contains(&c));
    const EntitySet<Node> copy = part; // shares the members
    EXPECT_EQ(copy.asArray(), part.asArray());
    EXPECT_TRUE(EntitySet<Node>().empty());
    // An empty set gives nullptr from first(), so callers must check before dereferencing.
    EXPECT_EQ(EntitySet<Node>().first(), nullptr);
    EXPECT_EQ(doc.database().nodes().asArray(), (std::vector<Node*>{&a, &b, &c}));
}

TEST(Graph, IsStrictConformByGraphKind) {
    // Which edge between a and b exists before the query.
    enum class Existing { none, forward, backward };
    struct Case {
        std::optional<std::int64_t> graphType; // none: no canvas
        Existing existing;
        bool conform;
    };
    // Graph types 0 and 2 conform even with an a-to-b edge present; 1 and 3 refuse a second a-to-b
    // edge but accept one when only b-to-a exists. No canvas and the unknown 7 behave like the
    // refusing types, and -1 conforms with no edge.
    const Case cases[] = {
        {0, Existing::none, true},         {0, Existing::forward, true},      {0, Existing::backward, true},
        {2, Existing::forward, true},      {1, Existing::none, true},         {1, Existing::forward, false},
        {1, Existing::backward, true},     {3, Existing::forward, false},     {3, Existing::backward, true},
        {std::nullopt, Existing::forward, false}, {std::nullopt, Existing::backward, true},
        {7, Existing::forward, false},     {-1, Existing::none, true},
    };
    for (const Case& c : cases) {
        Drawing doc;
        // The cast lets numbers that are no GraphType, 7 and -1, reach the canvas.
        if (c.graphType) doc.canvas(static_cast<GraphType>(*c.graphType));
        Node& a = doc.node();
        Node& b = doc.node();
        if (c.existing == Existing::forward) doc.edge(a, b);
        if (c.existing == Existing::backward) doc.edge(b, a);
        // -99 labels the no-canvas cases in the failure trace.
        SCOPED_TRACE(std::to_string(c.graphType.value_or(-99)) + " " + std::to_string(static_cast<int>(c.existing)));
        EXPECT_EQ(isStrictConform(doc.database(), a, b), c.conform);
    }
}

// Only edges from the first node to the second block; one entering the second from elsewhere or
// leaving the first to elsewhere does not.
TEST(Graph, IsStrictConformLooksAtBothEnds) {
    Drawing doc;
    doc.canvas(GraphType::strictDirected);
    Node& a = doc.node();
    Node& b = doc.node();
    Node& c = doc.node();
    doc.edge(a, c);
    doc.edge(c, b);
    // Edges a to c and c to b touch both ends but join neither end to the other, so the pair still
    // conforms.
    EXPECT_TRUE(isStrictConform(doc.database(), a, b));
    doc.edge(a, b);
    EXPECT_FALSE(isStrictConform(doc.database(), a, b));
}

TEST(Graph, IsStrictConformRefusesForeignNodes) {
    Drawing doc;
    doc.canvas(GraphType::nonStrictDirected);
    Drawing other;
    Node& a = doc.node();
    Node& foreign = other.node();
    // A node paired with itself conforms, while a node from another Drawing is refused in either
    // position even though this graph type allows duplicates.
    EXPECT_TRUE(isStrictConform(doc.database(), a, a));
    EXPECT_FALSE(isStrictConform(doc.database(), a, foreign));
    EXPECT_FALSE(isStrictConform(doc.database(), foreign, a));
}

// Everything goes in one step, and one undo brings all of it back.
TEST(Graph, ResetDeletesEverythingInOneUndoStep) {
    Drawing doc;
    Node& a = doc.node();
    Node& b = doc.node();
    Edge& e = doc.edge(a, b);
    Cluster& outer = doc.database().createNewCluster(nullptr);
    Cluster& inner = doc.database().createNewCluster(&outer);
    a.setCluster(&inner);
    // Flushing pending changes and then clearing the undo stack leaves only reset's own actions,
    // so one undo below must restore everything.
    doc.context().processPendingChanges();
    auto* undo = doc.context().undoManager();
    undo->removeAllActions();

    reset(doc.database());
    // A grouping level of 0 shows reset closed the group it opened.
    EXPECT_EQ(undo->groupingLevel(), 0);
    EXPECT_TRUE(doc.database().nodes().empty());
    EXPECT_TRUE(doc.database().edges().empty());
    EXPECT_TRUE(doc.database().clusters().empty());
    EXPECT_TRUE(a.isDeleted() && b.isDeleted() && e.isDeleted() && outer.isDeleted() && inner.isDeleted());
    // Reset removes nodes, edges and clusters but keeps the domain.
    EXPECT_EQ(doc.database().domains().size(), 1u);

    doc.context().undo();
    // Nothing is left to undo, which proves reset recorded exactly one undo group.
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(doc.database().nodes().asArray(), (std::vector<Node*>{&a, &b}));
    EXPECT_EQ(doc.database().edges().asArray(), (std::vector<Edge*>{&e}));
    EXPECT_EQ(doc.database().clusters().asArray(), (std::vector<Cluster*>{&outer, &inner}));
    // Undo restores relationships too: the edge's source, the node's cluster and the cluster
    // nesting.
    EXPECT_EQ(e.nodeFrom(), &a);
    EXPECT_EQ(a.cluster(), &inner);
    EXPECT_EQ(inner.parent(), &outer);
}

TEST(Graph, DefaultNewEdgeRuleFollowsTheGlobalOneAndIgnoresAssignments) {
    Drawing doc;
    Node& a = doc.node();
    Node& b = doc.node();
    doc.canvas(GraphType::strictNonDirected);
    MutableGraph& graph = doc.database();
    graph.setDetermineNewEdgeType([](MutableGraph&, Node&, Node&) { return EdgeType::backLink; });
    // The rule set on the graph is ignored; the global rule applies and gives biDirectional for a
    // strictNonDirected canvas.
    EXPECT_EQ(graph.determineNewEdgeType()(graph, a, b), EdgeType::biDirectional);
    // stdEdgeTypeDeterminor returns a process-wide reference, so the original is saved and put
    // back afterwards to keep later tests unaffected.
    EdgeTypeDeterminor saved = stdEdgeTypeDeterminor();
    stdEdgeTypeDeterminor() = [](MutableGraph&, Node&, Node&) { return EdgeType::backLink; };
    EXPECT_EQ(graph.determineNewEdgeType()(graph, a, b), EdgeType::backLink);
    stdEdgeTypeDeterminor() = saved;
}
