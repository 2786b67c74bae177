/*
 * Checks how node types recommend neighbour types and how those recommendations turn into edits
 * and selection offers. SuggestionDocument builds types, nodes, edges and clusters; the tests ask
 * suggested() and its list forms what a node or type recommends, follow junctors to the real nodes
 * around them, create neighbour nodes with createNew*Node and addSuccessor/addPredeccessor, and
 * finally build the nodeTypeSelectable offers whose onSelection callbacks perform those edits.
 * FailingEdges makes edge creation throw, so the removal of half-made nodes can be observed.
 */
#include "legacy/graph/node_type_suggestion.hpp"

#include "legacy/model/basics_notation.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "graph_operations_fixture.hpp"
#include "suggestion_fixture.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ZembrelDataModel;
using zgtest::labels;
using zgtest::sorted;
using zgtest::SuggestionDocument;

namespace {

using Dir = DirectedGraphDirection;
using Types = std::vector<NodeType*>;

// A cluster seen as a graph whose edge creation fails, for the new-node edits.
class FailingEdges : public zgtest::ClusterPart {
public:
    using ClusterPart::ClusterPart;
    // The throw comes after the new node has been inserted, so the caller has to remove that node
    // again; the failing-edge test counts nodes to check this.
    Edge& createNewEdge(Node&, Node&) override { throw std::runtime_error("no edges here"); }
};

} // namespace

TEST(NodeTypeSuggestion, NodesAndTypesAnswerTheSameQuestions) {
    // Node and NodeType both satisfy the concept, so the same free functions take either: a type
    // answers for itself, a node through its type.
    static_assert(ControlPreSuccessors<Node> && ControlPreSuccessors<NodeType>);
    SuggestionDocument doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    a.addSuggestedOutgoingType(b);
    Node& typed = doc.node(&a);
    Node& typeless = doc.node(nullptr);
    EXPECT_EQ(nodeType(typed), &a);
    EXPECT_EQ(nodeType(a), &a);
    EXPECT_EQ(typed.domain(), &doc.ibis);
    EXPECT_EQ(suggested(typed, Dir::outgoing), Types{&b});
    EXPECT_EQ(suggested(a, Dir::outgoing), Types{&b});
    // Recommending B after A is also visible from B's side, where A becomes an incoming
    // suggestion.
    EXPECT_EQ(suggested(b, Dir::incoming), Types{&a});

    // A typeless node recommends nothing and has no notation.
    EXPECT_EQ(nodeType(typeless), nullptr);
    // The domain comes through the node's type, so a typeless node has none.
    EXPECT_EQ(typeless.domain(), nullptr);
    EXPECT_TRUE(suggested(typeless, Dir::outgoing).empty());
    EXPECT_TRUE(suggested(typeless, Dir::incoming).empty());
    EXPECT_TRUE(suggestedSuggestedOutgoing(typeless).empty());
}

// The intersection over several values: none given is the empty set; one value with nothing
// recommended empties it.
TEST(NodeTypeSuggestion, ListsOfValuesIntersectTheirSuggestions) {
    SuggestionDocument doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    NodeType& x = doc.type("X");
    NodeType& y = doc.type("Y");
    a.addSuggestedOutgoingTypes({&x, &y});
    b.addSuggestedOutgoingType(y);
    struct Case {
        std::vector<NodeType*> values;
        Types expected;
    };
    NodeType& bare = doc.type("Bare");
    // No values give the empty set; A alone gives X and Y; A with B keeps only Y in either order;
    // A with Bare, which recommends nothing, gives the empty set. sorted makes the comparison
    // ignore the order returned.
    for (const Case& c : {Case{{}, {}}, Case{{&a}, {&x, &y}}, Case{{&a, &b}, {&y}}, Case{{&b, &a}, {&y}},
                          Case{{&a, &bare}, {}}}) {
        EXPECT_EQ(sorted(suggestedOutgoing(c.values)), sorted(c.expected)) << testing::PrintToString(labels(c.values));
    }
    Node& na = doc.node(&a);
    Node& nb = doc.node(&b);
    // Nodes are reduced to their types, so nodes of A and B give the same Y as the types do.
    EXPECT_EQ(suggestedOutgoing(std::vector<Node*>{&na, &nb}), Types{&y});
    EXPECT_EQ(suggestedIncoming(std::vector<const NodeType*>{&y}), sorted(Types{&a, &b}));
}

