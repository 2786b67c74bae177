/*
 * Tests the sub-graph view of a document, made by choosing nodes in several ways: a node list, a
 * node set, node types, type ids, a related-node selector or a predecessor walk. Each test checks
 * which nodes, edges and clusters the view then holds, and that everything else is read from the
 * document. Edits made through the view reach both the document and the view, while posts to a
 * notification center reach the view only through the handlers it hands out. Each test builds a
 * fresh document, so no state passes between tests.
 */
#include "legacy/graph/sub_graph.hpp"

#include "graph_operations_fixture.hpp"
#include "legacy/graph/graph_operations.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/in_memory_document.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "objectstore/notification_center.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ZembrelDataModel;

namespace {

// A document "Plan" with the types Idea and Question: a (Idea, in cluster K), b (Idea, in cluster L
// nested in M), c (Question), t (no type); edges a→b, b→c, t→a.
struct PlanDocument : zgtest::InMemoryDocument {
    // Members are made in declaration order, so ibis must come before the types, the types before
    // the nodes, and the nodes before the edges; reordering these lines would use a reference to
    // an object not yet made.
    Domain& ibis = domain("IBIS");
    NodeType& idea = type("Idea");
    NodeType& question = type("Question");
    Cluster& m = Cluster::insertIntoContext(context(), database());
    Cluster& k = Cluster::insertIntoContext(context(), database());
    Cluster& l = Cluster::insertIntoContext(context(), database());
    Node& a = idea.createNewNode();
    Node& b = idea.createNewNode();
    Node& c = question.createNewNode();
    Node& t = typeless();
    Edge& ab = database().createNewEdge(a, b);
    Edge& bc = database().createNewEdge(b, c);
    Edge& ta = database().createNewEdge(t, a);

    // The body runs after every member is made, so nesting L in M and placing a in K and b in L
    // find the clusters and nodes already there.
    PlanDocument() {
        database().setDocName(std::string("Plan"));
        l.setParent(&m);
        a.setCluster(&k);
        b.setCluster(&l);
    }
    // The id is built from the domain's id and the label, which is what the type-id cases below
    // look types up by.
    NodeType& type(const std::string& label) {
        NodeType& type = ibis.createNewNodeType();
        type.setLabel(label);
        type.setId(Identifier<NodeType>::withDomainID(ibis.id(), label));
        return type;
    }
    // Made straight in the context with a uid and the database but no type, so it belongs to the
    // document while no type-based choice picks it.
    Node& typeless() {
        Node& n = insertObject<Node>(context());
        n.setUid(database().nextNodeID());
        n.setDatabase(&database());
        return n;
    }
};

// Turns a set into a vector so that EXPECT_EQ compares whole lists in order; every expectation
// below relies on the order asArray gives.
template <class T> std::vector<T*> members(const EntitySet<T>& set) { return set.asArray(); }

} // namespace

TEST(SubGraph, MadeFromNodesTakesTheirClustersAndTheEdgesAmongThem) {
    PlanDocument doc;
    Database& db = doc.database();
    // b is passed twice and before a, yet the view lists a and b once each, so duplicates and
    // input order do not carry through.
    auto sub = SubGraph::make(std::vector<Node*>{&doc.b, &doc.a, &doc.b}, db);
    EXPECT_EQ(members(sub->nodes()), (std::vector<Node*>{&doc.a, &doc.b}));
    // Only ab has both ends among a and b; bc and ta each have one end outside the chosen nodes.
    EXPECT_EQ(members(sub->edges()), (std::vector<Edge*>{&doc.ab}));
    // The clusters holding the nodes, not M around L.
    EXPECT_EQ(members(sub->clusters()), (std::vector<Cluster*>{&doc.k, &doc.l}));
    EXPECT_EQ(sub->graphName(), "Subgraph of " + db.graphName());
    EXPECT_EQ(sub->docName(), "Part of Plan");
    EXPECT_EQ(&sub->parentGraph(), static_cast<MutableGraph*>(&db));
    EXPECT_TRUE(isSubGraph(*sub));

    // Everything else is the document's.
    db.setLogic(GraphLogic::necessaryCondition);
    EXPECT_EQ(sub->logic(), GraphLogic::necessaryCondition);
    EXPECT_EQ(members(sub->nodeTypes()), members(db.nodeTypes()));
    EXPECT_EQ(sub->undoManager(), doc.context().undoManager());
    doc.l.setIsFolded(true);
    EXPECT_EQ(members(sub->foldedClusters()), (std::vector<Cluster*>{&doc.l}));
}

