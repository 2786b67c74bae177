/*
 * Tests Database, the document root: its canvas and counters, the layout settings kept on the
 * canvas, the creation of nodes, edges, clusters and notations, the anchoring of typeless nodes,
 * names, the view sets, and its behaviour once the root has lost its context. An InMemoryDocument
 * gives a bare document, and a Drawing adds a node type and helpers for nodes, edges and
 * notations. Each test or loop pass builds its own document, so counters and uids start fresh.
 * Several checks depend on when pending changes are processed, so the order of calls in those
 * tests matters.
 */
#include "legacy/model/basics_notation.hpp"
#include "legacy/model/canvas.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/graph.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "in_memory_document.hpp"
#include "objectstore/undo_manager.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace ZembrelDataModel;
using zgtest::Drawing;
using zgtest::expectError;
using zgtest::InMemoryDocument;

TEST(Database, NewRootHasItsCanvasAndCounters) {
    InMemoryDocument doc;
    // A new root gets one canvas named "Canvas" using splines, and its counters start at the
    // first* constants; the first notation then gets uid 1 and the first node gets 2'222'200'001.
    Database& db = Database::insertIntoContext(doc.context());
    ASSERT_EQ(db.canvas().size(), 1u);
    const Canvas& canvas = *db.canvas().first();
    EXPECT_EQ(canvas.database(), &db);
    EXPECT_EQ(canvas.edgeStyle(), EdgeStyle::splines);
    EXPECT_EQ(canvas.name(), "Canvas");
    EXPECT_EQ(db.countDomains(), 0);
    EXPECT_EQ(db.countClusters(), Database::firstCountCluster);
    EXPECT_EQ(db.countNodes(), Database::firstCountNodes);
    EXPECT_EQ(db.countEdges(), Database::firstCountEdges);
    EXPECT_EQ(db.countNodeTypes(), Database::firstCountNodeTypes);
    Domain& notation = db.createNewDomain();
    EXPECT_EQ(notation.uid(), 1);
    EXPECT_EQ(db.createNewNode(notation.createNewNodeType()).uid(), 2'222'200'001);
    // The root is its own parent graph and uses its context's undo manager.
    EXPECT_EQ(&db.parentGraph(), &db);
    EXPECT_EQ(db.undoManager(), doc.context().undoManager());
    EXPECT_EQ(Database::defaultEdgeType(), EdgeType::directed);
}

// Without a canvas the settings read their defaults and writes change nothing; once theCanvas()
// made one, writes take effect.
TEST(Database, LayoutSettingsWithoutAndWithCanvas) {
    // One layout setting: how to read and write it as a double, and the value read while there is
    // no canvas.
    struct Setting {
        std::string name;
        std::function<double(const Database&)> read;
        std::function<void(Database&, double)> write;
        double fallback;
    };
    const std::vector<Setting> settings = {
        {"direction", [](const Database& d) { return double(rawValue(d.direction())); },
         [](Database& d, double v) { d.setDirection(static_cast<ModelDirection>(v)); }, 3},
        {"graphType", [](const Database& d) { return double(rawValue(d.graphType())); },
         [](Database& d, double v) { d.setGraphType(static_cast<GraphType>(v)); }, 1},
        {"maxNodeWidth", [](const Database& d) { return d.maxNodeWidth(); },
         [](Database& d, double v) { d.setMaxNodeWidth(v); }, 200},
        {"maxNodeHeight", [](const Database& d) { return d.maxNodeHeight(); },
         [](Database& d, double v) { d.setMaxNodeHeight(v); }, 200},
        {"nodeSep", [](const Database& d) { return d.nodeSep(); }, [](Database& d, double v) { d.setNodeSep(v); }, 10},
        {"rankSep", [](const Database& d) { return d.rankSep(); }, [](Database& d, double v) { d.setRankSep(v); }, 10},
        {"edgeStyle", [](const Database& d) { return double(rawValue(d.edgeStyle())); },
         [](Database& d, double v) { d.setEdgeStyle(static_cast<EdgeStyle>(v)); }, 4},
        {"layoutEngine", [](const Database& d) { return double(rawValue(d.layoutEngine())); },
         [](Database& d, double v) { d.setLayoutEngine(static_cast<Layouter>(v)); }, 0},
        {"bias", [](const Database& d) { return double(rawValue(d.bias())); },
         [](Database& d, double v) { d.setBias(static_cast<ZGraphBias>(v)); }, 0},
    };
    // Each setting gets a fresh document, since a pass creates a canvas. Traced for nodeSep: it
    // reads 10; writing 2 still reads 10 and makes no canvas; theCanvas makes one and returns the
    // same one on a second call; then 2 and 7 read back unchanged.
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.name);
        InMemoryDocument doc;
        Database& db = doc.database();
        EXPECT_EQ(s.read(db), s.fallback);
        s.write(db, 2);
        EXPECT_EQ(s.read(db), s.fallback);
        EXPECT_TRUE(db.canvas().empty());
        Canvas* canvas = db.theCanvas();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(db.theCanvas(), canvas);
        s.write(db, 2);
        EXPECT_EQ(s.read(db), 2);
        s.write(db, 7); // numbers outside the cases are stored as they are
        EXPECT_EQ(s.read(db), 7);
    }
}