TEST(NodeTypeSuggestion, NeighboursPossibleTypesAreNoneWithoutNeighboursAndEmptyForATypeWithout) {
    SuggestionDocument doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    a.addSuggestedOutgoingType(b);
    Node& alone = doc.node(&a);
    // Without incoming edges there are no predecessors, so the answer is nullopt rather than an
    // empty list; the type-level query returns a plain list instead.
    EXPECT_FALSE(alone.predecessorsPossibleSuccessorsTypes().has_value());
    EXPECT_FALSE(alone.successorsPossiblePredecessorTypes().has_value());
    EXPECT_TRUE(b.successorsPossiblePredecessorTypes().empty());
    Node& after = doc.node(&b);
    (void)doc.edge(&alone, &after);
    // The single predecessor is of type A, whose outgoing recommendation is B.
    EXPECT_EQ(after.predecessorsPossibleSuccessorsTypes(), Types{&b});
    // An edge whose source is gone is no predecessor.
    Node& orphan = doc.node(&b);
    (void)doc.edge(nullptr, &orphan);
    // The source-less edge yields no predecessor node, so the result is nullopt, as for a lone
    // node.
    EXPECT_FALSE(orphan.predecessorsPossibleSuccessorsTypes().has_value());
}

// A junctor passes its predecessors' suggestions on; without predecessors it has its type's own,
// with only source-less edges nothing; cycles and long chains end.
TEST(NodeTypeSuggestion, JunctorsPassSuggestionsThrough) {
    SuggestionDocument doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    NodeType& c = doc.type("C");
    NodeType& own = doc.type("Own");
    NodeType& junctor = doc.junctorType("J");
    a.addSuggestedOutgoingTypes({&b, &c});
    junctor.addSuggestedOutgoingType(own);

    Node& j1 = doc.node(&junctor);
    EXPECT_EQ(suggested(j1, Dir::outgoing), Types{&own}) << "no incoming edge: the type's own";

    Node& sourceless = doc.node(&junctor);
    (void)doc.edge(nullptr, &sourceless);
    EXPECT_TRUE(suggested(sourceless, Dir::outgoing).empty()) << "incoming edges without source";

    // a -> j2 -> j3: the chain passes A's suggestions on.
    Node& na = doc.node(&a);
    Node& j2 = doc.node(&junctor);
    Node& j3 = doc.node(&junctor);
    (void)doc.edge(&na, &j2);
    (void)doc.edge(&j2, &j3);
    // j3's predecessor is junctor j2, whose predecessor is the A node, so A's outgoing
    // recommendations B and C reach j3 through both junctors.
    EXPECT_EQ(sorted(suggested(j3, Dir::outgoing)), sorted(Types{&b, &c}));
    Node& after = doc.node(&b);
    (void)doc.edge(&j3, &after);
    // A real node after the chain sees the same B and C as its predecessors' possible successors.
    EXPECT_EQ(sorted(*after.predecessorsPossibleSuccessorsTypes()), sorted(Types{&b, &c}));

    // A cycle of junctors only.
    Node& k1 = doc.node(&junctor);
    Node& k2 = doc.node(&junctor);
    (void)doc.edge(&k1, &k2);
    (void)doc.edge(&k2, &k1);
    // Neither junctor ever reaches a non-junctor node, so the walk has to stop on revisiting and
    // gives empty lists both ways.
    EXPECT_TRUE(suggested(k1, Dir::outgoing).empty());
    EXPECT_TRUE(suggested(k2, Dir::incoming).empty());
}

