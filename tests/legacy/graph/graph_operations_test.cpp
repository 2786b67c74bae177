#include "legacy/graph/graph_operations.hpp"

#include "graph_operations_fixture.hpp"
#include "legacy/model/basics_notation.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/loaded_document.hpp"
#include "document_writer/legacy_document_writer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace ZembrelDataModel;
using testing::ElementsAre;
using testing::IsEmpty;
using zgtest::ClusterPart;
using zgtest::GraphDocument;

namespace {

template <class T> std::vector<T*> members(const EntitySet<T>& set) { return set.asArray(); }

/// A cluster part whose edge or node creation fails from a given call on, as a graph without a
/// context to create in does.
class FailingPart : public ClusterPart {
public:
    using ClusterPart::ClusterPart;
    int edgesBeforeFailure = 1'000;
    bool nodeFails = false;

    Edge& createNewEdge(Node& from, Node& to) override {
        if (edgesBeforeFailure-- <= 0) throw CoreDataStorageError::noCoreDataContext();
        return ClusterPart::createNewEdge(from, to);
    }
    Node& createNewNode(NodeType& type) override {
        if (nodeFails) throw CoreDataStorageError::noCoreDataContext();
        return ClusterPart::createNewNode(type);
    }
};

/// Runs the edit, then expects one undo to bring the document back to where it was, with no undo
/// group left open.
template <class Edit> void expectOneUndoStep(GraphDocument& doc, Edit edit) {
    doc.closeStep();
    const std::vector<std::string> before = doc.snapshot();
    edit();
    EXPECT_EQ(doc.context().undoManager()->groupingLevel(), 0);
    EXPECT_NE(doc.snapshot(), before) << "the edit changed nothing";
    doc.context().undo();
    EXPECT_EQ(doc.snapshot(), before);
    EXPECT_EQ(doc.context().undoManager()->groupingLevel(), 0);
}

} // namespace

TEST(GraphLookups, ByUIDAndNodeTypeIdentifier) {
    GraphDocument doc;
    Cluster& c = doc.cluster();
    Node& a = doc.node("a", &c);
    Node& b = doc.node("b");
    Edge& e = doc.edge(a, b);
    Database& db = doc.database();

    EXPECT_EQ(findNode(db, b.uid()), &b);
    EXPECT_EQ(findEdge(db, e.uid()), &e);
    EXPECT_EQ(findCluster(db, c.uid()), &c);
    EXPECT_EQ(findNodeType(db, doc.type().uid()), &doc.type());
    EXPECT_EQ(findNodeType(db, Identifier<NodeType>("com.zembrel.domains.test.thing")), &doc.type());
    // Unknown numbers and identifiers, and a number of another kind of object.
    EXPECT_EQ(findNode(db, 7), nullptr);
    EXPECT_EQ(findEdge(db, b.uid()), nullptr);
    EXPECT_EQ(findNodeType(db, Identifier<NodeType>("com.zembrel.domains.test.other")), nullptr);
    // A type without a stored identifier is not found by the empty one.
    NodeType& anonymous = doc.notation().createNewNodeType();
    anonymous.setNodeTypeID(std::nullopt);
    EXPECT_EQ(findNodeType(db, Identifier<NodeType>("")), nullptr);

    // A part of the document finds only its own members.
    const ClusterPart part(c);
    EXPECT_EQ(findNode(part, a.uid()), &a);
    EXPECT_EQ(findNode(part, b.uid()), nullptr);
    EXPECT_EQ(findEdge(part, e.uid()), nullptr);
}

