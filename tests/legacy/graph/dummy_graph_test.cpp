/*
 * Tests DummyGraph, a graph made by DummyGraph::make that belongs to no document. It must start
 * empty with fixed names and settings, be its own parent graph, and keep its own switches and the
 * edge-type rule it was made with. Objects it creates must land in a context of their own, apart
 * from any document's. Members taken from a document join its sets once each and supply its node
 * types, but grouping them through the dummy is refused and leaves the document unchanged.
 */
#include "legacy/graph/dummy_graph.hpp"

#include "legacy/graph/graph_operations.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/in_memory_document.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "objectstore/object_store_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZembrelDataModel;

TEST(DummyGraph, StartsEmptyAndIsItsOwnParent) {
    auto dummy = DummyGraph::make();
    EXPECT_EQ(dummy->graphName(), "DummyGraph - do not use");
    EXPECT_EQ(dummy->bias(), ZGraphBias::sourceModelDirection);
    // Both sizes equal a default-constructed ZSize.
    EXPECT_EQ(dummy->maxNodeSize(), zgraph::ZSize{});
    EXPECT_EQ(dummy->nodeViewSize(), zgraph::ZSize{});
    EXPECT_EQ(dummy->graphType(), GraphType::nonStrictDirected);
    EXPECT_EQ(dummy->logic(), GraphLogic::necessaryCondition);
    EXPECT_EQ(dummy->undoManager(), nullptr);
    // withinUndoGroup holds false rather than being empty, even though there is no undo manager.
    EXPECT_EQ(dummy->withinUndoGroup(), std::optional<bool>(false));
    EXPECT_TRUE(dummy->edges().empty());
    EXPECT_TRUE(dummy->nodes().empty());
    EXPECT_TRUE(dummy->clusters().empty());
    EXPECT_TRUE(dummy->foldedClusters().empty());
    EXPECT_TRUE(dummy->nodeTypes().empty());
    EXPECT_EQ(dummy->docAuthor(), "");
    EXPECT_EQ(dummy->docVersion(), "");
    EXPECT_EQ(dummy->docName(), "");
    EXPECT_EQ(dummy->docComments(), "just a dummy graph");
    EXPECT_EQ(&dummy->parentGraph(), static_cast<MutableGraph*>(dummy.get()));
    // Being its own parent graph, the dummy is not a subgraph.
    EXPECT_FALSE(isSubGraph(*dummy));

    // The switches are its own, on at first, and kept when set.
    EXPECT_TRUE(dummy->careAboutMultiplicity());
    EXPECT_TRUE(dummy->careAboutRecommendations());
    EXPECT_FALSE(dummy->ignoreRecommendations());
    dummy->setCareAboutRecommendations(false);
    dummy->setCareAboutMultiplicity(false);
    // Switching recommendations off turns on ignoreRecommendations, its negation.
    EXPECT_TRUE(dummy->ignoreRecommendations());
    EXPECT_FALSE(dummy->careAboutMultiplicity());
    dummy->setLogic(GraphLogic::noLogic);
    EXPECT_EQ(dummy->logic(), GraphLogic::noLogic);
}

TEST(DummyGraph, KeepsTheRuleOfItsMakingUntilGivenAnother) {
    auto dummy = DummyGraph::make();
    // The module-wide rule is saved and restored around the check, so later tests see it
    // unchanged.
    const EdgeTypeDeterminor saved = stdEdgeTypeDeterminor();
    stdEdgeTypeDeterminor() = [](MutableGraph&, Node&, Node&) { return EdgeType::biDirectional; };
    zgtest::InMemoryDocument doc;
    Node& node = doc.domain("IBIS").createNewNodeType().createNewNode();
    // Asked after the global rule was replaced, the dummy still answers directed, so it did not
    // pick up the replacement made after its creation.
    const EdgeType kept = dummy->determineNewEdgeType()(*dummy, node, node);
    stdEdgeTypeDeterminor() = saved;
    EXPECT_EQ(kept, EdgeType::directed);
    dummy->setDetermineNewEdgeType([](MutableGraph&, Node&, Node&) { return EdgeType::biDirectional; });
    // A rule set directly on the dummy replaces the one it kept.
    EXPECT_EQ(dummy->determineNewEdgeType()(*dummy, node, node), EdgeType::biDirectional);
}