TEST(NodeTypeSuggestion, ALongChainOfJunctorsAnswers) {
    SuggestionDocument doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    NodeType& junctor = doc.junctorType("J");
    a.addSuggestedOutgoingType(b);
    b.addSuggestedIncomingType(a);
    Node& first = doc.node(&a);
    Node* previous = &first;
    // 100 000 junctors between an A node and a B node; both answers below must come back through
    // the whole chain.
    for (int i = 0; i < 100'000; ++i) {
        Node& next = doc.node(&junctor);
        (void)doc.edge(previous, &next);
        previous = &next;
    }
    Node& last = doc.node(&b);
    (void)doc.edge(previous, &last);
    // The last junctor looks back through the chain to the A node and gets B.
    EXPECT_EQ(suggested(*previous, Dir::outgoing), Types{&b});
    // Asked for incoming types, the first junctor gets A, the type recommended before B.
    EXPECT_EQ(suggested(*first.outgoing().first()->nodeTo(), Dir::incoming), Types{&a});
}

TEST(NodeTypeSuggestion, TheTypesThatCouldStillBeRecommended) {
    SuggestionDocument doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    NodeType& c = doc.type("C");
    NodeType& elsewhere = doc.type("Elsewhere", &doc.domain("CRT"));
    a.addSuggestedOutgoingType(b);
    c.addSuggestedOutgoingType(a);
    // A, B and C are the notation's types and A already recommends B, so A and C remain; Elsewhere
    // is in the CRT domain and is never offered.
    EXPECT_EQ(sorted(suggestedSuggestedOutgoing(a)), sorted(Types{&a, &c}));
    // C already recommends A as a successor, so for incoming A and B remain.
    EXPECT_EQ(sorted(suggestedSuggestedIncoming(a)), sorted(Types{&a, &b}));
    Node& n = doc.node(&a);
    EXPECT_EQ(sorted(suggestedSuggestedOutgoing(n)), sorted(Types{&a, &c}));
    EXPECT_EQ(std::ranges::count(suggestedSuggestedOutgoing(n), &elsewhere), 0) << "another notation's type";
}

TEST(NodeTypeSuggestion, AddingToATypeRecommendsOnce) {
    SuggestionDocument doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    for (int i = 0; i < 2; ++i) {
        // Each call returns the added type even when it is already recommended; the asArray checks
        // below show the second round added no duplicate.
        EXPECT_EQ(addSuccessor(a, b), &b);
        EXPECT_EQ(addPredeccessor(a, b), &b);
    }
    EXPECT_EQ(a.suggestedOutgoing().asArray(), Types{&b});
    EXPECT_EQ(a.suggestedIncoming().asArray(), Types{&b});
}

TEST(NodeTypeSuggestion, NewNodesBeforeAndAfterJoinTheBasesClusterInOneStep) {
    SuggestionDocument doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    Cluster& cluster = doc.cluster();
    for (Cluster* in : {&cluster, static_cast<Cluster*>(nullptr)}) {
        for (const bool incoming : {true, false}) {
            Node& base = doc.node(&a, in);
            // Closes the undo step that made base, so the undo below can only take back what the
            // create call made.
            doc.closeStep();
            const std::size_t nodes = doc.count("Node");
            const std::size_t edges = doc.count("Edge");
            // The new node gets the requested type and the base's cluster, or none when the base
            // has none; the edge points to the base for incoming and away from it for outgoing.
            const auto made = incoming ? createNewIncomingNode(doc.database(), base, b)
                                       : createNewOutgoingNode(doc.database(), base, b);
            ASSERT_TRUE(made.has_value());
            EXPECT_EQ(made->node->nodeType(), &b);
            EXPECT_EQ(made->node->cluster(), in);
            EXPECT_EQ(made->edge->nodeFrom(), incoming ? made->node : &base);
            EXPECT_EQ(made->edge->nodeTo(), incoming ? &base : made->node);
            // The create call has closed its own undo group before returning.
            EXPECT_EQ(doc.database().withinUndoGroup(), false);
            doc.undo();
            EXPECT_EQ(doc.count("Node"), nodes) << "one undo step takes node and edge back";
            EXPECT_EQ(doc.count("Edge"), edges);
        }
    }
    // By identifier; an unknown one opens no undo group and makes nothing.
    Node& base = doc.node(&a);
    const auto byID = createNewOutgoingNode(doc.database(), base, b.id());
    ASSERT_TRUE(byID.has_value());
    EXPECT_EQ(byID->node->nodeType(), &b);
    EXPECT_FALSE(createNewOutgoingNode(doc.database(), base, Identifier<NodeType>("no.such.type")).has_value());
}