TEST(GraphLookups, EdgesAtNodes) {
    GraphDocument doc;
    Node& a = doc.node("a");
    Node& b = doc.node("b");
    Node& c = doc.node("c");
    Node& d = doc.node("d");
    Edge& ac = doc.edge(a, c);
    Edge& db = doc.edge(d, b);
    Edge& ca = doc.edge(c, a);
    Edge& ab = doc.edge(a, b);
    Database& graph = doc.database();

    EXPECT_THAT(findEdgesFrom(graph, a), ElementsAre(&ac, &ab));
    EXPECT_THAT(findEdgesTo(graph, a), ElementsAre(&ca));
    EXPECT_THAT(findEdgesTo(graph, b), ElementsAre(&db, &ab));
    // Everything leaving a or entering b, each once, in the order of the graph's edges.
    EXPECT_THAT(members(findEdges(graph, a, b)), ElementsAre(&ac, &db, &ab));
    EXPECT_THAT(members(findEdges(graph, d, c)), ElementsAre(&ac, &db));
    // An edge without a source is no edge from anywhere, but still one into its target.
    ac.setNodeFrom(nullptr);
    EXPECT_THAT(findEdgesFrom(graph, a), ElementsAre(&ab));
    EXPECT_THAT(findEdgesTo(graph, c), ElementsAre(&ac));

    // A part of the document sees only its own edges.
    Cluster& cluster = doc.cluster();
    a.setCluster(&cluster);
    b.setCluster(&cluster);
    const ClusterPart part(cluster);
    EXPECT_THAT(findEdgesTo(part, b), ElementsAre(&ab));
    EXPECT_THAT(findEdgesFrom(part, c), IsEmpty());
}

TEST(GraphMembership, FiltersAndContainment) {
    GraphDocument doc;
    GraphDocument otherDoc;
    Cluster& outer = doc.cluster();
    Cluster& inner = doc.cluster(&outer);
    Node& a = doc.node("a", &outer);
    Node& b = doc.node("b", &inner);
    Node& c = doc.node("c");
    Node& stranger = otherDoc.node("stranger");
    Edge& ab = doc.edge(a, b);
    Edge& bc = doc.edge(b, c);
    Database& db = doc.database();
    const ClusterPart part(outer);

    // In order, with repeats, without the nodes of other graphs.
    const std::vector<Node*> asked{&c, &stranger, &a, &c, &b};
    EXPECT_THAT(filterIncluded(db, asked), ElementsAre(&c, &a, &c, &b));
    EXPECT_THAT(filterIncluded(part, asked), ElementsAre(&a, &b));

    EXPECT_TRUE(contains(db, c));
    EXPECT_FALSE(contains(db, stranger));
    EXPECT_FALSE(contains(part, c));
    EXPECT_TRUE(contains(part, ab));
    EXPECT_FALSE(contains(part, bc));
    EXPECT_TRUE(contains(part, inner));
    EXPECT_FALSE(contains(part, outer));
    EXPECT_TRUE(contains(db, outer));

    EXPECT_THAT(members(allNodes(db)), ElementsAre(&a, &b, &c));
    EXPECT_THAT(members(allNodes(part)), ElementsAre(&a, &b));

    // Nodes by type: only the graph's, the union over the types, empty for no types.
    NodeType& second = doc.notation().createNewNodeType();
    Node& d = Node::insertIntoContext(doc.context(), second);
    EXPECT_THAT(members(getNodes(db, doc.type())), ElementsAre(&a, &b, &c));
    EXPECT_THAT(members(getNodes(part, doc.type())), ElementsAre(&a, &b));
    EXPECT_THAT(members(getNodes(db, second)), ElementsAre(&d));
    const std::vector<NodeType*> both{&second, &doc.type(), &second};
    EXPECT_THAT(members(getNodes(db, both)), ElementsAre(&a, &b, &c, &d));
    EXPECT_THAT(members(getNodes(part, both)), ElementsAre(&a, &b));
    EXPECT_THAT(members(getNodes(db, std::vector<NodeType*>{})), IsEmpty());
}

TEST(GraphMembership, UsesNotation) {
    GraphDocument doc;
    Database& db = doc.database();
    const Identifier<Domain> test = doc.notation().id();
    EXPECT_FALSE(usesNotation(db, test));
    EXPECT_FALSE(usesNotation(db, domainBasicsID()));

    Node& typed = doc.node("typed");
    EXPECT_TRUE(usesNotation(db, test));
    EXPECT_FALSE(usesNotation(db, domainBasicsID()));

    // A node without a type, or whose type has no notation, counts as Basics.
    Node& untyped = doc.node("untyped");
    untyped.setNodeType(nullptr);
    EXPECT_TRUE(usesNotation(db, domainBasicsID()));
    untyped.deleteYourself();
    doc.context().processPendingChanges();
    EXPECT_FALSE(usesNotation(db, domainBasicsID()));
    NodeType& loose = doc.notation().createNewNodeType();
    typed.setNodeType(&loose);
    loose.setDomain(nullptr);
    EXPECT_TRUE(usesNotation(db, domainBasicsID()));
    EXPECT_FALSE(usesNotation(db, test));
}

