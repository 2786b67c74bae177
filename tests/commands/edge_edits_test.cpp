// Edge edits: reversing, reattaching and retyping keep an edge's identity, values and place.
#include "commands/edge_edits.hpp"

#include "commands/edge_candidates.hpp"
#include "foundation/command_id.hpp"
#include "foundation/zerror.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/graph_export_order_preservation.hpp"
#include "model/type_definitions.hpp"

#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace zgraph;
using zgraph::test_support::expectError;

namespace {

// Builds an edge type from its id, then its source node type, then its target node type.
EdgeType ET(const char* id, const char* from, const char* to) {
    return EdgeType::withString(id, from, to);
}

// Node types A, B, C with edge types ab A->B, ba B->A, ac A->C; nodes a1, a2 (A), b (B), c (C);
// edges e1 a1->b, e2 a2->b, e3 a1->b, all ab, added in this order. e1 has a label, a colour
// and a value of a definition of its own.
ZGraph fixture() {
    // addEdge adds each edge by id strings. Each edge gets its own item order in the order added,
    // which is why e1 later shows four own values.
    ZGraph g = ZGraph()
                   .defineStandardAttributes()
                   .add(NodeTypeId("A"))
                   .add(NodeTypeId("B"))
                   .add(NodeTypeId("C"))
                   .add(ET("ab", "A", "B"))
                   .add(ET("ba", "B", "A"))
                   .add(ET("ac", "A", "C"))
                   .add(NodeId("a1"), NodeTypeId("A"))
                   .add(NodeId("a2"), NodeTypeId("A"))
                   .add(NodeId("b"), NodeTypeId("B"))
                   .add(NodeId("c"), NodeTypeId("C"))
                   .addEdge("e1", "ab", "a1", "b")
                   .addEdge("e2", "ab", "a2", "b")
                   .addEdge("e3", "ab", "a1", "b");
    // An edge definition that is not among the standard ones, so the test sees values of any
    // definition carried across an edit.
    const AttributeDefinition weight{.id = AttributeId("edge.weight"),
                                     .name = "Weight",
                                     .description = "",
                                     .defaultValue = "0",
                                     .kind = AttributeKind::persistent,
                                     .target = AttributeTarget::edge,
                                     .typeAsString = "Int"};
    return std::move(g)
        .set(EdgeId("e1"), Attributes::Edge::label().attribute("first"))
        .set(EdgeId("e1"), Attributes::Edge::color().attribute(*ZColor::fromHexString("#336699")))
        .set(EdgeId("e1"), Attribute(weight, "7"));
}

// Orders edges by item order rather than instance order, so the test sees where an edge stands
// after an edit.
std::vector<std::string> inItemOrder(const ZGraph& graph) {
    std::vector<std::string> ids;
    for (const Edge& edge : GraphExportOrderPreservation::sortByItemOrder(graph.edges(), graph))
        ids.push_back(edge.id.id);
    return ids;
}

// A fallback edge type is named by this prefix followed by ":From->To", as the expected types
// below show.
const std::string fallbackPrefix(unknownEdgeTypePrefix);

} // namespace