TEST(DummyGraph, CreatesOutsideEveryDocumentAndOutsideItself) {
    zgtest::InMemoryDocument doc;
    NodeType& type = doc.domain("IBIS").createNewNodeType();
    Node& a = type.createNewNode();
    Node& b = type.createNewNode();
    auto dummy = DummyGraph::make();

    // Each created object gets a managed context that is not the document's, and none of them
    // joins the dummy's sets.
    Node& node = dummy->createNewNode(type);
    Cluster& cluster = dummy->createNewCluster(nullptr);
    Edge& edge = dummy->createNewEdge(a, b);
    Domain& domain = dummy->createNewDomain();
    for (objectstore::ManagedObject* made : std::vector<objectstore::ManagedObject*>{&node, &cluster, &edge, &domain}) {
        EXPECT_NE(made->managedObjectContext(), nullptr);
        EXPECT_NE(made->managedObjectContext(), &doc.context());
    }
    // The node has no database and no type even though a type was passed, and the edge has no
    // source even though a and b were given.
    EXPECT_EQ(node.database(), nullptr);
    EXPECT_EQ(node.nodeType(), nullptr);
    EXPECT_EQ(edge.nodeFrom(), nullptr);
    EXPECT_FALSE(doc.database().nodes().contains(&node));
    EXPECT_TRUE(dummy->nodes().empty());
    EXPECT_TRUE(dummy->clusters().empty());
    EXPECT_TRUE(dummy->edges().empty());

    // Taken members join once; their types make the dummy's types.
    dummy->addNode(a);
    // Adding the same node a second time changes nothing: the set holds a once.
    dummy->addNode(a);
    EXPECT_EQ(dummy->nodes().asArray(), (std::vector<Node*>{&a}));
    // nodeTypes is derived from the types of the member nodes.
    EXPECT_EQ(dummy->nodeTypes().asArray(), (std::vector<NodeType*>{&type}));
    // A cluster of the document, added twice, also appears once.
    Cluster& held = Cluster::insertIntoContext(doc.context(), doc.database());
    dummy->addCluster(held);
    dummy->addCluster(held);
    EXPECT_EQ(dummy->clusters().asArray(), (std::vector<Cluster*>{&held}));
}

// Grouping would put document objects under a cluster of the dummy's own context.
TEST(DummyGraph, GroupingDocumentObjectsIsRefused) {
    zgtest::InMemoryDocument doc;
    NodeType& type = doc.domain("IBIS").createNewNodeType();
    Node& a = type.createNewNode();
    Cluster& held = Cluster::insertIntoContext(doc.context(), doc.database());
    Node& b = type.createNewNode();
    // Placing b in held gives the held cluster document content of its own.
    b.setCluster(&held);
    auto dummy = DummyGraph::make();
    dummy->addNode(a);
    dummy->addCluster(held);
    // The cluster count and the undo grouping level are recorded to show that a refused grouping
    // changes neither.
    const std::size_t clusters = doc.database().clusters().size();
    const int level = doc.context().undoManager()->groupingLevel();

    // The first case groups only the node a and the second only the cluster held. Each must throw
    // ObjectStoreError and leave a outside any cluster, held without a parent, and the document's
    // cluster count and grouping level as before.
    for (const auto& [nodes, childClusters] : {std::pair{std::vector<Node*>{&a}, std::vector<Cluster*>{}},
                                               std::pair{std::vector<Node*>{}, std::vector<Cluster*>{&held}}}) {
        testing::internal::CaptureStdout();
        EXPECT_THROW((void)createNewCluster(*dummy, nodes, childClusters), objectstore::ObjectStoreError);
        (void)testing::internal::GetCapturedStdout();
        EXPECT_EQ(a.cluster(), nullptr);
        EXPECT_EQ(held.parent(), nullptr);
        EXPECT_EQ(doc.database().clusters().size(), clusters);
        EXPECT_EQ(doc.context().undoManager()->groupingLevel(), level);
    }
}