TEST(NodeTypeSuggestion, NewNodesAreRefusedOutsideTheGraphAndDeletedWhenTheEdgeFails) {
    SuggestionDocument doc;
    NodeType& a = doc.type("A");
    Cluster& cluster = doc.cluster();
    zgtest::ClusterPart part(cluster);
    Node& outside = doc.node(&a);
    Node& inside = doc.node(&a, &cluster);
    // Pending changes are processed before the node count is taken.
    doc.context().processPendingChanges();
    const std::size_t nodes = doc.count("Node");
    EXPECT_FALSE(createNewIncomingNode(part, outside, a).has_value()) << "a base outside the graph";
    EXPECT_EQ(doc.count("Node"), nodes);
    const auto made = createNewIncomingNode(part, inside, a);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->node->cluster(), &cluster);

    // FailingEdges views the same cluster, so the base is inside the graph but every edge attempt
    // throws.
    FailingEdges failing(cluster);
    // Both directions report the failure as nullopt instead of letting the exception escape.
    EXPECT_FALSE(createNewOutgoingNode(failing, inside, a).has_value());
    EXPECT_FALSE(createNewIncomingNode(failing, inside, a).has_value());
    doc.context().processPendingChanges();
    EXPECT_EQ(doc.count("Node"), nodes + 1) << "the nodes made before the failing edges are deleted again";
    EXPECT_EQ(doc.database().withinUndoGroup(), false);
}

TEST(NodeTypeSuggestion, AddingToANodeMakesANeighbour) {
    SuggestionDocument doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    Node& n = doc.node(&a);
    // The returned node is the target of n's first outgoing edge.
    Node* after = addSuccessor(n, b);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(n.outgoing().first()->nodeTo(), after);
    Node* before = addPredeccessor(n, b);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(n.incoming().first()->nodeFrom(), before);
    // A node without a document gets nothing.
    Node& loose = insertObject<Node>(doc.context());
    // loose was inserted without a database, so no neighbour is made.
    EXPECT_EQ(addSuccessor(loose, b), nullptr);
}

