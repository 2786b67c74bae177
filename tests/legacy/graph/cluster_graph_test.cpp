/*
 * Tests how a Cluster behaves as a graph. It reports only its direct nodes, clusters and edges,
 * while names, settings, node types and the undo manager are reached through its parent chain up
 * to the document's database. PlanDocument builds a fixed two-level document, and each test builds
 * its own copy, so no state carries from one test to the next. Creation and adoption through a
 * cluster must land directly in that cluster, and nesting that would form a cycle is refused with
 * an ObjectStoreError. A cluster without a document gets empty defaults and refuses every creation
 * with a noDatabase error, and edits made through a cluster must undo in one step.
 */
#include "legacy/graph/graph_operations.hpp"

#include "graph_operations_fixture.hpp"
#include "legacy/model/canvas.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/in_memory_document.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "objectstore/object_store_error.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace ZembrelDataModel;

namespace {

// A document "Plan" with an unlabelled top-level cluster `outer` holding a and b directly and the
// cluster "Inner" (holding c and d); edges a→b, a→c, c→d, and one from b that lost its target.
struct PlanDocument : zgtest::GraphDocument {
    // Reference members are bound in declaration order, so outer must come before inner and the
    // clusters before the nodes placed in them; reordering these fields would hand node() or
    // cluster() a reference that is not yet bound.
    Cluster& outer = cluster();
    Cluster& inner = cluster(&outer);
    Node& a = node("a", &outer);
    Node& b = node("b", &outer);
    Node& c = node("c", &inner);
    Node& d = node("d", &inner);
    Edge& ab = edge(a, b);
    Edge& ac = edge(a, c);
    Edge& cd = edge(c, d);
    // Built as b→a so that both ends exist at creation; the constructor then clears its target,
    // leaving an edge whose source sits in outer but which has no nodeTo.
    Edge& dangling = edge(b, a);

    // The constructor body runs after every member initialiser, so the name, the labels and the
    // cleared target are set on objects that already exist.
    PlanDocument() {
        database().setDocName(std::string("Plan"));
        // Clearing outer's label makes it fall back to the generic names the first test checks:
        // graphName "unnamed cluster" and docName "Cluster (Plan)".
        outer.setLabel(std::nullopt);
        inner.setLabel(std::string("Inner"));
        dangling.setNodeTo(nullptr);
    }
};

// Turns an EntitySet into a vector of pointers through asArray, so EXPECT_EQ can compare the set's
// contents, in asArray's order, with a listed vector.
template <class T> std::vector<T*> members(const EntitySet<T>& set) { return set.asArray(); }

} // namespace

