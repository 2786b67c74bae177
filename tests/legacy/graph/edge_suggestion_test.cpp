/*
 * Tests the rules that decide which edges and node-type changes are allowed. The rules depend on
 * the node types' multiplicity bounds and suggested types and on the document's two switches,
 * careAboutMultiplicity and careAboutRecommendations. Pair supplies a document with types S and T,
 * where S suggests T as outgoing, and one node of each. Every case builds a fresh Pair, then
 * adjusts bounds, suggestions or switches before asking. The tests cover adding edges, type
 * changes, proposals, validation, reversal and splitting (including that a split offer applies in
 * one undo step), then the helpers for ends, type names, shared clusters and drawing order.
 */
#include "legacy/graph/edge_suggestion.hpp"

#include "legacy/graph/graph_operations.hpp"
#include "legacy/graph/neighbourhood.hpp"
#include "legacy/model/basics_notation.hpp"
#include "suggestion_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

using namespace ZembrelDataModel;
using zgtest::labels;
using zgtest::sorted;
using zgtest::SuggestionDocument;

namespace {

using Types = std::vector<NodeType*>;

// Source type S recommending target type T; a node of each.
struct Pair : SuggestionDocument {
    // The node members are declared after the types they use, because initialisers run in
    // declaration order.
    NodeType& s = type("S");
    NodeType& t = type("T");
    Node& from = node(&s);
    Node& to = node(&t);

    // The single recommendation every case starts from: T may follow S. Nothing else is
    // recommended until a test adds it.
    Pair() { s.addSuggestedOutgoingType(t); }
    /// A node of the type that belongs to no document.
    Node& homeless(NodeType& type) {
        // The node is inserted into the context and given a uid and a type but never attached to
        // the database, so its type has a document while the node has none.
        Node& n = insertObject<Node>(context());
        n.setUid(database().nextNodeID());
        n.setNodeType(&type);
        return n;
    }
};

} // namespace

// Rule A: the bound of the node's own type and its stored recommendation of the other type.
TEST(EdgeSuggestion, OneMoreEdgeFromOrToATypeNeedsRoomAndARecommendation) {
    // upper serves as both T's incoming and S's outgoing bound, with -1 for no bound. edges is how
    // many edges to and from already have.
    struct Case {
        const char* what;
        std::int64_t upper;
        int edges;
        bool recommended;
        bool careMultiplicity, careRecommendations;
        bool expected;
    };
    for (const Case& c : {
             // Switching off one check lifts only that check: "bound 0, multiplicity ignored"
             // passes, but "bound reached, recommendations ignored" still fails on the bound.
             Case{"no bound", -1, 5, true, true, true, true},
             Case{"bound 0", 0, 0, true, true, true, false},
             Case{"bound 0, multiplicity ignored", 0, 0, true, false, true, true},
             Case{"room left", 2, 1, true, true, true, true},
             Case{"bound reached", 2, 2, true, true, true, false},
             Case{"not recommended", -1, 0, false, true, true, false},
             Case{"not recommended, ignored", -1, 0, false, true, false, true},
             Case{"bound reached, recommendations ignored", 1, 1, true, true, false, false},
         }) {
        Pair g;
        g.database().setCareAboutMultiplicity(c.careMultiplicity);
        g.database().setCareAboutRecommendations(c.careRecommendations);
        // Only the cases about recommendation remove the one stored suggestion.
        if (!c.recommended) g.s.removeSuggestedOutgoingType(g.t);
        g.t.setIncomingMultiplicityUpper(c.upper);
        g.s.setOutgoingMultiplicityUpper(c.upper);
        // Existing edges use nodes of Other, so they fill the bounds without being S–T edges.
        NodeType& other = g.type("Other");
        // Each round adds one edge into to and one out of from. With upper 2, for example, two
        // rounds leave no room, while one round leaves room.
        for (int i = 0; i < c.edges; ++i) {
            (void)g.edge(&g.node(&other), &g.to);
            (void)g.edge(&g.from, &g.node(&other));
        }
        // Both questions share one expected answer: can to take one more edge from an S, and can
        // from send one more edge to a T.
        EXPECT_EQ(canAddIncoming(g.to, g.s), c.expected) << c.what;
        EXPECT_EQ(canAddOutgoing(g.from, g.t), c.expected) << c.what;
    }
    // A typeless node takes nothing; a node without document has bounds and recommendations
    // enforced even when its type's document switched them off.
    Pair g;
    g.database().setCareAboutMultiplicity(false);
    g.database().setCareAboutRecommendations(false);
    // A typeless node is refused even with both switches off.
    EXPECT_FALSE(canAddIncoming(g.node(nullptr), g.s));
    // loose is of type T but outside the document, so the switched-off settings do not reach it:
    // S→T is allowed, T→T is not, and once T's incoming bound is 0, S→T fails too.
    Node& loose = g.homeless(g.t);
    EXPECT_TRUE(canAddIncoming(loose, g.s));
    EXPECT_FALSE(canAddIncoming(loose, g.t));
    g.t.setIncomingMultiplicityUpper(0);
    EXPECT_FALSE(canAddIncoming(loose, g.s));
    // The document's own T node accepts an unrecommended T, because both switches are off.
    EXPECT_TRUE(canAddIncoming(g.to, g.t)) << "the document's node: both switched off";
}