TEST(GraphFolding, HiddenClustersAndFoldingState) {
    GraphDocument doc;
    Cluster& folded = doc.cluster(nullptr, true);
    Cluster& child = doc.cluster(&folded);
    Cluster& grandchild = doc.cluster(&child, true);
    Cluster& open = doc.cluster();
    Cluster& openChild = doc.cluster(&open);
    for (Cluster* c : {&folded, &child, &grandchild, &open, &openChild}) (void)doc.node("n", c);
    Database& db = doc.database();

    // Inside a folded cluster, folded or not; the outermost folded one itself is not hidden.
    EXPECT_THAT(members(hiddenClusters(db)), ElementsAre(&child, &grandchild));
    EXPECT_EQ(clusterFoldingState(db, folded), Cluster::FoldingState::folded);
    EXPECT_EQ(clusterFoldingState(db, grandchild), Cluster::FoldingState::hidden);
    EXPECT_EQ(clusterFoldingState(db, openChild), Cluster::FoldingState::normal);
    // The state is the cluster's own, whichever graph is asked.
    const ClusterPart part(open);
    EXPECT_EQ(clusterFoldingState(part, grandchild), Cluster::FoldingState::hidden);
    EXPECT_THAT(members(hiddenClusters(part)), IsEmpty());
}

TEST(GraphProtocol, SubGraphsTakeTheirSettingsFromTheDocument) {
    GraphDocument doc;
    Database& db = doc.database();
    ClusterPart part(doc.cluster());
    EXPECT_FALSE(isSubGraph(db));
    EXPECT_TRUE(isSubGraph(part));

    doc.setGraphType(GraphType::strictNonDirected);
    db.setLogic(GraphLogic::necessaryCondition);
    db.setCareAboutMultiplicity(true);
    db.setCareAboutRecommendations(false);
    EXPECT_EQ(part.graphType(), GraphType::strictNonDirected);
    EXPECT_EQ(part.logic(), GraphLogic::necessaryCondition);
    EXPECT_TRUE(part.careAboutMultiplicity());
    EXPECT_FALSE(part.careAboutRecommendations());
    EXPECT_TRUE(part.ignoreRecommendations());

    // Writes through the part land in the document.
    part.setGraphType(GraphType::nonStrictDirected);
    part.setLogic(GraphLogic::sufficientCause);
    part.setCareAboutMultiplicity(false);
    part.setCareAboutRecommendations(true);
    EXPECT_EQ(db.graphType(), GraphType::nonStrictDirected);
    EXPECT_EQ(db.logic(), GraphLogic::sufficientCause);
    EXPECT_FALSE(db.careAboutMultiplicity());
    EXPECT_TRUE(db.careAboutRecommendations());
    EXPECT_FALSE(part.ignoreRecommendations());
}

// The default rule is the module-wide one at the time of asking; assigning another does nothing.
TEST(GraphProtocol, AssigningANewEdgeRuleIsDiscarded) {
    GraphDocument doc;
    Database& db = doc.database();
    ClusterPart part(doc.cluster());
    Node& a = doc.node("a");
    Node& b = doc.node("b");
    for (MutableGraph* graph : std::vector<MutableGraph*>{&db, &part}) {
        graph->setDetermineNewEdgeType([](MutableGraph&, Node&, Node&) { return EdgeType::backLink; });
        EXPECT_EQ(graph->determineNewEdgeType()(*graph, a, b), EdgeType::directed);
    }
    doc.setGraphType(GraphType::nonStrictNonDirected);
    EXPECT_EQ(db.determineNewEdgeType()(db, a, b), EdgeType::biDirectional);
}

