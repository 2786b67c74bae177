// Candidate queries: what may follow, precede, replace, reverse, split, connect or reattach.
#include "commands/connect_candidates.hpp"
#include "commands/edge_candidates.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_node.hpp"
#include "model/type_definitions.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;

namespace {

// Builds an edge type from its id, then its source node type, then its target node type.
EdgeType ET(const char* id, const char* from, const char* to) {
    return EdgeType::withString(id, from, to);
}

// Node types A, B, C, the fallback node type; edge types in this metagraph order (by source):
//   A: ab1 A->B, ab2 A->B, ac A->C, aa A->A, toUnknown A->fallback, a fallback A->C
//   B: bc B->C
//   C: cb C->B
ZGraph notation() {
    // ensureUnknownNodeType adds the fallback node type; toUnknown below points at it through the
    // unknownNodeTypePrefix id.
    ZGraph g = ZGraph().add(NodeTypeId("A")).add(NodeTypeId("B")).add(NodeTypeId("C")).ensureUnknownNodeType();
    // Edge types go in by source in the order listed above, and the expected candidate lists below
    // follow that order. The last one is a fallback edge type, named with unknownEdgeTypePrefix
    // plus ":A->C".
    g = std::move(g)
            .add(ET("ab1", "A", "B"))
            .add(ET("ab2", "A", "B"))
            .add(ET("ac", "A", "C"))
            .add(ET("aa", "A", "A"))
            .add(EdgeType(EdgeTypeId("toUnknown"), NodeTypeId("A"), NodeTypeId(unknownNodeTypePrefix)))
            .add(ET("bc", "B", "C"))
            .add(ET("cb", "C", "B"))
            .add(EdgeType(EdgeTypeId(std::string(unknownEdgeTypePrefix) + ":A->C"), NodeTypeId("A"), NodeTypeId("C")));
    return g;
}

// Adds each (id, type) pair in list order. Each add consumes the graph and returns the next one,
// so the result holds every listed node.
ZGraph withNodes(ZGraph g, std::vector<std::pair<const char*, const char*>> nodes) {
    for (auto [id, type] : nodes)
        g = std::move(g).add(NodeId(id), NodeTypeId(type));
    return g;
}

// The edge type must already be in the graph, because the lookup result is dereferenced directly.
// The edge is then added under that type.
ZGraph withEdge(ZGraph g, const char* id, const char* from, const char* to, const char* type) {
    EdgeType edgeType = *g.get(EdgeTypeId(type));
    return std::move(g).add(Edge::withString(id, from, to), edgeType);
}

// Stores a limit on a node type or edge type, picked by TypeId, as raw text. This lets unreadable
// values such as "x" and negative ones be stored and their reading tested.
template <typename TypeId>
ZGraph withLimit(ZGraph g, const char* type, const TypedAttributeDefinition<std::int64_t>& def, const char* text) {
    return std::move(g).set(TypeId(type), Attribute(def.asDefinition(), text));
}

// Puts the limit on the graph instead of on a type. In the rows below it acts on every type: a
// graph totalOutMax of 0 empties the successor list.
ZGraph withGraphLimit(ZGraph g, const TypedAttributeDefinition<std::int64_t>& def, const char* text) {
    return std::move(g).setGraphAttribute(Attribute(def.asDefinition(), text));
}

// Keeps candidate order, so expectations check order as well as content.
std::vector<std::string> titles(const std::vector<ZCandidate>& list) {
    std::vector<std::string> result;
    for (const ZCandidate& c : list)
        result.push_back(c.title);
    return result;
}

// Edge type ids in list order.
std::vector<std::string> ids(const std::vector<EdgeType>& list) {
    std::vector<std::string> result;
    for (const EdgeType& t : list)
        result.push_back(t.id.id);
    return result;
}

// Node type ids in list order.
std::vector<std::string> ids(const std::vector<NodeTypeId>& list) {
    std::vector<std::string> result;
    for (const NodeTypeId& t : list)
        result.push_back(t.id);
    return result;
}

using Strings = std::vector<std::string>;

} // namespace

