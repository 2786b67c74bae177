/*
 * Exercises Node behaviour on an in-memory document: annotation and hover texts, labels and
 * references, completeness, visibility inside folded clusters, type and notation queries,
 * multiplicity checks, node-type offers built from neighbours' suggestions, and the free helpers
 * over node collections. NodeGraph is the shared fixture: it makes types in one notation, and
 * nodes, edges and clusters that attach to its database. Each test builds its own NodeGraph, so no
 * graph state carries from one test to the next. Types start with all four multiplicity bounds at
 * -1, and each test raises only the bounds it checks.
 */
#include "legacy/model/basics_notation.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_style.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/node_type_selectable.hpp"
#include "in_memory_document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

using namespace ZembrelDataModel;

namespace {

// A document with the notation "IBIS", in which the tests make their types, nodes and edges.
struct NodeGraph : zgtest::InMemoryDocument {
    // Initialised after the InMemoryDocument base, so domain() can already use the document.
    Domain& ibis = domain("IBIS");

    // The id is built from the notation's id and the label, so labels should differ within a test
    // for the types to have distinct ids. Bounds of -1 behave as no limit in the multiplicity
    // tests.
    NodeType& type(const std::string& label) {
        NodeType& t = ibis.createNewNodeType();
        t.setLabel(label);
        t.setId(Identifier<NodeType>::withDomainID(ibis.id(), label));
        t.setPartOfModel(true);
        t.setIncomingMultiplicityLower(-1);
        t.setIncomingMultiplicityUpper(-1);
        t.setOutgoingMultiplicityLower(-1);
        t.setOutgoingMultiplicityUpper(-1);
        return t;
    }
    // With a type, the type makes the node. Without one, a bare Node is inserted and given the
    // next uid and the database by hand.
    Node& node(NodeType* type) {
        if (type) return type->createNewNode();
        Node& n = insertObject<Node>(context());
        n.setUid(database().nextNodeID());
        n.setDatabase(&database());
        return n;
    }
    // Sets both ends only; the edge gets no type.
    Edge& edge(Node& from, Node& to) {
        Edge& e = insertObject<Edge>(context());
        e.setNodeFrom(&from);
        e.setNodeTo(&to);
        return e;
    }
    // A null parent makes a top-level cluster; `folded` decides whether its contents count as
    // hidden.
    Cluster& cluster(Cluster* parent = nullptr, bool folded = false) {
        Cluster& c = Cluster::insertIntoContext(context(), database());
        c.setParent(parent);
        c.setIsFolded(folded);
        return c;
    }
};

// Sorts pointers by address, so two collections with the same members compare equal in any order.
// The vector is taken by value, leaving the caller's copy untouched.
template <class T> std::vector<T*> sorted(std::vector<T*> items) {
    std::ranges::sort(items);
    return items;
}

} // namespace

TEST(Node, AnnotationAndHoverTexts) {
    NodeGraph g;
    NodeType& typed = g.type("Idea");
    typed.setAnnotation(std::string("type note"));
    struct Case {
        NodeType* type;
        std::optional<std::string> own;
        std::string annotationText;
        std::optional<std::string> hoover;
    };
    // Each case gives the node's own annotation, the expected annotationText and the expected
    // hooverText. An empty own annotation still lets the hover text fall back to the type's note,
    // while nullopt passes that note to both. A typeless node never has a hover text.
    const Case cases[] = {
        {&typed, std::string(""), "", std::string("type note")},
        {&typed, std::nullopt, "type note", std::string("type note")},
        {&typed, std::string("own"), "own", std::string("own")},
        {nullptr, std::nullopt, "", std::nullopt},
        {nullptr, std::string(""), "", std::nullopt},
    };
    for (const Case& c : cases) {
        Node& n = g.node(c.type);
        n.setAnnotation(c.own);
        EXPECT_EQ(n.annotationText(), c.annotationText) << c.own.value_or("<none>");
        EXPECT_EQ(n.hooverText(), c.hoover) << c.own.value_or("<none>");
    }
    Node& n = g.node(&typed);
    // Writing the annotation text stores it as the node's annotation.
    n.setAnnotationText("written");
    EXPECT_EQ(n.annotation(), "written");
}