TEST(GraphStrictness, IsStrictConform) {
    struct Case {
        std::optional<std::int64_t> graphType; // none: no canvas
        bool forward, backward;                // the edges a->b and b->a that exist
        bool conform;
    };
    const Case cases[] = {
        {1, true, false, false}, {1, false, true, true},   {1, false, false, true},
        {3, true, false, false}, {3, false, true, true},   {0, true, false, true},
        {0, false, true, true},  {2, true, true, true},    {std::nullopt, true, false, false},
        {std::nullopt, false, true, true}, {7, true, false, false}, {7, false, false, true},
    };
    for (const Case& c : cases) {
        GraphDocument doc;
        if (c.graphType) doc.setGraphType(static_cast<GraphType>(*c.graphType));
        Node& a = doc.node("a");
        Node& b = doc.node("b");
        if (c.forward) (void)doc.edge(a, b);
        if (c.backward) (void)doc.edge(b, a);
        SCOPED_TRACE(testing::Message() << "graph type " << c.graphType.value_or(-1) << " a->b " << c.forward
                                        << " b->a " << c.backward);
        EXPECT_EQ(isStrictConform(doc.database(), a, b), c.conform);
    }
    // A node outside the graph, even in a non-strict one.
    GraphDocument doc;
    doc.setGraphType(GraphType::nonStrictDirected);
    Cluster& cluster = doc.cluster();
    Node& inside = doc.node("inside", &cluster);
    Node& outside = doc.node("outside");
    EXPECT_FALSE(isStrictConform(ClusterPart(cluster), inside, outside));
    EXPECT_FALSE(isStrictConform(ClusterPart(cluster), outside, inside));
    EXPECT_TRUE(isStrictConform(doc.database(), inside, outside));
}

TEST(GraphEdits, ResetEmptiesTheGraphInOneUndoStep) {
    GraphDocument doc;
    Cluster& outer = doc.cluster();
    Cluster& inner = doc.cluster(&outer);
    Node& a = doc.node("a", &inner);
    Node& b = doc.node("b");
    (void)doc.edge(a, b);
    (void)doc.edge(b, a);
    expectOneUndoStep(doc, [&] {
        reset(doc.database());
        doc.context().processPendingChanges();
        EXPECT_TRUE(doc.database().nodes().empty());
        EXPECT_TRUE(doc.database().edges().empty());
        EXPECT_TRUE(doc.database().clusters().empty());
        EXPECT_EQ(doc.database().nodeTypes().size(), 1u);
    });

    // A part empties only itself.
    ClusterPart part(inner);
    expectOneUndoStep(doc, [&] {
        reset(part);
        doc.context().processPendingChanges();
        EXPECT_THAT(members(doc.database().nodes()), ElementsAre(&b));
        EXPECT_THAT(members(doc.database().clusters()), ElementsAre(&outer, &inner));
    });
}

TEST(GraphEdits, SplitEdgeWithAnExistingNode) {
    GraphDocument doc;
    Node& a = doc.node("a");
    Node& b = doc.node("b");
    Node& n = doc.node("n");
    Edge& e = doc.edge(a, b);
    expectOneUndoStep(doc, [&] {
        splitEdge(doc.database(), e, n);
        EXPECT_EQ(e.nodeFrom(), &a);
        EXPECT_EQ(e.nodeTo(), &n);
        EXPECT_EQ(findEdgesFrom(doc.database(), n).size(), 1u);
        EXPECT_EQ(findEdgesFrom(doc.database(), n).front()->nodeTo(), &b);
    });

    // An edge n->b already there is reused in a non-strict graph.
    doc.setGraphType(GraphType::nonStrictDirected);
    Edge& nb = doc.edge(n, b);
    splitEdge(doc.database(), e, n);
    EXPECT_EQ(e.nodeTo(), &n);
    EXPECT_THAT(findEdgesFrom(doc.database(), n), ElementsAre(&nb));
}