TEST(EdgeEdits, AnEdgeWithNewEndsKeepsItsIdValuesAndPlace) {
    using Edit = std::function<ZGraph(const ZGraph&)>;
    struct Row {
        const char* what;
        Edit edit;
        Edge ends;
        std::string type;
    };
    // Each edit works on e1 alone. Reversing swaps its ends, and reattaching moves one end.
    // reattach re-adds it onto the given ends, keeping an end where nullopt is passed. Without a
    // type, the fallback type for the new ends is made or used.
    const Row rows[] = {
        {"reversing", [](const ZGraph& g) { return reversing(g, EdgeId("e1"), ET("ba", "B", "A")); },
         Edge::withString("e1", "b", "a1"), "ba"},
        {"reversing with the fallback type", [](const ZGraph& g) { return reversingWithUnknownType(g, EdgeId("e1")); },
         Edge::withString("e1", "b", "a1"), fallbackPrefix + ":B->A"},
        {"moving the from end with a type",
         [](const ZGraph& g) { return reattaching(g, EdgeId("e1"), ZEdgeEnd::from, NodeId("a2"), ET("ab", "A", "B")); },
         Edge::withString("e1", "a2", "b"), "ab"},
        {"moving the to end without a type",
         [](const ZGraph& g) { return reattaching(g, EdgeId("e1"), ZEdgeEnd::to, NodeId("c"), std::nullopt); },
         Edge::withString("e1", "a1", "c"), fallbackPrefix + ":A->C"},
        {"re-adding in place",
         [](const ZGraph& g) { return reattach(g, EdgeId("e1"), std::nullopt, std::nullopt, ET("ab", "A", "B")); },
         Edge::withString("e1", "a1", "b"), "ab"},
        {"re-adding onto new ends",
         [](const ZGraph& g) { return reattach(g, EdgeId("e1"), NodeId("a2"), NodeId("c"), ET("ac", "A", "C")); },
         Edge::withString("e1", "a2", "c"), "ac"},
    };
    const ZGraph g = fixture();
    // e1's own values before editing; every edit must carry all of them over unchanged.
    const ValueTable values = g.getOwnAttributes(EdgeId("e1"));
    ASSERT_EQ(values.size(), 4u); // label, colour, weight, item order
    for (const Row& row : rows) {
        const ZGraph edited = row.edit(g);
        EXPECT_EQ(edited.get(EdgeId("e1")), row.ends) << row.what;
        EXPECT_EQ(edited.edgeType(EdgeId("e1")).id, EdgeTypeId(row.type)) << row.what;
        EXPECT_EQ(edited.getOwnAttributes(EdgeId("e1")), values) << row.what;
        // e1 keeps first place in item order, ahead of e2 and e3.
        EXPECT_EQ(inItemOrder(edited), (std::vector<std::string>{"e1", "e2", "e3"})) << row.what;
        // Each edit uses up one item order number, so the counter moves by one even though e1
        // keeps its old order.
        EXPECT_EQ(edited.nextItemOrder(), g.nextItemOrder() + 1) << row.what;
        // No edge is added or lost.
        EXPECT_EQ(edited.edges().size(), 3u) << row.what;
    }
    // A freshly built fixture equals g, so the edits left the graph they were given as it was.
    EXPECT_EQ(g, fixture());
}

TEST(EdgeEdits, AFallbackTypeIsMadeOnceAndKeptWhenPresent) {
    // Reversing e1 needs a B->A fallback type, which is made here.
    const ZGraph once = reversingWithUnknownType(fixture(), EdgeId("e1"));
    const auto fallback = once.get(EdgeTypeId(fallbackPrefix + ":B->A"));
    ASSERT_TRUE(fallback);
    EXPECT_EQ(*fallback, ET((fallbackPrefix + ":B->A").c_str(), "B", "A"));
    EXPECT_EQ(once.get(fallback->id, Attributes::Edge::color().asDefinition()), "#ff0000ff");

    // Reversed, e2 (a2->b) also runs B->A, so the existing fallback type is reused and the type
    // count stays the same.
    const ZGraph twice = reversingWithUnknownType(once, EdgeId("e2"));
    EXPECT_EQ(twice.edgeTypes().size(), once.edgeTypes().size());
    EXPECT_EQ(twice.edgeType(EdgeId("e2")), *fallback);
}

// For an id that is no edge, including a node id, the three "-ing" forms return the graph
// unchanged, while reattach throws edgeNotFound.
TEST(EdgeEdits, AnIdThatIsNoEdgeIsNothingToDoExceptForTheCore) {
    const ZGraph g = fixture();
    for (const char* id : {"nothing", "a1"}) {
        EXPECT_EQ(reversing(g, EdgeId(id), ET("ba", "B", "A")), g);
        EXPECT_EQ(reversingWithUnknownType(g, EdgeId(id)), g);
        EXPECT_EQ(reattaching(g, EdgeId(id), ZEdgeEnd::to, NodeId("c"), std::nullopt), g);
        expectError([&] { (void)reattach(g, EdgeId(id), std::nullopt, std::nullopt, ET("ab", "A", "B")); },
                    ZError::edgeNotFound(EdgeId(id)));
    }
}