// When two candidates reach the same node type, their titles add the edge type id in parentheses.
// ab1 and ab2 both reach B and read "B (ab1)" and "B (ab2)", while ac alone reaches C and reads
// "C". Neither toUnknown nor the fallback A->C type ever appears.
TEST(CandidateQueries, CandidatesOfATypeAreTitledAmongThemselvesAndNeverOfferFallbacks) {
    const ZGraph g = notation();
    EXPECT_EQ(titles(successorCandidates(g, NodeTypeId("A"))), (Strings{"B (ab1)", "B (ab2)", "C", "A"}));
    EXPECT_EQ(titles(predecessorCandidates(g, NodeTypeId("B"))), (Strings{"A (ab1)", "A (ab2)", "C"}));
    // Only aa ends at A, so there is one plain title.
    EXPECT_EQ(titles(predecessorCandidates(g, NodeTypeId("A"))), (Strings{"A"}));
    EXPECT_EQ(ids(knownEdgeTypes(g, NodeTypeId("A"), NodeTypeId("C"))), (Strings{"ac"}));
    EXPECT_EQ(ids(knownEdgeTypes(g, NodeTypeId("A"), NodeTypeId("B"))), (Strings{"ab1", "ab2"}));
    // A node type missing from the metagraph gives an empty list, not an error.
    EXPECT_TRUE(successorCandidates(g, NodeTypeId("nothing")).empty());
}

// Here successors are asked for the node a, so the edges already at a count against the limits.
TEST(CandidateQueries, LimitsAtANodeFilterTheCandidatesButKeepTheirTitles) {
    const ZGraph base = withNodes(notation(), {{"a", "A"}, {"b", "B"}, {"b2", "B"}, {"c", "C"}});
    const Strings all = {"B (ab1)", "B (ab2)", "C", "A"};
    using NT = NodeTypeId;
    using ETI = EdgeTypeId;
    struct Row {
        const char* name;
        ZGraph graph;
        Strings expected;
    };
    // oneAb1 gives a one outgoing ab1 edge. twoOut adds ac, so a has two outgoing edges for the
    // totalOutMax rows.
    const ZGraph oneAb1 = withEdge(base, "e1", "a", "b", "ab1");
    const ZGraph twoOut = withEdge(oneAb1, "e2", "a", "c", "ac");
    // With two edges out, totalOutMax 2 leaves no room and 3 leaves some; -1 and "x" filter
    // nothing. With e1 in place, perSourceMax 1 on ab1 drops only "B (ab1)", and a limit of 0 on
    // ac drops C without any edge. totalInMax on C applies to the new node: 0 drops C, 1 or -3
    // keep it. "B (ab2)" keeps its parentheses after its twin is filtered out.
    const std::vector<Row> rows = {
        {"no limits", base, all},
        {"totalOutMax 2 with two edges", withLimit<NT>(twoOut, "A", Attributes::Node::totalOutMax(), "2"), {}},
        {"totalOutMax 3 with two edges", withLimit<NT>(twoOut, "A", Attributes::Node::totalOutMax(), "3"), all},
        {"totalOutMax -1", withLimit<NT>(twoOut, "A", Attributes::Node::totalOutMax(), "-1"), all},
        {"totalOutMax unreadable", withLimit<NT>(twoOut, "A", Attributes::Node::totalOutMax(), "x"), all},
        {"totalOutMax 0 on the graph", withGraphLimit(base, Attributes::Node::totalOutMax(), "0"), {}},
        {"perSourceMax 1 used once", withLimit<ETI>(oneAb1, "ab1", Attributes::Edge::perSourceMax(), "1"),
         {"B (ab2)", "C", "A"}},
        {"perSourceMax 1 unused", withLimit<ETI>(base, "ab1", Attributes::Edge::perSourceMax(), "1"), all},
        {"perSourceMax 0", withLimit<ETI>(base, "ac", Attributes::Edge::perSourceMax(), "0"),
         {"B (ab1)", "B (ab2)", "A"}},
        {"perSourceMax 1 on the graph", withGraphLimit(oneAb1, Attributes::Edge::perSourceMax(), "1"),
         {"B (ab2)", "C", "A"}},
        {"perSourceMax unreadable", withLimit<ETI>(oneAb1, "ab1", Attributes::Edge::perSourceMax(), "x"), all},
        {"new node type takes no edge", withLimit<NT>(base, "C", Attributes::Node::totalInMax(), "0"),
         {"B (ab1)", "B (ab2)", "A"}},
        {"new node type takes one", withLimit<NT>(base, "C", Attributes::Node::totalInMax(), "1"), all},
        {"new node type negative", withLimit<NT>(base, "C", Attributes::Node::totalInMax(), "-3"), all},
    };
    // The row name goes into the failure message so a failing row can be told apart.
    for (const Row& row : rows)
        EXPECT_EQ(titles(successorCandidates(row.graph, NodeId("a"))), row.expected) << row.name;

    // A self-loop leaves and enters its node: with one in place, "aa" is used once each way.
    const ZGraph loop = withLimit<ETI>(withEdge(base, "l", "a", "a", "aa"), "aa", Attributes::Edge::perTargetMax(), "1");
    // Only aa can end at a, and the loop l already enters a once, so perTargetMax 1 leaves no
    // predecessor.
    EXPECT_EQ(titles(predecessorCandidates(loop, NodeId("a"))), Strings{});
    // With no loop and no limit, aa is offered.
    EXPECT_EQ(titles(predecessorCandidates(base, NodeId("a"))), Strings{"A"});
    // For b the answer matches the type-level answer for B, since b has no edges.
    EXPECT_EQ(titles(predecessorCandidates(base, NodeId("b"))), (Strings{"A (ab1)", "A (ab2)", "C"}));
}