TEST(ClusterGraph, AnswersFromItsMembersAndItsChain) {
    PlanDocument doc;
    Database& db = doc.database();
    // An unlabelled cluster's docName wraps its parent's name in "Cluster (...)"; outer's parent
    // is the document named Plan, giving "Cluster (Plan)".
    EXPECT_EQ(doc.outer.graphName(), "unnamed cluster");
    EXPECT_EQ(doc.outer.docName(), "Cluster (Plan)");
    EXPECT_EQ(doc.inner.graphName(), "Inner");
    // A labelled cluster uses its label as its docName instead of its parent chain.
    EXPECT_EQ(doc.inner.docName(), "Inner");
    doc.inner.setLabel(std::nullopt);
    // Once inner loses its label, it nests outer's generic name: "Cluster (" + "Cluster (Plan)" +
    // ")".
    EXPECT_EQ(doc.inner.docName(), "Cluster (Cluster (Plan))");
    doc.outer.setGraphName("Outer");
    // setGraphName writes the label, so graph name and label are one stored value.
    EXPECT_EQ(doc.outer.label(), "Outer");

    // Direct members only; an edge into a child cluster or without a target is not the cluster's.
    EXPECT_EQ(members(doc.outer.nodes()), (std::vector<Node*>{&doc.a, &doc.b}));
    EXPECT_EQ(members(doc.outer.clusters()), (std::vector<Cluster*>{&doc.inner}));
    // ab is the only edge with both ends directly in outer; ac ends at inner's c, and dangling has
    // no target, so neither counts.
    EXPECT_EQ(members(doc.outer.edges()), (std::vector<Edge*>{&doc.ab}));
    EXPECT_EQ(members(doc.inner.edges()), (std::vector<Edge*>{&doc.cd}));
    EXPECT_TRUE(doc.outer.foldedClusters().empty());
    doc.inner.setIsFolded(true);
    // foldedClusters starts empty and lists a child only once that child is folded.
    EXPECT_EQ(members(doc.outer.foldedClusters()), (std::vector<Cluster*>{&doc.inner}));

    // A top-level cluster's parent graph is the Database itself, and a nested cluster's parent
    // graph is its enclosing cluster.
    EXPECT_EQ(&doc.outer.parentGraph(), static_cast<MutableGraph*>(&db));
    EXPECT_EQ(&doc.inner.parentGraph(), static_cast<MutableGraph*>(&doc.outer));
    EXPECT_TRUE(isSubGraph(doc.outer));
    EXPECT_TRUE(isSubGraph(doc.inner));
    // Node types are not kept per cluster: inner reports the database's list unchanged.
    EXPECT_EQ(members(doc.inner.nodeTypes()), members(db.nodeTypes()));
    EXPECT_EQ(doc.inner.undoManager(), doc.context().undoManager());

    // Settings and texts are the document's, read and written through any depth of nesting.
    db.setDocAuthor(std::string("Ann"));
    // An author set on the database reads back through two levels of nesting.
    EXPECT_EQ(doc.inner.docAuthor(), "Ann");
    doc.inner.setLogic(GraphLogic::sufficientCause);
    // Setters called on a cluster write to the database, not to the cluster.
    EXPECT_EQ(db.logic(), GraphLogic::sufficientCause);
    doc.inner.setCareAboutRecommendations(true);
    EXPECT_TRUE(db.careAboutRecommendations());
    // ignoreRecommendations is the negation of careAboutRecommendations.
    EXPECT_FALSE(doc.inner.ignoreRecommendations());
    Canvas* canvas = db.theCanvas();
    ASSERT_NE(canvas, nullptr);
    doc.inner.setGraphType(GraphType::nonStrictNonDirected);
    // The graph type lives on the database's canvas, so a value set through inner shows up there
    // and through outer.
    EXPECT_EQ(canvas->graphType(), GraphType::nonStrictNonDirected);
    EXPECT_EQ(doc.outer.graphType(), GraphType::nonStrictNonDirected);

    // A rule assigned to a cluster is dropped: the module-wide one stays in force.
    doc.outer.setDetermineNewEdgeType([](MutableGraph&, Node&, Node&) { return EdgeType::biDirectional; });
    // The cluster discards the biDirectional rule and answers exactly as the module-wide
    // stdEdgeTypeDeterminor does for the same nodes.
    EXPECT_EQ(doc.outer.determineNewEdgeType()(doc.outer, doc.a, doc.b),
              stdEdgeTypeDeterminor()(doc.outer, doc.a, doc.b));
}