TEST(Node, TextsAndReferences) {
    NodeGraph g;
    Node& n = g.node(nullptr);
    n.setLabel("Label");
    struct Case {
        std::optional<std::string> annotation;
        std::string expected;
    };
    // A blank annotation, including the line separator U+2028, adds nothing. A non-blank one goes
    // on a new line in parentheses, untrimmed.
    for (const Case& c : {Case{std::nullopt, "Label"}, Case{" \t\n\u2028 ", "Label"},
                          Case{" note\n", "Label\n( note\n)"}}) {
        n.setAnnotation(c.annotation);
        EXPECT_EQ(n.nodeTextPlusAnnotation(), c.expected);
    }
    n.setLabel(std::nullopt);
    n.setAnnotation(std::string("x"));
    EXPECT_EQ(n.nodeTextPlusAnnotation(), "\n(x)");
    // A missing label is shown as a placeholder between acute accents.
    EXPECT_EQ(n.description(), "\u00b4<missing label>\u00b4");
    EXPECT_EQ(n.debugDescription(), "Node" + std::to_string(n.uid()) + ":\u00b4<missing label>\u00b4");
    // e plus a combining accent, CR LF, and a thumbs-up with a skin tone are three grapheme
    // clusters, hence length 3.
    n.setNodeText("e\u0301\r\n\U0001F44D\U0001F3FD");
    EXPECT_EQ(n.nodeTextLength(), 3u);

    // Until one is set, the external reference is the uid as text.
    EXPECT_EQ(n.externalReference(), std::to_string(n.uid()));
    n.setExternalReference("ref");
    EXPECT_EQ(n.externalReference(), "ref");
    EXPECT_FALSE(n.hasURL());
    // An empty URL counts as no URL.
    n.setUrl(std::string(""));
    EXPECT_FALSE(n.hasURL());
    n.setUrl(std::string("https://example.org"));
    EXPECT_TRUE(n.hasURL());
    EXPECT_EQ(n.name(), "Node" + std::to_string(n.uid()));
}

TEST(Node, Completeness) {
    NodeGraph g;
    Node& n = g.node(nullptr);
    // 1.5 is above 1 and counts as complete. Toggling a complete node gives 0, toggling 0.5 gives
    // 1, and setIsComplete(false) gives 0.
    n.setCompleteness(1.5f);
    EXPECT_TRUE(n.isComplete());
    n.toggleComplete();
    EXPECT_EQ(n.completeness(), 0.0);
    n.setCompleteness(0.5f);
    EXPECT_FALSE(n.isComplete());
    n.toggleComplete();
    EXPECT_EQ(n.completeness(), 1.0);
    n.setIsComplete(false);
    EXPECT_EQ(n.completeness(), 0.0);
}

TEST(Node, VisibilityFollowsTheClusters) {
    NodeGraph g;
    Node& top = g.node(nullptr);
    EXPECT_TRUE(top.isVisible());
    EXPECT_EQ(top.visibleClusterParent(), nullptr);

    Cluster& folded = g.cluster(nullptr, true);
    Cluster& hidden = g.cluster(&folded);
    Cluster& open = g.cluster();
    struct Case {
        Cluster* in;
        bool visible;
        Cluster* visibleParent;
    };
    // Cases: in an open cluster the node is visible and that cluster is its visible parent. In a
    // folded cluster it is hidden, with the folded cluster as its visible parent. In a cluster
    // inside the folded one it is hidden, and the folded ancestor is its visible parent.
    for (const Case& c : {Case{&open, true, &open}, Case{&folded, false, &folded}, Case{&hidden, false, &folded}}) {
        Node& n = g.node(nullptr);
        n.setCluster(c.in);
        EXPECT_TRUE(c.in->nodes().contains(&n)) << "the other side is up to date at once";
        EXPECT_EQ(n.isVisible(), c.visible) << c.in->debugDescription();
        EXPECT_EQ(n.visibleClusterParent(), c.visibleParent) << c.in->debugDescription();
    }
}

