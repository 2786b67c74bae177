// Copies of a graph document share its collections: an edit copies only the collections it
// changes, and only while another graph still holds them. These tests show that no edit of either
// graph ever reaches the other, through every kind of edit and failure, and that the sharing is
// what it should be. Every graph is compared with one built afresh, never with a copy, since a
// copy shares the very collections an edit might wrongly change.
#include "model/zgraph.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;

namespace {

// Types A, B, C; edge types ab and ab2: A -> B, ac: A -> C; nodes a (A), b and b2 (B), c (C)
// under the root; edge e: a -> b of type ab; group g under the root; a has a label.
ZGraph sample() {
    return ZGraph()
        .add(NT("A"))
        .add(NT("B"))
        .add(NT("C"))
        .add(edgeType("ab", "A", "B"))
        .add(edgeType("ab2", "A", "B"))
        .add(edgeType("ac", "A", "C"))
        .add(N("a"), NT("A"), Group::root())
        .add(N("b"), NT("B"), Group::root())
        .add(N("b2"), NT("B"), Group::root())
        .add(N("c"), NT("C"), Group::root())
        .add(edge("e", "a", "b"), edgeType("ab", "A", "B"))
        .add(G("g"), Group::root())
        .set(N("a"), Attributes::Node::label().attribute(std::string("A label")));
}

// One edit in both forms, made from a generic lambda such as
//     [](auto&& g) { return std::forward<decltype(g)>(g).add(N("x"), NT("A")); }
struct Edit {
    const char* name;
    std::function<ZGraph(const ZGraph&)> copying;
    std::function<ZGraph(ZGraph&&)> inPlace;
};

template <typename F> Edit edit(const char* name, F f) {
    return Edit{name, [f](const ZGraph& g) { return f(g); }, [f](ZGraph&& g) { return f(std::move(g)); }};
}

#define EDIT(name, ...) edit(name, [](auto&& g) { return std::forward<decltype(g)>(g).__VA_ARGS__; })

// Each succeeds on the sample and changes it.
std::vector<Edit> edits() {
    const Attribute label = Attributes::Node::label().attribute(std::string("x"));
    return {
        EDIT("add node", add(N("x"), NT("A"))),
        EDIT("add node into a group", add(N("x"), NT("A"), G("g"))),
        EDIT("add edge", add(edge("f", "a", "b2"), edgeType("ab", "A", "B"))),
        EDIT("add node type", add(NT("X"))),
        EDIT("add edge type", add(edgeType("ba", "B", "A"))),
        EDIT("add group", add(G("h"), G("g"))),
        EDIT("add group type", add(GroupTypeId("T"))),
        EDIT("delete node", delete_(N("a"))),
        EDIT("delete nodes", delete_(std::vector<NodeId>{N("c"), N("b")})),
        EDIT("delete edge", delete_(E("e"))),
        EDIT("delete node type", delete_(N("c")).delete_(NT("C"))),
        EDIT("delete edge type", delete_(ET("ac"))),
        EDIT("delete group", delete_(G("g"))),
        EDIT("redirect", redirect(edge("e", "a", "b2"))),
        EDIT("set node type", setNodeType(N("c"), NT("A"))),
        EDIT("set edge type", setEdgeType(E("e"), ET("ab2"))),
        EDIT("move node into group", addTo(G("g"), N("a"))),
        EDIT("move group", add(G("h"), Group::root()).addTo(G("g"), G("h"))),
        EDIT("take node out of its group", removeFromSubgraph(N("a"))),
        EDIT("take group out of its group", removeFromSubgraph(G("g"))),
        EDIT("set node value", set(N("b"), Attributes::Node::label().attribute(std::string("x")))),
        EDIT("set edge value", set(E("e"), Attributes::Edge::label().attribute(std::string("x")))),
        EDIT("set group value", set(G("g"), Attributes::Group::label().attribute(std::string("x")))),
        EDIT("set graph value", setGraphAttribute(Attributes::Group::label().attribute(std::string("x")))),
        EDIT("set node type value", set(NT("A"), Attributes::Node::label().attribute(std::string("x")))),
        EDIT("set edge type value", set(ET("ab"), Attributes::Edge::label().attribute(std::string("x")))),
        EDIT("delete node value", delete_(N("a"), Attributes::Node::label().id)),
        EDIT("define", define(textDefinition("custom", AttributeTarget::node))),
        EDIT("define the standard attributes", defineStandardAttributes()),
        EDIT("placeholder node type", ensureUnknownNodeType()),
        EDIT("placeholder edge type", defineStandardAttributes().ensureUnknownEdgeType(NT("B"), NT("A")).first),
        EDIT("node size", calculateNodeSize(N("a"))),
    };
}

// Each fails on the sample, in one step: a chain would move the graph on before its failing step.
std::vector<Edit> failingEdits() {
    return {
        EDIT("node twice", add(N("a"), NT("A"))),
        EDIT("node into an absent group", add(N("x"), NT("A"), G("absent"))),
        EDIT("edge from an absent node", add(edge("f", "x", "b"), edgeType("ab", "A", "B"))),
        EDIT("edge id taken", add(edge("a", "a", "b"), edgeType("ab", "A", "B"))),
        EDIT("group id taken", add(G("a"), Group::root())),
        EDIT("node type in use", delete_(NT("A"))),
        EDIT("absent edge", delete_(E("absent"))),
        EDIT("value on an absent element", set(N("absent"), Attributes::Node::label().attribute(std::string("x")))),
        EDIT("group into itself", addTo(G("g"), G("g"))),
        EDIT("edge type that does not fit", add(edge("f", "a", "b"), edgeType("ac", "A", "C"))),
    };
}

#undef EDIT

TEST(ZGraphCopyOnWrite, EditsOfACopyAndOfItsOriginalStayApart) {
    const ZGraph fresh = sample();
    const Attribute label = Attributes::Node::label().attribute(std::string("y"));
    for (const Edit& e : edits()) {
        SCOPED_TRACE(e.name);
        const ZGraph expected = e.inPlace(sample());
        ASSERT_NE(expected, fresh) << "the edit changes nothing";
        ASSERT_TRUE(invariantsHold(expected));

        // A copying edit of a graph that shares everything with another.
        ZGraph original = sample();
        const ZGraph copy = original;
        const ZGraph copied = e.copying(copy);
        EXPECT_EQ(copied, expected);
        EXPECT_TRUE(invariantsHold(copied));
        EXPECT_EQ(copy, fresh);
        EXPECT_EQ(original, fresh);

        // An in-place edit of the copy, then of the original: each leaves the other as it was.
        ZGraph edited = e.inPlace(ZGraph(copy));
        EXPECT_EQ(edited, expected);
        EXPECT_EQ(copy, fresh);
        original = e.inPlace(std::move(original));
        EXPECT_EQ(original, expected);
        EXPECT_EQ(copy, fresh);

        // Editing one of two graphs that share what the edit made.
        const ZGraph later = original.add(N("y"), NT("A"), Group::root()).set(N("y"), label);
        EXPECT_EQ(original, expected);
        EXPECT_EQ(edited, expected);
        EXPECT_TRUE(later.has(N("y")));
        for (const ZGraph* g : std::initializer_list<const ZGraph*>{&copy, &edited, &original, &later})
            EXPECT_TRUE(invariantsHold(*g));
    }
}

TEST(ZGraphCopyOnWrite, FailedEditsOfASharedGraphChangeNeitherGraph) {
    const ZGraph fresh = sample();
    for (const Edit& e : failingEdits()) {
        SCOPED_TRACE(e.name);
        const ZGraph original = sample();
        ZGraph copy = original;
        EXPECT_THROW((void)e.copying(copy), ZError);
        EXPECT_THROW((void)e.inPlace(std::move(copy)), ZError);
        EXPECT_EQ(copy, fresh);
        EXPECT_EQ(original, fresh);
        EXPECT_TRUE(invariantsHold(copy));
        EXPECT_TRUE(invariantsHold(original));
        // And the graph that failed still takes edits as a fresh one does.
        const ZGraph after = std::move(copy).add(N("x"), NT("A"));
        EXPECT_EQ(after, sample().add(N("x"), NT("A")));
        EXPECT_TRUE(invariantsHold(after));
    }
}

// The addresses of the six collections: equal addresses are the same, shared collection.
struct Collections {
    const void* instances;
    const void* metagraph;
    const void* nodeTypes;
    const void* edgeTypes;
    const void* store;
    const void* groups;
};

Collections collections(const ZGraph& g) {
    const TypedGraph& t = g.typedGraph();
    return {&t.graph(), &t.metagraph(), &t.nodeTypeMapping(), &t.edgeTypeMapping(), &g.ads(), &g.groupStructure()};
}

// Which collections the two graphs hold in common, in the order of `Collections`, as "s" for
// shared and "-" for not.
std::string shared(const ZGraph& a, const ZGraph& b) {
    const Collections x = collections(a);
    const Collections y = collections(b);
    std::string out;
    for (auto [p, q] : {std::pair{x.instances, y.instances}, {x.metagraph, y.metagraph}, {x.nodeTypes, y.nodeTypes},
                        {x.edgeTypes, y.edgeTypes}, {x.store, y.store}, {x.groups, y.groups}})
        out += p == q ? 's' : '-';
    return out;
}

TEST(ZGraphCopyOnWrite, AnEditCopiesOnlyTheCollectionsItChanges) {
    const ZGraph g = sample();
    // instances, metagraph, node types, edge types, store, groups
    EXPECT_EQ(shared(g, ZGraph(g)), "ssssss");
    EXPECT_EQ(shared(g, g.add(N("x"), NT("A"))), "-s-s-s");
    EXPECT_EQ(shared(g, g.add(N("x"), NT("A"), G("g"))), "-s-s--");
    EXPECT_EQ(shared(g, g.add(edge("f", "a", "b2"), edgeType("ab", "A", "B"))), "-ss--s");
    EXPECT_EQ(shared(g, g.add(NT("X"))), "s-ss-s");
    EXPECT_EQ(shared(g, g.add(G("h"), G("g"))), "ssss--");
    EXPECT_EQ(shared(g, g.set(N("a"), Attributes::Node::label().attribute(std::string("x")))), "ssss-s");
    EXPECT_EQ(shared(g, g.addTo(G("g"), N("a"))), "sssss-");
    EXPECT_EQ(shared(g, g.setEdgeType(E("e"), ET("ab2"))), "sss-ss");
    EXPECT_EQ(shared(g, g.add(Notation(NotationId("IBIS")))), "ssssss");
}

TEST(ZGraphCopyOnWrite, InPlaceEditsOfAGraphThatSharesNothingCopyNothing) {
    ZGraph g = sample();
    const Collections before = collections(g);
    g = std::move(g).add(N("x"), NT("A"), G("g"));
    g = std::move(g).add(edge("f", "a", "b2"), edgeType("ab", "A", "B"));
    g = std::move(g).add(NT("X")).add(edgeType("xa", "X", "A")).add(G("h"), G("g"));
    g = std::move(g).set(N("x"), Attributes::Node::label().attribute(std::string("x")));
    g = std::move(g).delete_(N("b")).delete_(ET("xa")).delete_(G("h"));
    EXPECT_TRUE(invariantsHold(g));
    const Collections after = collections(g);
    EXPECT_EQ(after.instances, before.instances);
    EXPECT_EQ(after.metagraph, before.metagraph);
    EXPECT_EQ(after.nodeTypes, before.nodeTypes);
    EXPECT_EQ(after.edgeTypes, before.edgeTypes);
    EXPECT_EQ(after.store, before.store);
    EXPECT_EQ(after.groups, before.groups);
}

TEST(ZGraphCopyOnWrite, KeptVersionsOfADocumentStayAsTheyWere) {
    // g = g.add(...) in a loop, keeping every tenth version.
    std::vector<ZGraph> kept;
    ZGraph g = ZGraph().add(NT("T")).add(edgeType("next", "T", "T"));
    for (int i = 0; i < 60; ++i) {
        g = g.add(NodeId("n" + std::to_string(i)), NT("T"), Group::root());
        if (i > 0)
            g = g.add(Edge(EdgeId("e" + std::to_string(i)), NodeId("n" + std::to_string(i - 1)),
                           NodeId("n" + std::to_string(i))),
                      edgeType("next", "T", "T"));
        ASSERT_TRUE(invariantsHold(g)) << "step " << i;
        if (i % 10 == 9)
            kept.push_back(g);
    }
    for (std::size_t k = 0; k < kept.size(); ++k) {
        EXPECT_TRUE(invariantsHold(kept[k])) << "version " << k;
        const std::size_t nodes = 10 * (k + 1);
        EXPECT_EQ(kept[k].nodes().size(), nodes);
        EXPECT_EQ(kept[k].edges().size(), nodes - 1);
        EXPECT_EQ(kept[k].getRootContent().nodes.size(), nodes);
        EXPECT_EQ(kept[k].nextItemOrder(), static_cast<std::int64_t>(2 * nodes));
    }
}

} // namespace
