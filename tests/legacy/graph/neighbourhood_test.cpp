/*
 * Checks the neighbourhood queries on a small fixed graph built by the Surroundings fixture:
 * per-node neighbour lists, sets and types, breadth-first trees, directed edge lookup, queries
 * over sequences of nodes, a stable drawing-order sort, and the RelatedNodeSelector options with
 * their bit-set algebra. Each test builds its own fixture, so edits such as drawing orders or
 * clusters stay inside one test. Unordered results are compared through labels(), which sorts the
 * labels, while inOrder() keeps the sequence to check ordering rules.
 */
#include "legacy/graph/neighbourhood.hpp"

#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/in_memory_document.hpp"
#include "part_of_document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace ZembrelDataModel;

namespace {

// A small document: A and B of the model type Claim, C without a type, N of the type Note, which is
// not part of the model, S with an edge to itself and Z outside any document. Edges: A→B twice,
// A→C, B→N, S→S, one from A whose target is gone and one to C whose source is gone.
struct Surroundings : zgtest::InMemoryDocument {
    // Members are initialised in declaration order, so ibis must precede the types, the types the
    // nodes that use them, and the nodes the edges; reordering would hand the helpers members not
    // yet initialised.
    Domain& ibis = domain("IBIS");
    NodeType& claim = type("Claim", true);
    NodeType& note = type("Note", false);
    Node& a = node("A", &claim);
    Node& b = node("B", &claim);
    Node& c = node("C", nullptr);
    Node& n = node("N", &note);
    Node& s = node("S", &claim);
    // Z is inserted into the context but never given the database, which is what makes both of its
    // trees empty.
    Node& z = node("Z", nullptr, false);
    Edge& ab1 = edge(&a, &b);
    Edge& ab2 = edge(&a, &b);
    Edge& ac = edge(&a, &c);
    Edge& bn = edge(&b, &n);
    Edge& ss = edge(&s, &s);
    // A null end stands for a node that is gone: the queries must skip that end yet still count
    // the edge among the other node's connected edges.
    Edge& fromA = edge(&a, nullptr);
    Edge& toC = edge(nullptr, &c);