TEST(Node, TypeAndNotationQueries) {
    NodeGraph g;
    NodeType& idea = g.type("Idea");
    idea.setUsability(NodeUsability::meta);
    Node& typed = g.node(&idea);
    Node& typeless = g.node(nullptr);
    EXPECT_EQ(typed.nodeTypeName(), "Idea");
    // A typeless node reports the generic type's name placeholder and id, yet hasNodeType of that
    // id is false. It belongs to the basics notation and has no domain.
    EXPECT_EQ(typeless.nodeTypeName(), "[Unknown]");
    EXPECT_EQ(typed.nodeTypeID(), idea.id());
    EXPECT_EQ(typeless.nodeTypeID(), genericNodeTypeID());
    EXPECT_TRUE(typed.hasNodeType(idea.id()));
    EXPECT_FALSE(typeless.hasNodeType(genericNodeTypeID()));
    EXPECT_EQ(typed.belongingNotation(), g.ibis.id());
    EXPECT_TRUE(typeless.belongsToNotation(domainBasicsID()));
    EXPECT_EQ(typed.domain(), &g.ibis);
    EXPECT_EQ(typeless.domain(), nullptr);
    EXPECT_EQ(typed.usability(), NodeUsability::meta);
    EXPECT_EQ(typeless.usability(), NodeUsability::normal);
    EXPECT_FALSE(typeless.expandsSelectionBeyondThis());
    EXPECT_FALSE(typeless.contentFont());
    EXPECT_EQ(typed.referencedType(), nullptr);
    typed.setReferencedType(&idea);
    EXPECT_EQ(typed.referencedType(), &idea);
}

// Edges with a meta-typed end do not count; the message tells how many were left out.
TEST(Node, MultiplicityCountsModelEdgesOnly) {
    NodeGraph g;
    NodeType& bounded = g.type("Bounded");
    NodeType& plain = g.type("Plain");
    NodeType& note = g.type("Note");
    note.setUsability(NodeUsability::meta);
    // Exactly one incoming edge, and zero to two outgoing edges.
    bounded.setIncomingMultiplicityLower(1);
    bounded.setIncomingMultiplicityUpper(1);
    bounded.setOutgoingMultiplicityLower(0);
    bounded.setOutgoingMultiplicityUpper(2);
    Node& n = g.node(&bounded);
    g.edge(g.node(&plain), n);
    // The edge from the meta-typed note node is left out, so one incoming model edge meets the
    // bound.
    g.edge(g.node(&note), n);
    EXPECT_EQ(onlyModelEdges(n.incoming()).size(), 1u);
    EXPECT_FALSE(n.incomingMulitiplicityError());
    EXPECT_FALSE(n.multiplicityError());
    EXPECT_EQ(n.muliplicityErrorMessage(), "");

    // Three outgoing model edges exceed the upper bound of 2.
    for (int i = 0; i < 3; ++i) g.edge(n, g.node(&plain));
    EXPECT_TRUE(n.outgoingMulitiplicityError());
    const std::string outgoing = "Multiplicity Problem. Outgoing model edges: 3. " + multiplicityString(0, 2) + "\n";
    EXPECT_EQ(n.muliplicityErrorMessage(), outgoing);
    // An edge to a meta node leaves the outgoing count at 3 but adds the note about one left-out
    // edge.
    g.edge(n, g.node(&note));
    const std::string leftOut =
        "Please note that 1 edges are not considered part of the model as note types aren't. See corresponding node "
        "types.\n";
    EXPECT_EQ(n.muliplicityErrorMessage(), outgoing + leftOut);
    EXPECT_TRUE(n.multiplicityError());

    // Incoming problems come first.
    g.edge(g.node(&plain), n);
    // A second incoming model edge breaks the 1..1 bound. The message then lists the incoming line
    // and its note first, followed by the outgoing line and its note.
    EXPECT_TRUE(n.incomingMulitiplicityError());
    EXPECT_EQ(n.muliplicityErrorMessage(), "Multiplicity Problem. Incoming model edges: 2. " +
                                               multiplicityString(1, 1) + "\n" + leftOut + outgoing + leftOut);
    EXPECT_TRUE(multiplicityString(1, 1).ends_with(" predecessors."));

    // The multiplicity error affects business-rule conformity only while the database cares about
    // multiplicity.
    g.database().setCareAboutMultiplicity(true);
    EXPECT_FALSE(n.isBusinessRulesConform());
    g.database().setCareAboutMultiplicity(false);
    EXPECT_TRUE(n.isBusinessRulesConform());

    EXPECT_FALSE(g.node(nullptr).multiplicityError()) << "no type, no bounds";

    // A missing end or an end without a type does not disqualify an edge.
    NodeType& none = g.type("None");
    none.setOutgoingMultiplicityUpper(1);
    Node& m = g.node(&none);
    // An edge to a typeless node and an edge whose end is null both count, so two edges exceed the
    // upper bound of 1.
    g.edge(m, g.node(nullptr));
    g.edge(m, g.node(nullptr)).setNodeTo(nullptr);
    EXPECT_EQ(onlyModelEdges(m.outgoing()).size(), 2u);
    EXPECT_TRUE(m.outgoingMulitiplicityError());
}