// Rules B and C: room, and anything recommended at all (a junctor's passed-on suggestions count).
TEST(EdgeSuggestion, AnyMoreEdgesAndEdgesToItself) {
    Pair g;
    // With no type named, from may send because S recommends something after it, but no type names
    // S as its follower, so nothing may enter from; to is the reverse.
    EXPECT_TRUE(canAddOutgoing(g.from));
    EXPECT_FALSE(canAddIncoming(g.from)) << "nothing recommended before S";
    EXPECT_TRUE(canAddIncoming(g.to));
    EXPECT_FALSE(canAddOutgoing(g.to));
    // With recommendations off, to may send until T's outgoing bound becomes 0; switching off
    // multiplicity then allows it again.
    g.database().setCareAboutRecommendations(false);
    EXPECT_TRUE(canAddOutgoing(g.to));
    g.t.setOutgoingMultiplicityUpper(0);
    EXPECT_FALSE(canAddOutgoing(g.to));
    g.database().setCareAboutMultiplicity(false);
    EXPECT_TRUE(canAddOutgoing(g.to));
    // A typeless node can never send.
    EXPECT_FALSE(canAddOutgoing(g.node(nullptr)));

    // A junctor without a recommendation of its own passes on its predecessor's.
    Pair j;
    // The junctor node first has no suggestion to pass on and cannot send; after an edge from an S
    // node it takes on S's suggestion and can.
    NodeType& junctor = j.junctorType("J");
    Node& n = j.node(&junctor);
    EXPECT_FALSE(canAddOutgoing(n));
    (void)j.edge(&j.from, &n);
    EXPECT_TRUE(canAddOutgoing(n));

    // To itself: room both ways and the type recommended before itself.
    Pair self;
    EXPECT_FALSE(canAddEdgeToSelf(self.from));
    // The call must make S recommended before itself; a self edge also needs room, and an incoming
    // bound of 0 on S removes that room.
    self.s.canBeItsOwnPredecessorAndSuccessor();
    EXPECT_TRUE(canAddEdgeToSelf(self.from));
    self.s.setIncomingMultiplicityUpper(0);
    EXPECT_FALSE(canAddEdgeToSelf(self.from));
    EXPECT_FALSE(canAddEdgeToSelf(self.node(nullptr)));
}

// Rule D.
TEST(EdgeSuggestion, ChangingANodesType) {
    Pair g;
    NodeType& alternative = g.type("Alternative");
    NodeType& unlabelled = g.unlabelledType();
    // T's one predecessor S recommends T and Alternative after it.
    g.s.addSuggestedOutgoingType(alternative);
    (void)g.edge(&g.from, &g.to);
    // to has a predecessor whose type recommends other types, so a change can be offered.
    EXPECT_TRUE(canChangeNodeType(g.to));
    // changeNodeType returns false and keeps the old type when the new type is unlabelled.
    EXPECT_FALSE(changeNodeType(g.to, unlabelled));
    EXPECT_EQ(g.to.nodeType(), &g.t) << "an unlabelled type is refused";
    // S is not among the types S recommends, yet the change succeeds: changeNodeType does not
    // check the given type against the recommendations.
    EXPECT_TRUE(changeNodeType(g.to, g.s)) << "the caller offers the recommended ones";
    EXPECT_EQ(g.to.nodeType(), &g.s);

    // Nothing recommended: only a document that does not care allows the change.
    Node& alone = g.node(&g.t);
    // alone has no predecessor, so no type is recommended for it; the query and the change both
    // refuse until recommendations are switched off.
    EXPECT_FALSE(canChangeNodeType(alone));
    EXPECT_FALSE(changeNodeType(alone, alternative));
    g.database().setCareAboutRecommendations(false);
    EXPECT_TRUE(canChangeNodeType(alone));
    EXPECT_TRUE(changeNodeType(alone, alternative));
    EXPECT_FALSE(canChangeNodeType(g.node(nullptr))) << "no offer without a type";
}