TEST(EdgeEdits, AFailedReaddLeavesTheCallersGraph) {
    // G is a group, used below as an edge end.
    const ZGraph g = fixture().add(Group("G"));
    const ZGraph before = g;
    // The metagraph without B: b keeps its mapping but has no type.
    const ZGraph noB = g.updatedSelfWith(
        {.graph = g.typedGraph().updatedSelfWith(
             {.metagraph = ZGraph().add(NodeTypeId("A")).add(NodeTypeId("C")).add(ET("ac", "A", "C")).typedGraph().metagraph()})});
    const ZGraph noBBefore = noB;

    // ab runs A->B, so it cannot type e1 once e1 runs from B to A.
    expectError([&] { (void)reversing(g, EdgeId("e1"), ET("ab", "A", "B")); },
                ZError::EdgeTypeWrong(EdgeTypeId("ab"), NodeTypeId("B"), NodeTypeId("A")));
    expectError([&] { (void)reversing(g, EdgeId("e1"), ET("nothing", "B", "A")); },
                ZError::edgeTypeNotFound(EdgeTypeId("nothing")));
    // With no type given, the fallback type would need G's node type, and a group has none.
    expectError([&] { (void)reattaching(g, EdgeId("e1"), ZEdgeEnd::to, NodeId("G"), std::nullopt); },
                ZError::nodeTypeNotFoundForNode(NodeId("G")));
    // With a type given, the group is refused as an end.
    expectError([&] { (void)reattaching(g, EdgeId("e1"), ZEdgeEnd::to, NodeId("G"), ET("ab", "A", "B")); },
                ZError::edgeEndpointIsGroup(EdgeId("e1"), Group("G")));
    // e2 is an edge id, not a node, so it has no node type.
    expectError([&] { (void)reattach(g, EdgeId("e1"), NodeId("e2"), std::nullopt, ET("ab", "A", "B")); },
                ZError::nodeTypeNotFoundForNode(NodeId("e2")));
    // The to end's type is asked for first.
    expectError([&] { (void)reversingWithUnknownType(noB, EdgeId("e1")); }, ZError::nodeTypeNotFoundForNode(NodeId("b")));
    // Moving the from end still needs b's type to name the fallback type, and in noB b has none.
    expectError([&] { (void)reattaching(noB, EdgeId("e1"), ZEdgeEnd::from, NodeId("a2"), std::nullopt); },
                ZError::nodeTypeNotFoundForNode(NodeId("b")));
    // Every refused edit leaves both graphs as they were.
    EXPECT_EQ(g, before);
    EXPECT_EQ(noB, noBBefore);
}

TEST(EdgeEdits, SettingValuesPassesOverUnknownDefinitionsAndFailsInIdOrder) {
    const ZGraph g = fixture();
    // edge.nothing has no definition and is skipped rather than refused.
    const ZGraph set1 = set(g, EdgeId("e2"), ValueTable{{AttributeId("edge.label"), "second"},
                                                        {AttributeId("edge.nothing"), "x"}});
    EXPECT_EQ(set1.get(EdgeId("e2"), Attributes::Edge::label().asDefinition()), "second");
    EXPECT_FALSE(set1.find(AttributeId("edge.nothing")));
    // e2 ends up with two own values: its item order and the new label.
    EXPECT_EQ(set1.getOwnAttributes(EdgeId("e2")).size(), 2u);

    // Both are aimed elsewhere; "group.label" comes first in id order, whatever was listed first.
    const ValueTable misaimed{{AttributeId("node.label"), "n"}, {AttributeId("group.label"), "g"}};
    // group.label is reported with the graph as its target against the edge it was aimed at.
    expectError([&] { (void)set(g, EdgeId("e2"), misaimed); },
                ZError::wrongTarget(AttributeTarget::graph, AttributeTarget::edge));
}