// The cases in which the split does not happen leave the document as it was.
TEST(GraphEdits, SplitEdgeRefusals) {
    struct Case {
        const char* what;
        GraphType graphType;
        bool existingNB, edgeFails, targetless, nodeIsSource;
    };
    const Case cases[] = {
        {"strict, n->b exists", GraphType::strictDirected, true, false, false, false},
        {"the edge n->b cannot be made", GraphType::nonStrictDirected, false, true, false, false},
        {"no target", GraphType::nonStrictDirected, false, false, true, false},
        {"the node is the source", GraphType::nonStrictDirected, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GraphDocument doc;
        doc.setGraphType(c.graphType);
        Cluster& cluster = doc.cluster();
        Node& a = doc.node("a", &cluster);
        Node& b = doc.node("b", &cluster);
        Node& n = c.nodeIsSource ? a : doc.node("n", &cluster);
        Edge& e = doc.edge(a, b);
        if (c.existingNB) (void)doc.edge(n, b);
        if (c.targetless) e.setNodeTo(nullptr);
        FailingPart part(cluster);
        if (c.edgeFails) part.edgesBeforeFailure = 0;
        const std::vector<std::string> before = doc.snapshot();
        splitEdge(part, e, n);
        EXPECT_EQ(doc.snapshot(), before);
        EXPECT_EQ(doc.context().undoManager()->groupingLevel(), 0);
    }
}

TEST(GraphEdits, SplitEdgeWithANewNode) {
    struct Case {
        const char* what;
        int fromCluster, toCluster; // 0: none, 1 or 2: the first or second cluster
        int expected;
    };
    const Case cases[] = {
        {"both in no cluster", 0, 0, 0},
        {"both in the same cluster", 1, 1, 1},
        {"in different clusters", 1, 2, 0},
        {"one in a cluster", 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GraphDocument doc;
        Cluster* clusters[] = {nullptr, &doc.cluster(), &doc.cluster()};
        Node& a = doc.node("a", clusters[c.fromCluster]);
        Node& b = doc.node("b", clusters[c.toCluster]);
        Edge& e = doc.edge(a, b);
        expectOneUndoStep(doc, [&] {
            Node& n = splitEdge(doc.database(), e, doc.type());
            EXPECT_EQ(n.nodeType(), &doc.type());
            EXPECT_EQ(n.cluster(), clusters[c.expected]);
            EXPECT_EQ(e.nodeTo(), &n);
            ASSERT_EQ(n.outgoing().size(), 1u);
            EXPECT_EQ(n.outgoing().first()->nodeTo(), &b);
        });
    }

    // A part puts new nodes into its cluster; with both ends in none the node is taken out of it.
    GraphDocument doc;
    Cluster& cluster = doc.cluster();
    Node& a = doc.node("a");
    Node& b = doc.node("b");
    Edge& e = doc.edge(a, b);
    ClusterPart part(cluster);
    EXPECT_EQ(splitEdge(part, e, doc.type()).cluster(), nullptr);
}

TEST(GraphEdits, SplitEdgeWithANewNodeFailures) {
    GraphDocument doc;
    Cluster& cluster = doc.cluster();
    Node& a = doc.node("a", &cluster);
    Node& b = doc.node("b", &cluster);
    Edge& e = doc.edge(a, b);
    FailingPart part(cluster);

    // An edge without an end is refused before anything changes.
    e.setNodeFrom(nullptr);
    doc.closeStep();
    std::vector<std::string> before = doc.snapshot();
    zgtest::expectError(CoreDataStorageError::Case::noEdge, [&] { (void)splitEdge(part, e, doc.type()); });
    EXPECT_EQ(doc.snapshot(), before);
    e.setNodeFrom(&a);

    // A node that cannot be made: the error leaves, the group is closed.
    part.nodeFails = true;
    before = doc.snapshot();
    zgtest::expectError(CoreDataStorageError::Case::noCoreDataContext, [&] { (void)splitEdge(part, e, doc.type()); });
    EXPECT_EQ(doc.snapshot(), before);
    EXPECT_EQ(doc.context().undoManager()->groupingLevel(), 0);

    // The node is made but the edge on to b is not: the node stays, the edge keeps its ends, and
    // one undo removes the node.
    part.nodeFails = false;
    part.edgesBeforeFailure = 0;
    expectOneUndoStep(doc, [&] {
        Node& n = splitEdge(part, e, doc.type());
        EXPECT_EQ(n.cluster(), &cluster);
        EXPECT_EQ(e.nodeTo(), &b);
    });
}

TEST(GraphEdits, SplitEdges) {
    GraphDocument doc;
    Cluster& cluster = doc.cluster();
    Node& a = doc.node("a", &cluster);
    Node& b = doc.node("b", &cluster);
    Node& x = doc.node("x", &cluster);
    Node& y = doc.node("y");
    Edge& ax = doc.edge(a, x);
    Edge& bx = doc.edge(b, x);
    Edge& loose = doc.edge(a, b);
    loose.setNodeTo(nullptr);
    Database& db = doc.database();

    // No edges: no node.
    const std::int64_t nodesBefore = db.countNodes();
    EXPECT_EQ(splitEdges(db, std::vector<Edge*>{}, doc.type()), nullptr);
    EXPECT_EQ(db.countNodes(), nodesBefore);

    // Two edges into x inside one cluster: one new node in that cluster, one edge on to x.
    expectOneUndoStep(doc, [&] {
        Node* n = splitEdges(db, std::vector<Edge*>{&ax, &bx}, doc.type());
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->cluster(), &cluster);
        EXPECT_EQ(ax.nodeTo(), n);
        EXPECT_EQ(bx.nodeTo(), n);
        ASSERT_EQ(n->outgoing().size(), 1u);
        EXPECT_EQ(n->outgoing().first()->nodeTo(), &x);
    });

    // An edge without a target is passed over; edges without a shared cluster leave the node where
    // it was made.
    Edge& xy = doc.edge(x, y);
    expectOneUndoStep(doc, [&] {
        Node* n = splitEdges(db, std::vector<Edge*>{&loose, &ax, &xy}, doc.type());
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->cluster(), nullptr);
        EXPECT_EQ(loose.nodeFrom(), &a);
        EXPECT_EQ(ax.nodeTo(), n);
        EXPECT_EQ(xy.nodeTo(), n);
        EXPECT_EQ(n->outgoing().size(), 2u);
    });
}