TEST(Node, NoUpperBoundAllowsAThousandEdges) {
    NodeGraph g;
    NodeType& open = g.type("Open");
    // The upper bound stays at -1 from type(), so 1000 outgoing edges cause no error. A fresh node
    // with none breaks nothing either.
    open.setOutgoingMultiplicityLower(-5);
    Node& n = g.node(&open);
    for (int i = 0; i < 1000; ++i) g.edge(n, g.node(nullptr));
    EXPECT_FALSE(n.outgoingMulitiplicityError());
    EXPECT_FALSE(g.node(&open).outgoingMulitiplicityError()) << "a negative lower bound is never broken";
}

TEST(Node, OfferWithoutNeighboursHasOnlyTheJunctorOfTheLogic) {
    NodeGraph g;
    NodeType& idea = g.type("Idea");
    Node& n = g.node(&idea);
    NodeType& andJunctor = g.database().getAndJunctorNodeType();
    g.database().setCareAboutRecommendations(true);
    struct Case {
        GraphLogic logic;
        std::vector<NodeType*> recommended;
    };
    // With no neighbours, only the graph logic decides the recommendation: sufficientCause
    // recommends the And junctor type, and the other logics recommend nothing.
    for (const Case& c : {Case{GraphLogic::noLogic, {}}, Case{GraphLogic::sufficientCause, {&andJunctor}},
                          Case{GraphLogic::necessaryCondition, {}}}) {
        g.database().setLogic(c.logic);
        auto offer = n.exchangeNodeTypeSelectable();
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->recommended(), c.recommended);
        EXPECT_TRUE(offer->dontShow().empty());
        EXPECT_EQ(offer->startingDomain(), &g.ibis);
        EXPECT_EQ(offer->domains(), g.database().domains().asArray());
        EXPECT_TRUE(offer->careAboutRecommendations());
        EXPECT_EQ(offer->logic(), c.logic);
    }
    // A node without a type gets no offer at all.
    EXPECT_FALSE(g.node(nullptr).exchangeNodeTypeSelectable());
}

TEST(Node, OfferIntersectsBothNeighbourhoodsAndLeavesOutOwnType) {
    NodeGraph g;
    NodeType& own = g.type("Own");
    NodeType& a = g.type("A");
    NodeType& b = g.type("B");
    NodeType& c = g.type("C");
    NodeType& pre = g.type("Pre");
    NodeType& post = g.type("Post");
    // Pre suggests own, a and b as successors.
    pre.addSuggestedOutgoingTypes({&own, &a, &b});
    // post suggests own, a and c as predecessors
    own.addSuggestedOutgoingType(post);
    a.addSuggestedOutgoingType(post);
    c.addSuggestedOutgoingType(post);
    Node& n = g.node(&own);
    Node& before = g.node(&pre);
    Node& after = g.node(&post);
    g.edge(before, n);
    g.edge(n, after);
    EXPECT_EQ(sorted(*n.predecessorsPossibleSuccessorsTypes()), sorted(std::vector<NodeType*>{&own, &a, &b}));
    EXPECT_EQ(sorted(*n.successorsPossiblePredecessorTypes()), sorted(std::vector<NodeType*>{&own, &a, &c}));
    auto offer = n.exchangeNodeTypeSelectable();
    ASSERT_TRUE(offer);
    // The intersection of {own, a, b} and {own, a, c} is {own, a}. Leaving out the node's own type
    // gives {a}.
    EXPECT_EQ(offer->recommended(), std::vector<NodeType*>{&a});
    // Choosing b through the offer's callback retypes the node.
    offer->onSelection()(b);
    EXPECT_EQ(n.nodeType(), &b);

    Node& alone = g.node(&own);
    // With no edges, both queries give an empty optional rather than an empty list.
    EXPECT_FALSE(alone.predecessorsPossibleSuccessorsTypes());
    EXPECT_FALSE(alone.successorsPossiblePredecessorTypes());
}