namespace {

// Retyping n (A) to X. X has two edge types to B and two from B, one to C, one loop; Y has none.
// Nodes p (B), n (A), q (B), c (C), in this order; edges, in item order: out n->q, in p->n,
// toC n->c. In instance order (by source node) `in` comes first.
ZGraph retypeFixture() {
    return ZGraph()
        .defineStandardAttributes()
        .add(NodeTypeId("A"))
        .add(NodeTypeId("B"))
        .add(NodeTypeId("C"))
        .add(NodeTypeId("X"))
        .add(NodeTypeId("Y"))
        .add(ET("ab", "A", "B"))
        .add(ET("ba", "B", "A"))
        .add(ET("ac", "A", "C"))
        .add(ET("aa", "A", "A"))
        .add(ET("xb1", "X", "B"))
        .add(ET("xb2", "X", "B"))
        .add(ET("bx1", "B", "X"))
        .add(ET("bx2", "B", "X"))
        .add(ET("xc", "X", "C"))
        .add(ET("xx", "X", "X"))
        .add(NodeId("p"), NodeTypeId("B"))
        .add(NodeId("n"), NodeTypeId("A"))
        .add(NodeId("q"), NodeTypeId("B"))
        .add(NodeId("c"), NodeTypeId("C"))
        .addEdge("out", "ab", "n", "q")
        .addEdge("in", "ba", "p", "n")
        .addEdge("toC", "ac", "n", "c");
}

// The order of the ids is the order the answers are matched to the ambiguous edges.
std::vector<EdgeTypeId> answers(std::initializer_list<const char*> ids) {
    std::vector<EdgeTypeId> result;
    for (const char* id : ids)
        result.emplace_back(id);
    return result;
}

std::string typeOf(const ZGraph& graph, const char* edge) {
    return graph.edgeType(EdgeId(edge)).id.id;
}

// The command named in the answer errors.
const ZCommandID& changeType = ZCommandID::changeType();

} // namespace

TEST(Retyping, AmbiguousEdgesTakeTheAnswersInItemOrder) {
    const ZGraph g = retypeFixture();
    // Checks the premise that instance order differs from item order: in, from p, comes first.
    ASSERT_EQ(g.edges().front().id, EdgeId("in"));
    std::vector<std::string> asked;
    for (const ZAmbiguousEdge& edge : ambiguousEdges(g, NodeId("n"), NodeTypeId("X")))
        asked.push_back(edge.edgeId);
    // Asked in item order, out then in. toC is not asked, since xc is the only X->C type.
    ASSERT_EQ(asked, (std::vector<std::string>{"out", "in"}));

    // Answers pair with the asked edges in that order: out takes xb2, in takes bx1.
    const ZGraph retyped = retyping(g, NodeId("n"), NodeTypeId("X"), answers({"xb2", "bx1"}));
    EXPECT_EQ(retyped.nodeType(NodeId("n")), NodeTypeId("X"));
    EXPECT_EQ(typeOf(retyped, "out"), "xb2");
    EXPECT_EQ(typeOf(retyped, "in"), "bx1");
    EXPECT_EQ(typeOf(retyped, "toC"), "xc"); // the one fitting type, without an answer
    // Only type mappings change.
    EXPECT_EQ(retyped.edges(), g.edges());
    EXPECT_EQ(retyped.ads(), g.ads());
    EXPECT_EQ(retyped.nextItemOrder(), g.nextItemOrder());
}

TEST(Retyping, AnswersThatDoNotMatchTheAmbiguousEdgesAreRefused) {
    struct Row {
        const char* what;
        std::vector<EdgeTypeId> given;
        ZError error;
    };
    // The number of answers must equal the number of ambiguous edges, or the error is
    // commandAnswersMismatched. Each answer must be among its own edge's options: bx1 given for
    // out, or an unknown id, fails with commandOptionNotOffered naming that answer.
    const Row rows[] = {
        {"too few", answers({"xb2"}), ZError::commandAnswersMismatched(changeType, "n")},
        {"none", answers({}), ZError::commandAnswersMismatched(changeType, "n")},
        {"too many", answers({"xb2", "bx1", "xb1"}), ZError::commandAnswersMismatched(changeType, "n")},
        {"in instance order", answers({"bx1", "xb2"}), ZError::commandOptionNotOffered(changeType, "n", "bx1")},
        {"an unknown type", answers({"xb1", "nothing"}), ZError::commandOptionNotOffered(changeType, "n", "nothing")},
    };
    const ZGraph g = retypeFixture();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        expectError([&] { (void)retyping(g, NodeId("n"), NodeTypeId("X"), row.given); }, row.error);
    }
    // Every refusal leaves the fixture unchanged.
    EXPECT_EQ(g, retypeFixture());
}

TEST(Retyping, ANodeWithoutEdgesNeedsNoAnswers) {
    const ZGraph g = retypeFixture().add(NodeId("lone"), NodeTypeId("A"));
    // Y has no edge types, but lone has no edges, so no answers are needed.
    EXPECT_EQ(retyping(g, NodeId("lone"), NodeTypeId("Y"), {}).nodeType(NodeId("lone")), NodeTypeId("Y"));
    // Any answer for a node with no ambiguous edges is a count mismatch.
    expectError([&] { (void)retyping(g, NodeId("lone"), NodeTypeId("Y"), answers({"ab"})); },
                ZError::commandAnswersMismatched(changeType, "lone"));
}