TEST(ClusterGraph, WhatItCreatesOrTakesLandsDirectlyInIt) {
    PlanDocument doc;
    Database& db = doc.database();

    // A node made through inner is registered in the database and placed directly in inner, not in
    // inner's parent outer.
    Node& made = doc.inner.createNewNode(doc.type());
    EXPECT_TRUE(db.nodes().contains(&made));
    EXPECT_EQ(made.cluster(), &doc.inner);
    EXPECT_FALSE(doc.outer.nodes().contains(&made));

    // A null parent argument makes the creating cluster the parent; an explicit parent, as for
    // sibling, is used instead.
    Cluster& child = doc.inner.createNewCluster(nullptr);
    EXPECT_EQ(child.parent(), &doc.inner);
    EXPECT_TRUE(db.clusters().contains(&child));
    Cluster& sibling = doc.inner.createNewCluster(&doc.outer);
    EXPECT_EQ(sibling.parent(), &doc.outer);

    // An edge between c and made, both direct members of inner, counts among inner's edges.
    Edge& edge = doc.inner.createNewEdge(doc.c, made);
    EXPECT_TRUE(db.edges().contains(&edge));
    EXPECT_TRUE(doc.inner.edges().contains(&edge));

    // addNode moves the node out of its previous cluster rather than putting it in a second one.
    doc.inner.addNode(doc.a);
    EXPECT_EQ(doc.a.cluster(), &doc.inner);
    EXPECT_FALSE(doc.outer.nodes().contains(&doc.a));
    doc.inner.addCluster(sibling);
    EXPECT_EQ(sibling.parent(), &doc.inner);

    // Nesting a cluster in itself or in one it encloses would make a cycle.
    for (Cluster* refused : {&doc.inner, &doc.outer}) {
        EXPECT_THROW(doc.inner.addCluster(*refused), objectstore::ObjectStoreError);
        EXPECT_EQ(doc.inner.parent(), &doc.outer);
        EXPECT_EQ(doc.outer.parent(), nullptr);
    }
}

TEST(ClusterGraph, ClusterWithoutParentOrDocumentIsAnEmptyGraphOfItsOwn) {
    // Objects are inserted straight into the context and never given a database, so orphan is a
    // cluster belonging to no document.
    zgtest::InMemoryDocument doc;
    Cluster& orphan = insertObject<Cluster>(doc.context());
    Cluster& child = insertObject<Cluster>(doc.context());
    orphan.addCluster(child);
    Node& node = insertObject<Node>(doc.context());
    orphan.addNode(node);
    NodeType& type = doc.domain("IBIS").createNewNodeType();

    // With no parent cluster and no database, orphan is its own parent graph and isSubGraph
    // reports false.
    EXPECT_EQ(&orphan.parentGraph(), static_cast<MutableGraph*>(&orphan));
    EXPECT_FALSE(isSubGraph(orphan));
    // Direct membership still works without a database.
    EXPECT_EQ(members(orphan.nodes()), (std::vector<Node*>{&node}));
    EXPECT_EQ(members(orphan.clusters()), (std::vector<Cluster*>{&child}));
    // The child climbs to the orphan and gets the same empty answers.
    for (Cluster* graph : {&orphan, &child}) {
        graph->setLogic(GraphLogic::sufficientCause);
        graph->setCareAboutMultiplicity(false);
        graph->setDocAuthor(std::string("ignored"));
        // Edges and node types are empty even though orphan holds a node.
        EXPECT_TRUE(graph->edges().empty());
        EXPECT_TRUE(graph->nodeTypes().empty());
        EXPECT_EQ(graph->logic(), GraphLogic::noLogic);
        EXPECT_EQ(graph->graphType(), GraphType::strictDirected);
        EXPECT_TRUE(graph->careAboutMultiplicity());
        EXPECT_TRUE(graph->careAboutRecommendations());
        EXPECT_EQ(graph->docAuthor(), "");
        EXPECT_EQ(graph->docComments(), "");
        EXPECT_EQ(graph->undoManager(), nullptr);
        // Every creation through a graph without a document, anchorTypelessNodes included, must
        // raise a CoreDataStorageError whose case is noDatabase.
        const std::vector<std::function<void()>> creations = {
            [&] { (void)graph->createNewNode(type); },
            [&] { (void)graph->createNewCluster(nullptr); },
            [&] { (void)graph->createNewEdge(node, node); },
            [&] { (void)graph->createNewDomain(); },
            [&] { graph->anchorTypelessNodes(); },
        };
        for (const auto& creation : creations) zgtest::expectError(CoreDataStorageError::Case::noDatabase, creation);
    }
    orphan.setLabel(std::string("Loose"));
    // A label still names the orphan; without one, its docName wraps the empty name of the absent
    // document, giving "Cluster ()".
    EXPECT_EQ(orphan.docName(), "Loose");
    orphan.setLabel(std::nullopt);
    EXPECT_EQ(orphan.docName(), "Cluster ()");
}