    NodeType& type(const std::string& label, bool partOfModel) {
        NodeType& t = ibis.createNewNodeType();
        t.setLabel(label);
        t.setPartOfModel(partOfModel);
        return t;
    }
    // With inDocument false the database stays unset, as for Z, though the node is still inserted
    // into the context.
    Node& node(const std::string& label, NodeType* type, bool inDocument = true) {
        Node& made = insertObject<Node>(context());
        made.setLabel(label);
        made.setNodeType(type);
        if (inDocument) made.setDatabase(&database());
        return made;
    }
    // Every edge gets the database, even when one of its ends is null.
    Edge& edge(Node* from, Node* to) {
        Edge& e = insertObject<Edge>(context());
        e.setDatabase(&database());
        e.setNodeFrom(from);
        e.setNodeTo(to);
        return e;
    }
};

// The labels as a multiset: sorted and joined.
template <class R> std::string labels(const R& items) {
    std::vector<std::string> names;
    // A missing label shows as ?, so an unlabelled node still takes part in the comparison.
    for (const auto* item : items) names.push_back(item->label().value_or("?"));
    std::ranges::sort(names);
    std::string joined;
    // Single spaces between names and none in front; an empty range gives the empty string, which
    // the cases use for no neighbours.
    for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

// The labels in their order.
std::string inOrder(const std::vector<Node*>& nodes) {
    std::string joined;
    // No separator, since the labels compared this way are single letters, so ABCN reads as A, B,
    // C, N.
    for (const Node* node : nodes) joined += node->label().value_or("?");
    return joined;
}

} // namespace

TEST(Neighbourhood, ListsSetsAndTypesOfOneNode) {
    Surroundings doc;
    struct Case {
        Node* node;
        const char *outgoing, *incoming, *secondDegree, *outgoingTypes, *incomingTypes;
        std::size_t connectedEdges;
    };
    // For A: outgoing lists B twice for the parallel edges plus C, while fromA adds no node;
    // outgoing types give Claim twice for the two B and nothing for typeless C; connected edges
    // are ab1, ab2, ac and fromA, so 4. S's self-loop counts as one edge, and the second-degree
    // sets contain the node itself, so Z alone gives Z.
    const Case cases[] = {
        {&doc.a, "B B C", "", "A B C N", "Claim Claim", "", 4},      // parallel edges, a target gone
        {&doc.b, "N", "A A", "A B C N", "Note", "Claim Claim", 3},
        {&doc.c, "", "A", "A B C", "", "Claim", 2},                   // typeless; a source gone
        {&doc.n, "", "B", "A B N", "", "Claim", 1},
        {&doc.s, "S", "S", "S", "Claim", "Claim", 1},                 // a self-loop
        {&doc.z, "", "", "Z", "", "", 0},                             // no edges, no document
    };
    for (const Case& c : cases) {
        Node& node = *c.node;
        SCOPED_TRACE(node.label().value_or("?"));
        EXPECT_EQ(labels(outgoingNodes(node)), c.outgoing);
        EXPECT_EQ(labels(incomingNodes(node)), c.incoming);
        // connectedNodes must be exactly outgoing followed by incoming, order and duplicates
        // included, and selfPlusConnectedNodes the same list with the node in front.
        std::vector<Node*> connected = outgoingNodes(node);
        std::ranges::copy(incomingNodes(node), std::back_inserter(connected));
        EXPECT_EQ(connectedNodes(node), connected);
        connected.insert(connected.begin(), &node);
        EXPECT_EQ(selfPlusConnectedNodes(node), connected);
        EXPECT_EQ(labels(secondDegreeNodes(node)), c.secondDegree);
        EXPECT_EQ(labels(outgoingNodeTypes(node)), c.outgoingTypes);
        EXPECT_EQ(labels(incomingNodeTypes(node)), c.incomingTypes);
        EXPECT_EQ(connectedEdges(node).size(), c.connectedEdges);
    }
    // The sizes alone cannot tell which edges were counted, so these confirm that the edges with a
    // missing end are among them.
    EXPECT_TRUE(connectedEdges(doc.a).contains(&doc.fromA));
    EXPECT_TRUE(connectedEdges(doc.c).contains(&doc.toC));
}

// The trees run inside the node's document, the node first; without a document they are empty.
TEST(Neighbourhood, TreesWalkTheDocumentBreadthFirst) {
    Surroundings doc;
    // Breadth-first from A: B and C on the first level, N on the second; B is listed once despite
    // two edges.
    EXPECT_EQ(inOrder(outgoingTree(doc.a)), "ABCN");
    EXPECT_EQ(inOrder(incomingTree(doc.n)), "NBA");
    // The self-loop leads back to S, which is listed only once.
    EXPECT_EQ(inOrder(outgoingTree(doc.s)), "S");
    // toC's missing source adds nothing, so only A follows C.
    EXPECT_EQ(inOrder(incomingTree(doc.c)), "CA");
    EXPECT_TRUE(outgoingTree(doc.z).empty());
    EXPECT_TRUE(incomingTree(doc.z).empty());
}

TEST(Neighbourhood, FindEdgeFollowsTheDirection) {
    Surroundings doc;
    // Either of the two parallel edges may be returned, so both are accepted.
    const Edge* parallel = findEdgeGoingTo(doc.a, doc.b);
    EXPECT_TRUE(parallel == &doc.ab1 || parallel == &doc.ab2);
    const Edge* back = findEdgeComingFrom(doc.b, doc.a);
    EXPECT_TRUE(back == &doc.ab1 || back == &doc.ab2);
    EXPECT_EQ(findEdgeGoingTo(doc.a, doc.c), &doc.ac);
    EXPECT_EQ(findEdgeComingFrom(doc.c, doc.a), &doc.ac);
    EXPECT_EQ(findEdgeGoingTo(doc.s, doc.s), &doc.ss);
    EXPECT_EQ(findEdgeComingFrom(doc.s, doc.s), &doc.ss);
    EXPECT_EQ(findEdgeGoingTo(doc.b, doc.a), nullptr); // only the other way
    EXPECT_EQ(findEdgeComingFrom(doc.a, doc.b), nullptr);
    EXPECT_EQ(findEdgeGoingTo(doc.a, doc.n), nullptr);
    // Z has no edges at all.
    EXPECT_EQ(findEdgeGoingTo(doc.z, doc.a), nullptr);
}

TEST(Neighbourhood, SequencesOfNodes) {
    Surroundings doc;
    const std::vector<Node*> ab{&doc.a, &doc.b};
    // The sequence's own nodes count: A points at B.
    EXPECT_EQ(labels(predecessors(ab)), "A");
    // A gives B and C, B gives N; each node appears once even though two edges run from A to B.
    EXPECT_EQ(labels(successors(ab)), "B C N");
    EXPECT_EQ(labels(successors(std::vector<Node*>{&doc.a})), "B C");
    EXPECT_EQ(labels(connectedNodes(ab)), "A B C N");
    // Z contributes nothing and S's self-loop yields S.
    EXPECT_EQ(labels(connectedNodes(std::vector<Node*>{&doc.s, &doc.z})), "S");
    EXPECT_TRUE(predecessors(std::vector<Node*>{}).empty());
    // A set of the document's nodes serves as a sequence too.
    EXPECT_EQ(labels(successors(doc.database().nodes())), "B C N S");

    const std::vector<Node*> all{&doc.a, &doc.c, &doc.n, &doc.b, &doc.z, &doc.s};
    // Claim appears once for A, B and S; the typeless C and Z add no type.
    EXPECT_EQ(labels(nodeTypes(all)), "Claim Note");
    // N is dropped because Note is not part of the model; typeless nodes stay, and the input order
    // is kept.
    EXPECT_EQ(inOrder(onlyModelNodes(all)), "ACBZS");

    Cluster& k = Cluster::insertIntoContext(doc.context(), doc.database());
    Cluster& l = Cluster::insertIntoContext(doc.context(), doc.database());
    doc.a.setCluster(&k);
    doc.b.setCluster(&l);
    doc.n.setCluster(&k);
    // Walking all in order: A gives k, C none, N k, B l, Z and S none, so duplicates are kept and
    // nodes without a cluster are skipped.
    EXPECT_EQ(clusters(all), (std::vector<Cluster*>{&k, &k, &l}));
}

// Stable: nodes of equal drawing order keep the sequence's order.
TEST(Neighbourhood, SortedByDrawingOrder) {
    Surroundings doc;
    const std::pair<Node*, std::int64_t> orders[] = {{&doc.s, 3}, {&doc.b, 1}, {&doc.a, 3},
                                                     {&doc.c, 1}, {&doc.n, -5}, {&doc.z, 1}};
    std::vector<Node*> sequence;
    for (const auto& [node, order] : orders) {
        node->setDrawingOrder(order);
        sequence.push_back(node);
    }
    // Ascending: N at -5, then B, C, Z at 1 in input order, then S, A at 3.
    EXPECT_EQ(inOrder(sortedByDrawingOrder(sequence)), "NBCZSA");
    std::ranges::reverse(sequence);
    // Reversed input z, n, c, a, b, s puts the ties in the order Z, C, B and A, S, showing that
    // the sort is stable.
    EXPECT_EQ(inOrder(sortedByDrawingOrder(sequence)), "NZCBAS");
}

// P2→P1→X→S1→S2, Q→X, and P2→X, so that P2 is both a predecessor and two steps back.
TEST(Neighbourhood, RelatedNodesCoverTheSelectedOptions) {
    Surroundings doc;
    Node& p2 = doc.node("P2", nullptr);
    Node& p1 = doc.node("P1", nullptr);
    Node& x = doc.node("X", nullptr);
    Node& s1 = doc.node("S1", nullptr);
    Node& s2 = doc.node("S2", nullptr);
    Node& q = doc.node("Q", nullptr);
    for (auto [from, to] : {std::pair{&p2, &p1}, {&p1, &x}, {&x, &s1}, {&s1, &s2}, {&q, &x}, {&p2, &x}})
        (void)doc.edge(from, to);
    using S = RelatedNodeSelector;
    // Trees include X itself, single neighbours do not; Range2 means two steps away, so P2 appears
    // there although it is also a direct predecessor, and Q, having no predecessor, adds nothing
    // at range two. S(127) yields the union of all the single options.
    const std::pair<RelatedNodeSelector, const char*> cases[] = {
        {S(), ""},
        {S::node, "X"},
        {S::predecessors, "P1 P2 Q"},
        {S::successors, "S1"},
        {S::predecessorTree, "P1 P2 Q X"},
        {S::successorTree, "S1 S2 X"},
        {S::predecessorsRange2, "P2"},
        {S::successorsRange2, "S2"},
        {{S::node, S::successorsRange2, S::predecessorsRange2}, "P2 S2 X"},
        {S(127), "P1 P2 Q S1 S2 X"},
    };
    // The graph plays no part: the trees run in X's own document, and no node is asked to be in it.
    const zgtest::PartOfDocument empty({});
    for (const auto& [selector, expected] : cases) {
        SCOPED_TRACE(selector.rawValue);
        // The same expectations for the document and for the empty part show that the graph
        // argument does not filter the result.
        EXPECT_EQ(labels(relatedNodes(doc.database(), x, selector)), expected);
        EXPECT_EQ(labels(relatedNodes(empty, x, selector)), expected);
    }
}

TEST(RelatedNodeSelector, SetAlgebraOverTheRawBits) {
    using S = RelatedNodeSelector;
    const S trees{S::predecessorTree, S::successorTree};
    // The two trees give 24 and adding node gives 25, so node is 1; node plus successors later
    // gives 5.
    EXPECT_EQ(trees.rawValue, 24);
    EXPECT_TRUE(S().isEmpty());
    EXPECT_TRUE(trees.contains(S::successorTree));
    // contains holds only when every member of the argument is present.
    EXPECT_FALSE(trees.contains(S{S::successorTree, S::node}));
    EXPECT_EQ(trees.union_(S::node).rawValue, 25);
    EXPECT_EQ(trees.intersection(S{S::node, S::successorTree}), S::successorTree);
    EXPECT_EQ(trees.symmetricDifference(S{S::node, S::successorTree}), (S{S::node, S::predecessorTree}));
    EXPECT_EQ(trees.subtracting(S::predecessorTree), S::successorTree);
    EXPECT_TRUE(S::node.isSubset(S{S::node, S::successors}));
    EXPECT_FALSE(trees.isSubset(S::successorTree));
    EXPECT_TRUE(trees.isDisjoint(S::node));
    EXPECT_FALSE(trees.isDisjoint(S{S::node, S::predecessorTree}));
    // -1 has every bit and -2 all but the lowest, so the difference is 1.
    EXPECT_EQ(S(-1).subtracting(S(-2)).rawValue, 1); // a signed raw value, all bits kept

    S selector;
    // insert reports whether the member was new.
    EXPECT_TRUE(selector.insert(S::node));
    EXPECT_FALSE(selector.insert(S::node));
    // update adds the argument and returns the part that was already present, here node; 1 + 4 = 5
    // afterwards.
    EXPECT_EQ(selector.update(S{S::node, S::successors}), S::node);
    EXPECT_EQ(selector.rawValue, 5);
    // None of the argument was present, so nullopt.
    EXPECT_EQ(selector.update(S::predecessors), std::nullopt);
    // remove returns only the part it actually took out: successors was present, successorTree was
    // not.
    EXPECT_EQ(selector.remove(S{S::successors, S::successorTree}), S::successors);
    EXPECT_EQ(selector.remove(S::successorTree), std::nullopt);
    EXPECT_EQ(selector, (S{S::node, S::predecessors}));
}