TEST(Retyping, ASelfLoopIsListedOnceWithBothEndsRetyped) {
    const ZGraph g = retypeFixture().add(NodeId("m"), NodeTypeId("A")).addEdge("loop", "aa", "m", "m");
    // The loop becomes X->X at both ends. xx is the only such type, so no answer is given.
    const ZGraph retyped = retyping(g, NodeId("m"), NodeTypeId("X"), {});
    EXPECT_EQ(typeOf(retyped, "loop"), "xx");
    // Both ends stay at m; only the type mapping changed.
    EXPECT_EQ(retyped.get(EdgeId("loop")), Edge::withString("loop", "m", "m"));
}

TEST(Retyping, AnEdgeWithoutKnownTypeGetsTheFallbackType) {
    const ZGraph g = retypeFixture();
    const ZGraph retyped = retyping(g, NodeId("n"), NodeTypeId("Y"), {});
    // Y has no edge types, so each edge at n takes the fallback type for its new ends, and three
    // fallback types are added.
    EXPECT_EQ(typeOf(retyped, "out"), fallbackPrefix + ":Y->B");
    EXPECT_EQ(typeOf(retyped, "in"), fallbackPrefix + ":B->Y");
    EXPECT_EQ(typeOf(retyped, "toC"), fallbackPrefix + ":Y->C");
    EXPECT_EQ(retyped.edgeTypes().size(), g.edgeTypes().size() + 3);
}

TEST(Retyping, RefusalsLeaveTheCallersGraph) {
    const ZGraph g = retypeFixture();
    // The metagraph without C: c keeps its mapping but has no type.
    ZGraph noCTypes = ZGraph().add(NodeTypeId("A")).add(NodeTypeId("B")).add(NodeTypeId("X"));
    const ZGraph noC =
        g.updatedSelfWith({.graph = g.typedGraph().updatedSelfWith({.metagraph = noCTypes.typedGraph().metagraph()})});

    expectError([&] { (void)retyping(g, NodeId("nothing"), NodeTypeId("X"), {}); },
                ZError::nodeNotFound(NodeId("nothing")));
    // out is an edge, not a node.
    expectError([&] { (void)retyping(g, NodeId("out"), NodeTypeId("X"), {}); }, ZError::nodeNotFound(NodeId("out")));
    // No known type fits a type that does not exist, and its fallback type would need it.
    expectError([&] { (void)retyping(g, NodeId("n"), NodeTypeId("Z"), {}); }, ZError::nodeTypeNotFound(NodeTypeId("Z")));
    const ZGraph lone = g.add(NodeId("lone"), NodeTypeId("A"));
    // Even a node without edges cannot take a type that does not exist.
    expectError([&] { (void)retyping(lone, NodeId("lone"), NodeTypeId("Z"), {}); },
                ZError::nodeTypeNotFound(NodeTypeId("Z")));
    // toC ends at c, which has no node type in noC, so the retyping is refused though out and in
    // have valid answers.
    expectError([&] { (void)retyping(noC, NodeId("n"), NodeTypeId("X"), answers({"xb1", "bx1"})); },
                ZError::nodeWithoutNodeType(NodeId("c")));
    // The refusals left the fixture as it was.
    EXPECT_EQ(g, retypeFixture());
}