// Rule E, in its order.
TEST(EdgeSuggestion, WhichEdgesMayBeProposed) {
    // Each case changes only the fresh Pair passed to ask, so cases stay independent.
    struct Case {
        const char* what;
        std::function<bool(Pair&)> ask;
        bool expected;
    };
    const Case cases[] = {
        {"recommended pair", [](Pair& g) { return canSuggest(g.from, g.to); }, true},
        {"not recommended", [](Pair& g) { return canSuggest(g.to, g.from); }, false},
        {"other document",
         [](Pair& g) {
             // other is a separate document, and a pair spanning two documents is not proposed.
             Pair other;
             return canSuggest(g.from, other.to);
         },
         false},
        {"itself, recommendations off",
         [](Pair& g) {
             g.database().setCareAboutRecommendations(false);
             // Even with recommendations off, an edge from a node to itself is not proposed here.
             return canSuggest(g.from, g.from);
         },
         false},
        {"existing edge, recommendations off",
         [](Pair& g) {
             (void)g.edge(&g.from, &g.to);
             g.database().setCareAboutRecommendations(false);
             // With recommendations off, an existing edge no longer blocks a proposal; with them
             // on it does, and an edge in the opposite direction does not block one.
             return canSuggest(g.from, g.to);
         },
         true},
        {"existing edge",
         [](Pair& g) {
             (void)g.edge(&g.from, &g.to);
             return canSuggest(g.from, g.to);
         },
         false},
        {"existing edge the other way",
         [](Pair& g) {
             (void)g.edge(&g.to, &g.from);
             return canSuggest(g.from, g.to);
         },
         true},
        {"typeless target", [](Pair& g) { return canSuggest(g.from, g.node(nullptr)); }, false},
        {"Basics target, bound 0",
         [](Pair& g) {
             g.s.setOutgoingMultiplicityUpper(0);
             // Pairs involving the Basics types (note, generic) are proposed despite a bound of 0
             // or no recommendation, but an existing edge to one still blocks a proposal.
             return canSuggest(g.from, g.node(&g.database().getNoteNodeType()));
         },
         true},
        {"Basics source, nothing recommended",
         [](Pair& g) { return canSuggest(g.node(&g.database().getGenericNodeType()), g.from); }, true},
        {"Basics target, existing edge",
         [](Pair& g) {
             Node& note = g.node(&g.database().getNoteNodeType());
             (void)g.edge(&g.from, &note);
             return canSuggest(g.from, note);
         },
         false},
        {"bound of the target reached",
         [](Pair& g) {
             g.t.setIncomingMultiplicityUpper(0);
             // A full incoming bound on T blocks the otherwise recommended pair.
             return canSuggest(g.from, g.to);
         },
         false},
        {"both without document",
         [](Pair& g) { return canSuggest(g.homeless(g.s), g.homeless(g.t)); }, true},
    };
    for (const Case& c : cases) {
        Pair g;
        EXPECT_EQ(c.ask(g), c.expected) << c.what;
    }
}