// An edge on that cannot be made ends the edit with the error; what was done stays, in one group.
TEST(GraphEdits, SplitEdgesFailingMidway) {
    GraphDocument doc;
    Cluster& cluster = doc.cluster();
    Node& a = doc.node("a", &cluster);
    Node& b = doc.node("b", &cluster);
    Node& x = doc.node("x", &cluster);
    Node& y = doc.node("y", &cluster);
    Edge& ax = doc.edge(a, x);
    Edge& by = doc.edge(b, y);
    FailingPart part(cluster);
    part.edgesBeforeFailure = 1;
    expectOneUndoStep(doc, [&] {
        zgtest::expectError(CoreDataStorageError::Case::noCoreDataContext,
                            [&] { (void)splitEdges(part, std::vector<Edge*>{&ax, &by}, doc.type()); });
        EXPECT_EQ(ax.nodeFrom(), &a);
        EXPECT_NE(ax.nodeTo(), &x);
        EXPECT_EQ(by.nodeTo(), &y);
    });
}

TEST(GraphEdits, EdgeClusters) {
    GraphDocument doc;
    Cluster& c1 = doc.cluster();
    Cluster& c2 = doc.cluster();
    Node& a = doc.node("a", &c1);
    Node& b = doc.node("b", &c1);
    Node& c = doc.node("c", &c2);
    Node& free = doc.node("free");
    Edge& ab = doc.edge(a, b);
    Edge& ba = doc.edge(b, a);
    Edge& ac = doc.edge(a, c);
    Edge& toFree = doc.edge(free, a);
    Edge& loose = doc.edge(b, free);
    loose.setNodeTo(nullptr);
    EXPECT_EQ(cluster(ab), &c1);
    EXPECT_EQ(cluster(ac), nullptr);
    EXPECT_EQ(cluster(toFree), nullptr);
    EXPECT_EQ(cluster(loose), nullptr);
    EXPECT_EQ(cluster(std::vector<Edge*>{&ab, &ba}), &c1);
    EXPECT_EQ(cluster(std::vector<Edge*>{&ab, &ac}), nullptr);
    EXPECT_EQ(cluster(std::vector<Edge*>{&ab, &loose}), nullptr);
    EXPECT_EQ(cluster(std::vector<Edge*>{}), nullptr);
}

TEST(GraphEdits, CreateNewClusterPrintsItsLine) {
    GraphDocument doc;
    Cluster& c = doc.cluster();
    c.setLabel(std::string("Group"));
    Node& a = doc.node("a", &c);
    Node& b = doc.node("b");
    const std::string aText = "Node" + std::to_string(a.uid()) + ":\u00b4a\u00b4";
    const std::string bText = "Node" + std::to_string(b.uid()) + ":\u00b4b\u00b4";
    const std::string cText = "Cluster" + std::to_string(c.uid()) + ", label: Group, foldingState: normal, nodes: 1, clusters: 0";

    testing::internal::CaptureStdout();
    EXPECT_EQ(createNewCluster(doc.database(), std::vector<Node*>{}, std::vector<Cluster*>{}), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "create new Cluster: [], []\n");
    EXPECT_EQ(doc.database().clusters().size(), 1u);

    testing::internal::CaptureStdout();
    EXPECT_NE(createNewCluster(doc.database(), std::vector<Node*>{&b, &a}, std::vector<Cluster*>{&c}), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "create new Cluster: [" + bText + ", " + aText + "], [" + cText + "]\n");
}