TEST(Retype, DecidedTypesAreAppliedAndEveryTouchedEdgeMustFit) {
    const ZGraph g = retypeFixture();
    // retype takes the decided types directly without asking. Each edge at n is listed with a type
    // that fits its new ends.
    const std::vector<RetypeAssignment> decided{
        {EdgeId("out"), ET("xb1", "X", "B")}, {EdgeId("in"), ET("bx2", "B", "X")}, {EdgeId("toC"), ET("xc", "X", "C")}};
    const ZGraph retyped = retype(g, NodeId("n"), NodeTypeId("X"), decided);
    EXPECT_EQ(typeOf(retyped, "out"), "xb1");
    EXPECT_EQ(typeOf(retyped, "in"), "bx2");
    // Only type mappings change; the ads stay the same.
    EXPECT_EQ(retyped.ads(), g.ads());

    struct Row {
        const char* what;
        NodeId node;
        NodeTypeId to;
        std::vector<RetypeAssignment> list;
        ZError error;
    };
    // An edge at n left out of the list keeps its old type and no longer fits: in keeps ba (B->A)
    // but now runs B->X. An edge given a type for other ends fails likewise: ab is A->B, but out
    // now runs X->B.
    const Row rows[] = {
        {"not a node", NodeId("out"), NodeTypeId("X"), decided, ZError::nodeNotFound(NodeId("out"))},
        {"an unknown type", NodeId("n"), NodeTypeId("Z"), decided, ZError::nodeTypeNotFound(NodeTypeId("Z"))},
        {"a listed id that is no edge", NodeId("n"), NodeTypeId("X"), {{EdgeId("p"), ET("xb1", "X", "B")}},
         ZError::edgeNotFound(EdgeId("p"))},
        {"an unknown edge type", NodeId("n"), NodeTypeId("X"), {{EdgeId("out"), ET("nothing", "X", "B")}},
         ZError::edgeTypeNotFound(EdgeTypeId("nothing"))},
        {"an edge at the node left with its old type", NodeId("n"), NodeTypeId("X"), {},
         ZError::EdgeTypeWrong(EdgeTypeId("ba"), NodeTypeId("B"), NodeTypeId("X"))},
        {"an edge at the node given a type of other ends", NodeId("n"), NodeTypeId("X"),
         {{EdgeId("in"), ET("bx1", "B", "X")}, {EdgeId("toC"), ET("xc", "X", "C")}, {EdgeId("out"), ET("ab", "A", "B")}},
         ZError::EdgeTypeWrong(EdgeTypeId("ab"), NodeTypeId("X"), NodeTypeId("B"))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        expectError([&] { (void)retype(g, row.node, row.to, row.list); }, row.error);
    }
    EXPECT_EQ(g, retypeFixture());
}

TEST(Retype, AListedEdgeAwayFromTheNodeIsCheckedToo) {
    // e joins p and q, neither of them the retyped node: typing it xb1 (X->B) would not fit B->B.
    const ZGraph g = retypeFixture().add(ET("bb", "B", "B")).addEdge("e", "bb", "p", "q");
    const std::vector<RetypeAssignment> decided{{EdgeId("out"), ET("xb1", "X", "B")},
                                                {EdgeId("in"), ET("bx2", "B", "X")},
                                                {EdgeId("toC"), ET("xc", "X", "C")},
                                                {EdgeId("e"), ET("xb1", "X", "B")}};
    // e is checked against its own ends B->B even though it does not touch n.
    expectError([&] { (void)retype(g, NodeId("n"), NodeTypeId("X"), decided); },
                ZError::EdgeTypeWrong(EdgeTypeId("xb1"), NodeTypeId("B"), NodeTypeId("B")));
    // Typed by a type that fits it, it may be listed.
    std::vector<RetypeAssignment> fitting = decided;
    // Replacing only that entry with bb lets the whole list apply.
    fitting.back().type = ET("bb", "B", "B");
    EXPECT_EQ(typeOf(retype(g, NodeId("n"), NodeTypeId("X"), fitting), "e"), "bb");
}

TEST(Retype, AnEdgeAtTheNodeWhoseTypeIsGoneIsReported) {
    // The metagraph keeps A, B, X and the types of out and in, but neither C nor ac: toC is
    // mapped to an edge type it does not hold.
    const ZGraph g = retypeFixture();
    const ZGraph small = ZGraph()
                             .add(NodeTypeId("A"))
                             .add(NodeTypeId("B"))
                             .add(NodeTypeId("X"))
                             .add(ET("xb1", "X", "B"))
                             .add(ET("bx2", "B", "X"));
    const ZGraph damaged =
        g.updatedSelfWith({.graph = g.typedGraph().updatedSelfWith({.metagraph = small.typedGraph().metagraph()})});
    const std::vector<RetypeAssignment> decided{{EdgeId("out"), ET("xb1", "X", "B")}, {EdgeId("in"), ET("bx2", "B", "X")}};
    // toC is not listed, so it keeps ac, which the metagraph no longer holds. That edge is
    // reported by id.
    expectError([&] { (void)retype(damaged, NodeId("n"), NodeTypeId("X"), decided); },
                ZError::edgeTypeNotFoundForEdge(EdgeId("toC")));
}