TEST(SubGraph, EachWayOfChoosingTheNodes) {
    struct Case {
        const char* name;
        // Both functions take the document because a fresh one is made for every case.
        std::function<std::shared_ptr<SubGraph>(PlanDocument&)> make;
        std::function<std::vector<Node*>(PlanDocument&)> nodes;
    };
    using Ids = std::vector<Identifier<NodeType>>;
    const Case cases[] = {
        {"set", [](PlanDocument& d) { return SubGraph::make(EntitySet<Node>(std::vector<Node*>{&d.c}), d.database()); },
         [](PlanDocument& d) { return std::vector<Node*>{&d.c}; }},
        {"types of the document",
         [](PlanDocument& d) { return SubGraph::make(d.database(), std::vector<NodeType*>{&d.idea}); },
         [](PlanDocument& d) { return std::vector<Node*>{&d.a, &d.b}; }},
        {"no types", [](PlanDocument& d) { return SubGraph::make(d.database(), std::vector<NodeType*>{}); },
         [](PlanDocument&) { return std::vector<Node*>{}; }},
        {"types of a cluster graph",
         [](PlanDocument& d) { return SubGraph::make(static_cast<MutableGraph&>(d.k), std::vector<NodeType*>{&d.idea}); },
         [](PlanDocument& d) { return std::vector<Node*>{&d.a}; }},
        {"type ids, unknown skipped",
         [](PlanDocument& d) {
             // The unknown id matches no type and is skipped without an error, leaving only c, the
             // Question node.
             const Ids ids{Identifier<NodeType>("no.such.type"), d.question.id()};
             return SubGraph::make(d.database(), d.database(), ids);
         },
         [](PlanDocument& d) { return std::vector<Node*>{&d.c}; }},
        {"type ids through a cluster graph take the document's nodes",
         [](PlanDocument& d) {
             const Ids ids{d.idea.id()};
             // Although asked of cluster K, the nodes come from the database given as the second
             // argument, so b, which sits in L, is included.
             return SubGraph::make(static_cast<MutableGraph&>(d.k), d.database(), ids);
         },
         [](PlanDocument& d) { return std::vector<Node*>{&d.a, &d.b}; }},
        {"related: the node and its successors",
         [](PlanDocument& d) {
             // From b with successors: b itself and c through b→c; a is a predecessor and stays
             // out. The predecessor case below follows t→a→b back from b and gets a, b and t.
             return SubGraph::make(d.database(), d.b, RelatedNodeSelector{RelatedNodeSelector::node, RelatedNodeSelector::successors});
         },
         [](PlanDocument& d) { return std::vector<Node*>{&d.b, &d.c}; }},
        {"predecessor tree", [](PlanDocument& d) { return SubGraph::make(d.database(), d.b); },
         [](PlanDocument& d) { return std::vector<Node*>{&d.a, &d.b, &d.t}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanDocument doc;
        auto sub = c.make(doc);
        EXPECT_EQ(members(sub->nodes()), c.nodes(doc));
        // Always made from the document, also when asked of a cluster graph.
        EXPECT_EQ(&sub->parentGraph(), static_cast<MutableGraph*>(&doc.database()));
    }
}

TEST(SubGraph, EditsLandInDocumentAndView) {
    PlanDocument doc;
    Database& db = doc.database();
    auto sub = SubGraph::make(std::vector<Node*>{&doc.a}, db);

    // The node is made through the parent graph and then also joins the view.
    Node& made = sub->createNewNode(doc.idea);
    EXPECT_TRUE(db.nodes().contains(&made));
    EXPECT_TRUE(sub->nodes().contains(&made));
    Edge& edge = sub->createNewEdge(doc.a, made);
    EXPECT_TRUE(db.edges().contains(&edge));
    EXPECT_TRUE(sub->edges().contains(&edge));
    Cluster& cluster = sub->createNewCluster(nullptr);
    EXPECT_TRUE(db.clusters().contains(&cluster));
    EXPECT_TRUE(sub->clusters().contains(&cluster));
    // bc runs from b, which is not in this view, so adding c brings c alone.
    sub->addNode(doc.c);
    EXPECT_TRUE(sub->nodes().contains(&doc.c));
    EXPECT_FALSE(sub->edges().contains(&doc.bc));

    // Made through a cluster graph, the node also goes into the cluster.
    auto ofCluster = SubGraph::make(std::vector<Node*>{&doc.a}, doc.k);
    Node& inK = ofCluster->createNewNode(doc.question);
    EXPECT_EQ(inK.cluster(), &doc.k);
    EXPECT_TRUE(ofCluster->nodes().contains(&inK));

    // A failing parent leaves the sub-graph as it was.
    Cluster& orphan = insertObject<Cluster>(doc.context());
    auto ofOrphan = SubGraph::make(std::vector<Node*>{}, orphan);
    zgtest::expectError(CoreDataStorageError::Case::noDatabase, [&] { (void)ofOrphan->createNewNode(doc.idea); });
    EXPECT_TRUE(ofOrphan->nodes().empty());
}

TEST(SubGraph, FollowsOnlyWhatTheHostReports) {
    PlanDocument doc;
    Database& db = doc.database();
    auto sub = SubGraph::make(std::vector<Node*>{&doc.a, &doc.b}, db);
    objectstore::NotificationCenter center;
    // Handlers are found by selector name; only the created and deleted selectors are known, any
    // other name throws invalid_argument.
    const auto created = center.addObserver("entityCreated", nullptr, sub->handler("onObjectCreated:"));
    const auto deleted = center.addObserver("entityDeleted", nullptr, sub->handler("onObjectDeleted:"));
    EXPECT_THROW((void)sub->handler("onObjectChanged:"), std::invalid_argument);

    // Made in the document, not through the view, so the view learns of it only from the
    // notification posted next.
    Node& elsewhere = db.createNewNode(doc.idea);
    EXPECT_FALSE(sub->nodes().contains(&elsewhere));
    center.post(objectstore::Notification("entityCreated", &elsewhere));
    EXPECT_TRUE(sub->nodes().contains(&elsewhere));
    // Posted as any of its bases, the entity is found all the same; other objects are ignored.
    Edge& edge = db.createNewEdge(elsewhere, doc.c);
    // Posted through a ManagedObject pointer, the edge is still recognised as an edge and added.
    center.post(objectstore::Notification("entityCreated", static_cast<objectstore::ManagedObject*>(&edge)));
    EXPECT_TRUE(sub->edges().contains(&edge));
    // The database and a null object are neither nodes nor edges, so the count stays at 3: a, b
    // and elsewhere.
    center.post(objectstore::Notification("entityCreated", &db));
    center.post(objectstore::Notification("entityCreated", nullptr));
    EXPECT_EQ(sub->nodes().size(), 3u);

    doc.ab.deleteYourself();
    center.post(objectstore::Notification("entityDeleted", &doc.ab));
    EXPECT_FALSE(sub->edges().contains(&doc.ab));
    // Posted as XQManagedObject, b is still found as a node and removed, leaving a and elsewhere.
    center.post(objectstore::Notification("entityDeleted", static_cast<XQManagedObject*>(&doc.b)));
    EXPECT_EQ(members(sub->nodes()), (std::vector<Node*>{&doc.a, &elsewhere}));

    // Once the view is gone the registrations do nothing.
    sub.reset();
    center.post(objectstore::Notification("entityCreated", &doc.c));
    center.post(objectstore::Notification("entityDeleted", &doc.a));
    center.removeObserver(created);
    center.removeObserver(deleted);
}

TEST(SubGraph, KeepsASharedParentAlive) {
    PlanDocument doc;
    auto parent = SubGraph::make(std::vector<Node*>{&doc.a, &doc.b}, doc.database());
    // The child holds its parent, so after the test's own handle is reset the parent's docName
    // still chains into the child's.
    auto child = SubGraph::make(std::vector<Node*>{&doc.a}, *parent);
    parent.reset();
    EXPECT_EQ(child->docName(), "Part of Part of Plan");
    // A parent chain leading back to the sub-graph is refused.
    auto grandchild = SubGraph::make(std::vector<Node*>{}, *child);
    // The grandchild's parent is the child, so making it the child's parent would close a loop;
    // the view as its own parent is a loop of one. Both throw, and the unchanged docName shows the
    // parent was kept.
    EXPECT_THROW(child->setParentGraph(*grandchild), std::invalid_argument);
    EXPECT_THROW(child->setParentGraph(*child), std::invalid_argument);
    EXPECT_EQ(child->docName(), "Part of Part of Plan");
}

TEST(SubGraph, AnEditThroughItUndoesInOneStep) {
    zgtest::GraphDocument doc;
    Node& a = doc.node("a");
    Node& b = doc.node("b");
    Edge& e = doc.edge(a, b);
    auto sub = SubGraph::make(std::vector<Node*>{&a, &b}, doc.database());
    // Ends the undo step holding the setup, so the undo below reverts only the split.
    doc.closeStep();
    const std::vector<std::string> before = doc.snapshot();
    // The split adds a node to the view and points e at it; a grouping level of 0 afterwards shows
    // every grouping the edit opened is closed, and one undo restores the snapshot.
    Node& made = splitEdge(*sub, e, doc.type());
    EXPECT_TRUE(sub->nodes().contains(&made));
    EXPECT_EQ(e.nodeTo(), &made);
    EXPECT_EQ(doc.context().undoManager()->groupingLevel(), 0);
    doc.context().undo();
    EXPECT_EQ(doc.snapshot(), before);
}