// Every query answers an unknown node or edge id with an empty list. So does connecting a known
// node to an unknown one.
TEST(CandidateQueries, NodesWithoutTypeAndUnknownIdsGiveEmptyAnswers) {
    const ZGraph g = withNodes(notation(), {{"a", "A"}});
    EXPECT_TRUE(successorCandidates(g, NodeId("zz")).empty());
    EXPECT_TRUE(predecessorCandidates(g, NodeId("zz")).empty());
    EXPECT_TRUE(retypeCandidates(g, NodeId("zz")).empty());
    EXPECT_TRUE(reverseCandidates(g, EdgeId("zz")).empty());
    EXPECT_TRUE(splitCandidates(g, EdgeId("zz")).empty());
    EXPECT_TRUE(connectCandidates(g, NodeId("a"), NodeId("zz")).empty());
    EXPECT_TRUE(reattachCandidates(g, EdgeId("zz"), ZEdgeEnd::to, NodeId("a")).empty());
    // edges() of an unknown node is empty too.
    EXPECT_TRUE(edges(g, NodeId("zz")).empty());
}

TEST(CandidateQueries, RetypeKeepsEveryEdgeFitting) {
    const ZGraph base = withNodes(notation(), {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"a2", "A"}});
    // Without edges: every other non-fallback type.
    EXPECT_EQ(ids(retypeCandidates(base, NodeId("b"))), (Strings{"A", "C"}));
    // b with an edge from a (A->B): B's other choices reachable from A are C (ac); A via aa.
    const ZGraph ab = withEdge(base, "e", "a", "b", "ab1");
    EXPECT_EQ(ids(retypeCandidates(ab, NodeId("b"))), (Strings{"A", "C"}));
    // b -> c too (bc): as A it needs A->C (ac) — fits; as C it needs C->C — none.
    const ZGraph abc = withEdge(ab, "f", "b", "c", "bc");
    EXPECT_EQ(ids(retypeCandidates(abc, NodeId("b"))), (Strings{"A"}));
    // A self-loop admits only types with an edge type from and to themselves.
    const ZGraph loop = withEdge(base, "l", "a2", "a2", "aa");
    // The node's own type A is never offered even though aa would fit the loop. Neither B nor C
    // has a self-loop edge type, so nothing is left.
    EXPECT_EQ(ids(retypeCandidates(loop, NodeId("a2"))), Strings{});
}