// A junctor passes on what its neighbours suggest; junctors in a cycle end.
TEST(Node, JunctorsPassOnTheirNeighboursSuggestions) {
    NodeGraph g;
    NodeType& a = g.type("A");
    NodeType& b = g.type("B");
    NodeType& c = g.type("C");
    NodeType& junctor = g.type("J");
    // The junctor style is what makes nodes of this type pass suggestions on.
    junctor.setNodeStyle(NodeStyle::junctor);
    a.addSuggestedOutgoingTypes({&b, &c});
    Node& first = g.node(&a);
    Node& j1 = g.node(&junctor);
    Node& j2 = g.node(&junctor);
    EXPECT_EQ(j1.suggestedOutgoing(), junctor.suggestedOutgoing().asArray()) << "without predecessors, its own";
    g.edge(first, j1);
    g.edge(j1, j2);
    // j2 reaches first through j1, so it passes on a's suggestions b and c.
    EXPECT_EQ(sorted(j2.suggestedOutgoing()), sorted(std::vector<NodeType*>{&b, &c}));
    Node& last = g.node(&b);
    g.edge(j2, last);
    // last sees, through j2, what first suggested.
    EXPECT_EQ(sorted(*last.predecessorsPossibleSuccessorsTypes()), sorted(std::vector<NodeType*>{&b, &c}));

    g.edge(j2, j1);
    EXPECT_TRUE(j2.suggestedOutgoing().empty()) << "the cycle contributes nothing";
    // A typeless node without neighbours has no incoming suggestions.
    EXPECT_TRUE(g.node(nullptr).suggestedIncoming().empty());
}

TEST(Node, Collections) {
    NodeGraph g;
    NodeType& generic = g.database().getGenericNodeType();
    NodeType& idea = g.type("Idea");
    Node& typeless = g.node(nullptr);
    Node& plain = g.node(&generic);
    Node& other = g.node(&idea);
    const std::vector<Node*> nodes{&other, &typeless, &plain};
    // The generic id matches both the typeless node and the node with the generic type, and input
    // order is kept.
    EXPECT_EQ(filterFor(nodes, genericNodeTypeID()), (std::vector<Node*>{&typeless, &plain}));
    EXPECT_EQ(filterFor(nodes, idea.id()), std::vector<Node*>{&other});
    EXPECT_EQ(sorted(filterFor(g.database().nodes(), genericNodeTypeID())),
              sorted(std::vector<Node*>{&typeless, &plain}));
    // nodeIndex gives the position in the vector, not the uid. The test expects none of these
    // nodes to have uid 1.
    EXPECT_EQ(nodeIndex(nodes, plain.uid()), 2u);
    EXPECT_EQ(nodeIndex(nodes, 1), std::nullopt);

    std::vector<Node*> asked;
    auto neighboursOf = [&](Node& n) {
        asked.push_back(&n);
        return std::vector<Node*>{&plain};
    };
    // An empty start set gives an empty result. Otherwise the start nodes are returned together
    // with their neighbours, and neighboursOf is called only for the start nodes.
    EXPECT_TRUE(findRelevantNodes({}, neighboursOf).empty());
    EXPECT_EQ(findRelevantNodes({&other}, neighboursOf), (std::unordered_set<Node*>{&other, &plain}));
    EXPECT_EQ(asked, std::vector<Node*>{&other}) << "never applied to what it returns";
}