// Grouping through a cluster graph looks among its direct child clusters for the new cluster's
// parent; when none holds everything given, the new cluster ends at the top of the document.
TEST(ClusterGraph, GroupingFindsTheParentAmongDirectChildrenOnly) {
    // The nodes and the expected parent are functions because the objects they name exist only in
    // the PlanDocument built inside the loop.
    struct Case {
        const char* name;
        std::function<std::vector<Node*>(PlanDocument&)> nodes;
        std::function<Cluster*(PlanDocument&)> expectedParent;
    };
    const Case cases[] = {
        {"inside a direct child", [](PlanDocument& d) { return std::vector<Node*>{&d.c, &d.d}; },
         [](PlanDocument& d) { return &d.inner; }},
        {"direct members", [](PlanDocument& d) { return std::vector<Node*>{&d.a, &d.b}; },
         [](PlanDocument&) { return static_cast<Cluster*>(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document per case, so a cluster made by one case cannot affect the next.
        PlanDocument doc;
        const std::vector<Node*> grouped = c.nodes(doc);
        // Anything printed while grouping is captured and then discarded.
        testing::internal::CaptureStdout();
        // Grouping c and d through outer picks inner, a direct child holding both, as the parent.
        // Grouping a and b, which are direct members of outer and held by no child, leaves the new
        // cluster with no parent.
        Cluster* made = createNewCluster(doc.outer, grouped, {});
        (void)testing::internal::GetCapturedStdout();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->parent(), c.expectedParent(doc));
        // The new cluster holds exactly the grouped nodes, in the given order.
        EXPECT_EQ(members(made->nodes()), grouped);
        EXPECT_TRUE(doc.database().clusters().contains(made));
    }
}

TEST(ClusterGraph, AnEditThroughItUndoesInOneStep) {
    // Each edit receives the document, a cluster and an edge inside it, performs one operation
    // through the cluster and checks its own outcome.
    const std::vector<std::pair<const char*, std::function<void(zgtest::GraphDocument&, Cluster&, Edge&)>>> edits = {
        {"split", [](zgtest::GraphDocument& doc, Cluster& k, Edge& e) {
             // Splitting e puts the new node into k and makes that node e's target.
             Node& made = splitEdge(k, e, doc.type());
             EXPECT_EQ(made.cluster(), &k);
             EXPECT_EQ(e.nodeTo(), &made);
         }},
        {"group", [](zgtest::GraphDocument&, Cluster& k, Edge& e) {
             const std::vector<Node*> grouped{e.nodeFrom(), e.nodeTo()};
             testing::internal::CaptureStdout();
             Cluster* made = createNewCluster(k, grouped, {});
             (void)testing::internal::GetCapturedStdout();
             ASSERT_NE(made, nullptr);
             // After grouping, the edge's source sits in the new cluster.
             EXPECT_EQ(e.nodeFrom()->cluster(), made);
         }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        zgtest::GraphDocument doc;
        Cluster& k = doc.cluster();
        Edge& e = doc.edge(doc.node("a", &k), doc.node("b", &k));
        // closeStep ends the setup's undo step, so the later undo reverses only the edit.
        doc.closeStep();
        const std::vector<std::string> before = doc.snapshot();
        edit(doc, k, e);
        // A grouping level of 0 means the edit closed every undo group it opened.
        EXPECT_EQ(doc.context().undoManager()->groupingLevel(), 0);
        doc.context().undo();
        // A single undo restores the snapshot exactly, so the whole edit formed one undo step.
        EXPECT_EQ(doc.snapshot(), before);
    }
}