TEST(CandidateQueries, ReverseAndSplit) {
    const ZGraph g = withEdge(withEdge(withNodes(notation(), {{"a", "A"}, {"b", "B"}, {"c", "C"}}), "e", "a", "b", "ab1"),
                              "f", "b", "c", "bc");
    // Reversing e (A->B) needs a B->A edge type, and the metagraph has none.
    EXPECT_EQ(ids(reverseCandidates(g, EdgeId("e"))), Strings{});
    // f is B->C; cb is the only C->B type.
    EXPECT_EQ(ids(reverseCandidates(g, EdgeId("f"))), Strings{"cb"});

    // Splitting a->b (A->B): through B (ab1|ab2 then B->B: none), C (ac then cb), A (aa then ab1|ab2).
    std::vector<ZSplitCandidate> split = splitCandidates(g, EdgeId("e"));
    std::vector<std::string> shown;
    for (const ZSplitCandidate& s : split)
        shown.push_back(s.id() + " " + s.title);
    // A split id joins the two edge type ids with '>'. The title is the middle node type. It adds
    // the pair, joined by an arrow, only when that middle type offers more than one pair. The
    // fallback A->C type is never used for the first half.
    EXPECT_EQ(shown, (Strings{"ac>cb C", "aa>ab1 A (aa \u2192 ab1)", "aa>ab2 A (aa \u2192 ab2)"}));
}

TEST(CandidateQueries, AmbiguousEdgesComeInItemOrderWithLabels) {
    ZGraph g = withNodes(notation(), {{"c", "C"}, {"x", "A"}, {"n", "B"}});
    g = withEdge(g, "second", "x", "n", "ab1");
    g = withEdge(g, "first", "c", "n", "cb");
    // Item orders: make "first" come before "second" whatever the instance order.
    g = std::move(g).set(EdgeId("first"), Attributes::Edge::itemOrder().attribute(std::int64_t{1}));
    // c's empty label never shows, because c->n is not ambiguous.
    g = std::move(g).set(NodeId("c"), Attributes::Node::label().attribute(""));
    // Retyping n to B keeps x->n with two options (ab1, ab2); c->n has one (cb): not reported.
    std::vector<ZAmbiguousEdge> answer = ambiguousEdges(g, NodeId("n"), NodeTypeId("B"));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].edgeId, "second");
    // The prompt names the edge's ends by label, from then to; x and n have no label of their own
    // and read "Change Me".
    EXPECT_EQ(answer[0].prompt, "Change Me \u2192 Change Me");
    EXPECT_EQ(ids(answer[0].options), (Strings{"ab1", "ab2"}));

    // Two ambiguous edges: item order decides; an empty label shows the id.
    ZGraph two = withNodes(notation(), {{"p", "A"}, {"q", "A"}, {"m", "C"}});
    two = withEdge(two, "late", "p", "m", "ac");
    two = withEdge(two, "early", "q", "m", "ac");
    two = std::move(two).set(EdgeId("early"), Attributes::Edge::itemOrder().attribute(std::int64_t{0}));
    two = std::move(two).set(NodeId("q"), Attributes::Node::label().attribute(""));
    // Retyping m to B turns both A->C edges into A->B edges, each with the options ab1 and ab2.
    answer = ambiguousEdges(two, NodeId("m"), NodeTypeId("B"));
    ASSERT_EQ(answer.size(), 2u);
    // early's item order 0 puts it ahead of late.
    EXPECT_EQ(answer[0].edgeId, "early");
    // q's label is empty, so its id stands in; m still reads "Change Me".
    EXPECT_EQ(answer[0].prompt, "q \u2192 Change Me");
    EXPECT_EQ(answer[1].edgeId, "late");

    // An item order that does not read gives no answer at all.
    two = std::move(two).set(EdgeId("late"), Attribute(Attributes::Edge::itemOrder().asDefinition(), "x"));
    // One unreadable item order empties the whole answer rather than leaving it partly ordered.
    EXPECT_TRUE(ambiguousEdges(two, NodeId("m"), NodeTypeId("B")).empty());
}