// Only a changing write processes the context's pending changes.
TEST(Database, EqualWritesDoNotProcessPendingChanges) {
    Drawing doc;
    Database& db = doc.database();
    // Creates the canvas so that the writes below are stored.
    db.theCanvas();
    db.setNodeSep(12.5);
    Node& node = doc.node();
    doc.context().processPendingChanges();
    // The deletion stays pending: equal writes of nodeSep, graphType and edgeStyle leave the node
    // listed, and only the change to 13 processes it and removes the node.
    node.deleteYourself();
    db.setNodeSep(12.5);
    db.setGraphType(db.graphType());
    db.setEdgeStyle(db.edgeStyle());
    EXPECT_TRUE(db.nodes().contains(&node));
    db.setNodeSep(13);
    EXPECT_FALSE(db.nodes().contains(&node));
}

TEST(Database, TheCanvasWithoutContextIsNone) {
    InMemoryDocument doc;
    Database& db = doc.database();
    // Deleting the root and saving detaches it from its context, so theCanvas cannot make a canvas
    // and returns null.
    db.deleteYourself();
    doc.context().save();
    ASSERT_EQ(db.managedObjectContext(), nullptr);
    EXPECT_EQ(db.theCanvas(), nullptr);
}

TEST(Database, CreateNewEdgeFindsTheExistingOneAndTypesByGraphKind) {
    struct Case {
        std::optional<std::int64_t> graphType;
        EdgeType type;
    };
    // A missing graph type, 0, 1 and the unlisted 9 give directed edges; 2 and 3 give
    // bi-directional ones.
    const Case cases[] = {
        {std::nullopt, EdgeType::directed}, {0, EdgeType::directed},       {1, EdgeType::directed},
        {2, EdgeType::biDirectional},       {3, EdgeType::biDirectional},  {9, EdgeType::directed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphType.value_or(-1));
        Drawing doc;
        if (c.graphType) doc.canvas(static_cast<GraphType>(*c.graphType));
        Database& db = doc.database();
        Node& a = doc.node();
        Node& b = doc.node();
        Edge& e = db.createNewEdge(a, b);
        EXPECT_EQ(e.edgeType(), c.type);
        // The first edge gets uid 4'444'400'001, its drawing order equals that uid and a creation
        // time is set. Asking again for a to b returns it without advancing the counter, while b
        // to a is a new edge with 4'444'400'002, and no undo group stays open.
        EXPECT_EQ(e.uid(), 4'444'400'001);
        EXPECT_EQ(e.drawingOrder(), e.uid());
        EXPECT_TRUE(e.created().has_value());
        EXPECT_EQ(&db.createNewEdge(a, b), &e);
        EXPECT_EQ(db.countEdges(), 4'444'400'001);
        Edge& back = db.createNewEdge(b, a);
        EXPECT_NE(&back, &e);
        EXPECT_EQ(back.uid(), 4'444'400'002);
        EXPECT_EQ(db.withinUndoGroup(), false);
    }
}

// The determinor is asked once; when it draws the edge itself, that edge is returned.
TEST(Database, CreateNewEdgeLooksAgainAfterTheRule) {
    Drawing doc;
    Node& a = doc.node();
    Node& b = doc.node();
    // stdEdgeTypeDeterminor is global, so the saved rule is put back right after the call, before
    // any expectation, and later tests get the standard rule.
    const EdgeTypeDeterminor saved = stdEdgeTypeDeterminor();
    int asked = 0;
    Edge* drawn = nullptr;
    // Counting the calls shows the rule runs once, and an edges count of one shows that no second
    // edge is made next to the one it draws.
    stdEdgeTypeDeterminor() = [&](MutableGraph&, Node& from, Node& to) {
        ++asked;
        drawn = &doc.edge(from, to);
        return EdgeType::identity;
    };
    Edge& e = doc.database().createNewEdge(a, b);
    stdEdgeTypeDeterminor() = saved;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(&e, drawn);
    EXPECT_EQ(doc.database().edges().size(), 1u);
}

TEST(Database, CreateNewNodeByTypeIdentifier) {
    Drawing doc;
    Database& db = doc.database();
    doc.type().setNodeTypeID(std::string("com.zembrel.domains.test.Thing"));
    // An identifier that no node type has returns null and creates no node.
    EXPECT_EQ(db.createNewNode(Identifier<NodeType>("com.zembrel.domains.test.Nothing")), nullptr);
    EXPECT_TRUE(db.nodes().empty());
    Node* node = db.createNewNode(Identifier<NodeType>("com.zembrel.domains.test.Thing"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->nodeType(), &doc.type());
    EXPECT_EQ(node->database(), &db);
}

TEST(Database, AnchorTypelessNodes) {
    {
        // All typed: nothing is made.
        Drawing doc;
        (void)doc.node();
        doc.database().anchorTypelessNodes();
        EXPECT_EQ(doc.database().basicsDomain(), nullptr);
    }
    {
        // Without Basics: the notation and its generic type are made.
        Drawing doc;
        Node& typed = doc.node();
        Node& loose = doc.node();
        loose.setNodeType(nullptr);
        // Only the node without a type is changed; the typed node keeps its own notation's type.
        doc.database().anchorTypelessNodes();
        ASSERT_NE(loose.nodeType(), nullptr);
        EXPECT_EQ(loose.nodeType()->nodeTypeID(), genericNodeTypeID().string());
        EXPECT_EQ(typed.nodeType(), &doc.type());
        EXPECT_NE(doc.database().basicsDomain(), nullptr);
    }
    {
        // With Basics: its generic type is used, nothing new is made.
        Drawing doc;
        NodeType& generic = doc.database().getGenericNodeType();
        const std::size_t types = doc.database().nodeTypes().size();
        Node& loose = doc.node();
        loose.setNodeType(nullptr);
        doc.database().anchorTypelessNodes();
        // The existing generic type is reused, so the number of node types stays the same.
        EXPECT_EQ(loose.nodeType(), &generic);
        EXPECT_EQ(doc.database().nodeTypes().size(), types);
    }
}

TEST(Database, NamesAndTexts) {
    InMemoryDocument doc;
    Database& db = doc.database();
    EXPECT_EQ(db.fileName(), "unnamed");
    EXPECT_EQ(db.graphName(), "unnamed");
    EXPECT_EQ(db.debugDescription(), "unnamed");
    // graphName comes from the file name, taking the last path part without its final extension:
    // "Road map.v2.zembrel" gives "Road map.v2". setGraphName changes name and debugDescription
    // but not graphName.
    db.setFileName("/tmp/plans/Road map.v2.zembrel");
    EXPECT_EQ(db.graphName(), "Road map.v2");
    db.setGraphName("Journey");
    EXPECT_EQ(db.name(), "Journey");
    EXPECT_EQ(db.graphName(), "Road map.v2");
    EXPECT_EQ(db.debugDescription(), "Journey");

    // The document fields are written through the MutableGraph interface and read back through
    // Database.
    MutableGraph& graph = db;
    EXPECT_EQ(graph.docAuthor(), "");
    graph.setDocAuthor("Ann");
    graph.setDocVersion("3");
    graph.setDocName("Plan");
    graph.setDocComments("Notes");
    EXPECT_EQ(db.docAuthor(), "Ann");
    EXPECT_EQ(db.docVersion(), "3");
    EXPECT_EQ(db.docName(), "Plan");
    EXPECT_EQ(db.docComments(), "Notes");
    graph.setLogic(GraphLogic::sufficientCause);
    EXPECT_EQ(db.logic(), GraphLogic::sufficientCause);
    // The care setters invert the ignore getters; recommendations read as ignored until
    // setCareAboutRecommendations(true).
    graph.setCareAboutMultiplicity(true);
    EXPECT_FALSE(db.ignoreMulitiplicity());
    EXPECT_TRUE(db.ignoreRecommendations());
    graph.setCareAboutRecommendations(true);
    EXPECT_FALSE(db.ignoreRecommendations());
}

TEST(Database, GraphViewSets) {
    Drawing doc;
    Database& db = doc.database();
    Cluster& open = db.createNewCluster(nullptr);
    Cluster& folded = db.createNewCluster(nullptr);
    Cluster& nestedFolded = db.createNewCluster(&open);
    folded.setIsFolded(true);
    nestedFolded.setIsFolded(true);
    (void)doc.node();
    folded.addToMany("nodes", *db.nodes().first());
    // foldedClusters includes the folded cluster nested under open, listed in creation order.
    EXPECT_EQ(db.foldedClusters().asArray(), (std::vector<Cluster*>{&folded, &nestedFolded}));
    EXPECT_EQ(db.clusters().size(), 3u);

    Domain& second = doc.domain("Second");
    NodeType& late = second.createNewNodeType();
    NodeType& early = db.domains().first()->createNewNodeType();
    // Types of all notations, in the order they joined the document.
    EXPECT_EQ(db.nodeTypes().asArray(), (std::vector<NodeType*>{&doc.type(), &late, &early}));
    EXPECT_TRUE(db.nodeTypes().contains(&late));

    // Adding is no change: membership comes from the object's own link.
    Node& node = doc.node();
    doc.context().processPendingChanges();
    // Both objects are already members, and the sets stay at two nodes and three clusters.
    db.addNode(node);
    db.addCluster(open);
    EXPECT_EQ(db.nodes().size(), 2u);
    EXPECT_EQ(db.clusters().size(), 3u);
}

TEST(Database, BasicsDomainIgnoresNotationsWithoutIdentifier) {
    InMemoryDocument doc;
    Database& db = doc.database();
    Domain& unnamed = db.createNewDomain();
    // A notation without a domain ID is never returned as the Basics notation; only the one made
    // by doc.domain("Basics") is found.
    ASSERT_FALSE(unnamed.domainID().has_value());
    EXPECT_EQ(db.basicsDomain(), nullptr);
    Domain& basics = doc.domain("Basics");
    EXPECT_EQ(db.basicsDomain(), &basics);
}

TEST(Database, RemoveAllStartingNodeTypes) {
    Drawing doc;
    doc.type().setIsStartingNodeType(true);
    ASSERT_EQ(doc.database().startingNodeTypes().size(), 1u);
    // Clears the starting flag but keeps the type itself in the document.
    doc.database().removeAllStartingNodeType();
    EXPECT_TRUE(doc.database().startingNodeTypes().empty());
    EXPECT_EQ(doc.database().nodeTypes().size(), 1u);
}

TEST(Database, DeleteEmptyClusters) {
    Drawing doc;
    Database& db = doc.database();
    Cluster& outer = db.createNewCluster(nullptr);
    Cluster& inner = db.createNewCluster(&outer);
    Cluster& empty = db.createNewCluster(nullptr);
    Cluster& full = db.createNewCluster(nullptr);
    doc.node().setCluster(&full);
    // outer counts as empty although it holds inner, which itself has no nodes; only the cluster
    // with a node survives once pending changes are processed.
    db.deleteEmptyClusters();
    doc.context().processPendingChanges();
    EXPECT_TRUE(outer.isDeleted());
    EXPECT_TRUE(inner.isDeleted());
    EXPECT_TRUE(empty.isDeleted());
    EXPECT_FALSE(full.isDeleted());
}

// Making a cluster and placing it under its parent undo together.
TEST(Database, CreateNewClusterUndoesInOneStep) {
    Drawing doc;
    Database& db = doc.database();
    Cluster& parent = db.createNewCluster(nullptr);
    doc.node().setCluster(&parent);
    doc.context().processPendingChanges();
    // Clearing the undo stack leaves only the step made by createNewCluster.
    doc.context().undoManager()->removeAllActions();
    Cluster& child = db.createNewCluster(&parent);
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_EQ(db.withinUndoGroup(), false);
    // One undo removes both the new cluster and its place under parent, leaving nothing else to
    // undo.
    doc.context().undo();
    EXPECT_FALSE(doc.context().undoManager()->canUndo());
    EXPECT_EQ(db.clusters().asArray(), (std::vector<Cluster*>{&parent}));
    EXPECT_TRUE(parent.clusters().empty());
}

TEST(Database, NothingIsCreatedWithoutAContext) {
    Drawing doc;
    Database& db = doc.database();
    NodeType& type = doc.type();
    Node& a = doc.node();
    Node& b = doc.node();
    db.deleteYourself();
    doc.context().save();
    ASSERT_EQ(db.managedObjectContext(), nullptr);
    using C = CoreDataStorageError::Case;
    // Every creator fails with noCoreDataContext once the root has no context; the undo queries
    // then return null and nullopt instead of a manager and false.
    expectError(C::noCoreDataContext, [&] { (void)db.createNewNode(type); });
    expectError(C::noCoreDataContext, [&] { (void)db.createNewCluster(nullptr); });
    expectError(C::noCoreDataContext, [&] { (void)db.createNewEdge(a, b); });
    expectError(C::noCoreDataContext, [&] { (void)db.createNewDomain(); });
    EXPECT_EQ(db.undoManager(), nullptr);
    EXPECT_EQ(db.withinUndoGroup(), std::nullopt);
}