TEST(NodeTypeSuggestion, TheOfferForANewNeighbour) {
    SuggestionDocument doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    NodeType& always = doc.type("Always");
    always.setUsability(NodeUsability::always);
    a.addSuggestedOutgoingType(b);
    NodeType& andJunctor = doc.database().getAndJunctorNodeType();
    NodeType& note = doc.database().getNoteNodeType(); // usable everywhere, but Basics
    // Note's usability is not normal, yet it does not appear among the recommendations below.
    ASSERT_NE(note.usability(), NodeUsability::normal);
    a.addSuggestedOutgoingType(andJunctor);
    doc.database().setLogic(GraphLogic::sufficientCause);

    Node& n = doc.node(&a);
    for (const bool ignore : {false, true}) {
        const auto offer = nodeTypeSelectable(n, Dir::outgoing, ignore);
        ASSERT_NE(offer, nullptr);
        // The order is part of the check: the recommended B, then Always by its usability, then
        // the recommended AND junctor, whether or not recommendations are ignored.
        EXPECT_EQ(offer->recommended(), (Types{&b, &always, &andJunctor})) << testing::PrintToString(labels(offer->recommended()));
        EXPECT_TRUE(offer->dontShow().empty());
        EXPECT_EQ(offer->domains(), doc.database().domains().asArray());
        EXPECT_EQ(offer->startingDomain(), &doc.ibis);
        // Ignoring recommendations turns the flag off; otherwise the document's setting applies,
        // which is true here.
        EXPECT_EQ(offer->careAboutRecommendations(), !ignore);
        EXPECT_EQ(offer->logic(), GraphLogic::sufficientCause);
    }
    doc.database().setCareAboutRecommendations(false);
    // With the document's setting off, the offer reports false even when not asked to ignore.
    EXPECT_FALSE(nodeTypeSelectable(a, Dir::incoming, false)->careAboutRecommendations());

    // Choosing adds a successor to the node, a recommendation to the type.
    const auto offer = nodeTypeSelectable(n, Dir::outgoing, false);
    ASSERT_TRUE(offer->onSelection());
    // On a node offer, the chosen type becomes a new successor node.
    offer->onSelection()(b);
    ASSERT_EQ(n.outgoing().size(), 1u);
    EXPECT_EQ(n.outgoing().first()->nodeTo()->nodeType(), &b);
    // On a type offer, the choice becomes a recommendation of that type instead.
    nodeTypeSelectable(b, Dir::incoming, false)->onSelection()(always);
    EXPECT_TRUE(b.suggestedIncoming().contains(&always));

    // Without a notation, or a notation without document, there is no offer.
    EXPECT_EQ(nodeTypeSelectable(doc.node(nullptr), Dir::outgoing, false), nullptr);
    Domain& loose = insertObject<Domain>(doc.context());
    NodeType& looseType = insertObject<NodeType>(doc.context());
    looseType.setDomain(&loose);
    // The type's domain has no database, so there is no offer; the OnSelection variant below
    // reports the same case as a noDatabase error rather than returning null.
    EXPECT_EQ(nodeTypeSelectable(looseType, Dir::outgoing, false), nullptr);
    EXPECT_EQ(suggestedNodeTypeSelectable(looseType, Dir::outgoing, false, {}), nullptr);
    zgtest::expectError(CoreDataStorageError::Case::noDatabase,
                        [&] { (void)nodeTypeSelectableOnSelection(looseType, Dir::outgoing, {}); });
    zgtest::expectError(CoreDataStorageError::Case::noDatabase,
                        [&] { (void)nodeTypeSelectableOnSelection(doc.node(nullptr), Dir::incoming, {}); });
}

TEST(NodeTypeSuggestion, TheOtherOffers) {
    SuggestionDocument doc;
    NodeType& a = doc.type("A");
    NodeType& b = doc.type("B");
    NodeType& c = doc.type("C");
    a.addSuggestedOutgoingType(b);
    doc.database().setLogic(GraphLogic::noLogic);
    NodeType* picked = nullptr;
    const auto pick = [&](NodeType& type) { picked = &type; };

    // The types not yet recommended, with the given action.
    auto offer = suggestedNodeTypeSelectable(a, Dir::outgoing, true, pick);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(sorted(offer->recommended()), sorted(Types{&a, &c}));
    EXPECT_FALSE(offer->careAboutRecommendations());
    EXPECT_EQ(offer->startingDomain(), &doc.ibis);
    offer->onSelection()(c);
    EXPECT_EQ(picked, &c);

    // Exactly the recommended types, the document's own setting.
    offer = nodeTypeSelectableOnSelection(a, Dir::outgoing, pick);
    EXPECT_EQ(offer->recommended(), Types{&b});
    EXPECT_TRUE(offer->careAboutRecommendations());
    EXPECT_EQ(offer->startingDomain(), &doc.ibis);
    EXPECT_TRUE(offer->onSelection());

    // For the first node: the starting types, all notations, the parent graph's switches.
    b.setIsStartingNodeType(true);
    for (const bool care : {true, false}) {
        doc.database().setCareAboutRecommendations(care);
        // With the database given as both arguments, the offer is for a graph's first node: only
        // starting types, no starting domain, no selection action.
        offer = nodeTypeSelectable(doc.database(), doc.database());
        EXPECT_EQ(offer->recommended(), Types{&b});
        EXPECT_EQ(offer->domains(), doc.database().domains().asArray());
        EXPECT_EQ(offer->startingDomain(), nullptr);
        EXPECT_EQ(offer->careAboutRecommendations(), care);
        EXPECT_EQ(offer->logic(), GraphLogic::noLogic);
        EXPECT_FALSE(offer->onSelection());
        // A single starting node type is named only while recommendations are cared about.
        EXPECT_EQ(offer->singleStartingNode(), care ? &b : nullptr);
    }
}