// Rule F.
TEST(EdgeSuggestion, WhetherAnEdgeFollowsTheRules) {
    struct Case {
        const char* what;
        std::function<Edge&(Pair&)> make;
        bool expected;
    };
    const Case cases[] = {
        {"recommended", [](Pair& g) -> Edge& { return g.edge(&g.from, &g.to); }, true},
        {"not recommended", [](Pair& g) -> Edge& { return g.edge(&g.to, &g.from); }, false},
        {"not recommended, recommendations off",
         [](Pair& g) -> Edge& {
             // With recommendations off, an unrecommended edge passes.
             g.database().setCareAboutRecommendations(false);
             return g.edge(&g.to, &g.from);
         },
         true},
        {"no document",
         [](Pair& g) -> Edge& {
             // Detaching the edge from its database makes it pass even though its ends are
             // unrecommended.
             Edge& e = g.edge(&g.to, &g.from);
             e.setDatabase(nullptr);
             return e;
         },
         true},
        {"missing end", [](Pair& g) -> Edge& { return g.edge(&g.from, nullptr); }, false},
        {"typeless end", [](Pair& g) -> Edge& { return g.edge(&g.from, &g.node(nullptr)); }, false},
        {"not recommended, end usable everywhere",
         [](Pair& g) -> Edge& {
             // Usability always on the source type, or meta on the target type, excuses a missing
             // recommendation but not a broken bound, as the next case shows.
             g.s.setUsability(NodeUsability::always);
             return g.edge(&g.to, &g.from);
         },
         true},
        {"not recommended, annotation end",
         [](Pair& g) -> Edge& {
             g.t.setUsability(NodeUsability::meta);
             return g.edge(&g.to, &g.from);
         },
         true},
        {"end usable everywhere, multiplicity error",
         [](Pair& g) -> Edge& {
             g.s.setUsability(NodeUsability::always);
             // T's outgoing bound of 0 is broken by this very edge leaving to.
             g.t.setOutgoingMultiplicityUpper(0);
             return g.edge(&g.to, &g.from);
         },
         false},
        {"recommended, source bound broken",
         [](Pair& g) -> Edge& {
             g.s.setOutgoingMultiplicityUpper(0);
             return g.edge(&g.from, &g.to);
         },
         false},
        {"recommended, target lower bound unmet",
         [](Pair& g) -> Edge& {
             // A lower bound of 2 on T's incoming edges is unmet with only this one edge, so even
             // a recommended edge fails.
             g.t.setIncomingMultiplicityLower(2);
             return g.edge(&g.from, &g.to);
         },
         false},
    };
    for (const Case& c : cases) {
        Pair g;
        // isSuggested judges the edge that make has already created.
        EXPECT_EQ(isSuggested(c.make(g)), c.expected) << c.what;
    }
}

// Rule G: the reversed edge must fit both bounds and recommendations.
TEST(EdgeSuggestion, ReversingAnEdge) {
    struct Case {
        const char* what;
        bool backRecommended;
        std::int64_t bound; // incoming of S and outgoing of T
        bool careMultiplicity, careRecommendations;
        bool expected;
    };
    for (const Case& c : {
             Case{"recommended both ways", true, -1, true, true, true},
             Case{"only this way", false, -1, true, true, false},
             Case{"only this way, recommendations off", false, -1, true, false, true},
             Case{"bound 0", true, 0, true, true, false},
             Case{"bound 0, multiplicity off", true, 0, false, true, true},
             Case{"only this way, multiplicity off", false, -1, false, true, false},
         }) {
        Pair g;
        // The reversed edge runs T→S, so it needs T to recommend S and room in S's incoming and
        // T's outgoing bounds, both set to bound.
        if (c.backRecommended) g.t.addSuggestedOutgoingType(g.s);
        g.s.setIncomingMultiplicityUpper(c.bound);
        g.t.setOutgoingMultiplicityUpper(c.bound);
        g.database().setCareAboutMultiplicity(c.careMultiplicity);
        g.database().setCareAboutRecommendations(c.careRecommendations);
        // Multiplicity off cannot make up for a missing back recommendation, while recommendations
        // off can.
        EXPECT_EQ(canChangeDirection(g.edge(&g.from, &g.to)), c.expected) << c.what;
    }
    Pair g;
    // An edge without a target cannot be reversed.
    EXPECT_FALSE(canChangeDirection(g.edge(&g.from, nullptr)));
}