// named returns the first edge type with the id in list order, even when a later one has other
// ends. An absent id gives a false result.
TEST(CandidateQueries, NamedFindsTheFirstOfSameIds) {
    const std::vector<EdgeType> list = {ET("t", "A", "B"), ET("t", "C", "D")};
    EXPECT_EQ(named(list, EdgeTypeId("t")), ET("t", "A", "B"));
    EXPECT_FALSE(named(list, EdgeTypeId("u")));
}

TEST(ConnectCandidates, LimitsCountTheEdgesAlreadyThere) {
    const ZGraph base = withNodes(notation(), {{"a", "A"}, {"b", "B"}, {"b2", "B"}, {"c", "C"}});
    // e gives a one edge to b, used by every limit below.
    const ZGraph one = withEdge(base, "e", "a", "b", "ab1");
    using NT = NodeTypeId;
    using ETI = EdgeTypeId;
    struct Row {
        const char* name;
        ZGraph graph;
        const char* to;
        Strings expected;
    };
    // totalOutMax 1 on A is used up by e, so nothing leaves a. totalInMax 1 on B is used at b but
    // not at b2. samePairMax counts edges of that type between the same two nodes, so it drops ab1
    // only towards b. perTargetMax 0 drops ab2 with no edge present. A graph perSourceMax 1 is
    // used by e for ab1 but not for ab2. The fallback A->C type is never listed.
    const std::vector<Row> rows = {
        {"no limits", one, "b", {"ab1", "ab2"}},
        {"no limits to C", one, "c", {"ac"}},
        {"totalOutMax 1 used", withLimit<NT>(one, "A", Attributes::Node::totalOutMax(), "1"), "b2", {}},
        {"totalInMax 1 used", withLimit<NT>(one, "B", Attributes::Node::totalInMax(), "1"), "b", {}},
        {"totalInMax 1 elsewhere", withLimit<NT>(one, "B", Attributes::Node::totalInMax(), "1"), "b2",
         {"ab1", "ab2"}},
        {"samePairMax 1 same pair", withLimit<ETI>(one, "ab1", Attributes::Edge::samePairMax(), "1"), "b", {"ab2"}},
        {"samePairMax 1 other node", withLimit<ETI>(one, "ab1", Attributes::Edge::samePairMax(), "1"), "b2",
         {"ab1", "ab2"}},
        {"perTargetMax 0", withLimit<ETI>(base, "ab2", Attributes::Edge::perTargetMax(), "0"), "b", {"ab1"}},
        {"perSourceMax 1 on the graph", withGraphLimit(one, Attributes::Edge::perSourceMax(), "1"), "b2", {"ab2"}},
        {"perSourceMax unreadable", withLimit<ETI>(one, "ab1", Attributes::Edge::perSourceMax(), "x"), "b2",
         {"ab1", "ab2"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ids(connectCandidates(row.graph, NodeId("a"), NodeId(row.to))), row.expected) << row.name;

    // A self-loop counts as leaving, entering and the same pair.
    const ZGraph loop = withLimit<ETI>(withEdge(base, "l", "a", "a", "aa"), "aa", Attributes::Edge::samePairMax(), "1");
    // The loop l leaves a, enters a and pairs a with itself, so samePairMax 1 on aa leaves
    // nothing.
    EXPECT_TRUE(connectCandidates(loop, NodeId("a"), NodeId("a")).empty());
    // Without the loop, aa is offered from a to itself.
    EXPECT_EQ(ids(connectCandidates(base, NodeId("a"), NodeId("a"))), Strings{"aa"});
}

TEST(ConnectCandidates, TheMovedEdgeDoesNotCountAgainstItself) {
    const ZGraph g = withLimit<EdgeTypeId>(
        withEdge(withNodes(notation(), {{"a", "A"}, {"b", "B"}, {"c", "C"}}), "e", "a", "b", "ab1"), "ab1",
        Attributes::Edge::samePairMax(), "1");
    // Moving e's to end onto b, where it already is, does not count e, so samePairMax 1 still
    // allows ab1.
    EXPECT_EQ(ids(reattachCandidates(g, EdgeId("e"), ZEdgeEnd::to, NodeId("b"))), (Strings{"ab1", "ab2"}));
    // The new to end c needs an A->C type; only ac fits.
    EXPECT_EQ(ids(reattachCandidates(g, EdgeId("e"), ZEdgeEnd::to, NodeId("c"))), Strings{"ac"});
    // Moving the from end to c keeps b as target, so the type must run C->B.
    EXPECT_EQ(ids(reattachCandidates(g, EdgeId("e"), ZEdgeEnd::from, NodeId("c"))), Strings{"cb"});
    // A new connection from a to b does count e, so ab1 is at its limit.
    EXPECT_EQ(ids(connectCandidates(g, NodeId("a"), NodeId("b"))), Strings{"ab2"});
}

TEST(CandidateQueries, DamagedGraphsAnswerWithoutThrowing) {
    ZGraph g = withNodes(notation(), {{"a", "A"}, {"b", "B"}, {"c", "C"}});
    g = withEdge(withEdge(g, "e", "a", "b", "ab1"), "f", "b", "c", "bc");
    g = withLimit<NodeTypeId>(g, "A", Attributes::Node::totalOutMax(), "x");
    g = withGraphLimit(g, Attributes::Edge::perSourceMax(), "x");
    // The same graph over a metagraph that lacks B and every edge type but ac: b has no type, and
    // e and f are mapped to edge types the metagraph does not hold.
    const ZGraph small = ZGraph().add(NodeTypeId("A")).add(NodeTypeId("C")).add(ET("ac", "A", "C"));
    // The instance and its type mappings stay; only the metagraph is replaced by the smaller one.
    const ZGraph damaged = g.updatedSelfWith(
        {.graph = g.typedGraph().updatedSelfWith({.metagraph = small.typedGraph().metagraph()})});
    // A copy kept to check afterwards that no query changed the graph.
    const ZGraph before = damaged;
    // Each query runs on each node and edge only to show that none throws; the results are
    // discarded.
    for (const char* node : {"a", "b", "c"}) {
        (void)successorCandidates(damaged, NodeId(node));
        (void)predecessorCandidates(damaged, NodeId(node));
        (void)retypeCandidates(damaged, NodeId(node));
        (void)ambiguousEdges(damaged, NodeId(node), NodeTypeId("C"));
        for (const char* other : {"a", "b", "c"})
            (void)connectCandidates(damaged, NodeId(node), NodeId(other));
    }
    for (const char* edge : {"e", "f"}) {
        (void)reverseCandidates(damaged, EdgeId(edge));
        (void)splitCandidates(damaged, EdgeId(edge));
        (void)reattachCandidates(damaged, EdgeId(edge), ZEdgeEnd::from, NodeId("a"));
    }
    // b's type B is gone from the metagraph, so b has no successors.
    EXPECT_TRUE(successorCandidates(damaged, NodeId("b")).empty());
    // a keeps type A and only ac remains. The unreadable limits on A and on the graph filter
    // nothing.
    EXPECT_EQ(titles(successorCandidates(damaged, NodeId("a"))), Strings{"C"});
    EXPECT_EQ(damaged, before);
}