TEST(GraphEdits, CreateNewClusterGroupsIntoTheInnermostEnclosingCluster) {
    GraphDocument doc;
    Cluster& b = doc.cluster();
    Cluster& c = doc.cluster(&b);
    Cluster& d = doc.cluster(&c);
    Node& n1 = doc.node("n1", &c);
    Node& n2 = doc.node("n2", &c);
    Node& n3 = doc.node("n3", &d);
    Node& keep = doc.node("keep", &c);
    Node& top = doc.node("top");
    Database& db = doc.database();

    // Nodes all inside C (itself inside B), one of them inside the given cluster D.
    expectOneUndoStep(doc, [&] {
        testing::internal::CaptureStdout();
        Cluster* k = createNewCluster(db, std::vector<Node*>{&n1, &n2, &n3}, std::vector<Cluster*>{&d});
        (void)testing::internal::GetCapturedStdout();
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->parent(), &c);
        EXPECT_EQ(n1.cluster(), k);
        EXPECT_EQ(n2.cluster(), k);
        EXPECT_EQ(d.parent(), k);
        EXPECT_EQ(n3.cluster(), &d); // moved with its cluster
        EXPECT_EQ(keep.cluster(), &c);
    });

    // Nodes without a common cluster: the new cluster is a top-level one.
    expectOneUndoStep(doc, [&] {
        testing::internal::CaptureStdout();
        Cluster* k = createNewCluster(db, std::vector<Node*>{&top, &n1}, std::vector<Cluster*>{});
        (void)testing::internal::GetCapturedStdout();
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->parent(), nullptr);
        EXPECT_EQ(top.cluster(), k);
        EXPECT_EQ(n1.cluster(), k);
    });
}

// A cluster that cannot be made ends the edit with the error and changes nothing.
TEST(GraphEdits, CreateNewClusterFailure) {
    class NoClusters : public ClusterPart {
    public:
        using ClusterPart::ClusterPart;
        Cluster& createNewCluster(Cluster*) override { throw CoreDataStorageError::noCoreDataContext(); }
    };
    GraphDocument doc;
    Cluster& c = doc.cluster();
    Node& a = doc.node("a", &c);
    NoClusters part(c);
    const std::vector<std::string> before = doc.snapshot();
    testing::internal::CaptureStdout();
    zgtest::expectError(CoreDataStorageError::Case::noCoreDataContext, [&] {
        (void)ZembrelDataModel::createNewCluster(part, std::vector<Node*>{&a}, std::vector<Cluster*>{});
    });
    (void)testing::internal::GetCapturedStdout();
    EXPECT_EQ(doc.snapshot(), before);
    EXPECT_EQ(doc.context().undoManager()->groupingLevel(), 0);
}

// Grouping a cluster that encloses the graph's own cluster: the new cluster, made inside the
// graph's cluster, ends up above the given one, so the nesting has no cycle and the saved document
// opens again.
TEST(GraphEdits, CreateNewClusterAroundAClusterEnclosingTheGraph) {
    zgtest::LegacyDocumentWriter writer;
    writer.context().setUndoManager(std::make_unique<objectstore::UndoManager>());
    auto& db = dynamic_cast<Database&>(writer.database());
    Cluster& enclosing = db.createNewCluster(nullptr);
    Cluster& receiver = db.createNewCluster(&enclosing);
    NodeType& type = dynamic_cast<NodeType&>(writer.nodeType(writer.domain("Test"), "Thing"));
    Node& n = Node::insertIntoContext(writer.context(), type);
    n.setCluster(&receiver);
    ClusterPart part(receiver);

    testing::internal::CaptureStdout();
    Cluster* k = createNewCluster(part, std::vector<Node*>{}, std::vector<Cluster*>{&enclosing});
    (void)testing::internal::GetCapturedStdout();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->parent(), nullptr);
    EXPECT_EQ(enclosing.parent(), k);
    EXPECT_EQ(receiver.parent(), &enclosing);
    const std::int64_t kUID = k->uid();

    zgtest::LoadedDocument loaded(writer);
    std::vector<Cluster*> clusters = loaded.all<Cluster>();
    ASSERT_EQ(clusters.size(), 3u);
    for (Cluster* c : clusters) {
        if (c->uid() == kUID)
            EXPECT_EQ(c->parent(), nullptr);
        else
            ASSERT_NE(c->parent(), nullptr);
    }
}