// Rules H, I and K: the split types and the offers.
TEST(EdgeSuggestion, SplitTypesAndOffers) {
    Pair g;
    NodeType& x = g.type("X");
    NodeType& y = g.type("Y");
    NodeType& z = g.type("Z");
    // S recommends X, Y and Z after it, while T accepts only Y and X before it, so Z drops out of
    // the split types.
    g.s.addSuggestedOutgoingTypes({&x, &y, &z});
    g.t.addSuggestedIncomingTypes({&y, &x});
    Edge& e = g.edge(&g.from, &g.to);
    EXPECT_EQ(potentialSplitNodeTypes(e), (Types{&x, &y})) << "in the source's order";
    EXPECT_TRUE(canSplit(e));
    // An edge without a target has no split types and cannot be split, and neither can an edge
    // with a typeless target.
    Edge& open = g.edge(&g.from, nullptr);
    EXPECT_TRUE(potentialSplitNodeTypes(open).empty());
    EXPECT_FALSE(canSplit(open));
    EXPECT_FALSE(canSplit(g.edge(&g.from, &g.node(nullptr))));

    // With necessaryCondition set, the offer lists the or-junctor type after X and Y.
    g.database().setLogic(GraphLogic::necessaryCondition);
    NodeType& orJunctor = g.database().getOrJunctorNodeType();
    const auto offer = potentialSplitSelectable(e);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->recommended(), (Types{&x, &y, &orJunctor}));
    // The single-edge offer carries the document's domains, no starting domain, the document's
    // care switch and logic, and an action to run on selection.
    EXPECT_EQ(offer->domains(), g.database().domains().asArray());
    EXPECT_EQ(offer->startingDomain(), nullptr);
    EXPECT_TRUE(offer->careAboutRecommendations());
    EXPECT_EQ(offer->logic(), GraphLogic::necessaryCondition);
    EXPECT_TRUE(offer->onSelection());
    Edge& homeless = g.edge(&g.from, &g.to);
    // An edge detached from its database gets no offer at all.
    homeless.setDatabase(nullptr);
    EXPECT_EQ(potentialSplitSelectable(homeless), nullptr);

    // Several edges: what splits every one of them; the first edge's document and notation.
    Node& other = g.node(&g.t);
    Edge& second = g.edge(&g.from, &other);
    // Removing X from T's suggestions leaves Y as the only type that splits both e and second.
    g.t.removeSuggestedIncomingType(x);
    const auto both = potentialSplitSelectable(std::vector<Edge*>{&e, &second});
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->recommended(), (Types{&y, &orJunctor}));
    // Unlike the single-edge offer, this one has a starting domain and no selection action.
    EXPECT_EQ(both->startingDomain(), &g.ibis);
    EXPECT_FALSE(both->onSelection());
    // An empty list gets no offer, and adding the open edge removes every split type, leaving only
    // the junctor.
    EXPECT_EQ(potentialSplitSelectable(std::vector<Edge*>{}), nullptr);
    EXPECT_TRUE(potentialSplitSelectable(std::vector<Edge*>{&e, &open})->recommended() == Types{&orJunctor});
    // The first edge without a document: no notations, recommendations cared for, no logic.
    const auto bare = potentialSplitSelectable(std::vector<Edge*>{&homeless});
    EXPECT_TRUE(bare->domains().empty());
    EXPECT_TRUE(bare->careAboutRecommendations());
    EXPECT_EQ(bare->logic(), GraphLogic::noLogic);
}

TEST(EdgeSuggestion, SplittingPutsTheNodeIntoTheEdgeInOneStep) {
    Pair g;
    NodeType& x = g.type("X");
    Cluster& cluster = g.cluster();
    // Both ends sit in one cluster, to show that the new node still goes into none.
    g.from.setCluster(&cluster);
    g.to.setCluster(&cluster);
    Edge& e = g.edge(&g.from, &g.to);
    const auto offer = potentialSplitSelectable(e);
    // closeStep ends the setup step, so the undo below reverses only the split; the counts are
    // taken after it.
    g.closeStep();
    const std::size_t nodes = g.count("Node");
    const std::size_t edges = g.count("Edge");
    // Choosing X performs the split: one new node of type X and one new edge. e now starts at the
    // new node, and the new edge joins from to it.
    offer->onSelection()(x);
    EXPECT_EQ(g.count("Node"), nodes + 1);
    EXPECT_EQ(g.count("Edge"), edges + 1);
    Node* middle = e.nodeFrom();
    ASSERT_NE(middle, &g.from);
    EXPECT_EQ(middle->nodeType(), &x);
    EXPECT_EQ(e.nodeTo(), &g.to);
    EXPECT_NE(Edge::existing(g.from, *middle), nullptr);
    EXPECT_EQ(middle->cluster(), nullptr) << "the new node goes into no cluster";
    // false means the split closed the undo group it used.
    EXPECT_EQ(g.database().withinUndoGroup(), false);
    // One undo removes both new objects and gives e back its old source.
    g.undo();
    EXPECT_EQ(g.count("Node"), nodes);
    EXPECT_EQ(g.count("Edge"), edges);
    EXPECT_EQ(e.nodeFrom(), &g.from);

    // An edge lacking an end is left alone.
    Edge& open = g.edge(&g.from, nullptr);
    const auto openOffer = potentialSplitSelectable(open);
    // Selecting the offer for an edge without a target creates nothing.
    openOffer->onSelection()(x);
    EXPECT_EQ(g.count("Node"), nodes);
}

// When the edge from the source to the new node cannot be made, the edge stays as it was and the
// new node stays unconnected, in the same undo step.
TEST(EdgeSuggestion, AFailedSplitKeepsTheEdge) {
    Pair g;
    NodeType& x = g.type("X");
    Edge& e = g.edge(&g.from, &g.to);
    const auto offer = potentialSplitSelectable(e);
    // The counter is set after the offer is built, so only the split's edge creation meets it.
    g.database().setCountEdges(std::numeric_limits<std::int64_t>::max()); // no edge can be numbered
    g.closeStep();
    const std::size_t nodes = g.count("Node");
    offer->onSelection()(x);
    EXPECT_EQ(e.nodeFrom(), &g.from) << "the source keeps its connection to the target";
    EXPECT_EQ(e.nodeTo(), &g.to);
    // The node the split made remains, and one undo removes it.
    EXPECT_EQ(g.count("Node"), nodes + 1);
    EXPECT_EQ(g.database().withinUndoGroup(), false);
    g.undo();
    EXPECT_EQ(g.count("Node"), nodes);
}

TEST(EdgeSuggestion, EndsNamesClustersAndOrder) {
    Pair g;
    NodeType& unlabelled = g.unlabelledType();
    Edge& full = g.edge(&g.from, &g.to);
    Edge& noSource = g.edge(nullptr, &g.to);
    Edge& noTarget = g.edge(&g.from, nullptr);
    // A typeless node and an unlabelled-type node both give empty type names.
    Edge& typeless = g.edge(&g.node(nullptr), &g.node(&unlabelled));
    struct Case {
        Edge* edge;
        std::vector<Node*> ends;
        std::string from, to;
    };
    // connectedNodes lists only the ends that exist, source first, and a missing end gives an
    // empty type name.
    for (const Case& c : {Case{&full, {&g.from, &g.to}, "S", "T"}, Case{&noSource, {&g.to}, "", "T"},
                          Case{&noTarget, {&g.from}, "S", ""},
                          Case{&typeless, {typeless.nodeFrom(), typeless.nodeTo()}, "", ""}}) {
        EXPECT_EQ(connectedNodes(*c.edge), c.ends) << c.edge->description();
        EXPECT_EQ(fromNodeTypeName(*c.edge), c.from);
        EXPECT_EQ(toNodeTypeName(*c.edge), c.to);
    }

    // Edges inside one cluster have it; an edge across clusters has none.
    Cluster& inner = g.cluster();
    Cluster& outer = g.cluster();
    Node& a = g.node(&g.s, &inner);
    Node& b = g.node(&g.t, &inner);
    Node& c = g.node(&g.t, &outer);
    Edge& ab = g.edge(&a, &b);
    Edge& ba = g.edge(&b, &a);
    Edge& ac = g.edge(&a, &c);
    // cluster returns the cluster holding both ends of every edge given, and null once any edge
    // crosses clusters.
    EXPECT_EQ(cluster(ab), &inner);
    EXPECT_EQ(cluster(std::vector<Edge*>{&ab, &ba}), &inner);
    EXPECT_EQ(cluster(std::vector<Edge*>{&ab, &ac}), nullptr);

    // Stable by drawing order.
    full.setDrawingOrder(3);
    noSource.setDrawingOrder(1);
    noTarget.setDrawingOrder(3);
    typeless.setDrawingOrder(-2);
    EXPECT_EQ(sortedByDrawingOrder(std::vector<Edge*>{&full, &noSource, &noTarget, &typeless}),
              (std::vector<Edge*>{&typeless, &noSource, &full, &noTarget}));
    EXPECT_EQ(sortedByDrawingOrder(std::vector<Edge*>{&noTarget, &full}), (std::vector<Edge*>{&noTarget, &full}));
}
